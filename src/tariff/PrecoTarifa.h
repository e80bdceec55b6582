#pragma once

#include "data/Money.h"
#include "tariff/Horario.h"
#include "tariff/ReferenciaTarifa.h"
#include "tariff/TipoChamada.h"

namespace quelta {

// How CustoFaixaHoraria counts a call: national minutes, or conurbation pulses.
enum class ModoFaixa
{
    Ddd,
    Dc
};

// The price formulas of the engine, on the reference copies of one engine.
// Each takes everything it depends on as arguments (carrier row, day type,
// time, duration), so the engine, batch repricing and the price simulator
// call the same formula with the values they hold. Nothing here reads the
// database or keeps state between calls.
class PrecoTarifa
{
public:
    explicit PrecoTarifa(const tarifa::ReferenciaTarifa& ref) : m_ref(ref) {}

    // Price of a minute for a step: 1-4 P_DEGR0n, 5 P_VC2, 6 P_VC3, any other P_DEGR04.
    static Money CustoDegrau(const tarifa::Prestadora& p, int degrau);
    // True when the locality lies in another state than the company.
    bool OutroEstado(int numl) const;
    // Differentiated carrier: by state and normal or reduced hours, in
    // 6-second units from the first second.
    static Money CustoPorEstado(const tarifa::Prestadora& p, int tipoDia, bool outroEstado, int degrau,
                                qint64 duracao, Horario hora);
    // Conventional carrier: a minute price under the band's rate factor.
    // Mode Ddd counts a whole first minute then tenths; mode Dc charges
    // `pulsoLocal` per pulse of the length that price buys.
    Money CustoFaixaHoraria(int prestadora, int tipoDia, int degrau, qint64 duracao, Horario hora, Money taxa,
                            ModoFaixa modo, bool outroEstado, Money pulsoLocal) const;
    // Pulses of a local class under the first tarlocal band of the class and
    // day that covers the time; 1.00 without such a band.
    Money CustoPulsos(TipoChamada classe, int tipoDia, Money taxa, Horario hora, qint64 duracao,
                      qint64 pulsoPrefixo) const;
    // The international price of a carrier and group.
    Money CustoInternacional(int prestadora, int tipoDia, int grupo, Horario hora, qint64 duracao) const;
    // A special number: per call ("C") or per started minute.
    static Money PrecoEspecial(const QString& cobranca, Taxa valor, qint64 duracao);
    // A local class priced with a carrier's row, the class's rate column and pulse source.
    Money PrecoLocal(TipoChamada classe, const tarifa::Prestadora& p, int tipoDia, Horario hora,
                     qint64 duracao, qint64 pulsoPrefixo) const;

private:
    const tarifa::ReferenciaTarifa& m_ref;
};

} // namespace quelta
