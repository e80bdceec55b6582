/*
 * Tests CortadorBilhete, which cuts one PABX call record line into the fields a Layout describes:
 * duration, direction, date, time, number, extension and account code. It also tests the
 * TextoBilhete helpers that cut a field and read its digits. The Layout in the shared ConfigAtiva
 * is changed between cases, and each call reads it afresh. A fixed clock at 07/03/2026 09:05:59
 * stands in for the time of reception, so fields missing from a layout fall back to a known date
 * and time. corta puts the pieces together and returns a Descarte reason when a record cannot be
 * kept.
 */
#include "capture/CortadorBilhete.h"
#include "capture/BilheteTeste.h"
#include "capture/TextoBilhete.h"
#include "support/BancoTeste.h"

#include <gtest/gtest.h>

using namespace quelta;
using quelta::teste::layoutSegundos;
using quelta::teste::linhaCom;

namespace {

// Builds the cutter without a database, so these tests never look up account codes; config and
// relogio are declared first because the cutter is built from them.
class CortadorTest : public ::testing::Test
{
protected:
    CortadorTest() : relogio(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 59)))
    {
        config.layout = layoutSegundos();
    }

    ConfigAtiva config;
    RelogioFixo relogio;
    CortadorBilhete cortador{config, nullptr, relogio};
};

TEST(TextoBilhete, FieldCuttingAndNumberHelpers)
{
    // The line is 17 characters long, and positions are 1-based: "12" takes positions 3 to 4 and
    // "3333-4444" takes positions 9 to 17.
    const QString linha = QStringLiteral("  12 ab 3333-4444");
    struct Caso
    {
        CampoBilhete campo;
        const char* esperado;
    };
    // A cut field is trimmed, so {1, 4} gives "  12" and yields "12". A width running past the end
    // is clipped, so {9, 50} gives the rest of the line and {17, 5} gives "4". A position of 0 or
    // less, a width of 0 or less, or a start beyond the end gives an empty string.
    const Caso casos[] = {
        {{1, 4}, "12"}, {{3, 2}, "12"}, {{0, 4}, ""},   {{-3, 4}, ""}, {{9, 50}, "3333-4444"},
        {{18, 2}, ""},  {{17, 5}, "4"}, {{100, 3}, ""}, {{1, 0}, ""},  {{1, -2}, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CortaCampo(linha, c.campo), QString::fromLatin1(c.esperado))
            << c.campo.pos << "," << c.campo.tam;

    // DigitosIniciais stops at the first non-digit and gives nothing if the text does not start
    // with a digit; SoDigitos keeps every digit wherever it is.
    EXPECT_EQ(DigitosIniciais(QStringLiteral("3333-4444")), QStringLiteral("3333"));
    EXPECT_EQ(DigitosIniciais(QStringLiteral("#123")), QString());
    EXPECT_EQ(DigitosIniciais(QString()), QString());
    EXPECT_EQ(SoDigitos(QStringLiteral("0'45\"")), QStringLiteral("045"));
    bool ok = true;
    EXPECT_EQ(ValorNumerico(QStringLiteral(" 12ab"), &ok), 12);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ValorNumerico(QStringLiteral("ab")), 0);
    // A run of digits too large for the result gives 0 and clears ok, instead of wrapping around.
    EXPECT_EQ(ValorNumerico(QStringLiteral("99999999999999999999"), &ok), 0);
    EXPECT_FALSE(ok);
}

