#pragma once

#include "data/ErroBanco.h"
#include "data/Money.h"
#include "tariff/MotorTarifa.h"

#include <QList>
#include <QString>

#include <optional>

namespace quelta {

class Banco;

// Where the compared minute goes. National: a city (its locality number and
// the state chosen for it), to a fixed line or a mobile. International: a
// country or area of tarcddi by its DDI_NUM.
struct DestinoSimulado
{
    bool internacional = false;
    int numl = 0;
    QString uf;
    bool celular = false;
    int ddiNum = 0;
};

// The origin: the company's own locality and state.
struct OrigemSimulada
{
    int numl = 0;
    QString uf;
};

struct PrecoSimulado
{
    int prestadora = 0;
    QString nome;
    Money valor;
};

// One hour band: a price per carrier, in the carriers' order, and the
// cheapest of them (the first one on a tie).
struct FaixaSimulada
{
    int hora = 0; // the band runs from hora:00 to hora:59
    QList<PrecoSimulado> precos;
    int melhor = -1;

    QString texto() const; // "08:00 - 08:59"
};

// One row of a band sorted for showing: cheapest first, with the saving
// against the dearest carrier.
struct LinhaComparacao
{
    PrecoSimulado preco;
    std::optional<Money> economia; // percent, two places; none for a free carrier among paid ones
    bool melhor = false;
};

// The carrier price simulator: prices one minute of a call from the company
// to a destination with every carrier that serves it, for one hour band or
// all 24, on a chosen day type.
//
// It prices with the engine's formulas on the engine's tables, but as the
// compared carrier and with these differences from the engine:
// - a national call in another area takes its step from the whole tarlocs
//   key (5 digits down to 1), and the inter-capital and region rates apply to
//   every step (the engine: steps below 5);
// - a band price (conventional carrier, steps below 5, and local class 4 with
//   step 0) is one minute under the band's factor, or the bare rate when the
//   carrier has inter-capital steps (P_DEGRIC not 0);
// - pulses count the 30-second minimum for classes 5 and 2 only and charge
//   class 1 ceil(a / c), without the early second pulse;
// - local classes 7 and 8 are priced as class 1;
// - whether the destination lies in another state is the two chosen states
//   compared, not the destination locality's.
class SimuladorChamada
{
public:
    explicit SimuladorChamada(Banco& banco);

    // Compares the carriers. `horas` are the bands wanted (0 to 23). Missing
    // data (no station for the origin or destination city, no country key,
    // no carrier serving it) gives an empty result, not an error.
    ErroBanco compara(const OrigemSimulada& origem, const DestinoSimulado& destino, int tipoDia,
                      const QList<int>& horas, QList<FaixaSimulada>* saida);

    // A band's prices cheapest first (carrier order on ties), each with its
    // saving (highest price / its price - 1) x 100.
    static QList<LinhaComparacao> ordena(const FaixaSimulada& faixa);
    // The saving of `valor` against `maior`; none when `valor` is 0 and `maior` is not.
    static std::optional<Money> economia(Money maior, Money valor);

    // The formulas as the simulator applies them, for one minute from `hora`.
    Money precoLocal(const tarifa::Prestadora& p, const QString& digitosLocais, int tipoDia, Horario hora,
                     bool outroEstado) const;
    Money precoInterurbano(const tarifa::Prestadora& p, const QString& digitos, int tipoDia, Horario hora,
                           const OrigemSimulada& origem, const QString& ufDestino) const;
    Money precoInternacional(const tarifa::Prestadora& p, const QString& chave, int tipoDia, Horario hora) const;

    MotorTarifa& motor() { return m_motor; }

private:
    // DESC4_1: the band price of one minute.
    Money precoFaixa(const tarifa::Prestadora& p, int tipoDia, int degrau, Horario hora, Money taxa,
                     bool outroEstado) const;
    // DESCL_1: the pulses of one minute.
    Money precoPulsos(TipoChamada classe, Money taxa, int tipoDia, Horario hora, qint64 pulsoPrefixo) const;

    // Area code and exchange of the first station of a city; empty when it has none.
    ErroBanco estacao(int numl, QString* ddd, QString* estacao) const;

    Banco& m_banco;
    MotorTarifa m_motor;
};

} // namespace quelta
