#pragma once

#include "data/ErroBanco.h"

namespace quelta {

class Banco;

// The tables of a Quelta database, created on a new file and upgraded step by
// step on an older one (PRAGMA user_version holds the version).
namespace Esquema {

inline constexpr int VersaoAtual = 3;

// Creates every table and index on an empty database and the rows a working
// installation needs (one empresa row, one config row, the integration fields).
ErroBanco cria(const Banco& banco);
// Brings an older database to VersaoAtual; a newer one is refused.
ErroBanco atualiza(const Banco& banco);
int versao(const Banco& banco);

} // namespace Esquema
} // namespace quelta
