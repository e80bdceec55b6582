#pragma once

#include "data/ErroBanco.h"
#include "data/Money.h"
#include "tariff/Horario.h"
#include "tariff/NomeacaoDestino.h"
#include "tariff/PrecoTarifa.h"
#include "tariff/ReferenciaTarifa.h"
#include "tariff/TipoChamada.h"

#include <QDate>
#include <QString>

namespace quelta {

class Banco;

// The company's national carrier and home area code when nothing else is stored.
inline const QString PrestadoraNacionalPadrao = QStringLiteral("21");
inline const QString DddLocalPadrao = QStringLiteral("11");

// What the caller sets before pricing: the origin of the calls.
struct EntradasMotor
{
    QString CapitalOrigem = QStringLiteral("N"); // CAPITAL of the company's own locality
    QString RegiaoOrigem = QStringLiteral("2");  // REGIAO of the company's own locality
    QString DDDLocal = DddLocalPadrao;           // home area code (config.DDDLOCAL)
    int PrestadoraPadrao = PrestadoraNacionalPadrao.toInt(); // carrier tried when the dialled one is unknown
};

// What pricing one call found. Every call gets a fresh one, so nothing a
// previous call left can leak into the next; a classification step fills the
// fields of its own path and leaves the others at these values.
struct ResultadoTarifa
{
    Money ValorChamada; // 0 for collect calls and "000" numbers
    quelta::TipoChamada TipoChamada = quelta::TipoChamada::Nenhum;
    int NumlDestino = 0;
    QString DescricaoEspecial;
    int PrestadoraLocal = 15;
    int TipoDia = 0; // 0 weekday, 1 Saturday, 2 Sunday or holiday
    int PrestadoraChamada = 0;
    int DegrauChamada = 0;
    QString NumeroSemPrestadora;
    bool OutroEstado = false;
    // The carrier row that priced the call (national and local paths).
    tarifa::Prestadora prestadora;
    bool temPrestadora = false;
    // Destination of a national classification.
    QString CapitalDestino = QStringLiteral("N");
    QString RegiaoDestino = QStringLiteral("2");

    QString tipo() const { return letra(TipoChamada); }
};

// The tariff engine: classifies a dialled number and prices the call from the
// reference tables. It only reads the database (main connection); its copies
// of the reference tables follow every change made by any connection.
//
// Decisions where the tables leave a formula without an answer:
// - no carrier row at all (empty tarprest): calls are classified as usual but
//   not priced (price 0) and PrestadoraChamada is 0;
// - a country row with an empty CHAVE (reached only by the empty probe) is a
//   key of length 0, which the number always matches: the type stays "I";
// - a pulse length of 0 (or less) in a local band or a prefix means one charge
//   per call, as L_PULSO 0 does;
// - conurbation calls ("DC"): without a rate-factor row the factor is 1, as in
//   mode "DDD"; a price of a minute of 0 (or less) gives an endless pulse, so
//   one pulse per call; a pulse length that rounds below 1 second counts as 1;
// - a negative duration counts as 0 seconds;
// - hour limits of normal hours and discount windows may be whole hours or
//   four-digit HHMM times (see limiteHorario).
// Guards against rows that would otherwise hit every call:
// - a special number searched by its start with an empty TELEFONE matches nothing,
//   and a call without number is never a special number;
// - a destination name with nothing left to look up skips the phone book (so
//   a contact without a phone never names a call without number);
// - a local number whose start is not all digits finds no exchange prefix.
class MotorTarifa
{
public:
    explicit MotorTarifa(Banco& banco);
    MotorTarifa(const MotorTarifa&) = delete;
    MotorTarifa& operator=(const MotorTarifa&) = delete;

    EntradasMotor& entradas() { return m_entradas; }
    const EntradasMotor& entradas() const { return m_entradas; }

    // The origin as the recorder prepares it: home area code from config,
    // capital and region of the company's own locality ("N" and "2" without it).
    ErroBanco preparaEntradas();

