/*
 * Keeps the rows of one table in memory, with a state for each row and a changed flag for each
 * column, and turns them into DELETE, UPDATE and INSERT statements when grava runs. define,
 * adiciona and remove only change that in-memory state, and nothing reaches the database before
 * grava. grava writes the pending rows in list order inside a Transacao. Only after that succeeds
 * does it mark the rows clean and drop the removed ones, so a write that fails leaves every change
 * pending for another attempt. Banco, a friend class, is the only other class that can set the
 * table, the columns and the row identifiers.
 */
#include "data/ConjuntoEditavel.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace quelta {

// Linear, case-insensitive search over the column names; returns -1 for an unknown name.
int ConjuntoEditavel::indice(const QString& campo) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos.at(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ConjuntoEditavel::valor(int linha, const QString& campo) const
{
    const int c = indice(campo);
    // An unknown column or a row outside the range gives an invalid QVariant instead of an error.
    if (linha < 0 || linha >= m_linhas.size() || c < 0)
        return QVariant();
    return m_linhas.at(linha).valores.at(c);
}

void ConjuntoEditavel::define(int linha, const QString& campo, const QVariant& valor)
{
    const int c = indice(campo);
    // The name is recorded before the row is checked, so a typo is reported even when the row
    // index is also wrong.
    if (c < 0) {
        m_erroCampo = campo;
        return;
    }
    if (linha < 0 || linha >= m_linhas.size())
        return;
    Linha& l = m_linhas[linha];
    l.valores[c] = valor;
    // Only flagged columns go into the UPDATE or INSERT that grava builds, so columns that were
    // not touched keep their stored values.
    l.alterados[c] = true;
    // A Nova row stays Nova and a Removida row stays Removida; editing a removed row changes its
    // values, but grava still deletes it.
    if (l.estado == Estado::Intacta)
        l.estado = Estado::Alterada;
}

int ConjuntoEditavel::adiciona()
{
    Linha l;
    // All values start invalid and all flags false, so a new row nobody edits is inserted with
    // DEFAULT VALUES.
    l.valores = QVariantList(m_campos.size());
    l.alterados = QList<bool>(m_campos.size(), false);
    l.estado = Estado::Nova;
    m_linhas.append(std::move(l));
    return int(m_linhas.size()) - 1;
}

void ConjuntoEditavel::remove(int linha)
{
    if (linha < 0 || linha >= m_linhas.size())
        return;
    Linha& l = m_linhas[linha];
    // A row that was never stored has nothing to delete and simply leaves the list; the indices of
    // the rows after it move down by one.
    if (l.estado == Estado::Nova)
        m_linhas.removeAt(linha);
    else
        l.estado = Estado::Removida;
}

bool ConjuntoEditavel::pendente() const
{
    for (const Linha& l : m_linhas)
        if (l.estado != Estado::Intacta)
            return true;
    return false;
}

ErroBanco ConjuntoEditavel::grava()
{
    // m_banco stays null until Banco fills this set in, so a default-constructed set cannot write
    // anything.
    if (!m_banco)
        return ErroBanco::generico(QStringLiteral("Conjunto de registros não aberto."));
    if (!m_erroCampo.isEmpty())
        return ErroBanco::generico(QStringLiteral("Campo inexistente em %1: %2").arg(m_tabela, m_erroCampo));
    // When nothing is pending, no transaction is opened and no statement runs.
    if (!pendente())
        return {};
    // Inside a caller's transaction the batch simply joins it.
    Transacao t(*m_banco, m_conexao);
    QSqlDatabase db = m_banco->db(m_conexao);
    const Dialeto& dialeto = m_banco->dialeto();
    // After a dropped connection lastError can be empty, so a fixed message takes its place; the
    // rollback happens here so that every return path that fails undoes the batch.
    auto falha = [&](const QSqlQuery& q) {
        ErroBanco e = ErroBanco::de(q.lastError());
        if (e.ok())
            e = ErroBanco::generico(QStringLiteral("A conexão com o banco de dados foi perdida."));
        t.desfaz();
        return e;
    };
    // Rows changed alike share one prepared statement: a large batch is not
    // parsed again row by row.
    QHash<QString, std::shared_ptr<QSqlQuery>> preparadas;
    const QString linha = Dialeto::colunaLinha();
    for (Linha& l : m_linhas) {
        QString sql;
        QVariantList valores;
        switch (l.estado) {
        case Estado::Intacta:
            continue;
        case Estado::Removida:
            sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_tabela, linha);
            valores << l.rowid;
            break;
        case Estado::Alterada: {
            QStringList sets;
            for (int i = 0; i < m_campos.size(); ++i)
                if (l.alterados.at(i)) {
                    sets << m_campos.at(i) + QStringLiteral(" = ?");
                    valores << l.valores.at(i);
                }
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                      .arg(m_tabela, sets.join(QStringLiteral(", ")), linha);
            valores << l.rowid;
            break;
        }
        case Estado::Nova: {
            QStringList cols;
            QStringList marcas;
            for (int i = 0; i < m_campos.size(); ++i)
                if (l.alterados.at(i)) {
                    cols << m_campos.at(i);
                    marcas << QStringLiteral("?");
                    valores << l.valores.at(i);
                }
            const QString insercao =
                cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_tabela)
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(m_tabela, cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
            sql = dialeto.insercaoComLinha(insercao);
            break;
        }
        }
        // The key is the full SQL text. Example: two rows that both changed only NOME build the
        // same UPDATE string, so it is prepared once and then run twice.
        std::shared_ptr<QSqlQuery>& q = preparadas[sql];
        if (!q) {
            q = std::make_shared<QSqlQuery>(db);
            if (!q->prepare(sql))
                return falha(*q);
        }
        for (const QVariant& v : valores)
            q->addBindValue(v);
        if (!q->exec())
            return falha(*q);
        // The new identifier comes back either as a result row or through lastInsertId, depending
        // on the dialect; later edits and removals address the row by this value.
        if (l.estado == Estado::Nova)
            l.rowid = dialeto.insercaoDevolveLinha() && q->next() ? q->value(0).toLongLong()
                                                                    : q->lastInsertId().toLongLong();
    }
    // Each statement is finished so that its open results are released before the commit.
    for (const std::shared_ptr<QSqlQuery>& q : std::as_const(preparadas))
        q->finish();
    // When this Transacao joined a caller's transaction, the caller's Transacao decides the commit
    // and nothing is confirmed here.
    if (t.iniciada())
        if (ErroBanco e = t.confirma())
            return e;
    // Only once everything is stored do the rows become clean.
    for (int i = int(m_linhas.size()) - 1; i >= 0; --i) {
        Linha& l = m_linhas[i];
        if (l.estado == Estado::Removida) {
            m_linhas.removeAt(i);
            continue;
        }
        l.estado = Estado::Intacta;
        l.alterados.fill(false);
    }
    return {};
}

} // namespace quelta
