/*
 * Compacts an SQLite database file. A private connection locks the file exclusively, counts its
 * tables, checkpoints the WAL, and writes a VACUUM INTO copy to a temporary path. Once that
 * connection is closed, the copy is reopened read-only and must pass integrity_check and have the
 * same table count. It then replaces the original by rename, after the leftover WAL and SHM files
 * are removed. Every failure after the temporary file may exist removes it and leaves the original
 * untouched. reorganizaServidor only runs VACUUM (ANALYZE) on a PostgreSQL database.
 */
#include "data/Reorganizacao.h"

#include "data/Banco.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace quelta {

namespace {

// QSqlDatabase registers connections by name, so each ConexaoPropria gets a unique name, even
// across threads.
QAtomicInt g_contador;

// A connection of its own, closed and removed when it goes out of scope.
class ConexaoPropria
{
public:
    ConexaoPropria(const QString& arquivo, const QString& opcoes)
        : m_nome(QStringLiteral("quelta-reorganiza-%1").arg(g_contador.fetchAndAddOrdered(1)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        db.setDatabaseName(arquivo);
        db.setConnectOptions(opcoes);
        m_aberta = db.open();
        if (!m_aberta)
            m_erro = ErroBanco::de(db.lastError());
    }
    // The handle lives in an inner scope so it is gone before removeDatabase, which Qt warns about
    // when a handle to the connection is still alive.
    ~ConexaoPropria()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nome, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    bool aberta() const { return m_aberta; }
    const ErroBanco& erro() const { return m_erro; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_nome, false); }

private:
    QString m_nome;
    bool m_aberta = false;
    ErroBanco m_erro;
};

ErroBanco executa(QSqlQuery& q, const QString& sql)
{
    return q.exec(sql) ? ErroBanco() : ErroBanco::de(q.lastError());
}

// The copy opens, holds a whole database and has the tables of the original.
ErroBanco verificaCopia(const QString& copia, int tabelas)
{
    ConexaoPropria c(copia, QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!c.aberta())
        return c.erro();
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next())
        return ErroBanco::de(q.lastError());
    if (q.value(0).toString() != QLatin1String("ok"))
        return ErroBanco::generico(
            QStringLiteral("A cópia compactada não passou na verificação: %1").arg(q.value(0).toString()));
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")) || !q.next())
        return ErroBanco::de(q.lastError());
    // A copy missing tables fails even when its own integrity check passes.
    if (q.value(0).toInt() != tabelas)
        return ErroBanco::generico(QStringLiteral("A cópia compactada não tem todas as tabelas."));
    return {};
}

} // namespace

ErroBanco reorganizaArquivo(const QString& arquivo, const QString& temporario)
{
    if (!QFileInfo(arquivo).isFile())
        return ErroBanco::generico(QStringLiteral("Banco de dados não encontrado: %1").arg(arquivo));
    // VACUUM INTO refuses a target that already exists with content, so a stale temporary file is
    // removed first.
    if (QFile::exists(temporario) && !QFile::remove(temporario))
        return {ErroArquivoEmUso, QStringLiteral("Não foi possível remover %1").arg(temporario)};
    int tabelas = 0;
    {
        ConexaoPropria c(arquivo, QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
        if (!c.aberta())
            return c.erro();
        QSqlQuery q(c.db());
        // Exclusive from here until the copy is made: no other connection may
        // have the file open (each holds a shared lock in WAL mode), so nothing
        // written elsewhere can be left behind in the old file.
        if (executa(q, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")) ||
            executa(q, QStringLiteral("BEGIN EXCLUSIVE")) || executa(q, QStringLiteral("COMMIT")))
            return {ErroArquivoEmUso, QStringLiteral("O banco de dados está aberto em outro programa.")};
        // The table count is taken from the locked original for the later check of the copy.
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")) || !q.next())
            return ErroBanco::de(q.lastError());
        tabelas = q.value(0).toInt();
        // VACUUM fails while a statement is still active, so the SELECT's result is released
        // first.
        q.finish();
        // TRUNCATE folds the WAL into the main file and empties it, so a non-empty WAL later means
        // someone wrote afterwards.
        if (const ErroBanco e = executa(q, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
            return e;
        q.prepare(QStringLiteral("VACUUM INTO ?"));
        q.addBindValue(temporario);
        // A failed VACUUM may leave a partial file, which is removed.
        if (!q.exec()) {
            const ErroBanco e = ErroBanco::de(q.lastError());
            QFile::remove(temporario);
            return e;
        }
    }
    // The copy is checked only after the original's connection has closed at the end of the scope
    // above.
    if (const ErroBanco e = verificaCopia(temporario, tabelas)) {
        QFile::remove(temporario);
        return e;
    }
    // The old file's journal is gone with its last connection; one left over
    // would be read into the new file.
    const QString wal = arquivo + QStringLiteral("-wal");
    if (QFileInfo(wal).size() > 0) {
        QFile::remove(temporario);
        return {ErroArquivoEmUso, QStringLiteral("O banco de dados está aberto em outro programa.")};
    }
    QFile::remove(wal);
    QFile::remove(arquivo + QStringLiteral("-shm"));
    // On failure the original and its removed journal files stay as they were, and only the
    // temporary copy is deleted.
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(arquivo).constData()) != 0) {
        QFile::remove(temporario);
        return ErroBanco::generico(QStringLiteral("Não foi possível substituir %1").arg(arquivo));
    }
    return {};
}

ErroBanco reorganizaServidor(const Banco& banco)
{
    // Only a PostgreSQL database is accepted; SQLite files go through reorganizaArquivo.
    if (!banco.dialeto().postgres())
        return ErroBanco::generico(QStringLiteral("O banco de dados não está em um servidor."));
    return banco.executa(QStringLiteral("VACUUM (ANALYZE)"));
}

} // namespace quelta
