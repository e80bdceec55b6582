/*
 * Registers one window factory per menu entry. Seven table-maintenance entries open frmManutencao
 * over a description built when the window opens, and the carriers entry opens frmPrestadora.
 */
#include "tariff/ui/JanelasReferencia.h"

#include "app/Direitos.h"
#include "app/ui/frmProgress.h"
#include "app/ui/mdiPrincipal.h"
#include "data/Ambiente.h"
#include "data/ui/frmManutencao.h"
#include "tariff/ManutencaoReferencia.h"
#include "tariff/ui/frmPrestadora.h"

namespace quelta {

void registraJanelasReferencia(mdiPrincipal& principal)
{
    using namespace Entrada;
    mdiPrincipal* p = &principal;
    // The factories keep the pointer to principal, which must outlive them. descricao is copied
    // into each factory and called anew on each opening, so the holidays window reads the clock at
    // that moment.
    const auto registra = [p](const QString& entrada, std::function<DescricaoManutencao()> descricao) {
        p->registraJanela(entrada, [p, descricao]() -> QWidget* {
            return new frmManutencao(descricao(), p->ambiente(), p->ordemGrade(), &p->progresso());
        });
    };
    registra(PrefLocais, &ManutencaoReferencia::frmTARESLR);
    registra(PrefNacionais, &ManutencaoReferencia::frmTARESBR);
    registra(PrefInternacionais, &ManutencaoReferencia::frmTARCDDI);
    registra(PrefEspeciais, &ManutencaoReferencia::frmTARESPC);
    registra(Cidades, &ManutencaoReferencia::frmTARNOML);
    registra(Feriados, [p] { return ManutencaoReferencia::frmTARFER(p->ambiente().relogio()); });
    registra(Taxas, &ManutencaoReferencia::frmTaxas);
    p->registraJanela(Prestadora, [p]() -> QWidget* {
        return new frmPrestadora(p->ambiente().banco(), p->ambiente().erros(), p->ordemGrade());
    });
}

} // namespace quelta
