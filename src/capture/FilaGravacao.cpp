/*
 * Holds calls until they can be written in one transaction on the calls connection. acrescenta
 * queues a call and decides whether to write now. tenta is the tick's retry and conclui forces a
 * write. descarrega first settles any commit whose answer was lost, then inserts the whole queue.
 * Calls leave the front of the queue, and their aoGravar runs, only after the commit succeeds.
 * Calls handed to adia are priced later, in order, by retomaAdiadas. m_emFalha persists between
 * calls, so during an outage only the tick writes.
 */
#include "capture/FilaGravacao.h"

#include <QSqlError>
#include <QThread>

namespace quelta::captura {

FilaGravacao::FilaGravacao(Banco& banco, RelatorErros* relator) : m_banco(banco), m_relator(relator) {}

FilaGravacao::~FilaGravacao() = default;

const QStringList& FilaGravacao::colunas(bool entrada)
{
    static const QStringList saida = {
        QStringLiteral("RAMAL"),       QStringLiteral("DATA"),     QStringLiteral("HORA"),
        QStringLiteral("DURACAO"),     QStringLiteral("TELEFONE"), QStringLiteral("TRONCO"),
        QStringLiteral("SETOR"),       QStringLiteral("NOME"),     QStringLiteral("CUSTO"),
        QStringLiteral("NUML"),        QStringLiteral("TIPO"),     QStringLiteral("SENHA"),
        QStringLiteral("CD_OPERADORA")};
    // Incoming rows use the same columns minus the last one, CD_OPERADORA.
    static const QStringList chegada = saida.mid(0, saida.size() - 1);
    return entrada ? chegada : saida;
}

void FilaGravacao::acrescenta(ChamadaPendente chamada)
{
    // The hook receives the call by reference before it is queued, so it can still change it, for
    // example its spool number.
    if (aoAcrescentar)
        aoAcrescentar(chamada);
    m_fila.append(std::move(chamada));
    // During an outage new calls wait for the tick instead of each blocking on the lock.
    if (m_emFalha)
        return;
    // In bulk mode, the write waits until the queue holds m_lote calls; with a lote of 50, the
    // 50th call writes. In live mode, it waits while any group is open.
    if (m_lote > 0 ? m_fila.size() < m_lote : m_agrupando > 0)
        return;
    descarrega();
}

void FilaGravacao::encerraGrupo()
{
    // Only closing the outermost group writes, and only in live mode outside an outage.
    if (m_agrupando > 0 && --m_agrupando == 0 && m_lote == 0 && !m_emFalha && !m_fila.isEmpty())
        descarrega();
}

bool FilaGravacao::tenta()
{
    retomaAdiadas();
    // In bulk mode outside an outage, the tick leaves writing to acrescenta and conclui.
    if (!m_fila.isEmpty() && (m_emFalha || m_lote == 0))
        descarrega();
    return pendentes() == 0;
}

bool FilaGravacao::conclui()
{
    retomaAdiadas();
    if (!m_fila.isEmpty())
        descarrega();
    return pendentes() == 0;
}

void FilaGravacao::adia(std::function<void()> retoma)
{
    // One that waits again while being retried keeps its place at the front.
    if (m_retomando) {
        m_adiadas.prepend(std::move(retoma));
        return;
    }
    // The log line is written only when the first call starts waiting.
    if (m_adiadas.isEmpty() && m_relator)
        m_relator->GravaLog(QStringLiteral("Banco de dados fora de alcance: as chamadas recebidas aguardam para ser "
                                           "tarifadas e gravadas."));
    m_adiadas.append(std::move(retoma));
}

void FilaGravacao::retomaAdiadas()
{
    // Both connections are checked before each retry. A retoma that waits again goes back to the
    // front, and the loop stops once the database stops answering.
    while (!m_adiadas.isEmpty() && m_banco.disponivel(Banco::Conexao::Chamadas) && m_banco.disponivel()) {
        const std::function<void()> retoma = m_adiadas.takeFirst();
        m_retomando = true;
        retoma();
        m_retomando = false;
    }
}

bool FilaGravacao::esvazia(int segundos)
{
    // Blocks the calling thread with one-second sleeps. The result looks only at m_fila, not at
    // calls still in m_adiadas.
    for (int i = 0; !conclui() && i < segundos; ++i)
        QThread::sleep(1);
    return m_fila.isEmpty();
}

ErroBanco FilaGravacao::insere(const QList<ChamadaPendente>& chamadas)
{
    // Extensions first, each once: another call of the same extension, or
    // another collector on the same database, may have registered it meanwhile.
    QList<QVariantList> ramais;
    QList<QVariant> vistos;
    QList<QVariantList> saida;
    QList<QVariantList> entrada;
    QList<QVariantList> saidaIdc;
    QList<QVariantList> entradaIdc;
    for (const ChamadaPendente& c : chamadas) {
        // Duplicates are found by QVariant equality, so an extension appears once per transaction
        // however many calls it has.
        if (c.ramalNovo.isValid() && !vistos.contains(c.ramalNovo)) {
            vistos << c.ramalNovo;
            ramais << QVariantList{c.ramalNovo, QStringLiteral("Ramal não Cadastrado"), 99999};
        }
        if (c.atendida.isValid())
            (c.entrada ? entradaIdc : saidaIdc) << (QVariantList(c.valores) << c.atendida);
        else
            (c.entrada ? entrada : saida) << c.valores;
    }
    if (ErroBanco e = m_banco.insereLinhas(QStringLiteral("tarrams"),
                                           {QStringLiteral("RAMAL"), QStringLiteral("NOME"), QStringLiteral("SETOR")},
                                           ramais, Banco::Conexao::Chamadas,
                                           QStringLiteral("ON CONFLICT (RAMAL) DO NOTHING")))
        return e;
    if (ErroBanco e = m_banco.insereLinhas(QStringLiteral("chamsai"), colunas(false), saida, Banco::Conexao::Chamadas))
        return e;
    if (ErroBanco e = m_banco.insereLinhas(QStringLiteral("chament"), colunas(true), entrada, Banco::Conexao::Chamadas))
        return e;
    // Calls of the caller-ID unit also say whether they were answered.
    if (ErroBanco e = m_banco.insereLinhas(QStringLiteral("chamsai"), QStringList(colunas(false)) << QStringLiteral("ATENDIDA"),
                                           saidaIdc, Banco::Conexao::Chamadas))
        return e;
    return m_banco.insereLinhas(QStringLiteral("chament"), QStringList(colunas(true)) << QStringLiteral("ATENDIDA"), entradaIdc,
                                Banco::Conexao::Chamadas);
}

bool FilaGravacao::descarrega()
{
    ErroBanco erro;
    // A group whose commit went unanswered with the server: whether it was
    // stored is settled before anything is written again, so no call is stored twice.
    if (!m_incerta.isEmpty()) {
        // If the check itself fails, m_incerta is kept and nothing new is written this time.
        bool gravada = false;
        erro = m_banco.transacaoConfirmada(m_incerta, &gravada, Banco::Conexao::Chamadas);
        if (erro.ok()) {
            m_incerta.clear();
            if (gravada)
                marcaGravadas(m_quantasIncertas);
        }
    }
    if (erro.ok() && !m_fila.isEmpty()) {
        Transacao t(m_banco, Banco::Conexao::Chamadas);
        if (!t.iniciada()) {
            // The driver may report no error text, so a generic message stands in.
            erro = ErroBanco::de(m_banco.db(Banco::Conexao::Chamadas).lastError());
            if (erro.ok())
                erro = ErroBanco::generico(QStringLiteral("Não foi possível iniciar a gravação."));
        }
        if (erro.ok())
            erro = insere(m_fila);
        // A spool that cannot say so never holds a call back from the database.
        if (erro.ok() && antesDeConfirmar)
            antesDeConfirmar(m_fila);
        if (erro.ok())
            erro = t.confirma();
        if (erro.numero == ErroConfirmacaoIncerta) {
            // erro is still set, so the failure path below runs and every call stays queued until
            // the next try settles this commit.
            m_incerta = t.identificador();
            m_quantasIncertas = int(m_fila.size());
        }
    }
    if (erro) {
        m_ultimoErro = erro.descricao;
        // Only the first failure of an outage is logged; later ones just update m_ultimoErro.
        if (!m_emFalha && m_relator)
            m_relator->GravaLog(QStringLiteral("Gravação de chamada adiada (será repetida): Erro - ") +
                                QString::number(erro.numero) + QStringLiteral(": ") + erro.descricao);
        m_emFalha = true;
        return false;
    }
    m_emFalha = false;
    marcaGravadas(int(m_fila.size()));
    return true;
}

void FilaGravacao::marcaGravadas(int quantas)
{
    // Stored and committed: only now do the calls reach the panel.
    const QList<ChamadaPendente> gravadas = m_fila.mid(0, quantas);
    // qMin keeps a count larger than the queue from removing past its end.
    m_fila.remove(0, qMin<qsizetype>(quantas, m_fila.size()));
    m_gravadas += gravadas.size();
    for (const ChamadaPendente& c : gravadas)
        if (c.aoGravar)
            c.aoGravar();
}

} // namespace quelta::captura
