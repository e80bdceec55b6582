/*
 * Tests for the reference-table maintenance screens built by ManutencaoReferencia: local prefixes,
 * national prefixes, countries, special numbers, cities, holidays and rates. They drive a
 * Manutencao object m through the ManutencaoTeste fixture: seed rows with raw SQL, open a
 * description with abre, fill boxes, search, click grid rows, and run insert, update or delete.
 * Each test then checks grid columns, box texts, button states, focus, and the messages and
 * questions recorded by mensagens. Most tests loop over a local array of cases under SCOPED_TRACE,
 * so a failure names its case. A last fixture built on MotorTeste checks that an update saved
 * through Manutencao changes the tariff engine's next result.
 */
#include "tariff/ManutencaoReferencia.h"

#include "MotorTeste.h"
#include "support/ManutencaoTeste.h"

#include <functional>

namespace quelta::teste {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace R = ManutencaoReferencia;
using Descricao = std::function<DescricaoManutencao()>;
using Carga = Manutencao::Carga;

// Messages are compared exactly, so these must match the screens' text character for character.
// Duplicada is the warning for a repeated key; Invalido is the warning for text in a number box.
const QString Duplicada = u"Tentativa de gravar um regitro já esta cadastrado."_s;
const QString Invalido = u"Tentativa de gravar um campo com dado invalido."_s;

// Two cities, numbered 1 and 2, loaded by SetUp and again for each search case. Tables that store
// NUML show the city name through it. For example, NUML 1 shows SAO PAULO in txtDescLocal.
const char* const Cidades =
    "INSERT INTO tarnoml (NUML, NOME, UF) VALUES (1, 'SAO PAULO', 'SP'), (2, 'SANTOS', 'SP')";

class ManutencaoReferenciaTest : public ManutencaoTeste
{
protected:
    // Runs the base setup before seeding the cities, so every test starts with exactly these two
    // rows in tarnoml.
    void SetUp() override
    {
        ManutencaoTeste::SetUp();
        sql(QString::fromLatin1(Cidades));
    }
};

// ---- search -----------------------------------------------------------------

TEST_F(ManutencaoReferenciaTest, SearchFiltersEachTableByItsBoxes)
{
    // nome labels the trace; descricao builds the screen; dados is the seed SQL; filtro holds the
    // boxes typed before searching; coluna picks the grid column compared; esperado is that column
    // top to bottom.
    const struct
    {
        const char* nome;
        Descricao descricao;
        const char* dados;
        Valores filtro;
        int coluna;
        QStringList esperado;
    } casos[] = {
        {"prefix as text anywhere",
         R::frmTARESLR,
         "INSERT INTO tareslr VALUES (2110, 1, '1', 0), (1100, 2, '4', 0), (3300, 1, '1', 0)",
         {{u"txtPrefixo"_s, u"11"_s}},
         0,
         {u"1100"_s, u"2110"_s}},
        {"local prefixes, no filter",
         R::frmTARESLR,
         "INSERT INTO tareslr VALUES (2110, 1, '1', 0), (1100, 7, '4', 0)",
         {},
         2,
         {QString(), u"SAO PAULO"_s}},
        {"national prefix",
         R::frmTARESBR,
         "INSERT INTO tarlocs VALUES ('21', 3, 1, ''), ('2111', 2, 1, ''), ('11', 1, 2, '')",
         {{u"txtPrefixo"_s, u"11"_s}},
         0,
         {u"11"_s, u"2111"_s}},
        {"country, case ignored",
         R::frmTARCDDI,
         "INSERT INTO tarcddi VALUES ('PORTUGAL', '', 0, 20, '351', 8004), ('Alemanha', '', 4, 4, '49', "
         "8010), "
         "('ARGENTINA', '', 2, 1, '54', 8002)",
         {{u"txtPais"_s, u"al"_s}},
         0,
         {u"Alemanha"_s, u"PORTUGAL"_s}},
        {"special numbers",
         R::frmTARESPC,
         "INSERT INTO tarespc VALUES ('190', 'POLICIA', 0, 1, 'C', 1), ('1234', 'FIXA', 0.5, 1, 'C', 1), "
         "('102', 'AUXILIO', 1.5, 1, 'M', 2)",
         {{u"txtTelefone"_s, u"2"_s}},
         2,
         {u"1,50"_s, u"0,50"_s}},
        {"cities by name",
         R::frmTARNOML,
         "INSERT INTO tarnoml (NUML, NOME, UF) VALUES (3, 'SAO CARLOS', 'SP')",
         {{u"txtCidade"_s, u"SAO"_s}},
         1,
         {u"SAO CARLOS"_s, u"SAO PAULO"_s}},
        {"holidays ordered by name",
         [this] { return R::frmTARFER(relogio); },
         "INSERT INTO tarfer VALUES (25, 12, 'NATAL'), (1, 1, 'CONFRATERNIZACAO'), (21, 4, 'TIRADENTES')",
         {},
         0,
         {u"1"_s, u"25"_s, u"21"_s}},
        {"holidays by name",
         [this] { return R::frmTARFER(relogio); },
         "INSERT INTO tarfer VALUES (25, 12, 'NATAL'), (1, 1, 'CONFRATERNIZACAO')",
         {{u"txtNome"_s, u"na"_s}},
         2,
         {u"NATAL"_s}},
        {"rates by step",
         R::frmTaxas,
         "INSERT INTO tartaxas VALUES (1, 'REDUZIDA', 0.5, 0.5, 0, 0), (2, 'NORMAL', 1.5, 2, 0, 0), "
         "(2, 'REDUZIDA', 0.5, 0.75, 0, 0)",
         {{u"txtDegrau"_s, u"2"_s}},
         3,
         {u"2"_s, u"0,75"_s}},
        {"rates by name alone",
         R::frmTaxas,
         "INSERT INTO tartaxas VALUES (1, 'REDUZIDA', 0.5, 0.5, 0, 0), (2, 'NORMAL', 1.5, 2, 0, 0), "
         "(2, 'REDUZIDA', 0.5, 0.75, 0, 0)",
         {{u"txtNome"_s, u"Reduz"_s}},
         0,
         {u"1"_s, u"2"_s}},
        {"rates by step and name",
         R::frmTaxas,
         "INSERT INTO tartaxas VALUES (1, 'REDUZIDA', 0.5, 0.5, 0, 0), (2, 'NORMAL', 1.5, 2, 0, 0), "
         "(2, 'REDUZIDA', 0.5, 0.75, 0, 0)",
         {{u"txtDegrau"_s, u"2"_s}, {u"txtNome"_s, u"RED"_s}},
         2,
         {u"0,5"_s}},
    };
    // Every case empties all tables and reloads the two cities, so a case sees only its own rows.
    // Otherwise "cities by name" would also find SAO CARLOS in later cases.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"tareslr", "tarlocs", "tarcddi", "tarespc", "tarfer", "tartaxas"})
            sql(u"DELETE FROM "_s + QString::fromLatin1(t));
        // tarnoml is emptied and reseeded on its own because it is not in the list above and one
        // case adds a third city.
        sql(u"DELETE FROM tarnoml"_s);
        sql(QString::fromLatin1(Cidades));
        sql(QString::fromUtf8(c.dados));
        // descricao is called per case; the holiday lambdas capture this so the screen is built
        // with the fixture's relogio.
        abre(c.descricao());
        preenche(c.filtro);
        // Cleared after filling the boxes, so only messages raised by pesquisa are counted below.
        mensagens.limpa();
        EXPECT_EQ(m->pesquisa(), Carga::Carregou);
        EXPECT_EQ(coluna(c.coluna), c.esperado);
        EXPECT_TRUE(mensagens.mostradas.isEmpty());
        // The boxes are cleared after the search; the buttons start over.
        for (const auto& f : c.filtro)
            EXPECT_TRUE(m->texto(f.first).isEmpty());
        // A successful search returns the screen to insert mode: inclui on, altera off. The filter
        // boxes were checked empty just above.
        EXPECT_TRUE(m->botoes().inclui && !m->botoes().altera);
    }
}

