#pragma once

#include "data/ErroBanco.h"

#include <QString>

namespace quelta::Instalacao {

// Lays out a new program folder: the data folder "dados" with a new database
// (every table and the initial rows, but no user: the program has no built-in
// account, the login box creates the first one), "bilvora.ini"
// pointing to it, "email.ini" naming the mail-drop folder "correio", the
// localities, national stations and step matrix for the area generation; with `demo`
// also the rest of the demonstration data set, DEMO.BIL and DEMO.IDC. An existing settings
// file or database is never touched: the call fails and nothing changes.
// `arquivoBanco` receives the path of the new database.
ErroBanco criaPasta(const QString& pasta, bool demo, QString* arquivoBanco = nullptr);

// The same with the database on a PostgreSQL server: `endereco` is the URI of
// an existing database, which must be empty (the schema is created in it);
// bilvora.ini then holds the URI. A database that holds anything is refused.
ErroBanco criaPasta(const QString& pasta, bool demo, const QString& endereco, QString* arquivoBanco);

// Makes the first line of the folder's bilvora.ini `endereco`, keeping the rest
// of the file; the file is replaced whole or not at all.
ErroBanco apontaBanco(const QString& pasta, const QString& endereco);

} // namespace quelta::Instalacao