// Every case sets all eleven duration fields, because the layout is shared and a field left from
// an earlier case would change the result.
TEST_F(CortadorTest, DurationInEveryForm)
{
    struct Caso
    {
        const char* nome;
        bool formatada;
        CampoBilhete h, m, s, hi, mi, si, hf, mf, sf, segundos;
        QString linha;
        int esperado;
    };
    // Worked values: 01:02:03 gives 3600 + 120 + 3 = 3723. 10:00:00 gives 36000, beyond a signed
    // 16-bit value. Start 10:00:00 to end 10:12:30 gives 750. 23:59:30 to 00:00:15 wraps past
    // midnight to 45. When both forms are set and the start hour 25 is invalid, the h/m/s value
    // 00:01:05 = 65 is used.
    const Caso casos[] = {
        {"h/m/s 01:02:03",
         true,
         {1, 2},
         {4, 2},
         {7, 2},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         linhaCom({{1, QStringLiteral("01:02:03")}}),
         3723},
        {"ten hours pass 16 bits",
         true,
         {1, 2},
         {4, 2},
         {7, 2},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         linhaCom({{1, QStringLiteral("10:00:00")}}),
         36000},
        {"hours position 0 counts as 0",
         true,
         {0, 0},
         {4, 2},
         {7, 2},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         linhaCom({{1, QStringLiteral("05:02:03")}}),
         123},
        {"non-numeric parts count as 0",
         true,
         {1, 2},
         {4, 2},
         {7, 2},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         linhaCom({{1, QStringLiteral("xx:02:yy")}}),
         120},
        {"minutes position 0: no h/m/s duration",
         true,
         {1, 2},
         {0, 0},
         {7, 2},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         linhaCom({{1, QStringLiteral("01:02:03")}}),
         0},
        {"start and end times",
         true,
         {},
         {},
         {},
         {1, 2},
         {4, 2},
         {7, 2},
         {10, 2},
         {13, 2},
         {16, 2},
         {},
         linhaCom({{1, QStringLiteral("10:00:00 10:12:30")}}),
         750},
        {"across midnight",
         true,
         {},
         {},
         {},
         {1, 2},
         {4, 2},
         {7, 2},
         {10, 2},
         {13, 2},
         {16, 2},
         {},
         linhaCom({{1, QStringLiteral("23:59:30 00:00:15")}}),
         45},
        {"start/end without seconds fields",
         true,
         {},
         {},
         {},
         {1, 2},
         {4, 2},
         {0, 0},
         {10, 2},
         {13, 2},
         {0, 0},
         {},
         linhaCom({{1, QStringLiteral("08:15    08:45")}}),
         1800},
        {"bad start time keeps the h/m/s value",
         true,
         {19, 2},
         {22, 2},
         {25, 2},
         {1, 2},
         {4, 2},
         {7, 2},
         {10, 2},
         {13, 2},
         {16, 2},
         {},
         linhaCom({{1, QStringLiteral("25:00:00 10:12:30 00:01:05")}}),
         65},
        {"seconds field 0'45",
         false,
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {1, 5},
         linhaCom({{1, QStringLiteral("0'45")}}),
         45},
        {"seconds beyond 16 bits",
         false,
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {1, 6},
         linhaCom({{1, QStringLiteral("036000")}}),
         36000},
        {"blank seconds field", false, {}, {}, {}, {}, {}, {}, {}, {}, {}, {1, 6}, linhaCom({}), 0},
        {"seconds field beyond the line",
         false,
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {90, 6},
         linhaCom({}),
         0},
        {"absurd seconds field",
         false,
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {},
         {1, 20},
         linhaCom({{1, QStringLiteral("99999999999999999999")}}),
         0},
    };
    // The unformatted form reads only the seconds field and keeps its digits, so "0'45" is 45; a
    // blank field, one beyond the line or one too large gives 0.
    for (const Caso& c : casos) {
        Layout& l = config.layout;
        l.duracaoFormatada = c.formatada;
        l.dfHora = c.h;
        l.dfMinuto = c.m;
        l.dfSegundo = c.s;
        l.horaIni = c.hi;
        l.minIni = c.mi;
        l.segIni = c.si;
        l.horaFim = c.hf;
        l.minFim = c.mf;
        l.segFim = c.sf;
        l.dsSegundos = c.segundos;
        EXPECT_EQ(cortador.duracao(c.linha), c.esperado) << c.nome;
    }
}

