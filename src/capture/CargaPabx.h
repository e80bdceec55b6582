#pragma once

#include <QString>

namespace quelta {

class Banco;
class RelatorErros;

// Loads the dropped package "config.dbf" of `pasta` into the `config` row, in
// four batches, telling the user through `erros` when it cannot. Columns the
// package does not carry (phone displacement, fixed route, alarm, start/end
// times, time at the end of the call, end-of-line codes, integration) are left
// alone. Returns true when every batch was written; the caller then reloads
// the active layout and deletes the file.
bool CargaPabx(Banco& banco, RelatorErros& erros, const QString& pasta);

} // namespace quelta