// Four ways to get no rows. A city name that matches nothing. An empty table. A step that is not a
// number, which counts as no match rather than a failure. A step and name pair that no row has,
// since the only rate row is step 1. Each must report Vazia with one error message.
TEST_F(ManutencaoReferenciaTest, NothingFoundLeavesOnlyTheHeaderAndSaysSo)
{
    sql(u"INSERT INTO tartaxas VALUES (1, 'REDUZIDA', 0.5, 0.5, 0, 0)"_s);
    const struct
    {
        Descricao descricao;
        Valores filtro;
    } casos[] = {
        {R::frmTARNOML, {{u"txtCidade"_s, u"RIO"_s}}},
        {R::frmTARESLR, {}},                       // empty table
        {R::frmTaxas, {{u"txtDegrau"_s, u"X"_s}}}, // a step that is not a number
        {R::frmTaxas, {{u"txtDegrau"_s, u"2"_s}, {u"txtNome"_s, u"REDUZIDA"_s}}},
    };
    for (const auto& c : casos) {
        abre(c.descricao());
        // This first unfiltered load fills the grid where the table has rows, so the check below
        // proves an empty result also removes rows already shown.
        m->pesquisa(); // a first load with rows, where there are any
        preenche(c.filtro);
        mensagens.limpa();
        EXPECT_EQ(m->pesquisa(), Carga::Vazia);
        EXPECT_EQ(m->registros().contagem(), 0);
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        EXPECT_EQ(mensagens.ultima().texto, u"Não há registro(s) para esta pesquisa."_s);
        EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
    }
}

// Characters with meaning in SQL LIKE or quoting must match only themselves. "%" finds 100% CERTO
// but not 1000 CERTO; "_" finds A_B but not AXB. The quoted condition finds nothing and changes
// nothing.
TEST_F(ManutencaoReferenciaTest, FilterTextIsSearchedLiterally)
{
    // In SQL, '' stores one quote, so row 13 is D'AVILA. In C++, "\\" is one backslash, so row 14
    // is A\B.
    sql(u"INSERT INTO tarnoml (NUML, NOME, UF) VALUES (10, '100% CERTO', 'SP'), (11, 'A_B', 'SP'), "
        "(12, 'AXB', 'SP'), (13, 'D''AVILA', 'SP'), (14, 'A\\B', 'SP'), (15, '1000 CERTO', 'SP')"_s);
    abre(R::frmTARNOML());
    const struct
    {
        const char* filtro;
        QStringList nomes;
    } casos[] = {
        {"%", {u"100% CERTO"_s}}, {"0%", {u"100% CERTO"_s}}, {"_", {u"A_B"_s}},   {"'", {u"D'AVILA"_s}},
        {"D'A", {u"D'AVILA"_s}},  {"\\", {u"A\\B"_s}},       {"' OR '1'='1", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filtro);
        preenche({{u"txtCidade"_s, QString::fromLatin1(c.filtro)}});
        m->pesquisa();
        EXPECT_EQ(coluna(1), c.nomes);
    }
    // 8 = the 2 cities from SetUp + the 6 inserted here, so none of the filters added or removed
    // rows.
    EXPECT_EQ(contagem(u"tarnoml"_s), 8);
}

