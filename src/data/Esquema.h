#pragma once

#include "data/ErroBanco.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quelta {

class Banco;

// The tables of a Quelta database, declared once (tabelas()) and written out
// for each back end by Dialeto; created on a new database and upgraded step by
// step on an older one.
namespace Esquema {

inline constexpr int VersaoAtual = 3;

// What a column holds; Dialeto picks the type each back end stores it as.
enum class TipoColuna
{
    Inteiro,
    Texto,
    Decimal,  // rates, factors, limits: exact on PostgreSQL, REAL on SQLite
    Dinheiro, // a price in ten-thousandths: numeric(19,4) on PostgreSQL
    Data,     // ISO text on SQLite, DATE on PostgreSQL
    Contador  // a whole number the database assigns on insert, never reused
};

struct Coluna
{
    QString nome;
    TipoColuna tipo = TipoColuna::Texto;
    bool obrigatoria = false;
    QString padrao; // an SQL literal, or empty
};

struct Indice
{
    QString nome;
    QStringList colunas;
    bool unico = false;
};

struct Tabela
{
    QString nome;
    QList<Coluna> colunas; // in stored order
    QList<Indice> indices;

    const Coluna* coluna(const QString& nome) const;
};

// Every table of the data model in creation order (the reference change marks
// of VersaoReferencia come on top of them).
const QList<Tabela>& tabelas();
// The table of that name (any letter case), or null.
const Tabela* tabela(const QString& nome);
// A column name of any table in its declared spelling, or the name as given.
QString grafia(const QString& nome);

// Creates every table and index on an empty database and the rows a working
// installation needs (one empresa row, one config row, the integration fields).
ErroBanco cria(const Banco& banco);
// Only the tables, indexes and marks, no rows (for copying a database across).
ErroBanco criaEstrutura(const Banco& banco);
// Brings an older database to VersaoAtual; a newer one is refused. A current
// database is only read, so opening never waits for another program's writes.
ErroBanco atualiza(const Banco& banco);
int versao(const Banco& banco);
// True when the database holds no table, view, sequence or function at all.
ErroBanco vazio(const Banco& banco, bool* saida);

} // namespace Esquema
} // namespace quelta
