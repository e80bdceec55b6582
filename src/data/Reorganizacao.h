#pragma once

#include "data/ErroBanco.h"

#include <QString>

namespace quelta {

class Banco;

// Compacts the database file `arquivo` in place. Refused with ErroArquivoEmUso
// while any other connection has the file open. The compact copy is made in
// `temporario` (same folder), checked, and then takes the file's place in one
// rename, so there is always a whole database under the file's name; on any
// failure the file is left as it was. Every connection of this program to the
// file must be closed first.
ErroBanco reorganizaArquivo(const QString& arquivo, const QString& temporario);

// A database on a server: the server keeps its own files, so its space is
// reclaimed and its statistics renewed (VACUUM ANALYZE) on the open connection.
ErroBanco reorganizaServidor(const Banco& banco);

} // namespace quelta
