#pragma once

#include "data/ErroBanco.h"

#include <QByteArray>
#include <QStringList>

namespace quelta {

class Banco;

// The demonstration data set: a company in São Paulo with its carriers,
// tariffs, prefixes, holidays, departments and extensions, and the collection
// file DEMO.BIL in the default record layout. The tables are ";"-separated
// text files under resources/demo (one per table, named after it, a header
// line with the column names, "#" comment lines, an empty value stored as
// null), built into the program.
namespace Demo {

// Tables the data set fills, in loading order.
QStringList tabelas();
// Replaces the rows of every table of the data set, in one transaction.
ErroBanco carrega(const Banco& banco);
// The same for some of its tables.
ErroBanco carregaTabelas(const Banco& banco, const QStringList& nomes);
// The localities, the national stations and the step matrix: the stations and
// the matrix come in no package, and a new installation searches its city
// among them to generate its area, so every new folder gets them.
QStringList tabelasNacionais();
// The collection file, byte for byte (CR LF line ends).
QByteArray arquivoColeta();
// A day of caller-ID unit traffic in the replay form of `feed --idc`.
QByteArray arquivoIdc();

} // namespace Demo
} // namespace quelta
