#pragma once

#include "reports/ui/ApresentacaoJanelas.h"
#include "reports/ui/Comum.h"

#include <memory>

namespace quelta {
class mdiPrincipal;
}

namespace quelta::relatorios {

// The report windows joined to the main window: the "Relatórios" menu, the
// report button's drop-down and the statement button open them; previews
// open as child windows.
class RelatoriosDesktop
{
public:
    explicit RelatoriosDesktop(mdiPrincipal& principal);

    ApresentacaoJanelas& apresentacao() { return *m_apresentacao; }
    ContextoJanela contexto();

private:
    mdiPrincipal& m_principal;
    Consulta m_consulta;
    std::unique_ptr<ApresentacaoJanelas> m_apresentacao;
};

} // namespace quelta::relatorios
