#pragma once

#include "data/Esquema.h"

#include <QString>
#include <QStringList>

namespace quelta {

// The SQL that differs between the two database back ends, in one place.
//
// Quelta runs on an SQLite file (the embedded default) or on a PostgreSQL
// server (several workstations on one database). Every query elsewhere in
// the program is written once, in the SQL both accept, with every value
// bound; what cannot be written once is produced here and nowhere else:
//
//  - the tables: declared once in Esquema, written out by criaTabela and
//    criaIndice (STRICT tables with REAL and ISO-text dates on SQLite;
//    exact numeric money and DATE columns on PostgreSQL);
//  - row addresses: every table answers to "rowid", SQLite's own hidden
//    column; on PostgreSQL a key column of that name added last, which
//    Banco hides from "SELECT *" results so both back ends show the same
//    columns; code that relies on the order rows were stored in (the first
//    matching row of a reference table) asks for ORDER BY ordemArmazenada();
//  - the schema version (PRAGMA user_version / the esquema_versao row) and
//    the catalog questions (does a table exist, is a database empty);
//  - the change marks of the reference tables (row triggers / statement
//    triggers with a sequence) and the text the tariff engine polls;
//  - how long a statement waits for a lock held elsewhere;
//  - date parts in queries over DATA (reports, charts), which SQLite keeps
//    as ISO text and PostgreSQL as DATE.
//
// Connection mechanics (opening, reconnecting after a server restart,
// transactions that outlive a lost connection) live in Banco; what the
// first line of bilvora.ini may name lives in EnderecoBanco.
//
// Both back ends agree on: "||" concatenation, CASE, COALESCE, CAST(x AS
// INTEGER), substr on text, LIKE with "%", ORDER BY/GROUP BY by name,
// UNION, derived tables, INSERT ... ON CONFLICT (k) DO NOTHING. Unquoted
// names are folded to lower case by PostgreSQL: Banco gives result columns
// back with the spelling of the schema; an alias meant for display is
// written in double quotes.
class Dialeto
{
public:
    enum class Tipo
    {
        Sqlite,
        Postgres
    };

    Dialeto() = default;
    explicit Dialeto(Tipo tipo) : m_tipo(tipo) {}

    Tipo tipo() const { return m_tipo; }
    bool postgres() const { return m_tipo == Tipo::Postgres; }
    // "SQLite" or "PostgreSQL", for messages.
    QString nome() const;

    // The row address every table answers to.
    static QString colunaLinha() { return QStringLiteral("rowid"); }
    // The order rows were stored in, which a plain table scan gives on SQLite
    // and nothing guarantees on PostgreSQL: "... ORDER BY " + ordemArmazenada().
    static QString ordemArmazenada() { return colunaLinha(); }

    QString tipoColuna(Esquema::TipoColuna tipo) const;
    QString criaTabela(const Esquema::Tabela& tabela) const;
    QString criaIndice(const QString& tabela, const Esquema::Indice& indice) const;
    // Statements that make the schema version readable on a new database (none on SQLite).
    QStringList criaControleVersao() const;
    // One row, one integer: the schema version (0 on a database that is not ours).
    QString leVersao() const;
    QString gravaVersao(int versao) const;
    // Bound with a table name: how many tables of that name exist.
    QString contaTabela() const;
    // How many tables, views, sequences and functions the database holds.
    QString contaObjetos() const;
    // Column names and their declared types of the table bound as the only
    // parameter, in stored order (two columns: name, type).
    QString colunasDeclaradas() const;

    // Change marks of the reference tables (see VersaoReferencia).
    QStringList criaMarcas(const QStringList& tabelas) const;
    // One row, one value: true when tarversao and every trigger of `tabelas` are there.
    QString marcasPresentes(const QStringList& tabelas) const;
    // One text: the marks of `tabelas` then a value that changes when one of them is re-created.
    QString consultaMarcas(const QStringList& tabelas) const;

    // Sets how long statements wait for a lock held by another connection.
    QString espera(int milissegundos) const;

    // An INSERT that also gives back the new row's address as its only result (PostgreSQL),
    // or the statement as it is (SQLite, where the driver reports the last rowid).
    QString insercaoComLinha(const QString& insercao) const;
    bool insercaoDevolveLinha() const { return postgres(); }

    // Integer expressions of the year, month and day of a date column, and its
    // "yyyy-mm-dd" text, for conditions and groups in reports and charts.
    QString ano(const QString& coluna) const;
    QString mes(const QString& coluna) const;
    QString dia(const QString& coluna) const;
    QString textoData(const QString& coluna) const;

private:
    Tipo m_tipo = Tipo::Sqlite;
};

} // namespace quelta
