#pragma once

#include "reports/Definicao.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace quelta::relatorios {

// The look of a piece of text or a shape; the painter maps each to a font
// and colours, so the core lays pages out without knowing about fonts.
enum class Estilo : quint8
{
    Empresa,
    Titulo,
    Filtros,
    CabecalhoColunas,
    Detalhe,
    Grupo,          // first group level
    Subgrupo,       // deeper levels
    RodapeGrupo,
    TotalGeral,
    TituloParte,
    Texto,
    Quadro,
    Rodape,
    Vazio,
    Assinatura
};

struct Elemento
{
    enum class Tipo : quint8
    {
        Texto,   // one line, cut with "…" when it does not fit its rectangle
        Linha,   // from the top left to the bottom right corner of the rectangle
        Caixa,   // filled rectangle
        Moldura  // outlined rectangle
    };
    Tipo tipo = Tipo::Texto;
    Estilo estilo = Estilo::Detalhe;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    QRectF retangulo; // millimetres from the top left corner of the page
    QString texto;
};

// One laid-out page; sizes in millimetres.
struct Pagina
{
    int numero = 0;
    int total = 0;
    double largura = 210;
    double altura = 297;
    QList<Elemento> elementos;
};

} // namespace quelta::relatorios
