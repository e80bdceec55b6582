/*
 * Registers the window factories for four menu entries and opens the phone book prefilled. Three
 * entries build a generic maintenance form from a description that ManutencaoCadastros returns,
 * all sharing the main window's environment, grid order and progress panel through `janela`. The
 * Setores entry builds frmTARSETOR1 directly. AbreAgenda goes through the same Agenda entry, so
 * the user's rights decide whether the phone book opens at all.
 */
#include "registry/ui/JanelasCadastro.h"

#include "app/Direitos.h"
#include "app/ui/frmProgress.h"
#include "app/ui/mdiPrincipal.h"
#include "data/Ambiente.h"
#include "data/ui/frmManutencao.h"
#include "registry/ManutencaoCadastros.h"
#include "registry/ui/frmTARSETOR1.h"

#include <QAction>

namespace quelta {

void registraJanelasCadastro(mdiPrincipal& principal)
{
    using namespace Entrada;
    mdiPrincipal* p = &principal;
    const auto janela = [p](DescricaoManutencao d) {
        return new frmManutencao(std::move(d), p->ambiente(), p->ordemGrade(), &p->progresso());
    };
    p->registraJanela(Linhas, [janela]() -> QWidget* { return janela(ManutencaoCadastros::frmTARLINHA()); });
    // Session and cost are read each time this factory runs, not when it is registered.
    p->registraJanela(Usuarios, [p, janela]() -> QWidget* {
        return janela(ManutencaoCadastros::frmTARUSUA(p->sessao(), p->acesso().custo()));
    });
    p->registraJanela(Agenda, [janela]() -> QWidget* { return janela(ManutencaoCadastros::frmAGENDA()); });
    p->registraJanela(Setores, [p]() -> QWidget* { return new frmTARSETOR1(p->ambiente()); });
}

frmManutencao* AbreAgenda(mdiPrincipal& principal, const QString& nome, const QString& fone)
{
    const QAction* entrada = principal.acao(Entrada::Agenda);
    // An entry the user's rights disable yields null before anything is run or opened.
    if (!entrada || !entrada->isEnabled())
        return nullptr;
    principal.executa(Entrada::Agenda);
    // Null when no window is open under the entry or it is not a frmManutencao; then the boxes are
    // not filled.
    auto* agenda = qobject_cast<frmManutencao*>(principal.aberta(Entrada::Agenda));
    if (!agenda)
        return nullptr;
    agenda->preenche(QStringLiteral("txtNome"), nome);
    agenda->preenche(QStringLiteral("txtFone"), fone);
    return agenda;
}

} // namespace quelta
