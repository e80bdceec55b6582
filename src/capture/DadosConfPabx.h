#pragma once

#include "capture/Layout.h"

#include <QString>

namespace quelta {

// Everything the layout window shows and edits.
struct DadosConfPabx
{
    Layout layout;           // the config row (fixed route, alarm, texts included)
    QString prestadora;      // empresa.prestadora_nacional as stored
    int caracterFinal1 = 13; // the codes the combos select (0-250)
    int caracterFinal2 = 10;
    bool geraIntegracao = false; // gera_integr
};

} // namespace quelta
