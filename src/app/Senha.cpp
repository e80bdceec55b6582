/*
 * Hashes and checks passwords with libsodium's Argon2id, upper-casing the typed text first so that
 * letter case never matters.
 */
#include "app/Senha.h"

#include <sodium.h>

#include <QByteArray>
#include <QStringLiteral>

namespace quelta::Senha {

namespace {

const QString PrefixoHash = QStringLiteral("$argon2id$");

bool iniciaSodium()
{
    // sodium_init runs once. A failure is remembered, so every later cifra returns empty and every
    // hash check returns false.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

Custo Custo::interativo()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

Custo Custo::minimo()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

QString cifra(const QString& senha, const Custo& custo)
{
    if (!iniciaSodium())
        return QString();
    const QByteArray texto = senha.toUpper().toUtf8();
    char saida[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(saida, texto.constData(), size_t(texto.size()), custo.operacoes, custo.memoria,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QString();
    // The hash string is plain ASCII, so Latin-1 here and in confere round-trips it unchanged.
    return QString::fromLatin1(saida);
}

bool cifrada(const QString& guardada)
{
    return guardada.startsWith(PrefixoHash);
}

bool confere(const QString& digitada, const QString& guardada)
{
    const QString texto = digitada.toUpper();
    // A clear row is compared to the upper-cased text, so it matches only when stored in upper
    // case.
    if (!cifrada(guardada))
        return texto == guardada;
    if (!iniciaSodium())
        return false;
    const QByteArray hash = guardada.toLatin1();
    const QByteArray bytes = texto.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), size_t(bytes.size())) == 0;
}

} // namespace quelta::Senha
