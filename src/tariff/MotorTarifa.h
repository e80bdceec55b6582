#pragma once

#include "data/ErroBanco.h"
#include "data/Money.h"
#include "tariff/ReferenciaTarifa.h"

#include <QString>

namespace quelta {

class Banco;

// What the caller sets before pricing: the origin of the calls.
struct EntradasMotor
{
    QString CapitalOrigem = QStringLiteral("N"); // CAPITAL of the company's own locality
    QString RegiaoOrigem = QStringLiteral("2");  // REGIAO of the company's own locality
    QString DDDLocal = QStringLiteral("11");     // home area code (config.DDDLOCAL)
    int PrestadoraPadrao = 21;                   // carrier tried when the dialled one is unknown
};

// The results of the last call, read by the caller afterwards. A field that a
// path does not set keeps the previous call's value; the caller zeroes
// ValorChamada before each call (collect calls leave it untouched).
struct EstadoMotor
{
    Money ValorChamada;
    QString TipoChamada;
    int NumlDestino = 0;
    QString DescricaoEspecial;
    int PrestadoraLocal = 15;
    int TipoDia = 0; // 0 weekday, 1 Saturday, 2 Sunday or holiday
    int PrestadoraChamada = 0;
    int DegrauChamada = 0;
    QString NumeroSemPrestadora;
    QString OutroEstado = QStringLiteral("N");
    // The carrier parameters loaded by the last national or local classification.
    tarifa::Prestadora prestadora;
    bool temPrestadora = false;
    // Destination of the last national classification.
    QString CapitalDestino = QStringLiteral("N");
    QString RegiaoDestino = QStringLiteral("2");
};

// The tariff engine: classifies a dialled number and prices the call from the
// reference tables. It only reads the database (main connection); its copies
// of the reference tables follow every change made by any connection.
//
// Decisions where the tables leave a formula without an answer:
// - no carrier row at all (empty tarprest): calls are classified as usual but
//   not priced (ValorChamada keeps the caller's 0) and PrestadoraChamada is 0;
// - a country row with an empty CHAVE (reached only by the empty probe) is a
//   key of length 0, which the number always matches: the type stays "I";
// - a pulse length of 0 (or less) in a local band or a prefix means one charge
//   per call, as L_PULSO 0 does;
// - conurbation calls ("DC"): without a rate-factor row the factor is 1, as in
//   mode "DDD"; a price of a minute of 0 (or less) gives an endless pulse, so
//   one pulse per call; a pulse length that rounds below 1 second counts as 1;
// - a negative duration counts as 0 seconds.
// Guards against rows that would otherwise hit every call:
// - a special number searched by its start with an empty TELEFONE matches nothing;
// - a destination name with nothing left to look up skips the phone book (so
//   a contact without a phone never names a call without number);
// - a local number whose start is not all digits finds no exchange prefix.
class MotorTarifa
{
public:
    explicit MotorTarifa(Banco& banco);

    EntradasMotor& entradas() { return m_entradas; }
    const EntradasMotor& entradas() const { return m_entradas; }
    EstadoMotor& estado() { return m_estado; }
    const EstadoMotor& estado() const { return m_estado; }

    // The origin as the recorder prepares it: home area code from config,
    // capital and region of the company's own locality ("N" and "2" without it).
    ErroBanco preparaEntradas();

    // Classifies and prices one call; the results are in estado(). `data` is
    // dd/mm/yy or dd/mm/yyyy, `hora` HHMM. Database errors and an invalid date are returned.
    ErroBanco TarifaChamada(const QString& numero, const QString& data, const QString& hora, qint64 duracao);

    // The classification steps, also used one by one by batch recalculation.
    ErroBanco TipoDoDia(const QString& data);
    ErroBanco NumeroEspecial(const QString& numero, qint64 duracao, bool* achou);
    ErroBanco Internacional(const QString& numero, const QString& hora, qint64 duracao);
    ErroBanco Interurbano(const QString& numero, const QString& hora, qint64 duracao);
    ErroBanco ChamadaLocal(const QString& numero, const QString& hora, qint64 duracao);
    ErroBanco ChamadaCobrar(const QString& numero);
    // Prices a stored local call of type `tipo` with the local carrier,
    // without classifying it again (the pulse length of type "3" from its prefix).
    ErroBanco PrecoLocal(const QString& tipo, const QString& numero, const QString& hora, qint64 duracao);

    // Names for the stored call and the panel.
    QString NomeDestino(int numl, const QString& tipo, const QString& numero, const QString& sentido,
                        ErroBanco* erro = nullptr);
    // The same, for the call TarifaChamada has just priced: the copies that call
    // refreshed serve again without another look at the change marks.
    QString NomeDestinoDaChamada(int numl, const QString& tipo, const QString& numero, const QString& sentido,
                                 ErroBanco* erro = nullptr);
    QString NomeNumero(const QString& numero, ErroBanco* erro = nullptr);
    static QString NumeroCompleto(const QString& numero);

    // Pricing operations on the loaded carrier parameters and the engine state.
    // They work on the copies loaded by the last classification or atualiza().
    ErroBanco atualiza();
    bool CarregaPrestadora(int codigo); // the selection with its fallbacks; false when tarprest is empty
    Money CustoDegrau(int degrau) const;
    QString OutroEstado(int numl) const;
    Money CustoPorEstado(int degrau, qint64 duracao, const QString& hora);
    Money CustoFaixaHoraria(int degrau, qint64 duracao, const QString& hora, Money taxa,
                            const QString& modo) const;
    Money CustoPulsos(const QString& classe, Money taxa, const QString& hora, qint64 duracao,
                      qint64 pulsoPrefixo) const;
    Money CustoInternacional(int grupo, const QString& hora, qint64 duracao, int prestadora = 0) const;
    static Money PrecoEspecial(const QString& cobranca, tarifa::Decimal valor, qint64 duracao);

    const tarifa::ReferenciaTarifa& referencia() const { return m_ref; }

private:
    ErroBanco tipoDoDia(const QString& data);
    bool numeroEspecial(const QString& numero, qint64 duracao);
    void internacional(const QString& numero, const QString& hora, qint64 duracao);
    void interurbano(const QString& numero, const QString& hora, qint64 duracao);
    void chamadaLocal(const QString& numero, const QString& hora, qint64 duracao);
    void chamadaCobrar(const QString& numero);
    QString nomeNumero(const QString& numero);
    QString nomeDestino(int numl, const QString& tipo, const QString& numero, const QString& sentido,
                        ErroBanco* erro);
    const tarifa::PrefixoLocal* prefixoLocal(const QString& numero) const;
    // Dialled code, then PrestadoraPadrao, then the first row; null on an empty tarprest.
    const tarifa::Prestadora* selecionaPrestadora(int codigo) const;
    // The code, then the first row (the local carrier's selection).
    const tarifa::Prestadora* prestadoraOuPrimeira(int codigo) const;
    void usaPrestadora(const tarifa::Prestadora* p);
    void precoNacional(qint64 duracao, const QString& hora);
    Money precoLocalTipo(const QString& tipo, qint64 pulsoPrefixo, const QString& hora, qint64 duracao) const;

    Banco& m_banco;
    tarifa::ReferenciaTarifa m_ref;
    bool m_atualizada = false; // the last refresh of m_ref succeeded
    EntradasMotor m_entradas;
    EstadoMotor m_estado;
};

} // namespace quelta