    // Classifies and prices one call into a fresh `resultado`. Database errors
    // and an invalid date are returned.
    ErroBanco TarifaChamada(const QString& numero, const QDate& data, Horario hora, qint64 duracao,
                            ResultadoTarifa* resultado);

    // The classification steps, also called one by one (batch repricing): each
    // refreshes the reference copies and fills `r` along its path. The pricing
    // steps read r->TipoDia, which TipoDoDia sets.
    ErroBanco TipoDoDia(const QDate& data, ResultadoTarifa* r);
    ErroBanco NumeroEspecial(const QString& numero, qint64 duracao, ResultadoTarifa* r, bool* achou);
    ErroBanco Internacional(const QString& numero, Horario hora, qint64 duracao, ResultadoTarifa* r);
    ErroBanco Interurbano(const QString& numero, Horario hora, qint64 duracao, ResultadoTarifa* r);
    ErroBanco ChamadaLocal(const QString& numero, Horario hora, qint64 duracao, ResultadoTarifa* r);
    ErroBanco ChamadaCobrar(const QString& numero, ResultadoTarifa* r);
    // Prices a stored local call of class `tipo` with the local carrier,
    // without classifying it again (the pulse length of "3" from its prefix).
    ErroBanco PrecoLocal(TipoChamada tipo, const QString& numero, Horario hora, qint64 duracao,
                         ResultadoTarifa* r);

    // The destination name of a call (phone book, then the tables).
    Destino NomeDestino(int numl, TipoChamada tipo, const QString& numero, const QString& sentido,
                        const QString& descricaoEspecial = QString(), ErroBanco* erro = nullptr);
    // The same for the call TarifaChamada has just priced: the copies that call
    // refreshed serve again without another look at the change marks.
    Destino NomeDestinoDaChamada(const ResultadoTarifa& r, const QString& numero, const QString& sentido,
                                 ErroBanco* erro = nullptr);
    Destino NomeNumero(const QString& numero, ErroBanco* erro = nullptr);
    static QString NumeroCompleto(const QString& numero);

    // Refreshes the reference copies (every step above does it itself).
    ErroBanco atualiza();
    // The carrier of a code with its fallbacks (PrestadoraPadrao, then the
    // first row); null on an empty tarprest.
    const tarifa::Prestadora* CarregaPrestadora(int codigo) const;
    // The local carrier's code (the first row offering LOCAL, 15 without one).
    int prestadoraLocal() const;

    const tarifa::ReferenciaTarifa& referencia() const { return m_ref; }
    const PrecoTarifa& precos() const { return m_precos; }

private:
    int tipoDoDia(const QDate& data) const; // -1 for an invalid date
    bool numeroEspecial(const QString& numero, qint64 duracao, ResultadoTarifa& r) const;
    void internacional(const QString& numero, Horario hora, qint64 duracao, ResultadoTarifa& r) const;
    void interurbano(const QString& numero, Horario hora, qint64 duracao, ResultadoTarifa& r) const;
    void chamadaLocal(const QString& numero, Horario hora, qint64 duracao, ResultadoTarifa& r) const;
    void chamadaCobrar(const QString& numero, ResultadoTarifa& r) const;
    void precoNacional(qint64 duracao, Horario hora, ResultadoTarifa& r) const;
    // The code, then the first row (the local carrier's selection).
    const tarifa::Prestadora* prestadoraOuPrimeira(int codigo) const;
    static void usaPrestadora(const tarifa::Prestadora* p, ResultadoTarifa& r);

    Banco& m_banco;
    tarifa::ReferenciaTarifa m_ref;
    PrecoTarifa m_precos{m_ref};
    NomeacaoDestino m_nomes;
    bool m_atualizada = false; // the last refresh of m_ref succeeded
    EntradasMotor m_entradas;
};

} // namespace quelta
