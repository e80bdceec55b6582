#pragma once

#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>

namespace quelta {

// Fixed-point currency: an integer count of ten-thousandths. Every price the
// program computes goes through this type so that results are exact to the
// fourth decimal whatever the machine. Conversions from floating values round
// to the fourth place, ties to even.
class Money
{
public:
    static constexpr std::int64_t Escala = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t decimilesimos)
    {
        Money m;
        m.m_v = decimilesimos;
        return m;
    }
    static constexpr Money fromInt(std::int64_t inteiro) { return fromUnits(inteiro * Escala); }
    // Rounds to four places, ties to even. Non-finite values give 0.
    static Money fromDouble(double valor);
    // Reads "1.35", "1,35", "-0.0001", " 12 "; returns false (and 0) on anything else.
    static bool parse(const QString& texto, Money* saida);
    // A database or settings value: numbers, numeric text, null (0).
    static Money fromVariant(const QVariant& valor);

    constexpr std::int64_t units() const { return m_v; }
    double toDouble() const { return double(m_v) / double(Escala); }
    // "1.2345" style, always with `casas` decimals and a point (for storage and machine output).
    QString toString(int casas = 4) const;
    // "1,35" style with a decimal comma, for what the user sees.
    QString toDisplay(int casas = 2) const;
    // Value for a database column (a plain decimal number).
    QVariant toVariant() const { return QVariant(toDouble()); }

    // Drops the digits below the cent, towards zero.
    constexpr Money truncadoCentavos() const { return fromUnits(m_v / 100 * 100); }
    // Rounds to `casas` decimals (0..4), ties to even.
    Money arredondado(int casas) const;

    // Multiplication by a floating factor (a rate, a number of minutes); the
    // product is rounded to four places, ties to even.
    Money vezes(double fator) const;
    Money dividido(double divisor) const;

    constexpr Money operator+(Money o) const { return fromUnits(m_v + o.m_v); }
    constexpr Money operator-(Money o) const { return fromUnits(m_v - o.m_v); }
    constexpr Money operator-() const { return fromUnits(-m_v); }
    constexpr Money& operator+=(Money o)
    {
        m_v += o.m_v;
        return *this;
    }
    constexpr Money& operator-=(Money o)
    {
        m_v -= o.m_v;
        return *this;
    }
    constexpr Money operator*(std::int64_t n) const { return fromUnits(m_v * n); }
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return m_v == 0; }

private:
    std::int64_t m_v = 0;
};

// Rounds an integer quotient num/den to the nearest integer, ties to even.
std::int64_t divideArredondandoPar(std::int64_t num, std::int64_t den);

} // namespace quelta
