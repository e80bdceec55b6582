/*
 * Registers with the main window the factories for the call maintenance, repricing and simulator
 * windows. The first two also receive the main window's shared progress window.
 */
#include "tools/ui/JanelasFerramentas.h"

#include "app/Direitos.h"
#include "app/ui/frmProgress.h"
#include "app/ui/mdiPrincipal.h"
#include "tools/ui/frmCalcChamadas.h"
#include "tools/ui/frmCalculaChamada.h"
#include "tools/ui/frmChamadas.h"

namespace quelta {

void registraJanelasFerramentas(mdiPrincipal& principal)
{
    using namespace Entrada;
    mdiPrincipal* p = &principal;
    // The "cadchamadas" button stands for the menu entry and opens the same window.
    p->registraJanela(Chamadas, [p]() -> QWidget* {
        return new frmChamadas(p->ambiente(), p->ordemGrade(), &p->progresso());
    });
    p->registraJanela(Recalcular, [p]() -> QWidget* { return new frmCalcChamadas(p->ambiente(), &p->progresso()); });
    p->registraJanela(BtnCalcula, [p]() -> QWidget* { return new frmCalculaChamada(p->ambiente()); });
}

} // namespace quelta
