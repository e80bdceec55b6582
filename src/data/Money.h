#pragma once

#include "data/Decimal.h"

#include <cstdint>

namespace quelta {

// Fixed-point currency: an integer count of ten-thousandths. Every price the
// program computes goes through this type so that results are exact to the
// fourth decimal whatever the machine. Conversions from floating values round
// to the fourth place, ties to even.
using Money = DecimalFixo<4>;

// Rounds an integer quotient num/den to the nearest integer, ties to even.
inline std::int64_t divideArredondandoPar(std::int64_t num, std::int64_t den)
{
    return static_cast<std::int64_t>(divideParaPar(num, den));
}

} // namespace quelta
