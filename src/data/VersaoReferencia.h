#pragma once

#include "data/ErroBanco.h"

#include <QString>
#include <QStringList>

namespace quelta {

class Banco;

// Change marks of the reference tables the tariff engine reads. Every insert,
// update or delete on one of them (by any connection or program) stamps a new
// random value into that table's column of `tarversao`, so a reader can keep
// copies of the tables in memory and still see every change at its next call.
// Random stamps (not a counter) keep a rolled-back change from ever looking
// like a later committed one.
namespace VersaoReferencia {

// Tables with a change mark, in the column order of `tarversao`.
const QStringList& tabelas();

// Creates `tarversao`, its one row and the triggers; safe to run again.
ErroBanco cria(const Banco& banco);

// One row with one text: the marks of tabelas() in order, then the schema
// version (a dropped and re-created table changes it), separated by commas.
QString consulta();

} // namespace VersaoReferencia
} // namespace quelta
