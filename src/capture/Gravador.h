#pragma once

#include "capture/ChamadaEmCurso.h"
#include "capture/ChamadaRegistrada.h"
#include "capture/ConfigAtiva.h"
#include "capture/CopiaCadastros.h"
#include "capture/FilaGravacao.h"
#include "capture/PainelLigacoes.h"
#include "capture/Precificador.h"
#include "data/Banco.h"
#include "data/Relogio.h"

#include <QTime>

#include <functional>

namespace quelta::captura {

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

    // The time of the last stored call, for the no-record alarm.
    QTime ultimoRegistro() const { return m_ultimoRegistro; }
    void defineUltimoRegistro(const QTime& t) { m_ultimoRegistro = t; }

    qint64 recebidas() const { return m_recebidas; }
    qint64 descartadas() const { return m_descartadas; }

    // Called after each call is stored (integration line, collector's log).
    std::function<void(const ChamadaRegistrada&)> aoGravar;
    // Every call handed in ends here once: stored, or dropped by the
    // department's minimums (the spool then stops keeping it).
    std::function<void(const ChamadaEmCurso&)> aoConcluir;

private:
    // What one call needs from the registry tables.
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
    bool aplicaMinimos(const Cadastro& c, TipoChamada tipo, int duracao, const Money& custo, Money* acrescimo);

    Banco& m_banco;
    const ConfigAtiva& m_config;
    Precificador& m_precificador;
    FilaGravacao& m_fila;
    PainelLigacoes* m_painel;
    const Relogio& m_relogio;
    CopiaCadastros m_cadastros;
    QTime m_ultimoRegistro;
    qint64 m_recebidas = 0;
    qint64 m_descartadas = 0;
};

// The department surcharge (a percentage with decimals) applied to a cost:
// rounded to the fourth place, then truncated to whole cents.
Money aplicaAcrescimo(Money custo, Money percentual);

} // namespace quelta::captura
