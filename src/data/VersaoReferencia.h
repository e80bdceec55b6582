#pragma once

#include "data/Banco.h"
#include "data/ErroBanco.h"

#include <QString>
#include <QStringList>

namespace quelta {

// Change marks of the reference tables the tariff engine reads, and of the
// registry tables the recorder and the names follow (phone book, extensions,
// departments, settings). Every insert,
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
// Reads them: the per-call check, a few microseconds on SQLite. Empty when
// tarversao cannot be read.
ErroBanco le(Banco& banco, QString* texto, Banco::Conexao c = Banco::Conexao::Principal);

// While one lives, the marks of `banco` on its main connection are read once
// and that reading serves every reader (the recorder's copies, the engine's):
// one round trip per call to a server instead of one per reader. Scoped to
// one call: whatever the call writes comes after its reads.
class LeituraUnica
{
public:
    explicit LeituraUnica(const Banco& banco);
    ~LeituraUnica();
    LeituraUnica(const LeituraUnica&) = delete;
    LeituraUnica& operator=(const LeituraUnica&) = delete;

private:
    bool m_ativa = false;
};

// The same for an SQLite file.
QString consulta();

} // namespace VersaoReferencia
} // namespace quelta
