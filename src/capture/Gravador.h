#pragma once

#include "capture/ChamadaEmCurso.h"
#include "capture/ConfigAtiva.h"
#include "capture/FilaGravacao.h"
#include "capture/PainelLigacoes.h"
#include "data/Banco.h"
#include "data/Relogio.h"
#include "tariff/MotorTarifa.h"

#include <QTime>

#include <functional>

namespace quelta::captura {

// What the recorder asks of the tariff engine. The program uses the engine
// itself (PrecificadorMotor); tests give fixed answers.
class Precificador
{
public:
    virtual ~Precificador() = default;
    // The origin the recorder sets before each call.
    virtual EntradasMotor& entradas() = 0;
    virtual EstadoMotor& estado() = 0;
    virtual void TarifaChamada(const QString& numero, const QString& data, const QString& hora,
                               qint64 duracao) = 0;
    // `tarifada`: TarifaChamada has just priced this same call.
    virtual QString NomeDestino(int numl, const QString& tipo, const QString& numero, const QString& sentido,
                                bool tarifada) = 0;
};

class PrecificadorMotor : public Precificador
{
public:
    explicit PrecificadorMotor(MotorTarifa& motor) : m_motor(motor) {}
    EntradasMotor& entradas() override { return m_motor.entradas(); }
    EstadoMotor& estado() override { return m_motor.estado(); }
    void TarifaChamada(const QString& numero, const QString& data, const QString& hora,
                       qint64 duracao) override;
    QString NomeDestino(int numl, const QString& tipo, const QString& numero, const QString& sentido,
                        bool tarifada) override;

private:
    MotorTarifa& m_motor;
};

// One call as the recorder stored it, for whoever follows the capture.
struct ChamadaRegistrada
{
    ChamadaEmCurso chamada;
    Money custo; // after surcharge and truncation, before the incoming rule
    Money custoGravado;
    QString tipo;
    int numl = 0;
    int setor = 0;
    QVariant operadora;
    QString nome;
    ListaPainel lista = ListaPainel::Locais;
    QString linhaPainel;
};

// The recorder: prices each call the assembler hands on, applies the
// department's minimums and surcharge, stores it (through the pending-write
// queue, so a refusing database delays a call but never loses it), and shows
// it on the panel once it is stored. It never shows a message: a failing step
// is skipped and the call goes on.
class GravadorChamadas : public DestinoChamada
{
public:
    GravadorChamadas(Banco& banco, const ConfigAtiva& config, Precificador& precificador, FilaGravacao& fila,
                     PainelLigacoes* painel = nullptr, const Relogio& relogio = relogioSistema());

    void chamadaCompleta(const ChamadaEmCurso& chamada) override;

    // Where stored calls are shown; none for a back-load that nobody watches.
    void definePainel(PainelLigacoes* painel) { m_painel = painel; }

    // The logged-in user's viewing right: detailed lines when true, summary otherwise.
    void defineVisualiza(bool visualiza) { m_visualiza = visualiza; }
    bool visualiza() const { return m_visualiza; }

    // The time of the last stored call, for the no-record alarm.
    QTime ultimoRegistro() const { return m_ultimoRegistro; }
    void defineUltimoRegistro(const QTime& t) { m_ultimoRegistro = t; }

    qint64 recebidas() const { return m_recebidas; }
    qint64 descartadas() const { return m_descartadas; }

    // Called after each call is stored (integration line, collector's log).
    std::function<void(const ChamadaRegistrada&)> aoGravar;

private:
    // What one call needs from the tables, read in one statement.
    struct Cadastro
    {
        int numlEmpresa = 0;
        bool ramalAchado = false;
        int setor = 0;
        QString sigilo = QStringLiteral("0");
    };
    // Also sets the engine's origin (capital, region, home area code).
    Cadastro leCadastro(const QString& ramal);
    // The department's minimums; false when the call is dropped, else its surcharge.
    bool aplicaMinimos(const Cadastro& c, const QString& tipo, int duracao, const Money& custo,
                       int* acrescimo);

    Banco& m_banco;
    const ConfigAtiva& m_config;
    Precificador& m_precificador;
    FilaGravacao& m_fila;
    PainelLigacoes* m_painel;
    const Relogio& m_relogio;
    bool m_visualiza = true;
    QTime m_ultimoRegistro;
    qint64 m_recebidas = 0;
    qint64 m_descartadas = 0;
};

// Type of call -> department category columns; empty prefix when the type has none.
// "D" long-distance, "I" international, "L" local, "C" mobile.
QString prefixoCategoria(const QString& tipo);
// The department surcharge applied to a cost: rounded to the fourth place,
// then truncated to whole cents.
Money aplicaAcrescimo(Money custo, int percentual);

} // namespace quelta::captura
