/*
 * Tests that CarregaConfig fills a Layout from the single config row, and that
 * ConfigAtiva::carregaTudo derives the running settings. NULLs, out-of-range values and a missing
 * row each get their own case. Each test starts from the BancoTeste database, changes config or
 * empresa through sql, loads, and checks the result. Fields the test does not set, such as ramal
 * {19, 4}, come from the fixture's own config row. A separate test pins how equipamentoDe reads
 * the EQUIP column.
 */
#include "capture/Layout.h"
#include "capture/ConfigAtiva.h"
#include "support/BancoTeste.h"

#include <gtest/gtest.h>

using namespace quelta;

namespace {

class LayoutTest : public quelta::teste::BancoTeste
{
};

TEST_F(LayoutTest, LoadsTheConfigRow)
{
    // fimsem = 1 sets horaNoFim, SADB 'A' sets the fixed route, and CABEC3 fills the third slot of
    // eliminados.
    sql(QStringLiteral("UPDATE config SET HORA_INI_POS = 3, SEG_FIM_TAM = 2, fimsem = 1, SADB = 'A', "
                       "CABEC3 = 'TOTAL', alarme_min = 15, DDDLOCAL = 21, senha_pos = 60, senha_tam = 4"));
    Layout l;
    ASSERT_TRUE(CarregaConfig(banco, &l).ok());
    EXPECT_EQ(l.ramal, (CampoBilhete{19, 4}));
    EXPECT_EQ(l.fone, (CampoBilhete{28, 20}));
    EXPECT_EQ(l.idEntrada, (CampoBilhete{58, 1}));
    EXPECT_EQ(l.idEntradaTexto, QStringLiteral("E"));
    EXPECT_TRUE(l.duracaoFormatada);
    EXPECT_EQ(l.dfSegundo, (CampoBilhete{55, 2}));
    EXPECT_EQ(l.horaIni.pos, 3);
    EXPECT_EQ(l.segFim.tam, 2);
    EXPECT_TRUE(l.horaNoFim);
    EXPECT_EQ(l.rotaFixa, QLatin1Char('A'));
    EXPECT_TRUE(l.rotaFixaSaida());
    EXPECT_EQ(l.eliminados[0], QStringLiteral("DATA"));
    EXPECT_EQ(l.eliminados[2], QStringLiteral("TOTAL"));
    EXPECT_EQ(l.alarmeMinutos, 15);
    EXPECT_EQ(l.dddLocal, 21);
    EXPECT_EQ(l.senha, (CampoBilhete{60, 4}));
}

TEST_F(LayoutTest, NullsAndOddValuesReadAsNoFieldAndDefaults)
{
    // Every optional position is NULL, so its field reads as {0, 0} rather than failing the load.
    sql(QStringLiteral("UPDATE config SET POS_RAMAL = NULL, TAM_RAMAL = NULL, ID_ENTRADA_POS = NULL, "
                       "ID_ENTRADA_TEXTO = NULL, TAMDEL = NULL, senha_pos = NULL, fimsem = NULL, SADB = 'x', "
                       "COMANDO = NULL, CABEC1 = NULL, durform = NULL, POS_FONE = -5, EQUIP = NULL"));
    Layout l;
    ASSERT_TRUE(CarregaConfig(banco, &l).ok());
    EXPECT_EQ(l.ramal, (CampoBilhete{0, 0}));
    EXPECT_EQ(l.idEntrada.pos, 0);
    EXPECT_EQ(l.idEntradaTexto, QString());
    EXPECT_EQ(l.deslocamentoFone, 0);
    EXPECT_FALSE(l.horaNoFim);
    EXPECT_FALSE(l.duracaoFormatada);
    // An unrecognised SADB value 'x' reads as 'N'.
    EXPECT_EQ(l.rotaFixa, QLatin1Char('N'));
    EXPECT_EQ(l.emailAlarme, QString());
    EXPECT_EQ(l.eliminados[0], QString());
    // A negative position -5 is read as 0, the same as no field.
    EXPECT_EQ(l.fone.pos, 0);
    EXPECT_EQ(l.equipamento, captura::Equipamento::Pabx);
}

TEST_F(LayoutTest, MissingRowIsAnErrorAndKeepsTheOldLayout)
{
    Layout l;
    l.modelo = QStringLiteral("ANTIGO");
    sql(QStringLiteral("DELETE FROM config"));
    // Loading fails and leaves every field of the passed Layout as it was.
    EXPECT_FALSE(CarregaConfig(banco, &l).ok());
    EXPECT_EQ(l.modelo, QStringLiteral("ANTIGO"));
}

TEST_F(LayoutTest, RunningSettingsTakeTheirDefaults)
{
    struct Caso
    {
        QVariant final1, final2, integra, prestadora;
        int esperado1, esperado2;
        bool esperadoIntegra;
        const char* esperadaPrestadora;
    };
    // Zero or NULL end characters fall back to 13 and 10. 300 is rejected and gives 13, while 10
    // in the same row is kept. Only gera_integr = 1 enables integration, and a blank or NULL
    // provider reads as "21".
    const Caso casos[] = {
        {0, 0, 0, QStringLiteral("15"), 13, 10, false, "15"},
        {QVariant(), QVariant(), QVariant(), QVariant(), 13, 10, false, "21"},
        {3, 4, 1, QStringLiteral(" "), 3, 4, true, "21"},
        {300, 10, 2, QStringLiteral("31"), 13, 10, false, "31"},
    };
    for (const Caso& c : casos) {
        sql(QStringLiteral("UPDATE config SET char_final_1 = ?, char_final_2 = ?, gera_integr = ?"),
            {c.final1, c.final2, c.integra});
        sql(QStringLiteral("UPDATE empresa SET PRESTADORA_NACIONAL = ?"), {c.prestadora});
        ConfigAtiva config;
        ASSERT_TRUE(config.carregaTudo(banco).ok());
        EXPECT_EQ(config.caracterFinal1, c.esperado1);
        EXPECT_EQ(config.caracterFinal2, c.esperado2);
        EXPECT_EQ(config.geraIntegracao, c.esperadoIntegra);
        EXPECT_EQ(config.prestadoraNacional, QString::fromLatin1(c.esperadaPrestadora));
    }
}

} // namespace

TEST(Equipamento, OneReadingOfTheEquipColumn)
{
    using captura::Equipamento;
    const struct
    {
        QVariant valor;
        Equipamento esperado;
    } casos[] = {{QStringLiteral("P"), Equipamento::Pabx},          {QStringLiteral("p"), Equipamento::Pabx},
                 {QStringLiteral(" P "), Equipamento::Pabx},        {QStringLiteral(""), Equipamento::Pabx},
                 {QVariant(), Equipamento::Pabx},                    {QStringLiteral("I"), Equipamento::Identificador},
                 {QStringLiteral("i"), Equipamento::Identificador}, {QStringLiteral("X"), Equipamento::Identificador}};
    for (const auto& c : casos)
        EXPECT_EQ(captura::equipamentoDe(c.valor), c.esperado) << c.valor.toString().toStdString();
}
