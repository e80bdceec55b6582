#pragma once

#include "data/Money.h"
#include "tariff/ReferenciaTarifa.h"

#include <QString>

namespace quelta {

// The class of a call, as the engine assigns it and the TIPO column stores it
// (one letter). The value of each name is its letter, so a letter read from a
// stored row that the engine never produces still comes back unchanged.
enum class TipoChamada : char16_t
{
    Nenhum = 0,
    Especial = u'P',         // a tarespc number
    Ddi = u'I',              // country found
    DdiChave = u'A',         // country found, the number goes on past its key
    DdiNaoEncontrado = u'N', // country not found
    Ddi000 = u'T',           // "000" service
    Ddd = u'D',              // locality found with a step 1 to 6
    DddNaoEncontrado = u'L', // locality not found, or a step outside 1 to 6
    DddR = u'R',             // grouped with long distance; never produced by the engine
    DddCelular = u'6',       // steps 5 and 6 through a conventional carrier
    Cobrar = u'C',           // collect call, not priced
    Local = u'1',
    CelularConcessao = u'2',
    Regional = u'3',
    Conurbado = u'4', // another locality of the home area
    Celular = u'5',
    CelularSme = u'7',
    CelularSmp = u'8',
    LocalTransitorio = u'X', // a local call before its prefix is looked up
    Entrada = u'E'           // incoming call (the recorder's own class)
};

// The stored text: the letter, or the empty text for Nenhum.
QString letra(TipoChamada tipo);
// The class of a stored letter (its first character after blanks).
TipoChamada tipoDeLetra(const QString& texto);

// The department category that decides minimums and surcharge.
enum class CategoriaSetor
{
    Nenhuma,
    Internacional,
    Local,
    Interurbano,
    Celular
};
CategoriaSetor categoriaSetor(TipoChamada tipo);

// How a local class finds its pulse length.
enum class OrigemPulso
{
    Faixa,    // the band's L_PULSO
    Prefixo,  // the band's L_PULSO, or the prefix's DDD_E where the band says 9999
    Conurbado // priced per minute by the rate factors (mode "DC")
};

// One local class: the carrier column of its price, its minimum charged
// seconds, where its pulse comes from and its department category. The same
// table serves the engine, batch repricing and the recorder.
struct ClasseLocal
{
    TipoChamada tipo;
    Money tarifa::Prestadora::*taxa;
    qint64 minimoSegundos;
    OrigemPulso pulso;
    CategoriaSetor categoria;
    bool doPrefixo; // a tareslr TIPO that keeps its class; any other becomes Local
};
// The row of a class; a class that is not local gets the row of Local.
const ClasseLocal& classeLocal(TipoChamada tipo);
// True for a class of the table (LocalTransitorio included).
bool ehClasseLocal(TipoChamada tipo);

} // namespace quelta