// "E" means incoming and "S" outgoing. A call is incoming when the cut field occurs within the
// marker text, compared case-sensitively. With position 0 or an empty marker text, every call is
// outgoing.
TEST_F(CortadorTest, DirectionFromTheIncomingMarker)
{
    struct Caso
    {
        const char* nome;
        CampoBilhete campo;
        const char* texto;
        QString linha;
        const char* esperado;
    };
    const Caso casos[] = {
        {"marker found", {3, 1}, "E", QStringLiteral("xxE"), "E"},
        {"other letter", {3, 1}, "E", QStringLiteral("xxS"), "S"},
        {"field inside a longer marker text", {3, 2}, "IN/OUT", QStringLiteral("xxIN"), "E"},
        {"letters compared exactly", {3, 1}, "E", QStringLiteral("xxe"), "S"},
        {"blank field is not in the text", {3, 1}, "E", QStringLiteral("xx "), "S"},
        {"line ends before the marker", {40, 1}, "E", QStringLiteral("xx"), "E"},
        {"position 0: all outgoing", {0, 1}, "E", QStringLiteral("xxE"), "S"},
        {"empty marker text: all outgoing", {3, 1}, "", QStringLiteral("xxE"), "S"},
    };
    for (const Caso& c : casos) {
        config.layout.idEntrada = c.campo;
        config.layout.idEntradaTexto = QString::fromLatin1(c.texto);
        EXPECT_EQ(cortador.sentido(c.linha), QString::fromLatin1(c.esperado)) << c.nome;
    }
}

// Each missing field is taken from the clock's date. A two-digit year field keeps two digits, and
// a four-digit one gives a four-digit year in the result.
TEST_F(CortadorTest, DateFromWhicheverFieldsTheLayoutHas)
{
    // Today is 07/03/2026; the record carries day 25, month 12, year 25.
    const QString linha = linhaCom({{1, QStringLiteral("25/12/25")}, {20, QStringLiteral("2025")}});
    struct Caso
    {
        CampoBilhete dia, mes, ano;
        const char* esperado;
    };
    const Caso casos[] = {
        {{0, 0}, {0, 0}, {0, 0}, "07/03/26"},
        {{0, 0}, {0, 0}, {7, 2}, "07/03/25"},
        {{0, 0}, {4, 2}, {7, 2}, "07/12/25"},
        {{1, 2}, {0, 0}, {7, 2}, "25/03/25"},
        {{1, 2}, {4, 2}, {0, 0}, "25/12/26"},
        {{1, 2}, {0, 0}, {0, 0}, "25/03/26"},
        {{1, 2}, {4, 2}, {7, 2}, "25/12/25"},
        {{1, 2}, {4, 2}, {20, 4}, "25/12/2025"},
        // Month alone: today's day and year around the printed month.
        {{0, 0}, {4, 2}, {0, 0}, "07/12/26"},
    };
    for (const Caso& c : casos) {
        config.layout.dia = c.dia;
        config.layout.mes = c.mes;
        config.layout.ano = c.ano;
        EXPECT_EQ(cortador.data(linha), QString::fromLatin1(c.esperado))
            << c.dia.pos << " " << c.mes.pos << " " << c.ano.pos;
    }
}

// Results are HHMM with the hour padded to two digits. With an AM/PM field, PM adds 12 except at
// 12, and 12 AM becomes 00.
TEST_F(CortadorTest, TimeWithAndWithoutAmPm)
{
    struct Caso
    {
        const char* nome;
        QString hora, minuto, marca;
        bool ampm;
        const char* esperado;
    };
    const Caso casos[] = {
        {"24-hour", QStringLiteral("14"), QStringLiteral("05"), QString(), false, "1405"},
        {"one-digit hour gets a zero", QStringLiteral(" 9"), QStringLiteral("30"), QString(), false, "0930"},
        {"01 PM", QStringLiteral("01"), QStringLiteral("30"), QStringLiteral("PM"), true, "1330"},
        {"12 PM", QStringLiteral("12"), QStringLiteral("30"), QStringLiteral("PM"), true, "1230"},
        {"12 AM is after midnight", QStringLiteral("12"), QStringLiteral("30"), QStringLiteral("AM"), true,
         "0030"},
        {"09 AM", QStringLiteral("09"), QStringLiteral("05"), QStringLiteral("AM"), true, "0905"},
        {" 9 AM", QStringLiteral(" 9"), QStringLiteral("05"), QStringLiteral("AM"), true, "0905"},
        {"marker ignored on a 24-hour layout", QStringLiteral("01"), QStringLiteral("30"),
         QStringLiteral("PM"), false, "0130"},
    };
    for (const Caso& c : casos) {
        config.layout.hora = {1, 2};
        config.layout.minuto = {4, 2};
        config.layout.ampm = c.ampm ? CampoBilhete{7, 2} : CampoBilhete{0, 0};
        const QString linha = linhaCom({{1, c.hora}, {4, c.minuto}, {7, c.marca}});
        EXPECT_EQ(cortador.hora(linha), QString::fromLatin1(c.esperado)) << c.nome;
    }
    // No hour position: the time of reception.
    config.layout.hora = {0, 0};
    EXPECT_EQ(cortador.hora(linhaCom({})), QStringLiteral("0905"));
}

