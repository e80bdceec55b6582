/*
 * Checks the tariff engine end to end through the MotorTeste fixture, which provides `motor`,
 * `banco`, `sql()` and the `tarifa()` helper. Table-driven suites describe one call per row:
 * digits, date, time and seconds, plus the expected type letter, four-decimal price, destination
 * code, carrier and step. A single parameterised test replays every row. The fixed tests edit
 * tariff tables with `sql()` before calling, so gtest's fresh fixture per test keeps their edits
 * apart. A second parameterised suite applies a script to the rates first and checks that half-way
 * prices round to the even fourth decimal.
 */
#include "tariff/MotorTeste.h"

#include "data/Banco.h"

#include <ostream>

using namespace quelta;
using quelta::teste::Domingo;
using quelta::teste::Natal;
using quelta::teste::Sabado;
using quelta::teste::Segunda;

namespace {

// One call through TarifaChamada and what the engine must leave behind.
struct Caso
{
    const char* descricao;
    const char* numero;
    // One of the shared day constants from quelta::teste, kept as text and passed unchanged to
    // `tarifa()`.
    QString data;
    const char* hora;
    qint64 duracao;
    const char* tipo;
    // Compared with `ValorChamada.toString(4)`, so it must carry exactly four decimals, e.g.
    // "0.3300" rather than "0.33".
    const char* valor;
    // Expected `NumlDestino`. The 9995 and 9997 rows are the not-found outcomes for national and
    // international numbers.
    int numl;
    int prestadora; // -1: not checked
    int degrau;     // -1: not checked
};

// Found by argument-dependent lookup, so gtest prints the row's description when a parameter fails
// instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const Caso& c)
{
    return os << c.descricao;
}

// Combines the database-backed fixture with WithParamInterface, so the parameterised test can call
// `tarifa()` and `motor` as well as `GetParam()`.
class Tarifacao : public quelta::teste::MotorTeste, public ::testing::WithParamInterface<Caso>
{
};

TEST_P(Tarifacao, ClassifiesAndPricesExactly)
{
    // The row stays owned by its static table, so a reference is enough for the whole test.
    const Caso& c = GetParam();
    const ResultadoTarifa e =
        tarifa(QString::fromLatin1(c.numero), c.data, QString::fromLatin1(c.hora), c.duracao);
    EXPECT_EQ(e.tipo(), QString::fromLatin1(c.tipo));
    // The type and price are always checked. Carrier and step are checked only when the row gives
    // a value of at least zero.
    EXPECT_EQ(e.ValorChamada.toString(4), QString::fromLatin1(c.valor));
    EXPECT_EQ(e.NumlDestino, c.numl);
    // The local rows pass -1 for the step, and the special and collect rows pass -1 for both
    // fields, because those paths pin neither value.
    if (c.prestadora >= 0) {
        EXPECT_EQ(e.PrestadoraChamada, c.prestadora);
    }
    if (c.degrau >= 0) {
        EXPECT_EQ(e.DegrauChamada, c.degrau);
    }
}

// Carrier 21 on a weekday: bands REDUZIDA until 07:59 and from 20:00, NORMAL between;
// step 2 factors 1.5 (same state) / 2.0, step 3 without a factor row, step 4 1.0 / 1.1.
const Caso Nacionais[] = {
    {"minute of 60 s", "0211934567890", Segunda, "1000", 60, "D", "0.3000", 101, 21, 3},
    {"61 s are 1.1 minutes", "0211934567890", Segunda, "1000", 61, "D", "0.3300", 101, 21, 3},
    {"66 s are 1.1 minutes", "0211934567890", Segunda, "1000", 66, "D", "0.3300", 101, 21, 3},
    {"67 s are 1.2 minutes", "0211934567890", Segunda, "1000", 67, "D", "0.3600", 101, 21, 3},
    {"0 s cost a whole minute", "0211934567890", Segunda, "1000", 0, "D", "0.3000", 101, 21, 3},
    {"six-digit key with factor", "0211134567890", Segunda, "1000", 120, "D", "0.6000", 101, 21, 2},
    {"unknown carrier falls back to 21", "0991134567890", Segunda, "1000", 120, "D", "0.6000", 101, 21, 2},
    {"band at 07:59 is reduced", "0211134567890", Segunda, "0759", 60, "D", "0.1000", 101, 21, 2},
    {"band at 08:00 is normal", "0211134567890", Segunda, "0800", 60, "D", "0.3000", 101, 21, 2},
    {"band at 19:59 is normal", "0211134567890", Segunda, "1959", 60, "D", "0.3000", 101, 21, 2},
    {"band at 20:00 is reduced", "0211134567890", Segunda, "2000", 60, "D", "0.1000", 101, 21, 2},
    {"other state takes TX_FATOUT", "0212133334444", Segunda, "1000", 60, "D", "0.4400", 200, 21, 4},
    {"a short probe matches the start of a longer key", "0212123456789", Segunda, "1000", 60, "D", "0.1001",
     201, 21, 1},
    {"Sunday has no band: factor 1", "0211134567890", Domingo, "1000", 60, "D", "0.2000", 101, 21, 2},
    {"holiday on a Wednesday", "0211134567890", Natal, "1000", 60, "D", "0.2000", 101, 21, 2},
    {"tie rounds to even (0.05005)", "0211188887777", Sabado, "1000", 60, "D", "0.0500", 100, 21, 1},
    {"no tie (0.055055)", "0211188887777", Sabado, "1000", 61, "D", "0.0551", 100, 21, 1},
    {"bare area code key", "0211188887777", Segunda, "1000", 60, "D", "0.1001", 100, 21, 1},
    {"mobile step 5 per pulse", "0211198765432", Segunda, "1000", 10, "6", "0.2500", 100, 21, 5},
    {"mobile step 6 per pulse", "0217198765432", Segunda, "1000", 60, "6", "0.7000", 300, 21, 6},
    {"locality not found", "0218512345678", Segunda, "1000", 60, "L", "0.4000", 9995, 21, 4},
    {"step 0 counts as not found", "0211212345678", Segunda, "1000", 60, "L", "0.4000", 9995, 21, 4},
    {"step 7 counts as not found", "0211312345678", Segunda, "1000", 60, "L", "0.4000", 9995, 21, 4},
    {"key whose city is missing", "0211412345678", Segunda, "1000", 60, "D", "0.3000", 7000, 21, 2},
    // Carrier 23 has P_DEGRIC 0.25, P_DEGRRD 0.35, P_DEGRMR 0.33 and the origin is a capital.
    {"inter-capital mobile per pulse", "0237198765432", Segunda, "1000", 60, "6", "2.5000", 300, 23, 6},
    {"inter-capital fixed", "0237133334444", Segunda, "1000", 60, "D", "0.2750", 300, 23, 4},
    {"other state, other region", "0237533334444", Segunda, "1000", 60, "D", "0.3500", 301, 23, 3},
    {"other state, same region", "0232127001234", Segunda, "1000", 60, "D", "0.3300", 201, 23, 1},
    {"same state keeps the step", "0231934567890", Segunda, "1000", 60, "D", "0.3000", 101, 23, 3},
    // Carrier 31 is differentiated, normal hours 8 to 20; 41 has the limits 0000 and 2359.
    {"differentiated 07:59 reduced", "0311934567890", Segunda, "0759", 60, "D", "0.1000", 101, 31, 3},
    {"differentiated 08:00 normal", "0311934567890", Segunda, "0800", 60, "D", "0.2000", 101, 31, 3},
    {"differentiated 19:59 normal", "0311934567890", Segunda, "1959", 60, "D", "0.2000", 101, 31, 3},
    {"differentiated 20:00 reduced", "0311934567890", Segunda, "2000", 60, "D", "0.1000", 101, 31, 3},
    {"differentiated Saturday reduced", "0311934567890", Sabado, "1000", 60, "D", "0.1000", 101, 31, 3},
    {"differentiated 1 s is a tenth", "0311934567890", Segunda, "1000", 1, "D", "0.0200", 101, 31, 3},
    {"differentiated 0 s is free", "0311934567890", Segunda, "1000", 0, "D", "0.0000", 101, 31, 3},
    {"differentiated other state", "0312133334444", Segunda, "1000", 61, "D", "0.3300", 200, 31, 4},
    {"differentiated mobile same state", "0311198765432", Segunda, "1000", 60, "D", "0.6000", 100, 31, 5},
    {"differentiated mobile other state", "0317198765432", Segunda, "1000", 60, "D", "0.8000", 300, 31, 6},
    {"differentiated mobile reduced", "0317198765432", Segunda, "2100", 60, "D", "0.5000", 300, 31, 6},
    {"limits 0000-2359 are always normal", "0411934567890", Segunda, "2330", 60, "D", "0.2000", 101, 41, 3},
};
// Registers each national row as its own test. Worked numbers: step 3 costs 0.30 a minute, and
// seconds are charged by tenths of a minute rounded up. So 61 s and 66 s both become 1.1 minutes
// (0.33), and 67 s becomes 1.2 minutes (0.36). Zero seconds still costs a minute here. The
// differentiated carrier 31 instead charges 0 s as nothing and 1 s as one tenth (0.02 of 0.20). On
// Saturday, 60 s gives exactly 0.05005, which is kept at 0.0500, while 61 s gives 0.055055 and
// becomes 0.0551.
INSTANTIATE_TEST_SUITE_P(Nacional, Tarifacao, ::testing::ValuesIn(Nacionais));

// Carrier 21: group 1 discount window 20 to 6; group 2 limits 0000/2359; the last
// tarddi row (carrier 41, group 9) gives the rates of unmatched groups.
const Caso Internacionais[] = {
    {"one-digit key stays I, 60 s", "0021112125551234", Segunda, "1400", 60, "I", "1.5000", 8001, 21, 1},
    {"61 s add a tenth", "0021112125551234", Segunda, "1400", 61, "I", "1.6200", 8001, 21, 1},
    {"120 s", "0021112125551234", Segunda, "1400", 120, "I", "2.7000", 8001, 21, 1},
    {"21:15 is in the discount", "0021112125551234", Segunda, "2115", 61, "I", "1.0800", 8001, 21, 1},
    {"05:30 is in the discount", "0021112125551234", Segunda, "0530", 60, "I", "1.0000", 8001, 21, 1},
    {"06:00 is out of it", "0021112125551234", Segunda, "0600", 60, "I", "1.5000", 8001, 21, 1},
    {"Sunday is reduced", "0021112125551234", Domingo, "1400", 60, "I", "1.0000", 8001, 21, 1},
    {"holiday is reduced", "0021112125551234", Natal, "1400", 60, "I", "1.0000", 8001, 21, 1},
    {"two-digit key gives A", "00215433334444", Segunda, "1400", 60, "A", "1.6000", 8002, 21, 2},
    {"number ending at the key is I", "002154", Segunda, "1400", 60, "I", "1.6000", 8002, 21, 2},
    {"longest key wins", "002154111234567", Segunda, "1400", 60, "A", "1.5000", 8003, 21, 1},
    {"country not found", "00219912345", Segunda, "1400", 66, "N", "3.2000", 9997, 21, 15},
    {"group 0 becomes 15", "00213511234", Segunda, "1400", 60, "A", "3.0000", 8004, 21, 15},
    {"group above 15 becomes 15", "00413511234", Segunda, "1400", 60, "A", "3.0000", 8004, 41, 15},
    {"differentiated carrier uses GRUPO2", "004112125551234", Segunda, "1400", 60, "I", "3.0000", 8001, 41,
     2},
    {"unknown carrier falls back to 21", "0099112125551234", Segunda, "1400", 60, "I", "1.5000", 8001, 21, 1},
    {"carrier 23 rates", "0023112125551234", Segunda, "2200", 61, "I", "0.9700", 8001, 23, 1},
    {"000 service", "0001234", Segunda, "1400", 300, "T", "0.0000", 9998, -1, -1},
};
// Worked numbers for carrier 21, group 1: the first minute is 1.50 and each further tenth adds
// 0.12. So 61 s costs 1.62 and 120 s costs 1.50 + 10 × 0.12 = 2.70. Inside the discount, 60 s
// costs 1.00 and 61 s costs 1.08. The "000" row leaves carrier and step unchecked and expects a
// zero price.
INSTANTIATE_TEST_SUITE_P(Internacional, Tarifacao, ::testing::ValuesIn(Internacionais));

// Local carrier 15: pulse 0.12, VC1 0.06, VC1 SMC 0.04, VC1 SME 0.05, VC1 SMP 0.055, conurbation 0.09.
const Caso Locais[] = {
    {"240 s pulse, 0 s", "33334444", Segunda, "1000", 0, "1", "0.1200", 100, 15, -1},
    {"240 s pulse, 69 s", "33334444", Segunda, "1000", 69, "1", "0.1200", 100, 15, -1},
    {"240 s pulse, 70 s", "33334444", Segunda, "1000", 70, "1", "0.2400", 100, 15, -1},
    {"240 s pulse, 309 s", "33334444", Segunda, "1000", 309, "1", "0.2400", 100, 15, -1},
    {"240 s pulse, 310 s", "33334444", Segunda, "1000", 310, "1", "0.3600", 100, 15, -1},
    {"240 s pulse, 549 s", "33334444", Segunda, "1000", 549, "1", "0.3600", 100, 15, -1},
    {"240 s pulse, 550 s", "33334444", Segunda, "1000", 550, "1", "0.4800", 100, 15, -1},
    {"pulse 0: one charge per call", "33334444", Sabado, "1000", 600, "1", "0.1200", 100, 15, -1},
    {"no band of the day costs 1.00", "33334444", Domingo, "1000", 60, "1", "1.0000", 100, 15, -1},
    {"unknown prefix is type 1", "31234567", Segunda, "1000", 60, "1", "0.1200", 100, 15, -1},
    {"prefix of an unknown class is type 1", "22221234", Segunda, "1000", 60, "1", "0.1200", 101, 15, -1},
    {"mobile 10 s charged as 30 s", "98765432", Segunda, "1000", 10, "5", "0.3000", 100, 15, -1},
    {"mobile 31 s", "98765432", Segunda, "1000", 31, "5", "0.3600", 100, 15, -1},
    {"mobile with 10% discount", "98765432", Sabado, "1000", 60, "5", "0.5400", 100, 15, -1},
    {"class 7 in its band", "77771234", Segunda, "1000", 10, "7", "0.2500", 100, 15, -1},
    {"class 7 out of its band", "77771234", Segunda, "2100", 10, "7", "1.0000", 100, 15, -1},
    {"class 8 without bands", "88881234", Segunda, "1000", 10, "8", "1.0000", 100, 15, -1},
    {"class 2", "66661234", Segunda, "1000", 10, "2", "0.2000", 100, 15, -1},
    {"regional with the prefix pulse", "55551234", Segunda, "1000", 121, "3", "0.2400", 101, 15, -1},
    {"regional of 0 s", "55551234", Segunda, "1000", 0, "3", "0.0000", 101, 15, -1},
    {"regional prefix pulse 0: one charge", "55561234", Segunda, "1000", 500, "3", "0.1200", 101, 15, -1},
    // 0.09 x 1.2 = 0.108 a minute: a pulse of 0.12 lasts 66.67 -> 67 s.
    {"conurbation 0 s is one pulse", "44441234", Segunda, "1000", 0, "4", "0.1200", 102, 15, -1},
    {"conurbation 67 s", "44441234", Segunda, "1000", 67, "4", "0.1200", 102, 15, -1},
    {"conurbation 68 s", "44441234", Segunda, "1000", 68, "4", "0.2400", 102, 15, -1},
    {"conurbation 135 s", "44441234", Segunda, "1000", 135, "4", "0.3600", 102, 15, -1},
    // Saturday: no band, no factor row for the default name: factor 1, pulse of 80 s.
    {"conurbation without factor, 80 s", "44441234", Sabado, "1000", 80, "4", "0.1200", 102, 15, -1},
    {"conurbation without factor, 81 s", "44441234", Sabado, "1000", 81, "4", "0.2400", 102, 15, -1},
};
// Pulse thresholds in the rows: up to 69 s is one 0.12 pulse. A second pulse starts at 70 s and
// another every 240 s after it, at 310 s and 550 s. Types come from the local prefix classes, and
// any unknown prefix or class falls back to type 1.
INSTANTIATE_TEST_SUITE_P(Local, Tarifacao, ::testing::ValuesIn(Locais));

// Special numbers, and numbers starting with 90 that are classed as collect calls. These rows
// expect no carrier or step check. Exact specials must match the whole number, while "10299" is
// priced through the prefix "102".
const Caso Outros[] = {
    {"special per call", "1234", Segunda, "1000", 300, "P", "0.5000", 100, -1, -1},
    {"special free", "190", Segunda, "1000", 300, "P", "0.0000", 100, -1, -1},
    {"special by prefix, 61 s", "10299", Segunda, "1000", 61, "P", "1.0000", 100, -1, -1},
    {"special by prefix, 60 s", "10299", Segunda, "1000", 60, "P", "0.5000", 100, -1, -1},
    {"special by prefix, 0 s", "10299", Segunda, "1000", 0, "P", "0.0000", 100, -1, -1},
    {"exact search needs the whole number", "12345", Segunda, "1000", 60, "1", "0.1200", 100, 15, -1},
    {"search mode 3 is never used", "40041234", Segunda, "1000", 60, "1", "0.1200", 100, 15, -1},
    {"local collect call", "909033334444", Segunda, "1000", 60, "C", "0.0000", 100, -1, -1},
    {"national collect call", "90211934567890", Segunda, "1000", 60, "C", "0.0000", 101, -1, -1},
    {"collect call not found", "90218512345678", Segunda, "1000", 60, "C", "0.0000", 9995, -1, -1},
};
// Together with the three suites above, every row of every table runs the same
// `ClassifiesAndPricesExactly` body.
INSTANTIATE_TEST_SUITE_P(Especial, Tarifacao, ::testing::ValuesIn(Outros));

using MotorTarifaTest = quelta::teste::MotorTeste;

// Day types as the engine reports them: 0 for a weekday, 1 for Saturday, 2 for Sunday or a
// holiday. The three literal dates are expected to give 2, 0 and 1, so a holiday counts as type 2
// whatever weekday it falls on.
TEST_F(MotorTarifaTest, DayTypes)
{
    const struct
    {
        QString data;
        int tipo;
    } casos[] = {{Segunda, 0},
                 {Sabado, 1},
                 {Domingo, 2},
                 {Natal, 2},
                 {QStringLiteral("01/01/26"), 2},
                 {QStringLiteral("02/01/26"), 0},
                 {QStringLiteral("03/01/26"), 1}};
    for (const auto& c : casos) {
        ResultadoTarifa r;
        // `TipoDoDia` writes only into `r.TipoDia`. ASSERT stops the loop at the first date the
        // engine rejects.
        ASSERT_TRUE(motor->TipoDoDia(DataDeTexto(c.data), &r).ok());
        EXPECT_EQ(r.TipoDia, c.tipo) << c.data.toStdString();
    }
    ResultadoTarifa r;
    // A default-constructed QDate is invalid, and pricing must report an error rather than return
    // a price.
    EXPECT_FALSE(motor->TarifaChamada(QStringLiteral("33334444"), QDate(), Horario::de(10, 0), 60, &r).ok());
}

// Each call starts from nothing: what a previous call found never shows in the next one's result.
TEST_F(MotorTarifaTest, EachCallGetsAFreshResult)
{
    // The special number fills in `DescricaoEspecial`. The later calls reuse `r` to show that no
    // leftover field survives a new `tarifa()` result.
    ResultadoTarifa r = tarifa(QStringLiteral("1234"), Segunda, QStringLiteral("1000"), 300);
    ASSERT_EQ(r.DescricaoEspecial, QStringLiteral("CHAMADA FIXA"));
    r = tarifa(QStringLiteral("0211934567890"), Segunda, QStringLiteral("1000"), 60);
    ASSERT_EQ(r.PrestadoraChamada, 21);
    ASSERT_EQ(r.DegrauChamada, 3);
    // A collect call prices nothing and names no carrier, step or special number.
    r = tarifa(QStringLiteral("909033334444"), Segunda, QStringLiteral("1000"), 60);
    EXPECT_EQ(r.TipoChamada, TipoChamada::Cobrar);
    EXPECT_EQ(r.ValorChamada, Money());
    // Zero here, not the 21 and 3 that the previous national call produced.
    EXPECT_EQ(r.PrestadoraChamada, 0);
    EXPECT_EQ(r.DegrauChamada, 0);
    EXPECT_TRUE(r.DescricaoEspecial.isEmpty());
    EXPECT_TRUE(r.NumeroSemPrestadora.isEmpty());
    EXPECT_FALSE(r.temPrestadora);
}

TEST_F(MotorTarifaTest, LocalCarrierAndDefaultCarrierFallbacks)
{
    EXPECT_EQ(tarifa(QStringLiteral("33334444"), Segunda, QStringLiteral("1000"), 60).PrestadoraLocal, 15);
    // Without 21 an unknown code takes the first row; without a LOCAL carrier the local one is 15.
    sql(QStringLiteral("DELETE FROM tarprest WHERE P_CODIGO = 21"));
    // Removes the LOCAL service from carrier 15, so no row is tagged LOCAL while 21 is gone.
    sql(QStringLiteral("UPDATE tarprest SET P_SERVICOS = 'DDD' WHERE P_CODIGO = 15"));
    const ResultadoTarifa e = tarifa(QStringLiteral("0991934567890"), Segunda, QStringLiteral("1000"), 60);
    // The unknown carrier 99 cannot fall back to the deleted 21, so it takes the first remaining
    // row, 15, at its 0.30 rate.
    EXPECT_EQ(e.PrestadoraChamada, 15);
    EXPECT_EQ(e.PrestadoraLocal, 15);
    EXPECT_EQ(e.ValorChamada.toString(), QStringLiteral("0.3000"));
    // A LOCAL carrier further down the table becomes the local one.
    sql(QStringLiteral("UPDATE tarprest SET P_SERVICOS = 'local' WHERE P_CODIGO = 23"));
    const ResultadoTarifa local = tarifa(QStringLiteral("33334444"), Segunda, QStringLiteral("1000"), 60);
    EXPECT_EQ(local.PrestadoraChamada, 23);
    EXPECT_EQ(local.PrestadoraLocal, 23);
}

// With no carriers at all, classification and destination lookup still work. The local carrier
// still reports 15, but nothing that needs a carrier rate gets a price.
TEST_F(MotorTarifaTest, EmptyCarrierTableClassifiesWithoutPricing)
{
    sql(QStringLiteral("DELETE FROM tarprest"));
    const struct
    {
        const char* numero;
        const char* tipo;
        int numl;
    } casos[] = {{"0211934567890", "D", 101}, {"0211198765432", "D", 100}, {"0021112125551234", "I", 8001},
                 {"33334444", "1", 100},      {"44441234", "4", 102},      {"1234", "P", 100}};
    for (const auto& c : casos) {
        const ResultadoTarifa e = tarifa(QString::fromLatin1(c.numero), Segunda, QStringLiteral("1000"), 60);
        EXPECT_EQ(e.tipo(), QString::fromLatin1(c.tipo)) << c.numero;
        EXPECT_EQ(e.NumlDestino, c.numl) << c.numero;
        EXPECT_EQ(e.PrestadoraChamada, 0) << c.numero;
        EXPECT_EQ(e.PrestadoraLocal, 15) << c.numero;
        // Only the special number has a price of its own.
        EXPECT_EQ(e.ValorChamada.toString(), QString::fromLatin1(c.tipo[0] == 'P' ? "0.5000" : "0.0000"))
            << c.numero;
    }
}

// An empty CHAVE is expected to match any country digits no other key claims. So the "99" that the
// international table expects as N/9997 now becomes type I, code 8100, step 5.
TEST_F(MotorTarifaTest, EmptyCountryKeyCatchesEveryOtherCountry)
{
    sql(QStringLiteral("INSERT INTO tarcddi (PAIS, AREA, GRUPO, GRUPO2, CHAVE, DDI_NUM) "
                       "VALUES ('OUTROS PAISES', '', 5, 6, '', 8100)"));
    const ResultadoTarifa e = tarifa(QStringLiteral("00219912345"), Segunda, QStringLiteral("1400"), 60);
    EXPECT_EQ(e.tipo(), QStringLiteral("I"));
    EXPECT_EQ(e.NumlDestino, 8100);
    EXPECT_EQ(e.DegrauChamada, 5);
    EXPECT_EQ(e.ValorChamada.toString(), QStringLiteral("3.0000"));
}

TEST_F(MotorTarifaTest, ConurbationWithoutAUsablePulse)
{
    // A free conurbation minute: an endless pulse, one charge per call.
    sql(QStringLiteral("UPDATE tarprest SET P_DEGRDC = 0 WHERE P_CODIGO = 15"));
    // 1000 s on a conurbation call with a zero rate still costs exactly one 0.12 pulse.
    EXPECT_EQ(
        tarifa(QStringLiteral("44441234"), Segunda, QStringLiteral("1000"), 1000).ValorChamada.toString(),
        QStringLiteral("0.1200"));
    // A pulse shorter than half a second counts as one second.
    sql(QStringLiteral("UPDATE tarprest SET P_DEGRDC = 10, P_PRIMP = 0.0001 WHERE P_CODIGO = 15"));
    // Worked example: 0.0001 × 60 / (10 × 1.2) = 0.0005 s, which is raised to 1 s. So 100 s are
    // 100 pulses × 0.0001 = 0.0100.
    EXPECT_EQ(
        tarifa(QStringLiteral("44441234"), Segunda, QStringLiteral("1000"), 100).ValorChamada.toString(),
        QStringLiteral("0.0100"));
}

// Prices local calls by a stored type letter instead of classifying the digits. For example, the
// mobile-looking "98765432" stored as type 1 is charged as 70 s of pulses (0.24), and the fixed
// "33334444" stored as 5 pays the mobile 0.30.
TEST_F(MotorTarifaTest, StoredLocalCallsArePricedByTheirStoredType)
{
    const struct
    {
        const char* tipo;
        const char* numero;
        qint64 duracao;
        const char* valor;
    } casos[] = {{"1", "98765432", 70, "0.2400"},
                 {"5", "33334444", 10, "0.3000"},
                 {"3", "55551234", 121, "0.2400"},
                 {"4", "33334444", 68, "0.2400"},
                 {"8", "33334444", 10, "1.0000"}};
    for (const auto& c : casos) {
        // As batch repricing does it: the day type first, then the price of the stored class.
        ResultadoTarifa r;
        // `PrecoLocal` receives the type both as an argument and inside `r`, so `r.tipo()`
        // afterwards must still read back the stored letter.
        r.TipoChamada = tipoDeLetra(QString::fromLatin1(c.tipo));
        // Called before `PrecoLocal` because the local bands depend on `r.TipoDia`. A skipped call
        // leaves the day type at its default.
        ASSERT_TRUE(motor->TipoDoDia(DataDeTexto(Segunda), &r).ok());
        ASSERT_TRUE(
            motor->PrecoLocal(r.TipoChamada, QString::fromLatin1(c.numero), Horario::de(10, 0), c.duracao, &r).ok());
        EXPECT_EQ(r.ValorChamada.toString(), QString::fromLatin1(c.valor)) << c.tipo;
        EXPECT_EQ(r.tipo(), QString::fromLatin1(c.tipo));
        // Every stored class is expected to be charged to local carrier 15.
        EXPECT_EQ(r.PrestadoraChamada, 15);
    }
}

// A non-zero code is named from its own table and kept. With code 0, the name and often a new code
// are found from the digits. For example, "3333" becomes SAO PAULO with 100, while "1133334444-2"
// is named but its code stays 0. Unknown destinations are named "N/C:" followed by the code or the
// digits, and `erro` stays ok.
TEST_F(MotorTarifaTest, DestinationNames)
{
    const struct
    {
        int numl;
        const char* tipo;
        const char* numero;
        const char* sentido;
        const char* nome;
        int numlDepois;
    } casos[] = {
        {101, "D", "0211133334444", "S", "CLIENTE BOM", 101},
        {101, "D", "0211934567890", "S", "CAMPINAS", 101},
        {8003, "A", "002154111234567", "S", "BUENOS AIRES - ARGENTINA", 8003},
        {8001, "I", "0021112125551234", "S", " - ESTADOS UNIDOS", 8001},
        {9995, "L", "0218512345678", "S", "N/C:  9995", 9995},
        {9997, "N", "00219912345", "S", "N/C:  9997", 9997},
        {0, "E", "0", "E", "SAO PAULO", 100},
        {0, "1", "021", "S", "N/C:  0", 0},
        {0, "E", "3333", "E", "SAO PAULO", 100},
        {0, "E", "1133334444-2", "E", "CLIENTE BOM", 0},
        {0, "E", "01934567890", "E", "CAMPINAS", 101},
        {0, "E", "0099999", "E", "Cod DDI N/C: 0099999", 9997},
        {0, "E", "31234567", "E", "N/C: 31234567", 9995},
        {0, "", "", "", "N/C:  0", 0},
    };
    for (const auto& c : casos) {
        ErroBanco erro;
        const Destino d = motor->NomeDestino(c.numl, tipoDeLetra(QString::fromLatin1(c.tipo)),
                                             QString::fromLatin1(c.numero), QString::fromLatin1(c.sentido),
                                             QString(), &erro);
        EXPECT_TRUE(erro.ok());
        EXPECT_EQ(d.nome, QString::fromLatin1(c.nome)) << c.numero;
        EXPECT_EQ(d.numl, c.numlDepois) << c.numero;
    }
    // For a special number, the name comes from the special table (POLICIA for 190) rather than
    // from a location.
    const ResultadoTarifa r = tarifa(QStringLiteral("190"), Segunda, QStringLiteral("1000"), 10);
    EXPECT_EQ(motor->NomeDestinoDaChamada(r, QStringLiteral("190"), QStringLiteral("S")).nome,
              QStringLiteral("POLICIA"));
}

// `NomeNumero` works from the digits alone, for both international keys and national area codes.
// Unknown international digits come back as "Cod DDI N/C:" with code 9997, and unknown national
// digits as "N/C:" with 9995.
TEST_F(MotorTarifaTest, NamesFromTheDigitsAlone)
{
    const struct
    {
        const char* numero;
        const char* nome;
        int numl;
    } casos[] = {
        {"005411555", "ARGENTINA", 8003}, {"00543", "ARGENTINA", 8002}, {"0099", "Cod DDI N/C: 0099", 9997},
        {"33334444", "SAO PAULO", 100},   {"071", "SALVADOR", 300},     {"01412345", "N/C:  7000", 7000},
        {"0851234", "N/C: 0851234", 9995}};
    for (const auto& c : casos) {
        const Destino d = motor->NomeNumero(QString::fromLatin1(c.numero));
        EXPECT_EQ(d.nome, QString::fromLatin1(c.nome)) << c.numero;
        EXPECT_EQ(d.numl, c.numl) << c.numero;
    }
}

// A static helper, run without a fixture or database. It answers "S" or "N" by prefix and length:
// "0021154" is short while "00211541" is complete, "102" is complete even with trailing spaces,
// and the empty string is "N".
TEST(NumeroCompleto, ByPrefixAndLength)
{
    const struct
    {
        const char* numero;
        const char* completo;
    } casos[] = {{"0021154", "N"},  {"00211541", "S"},     {"0211912", "N"},     {"02119123", "S"},
                 {"02121234", "N"}, {"021212345678", "S"}, {"02121234567", "N"}, {"10", "N"},
                 {"102", "S"},      {"102   ", "S"},       {"333444", "N"},      {"3334444", "S"},
                 {"", "N"}};
    for (const auto& c : casos)
        EXPECT_EQ(MotorTarifa::NumeroCompleto(QString::fromLatin1(c.numero)), QString::fromLatin1(c.completo))
            << c.numero;
}

} // namespace

