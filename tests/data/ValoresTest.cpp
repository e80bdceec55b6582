/*
 * Table-driven checks of the value helpers: reading a number from typed text, formatting
 * durations, aligning codes, default values, cleaning numeric boxes, filtering keys in value
 * boxes, completing and checking dates, converting dates to and from the database, changing case
 * and escaping JSON strings. Each case is one row of a local struct, and a failing row prints its
 * input.
 */
#include "data/Valores.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quelta;

// Spaces are ignored, so " 12 34" gives 1234. Reading stops at the first character that cannot
// continue a number, so "12abc" gives 12 and "1e3" gives 1. In "1,234.56" the comma is the decimal
// point and the point ends the reading, which gives 1.234. Text with no leading number, such as
// "R$ 5" or "--5", gives 0.
TEST(Valores, ConverteNumeroReadsTheLeadingNumberWithCommaOrPoint)
{
    const struct
    {
        const char* texto;
        double esperado;
    } casos[] = {
        {"", 0},
        {"abc", 0},
        {"12", 12},
        {"1,5", 1.5},
        {"1.5", 1.5},
        {" 12 34", 1234},
        {"-3,25", -3.25},
        {"12abc", 12},
        {"1,234.56", 1.234},
        {"R$ 5", 0},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1},
        {"+7", 7},
        {"--5", 0},
        {"\t0,35\n", 0.35},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(ConverteNumero(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

// Hours do not wrap into days, so 360000 seconds is "100:00:00". 3725 seconds is 1 h 2 min 5 s,
// and a negative count shows as zero.
TEST(Valores, FormataDuracaoGivesHoursMinutesSeconds)
{
    const struct
    {
        qint64 segundos;
        const char* esperado;
    } casos[] = {
        {0, "00:00:00"},    {59, "00:00:59"},    {60, "00:01:00"},      {3599, "00:59:59"},
        {3725, "01:02:05"}, {86399, "23:59:59"}, {360000, "100:00:00"}, {-5, "00:00:00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataDuracao(c.segundos), QString::fromLatin1(c.esperado)) << c.segundos;
}

// Only digits and ASCII capitals are kept. "  A-1b2 " becomes "A12" and is padded on the left to
// "0A12". An empty fill pads with '0', and a longer result keeps its first characters: "1234567"
// gives "1234". Lowercase letters and "Ç" are dropped, so "abc" becomes only padding.
TEST(Valores, AlinhaCodigoKeepsDigitsAndCapitalsThenPadsOrCuts)
{
    const struct
    {
        const char* texto;
        int largura;
        const char* preenche;
        const char* esperado;
    } casos[] = {
        {"12", 5, " ", "   12"},      {"abc", 5, " ", "     "},    {"12", 5, "", "00012"},
        {"  A-1b2 ", 4, "0", "0A12"}, {"1234567", 4, "0", "1234"}, {"X9", 2, "*", "X9"},
        {"", 3, "", "000"},           {"Ç12", 3, " ", " 12"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AlinhaCodigo(QString::fromUtf8(c.texto), c.largura, QString::fromUtf8(c.preenche)),
                  QString::fromUtf8(c.esperado))
            << c.texto;
}

// Only null values and the empty string are replaced. A typed null integer counts as null. A
// single space, zero and tiny numbers are returned as they are.
TEST(Valores, ValorPadraoReplacesOnlyNullAndEmpty)
{
    const struct
    {
        QVariant valor;
        QVariant padrao;
        QVariant esperado;
    } casos[] = {
        {QVariant(), QVariant(0), QVariant(0)},
        {QVariant(QMetaType::fromType<int>()), QVariant(7), QVariant(7)}, // a null integer
        {QVariant(QString()), QVariant(QStringLiteral("x")), QVariant(QStringLiteral("x"))},
        {QVariant(QStringLiteral("")), QVariant(0), QVariant(0)},
        {QVariant(QStringLiteral(" ")), QVariant(0), QVariant(QStringLiteral(" "))},
        {QVariant(QStringLiteral("abc")), QVariant(0), QVariant(QStringLiteral("abc"))},
        {QVariant(5), QVariant(0), QVariant(5)},
        {QVariant(1.5), QVariant(0), QVariant(1.5)},
        {QVariant(1e-5), QVariant(0), QVariant(1e-5)},
        {QVariant(0.0), QVariant(9), QVariant(0.0)},
    };
    for (const auto& c : casos) {
        const QVariant r = ValorPadrao(c.valor, c.padrao);
        EXPECT_EQ(r, c.esperado) << c.valor.toString().toStdString();
    }
}

// Points are dropped as thousands separators, and the comma stays as the decimal mark. Everything
// from the first character that cannot continue the number is cut, so "3,5kg" gives "3,5" and
// "1e20" gives "1". "0abc" gives an empty result.
TEST(Valores, LimpaNumeroCleansNumericBoxes)
{
    const struct
    {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"1.234", "1234"}, {"1.234,56", "1234,56"}, {"12", "12"}, {"", ""},
        {"abc", ""},       {"12abc", "12"},         {"0abc", ""}, {"-5x", "-5"},
        {"3,5kg", "3,5"},  {"1e20", "1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LimpaNumero(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

// The result is the key to accept, or 0 to drop it. Digits and backspace (8) always pass. The
// comma (44) passes only after at least one digit and only while the text has no comma yet. The
// point and the minus sign are dropped.
TEST(Valores, FiltraTeclaValorAcceptsDigitsBackspaceAndOneComma)
{
    const struct
    {
        int tecla;
        const char* texto;
        int esperado;
    } casos[] = {
        {'5', "", '5'}, {'0', "1,2", '0'}, {8, "", 8},    {8, "1,", 8},  {44, "", 0},
        {44, "12", 44}, {44, "1,2", 0},    {'a', "1", 0}, {'.', "1", 0}, {'-', "", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FiltraTeclaValor(c.tecla, QString::fromLatin1(c.texto)), c.esperado)
            << c.tecla << " em \"" << c.texto << "\"";
}

// Two digits are a day in the reference month and year, four are a day and a month in the
// reference year, six have a two-digit year and eight have a full year. Slashes and surrounding
// spaces are ignored. The result must be a real calendar day, so February 29 passes only in a leap
// year. One digit, an empty text, letters or seven digits are refused.
TEST(Valores, ValidaDataCompletesDayAndMonthFromToday)
{
    const QDate hoje(2024, 3, 15); // a leap year
    const struct
    {
        const char* texto;
        const char* esperado; // nullptr: refused ("Data Invalida.")
    } casos[] = {
        {"5", nullptr},
        {"", nullptr},
        {"05", "05/03/2024"},
        {" 05 ", "05/03/2024"},
        {"31", "31/03/2024"},
        {"32", nullptr},
        {"ab", nullptr},
        {"0503", "05/03/2024"},
        {"05/03", "05/03/2024"},
        {"0513", nullptr},
        {"05032004", "05/03/2004"},
        {"05/03/2004", "05/03/2004"},
        {"050304", "05/03/2004"},
        {"050395", "05/03/1995"},
        {"31022004", nullptr},
        {"29022024", "29/02/2024"},
        {"29022023", nullptr},
        {"0503204", nullptr},
    };
    for (const auto& c : casos) {
        const auto r = ValidaData(QString::fromLatin1(c.texto), hoje);
        if (c.esperado) {
            ASSERT_TRUE(r.has_value()) << c.texto;
            EXPECT_EQ(*r, QString::fromLatin1(c.esperado)) << c.texto;
        } else {
            EXPECT_FALSE(r.has_value()) << c.texto << " -> " << r.value_or(QString()).toStdString();
        }
    }
    // The month and year come from the injected day, not from the machine.
    EXPECT_EQ(ValidaData(QStringLiteral("01"), QDate(1999, 12, 31)), QStringLiteral("01/12/1999"));
}

// A two-digit year up to 29 lands in the 2000s, and 30 or above in the 1900s. An impossible day
// gives an invalid date, and so does a null database value. The database form is ISO text, and the
// case helpers also change accented letters.
TEST(Valores, DatesBetweenTextAndDatabase)
{
    EXPECT_EQ(DataDeTexto(QStringLiteral("01/02/29")), QDate(2029, 2, 1));
    EXPECT_EQ(DataDeTexto(QStringLiteral("01/02/30")), QDate(1930, 2, 1));
    EXPECT_EQ(DataDeTexto(QStringLiteral("1/2/2004")), QDate(2004, 2, 1));
    EXPECT_FALSE(DataDeTexto(QStringLiteral("31/04/2004")).isValid());
    EXPECT_EQ(DataParaBanco(QDate(2004, 2, 1)), QStringLiteral("2004-02-01"));
    EXPECT_EQ(DataDoBanco(QStringLiteral("2004-02-01")), QDate(2004, 2, 1));
    EXPECT_FALSE(DataDoBanco(QVariant()).isValid());
    EXPECT_EQ(Maiusculas(QStringLiteral("ação")), QStringLiteral("AÇÃO"));
    EXPECT_EQ(Minusculas(QStringLiteral("WWW.Exemplo.COM.BR")), QStringLiteral("www.exemplo.com.br"));
}

TEST(Valores, JsonStringsEscapeOnlyWhatJsonForbids)
{
    const struct
    {
        const char* texto; // UTF-8
        const char* json;
    } casos[] = {
        {"", "\"\""},
        {"SÃO PAULO", "\"SÃO PAULO\""},
        {"Bar \"Central\"", "\"Bar \\\"Central\\\"\""},
        {"C:\\dados", "\"C:\\\\dados\""},
        {"linha\r\nnova\tfim", "\"linha\\u000d\\u000anova\\u0009fim\""},
        {"\x1f\x7f", "\"\\u001f\x7f\""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoJson(QString::fromUtf8(c.texto)), QString::fromUtf8(c.json)) << c.texto;
}