// horaDoInicio subtracts the duration from an end time. When the day changes, the date is
// rewritten with a four-digit year; otherwise the given date is kept as it is. Example: 00:10
// minus 900 s is 23:55 on 12/12/2026. Leap years are followed, so 01/03/24 minus two hours is
// 29/02/2024.
TEST_F(CortadorTest, EndTimeBecomesStartTimeMovingTheDayBack)
{
    struct Caso
    {
        const char* hora;
        const char* data;
        int duracao;
        const char* horaEsperada;
        const char* dataEsperada;
    };
    const Caso casos[] = {
        {"0010", "13/12/26", 900, "2355", "12/12/2026"},
        {"1030", "13/12/26", 125, "1027", "13/12/26"}, // seconds of the start are dropped
        {"0000", "01/01/2027", 60, "2359", "31/12/2026"},
        {"0100", "01/03/24", 7200, "2300", "29/02/2024"},
        {"0100", "10/05/26", 3 * 86400, "0100", "07/05/2026"},
        {"1200", "10/05/26", 0, "1200", "10/05/26"},
    };
    for (const Caso& c : casos) {
        QString hora = QString::fromLatin1(c.hora);
        QString data = QString::fromLatin1(c.data);
        CortadorBilhete::horaDoInicio(&hora, &data, c.duracao);
        EXPECT_EQ(hora, QString::fromLatin1(c.horaEsperada)) << c.hora << " " << c.duracao;
        EXPECT_EQ(data, QString::fromLatin1(c.dataEsperada)) << c.hora << " " << c.duracao;
    }
}

// The number is reduced against the local area code and the configured carrier. With area code 11,
// "01133334444" loses the leading 0 and the 11 to give "33334444". With area code 21, the same
// number becomes "0" + carrier "21" + "1133334444". A lone "0" gives an empty number.
TEST_F(CortadorTest, IncomingNumbers)
{
    struct Caso
    {
        int ddd;
        const char* prestadora;
        const char* entrada;
        const char* esperado;
    };
    const Caso casos[] = {
        {11, "21", "01133334444", "33334444"},     {21, "21", "01133334444", "0211133334444"},
        {21, "15", "1133334444", "0151133334444"}, {11, "21", "1111334444", "334444"},
        {11, "21", "033334444", "33334444"},       {11, "21", "12345", "12345"},
        {21, "21", "113333444", "113333444"},      {11, "21", "0", ""},
    };
    for (const Caso& c : casos) {
        config.layout.dddLocal = c.ddd;
        config.prestadoraNacional = QString::fromLatin1(c.prestadora);
        EXPECT_EQ(cortador.normalizaEntrada(QString::fromLatin1(c.entrada)), QString::fromLatin1(c.esperado))
            << c.entrada << " ddd " << c.ddd;
    }
}

