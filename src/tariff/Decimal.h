#pragma once

#include "data/Money.h"

#include <QVariant>

#include <cstdint>

namespace quelta::tarifa {

// Wide integer for exact products of prices, factors and durations.
__extension__ typedef __int128 Inteiro128;

// A decimal factor or rate read from the database (rate factors, discounts,
// international and special prices), held exactly to the ninth decimal so that
// a formula rounds only once, where it converts its result to money.
struct Decimal
{
    static constexpr std::int64_t Escala = 1000000000;
    std::int64_t v = 0;

    // The shortest decimal text of a stored double is the value meant; null and text without a number give 0.
    static Decimal de(const QVariant& valor);
    static Decimal deMoney(Money m) { return {m.units() * (Escala / Money::Escala)}; }
    Money paraMoney() const;
};

// num / den rounded to the nearest whole number, ties to even; den > 0.
Inteiro128 divideParaPar(Inteiro128 num, Inteiro128 den);
// The money value of num / den ten-thousandths, ties to even.
inline Money moneyDe(Inteiro128 num, Inteiro128 den)
{
    return Money::fromUnits(static_cast<std::int64_t>(divideParaPar(num, den)));
}
// ceil(a / b) for a >= 0, b > 0.
inline std::int64_t tetoDivisao(std::int64_t a, std::int64_t b)
{
    return (a + b - 1) / b;
}

} // namespace quelta::tarifa
