/*
 * Tests SimuladorChamada, which gives the price of one minute with each carrier that serves a
 * destination, per day type and hour band, from the fixed origin Sp in "SP"; its static ordena and
 * economia; and CalculaChamada, the window's logic that checks the choices and builds the grids.
 * Simulador loads simulador.sql over the tariff fixture of MotorTeste and builds the simulator on
 * that database; Precos runs one band per Caso, and CalculaChamadaTest adds a fixed clock and a
 * recorder of messages. Several tests change a table with sql first and read the effect in the
 * prices.
 */
#include "data/TrataErro.h"
#include "support/MensagensGravadas.h"
#include "tariff/MotorTeste.h"
#include "tools/CalculaChamada.h"
#include "tools/SimuladorChamada.h"

#include <QFile>

#include <ostream>

using namespace quelta;

namespace {

// City codes (numl) that the fixture data refers to.
constexpr int Sp = 100, Campinas = 101, Guarulhos = 102, Rio = 200, Niteroi = 201, Feira = 301;

class Simulador : public quelta::teste::MotorTeste
{
protected:
    // The script runs only after the base fixture has built the database, and the simulator is
    // built last on the filled tables.
    void SetUp() override
    {
        MotorTeste::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        QFile f(QStringLiteral(QUELTA_SOURCE_DIR "/tests/fixtures/simulador.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const ErroBanco e = banco.executaScript(QString::fromUtf8(f.readAll()));
        ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
        simulador = std::make_unique<SimuladorChamada>(banco);
    }

    // The origin is always Sp in "SP"; a failed call is reported but the possibly empty list is
    // still returned.
    QList<FaixaSimulada> compara(const DestinoSimulado& d, int tipoDia, QList<int> horas)
    {
        QList<FaixaSimulada> r;
        const ErroBanco e = simulador->compara({Sp, QStringLiteral("SP")}, d, tipoDia, horas, &r);
        EXPECT_TRUE(e.ok()) << e.descricao.toStdString();
        return r;
    }

    // Same fields as destino below: a national destination by city code, state and whether it is a
    // mobile line.
    static DestinoSimulado cidade(int numl, const char* uf, bool celular = false)
    {
        DestinoSimulado d;
        d.numl = numl;
        d.uf = QString::fromLatin1(uf);
        d.celular = celular;
        return d;
    }

    // "carrier=price ..." of one band, in carrier order.
    static QString precos(const FaixaSimulada& f)
    {
        QStringList s;
        for (const PrecoSimulado& p : f.precos)
            s << QStringLiteral("%1=%2").arg(p.prestadora).arg(p.valor.toString(4));
        return s.join(QLatin1Char(' '));
    }

    std::unique_ptr<SimuladorChamada> simulador;
};

// tipoDia 0 is a weekday and 1 a Saturday, going by the case descriptions; hora picks one band.
struct Caso
{
    const char* descricao;
    DestinoSimulado destino;
    int tipoDia;
    int hora;
    const char* precos;
};

// Lets googletest print a case by its description.
std::ostream& operator<<(std::ostream& os, const Caso& c)
{
    return os << c.descricao;
}

class Precos : public Simulador, public ::testing::WithParamInterface<Caso>
{
};

TEST_P(Precos, OneMinuteWithEveryCarrierThatServesTheDestination)
{
    const Caso& c = GetParam();
    // One hour asked, so exactly one band comes back.
    const QList<FaixaSimulada> r = compara(c.destino, c.tipoDia, {c.hora});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(precos(r.first()), QString::fromLatin1(c.precos));
}

DestinoSimulado destino(int numl, const char* uf, bool celular = false)
{
    DestinoSimulado d;
    d.numl = numl;
    d.uf = QString::fromLatin1(uf);
    d.celular = celular;
    return d;
}

// Only the international flag and country code are set; numl and uf stay at their defaults.
DestinoSimulado exterior(int ddiNum)
{
    DestinoSimulado d;
    d.internacional = true;
    d.ddiNum = ddiNum;
    return d;
}

// Test names are "caso" plus the index, as the descriptions hold spaces and accents.
INSTANTIATE_TEST_SUITE_P(
    Simulador, Precos,
    ::testing::Values(
        // Step 3 without a factor row: the bare minute for 15 and 21; 41 by state at normal hours.
        Caso{"Campinas, weekday 10h", destino(Campinas, "SP"), 0, 10, "15=0.3000 21=0.3000 41=0.2000"},
        Caso{"Campinas, Saturday: 41 reduced", destino(Campinas, "SP"), 1, 10, "15=0.3000 21=0.3000 41=0.1000"},
        // Step 4 to another state: 21 under factor 1.1; 23 has inter-capital steps, its rate
        // is the price (no band factor); 31 by state, normal then reduced.
        Caso{"Rio, weekday 10h", destino(Rio, "RJ"), 0, 10, "21=0.4400 23=0.2500 31=0.3000"},
        Caso{"Rio, weekday 21h", destino(Rio, "RJ"), 0, 21, "21=0.4000 23=0.2500 31=0.1500"},
        // Mobile in another state, step 6: 23's region rate reaches steps 5 and 6 too.
        Caso{"Feira de Santana mobile", destino(Feira, "BA", true), 0, 10, "21=0.7000 23=3.5000 31=0.8000"},
        // Same area code: local. Class 4 is a minute under the step-0 factor (1.2 x 0.09),
        // not the engine's pulses; 41 prices class 4 as a fixed line in the state.
        Caso{"Guarulhos, local class 4", destino(Guarulhos, "SP"), 0, 10, "15=0.1080 21=0.1080 41=0.2000"},
        Caso{"Sao Paulo mobile, class 5", destino(Sp, "SP", true), 0, 10, "15=0.6000 21=0.6000 41=0.6000"},
        // International: group from GRUPO (conventional) or GRUPO2; 41 has no row for group 2
        // and gets the last row's normal price.
        Caso{"Buenos Aires", exterior(8003), 0, 10, "21=1.5000 23=1.4000 41=3.0000"},
        Caso{"Buenos Aires at night: discount window", exterior(8003), 0, 22, "21=1.0000 23=0.9000 41=3.0000"}),
    [](const auto& info) { return "caso" + std::to_string(info.index); });

// The simulator charges whole pulses by ceil(seconds / pulse): 60 / 100 rounds up to 1 pulse,
// 0.12; the engine gives the same 60-second call 0.36, three pulses of 0.12.
TEST_F(Simulador, LocalPulsesHaveNoEarlySecondPulse)
{
    // With 100-second pulses the engine charges a 60-second call three pulses (60 + 100 + 170);
    // the simulator charges ceil(60 / 100) = 1.
    sql(QStringLiteral("UPDATE tarlocal SET L_PULSO = 100 WHERE L_TARIFA = '1' AND L_TIPO = 0"));
    const QList<FaixaSimulada> r = compara(cidade(Sp, "SP"), 0, {10});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(precos(r.first()), QStringLiteral("15=0.1200 21=0.1200 41=0.2000"));
    EXPECT_EQ(tarifa(QStringLiteral("33331234"), quelta::teste::Segunda, QStringLiteral("1000"), 60)
                  .ValorChamada.toString(),
              QStringLiteral("0.3600"));
}

// Asking all 24 hours gives one band per hour, in order, each with three carriers; melhor is the
// index of the cheapest in precos.
TEST_F(Simulador, AllBandsGiveOneRowPerBandWithOneCheapestCarrier)
{
    QList<int> horas;
    for (int h = 0; h < 24; ++h)
        horas << h;
    const QList<FaixaSimulada> r = compara(cidade(Campinas, "SP"), 0, horas);
    ASSERT_EQ(r.size(), 24);
    for (int h = 0; h < 24; ++h) {
        EXPECT_EQ(r[h].hora, h);
        ASSERT_EQ(r[h].precos.size(), 3);
        EXPECT_EQ(r[h].melhor, 2) << precos(r[h]).toStdString(); // 41 by state is the cheapest all day
    }
    EXPECT_EQ(r[8].texto(), QStringLiteral("08:00 - 08:59"));
}

// At 10h carriers 23 and 31 both cost 0.25; melhor keeps the earlier one, index 1; at 21h carrier
// 31 alone is cheapest, index 2, and ordena puts 23 first and marks only it.
TEST_F(Simulador, TiesMarkTheLeftCarrier)
{
    sql(QStringLiteral("UPDATE tarprest SET P_OESTADON = 0.25 WHERE P_CODIGO = 31"));
    const QList<FaixaSimulada> r = compara(cidade(Rio, "RJ"), 0, {10, 21});
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(precos(r[0]), QStringLiteral("21=0.4400 23=0.2500 31=0.2500"));
    EXPECT_EQ(r[0].melhor, 1);
    EXPECT_EQ(r[1].melhor, 2);
    const QList<LinhaComparacao> linhas = SimuladorChamada::ordena(r[0]);
    EXPECT_EQ(linhas[0].preco.prestadora, 23);
    EXPECT_TRUE(linhas[0].melhor);
    EXPECT_EQ(linhas[1].preco.prestadora, 31);
    EXPECT_FALSE(linhas[1].melhor);
}

// The saving is how much dearer the dearest carrier is, in percent: 0.44 / 0.25 = 1.76 gives
// 76.00, 0.44 / 0.30 gives 46.67, and the dearest itself 0.00.
TEST_F(Simulador, SortedCheapestFirstWithTheLargestSaving)
{
    const QList<FaixaSimulada> r = compara(cidade(Rio, "RJ"), 0, {10});
    ASSERT_EQ(r.size(), 1);
    QStringList linhas;
    for (const LinhaComparacao& l : SimuladorChamada::ordena(r.first()))
        linhas << QStringLiteral("%1 %2 %3").arg(l.preco.prestadora).arg(l.preco.valor.toString(4),
                                                                        l.economia->toString(2));
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("23 0.2500 76.00"), QStringLiteral("31 0.3000 46.67"),
                                   QStringLiteral("21 0.4400 0.00")}));
}

