#pragma once

namespace quelta {

class mdiPrincipal;
class CapturaPausavel;

// Hooks backup, import and repair to their menu entries. `captura` is paused
// by the repair; null where the program has no capture.
void registraJanelasUtilitarios(mdiPrincipal& principal, CapturaPausavel* captura);

} // namespace quelta
