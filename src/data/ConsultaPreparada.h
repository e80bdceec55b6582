#pragma once

#include "data/Banco.h"
#include "data/ErroBanco.h"

#include <QVariant>

class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

namespace quelta {

// One run of a statement the data layer keeps prepared for the life of its
// connection. The statement is reset when the handle leaves
// scope, however the caller leaves it: a kept statement left in the middle of
// its result would hold a read snapshot (on SQLite a read lock that also stops
// the log from being checkpointed) until its next use.
//
// On SQLite the statement runs on the library itself, without the driver's
// per-run record building: a hot read costs a few microseconds. Values are
// bound and read back as the driver binds and reads them, so both paths store
// and return the same values.
//
// Bind every placeholder in order with liga, then executa, then proxima for
// each row. One handle per statement at a time.
class ConsultaPreparada
{
public:
    ConsultaPreparada() = default;
    // The statement `sql` on connection `c` of `banco`, prepared on its first use.
    static ConsultaPreparada prepara(Banco& banco, const QString& sql,
                                     Banco::Conexao c = Banco::Conexao::Principal);
    // The text of a one-row, one-column read (`sql` takes no values). On
    // SQLite it is read again only when the database may have changed since
    // the last time on that connection: another connection or program
    // committed, this one changed a row (even uncommitted) or the schema
    // moved; otherwise the last text is given back at the cost of one tiny
    // statement. Inside a transaction, and on a server, it is read every time.
    static ErroBanco textoAtual(Banco& banco, const QString& sql, QString* texto,
                                Banco::Conexao c = Banco::Conexao::Principal);
    // Drops what is kept for a connection about to be closed.
    static void esquece(const QSqlDatabase& db);

    ConsultaPreparada(ConsultaPreparada&& outra) noexcept;
    ConsultaPreparada& operator=(ConsultaPreparada&& outra) noexcept;
    ConsultaPreparada(const ConsultaPreparada&) = delete;
    ConsultaPreparada& operator=(const ConsultaPreparada&) = delete;
    ~ConsultaPreparada();

    // False when the statement could not be prepared (see erro()).
    bool valida() const { return m_sqlite || m_qt; }
    const ErroBanco& erro() const { return m_erro; }

    // Binds the next placeholder.
    ConsultaPreparada& liga(const QVariant& valor);
    // Runs the statement; false (with erro()) when it failed.
    bool executa();
    // Moves to the next row of the result; false after the last one or on an error.
    bool proxima();
    // A column of the current row.
    QVariant valor(int coluna) const;
    // Ends this run now instead of at the end of the scope.
    void termina();

private:
    static ConsultaPreparada prepara(sqlite3* db, const QString& sql);
    explicit ConsultaPreparada(ErroBanco erro) : m_erro(std::move(erro)) {}
    explicit ConsultaPreparada(sqlite3_stmt* s) : m_sqlite(s) {}
    explicit ConsultaPreparada(QSqlQuery* q) : m_qt(q) {}
    void erroSqlite(int codigo);

    sqlite3_stmt* m_sqlite = nullptr;
    QSqlQuery* m_qt = nullptr;
    int m_proximoValor = 1; // SQLite: the next placeholder to bind
    int m_passo = 0;        // SQLite: what the last step gave
    bool m_linhaGuardada = false; // SQLite: executa has already stepped onto the first row
    ErroBanco m_erro;
};

} // namespace quelta