// Renaming the table makes the next load fail. The failure must keep everything shown before it.
TEST_F(ManutencaoReferenciaTest, AFailedLoadIsReportedAndKeepsWhatWasShown)
{
    sql(u"INSERT INTO tareslr VALUES (1100, 1, '1', 0)"_s);
    abre(R::frmTARESLR());
    ASSERT_EQ(m->pesquisa(), Carga::Carregou);
    const int geracao = m->geracao();
    // The screen still names tareslr, so the next query fails.
    sql(u"ALTER TABLE tareslr RENAME TO tareslr_antiga"_s);
    preenche({{u"txtPrefixo"_s, u"11"_s}});
    EXPECT_EQ(m->pesquisa(), Carga::Falhou);
    // The report ends with the screen name and the step name, each followed by a \r.
    EXPECT_TRUE(mensagens.ultima().texto.endsWith(u"\rfrmTARESLR - carregarGrid\r"_s));
    // geracao does not change after a failure. The grid still shows the earlier 1100 row, and the
    // filter box keeps "11" instead of being cleared as after a success.
    EXPECT_EQ(m->geracao(), geracao);
    EXPECT_EQ(coluna(0), QStringList{u"1100"_s});
    EXPECT_EQ(m->texto(u"txtPrefixo"_s), u"11"_s);
}

// ---- checks -----------------------------------------------------------------

TEST_F(ManutencaoReferenciaTest, ChecksComeInOrderAndPutTheFocusOnTheBox)
{
    // campo is the box expected to get focus; valor is typed into it afterwards; aviso is the
    // warning expected before it is typed.
    struct Passo
    {
        QString campo;
        QString valor;
        QString aviso; // shown before `valor` is typed
    };
    const struct
    {
        Descricao descricao;
        QList<Passo> passos;
    } casos[] = {
        {R::frmTARESLR,
         {{u"txtPrefixo"_s, u"   "_s, u"Favor informar o Prefixo."_s},
          {u"txtPrefixo"_s, u"5000"_s, u"Favor informar o Prefixo."_s}, // blank is empty
          {u"txtCodLocal"_s, u"1"_s, u"Favor informar o Local."_s},
          {u"txtTipo"_s, u"1"_s, u"Favor informar o Tipo."_s}}},
        {R::frmTARESBR,
         {{u"txtPrefixo"_s, u"119"_s, u"Favor informar o Prefixo."_s},
          {u"txtDegrau"_s, u"1"_s, u"Favor informar o Degrau."_s},
          {u"txtCodLocal"_s, u"1"_s, u"Favor informar o Local."_s}}},
        {R::frmTARCDDI,
         {{u"txtPais"_s, u"CHILE"_s, u"Favor informar o País."_s},
          {u"txtArea"_s, u"SANTIAGO"_s, u"Favor informar a Área."_s},
          {u"txtGrupo"_s, u"1"_s, u"Favor informar o Grupo."_s},
          {u"txtPrefixo"_s, u"562"_s, u"Favor informar o Prefixo."_s},
          {u"txtGrupo2"_s, u"2"_s, u"Favor informar o Grupo 2."_s}}},
        {R::frmTARESPC,
         {{u"txtTelefone"_s, u"102"_s, u"Favor informar o Telefone."_s},
          {u"txtDescricao"_s, u"AUXILIO"_s, u"Favor informar a Descrição."_s},
          {u"txtCodLocal"_s, u"1"_s, u"Favor informar o Local."_s},
          {u"cmbCobranca"_s, u"Chamada"_s, u"Favor informar Tipo Cobrança."_s},
          {u"cmbBusca"_s, u"Identico"_s, u"Favor informar Busca."_s}}},
        {R::frmTARNOML,
         {{u"txtCodigo"_s, u"9"_s, u"Favor informar o código da Cidade."_s},
          {u"txtCidade"_s, u"SANTOS"_s, u"Favor informar o nome da Cidade."_s},
          {u"txtUF"_s, u"SP"_s, u"Favor informar o Estado."_s}}},
        {[this] { return R::frmTARFER(relogio); },
         {{u"txtNome"_s, u"TIRADENTES"_s, u"Favor informar a Descrição do Feriado."_s}}},
        {R::frmTaxas,
         {{u"txtDegrau"_s, u"3"_s, u"Favor informar o Degrau."_s},
          {u"txtNome"_s, u"NORMAL"_s, u"Favor informar o Nome da taxa."_s},
          {u"txtMesmoEst"_s, u"1"_s, u"Favor informar o Fator para mesmo estado."_s},
          {u"txtOutroEst"_s, u"1"_s, u"Favor informar o Fator para outro estado."_s}}},
    };
    // An insert on a blank screen fails at the first required box. Each step checks that warning
    // and focus, then fills that box and tries again. The step order therefore fixes the order of
    // the checks. A box holding only spaces gets the same warning as an empty one. Once all steps
    // are filled, verifica passes with no message.
    for (const auto& c : casos) {
        abre(c.descricao());
        SCOPED_TRACE(m->descricao().janela.toStdString());
        for (const Passo& p : c.passos) {
            mensagens.limpa();
            EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Inclui));
            ASSERT_EQ(mensagens.mostradas.size(), 1);
            EXPECT_EQ(mensagens.ultima().texto, p.aviso);
            EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Aviso);
            EXPECT_EQ(m->foco(), p.campo);
            preenche({{p.campo, p.valor}});
        }
        mensagens.limpa();
        EXPECT_TRUE(m->verifica(DescricaoManutencao::Inclui));
        EXPECT_TRUE(mensagens.mostradas.isEmpty());
    }
}

