/*
 * Gives one long job its own database connection, cloned from the program's connection under a
 * unique name and held in a single read transaction, and reads query rows through it one at a
 * time. A LeituraConsistente must be opened before any Cursor is opened on it, and it must outlive
 * that Cursor. Closing it rolls back and drops the named connection, so nothing it read is ever
 * written.
 */
#include "data/Leitura.h"

#include "data/Banco.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace quelta {

namespace {
// Numbers the connections so every LeituraConsistente gets a name no other connection uses, even
// when opened from several threads.
QAtomicInt g_leituras;
}

LeituraConsistente::~LeituraConsistente()
{
    fecha();
}

ErroBanco LeituraConsistente::abre(const Banco& banco)
{
    // Reopening first drops any earlier connection, so one object never holds two.
    fecha();
    m_nome = QStringLiteral("quelta-leitura-%1").arg(g_leituras.fetchAndAddOrdered(1));
    ErroBanco erro;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(banco.db(), m_nome);
        if (!db.open()) {
            erro = ErroBanco::de(db.lastError());
        } else if (!db.transaction()) {
            erro = ErroBanco::de(db.lastError());
        } else if (db.driverName() == QLatin1String("QPSQL")) {
            // One snapshot for every statement of the transaction, as SQLite gives by itself.
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY")))
                erro = ErroBanco::de(q.lastError());
        }
    }
    if (erro) {
        fecha();
        return erro;
    }
    // On failure m_aberta stays false and the connection is already removed.
    m_aberta = true;
    return {};
}

void LeituraConsistente::fecha()
{
    if (m_nome.isEmpty())
        return;
    if (QSqlDatabase::contains(m_nome)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            if (db.isOpen()) {
                // A read never commits; rolling back ends the transaction and its snapshot.
                db.rollback();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    m_nome.clear();
    m_aberta = false;
}

QSqlDatabase LeituraConsistente::db() const
{
    return QSqlDatabase::database(m_nome, false);
}

Cursor::Cursor() = default;

Cursor::~Cursor()
{
    fecha();
}

ErroBanco Cursor::abre(const LeituraConsistente& leitura, const QString& sql, const QVariantList& parametros)
{
    fecha();
    m_q = std::make_unique<QSqlQuery>(leitura.db());
    // Forward-only keeps the driver from caching rows already passed, so memory stays flat.
    m_q->setForwardOnly(true);
    if (!m_q->prepare(sql)) {
        const ErroBanco e = ErroBanco::de(m_q->lastError());
        fecha();
        return e;
    }
    // Values bind by position, one for each "?" of the SQL in order.
    for (const QVariant& v : parametros)
        m_q->addBindValue(v);
    if (!m_q->exec()) {
        const ErroBanco e = ErroBanco::de(m_q->lastError());
        fecha();
        return e;
    }
    const QSqlRecord rec = m_q->record();
    for (int i = 0; i < rec.count(); ++i)
        m_campos << rec.fieldName(i);
    return {};
}

bool Cursor::proxima()
{
    if (!m_q || !m_q->next())
        return false;
    const int n = int(m_campos.size());
    // The row buffer is reused from row to row; each call overwrites all n values.
    m_linha.resize(n);
    for (int i = 0; i < n; ++i)
        m_linha[i] = m_q->value(i);
    return true;
}

ErroBanco Cursor::erro() const
{
    return m_q ? ErroBanco::de(m_q->lastError()) : ErroBanco();
}

void Cursor::fecha()
{
    m_q.reset();
    m_campos.clear();
    m_linha.clear();
}

} // namespace quelta