// A zero price against a non-zero dearest gives no saving at all, while zero against zero gives
// 0.00; 1.00 / 0.3333 gives 200.03.
TEST(EconomiaSimulador, SavingAgainstTheDearestCarrier)
{
    const struct
    {
        const char* maior;
        const char* valor;
        const char* economia; // nullptr: none
    } casos[] = {{"0.44", "0.25", "76.00"}, {"0.44", "0.44", "0.00"}, {"1.00", "0.3333", "200.03"},
                 {"0.30", "0", nullptr},    {"0", "0", "0.00"}};
    for (const auto& c : casos) {
        Money maior, valor;
        ASSERT_TRUE(Money::parse(QString::fromLatin1(c.maior), &maior));
        ASSERT_TRUE(Money::parse(QString::fromLatin1(c.valor), &valor));
        const std::optional<Money> e = SimuladorChamada::economia(maior, valor);
        if (c.economia)
            EXPECT_EQ(e.value_or(Money::fromInt(-1)).toString(2), QString::fromLatin1(c.economia)) << c.valor;
        else
            EXPECT_FALSE(e.has_value()) << c.valor;
    }
}

// No station in Niteroi, an unknown country, no DDD step price for any carrier, and no row for the
// origin in taresbr each yield an empty result rather than an error.
TEST_F(Simulador, MissingStationsOrCarriersGiveNoResult)
{
    EXPECT_TRUE(compara(cidade(Niteroi, "RJ"), 0, {10}).isEmpty());
    EXPECT_TRUE(compara(exterior(9999), 0, {10}).isEmpty());
    sql(QStringLiteral("UPDATE tarprest SET P_DDD01 = 0, P_DDD02 = 0, P_DDD03 = 0"));
    EXPECT_TRUE(compara(cidade(Rio, "RJ"), 0, {10}).isEmpty());
    sql(QStringLiteral("DELETE FROM taresbr WHERE NUML = 100"));
    EXPECT_TRUE(compara(exterior(8003), 0, {10}).isEmpty());
}

