#pragma once

#include "data/Banco.h"
#include "data/TrataErro.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

namespace quelta::captura {

// One call ready to be stored, with what must happen once it is stored.
struct ChamadaPendente
{
    bool entrada = false; // chament when true, chamsai otherwise
    QVariantList valores; // in the order of FilaGravacao::colunas(entrada)
    // An extension to register under department 99999 with the call, when it
    // had no tarrams row at recording time.
    QVariant ramalNovo;
    // ATENDIDA ("S" or "N") of a caller-ID call; a PABX call leaves it unset.
    QVariant atendida;
    std::function<void()> aoGravar; // panel line, alarm time, integration line
    quint64 numeroSpool = 0;        // its entry in the recorder's spool, 0 when none
};

// The recorder's writes. A call is stored and committed before the next record
// is taken; when the database refuses (a lock held by another program, a full
// disk) the call is kept here in arrival order and tried again on every tick,
// so a call is never lost. The error goes to the program log once per outage.
class FilaGravacao
{
public:
    FilaGravacao(Banco& banco, RelatorErros* relator = nullptr);
    ~FilaGravacao();
    FilaGravacao(const FilaGravacao&) = delete;
    FilaGravacao& operator=(const FilaGravacao&) = delete;

    static const QStringList& colunas(bool entrada);

    // Live: stores at once, unless earlier calls are still waiting (then it
    // waits behind them for the next tick). Bulk: commits every `lote` calls.
    void acrescenta(ChamadaPendente chamada);
    // The tick's retry; true when nothing is left waiting.
    bool tenta();
    // Commits what a bulk run holds; true when nothing is left waiting.
    bool conclui();

    // At the end of a run: tries for up to `segundos` before giving up (the
    // calls then stay here and the caller must say so).
    bool esvazia(int segundos);

    // A call received while the database cannot be reached (a server
    // restarting, the network down) is not priced with tables it cannot read:
    // `retoma` (which prices and stores it) waits here, in arrival order, and
    // runs on a later try once the database answers, before anything newer.
    void adia(std::function<void()> retoma);
    // True while received calls wait for the database: newer ones wait behind them.
    bool adiando() const { return !m_adiadas.isEmpty() && !m_retomando; }

    // Live calls handed in between these two (a burst read in one go) are
    // committed together at the end: one commit instead of one per call.
    void iniciaGrupo() { ++m_agrupando; }
    void encerraGrupo();

    // 0 stores each call in its own transaction; above 0 groups that many.
    void defineLote(int lote) { m_lote = lote; }
    int lote() const { return m_lote; }
    // Calls not yet stored, those waiting to be priced included.
    int pendentes() const { return int(m_fila.size() + m_adiadas.size()); }
    qint64 gravadas() const { return m_gravadas; }
    const QString& ultimoErro() const { return m_ultimoErro; }

    // The spool's hooks: a call as it enters the queue, and the calls of a
    // group just before its commit.
    std::function<void(ChamadaPendente&)> aoAcrescentar;
    std::function<void(const QList<ChamadaPendente>&)> antesDeConfirmar;

private:
    bool descarrega();
    // Prices the calls that waited for the database, while it answers.
    void retomaAdiadas();
    ErroBanco insere(const QList<ChamadaPendente>& chamadas);
    // The first `quantas` calls are stored.
    void marcaGravadas(int quantas);

    Banco& m_banco;
    RelatorErros* m_relator;
    QList<ChamadaPendente> m_fila;
    int m_lote = 0;
    int m_agrupando = 0;
    bool m_emFalha = false;
    qint64 m_gravadas = 0;
    QString m_ultimoErro;
    QList<std::function<void()>> m_adiadas;
    bool m_retomando = false;
    // A commit whose answer was lost with the server, and how many calls it held.
    QString m_incerta;
    int m_quantasIncertas = 0;
};

} // namespace quelta::captura