// With carrier 15, fixed-route letters S and A insert it after the leading 0 ("021..." becomes
// "015" + "21..."), and also after the 00 of an international number. 0800, 0300 and 0900 numbers
// get no carrier. An implausible number also returns an empty string.
TEST_F(CortadorTest, OutgoingNumbersFixedRouteAndPlausibility)
{
    struct Caso
    {
        char rota;
        const char* entrada;
        bool plausivel;
        const char* esperado;
    };
    // Among short numbers, "190", "000", "1234" and the 7-digit "3333444" are kept, while "5678"
    // and the 6-digit "333344" are not. A dash inside the number is left in place.
    const Caso casos[] = {
        {'S', "02133334444", true, "0152133334444"},
        {'A', "02133334444", true, "0152133334444"},
        {'E', "02133334444", false, ""}, // 11 characters, no carrier inserted: too short
        {'N', "02133334444", false, ""},
        {'S', "00541143214321", true, "0015541143214321"},
        {'S', "0800123456", true, "0800123456"},
        {'S', "0300123456", true, "0300123456"},
        {'N', "0900123456", true, "0900123456"},
        {'N', "080012345", false, ""},
        {'N', "5678", false, ""},
        {'N', "190", true, "190"},
        {'N', "1234", true, "1234"},
        {'N', "9012345678", false, ""},
        {'N', "90123456789", true, "90123456789"},
        {'N', "000", true, "000"},
        {'N', "0012345678", false, ""},
        {'N', "00123456789", true, "00123456789"},
        {'N', "015213333444", true, "015213333444"},
        {'N', "3333-4444", true, "3333-4444"},
        {'N', "333344", false, ""},
        {'N', "3333444", true, "3333444"},
    };
    config.prestadoraNacional = QStringLiteral("15");
    for (const Caso& c : casos) {
        config.layout.rotaFixa = QLatin1Char(c.rota);
        bool plausivel = false;
        const QString r = cortador.normalizaSaida(QString::fromLatin1(c.entrada), &plausivel);
        EXPECT_EQ(plausivel, c.plausivel) << c.entrada << " " << c.rota;
        EXPECT_EQ(r, QString::fromLatin1(c.esperado)) << c.entrada << " " << c.rota;
    }
}

// Unlike CortadorTest, this fixture has a test database, so the cutter can look account codes up
// in tarrams.
class CodigoDeContaTest : public quelta::teste::BancoTeste
{
protected:
    ConfigAtiva config;
    RelogioFixo relogio{QDateTime(QDate(2026, 3, 7), QTime(9, 5))};
};

// ramalDoCodigo matches the code against ram_apto, ignoring leading zeros, so "04321" finds
// extension 201. Once any extension has a code, an unknown, non-numeric or zero code gives "9999",
// so the 0 stored for extension 202 never matches.
TEST_F(CodigoDeContaTest, AccountCodeGivesTheExtension)
{
    CortadorBilhete cortador(config, &banco, relogio);
    // Nobody has an account code: the code itself is the extension.
    EXPECT_EQ(cortador.ramalDoCodigo(QStringLiteral("4321")), QStringLiteral("4321"));
    sql(QStringLiteral(
        "INSERT INTO tarrams (RAMAL, NOME, SETOR, ram_apto) VALUES (201, 'A', 1, 4321), (202, 'B', 1, 0)"));
    struct Caso
    {
        const char* senha;
        const char* ramal;
    };
    const Caso casos[] = {
        {"4321", "201"}, {"04321", "201"}, {"9876", "9999"}, {"43a1", "9999"}, {"0", "9999"}};
    for (const Caso& c : casos)
        EXPECT_EQ(cortador.ramalDoCodigo(QString::fromLatin1(c.senha)), QString::fromLatin1(c.ramal))
            << c.senha;

    // Through a whole record: the account code wins over the extension field.
    config.layout = layoutSegundos();
    // The account code field starts at position 56 with width 5, where the record below puts
    // "4321".
    config.layout.senha = {56, 5};
    const QString linha = linhaCom({{1, QStringLiteral("07/03/26 10:00")},
                                    {16, QStringLiteral("2001")},
                                    {25, QStringLiteral("33334444")},
                                    {46, QStringLiteral("60")},
                                    {56, QStringLiteral("4321")}});
    ChamadaEmCurso c;
    ASSERT_EQ(cortador.corta(linha, &c), Descarte::Nenhum);
    EXPECT_EQ(c.senha, QStringLiteral("4321"));
    EXPECT_EQ(c.ramal, QStringLiteral("201"));
    // A blank account code falls back to the extension field.
    const QString semSenha = linhaCom({{1, QStringLiteral("07/03/26 10:00")},
                                       {16, QStringLiteral("2001")},
                                       {25, QStringLiteral("33334444")},
                                       {46, QStringLiteral("60")}});
    ASSERT_EQ(cortador.corta(semSenha, &c), Descarte::Nenhum);
    EXPECT_EQ(c.senha, QString());
    EXPECT_EQ(c.ramal, QStringLiteral("2001"));
}

