#pragma once

#include "capture/ChamadaEmCurso.h"
#include "capture/PainelLigacoes.h"
#include "data/Money.h"

#include <QString>
#include <QVariant>

namespace quelta::captura {

// One call as the recorder stored it, for whoever follows the capture
// (integration line, collector's log, caller-ID display).
struct ChamadaRegistrada
{
    ChamadaEmCurso chamada;
    Money custo; // after surcharge and truncation, before the incoming rule
    Money custoGravado;
    QString tipo;
    int numl = 0;
    int setor = 0;
    QVariant operadora;
    QString nome;
    ListaPainel lista = ListaPainel::Locais;
    LinhaPainel linhaPainel;
};

} // namespace quelta::captura