namespace {

// Prices whose exact value ends in a 5 at the fifth decimal: every formula
// rounds once, to the fourth place, ties to even.
struct Empate
{
    const char* descricao;
    // An SQL script run on the fixture database before the call. It may hold several statements
    // separated by semicolons.
    const char* ajuste;
    const char* numero;
    // Literal date text here, unlike the day constants used by the first suite.
    const char* data;
    const char* hora;
    qint64 duracao;
    const char* valor;
};

// Gives gtest a readable name when a rounding row fails.
std::ostream& operator<<(std::ostream& os, const Empate& e)
{
    return os << e.descricao;
}

class Arredondamento : public quelta::teste::MotorTeste, public ::testing::WithParamInterface<Empate>
{
};

TEST_P(Arredondamento, TiesGoToEven)
{
    const Empate& c = GetParam();
    // ASSERT stops the row if the script fails, since the price would otherwise be checked against
    // unmodified rates.
    ASSERT_TRUE(banco.executaScript(QString::fromLatin1(c.ajuste)).ok());
    const ResultadoTarifa e = tarifa(QString::fromLatin1(c.numero), QString::fromLatin1(c.data),
                                  QString::fromLatin1(c.hora), c.duracao);
    // Uses `toString()` without a digit count, so the expected strings rely on its output having
    // four decimals.
    EXPECT_EQ(e.ValorChamada.toString(), QString::fromLatin1(c.valor));
}

// Worked ties: one DDI tenth of 0.0005 is 0.00005, giving 0.0000 and a price of 1.5000. Three
// tenths (73 s) are 0.00015, giving 0.0002 and 1.5002. A discount of 12.5% on 0.0020 leaves
// 0.00175, which becomes 0.0018. Three specials at 0.33333 are 0.99999, shown as 1.0000. Rounding
// happens once on the total, not on each unit.
const Empate Empates[] = {
    {"DDI further unit 0.00005", "UPDATE tarddi SET DDI_NADC = 0.0005 WHERE DDI_PRESTA = 21 AND DDI_DG = 1",
     "0021112125551234", "16/12/2024", "1400", 61, "1.5000"},
    {"DDI three units 0.00015", "UPDATE tarddi SET DDI_NADC = 0.0005 WHERE DDI_PRESTA = 21 AND DDI_DG = 1",
     "0021112125551234", "16/12/2024", "1400", 73, "1.5002"},
    {"DDI first minute 1.00005", "UPDATE tarddi SET DDI_NPMIN = 1.00005 WHERE DDI_PRESTA = 21 AND DDI_DG = 1",
     "0021112125551234", "16/12/2024", "1400", 60, "1.0000"},
    {"discount 12.5% of 0.0020",
     "UPDATE tarlocal SET L_DESC = 12.5 WHERE L_TARIFA = '5' AND L_TIPO = 1;\n"
     "UPDATE tarprest SET P_CEL = 0.0004 WHERE P_CODIGO = 15;",
     "98765432", "14/12/2024", "1000", 10, "0.0018"},
    {"special 3 x 0.33333", "UPDATE tarespc SET VALOR = 0.33333 WHERE TELEFONE = '102'", "10299",
     "16/12/2024", "1000", 121, "1.0000"},
    {"special 1 x 0.00005", "UPDATE tarespc SET VALOR = 0.00005 WHERE TELEFONE = '102'", "10299",
     "16/12/2024", "1000", 60, "0.0000"},
    {"special 3 x 0.00005", "UPDATE tarespc SET VALOR = 0.00005 WHERE TELEFONE = '102'", "10299",
     "16/12/2024", "1000", 121, "0.0002"},
    {"differentiated one tenth of 0.0005", "UPDATE tarprest SET P_ESTADON = 0.0005 WHERE P_CODIGO = 31",
     "0311934567890", "16/12/2024", "1000", 1, "0.0000"},
    {"differentiated two tenths of 0.0005", "UPDATE tarprest SET P_ESTADON = 0.0005 WHERE P_CODIGO = 31",
     "0311934567890", "16/12/2024", "1000", 7, "0.0001"},
    {"differentiated three tenths of 0.0005", "UPDATE tarprest SET P_ESTADON = 0.0005 WHERE P_CODIGO = 31",
     "0311934567890", "16/12/2024", "1000", 13, "0.0002"},
    // 0.0001 x 60 / (0.002 x 1.2) = 2.5 s, rounded to 2: 5 s are 3 pulses.
    {"conurbation pulse of 2.5 s",
     "UPDATE tarprest SET P_PRIMP = 0.0001, P_DEGRDC = 0.002 WHERE P_CODIGO = 15", "44441234", "16/12/2024",
     "1000", 5, "0.0003"},
};
// Registered separately from the `Tarifacao` suites, because each row first rewrites the rates it
// needs in the fixture database.
INSTANTIATE_TEST_SUITE_P(Formulas, Arredondamento, ::testing::ValuesIn(Empates));

} // namespace