// The day and month must form a valid date in the year read from relogio. 31/4 never does. 29/2 is
// accepted only in the leap year 2024, not in 2023.
TEST_F(ManutencaoReferenciaTest, AHolidayMustBeADateOfTheCurrentYear)
{
    const struct
    {
        int ano, dia, mes;
        bool aceito;
    } casos[] = {{2024, 31, 4, false},
                 {2024, 30, 4, true},
                 {2024, 29, 2, true},
                 {2023, 29, 2, false},
                 {2023, 31, 12, true}};
    for (const auto& c : casos) {
        // Only the year matters; 1 June keeps the clock away from any year boundary.
        relogio.ajusta(QDateTime(QDate(c.ano, 6, 1), QTime(9, 0)));
        abre(R::frmTARFER(relogio));
        EXPECT_EQ(mostra(u"cmbDia"_s), u"1"_s); // a cleared holiday is day 1 of month 1
        EXPECT_EQ(mostra(u"cmbMes"_s), u"1"_s);
        preenche({{u"txtNome"_s, u"FERIADO"_s},
                  {u"cmbDia"_s, QString::number(c.dia)},
                  {u"cmbMes"_s, QString::number(c.mes)}});
        mensagens.limpa();
        EXPECT_EQ(m->verifica(DescricaoManutencao::Inclui), c.aceito)
            << c.dia << "/" << c.mes << "/" << c.ano;
        if (!c.aceito) {
            EXPECT_EQ(mensagens.ultima().texto, u"Dia/Mês inválido verifique !"_s);
        }
    }
}

// ---- saving -----------------------------------------------------------------

struct RoundTrip
{
    // descricao builds the screen; valores are typed for the insert; alteracao is typed after
    // clicking the new row and before the update.
    Descricao descricao;
    Valores valores;
    QString consulta;     // the stored row
    QVariantList gravado; // after the insert
    QString clique;       // text of the grid's first column of the new row
    Valores mostrado;     // boxes after clicking it
    Valores alteracao;
    QVariantList alterado; // after the update
};

