#pragma once

#include "capture/ChamadaEmCurso.h"
#include "capture/FilaGravacao.h"
#include "capture/Gravador.h"
#include "capture/SpoolGravacao.h"
#include "data/Banco.h"

#include <QList>
#include <QString>

#include <functional>

namespace quelta::captura {

// Between the assembler and the recorder: each call goes to the spool on disk
// first, so a collector killed before the database took it stores it at the
// next start, once. Caller-ID rows, which skip the recorder, are caught as they
// enter the write queue. Off (a plain pass-through) until liga().
class GravacaoDuravel : public DestinoChamada
{
public:
    GravacaoDuravel(Banco& banco, GravadorChamadas& gravador, FilaGravacao& fila, QString caminho);
    ~GravacaoDuravel() override;

    // Opens the spool and stores what it still holds; empty on success, else
    // why the calls go on without it (said in the program log as well).
    QString liga();
    bool ligado() const { return m_ligado; }
    // The spool was wanted and cannot be written: say so on the status bar.
    bool emFalha() const { return m_querido && (!m_ligado || !m_spool.erro().isEmpty()); }

    // Calls left in the spool by an earlier run go on to the recorder, in
    // order, ahead of anything newer. A commit of that run that may or may not
    // have gone through is settled with the database first; while it cannot
    // answer everything waits (false) and the next tick tries again.
    bool retoma();
    // Calls of an earlier run still waiting to be handed on.
    int aRetomar() const { return int(m_retomar.size()); }

    void chamadaCompleta(const ChamadaEmCurso& chamada) override;

    // A burst read in one go: its calls are committed together at the end and
    // the spool is synced once, by the commit's mark (or after it, for calls
    // the database did not take).
    void iniciaGrupo();
    void encerraGrupo();

    SpoolGravacao& spool() { return m_spool; }
    std::function<void(const QString&)> aviso;

    static QByteArray codifica(const ChamadaEmCurso& c);
    static bool decodifica(const QByteArray& dados, ChamadaEmCurso* c);
    static QByteArray codifica(const ChamadaPendente& p);
    static bool decodifica(const QByteArray& dados, ChamadaPendente* p);

private:
    // Whether the rows of one commit of an earlier run are all in the database.
    ErroBanco gravados(const QList<SpoolGravacao::Registro>& grupo, bool* todos);
    void entrega(const SpoolGravacao::Registro& r);

    Banco& m_banco;
    GravadorChamadas& m_gravador;
    FilaGravacao& m_fila;
    SpoolGravacao m_spool;
    bool m_ligado = false;
    bool m_querido = false;
    int m_grupo = 0;
    QList<SpoolGravacao::Registro> m_retomar;
};

} // namespace quelta::captura
