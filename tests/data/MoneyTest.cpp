/*
 * Tests Money, an amount held as whole units of four decimal places: 13500 units is 1.35 and shows
 * as "1,35". The tests cover conversion from double, rounding to four places with ties to even,
 * parsing text with a comma or a point, truncation to cents, rounding to fewer places, text
 * output, multiplication, division and conversion from QVariant.
 */
#include "data/Money.h"

#include <gtest/gtest.h>

using quelta::Money;

// One double input and the whole units it must become.
struct CasoDouble
{
    double entrada;
    qint64 esperado;
};

class MoneyFromDouble : public ::testing::TestWithParam<CasoDouble>
{
};

// 1.00005 ties to the even 10000, and 1.00015 ties to the even 10002. 0.1 + 0.2, which a double
// holds just above 0.3, still gives 3000, and 1e-9 gives 0.
TEST_P(MoneyFromDouble, RoundsToFourPlacesTiesToEven)
{
    EXPECT_EQ(Money::fromDouble(GetParam().entrada).units(), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, MoneyFromDouble,
                         ::testing::Values(CasoDouble{1.2345, 12345}, CasoDouble{1.00005, 10000},
                                           CasoDouble{1.00015, 10002}, CasoDouble{1.000151, 10002},
                                           CasoDouble{-1.00005, -10000}, CasoDouble{-1.00015, -10002},
                                           CasoDouble{0.1 + 0.2, 3000},
                                           CasoDouble{123456789.12345, 1234567891234}, CasoDouble{0.0, 0},
                                           CasoDouble{1e-9, 0}));

TEST(Money, ParseAcceptsCommaAndPointAndRejectsGarbage)
{
    Money m;
    // A comma is read as the decimal point, so "1,35" gives 13500.
    EXPECT_TRUE(Money::parse(QStringLiteral("1,35"), &m));
    EXPECT_EQ(m.units(), 13500);
    // Surrounding spaces are ignored, and -0.00005 ties to the even 0.
    EXPECT_TRUE(Money::parse(QStringLiteral(" -0.00005 "), &m));
    EXPECT_EQ(m.units(), 0);
    EXPECT_TRUE(Money::parse(QStringLiteral("0.00015"), &m));
    EXPECT_EQ(m.units(), 2);
    // An exponent is accepted, so "1e2" gives 100 and 1000000 units.
    EXPECT_TRUE(Money::parse(QStringLiteral("1e2"), &m));
    EXPECT_EQ(m.units(), 1000000);
    EXPECT_FALSE(Money::parse(QStringLiteral("abc"), &m));
    EXPECT_FALSE(Money::parse(QStringLiteral(""), &m));
    // A second decimal separator makes the whole text invalid.
    EXPECT_FALSE(Money::parse(QStringLiteral("1.2.3"), &m));
}

TEST(Money, TruncationRoundingAndText)
{
    // Truncation to cents drops the last two unit digits toward zero: 13579 gives 13500 and -13579
    // gives -13500.
    EXPECT_EQ(Money::fromUnits(13579).truncadoCentavos().units(), 13500);
    EXPECT_EQ(Money::fromUnits(-13579).truncadoCentavos().units(), -13500);
    // Rounding to two places ties to even: 1.225 gives 1.22 and 1.235 gives 1.24.
    EXPECT_EQ(Money::fromUnits(12250).arredondado(2).units(), 12200);
    EXPECT_EQ(Money::fromUnits(12350).arredondado(2).units(), 12400);
    EXPECT_EQ(Money::fromUnits(12345).toString(), QStringLiteral("1.2345"));
    EXPECT_EQ(Money::fromUnits(-5).toString(), QStringLiteral("-0.0005"));
    EXPECT_EQ(Money::fromUnits(13500).toDisplay(), QStringLiteral("1,35"));
    EXPECT_EQ(Money::fromUnits(12345).vezes(1.1).units(), 13580); // 1.35795 -> 1.3580 (tie to even up)
    EXPECT_EQ(Money::fromUnits(1500).vezes(3).units(), 4500);
    // Division by zero gives zero instead of failing.
    EXPECT_EQ(Money::fromUnits(100).dividido(0).units(), 0);
}

TEST(Money, FromVariant)
{
    // A null value gives 0, the integer 2 gives 20000, and the text "0,5" is parsed with its
    // comma.
    EXPECT_EQ(Money::fromVariant(QVariant()).units(), 0);
    EXPECT_EQ(Money::fromVariant(QVariant(2)).units(), 20000);
    EXPECT_EQ(Money::fromVariant(QVariant(1.35)).units(), 13500);
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("0,5"))).units(), 5000);
}
