#pragma once

#include <QString>

namespace quelta {

// Accepts a dBase file as a package of a given kind by the names of its
// columns: the first column, the n-th column and, for some kinds, the exact
// column count. Kinds: "PABX", "PREST", "HORA", "TAXA", "LOCS", "TLOCAL",
// "ESLR", "DDI", "CDI", "NOM", "CHAMADA", "ENTRADA", "SETOR", "RAMAL"; any
// other kind only needs a readable file. A missing or unreadable file gives false.
bool VerificaPacote(const QString& arquivo, const QString& tipo, const QString& pasta);

} // namespace quelta
