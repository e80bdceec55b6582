/*
 * Joins the report windows to the main window. The constructor registers a factory for each entry,
 * and each factory builds its window from contexto, which hands out the environment, the shared
 * presentation, the session, the grid order and the lookup callback. The lookup callback maps a
 * caption's title to a query request and opens the generic lookup window over the calling window.
 */
#include "reports/ui/RelatoriosDesktop.h"

#include "app/Direitos.h"
#include "app/ui/mdiPrincipal.h"
#include "data/ConsultaGenerica.h"
#include "data/ui/FrmConsGenerica.h"
#include "reports/ui/frmAcessosFone.h"
#include "reports/ui/frmExtrato.h"
#include "reports/ui/frmRelCadastros.h"
#include "reports/ui/frmRelChamadas.h"

namespace quelta::relatorios {

namespace {

// The lookups of the report captions. The register report filters lines by
// their number and local prefixes by the prefix, so those two lists copy
// that column.
PedidoConsulta pedido(const QString& chamador, const QString& titulo, const QString& caixa)
{
    if (titulo == QLatin1String("Setores"))
        return Consultas::Setores(chamador, caixa);
    if (titulo == QLatin1String("Linhas")) {
        PedidoConsulta p = Consultas::Linhas(chamador, caixa);
        p.coluna1 = 1;
        return p;
    }
    if (titulo == QLatin1String("Especiais"))
        return Consultas::Especiais(chamador, caixa);
    if (titulo == QLatin1String("Locais")) {
        PedidoConsulta p;
        p.titulo = titulo;
        p.sql = QStringLiteral("SELECT e.ESTACAO AS \"Prefixo\", n.NOME AS \"Localidade\", n.UF AS \"Estado\""
                               " FROM tareslr e LEFT JOIN tarnoml n ON n.NUML = e.NUML ORDER BY e.ESTACAO");
        p.chamador = chamador;
        p.alvo1 = caixa;
        p.alvo2.clear();
        return p;
    }
    // Any title not matched above, "Ramais" included, opens the extension list.
    return Consultas::Ramais(chamador, caixa);
}

} // namespace

RelatoriosDesktop::RelatoriosDesktop(mdiPrincipal& principal)
    : m_principal(principal),
      m_consulta([&principal](QWidget* janela, const QString& titulo, const QString& caixa) {
          // The calling window's object name is passed as the caller, so names such as
          // "frmAcessosFone" must stay stable.
          PedidoConsulta p = pedido(janela->objectName(), titulo, caixa);
          FrmConsGenerica::consulta(p, principal.ambiente(), principal.ordemGrade(), janela);
      }),
      m_apresentacao(std::make_unique<ApresentacaoJanelas>(principal.ambiente(), principal.area(),
                                                           &principal.impressora(), &principal))
{
    // The mail server is the installation's: levels 0 and 1 set it, as they set the port.
    m_apresentacao->definePodeConfigurarEmail([&principal] {
        const int nivel = principal.sessao().nivel;
        return nivel == 0 || nivel == 1;
    });
    // Each factory captures this, so this object must outlive every use of these entries; each
    // call builds a new window from a fresh context.
    principal.registraJanela(Entrada::RelDetalhado, [this]() -> QWidget* { return new impdet(contexto()); });
    principal.registraJanela(Entrada::RelResumido, [this]() -> QWidget* { return new IMPRESUM(contexto()); });
    principal.registraJanela(Entrada::RelCadastros, [this]() -> QWidget* { return new frmRelCadastros(contexto()); });
    principal.registraJanela(Entrada::RelAcessos, [this]() -> QWidget* { return new frmAcessosFone(contexto()); });
    principal.registraJanela(Entrada::BtnExtrato, [this]() -> QWidget* { return new frmExtrato(contexto()); });
}

ContextoJanela RelatoriosDesktop::contexto()
{
    // The context holds references to the main window's objects and to m_apresentacao, so those
    // must outlive every window built from it; the consulta callback is copied.
    return ContextoJanela{m_principal.ambiente(), *m_apresentacao, m_principal.sessao(), m_principal.ordemGrade(),
                          m_consulta};
}

} // namespace quelta::relatorios
