/*
 * Registers factories for the backup, import and repair windows. Each call builds a new window.
 * The repair window also gets the capture to pause and a callback that writes to the main window's
 * status panel 2.
 */
#include "utilities/ui/JanelasUtilitarios.h"

#include "app/Direitos.h"
#include "app/ui/mdiPrincipal.h"
#include "utilities/ui/frmBackup.h"
#include "utilities/ui/frmCompact.h"
#include "utilities/ui/frmImpDados.h"

namespace quelta {

void registraJanelasUtilitarios(mdiPrincipal& principal, CapturaPausavel* captura)
{
    using namespace Entrada;
    mdiPrincipal* p = &principal;
    p->registraJanela(Backup, [p]() -> QWidget* { return new frmBackup(p->ambiente()); });
    p->registraJanela(Importar, [p]() -> QWidget* { return new frmImpDados(p->ambiente()); });
    p->registraJanela(Reparar, [p, captura]() -> QWidget* {
        return new frmCompact(p->ambiente(), captura, [p](const QString& texto) { p->definePainel2(texto); });
    });
}

} // namespace quelta