// ---- the window's logic -----------------------------------------------------------------------

class CalculaChamadaTest : public Simulador
{
protected:
    // The logic reads the database, reports through erros and takes the time from relogio; abre
    // runs once here and each test starts with ativa.
    void SetUp() override
    {
        Simulador::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        logica = std::make_unique<CalculaChamada>(banco, erros, relogio);
        logica->abre();
    }

    quelta::teste::MensagensGravadas mensagens;
    RelatorErros erros{mensagens, QString()};
    // Monday 16 December 2024, 14:30, unless a test moves it.
    RelogioFixo relogio{QDateTime(QDate(2024, 12, 16), QTime(14, 30))};
    std::unique_ptr<CalculaChamada> logica;
};

// Each ativa reads the clock again: Monday gives day 0 and band 14, Saturday the 14th day 1 at
// midnight, Sunday the 15th day 2 at 23:59, and 25 December day 3; the origin always comes from
// the company, SP and Sp.
TEST_F(CalculaChamadaTest, ActivationPicksTodayTheCurrentBandAndTheCompany)
{
    const struct
    {
        QDateTime agora;
        int dia;
        int faixa;
    } casos[] = {{QDateTime(QDate(2024, 12, 16), QTime(14, 30)), 0, 14},
                 {QDateTime(QDate(2024, 12, 14), QTime(0, 0)), 1, 0},
                 {QDateTime(QDate(2024, 12, 15), QTime(23, 59)), 2, 23},
                 {QDateTime(QDate(2024, 12, 25), QTime(8, 0)), 3, 8}};
    for (const auto& c : casos) {
        relogio.ajusta(c.agora);
        logica->ativa();
        EXPECT_EQ(logica->dia, c.dia) << c.agora.toString().toStdString();
        EXPECT_EQ(logica->faixa, c.faixa);
        EXPECT_EQ(logica->ufOrigem, QStringLiteral("SP"));
        EXPECT_EQ(logica->numlOrigem.value_or(-1), Sp);
    }
    EXPECT_EQ(logica->ufs(), (QStringList{QStringLiteral("BA"), QStringLiteral("RJ"), QStringLiteral("SP")}));
    EXPECT_EQ(logica->cidades(QStringLiteral("SP")).size(), 3);
    EXPECT_EQ(logica->areas(QStringLiteral("ARGENTINA")).at(0).texto, QStringLiteral("ARGENTINA"));
    EXPECT_EQ(logica->areas(QStringLiteral("ARGENTINA")).at(1).texto, QStringLiteral("BUENOS AIRES"));
}

