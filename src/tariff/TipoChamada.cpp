/*
 * Maps each call class to its stored letter and back. It also holds the table of local classes,
 * which classeLocal, ehClasseLocal and categoriaSetor search linearly by class.
 */
#include "tariff/TipoChamada.h"

#include <array>

namespace quelta {

namespace {

// Minimum charged seconds for the mobile classes of the table.
constexpr qint64 MinimoCelular = 30;

using tarifa::Prestadora;

// The table has eight rows. Local must stay first, because classeLocal falls back to the row at
// index 0. LocalTransitorio is the only row whose doPrefixo is false.
const std::array<ClasseLocal, 8> Classes{{
    {TipoChamada::Local, &Prestadora::primp, 0, OrigemPulso::Faixa, CategoriaSetor::Local, true},
    {TipoChamada::CelularConcessao, &Prestadora::vc1esp, MinimoCelular, OrigemPulso::Faixa,
     CategoriaSetor::Nenhuma, true},
    {TipoChamada::Regional, &Prestadora::primp, 0, OrigemPulso::Prefixo, CategoriaSetor::Local, true},
    {TipoChamada::Conurbado, &Prestadora::degrdc, 0, OrigemPulso::Conurbado, CategoriaSetor::Local, true},
    {TipoChamada::Celular, &Prestadora::cel, MinimoCelular, OrigemPulso::Faixa, CategoriaSetor::Celular, true},
    {TipoChamada::CelularSme, &Prestadora::vc2n, MinimoCelular, OrigemPulso::Faixa, CategoriaSetor::Nenhuma,
     true},
    {TipoChamada::CelularSmp, &Prestadora::vc3n, MinimoCelular, OrigemPulso::Faixa, CategoriaSetor::Nenhuma,
     true},
    {TipoChamada::LocalTransitorio, &Prestadora::primp, 0, OrigemPulso::Faixa, CategoriaSetor::Local, false},
}};

const ClasseLocal* procura(TipoChamada tipo)
{
    for (const ClasseLocal& c : Classes)
        if (c.tipo == tipo)
            return &c;
    return nullptr;
}

} // namespace

QString letra(TipoChamada tipo)
{
    // The enum value is the character code, so Local gives "1" and DddCelular gives "6".
    return tipo == TipoChamada::Nenhum ? QString() : QString(QChar(char16_t(tipo)));
}

TipoChamada tipoDeLetra(const QString& texto)
{
    const QString t = texto.trimmed();
    // Any first character is cast back without a check, so a letter the enum does not name still
    // round-trips through letra.
    return t.isEmpty() ? TipoChamada::Nenhum : TipoChamada(t.at(0).unicode());
}

CategoriaSetor categoriaSetor(TipoChamada tipo)
{
    // International and long-distance classes are settled here. Table classes take their row's
    // category, and every other class, such as Especial, Cobrar or Entrada, gets Nenhuma.
    switch (tipo) {
    case TipoChamada::Ddi:
    case TipoChamada::DdiChave:
    case TipoChamada::DdiNaoEncontrado:
    case TipoChamada::Ddi000:
        return CategoriaSetor::Internacional;
    case TipoChamada::Ddd:
    case TipoChamada::DddNaoEncontrado:
    case TipoChamada::DddR:
    case TipoChamada::DddCelular:
        return CategoriaSetor::Interurbano;
    default:
        break;
    }
    const ClasseLocal* c = procura(tipo);
    return c ? c->categoria : CategoriaSetor::Nenhuma;
}

const ClasseLocal& classeLocal(TipoChamada tipo)
{
    const ClasseLocal* c = procura(tipo);
    return c ? *c : Classes[0];
}

bool ehClasseLocal(TipoChamada tipo)
{
    return procura(tipo) != nullptr;
}

} // namespace quelta
