#pragma once

#include "data/Dialeto.h"
#include "data/EnderecoBanco.h"
#include "data/ErroBanco.h"
#include "data/Registros.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

class QSqlQuery;

namespace quelta {

class ConjuntoEditavel;

// The two long-lived connections on one database: the main one for every
// query and maintenance, the call one for the recorder's writes. All values go
// in as bound parameters; table and column names come only from code.
//
// The database is an SQLite file or a PostgreSQL database (see EnderecoBanco
// and Dialeto). On PostgreSQL a connection the server dropped (a restart, the
// network) is opened again by itself before the next statement; a statement
// that failed on it fails to its caller, who retries as it always does, and a
// read outside a transaction is tried once more on the new connection.
class Banco
{
public:
    enum class Conexao
    {
        Principal,
        Chamadas
    };

    Banco();
    ~Banco();
    Banco(const Banco&) = delete;
    Banco& operator=(const Banco&) = delete;

    // Opens both connections on a file path or a PostgreSQL URI. A file must
    // exist unless `criar`; a PostgreSQL database must exist (the server's
    // administrator creates it).
    ErroBanco abre(const QString& arquivo, bool criar = false);
    void fecha();
    bool aberto() const;
    // The address as given to abre: the file path or the URI.
    const QString& arquivo() const { return m_arquivo; }
    const EnderecoBanco& endereco() const { return m_endereco; }
    const Dialeto& dialeto() const { return m_dialeto; }
    QSqlDatabase db(Conexao c = Conexao::Principal) const;
    // How long a statement on `c` waits for a lock held elsewhere before failing.
    void defineEspera(int milissegundos, Conexao c);
    // False while a PostgreSQL server cannot be reached (one attempt to reconnect
    // is made); always true on a file.
    bool disponivel(Conexao c = Conexao::Principal) const;
    // True while a Transacao is open on `c`.
    bool emTransacao(Conexao c = Conexao::Principal) const;

    // Read-only snapshot of a query.
    ErroBanco consulta(const QString& sql, const QVariantList& parametros, Registros* saida,
                       Conexao c = Conexao::Principal) const;
    // First column of the first row, or an invalid QVariant when there is no row.
    ErroBanco escalar(const QString& sql, const QVariantList& parametros, QVariant* saida,
                      Conexao c = Conexao::Principal) const;
    // One statement; `afetadas` receives the number of rows changed.
    ErroBanco executa(const QString& sql, const QVariantList& parametros = {}, int* afetadas = nullptr,
                      Conexao c = Conexao::Principal) const;
    // Several statements without parameters, separated by ';' at line ends (schema scripts).
    ErroBanco executaScript(const QString& script, Conexao c = Conexao::Principal) const;

    // A prepared statement kept for the life of the connection, for hot paths
    // (tariff engine, recorder). Bind with addBindValue after calling; do not
    // keep the pointer past the next call on this object.
    QSqlQuery* preparada(const QString& sql, ErroBanco* erro = nullptr, Conexao c = Conexao::Principal);

    // Appends `linhas` (values in the order of `colunas`) to `tabela`, many rows
    // per statement: one round trip to a server for a hundred rows. `sufixo`
    // goes after the values (an ON CONFLICT clause). The rows are stored in the
    // order given; atomic only inside the caller's transaction.
    ErroBanco insereLinhas(const QString& tabela, const QStringList& colunas, const QList<QVariantList>& linhas,
                           Conexao c = Conexao::Principal, const QString& sufixo = QString());

    // Updatable row set on a table: the rows matching `filtro` (an SQL condition
    // with '?' placeholders, empty for all), optionally restricted to `colunas`.
    ErroBanco abreEditavel(const QString& tabela, const QString& filtro, const QVariantList& parametros,
                           ConjuntoEditavel* saida, const QStringList& colunas = {},
                           Conexao c = Conexao::Principal);
    // The table itself, opened only to append rows.
    ErroBanco abreTabela(const QString& tabela, ConjuntoEditavel* saida, Conexao c = Conexao::Principal);

    // Column names of a table in stored order.
    ErroBanco colunas(const QString& tabela, QStringList* saida) const;

    // After a commit that ended with ErroConfirmacaoIncerta: whether the
    // transaction `identificador` (Transacao::identificador) was stored after all.
    ErroBanco transacaoConfirmada(const QString& identificador, bool* confirmada,
                                  Conexao c = Conexao::Principal) const;

    // Copies the closed database file `origem` into a new, compact file `destino`.
    static ErroBanco compacta(const QString& origem, const QString& destino);

    static bool identificadorValido(const QString& nome);

private:
    friend class Transacao;
    struct Estado
    {
        bool emTransacao = false;
        int espera = 5000;
        QHash<QString, std::shared_ptr<QSqlQuery>> preparadas;
    };

    QString nomeConexao(Conexao c) const;
    Estado& estado(Conexao c) const { return m_estado[c == Conexao::Principal ? 0 : 1]; }
    ErroBanco abreSqlite(Conexao c);
    ErroBanco abrePostgres(Conexao c) const;
    // PostgreSQL: true when the connection is still there as far as can be told
    // without a round trip.
    bool viva(Conexao c) const;
    // Opens the connection again when the server dropped it; never inside a transaction.
    bool garante(Conexao c) const;
    bool reconecta(Conexao c) const;
    Registros registros(QSqlQuery& q, const QString& sql) const;

    QString m_id;
    QString m_arquivo;
    EnderecoBanco m_endereco;
    Dialeto m_dialeto;
    bool m_aberto = false;
    mutable Estado m_estado[2];
    // Statements of a dropped connection: callers may still hold them.
    mutable std::vector<std::shared_ptr<QSqlQuery>> m_aposentadas;
};

// Scoped transaction: rolls back unless committed. A Transacao opened while
// another is open on the same connection joins it (iniciada() is false and the
// outer one decides).
class Transacao
{
public:
    explicit Transacao(const Banco& banco, Banco::Conexao c = Banco::Conexao::Principal);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    bool iniciada() const { return m_ativa; }
    // On PostgreSQL a commit whose answer is lost with the connection is looked
    // up once the server answers again; when it cannot be, the result is
    // ErroConfirmacaoIncerta and identificador() names the transaction for
    // Banco::transacaoConfirmada.
    ErroBanco confirma();
    void desfaz();
    const QString& identificador() const { return m_identificador; }

private:
    const Banco* m_banco;
    Banco::Conexao m_conexao;
    QSqlDatabase m_db;
    bool m_ativa = false;
    QString m_identificador;
};

} // namespace quelta