// Each bad field gets its own Descarte reason. A calendar check rejects 31 February, and a line of
// blanks fails first on its date.
TEST_F(CortadorTest, BadRecordsAreDroppedNotCorrupted)
{
    struct Caso
    {
        const char* nome;
        QString linha;
        Descarte esperado;
    };
    const Caso casos[] = {
        {"letters in the date",
         quelta::teste::registroSegundos(QStringLiteral("ab/12/26"), QStringLiteral("10:15"),
                                         QStringLiteral("2001"), QString(), QStringLiteral("33334444"),
                                         QStringLiteral("10")),
         Descarte::DataInvalida},
        {"31 February",
         quelta::teste::registroSegundos(QStringLiteral("31/02/26"), QStringLiteral("10:15"),
                                         QStringLiteral("2001"), QString(), QStringLiteral("33334444"),
                                         QStringLiteral("10")),
         Descarte::DataInvalida},
        {"hour 25",
         quelta::teste::registroSegundos(QStringLiteral("13/12/26"), QStringLiteral("25:15"),
                                         QStringLiteral("2001"), QString(), QStringLiteral("33334444"),
                                         QStringLiteral("10")),
         Descarte::HoraInvalida},
        {"letters in the time",
         quelta::teste::registroSegundos(QStringLiteral("13/12/26"), QStringLiteral("1a:15"),
                                         QStringLiteral("2001"), QString(), QStringLiteral("33334444"),
                                         QStringLiteral("10")),
         Descarte::HoraInvalida},
        {"line ends before the date", QStringLiteral("                              "),
         Descarte::DataInvalida},
        {"short number",
         quelta::teste::registroSegundos(QStringLiteral("13/12/26"), QStringLiteral("10:15"),
                                         QStringLiteral("2001"), QString(), QStringLiteral("5678"),
                                         QStringLiteral("10")),
         Descarte::NumeroImplausivel},
    };
    for (const Caso& c : casos) {
        ChamadaEmCurso chamada;
        EXPECT_EQ(cortador.corta(c.linha, &chamada), c.esperado) << c.nome;
    }
}

// The call happened: a PABX that masks the digits or prints text in the number
// field still gives the extension, time and duration, so the call is kept,
// with no number.
TEST_F(CortadorTest, OutgoingNumberWithoutLeadingDigitsIsKept)
{
    // Covers a masked number, a dotted prefix and plain text; each keeps the raw field in
    // telefoneBruto.
    for (const char* numero : {"#*12345", "........86629144", "NAO DISPONIVEL"}) {
        const QString linha = quelta::teste::registroSegundos(QStringLiteral("13/12/26"), QStringLiteral("10:15"),
                                                              QStringLiteral("2001"), QStringLiteral("004"),
                                                              QString::fromLatin1(numero), QStringLiteral("95"));
        ChamadaEmCurso c;
        ASSERT_EQ(cortador.corta(linha, &c), Descarte::Nenhum) << numero;
        EXPECT_EQ(c.telefone, QString()) << numero;
        EXPECT_EQ(c.telefoneBruto, QString::fromLatin1(numero));
        EXPECT_EQ(c.ramal, QStringLiteral("2001"));
        EXPECT_EQ(c.duracao, 95);
        EXPECT_EQ(c.hora, QStringLiteral("1015"));
    }
}

} // namespace
