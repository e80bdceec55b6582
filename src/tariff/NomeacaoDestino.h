#pragma once

#include "data/ErroBanco.h"
#include "tariff/ReferenciaTarifa.h"
#include "tariff/TipoChamada.h"

#include <QString>

namespace quelta {

class Banco;

// A destination name and the locality it names. Naming an incoming call may
// move the locality (to the company's own, or to the one its digits find),
// and the stored NUML is this one.
struct Destino
{
    QString nome;
    int numl = 0;
};

// Names the other party of a call for the stored row and the panel: the phone
// book first, then the locality or country tables. Works on the reference
// copies of an engine, refreshed by it.
class NomeacaoDestino
{
public:
    NomeacaoDestino(Banco& banco, const tarifa::ReferenciaTarifa& ref) : m_banco(banco), m_ref(ref) {}

    // `numl` and `tipo` as the engine left them; `sentido` "S", "E" or empty
    // (caller-ID unit); `descricaoEspecial` names a special number.
    Destino nomeia(int numl, TipoChamada tipo, const QString& numero, const QString& sentido,
                   const QString& descricaoEspecial, ErroBanco* erro = nullptr) const;
    // The locality or country found from the digits alone.
    Destino NomeNumero(const QString& numero) const;

private:
    Banco& m_banco;
    const tarifa::ReferenciaTarifa& m_ref;
};

} // namespace quelta