// Each case resets the choices and breaks one more thing, so the first failing check shows its own
// message and focus; with nothing broken the first gap is the destination state.
TEST_F(CalculaChamadaTest, ChecksInOrder)
{
    logica->ativa();
    const struct
    {
        std::function<void(CalculaChamada&)> prepara;
        const char* mensagem;
        const char* foco;
    } casos[] = {
        {[](CalculaChamada& l) { l.ufOrigem.clear(); }, "Favor selecionar UF origem.", "cmbUfOrigem"},
        {[](CalculaChamada& l) { l.numlOrigem.reset(); }, "Favor selecionar Cidade origem.", "cmbCidOrigem"},
        {[](CalculaChamada& l) { l.internacional = true; }, "Favor selecionar o País.", "cmbPais"},
        {[](CalculaChamada&) {}, "Favor selecionar UF destino.", "cmbUfDestino"},
        {[](CalculaChamada& l) { l.ufDestino = QStringLiteral("RJ"); }, "Favor selecionar Cidade destino.",
         "cmbCidDestino"},
    };
    for (const auto& c : casos) {
        logica->ativa();
        logica->internacional = false;
        logica->ufDestino.clear();
        logica->numlDestino.reset();
        logica->pais.clear();
        c.prepara(*logica);
        mensagens.limpa();
        EXPECT_FALSE(logica->calcular()) << c.mensagem;
        EXPECT_EQ(mensagens.ultima().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
        EXPECT_EQ(logica->foco(), QString::fromLatin1(c.foco));
    }
}

// With one band the grid has a row per carrier, cheapest first, with comma decimals, and no column
// is marked; with all bands it has a column per carrier after the hour, so the cheapest at 10h,
// carrier 23, is column 2 and carrier 31 at 21h is column 3.
TEST_F(CalculaChamadaTest, GridOfOneBandAndOfAllBands)
{
    logica->ativa();
    logica->ufDestino = QStringLiteral("RJ");
    logica->numlDestino = Rio;
    logica->faixa = 10;
    ASSERT_TRUE(logica->calcular());
    EXPECT_EQ(logica->titulos(), CalculaChamada::TitulosUmaFaixa);
    const Registros uma = logica->tabela();
    ASSERT_EQ(uma.contagem(), 3);
    EXPECT_EQ(uma.linha(0), (QVariantList{QStringLiteral("23"), QStringLiteral("CAPITAIS VINTE E TRES"),
                                          QStringLiteral("0,2500"), QStringLiteral("76,00")}));
    EXPECT_EQ(uma.valor(2, 3).toString(), QStringLiteral("0,00"));
    EXPECT_EQ(logica->colunaMelhor(0), -1);

    logica->todosHorarios = true;
    ASSERT_TRUE(logica->calcular());
    EXPECT_EQ(logica->titulos(),
              (QStringList{QStringLiteral("Horário"), QStringLiteral("LONGA VINTE E UM"),
                           QStringLiteral("CAPITAIS VINTE E TRES"), QStringLiteral("DIFERENCIADA TRINTA E UM")}));
    EXPECT_EQ(logica->larguras(), (QList<int>{1250, 1320, 1320, 1320}));
    const Registros todas = logica->tabela();
    ASSERT_EQ(todas.contagem(), 24);
    EXPECT_EQ(todas.linha(10), (QVariantList{QStringLiteral("10:00 - 10:59"), QStringLiteral("0,4400"),
                                             QStringLiteral("0,2500"), QStringLiteral("0,3000")}));
    EXPECT_EQ(logica->colunaMelhor(10), 2);
    EXPECT_EQ(logica->colunaMelhor(21), 3);
}

// With no area chosen the country's own row is priced, where carrier 21's group gives 1.60 instead
// of the Buenos Aires prices.
TEST_F(CalculaChamadaTest, CountryWithoutAnAreaChosenTakesItsFirstArea)
{
    logica->ativa();
    logica->internacional = true;
    logica->pais = QStringLiteral("ARGENTINA");
    logica->faixa = 10;
    ASSERT_TRUE(logica->calcular());
    ASSERT_EQ(logica->resultado().size(), 1);
    // ARGENTINA itself (key 54): group 2 for 21, which costs 2.00 a first minute, reduced 1.60 all day.
    EXPECT_EQ(precos(logica->resultado().first()), QStringLiteral("21=1.6000 23=3.0000 41=3.0000"));
}

} // namespace