// For each screen: insert, read the stored row back, click it in the grid, update, then delete
// after answering the confirmation. The stored values show the conversions. "1,50" becomes 1.5,
// "santos" becomes SANTOS, and "Guarujá" becomes GUARUJÁ. "Degrau 2" is stored as D2, "Regional"
// as L3, and "Sem o ddd" as 3. In the rate box, "abc" is stored as 0.0 and shown as "0".
TEST_F(ManutencaoReferenciaTest, InsertClickUpdateAndDeleteRoundTrip)
{
    const QList<RoundTrip> casos = {
        {R::frmTARESLR,
         {{u"txtPrefixo"_s, u"3333"_s}, {u"txtCodLocal"_s, u"1"_s}, {u"txtTipo"_s, u"1"_s}},
         u"SELECT ESTACAO, NUML, TIPO, DDD_E FROM tareslr"_s,
         {3333, 1, u"1"_s, 0},
         u"3333"_s,
         {{u"txtDescLocal"_s, u"SAO PAULO"_s}, {u"txtDDDConurbado"_s, u"0"_s}},
         {{u"txtDDDConurbado"_s, u"19"_s}, {u"txtCodLocal"_s, u"2"_s}},
         {3333, 2, u"1"_s, 19}},
        {R::frmTARESBR,
         {{u"txtPrefixo"_s, u"113456"_s}, {u"txtDegrau"_s, u"2"_s}, {u"txtCodLocal"_s, u"2"_s}},
         u"SELECT CHAVE, DEGRAU, NUML FROM tarlocs"_s,
         {u"113456"_s, 2, 2},
         u"113456"_s,
         {{u"txtDescLocal"_s, u"SANTOS"_s}, {u"txtDegrau"_s, u"2"_s}},
         {{u"txtDegrau"_s, u"3"_s}},
         {u"113456"_s, 3, 2}},
        {R::frmTARCDDI,
         {{u"txtPais"_s, u"ARGENTINA"_s},
          {u"txtArea"_s, u"BUENOS AIRES"_s},
          {u"txtGrupo"_s, u"1"_s},
          {u"txtPrefixo"_s, u"5411"_s},
          {u"txtGrupo2"_s, u"2"_s},
          {u"TxtChave"_s, u"8003"_s}},
         u"SELECT PAIS, AREA, GRUPO, CHAVE, GRUPO2, DDI_NUM FROM tarcddi"_s,
         {u"ARGENTINA"_s, u"BUENOS AIRES"_s, 1, u"5411"_s, 2, 8003},
         u"ARGENTINA"_s,
         {{u"TxtChave"_s, u"8003"_s}, {u"txtPrefixo"_s, u"5411"_s}},
         {{u"txtArea"_s, u"ROSARIO"_s}, {u"txtPrefixo"_s, u"54341"_s}},
         {u"ARGENTINA"_s, u"ROSARIO"_s, 1, u"54341"_s, 2, 8003}},
        {R::frmTARESPC,
         {{u"txtTelefone"_s, u"102"_s},
          {u"txtDescricao"_s, u"AUXILIO"_s},
          {u"txtValor"_s, u"1,50"_s},
          {u"txtCodLocal"_s, u"1"_s},
          {u"cmbCobranca"_s, u"Degrau 2"_s},
          {u"cmbBusca"_s, u"Sem o ddd"_s}},
         u"SELECT TELEFONE, DESCRICAO, VALOR, NUML, COBRANCA, BUSCA FROM tarespc"_s,
         {u"102"_s, u"AUXILIO"_s, 1.5, 1, u"D2"_s, 3},
         u"102"_s,
         {{u"txtValor"_s, u"1,50"_s},
          {u"TxtDescLocal"_s, u"SAO PAULO"_s},
          {u"cmbCobranca"_s, u"Degrau 2"_s},
          {u"cmbBusca"_s, u"Sem o ddd"_s}},
         {{u"txtValor"_s, u"0,35"_s}, {u"cmbCobranca"_s, u"Regional"_s}},
         {u"102"_s, u"AUXILIO"_s, 0.35, 1, u"L3"_s, 3}},
        {R::frmTARNOML,
         {{u"txtCodigo"_s, u"4"_s}, {u"txtCidade"_s, u"santos"_s}, {u"txtUF"_s, u"sp"_s}},
         u"SELECT NUML, NOME, UF FROM tarnoml WHERE NUML = 4"_s,
         {4, u"SANTOS"_s, u"SP"_s},
         u"4"_s,
         {{u"txtCidade"_s, u"SANTOS"_s}},
         {{u"txtCidade"_s, u"Guarujá"_s}},
         {4, u"GUARUJÁ"_s, u"SP"_s}},
        {[this] { return R::frmTARFER(relogio); },
         {{u"cmbDia"_s, u"21"_s}, {u"cmbMes"_s, u"4"_s}, {u"txtNome"_s, u"TIRADENTES"_s}},
         u"SELECT DIA, MES, NOME FROM tarfer"_s,
         {21, 4, u"TIRADENTES"_s},
         u"21"_s,
         {{u"cmbDia"_s, u"21"_s}, {u"cmbMes"_s, u"4"_s}},
         {{u"cmbDia"_s, u"22"_s}},
         {22, 4, u"TIRADENTES"_s}},
        {R::frmTaxas,
         {{u"txtDegrau"_s, u"2"_s},
          {u"txtNome"_s, u"NORMAL"_s},
          {u"txtMesmoEst"_s, u"1,5"_s},
          {u"txtOutroEst"_s, u"abc"_s}},
         u"SELECT TX_DEGRAU, TX_TAXA, TX_FATOR, TX_FATOUT FROM tartaxas"_s,
         {2, u"NORMAL"_s, 1.5, 0.0},
         u"2"_s,
         {{u"txtMesmoEst"_s, u"1,5"_s}, {u"txtOutroEst"_s, u"0"_s}},
         {{u"txtOutroEst"_s, u"2,25"_s}},
         {2, u"NORMAL"_s, 1.5, 2.25}},
    };
    // tabela comes from the description, so one count works for every screen.
    for (const RoundTrip& c : casos) {
        abre(c.descricao());
        const QString tabela = m->descricao().tabela;
        SCOPED_TRACE(m->descricao().janela.toStdString());
        const qint64 antes = contagem(tabela);

        preenche(c.valores);
        ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Inclui));
        EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultima().texto.toStdString();
        ASSERT_EQ(linhas(c.consulta), QList<QVariantList>{c.gravado});
        // The reload lists every row and clears the boxes; the grid has the focus.
        EXPECT_EQ(m->registros().contagem(), antes + 1);
        EXPECT_EQ(m->foco(), Manutencao::Grade);
        // After the insert, each filled box is either empty or has itemAoLimpar >= 0, so clearing
        // reselects a list item instead of blanking it.
        for (const auto& v : c.valores)
            EXPECT_TRUE(mostra(v.first).isEmpty() || m->campo(v.first)->itemAoLimpar >= 0)
                << v.first.toStdString();

        // Clicking loads the row and derived boxes, such as the city name looked up from NUML. The
        // screen then switches to update mode: altera, exclui and cancela on, inclui off.
        clica(c.clique);
        for (const auto& [nome, texto] : c.mostrado)
            EXPECT_EQ(mostra(nome), texto) << nome.toStdString();
        EXPECT_FALSE(m->botoes().inclui);
        EXPECT_TRUE(m->botoes().altera && m->botoes().exclui && m->botoes().cancela);

        preenche(c.alteracao);
        ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Altera));
        EXPECT_EQ(linhas(c.consulta), QList<QVariantList>{c.alterado});
        // The update replaced the row; it did not add one.
        EXPECT_EQ(contagem(tabela), antes + 1);

        // Delete asks first; No keeps the row.
        clica(c.alterado.at(0).toString());
        // respostas feeds the answer to the next question; false means No.
        mensagens.respostas = {false};
        EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Exclui));
        ASSERT_EQ(mensagens.perguntas.size(), 1);
        EXPECT_EQ(mensagens.perguntas.last().texto, u"Deseja excluir o registro ?"_s);
        EXPECT_EQ(contagem(tabela), antes + 1);
        mensagens.respostas = {true};
        EXPECT_TRUE(m->execManutencao(DescricaoManutencao::Exclui));
        EXPECT_TRUE(linhas(c.consulta).isEmpty());
        mensagens.limpa();
    }
}

