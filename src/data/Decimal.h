#pragma once

#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>

namespace quelta {

// Wide integer for exact products of prices, factors and durations.
__extension__ typedef __int128 Inteiro128;

// num / den rounded to the nearest whole number, ties to even; den != 0.
Inteiro128 divideParaPar(Inteiro128 num, Inteiro128 den);

constexpr std::int64_t potenciaDez(int n)
{
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// An exact decimal: an integer count of units of the `Casas`-th decimal place.
// Money is the four-place instance; rates and factors read from the tables are
// held to the ninth place, so that a formula rounds only once, where it turns
// its result into money. Every rounding, whatever the scale, goes through
// divideParaPar: to the nearest unit, ties to even.
template <int Casas>
class DecimalFixo
{
    static_assert(Casas >= 0 && Casas <= 12);

public:
    static constexpr std::int64_t Escala = potenciaDez(Casas);

    constexpr DecimalFixo() = default;
    static constexpr DecimalFixo fromUnits(std::int64_t unidades)
    {
        DecimalFixo d;
        d.m_v = unidades;
        return d;
    }
    static constexpr DecimalFixo fromInt(std::int64_t inteiro) { return fromUnits(inteiro * Escala); }
    // The value of num / den units, rounded to the nearest unit, ties to even.
    static DecimalFixo deRazao(Inteiro128 num, Inteiro128 den)
    {
        return fromUnits(static_cast<std::int64_t>(divideParaPar(num, den)));
    }
    // The same value at this scale, rounded ties to even when places are dropped.
    template <int Outra>
    static DecimalFixo de(DecimalFixo<Outra> d)
    {
        if constexpr (Outra <= Casas)
            return fromUnits(d.units() * (Escala / DecimalFixo<Outra>::Escala));
        else
            return deRazao(d.units(), DecimalFixo<Outra>::Escala / Escala);
    }
    // The shortest decimal text of the double is the value meant (1.00005 is
    // stored as 1.0000499999...); non-finite values give 0.
    static DecimalFixo fromDouble(double valor);
    // Reads "1.35", "1,35", "-0.0001", " 12 ", "1e2"; returns false (and 0) on anything else.
    static bool parse(const QString& texto, DecimalFixo* saida);
    // A database or settings value: numbers, numeric text, null (0).
    static DecimalFixo fromVariant(const QVariant& valor);

    constexpr std::int64_t units() const { return m_v; }
    double toDouble() const { return double(m_v) / double(Escala); }
    // "1.2345" style, always with `casas` decimals and a point (for storage and machine output).
    QString toString(int casas = Casas) const;
    // "1,35" style with a decimal comma, for what the user sees.
    QString toDisplay(int casas = 2) const;
    // Value for a database column (a plain decimal number).
    QVariant toVariant() const { return QVariant(toDouble()); }

    // Drops the digits below the cent, towards zero.
    constexpr DecimalFixo truncadoCentavos() const
    {
        if constexpr (Casas <= 2)
            return *this;
        else
            return fromUnits(m_v / potenciaDez(Casas - 2) * potenciaDez(Casas - 2));
    }
    // Rounds to `casas` decimals, ties to even.
    DecimalFixo arredondado(int casas) const;

    // Multiplication and division by a floating factor; the result is rounded
    // to this scale, ties to even.
    DecimalFixo vezes(double fator) const;
    DecimalFixo dividido(double divisor) const;

    constexpr DecimalFixo operator+(DecimalFixo o) const { return fromUnits(m_v + o.m_v); }
    constexpr DecimalFixo operator-(DecimalFixo o) const { return fromUnits(m_v - o.m_v); }
    constexpr DecimalFixo operator-() const { return fromUnits(-m_v); }
    constexpr DecimalFixo& operator+=(DecimalFixo o)
    {
        m_v += o.m_v;
        return *this;
    }
    constexpr DecimalFixo& operator-=(DecimalFixo o)
    {
        m_v -= o.m_v;
        return *this;
    }
    constexpr DecimalFixo operator*(std::int64_t n) const { return fromUnits(m_v * n); }
    constexpr auto operator<=>(const DecimalFixo&) const = default;
    constexpr bool isZero() const { return m_v == 0; }

private:
    std::int64_t m_v = 0;
};

extern template class DecimalFixo<4>;
extern template class DecimalFixo<9>;

// Rates, factors and percentages read from the reference tables.
using Taxa = DecimalFixo<9>;

// ceil(a / b) for a >= 0, b > 0.
inline std::int64_t tetoDivisao(std::int64_t a, std::int64_t b)
{
    return (a + b - 1) / b;
}

} // namespace quelta
