#include "reports/ui/RelatoriosDesktop.h"

#include "app/Direitos.h"
#include "app/ui/mdiPrincipal.h"
#include "reports/ui/frmAcessosFone.h"
#include "reports/ui/frmExtrato.h"
#include "reports/ui/frmRelCadastros.h"
#include "reports/ui/frmRelChamadas.h"

namespace quelta::relatorios {

RelatoriosDesktop::RelatoriosDesktop(mdiPrincipal& principal, Consulta consulta)
    : m_principal(principal), m_consulta(std::move(consulta)),
      m_apresentacao(std::make_unique<ApresentacaoJanelas>(principal.ambiente(), principal.area(),
                                                           &principal.impressora(), &principal))
{
    principal.registraJanela(Entrada::RelDetalhado, [this]() -> QWidget* { return new impdet(contexto()); });
    principal.registraJanela(Entrada::RelResumido, [this]() -> QWidget* { return new IMPRESUM(contexto()); });
    principal.registraJanela(Entrada::RelCadastros, [this]() -> QWidget* { return new frmRelCadastros(contexto()); });
    principal.registraJanela(Entrada::RelAcessos, [this]() -> QWidget* { return new frmAcessosFone(contexto()); });
    principal.registraJanela(Entrada::BtnExtrato, [this]() -> QWidget* { return new frmExtrato(contexto()); });
}

ContextoJanela RelatoriosDesktop::contexto()
{
    return ContextoJanela{m_principal.ambiente(), *m_apresentacao, m_principal.sessao(), m_principal.ordemGrade(),
                          m_consulta};
}

} // namespace quelta::relatorios
