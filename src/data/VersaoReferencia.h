#pragma once

#include "data/ErroBanco.h"

#include <QString>
#include <QStringList>

namespace quelta {

class Banco;

// Change marks of the reference tables the tariff engine reads. Every insert,
// update or delete on one of them (by any connection, program or workstation)
// stamps a new value into that table's column of `tarversao`, so a reader can
// keep copies of the tables in memory and still see every change at its next
// call. A stamp is never handed out twice, so a rolled-back change never looks
// like a later committed one.
namespace VersaoReferencia {

// Tables with a change mark, in the column order of `tarversao`.
const QStringList& tabelas();

// Creates `tarversao`, its one row and the triggers; safe to run again.
ErroBanco cria(const Banco& banco);
// True when `tarversao` and every trigger are in place (reads only).
ErroBanco presentes(const Banco& banco, bool* saida);

// One row with one text: the marks of tabelas() in order, then a value that
// changes when one of the tables is dropped and created again, separated by
// commas. The SQL of the back end `banco` is open on.
QString consulta(const Banco& banco);
// The same for an SQLite file.
QString consulta();

} // namespace VersaoReferencia
} // namespace quelta
