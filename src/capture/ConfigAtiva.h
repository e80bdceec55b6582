#pragma once

#include "capture/Layout.h"

#include <QString>

namespace quelta {

// The capture settings of the running program, shared by reference between
// the assembler, the recorder, the panel and the layout window. One object per
// open database; it lives as long as the capture does.
struct ConfigAtiva
{
    Layout layout;
    // The company's national carrier (empresa.prestadora_nacional), "21" when empty.
    QString prestadoraNacional = QStringLiteral("21");
    // End-of-line codes and the integration flag are not part of the reloaded
    // layout: the panel reads them when it loads, the layout window after a save.
    int caracterFinal1 = 13;
    int caracterFinal2 = 10;
    bool geraIntegracao = false;

    // Reloads `layout` from `config` (CarregaConfig).
    ErroBanco carregaLayout(const Banco& banco);
    // char_final_1/2 (a stored 0 means 13 and 10) and gera_integr.
    ErroBanco carregaFinaisDeLinha(const Banco& banco);
    // empresa.prestadora_nacional.
    ErroBanco carregaPrestadora(const Banco& banco);
    // All three, as at start-up.
    ErroBanco carregaTudo(const Banco& banco);

    bool ehFimDeLinha(int codigo) const { return codigo == caracterFinal1 || codigo == caracterFinal2; }
};

} // namespace quelta
