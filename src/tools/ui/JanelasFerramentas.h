#pragma once

namespace quelta {

class mdiPrincipal;

// Hooks call maintenance, batch repricing and the price simulator to their
// menu entries and tool bar buttons.
void registraJanelasFerramentas(mdiPrincipal& principal);

} // namespace quelta