// After a delete from tareslr, the new first row 1100 is loaded and the screen stays in update
// mode. After a delete from tarfer, the boxes are cleared, no key is held, and the screen is back
// in insert mode. In both cases the grid has focus.
TEST_F(ManutencaoReferenciaTest, AfterADeleteTheFirstRowIsTakenExceptForHolidays)
{
    sql(u"INSERT INTO tareslr VALUES (1100, 1, '1', 0), (2200, 2, '4', 11), (3300, 1, '1', 0)"_s);
    sql(u"INSERT INTO tarfer VALUES (25, 12, 'NATAL'), (1, 1, 'ANO NOVO')"_s);
    // Every delete confirmation in this test is answered Yes.
    mensagens.respostaPadrao = true;

    abre(R::frmTARESLR());
    m->pesquisa();
    clica(u"2200"_s);
    ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Exclui));
    EXPECT_EQ(coluna(0), QStringList({u"1100"_s, u"3300"_s}));
    EXPECT_EQ(m->linhaAtual(), 0);
    EXPECT_EQ(m->texto(u"txtPrefixo"_s), u"1100"_s);
    EXPECT_TRUE(m->botoes().altera && m->botoes().exclui && !m->botoes().inclui);
    EXPECT_EQ(m->foco(), Manutencao::Grade);
    // The row taken after the delete is the one the next update changes.
    preenche({{u"txtTipo"_s, u"5"_s}});
    ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Altera));
    EXPECT_EQ(linhas(u"SELECT TIPO FROM tareslr ORDER BY ESTACAO"_s),
              QList<QVariantList>({{u"5"_s}, {u"1"_s}}));

    abre(R::frmTARFER(relogio));
    m->pesquisa();
    // Column 2 holds the holiday name; column 0 is the day.
    clica(u"NATAL"_s, 2);
    ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Exclui));
    EXPECT_EQ(coluna(2), QStringList{u"ANO NOVO"_s});
    EXPECT_TRUE(m->texto(u"txtNome"_s).isEmpty());
    EXPECT_FALSE(m->temChave());
    EXPECT_TRUE(m->botoes().inclui && !m->botoes().altera);
    EXPECT_EQ(m->foco(), Manutencao::Grade);
}

// The row is deleted through a second connection after it was clicked. Both update and delete must
// then refuse with an error, leave the busy state off, and not write the row back. The row is
// reinserted so the next operation starts the same way.
TEST_F(ManutencaoReferenciaTest, ARowGoneMeanwhileIsNotWrittenAgain)
{
    sql(u"INSERT INTO tarespc VALUES ('102', 'AUXILIO', 1.5, 1, 'M', 2), ('190', 'POLICIA', 0, 1, 'C', 1)"_s);
    abre(R::frmTARESPC());
    m->pesquisa();
    for (const auto operacao : {DescricaoManutencao::Altera, DescricaoManutencao::Exclui}) {
        // The click takes row 102 and its key before the row disappears.
        clica(u"102"_s);
        {
            // Another program removes it.
            Banco outro;
            ASSERT_TRUE(outro.abre(arquivo).ok());
            ASSERT_TRUE(outro.executa(u"DELETE FROM tarespc WHERE TELEFONE = '102'"_s).ok());
        }
        mensagens.limpa();
        mensagens.respostaPadrao = true;
        preenche({{u"txtDescricao"_s, u"OUTRA"_s}});
        EXPECT_FALSE(m->execManutencao(operacao));
        EXPECT_EQ(mensagens.ultima().texto, u"O registro não mais existe. Verifique !"_s);
        EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
        EXPECT_FALSE(mensagens.ocupadoAgora);
        EXPECT_EQ(linhas(u"SELECT TELEFONE, DESCRICAO FROM tarespc"_s),
                  QList<QVariantList>({{u"190"_s, u"POLICIA"_s}}));
        sql(u"INSERT INTO tarespc VALUES ('102', 'AUXILIO', 1.5, 1, 'M', 2)"_s);
    }
}

