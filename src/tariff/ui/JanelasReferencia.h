#pragma once

namespace quelta {

class mdiPrincipal;

// Hooks the maintenance windows of the prefix, city, holiday and rate-factor
// tables and the carriers window to their menu entries.
void registraJanelasReferencia(mdiPrincipal& principal);

} // namespace quelta
