#pragma once

#include <QString>

namespace quelta::Senha {

// Cost of one password hash. The default is the interactive cost; tests use
// the minimum so a suite of logins stays quick. Verification reads the cost
// stored in the hash, so rows hashed at either cost are checked alike.
struct Custo
{
    unsigned long long operacoes;
    size_t memoria;

    static Custo interativo();
    static Custo minimo();
};

// Salted Argon2id hash of the password as stored in tarusua.SENHA. The text is
// upper-cased first: passwords compare exactly after upper-casing.
QString cifra(const QString& senha, const Custo& custo = Custo::interativo());

// True when `guardada` is one of our hashes, false for a row still holding a
// clear password (imported or older data).
bool cifrada(const QString& guardada);

// The typed password (upper-cased here) against the stored value: a hash is
// verified, a clear value is compared exactly.
bool confere(const QString& digitada, const QString& guardada);

} // namespace quelta::Senha
