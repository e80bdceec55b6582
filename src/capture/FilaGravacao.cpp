#include "capture/FilaGravacao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace quelta::captura {

namespace {

QString insercao(bool entrada, bool atendida = false)
{
    QStringList cols = FilaGravacao::colunas(entrada);
    if (atendida)
        cols << QStringLiteral("ATENDIDA");
    QStringList marcas;
    for (int i = 0; i < cols.size(); ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(entrada ? QStringLiteral("chament") : QStringLiteral("chamsai"), cols.join(QStringLiteral(", ")),
             marcas.join(QStringLiteral(", ")));
}

} // namespace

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
    static const QStringList chegada = saida.mid(0, saida.size() - 1);
    return entrada ? chegada : saida;
}

void FilaGravacao::acrescenta(ChamadaPendente chamada)
{
    m_fila.append(std::move(chamada));
    // During an outage new calls wait for the tick instead of each blocking on the lock.
    if (m_emFalha)
        return;
    if (m_lote > 0 && m_fila.size() < m_lote)
        return;
    descarrega();
}

bool FilaGravacao::tenta()
{
    if (!m_fila.isEmpty() && (m_emFalha || m_lote == 0))
        descarrega();
    return m_fila.isEmpty();
}

bool FilaGravacao::conclui()
{
    if (!m_fila.isEmpty())
        descarrega();
    return m_fila.isEmpty();
}

bool FilaGravacao::esvazia(int segundos)
{
    for (int i = 0; !conclui() && i < segundos; ++i)
        QThread::sleep(1);
    return m_fila.isEmpty();
}

ErroBanco FilaGravacao::insere(const ChamadaPendente& c)
{
    ErroBanco erro;
    if (c.ramalNovo.isValid()) {
        // Another call of the same extension may have registered it meanwhile.
        QSqlQuery* q = m_banco.preparada(
            QStringLiteral("INSERT INTO tarrams (RAMAL, NOME, SETOR) SELECT ?, ?, ? WHERE NOT EXISTS"
                           " (SELECT 1 FROM tarrams WHERE RAMAL = ?)"),
            &erro, Banco::Conexao::Chamadas);
        if (!q)
            return erro;
        q->addBindValue(c.ramalNovo);
        q->addBindValue(QStringLiteral("Ramal não Cadastrado"));
        q->addBindValue(99999);
        q->addBindValue(c.ramalNovo);
        const bool ok = q->exec();
        const ErroBanco e = ok ? ErroBanco{} : ErroBanco::de(q->lastError());
        q->finish();
        if (!ok)
            return e;
    }
    static const QString sqlSaida = insercao(false);
    static const QString sqlEntrada = insercao(true);
    static const QString sqlSaidaIdc = insercao(false, true);
    static const QString sqlEntradaIdc = insercao(true, true);
    const bool idc = c.atendida.isValid();
    QSqlQuery* q = m_banco.preparada(c.entrada ? (idc ? sqlEntradaIdc : sqlEntrada) : (idc ? sqlSaidaIdc : sqlSaida),
                                     &erro, Banco::Conexao::Chamadas);
    if (!q)
        return erro;
    for (const QVariant& v : c.valores)
        q->addBindValue(v);
    if (idc)
        q->addBindValue(c.atendida);
    const bool ok = q->exec();
    const ErroBanco e = ok ? ErroBanco{} : ErroBanco::de(q->lastError());
    q->finish();
    return e;
}

bool FilaGravacao::descarrega()
{
    ErroBanco erro;
    {
        Transacao t(m_banco, Banco::Conexao::Chamadas);
        if (!t.iniciada()) {
            erro = ErroBanco::de(m_banco.db(Banco::Conexao::Chamadas).lastError());
            if (erro.ok())
                erro = ErroBanco::generico(QStringLiteral("Não foi possível iniciar a gravação."));
        }
        for (int i = 0; erro.ok() && i < m_fila.size(); ++i)
            erro = insere(m_fila.at(i));
        if (erro.ok())
            erro = t.confirma();
    }
    if (erro) {
        m_ultimoErro = erro.descricao;
        if (!m_emFalha && m_relator)
            m_relator->GravaLog(QStringLiteral("Gravação de chamada adiada (será repetida): Erro - ") +
                                QString::number(erro.numero) + QStringLiteral(": ") + erro.descricao);
        m_emFalha = true;
        return false;
    }
    m_emFalha = false;
    // Stored and committed: only now do the calls reach the panel.
    const QList<ChamadaPendente> gravadas = std::move(m_fila);
    m_fila.clear();
    m_gravadas += gravadas.size();
    for (const ChamadaPendente& c : gravadas)
        if (c.aoGravar)
            c.aoGravar();
    return true;
}

} // namespace quelta::captura
