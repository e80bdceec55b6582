/*
 * Runs SQL statements directly on the SQLite library when the connection's driver exposes a
 * sqlite3 handle, and otherwise through a prepared QSqlQuery from Banco. Prepared SQLite
 * statements are cached in thread-local maps keyed by the connection handle, so each thread keeps
 * its own, and esquece finalizes them before a connection closes. A ConsultaPreparada borrows a
 * cached statement; termina, destruction and move-assignment reset it and clear its bindings so
 * the next prepara finds it idle. textoAtual adds a second cache of single-value reads, reused
 * while three database counters stay unchanged.
 */
#include "data/ConsultaPreparada.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>

namespace quelta {

namespace {

// What is kept on each SQLite connection of this thread (a connection is used
// by the thread that opened it only): its statements, and the last text each
// watched read gave with the signs the database showed then.
struct Conexao
{
    // Keyed by the exact SQL text, so two texts that differ only in spacing are prepared and kept
    // separately.
    QHash<QString, sqlite3_stmt*> guardadas;
    struct Vigiada
    {
        // -1 marks a counter that could not be read; textoAtual stores a reading only when its
        // first two counters were read.
        qint64 sinais[3] = {-1, -1, -1};
        QString texto;
    };
    QHash<QString, Vigiada> vigiadas;
};
// One map per thread, so the maps need no locking.
thread_local QHash<sqlite3*, Conexao> t_conexoes;

// Gives the raw handle only for an open connection whose driver handle has type sqlite3*; null
// sends callers to the QSqlQuery path.
sqlite3* conexaoSqlite(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The QVariant holds the pointer itself, so its data is read as a pointer to a sqlite3*.
    return *static_cast<sqlite3* const*>(h.constData());
}

ErroBanco erroDe(sqlite3* db, const QString& texto)
{
    // Builds the error from the connection's last message and extended code; if ErroBanco::de
    // judges that to be no error, a generic error with `texto` is returned instead, so a failure
    // is never reported as success.
    ErroBanco e = ErroBanco::de(QSqlError(texto, QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                                          QString::number(sqlite3_extended_errcode(db))));
    return e.ok() ? ErroBanco::generico(texto) : e;
}

// Null as the driver sees it: an empty QString is a value, a null one is not.
bool nulo(const QVariant& v)
{
    if (v.isNull())
        return true;
    // Types whose value can itself be null count as null even when the variant is not:
    // QVariant(QString()) binds NULL, while QVariant(QString("")) binds an empty text.
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isNull();
    case QMetaType::QByteArray:
        return v.toByteArray().isNull();
    case QMetaType::QDate:
        return v.toDate().isNull();
    case QMetaType::QTime:
        return v.toTime().isNull();
    case QMetaType::QDateTime:
        // An invalid date-time, a null one included, binds NULL.
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

int ligaTexto(sqlite3_stmt* s, int i, const QString& texto)
{
    // The length is in bytes (characters × 2). SQLITE_TRANSIENT makes SQLite copy the text, so the
    // temporary strings that liga passes may be freed at once.
    return sqlite3_bind_text16(s, i, texto.utf16(), int(texto.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

} // namespace

ConsultaPreparada ConsultaPreparada::prepara(Banco& banco, const QString& sql, Banco::Conexao c)
{
    sqlite3* db = conexaoSqlite(banco.db(c));
    // Without a raw handle, Banco prepares a QSqlQuery; if that fails without reporting an error,
    // the connection is taken as closed.
    if (!db) {
        ErroBanco erro;
        if (QSqlQuery* q = banco.preparada(sql, &erro, c))
            return ConsultaPreparada(q);
        return ConsultaPreparada(erro.ok() ? ErroBanco::generico(QStringLiteral("Banco de dados fechado.")) : erro);
    }
    return prepara(db, sql);
}

ConsultaPreparada ConsultaPreparada::prepara(sqlite3* db, const QString& sql)
{
    // operator[] creates the connection's entry on its first use.
    QHash<QString, sqlite3_stmt*>& guardadas = t_conexoes[db].guardadas;
    const auto it = guardadas.constFind(sql);
    if (it != guardadas.cend()) {
        // A run someone left open ends here, not in the middle of the new one.
        sqlite3_reset(it.value());
        // Bindings are cleared as well, so placeholders not bound in the new run are NULL rather
        // than the previous run's values.
        sqlite3_clear_bindings(it.value());
        return ConsultaPreparada(it.value());
    }
    sqlite3_stmt* s = nullptr;
    const QByteArray texto = sql.toUtf8();
    // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept and reused many
    // times.
    const int r = sqlite3_prepare_v3(db, texto.constData(), int(texto.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (r != SQLITE_OK || !s) {
        sqlite3_finalize(s);
        return ConsultaPreparada(erroDe(db, QStringLiteral("Não foi possível preparar o comando")));
    }
    // The cache owns the statement until esquece; each handle only borrows it.
    guardadas.insert(sql, s);
    return ConsultaPreparada(s);
}

void ConsultaPreparada::esquece(const QSqlDatabase& db)
{
    sqlite3* h = conexaoSqlite(db);
    if (!h)
        return;
    const auto it = t_conexoes.find(h);
    if (it == t_conexoes.end())
        return;
    // Every kept statement is finalized, and the watched readings go away with the entry.
    for (sqlite3_stmt* s : std::as_const(it->guardadas))
        sqlite3_finalize(s);
    t_conexoes.erase(it);
}

ErroBanco ConsultaPreparada::textoAtual(Banco& banco, const QString& sql, QString* texto, Banco::Conexao c)
{
    // The signs of a change: a commit by any other connection or program
    // (data_version), a row changed by this connection, committed or not
    // (total changes), a table made or dropped (schema version).
    // Inside a transaction a change may yet be rolled back, which none of the
    // signs shows: such readings are neither trusted nor kept.
    sqlite3* db = conexaoSqlite(banco.db(c));
    // From here on, a null db means the value is read every time through prepara(banco, ...), and
    // nothing is looked up or stored.
    if (db && !sqlite3_get_autocommit(db))
        db = nullptr;
    qint64 sinais[3] = {-1, -1, -1};
    if (db) {
        // Plain pragma statements: their table-valued forms compile a statement on every run.
        static const QString sqlSinais[2] = {QStringLiteral("PRAGMA data_version"),
                                             QStringLiteral("PRAGMA schema_version")};
        for (int i = 0; i < 2; ++i) {
            ConsultaPreparada q = prepara(db, sqlSinais[i]);
            if (q.executa() && q.proxima())
                sinais[i] = sqlite3_column_int64(q.m_sqlite, 0);
        }
        sinais[2] = sqlite3_total_changes64(db);
        // Without a schema version the reading is unusable. Clearing the first counter makes it
        // the single flag that both the lookup and the store check.
        if (sinais[1] < 0)
            sinais[0] = -1;
        const auto& vigiadas = t_conexoes[db].vigiadas;
        const auto it = vigiadas.constFind(sql);
        // A hit needs all three counters equal. For example, {7,3,120} stored and read again
        // unchanged returns the kept text, while a commit elsewhere raises data_version and forces
        // a new read.
        if (sinais[0] >= 0 && it != vigiadas.cend() && std::equal(sinais, sinais + 3, it->sinais)) {
            *texto = it->texto;
            return {};
        }
    }
    texto->clear();
    ErroBanco erro;
    {
        // The inner scope ends q before the cache is updated, so the statement is reset and its
        // read snapshot released.
        ConsultaPreparada q = db ? prepara(db, sql) : prepara(banco, sql, c);
        if (q.executa() && q.proxima())
            *texto = q.valor(0).toString();
        erro = q.erro();
    }
    if (db) {
        auto& vigiadas = t_conexoes[db].vigiadas;
        // A failed read, or one without counters, removes any earlier entry so that an outdated
        // text cannot be returned later.
        if (erro.ok() && sinais[0] >= 0)
            vigiadas.insert(sql, {{sinais[0], sinais[1], sinais[2]}, *texto});
        else
            vigiadas.remove(sql);
    }
    return erro;
}

// The moved-from handle is left with no statement, so its destructor resets nothing that now
// belongs to this one.
ConsultaPreparada::ConsultaPreparada(ConsultaPreparada&& outra) noexcept
    : m_sqlite(std::exchange(outra.m_sqlite, nullptr)), m_qt(std::exchange(outra.m_qt, nullptr)),
      m_proximoValor(outra.m_proximoValor), m_passo(outra.m_passo), m_linhaGuardada(outra.m_linhaGuardada),
      m_erro(std::move(outra.m_erro))
{
}

ConsultaPreparada& ConsultaPreparada::operator=(ConsultaPreparada&& outra) noexcept
{
    if (this != &outra) {
        // Releases the statement this handle held before it takes the other's.
        termina();
        m_sqlite = std::exchange(outra.m_sqlite, nullptr);
        m_qt = std::exchange(outra.m_qt, nullptr);
        m_proximoValor = outra.m_proximoValor;
        m_passo = outra.m_passo;
        m_linhaGuardada = outra.m_linhaGuardada;
        m_erro = std::move(outra.m_erro);
    }
    return *this;
}

ConsultaPreparada::~ConsultaPreparada()
{
    termina();
}

void ConsultaPreparada::termina()
{
    if (m_sqlite) {
        // Ends any pending run; the statement stays prepared in the cache.
        sqlite3_reset(m_sqlite);
        sqlite3_clear_bindings(m_sqlite);
        m_sqlite = nullptr;
    }
    if (m_qt) {
        m_qt->finish();
        m_qt = nullptr;
    }
}

void ConsultaPreparada::erroSqlite(int codigo)
{
    // The message comes from the code that the step or bind returned, and the extended code from
    // the connection.
    m_erro = erroDe(sqlite3_db_handle(m_sqlite), QString::fromUtf8(sqlite3_errstr(codigo)));
}

ConsultaPreparada& ConsultaPreparada::liga(const QVariant& v)
{
    if (m_qt) {
        m_qt->addBindValue(v);
        return *this;
    }
    if (!m_sqlite)
        return *this;
    // SQLite numbers placeholders from 1, and each call takes the next one, so the third liga
    // binds ?3.
    const int i = m_proximoValor++;
    int r = SQLITE_OK;
    if (nulo(v)) {
        r = sqlite3_bind_null(m_sqlite, i);
    } else {
        switch (v.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            r = sqlite3_bind_blob(m_sqlite, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Int:
        // Bool binds as 0 or 1.
        case QMetaType::Bool:
            r = sqlite3_bind_int(m_sqlite, i, v.toInt());
            break;
        case QMetaType::Double:
            r = sqlite3_bind_double(m_sqlite, i, v.toDouble());
            break;
        // UInt can exceed int, so it binds as a 64-bit integer.
        case QMetaType::UInt:
        case QMetaType::LongLong:
            r = sqlite3_bind_int64(m_sqlite, i, v.toLongLong());
            break;
        case QMetaType::QDateTime:
            r = ligaTexto(m_sqlite, i, v.toDateTime().toString(Qt::ISODateWithMs));
            break;
        // Date-times bind as ISO text with milliseconds, and times as hh:mm:ss.zzz.
        case QMetaType::QTime:
            r = ligaTexto(m_sqlite, i, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
            break;
        default:
            // Everything else, QDate included, binds as its QVariant string form.
            r = ligaTexto(m_sqlite, i, v.toString());
            break;
        }
    }
    // Only the first failed bind is kept.
    if (r != SQLITE_OK && m_erro.ok())
        erroSqlite(r);
    return *this;
}

bool ConsultaPreparada::executa()
{
    if (m_qt) {
        if (m_qt->exec())
            return true;
        m_erro = ErroBanco::de(m_qt->lastError());
        if (m_erro.ok())
            m_erro = ErroBanco::generico(QStringLiteral("A conexão com o banco de dados foi perdida."));
        return false;
    }
    if (!m_sqlite)
        return false;
    // A value that could not be bound fails the run, as the driver does.
    if (!m_erro.ok())
        return false;
    // The first step runs the statement. A row it lands on is remembered, so the first proxima
    // returns that row without stepping again.
    m_passo = sqlite3_step(m_sqlite);
    if (m_passo == SQLITE_ROW) {
        m_linhaGuardada = true;
        return true;
    }
    // A statement with no rows, such as a write, succeeds with DONE; proxima then returns false.
    if (m_passo == SQLITE_DONE)
        return true;
    erroSqlite(m_passo);
    return false;
}

bool ConsultaPreparada::proxima()
{
    if (m_qt)
        return m_qt->next();
    if (!m_sqlite)
        return false;
    if (m_linhaGuardada) {
        m_linhaGuardada = false;
        return true;
    }
    // After DONE or an error, the statement is not stepped again.
    if (m_passo != SQLITE_ROW)
        return false;
    m_passo = sqlite3_step(m_sqlite);
    if (m_passo == SQLITE_ROW)
        return true;
    if (m_passo != SQLITE_DONE)
        erroSqlite(m_passo);
    return false;
}

QVariant ConsultaPreparada::valor(int coluna) const
{
    if (m_qt)
        return m_qt->value(coluna);
    // An out-of-range column gives an invalid QVariant instead of a read.
    if (!m_sqlite || coluna < 0 || coluna >= sqlite3_column_count(m_sqlite))
        return {};
    switch (sqlite3_column_type(m_sqlite, coluna)) {
    case SQLITE_INTEGER:
        // Integers come back as qlonglong, reals as double and blobs as QByteArray.
        return QVariant(qlonglong(sqlite3_column_int64(m_sqlite, coluna)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_sqlite, coluna));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_sqlite, coluna)),
                                   sqlite3_column_bytes(m_sqlite, coluna)));
    case SQLITE_NULL:
        // NULL comes back as a QString-typed variant holding no value.
        return QVariant(QMetaType::fromType<QString>());
    default: {
        // Text is read as UTF-16; halving the byte count gives the number of characters, e.g. 10
        // bytes give 5 QChar.
        const auto* texto = static_cast<const QChar*>(sqlite3_column_text16(m_sqlite, coluna));
        return QVariant(QString(texto, sqlite3_column_bytes16(m_sqlite, coluna) / qsizetype(sizeof(QChar))));
    }
    }
}

} // namespace quelta
