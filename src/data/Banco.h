#pragma once

#include "data/ErroBanco.h"
#include "data/Registros.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <memory>

class QSqlQuery;

namespace quelta {

class ConjuntoEditavel;

// The two long-lived connections on one database file: the main one for every
// query and maintenance, the call one for the recorder's writes. All values go
// in as bound parameters; table and column names come only from code.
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

    // Opens both connections (WAL, busy timeout). The file must exist unless `criar`.
    ErroBanco abre(const QString& arquivo, bool criar = false);
    void fecha();
    bool aberto() const;
    const QString& arquivo() const { return m_arquivo; }
    QSqlDatabase db(Conexao c = Conexao::Principal) const;
    // How long a statement on `c` waits for a lock held elsewhere before failing.
    void defineEspera(int milissegundos, Conexao c);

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
    // (tariff engine, recorder). Bind with addBindValue after calling.
    QSqlQuery* preparada(const QString& sql, ErroBanco* erro = nullptr, Conexao c = Conexao::Principal);

    // Updatable row set on a table: the rows matching `filtro` (an SQL condition
    // with '?' placeholders, empty for all), optionally restricted to `colunas`.
    ErroBanco abreEditavel(const QString& tabela, const QString& filtro, const QVariantList& parametros,
                           ConjuntoEditavel* saida, const QStringList& colunas = {},
                           Conexao c = Conexao::Principal);
    // The table itself, opened only to append rows.
    ErroBanco abreTabela(const QString& tabela, ConjuntoEditavel* saida, Conexao c = Conexao::Principal);

    // Column names of a table in stored order.
    ErroBanco colunas(const QString& tabela, QStringList* saida) const;

    // Copies the closed database file `origem` into a new, compact file `destino`.
    static ErroBanco compacta(const QString& origem, const QString& destino);

    static bool identificadorValido(const QString& nome);

private:
    QString nomeConexao(Conexao c) const;

    QString m_id;
    QString m_arquivo;
    bool m_aberto = false;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_preparadas[2];
};

// Scoped transaction: rolls back unless committed.
class Transacao
{
public:
    explicit Transacao(const Banco& banco, Banco::Conexao c = Banco::Conexao::Principal);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    bool iniciada() const { return m_ativa; }
    ErroBanco confirma();
    void desfaz();

private:
    QSqlDatabase m_db;
    bool m_ativa = false;
};

} // namespace quelta