// Each screen refuses a repeated key twice. First, an insert that copies the first row's key.
// Second, an update that gives the second row the first row's key. Both show Duplicada and leave
// the row count unchanged. The key fields follow from the cases. Rates use step plus name.
// National prefixes use prefix plus step. Holidays use day plus month. Countries use TxtChave.
TEST_F(ManutencaoReferenciaTest, ARepeatedKeyGetsTheShortWarning)
{
    const struct
    {
        Descricao descricao;
        const char* dados;
        Valores novo;            // an insert repeating the first row's key
        QString outro;           // first-column text of a second row...
        Valores chaveDoPrimeiro; // ...updated to the first row's key
    } casos[] = {
        {R::frmTARESLR,
         "INSERT INTO tareslr VALUES (1100, 1, '1', 0), (2200, 1, '1', 0)",
         {{u"txtPrefixo"_s, u"1100"_s}, {u"txtCodLocal"_s, u"2"_s}, {u"txtTipo"_s, u"4"_s}},
         u"2200"_s,
         {{u"txtPrefixo"_s, u"1100"_s}}},
        {R::frmTARESBR,
         "INSERT INTO tarlocs VALUES ('11', 1, 1, ''), ('11', 2, 1, '')",
         {{u"txtPrefixo"_s, u"11"_s}, {u"txtDegrau"_s, u"1"_s}, {u"txtCodLocal"_s, u"1"_s}},
         u"11"_s,
         {{u"txtDegrau"_s, u"1"_s}}},
        {R::frmTARCDDI,
         "INSERT INTO tarcddi VALUES ('A', 'X', 1, 1, '1', 8001), ('B', 'Y', 1, 1, '2', 8002)",
         {{u"txtPais"_s, u"C"_s},
          {u"txtArea"_s, u"Z"_s},
          {u"txtGrupo"_s, u"1"_s},
          {u"txtPrefixo"_s, u"3"_s},
          {u"txtGrupo2"_s, u"1"_s},
          {u"TxtChave"_s, u"8001"_s}},
         u"B"_s,
         {{u"TxtChave"_s, u"8001"_s}}},
        {R::frmTARESPC,
         "INSERT INTO tarespc VALUES ('102', 'A', 0, 1, 'C', 1), ('190', 'B', 0, 1, 'C', 1)",
         {{u"txtTelefone"_s, u"102"_s},
          {u"txtDescricao"_s, u"C"_s},
          {u"txtCodLocal"_s, u"1"_s},
          {u"cmbCobranca"_s, u"Minuto"_s},
          {u"cmbBusca"_s, u"Identico"_s}},
         u"190"_s,
         {{u"txtTelefone"_s, u"102"_s}}},
        {R::frmTARNOML,
         "",
         {{u"txtCodigo"_s, u"1"_s}, {u"txtCidade"_s, u"OUTRA"_s}, {u"txtUF"_s, u"RJ"_s}},
         u"2"_s,
         {{u"txtCodigo"_s, u"1"_s}}},
        {[this] { return R::frmTARFER(relogio); },
         "INSERT INTO tarfer VALUES (1, 1, 'A'), (2, 1, 'B')",
         {{u"cmbDia"_s, u"1"_s}, {u"cmbMes"_s, u"1"_s}, {u"txtNome"_s, u"C"_s}},
         u"2"_s,
         {{u"cmbDia"_s, u"1"_s}}},
        {R::frmTaxas,
         "INSERT INTO tartaxas VALUES (1, 'NORMAL', 1, 1, 0, 0), (1, 'REDUZIDA', 1, 1, 0, 0)",
         {{u"txtDegrau"_s, u"1"_s},
          {u"txtNome"_s, u"NORMAL"_s},
          {u"txtMesmoEst"_s, u"2"_s},
          {u"txtOutroEst"_s, u"2"_s}},
         u"1"_s,
         {{u"txtNome"_s, u"NORMAL"_s}}},
    };
    for (const auto& c : casos) {
        abre(c.descricao());
        SCOPED_TRACE(m->descricao().janela.toStdString());
        // An empty dados means the screen uses the two cities from SetUp; city 1 is the key
        // repeated.
        if (*c.dados)
            sql(QString::fromLatin1(c.dados));
        const QString tabela = m->descricao().tabela;
        const qint64 antes = contagem(tabela);

        preenche(c.novo);
        mensagens.limpa();
        EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Inclui));
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        EXPECT_EQ(mensagens.ultima().texto, Duplicada);
        EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Aviso);
        EXPECT_EQ(contagem(tabela), antes);
        EXPECT_FALSE(mensagens.ocupadoAgora);

        // Clearing and reloading starts from insert mode with every row in the grid.
        m->limpa();
        m->pesquisa();
        // The last row with that first column is the second one.
        for (int l = m->registros().contagem() - 1; l >= 0; --l)
            if (m->celula(l, 0) == c.outro) {
                m->tomaLinha(l, true);
                break;
            }
        ASSERT_TRUE(m->temChave());
        preenche(c.chaveDoPrimeiro);
        mensagens.limpa();
        EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Altera));
        EXPECT_EQ(mensagens.ultima().texto, Duplicada);
        EXPECT_EQ(contagem(tabela), antes);
    }
}

// "12a" in the whole-number prefix box is refused with Invalido. No row is stored, and the box
// keeps the typed text.
TEST_F(ManutencaoReferenciaTest, TextInAWholeNumberBoxIsRefusedAndNothingIsStored)
{
    abre(R::frmTARESLR());
    preenche({{u"txtPrefixo"_s, u"12a"_s}, {u"txtCodLocal"_s, u"1"_s}, {u"txtTipo"_s, u"1"_s}});
    EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Inclui));
    EXPECT_EQ(mensagens.ultima().texto, Invalido);
    EXPECT_EQ(contagem(u"tareslr"_s), 0);
    EXPECT_EQ(m->texto(u"txtPrefixo"_s), u"12a"_s); // the boxes keep what was typed
}

