#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace quelta::relatorios {

// One band of a report in reading order, before it is placed on a page: the
// PDF and preview paginate bands, the RTF and CSV files write them as they come.
struct Faixa
{
    enum class Tipo
    {
        TituloParte,
        CabecalhoColunas,
        CabecalhoGrupo,
        Detalhe,
        RodapeGrupo,
        TotalGeral,
        SemRegistros,
        Texto,
        Quadro,
        Assinatura,
        Espaco
    };
    Tipo tipo = Tipo::Detalhe;
    int parte = 0;
    int nivel = 0;        // group level of headers and footers
    QString texto;        // headers, footer labels, text lines
    QVariantList celulas; // one per column: detail values or footer totals
    QStringList linhas;   // box and signature lines
};

} // namespace quelta::relatorios
