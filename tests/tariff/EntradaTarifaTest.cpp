/*
 * Table-driven tests of the text conversions used when tariffs are typed in. `DinheiroDigitado`
 * parses a typed price into `Money` units of ten-thousandths; `TextoDinheiro` formats a stored
 * value for display, and `DinheiroParaBanco` formats units for the database. `HoraFaixa` and
 * `HoraLimite` check typed hour limits. Each table pairs an input with its expected result, or
 * with an empty value when the input is refused.
 */
#include "tariff/EntradaTarifa.h"

#include <gtest/gtest.h>

using namespace quelta;
using namespace quelta::tarifa;

namespace {

// A comma or a dot is the decimal separator, with at most four decimals, and surrounding spaces
// are trimmed. For example, "0,13" gives 1300 units and "0,0001" gives 1. Five decimals, a
// thousands separator, a sign, an exponent, inner spaces and empty text are refused.
TEST(EntradaTarifa, TypedPricesAreExactOrRefused)
{
    struct Caso
    {
        const char* texto;
        std::optional<qint64> decimilesimos;
    } casos[] = {
        {"0,13", 1300}, {"0,1234", 1234}, {"1", 10000},    {"1,", 10000},    {",5", 5000}, {" 2,5 ", 25000},
        {"0.07", 700},  {"0,0001", 1},    {"0,12345", {}}, {"1.234,56", {}}, {"", {}},     {",", {}},
        {"-1", {}},     {"1e2", {}},      {"abc", {}},     {"1,2,3", {}},    {"12 3", {}},
    };
    for (const Caso& c : casos) {
        const auto v = DinheiroDigitado(QString::fromUtf8(c.texto));
        // ASSERT rather than EXPECT, so a wrong presence stops before the empty expected optional
        // is dereferenced.
        ASSERT_EQ(v.has_value(), c.decimilesimos.has_value()) << c.texto;
        if (v) {
            EXPECT_EQ(v->units(), *c.decimilesimos) << c.texto;
        }
    }
}

// Output uses a comma, pads to two decimals and keeps up to four significant ones. A null QVariant
// shows "0,00", and the string "0.3" is read as a number.
TEST(EntradaTarifa, StoredPricesShowEverySignificantDecimal)
{
    struct Caso
    {
        QVariant valor;
        const char* texto;
    } casos[] = {
        {QVariant(0.14), "0,14"},
        {QVariant(0.128), "0,128"},
        {QVariant(0.0955), "0,0955"},
        {QVariant(1), "1,00"},
        {QVariant(12.5), "12,50"},
        {QVariant(), "0,00"},
        {QVariant(QStringLiteral("0.3")), "0,30"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextoDinheiro(c.valor), QString::fromUtf8(c.texto)) << c.texto;
    // What the box shows is read back as the same value.
    EXPECT_EQ(DinheiroDigitado(TextoDinheiro(QVariant(0.0955)))->units(), 955);
    // Units go to the database with a dot and four decimals: 1234 units gives "0.1234".
    EXPECT_EQ(DinheiroParaBanco(Money::fromUnits(1234)).toString(), QStringLiteral("0.1234"));
}

// One or two digits are whole hours padded to HHMM ("8" gives "0800"). Three digits get a leading
// zero ("800" gives "0800"). Hour 24, minutes of 60 or more, five digits and colons are refused.
TEST(EntradaTarifa, BandLimitsBecomeFourDigitTimes)
{
    struct Caso
    {
        const char* texto;
        const char* hhmm; // null when refused
    } casos[] = {
        {"8", "0800"},     {"08", "0800"},     {"20", "2000"},    {"800", "0800"},   {"0830", "0830"},
        {"2359", "2359"},  {"0", "0000"},      {" 630 ", "0630"}, {"24", nullptr},   {"2400", nullptr},
        {"1260", nullptr}, {"12345", nullptr}, {"", nullptr},     {"8:00", nullptr}, {"ab", nullptr},
    };
    for (const Caso& c : casos) {
        const auto h = HoraFaixa(QString::fromUtf8(c.texto));
        ASSERT_EQ(h.has_value(), c.hhmm != nullptr) << c.texto;
        if (h) {
            EXPECT_EQ(*h, QString::fromUtf8(c.hhmm)) << c.texto;
        }
    }
}

// Accepted text is stored trimmed but otherwise unchanged, and 24 and 2400 are allowed. Four-digit
// forms starting with "00" depend on the value: "0025" and "0000" pass, while "0020" and "0001"
// are refused.
TEST(EntradaTarifa, HourLimitsAreKeptAsTyped)
{
    struct Caso
    {
        const char* texto;
        const char* guardado; // null when refused
    } casos[] = {
        // "0020" is refused: the engine would read it as 20:00.
        {"20", "20"},     {"6", "6"},        {"0", "0"},        {"24", "24"},     {"2000", "2000"},
        {"0600", "0600"}, {"800", "800"},    {"2359", "2359"},  {"2400", "2400"}, {" 08 ", "08"},
        {"25", nullptr},  {"2401", nullptr}, {"1260", nullptr}, {"", nullptr},    {"20h", nullptr},
        {"0000", "0000"}, {"0025", "0025"},  {"0020", nullptr}, {"024", nullptr}, {"0001", nullptr},
    };
    for (const Caso& c : casos) {
        const auto h = HoraLimite(QString::fromUtf8(c.texto));
        ASSERT_EQ(h.has_value(), c.guardado != nullptr) << c.texto;
        if (h) {
            EXPECT_EQ(*h, QString::fromUtf8(c.guardado)) << c.texto;
        }
    }
}

} // namespace
