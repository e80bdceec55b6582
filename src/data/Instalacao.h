#pragma once

#include "data/ErroBanco.h"

#include <QString>

namespace quelta::Instalacao {

// Lays out a new program folder: the data folder "dados" with a new database
// (every table, the initial rows and the first user, ADMIN), "bilvora.ini"
// pointing to it, "email.ini" naming the mail-drop folder "correio"; with
// `demo` also the demonstration data set and DEMO.BIL. An existing settings
// file or database is never touched: the call fails and nothing changes.
// `arquivoBanco` receives the path of the new database.
ErroBanco criaPasta(const QString& pasta, bool demo, QString* arquivoBanco = nullptr);

// Login and password of the first user of a new database (stored hashed);
// the password should be changed at the first login.
inline constexpr const char* UsuarioInicial = "ADMIN";

} // namespace quelta::Instalacao