// Stored codes are shown as their list texts. L3 shows "Regional", I8 shows "Grupo Internacional
// 8", search code 2 shows "Inicio do telefone", and 3 shows "Sem o ddd". L2, search code 7, NULL
// and city 99 match nothing, so they show empty text.
TEST_F(ManutencaoReferenciaTest, ListsShowStoredCodesAndNothingForUnknownOnes)
{
    sql(u"INSERT INTO tarespc VALUES ('1', 'A', 0, 1, 'L3', 2), ('2', 'B', 0, 1, 'I8', 3), "
        "('3', 'C', 0, 1, 'L2', 7), ('4', 'D', 0, 99, NULL, NULL)"_s);
    abre(R::frmTARESPC());
    m->pesquisa();
    const struct
    {
        const char* telefone;
        const char* cobranca;
        const char* busca;
        const char* local;
    } casos[] = {{"1", "Regional", "Inicio do telefone", "SAO PAULO"},
                 {"2", "Grupo Internacional 8", "Sem o ddd", "SAO PAULO"},
                 {"3", "", "", "SAO PAULO"},
                 {"4", "", "", ""}};
    for (const auto& c : casos) {
        clica(QString::fromLatin1(c.telefone));
        EXPECT_EQ(mostra(u"cmbCobranca"_s), QString::fromLatin1(c.cobranca)) << c.telefone;
        EXPECT_EQ(mostra(u"cmbBusca"_s), QString::fromLatin1(c.busca)) << c.telefone;
        EXPECT_EQ(mostra(u"TxtDescLocal"_s), QString::fromLatin1(c.local)) << c.telefone;
    }
    // An unknown code must be chosen again before the row can be saved.
    clica(u"3"_s);
    EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Altera));
    EXPECT_EQ(mensagens.ultima().texto, u"Favor informar Tipo Cobrança."_s);
    // The list has 18 texts, and L2 is not among the codes, which is why row 3 showed nothing.
    EXPECT_EQ(R::textosCobranca().size(), 18);
    EXPECT_FALSE(R::codigosCobranca().contains(u"L2"_s));
}

// A fresh screen can only search or insert, with focus on txtCodigo. The grid is ordered by name:
// CAMPINAS, SANTOS, SAO PAULO. So row 1 is SANTOS and row 0 is CAMPINAS.
TEST_F(ManutencaoReferenciaTest, KeyboardMovesTakeTheRowButLeaveTheButtons)
{
    sql(u"INSERT INTO tarnoml (NUML, NOME, UF) VALUES (3, 'CAMPINAS', 'SP')"_s);
    abre(R::frmTARNOML());
    EXPECT_TRUE(m->botoes().pesquisa && m->botoes().inclui);
    EXPECT_FALSE(m->botoes().altera || m->botoes().exclui || m->botoes().cancela);
    EXPECT_EQ(m->foco(), u"txtCodigo"_s);
    m->pesquisa();
    // With false, the row's values are loaded but the buttons stay in insert mode.
    m->tomaLinha(1, false);
    EXPECT_EQ(m->texto(u"txtCidade"_s), u"SANTOS"_s);
    EXPECT_TRUE(m->botoes().inclui);
    EXPECT_FALSE(m->botoes().altera);
    // ...and an update then changes the row moved to.
    m->tomaLinha(0, true);
    EXPECT_EQ(m->texto(u"txtCidade"_s), u"CAMPINAS"_s);
    // limpa clears the boxes and the key and returns to insert mode with cancela off.
    m->limpa();
    EXPECT_TRUE(m->texto(u"txtCidade"_s).isEmpty());
    EXPECT_FALSE(m->temChave());
    EXPECT_TRUE(m->botoes().inclui && !m->botoes().cancela);
}

// ---- the tariff engine sees the change -------------------------------------

class ManutencaoMotorTest : public MotorTeste
{
protected:
    // mensagens is declared before erros, so it is constructed first; the RelatorErros initializer
    // uses it.
    MensagensGravadas mensagens;
    RelatorErros erros{mensagens, QString()};
};

// A prefix change saved through Manutencao alters the next price from the same engine. Number
// 33334444 prices as type "1" at 0.1200 before, and as type "5" at 0.6000 after TIPO is set to 5.
TEST_F(ManutencaoMotorTest, AChangedLocalPrefixPricesTheNextCall)
{
    const ResultadoTarifa antes = tarifa(u"33334444"_s, Segunda, u"1000"_s, 60);
    ASSERT_EQ(antes.tipo(), u"1"_s);
    ASSERT_EQ(antes.ValorChamada.toString(), u"0.1200"_s);

    // The screen is built on the engine's own banco, so the update reaches the database the engine
    // reads.
    Manutencao m(ManutencaoReferencia::frmTARESLR(), banco, erros);
    m.defineTexto(u"txtPrefixo"_s, u"3333"_s);
    // Filtering by 3333 loads that prefix's row; tomaLinha(0, true) then takes it for update.
    ASSERT_EQ(m.pesquisa(), Manutencao::Carga::Carregou);
    m.tomaLinha(0, true);
    m.defineTexto(u"txtTipo"_s, u"5"_s);
    ASSERT_TRUE(m.execManutencao(DescricaoManutencao::Altera));

    // The same engine, no reload asked for: the next call is a mobile one.
    const ResultadoTarifa depois = tarifa(u"33334444"_s, Segunda, u"1000"_s, 60);
    EXPECT_EQ(depois.tipo(), u"5"_s);
    EXPECT_EQ(depois.ValorChamada.toString(), u"0.6000"_s);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

} // namespace
} // namespace quelta::teste
