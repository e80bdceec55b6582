/*
 * Tests the call maintenance tool on both tabs, incoming calls in chament and outgoing calls in
 * chamsai. The fixture seeds departments, extensions, locations and lines, then builds
 * ManutencaoChamadas over the test database and an error reporter that records messages instead of
 * showing them. Each test drives the tool as a form would: it types into boxes with defineTexto,
 * takes a grid row with tomaLinha and runs execManutencao with Inclui, Altera or Exclui. It then
 * checks the tables through direct SQL and the grid through registros, celula and exibicao.
 * Answers to confirmations are scripted through respostas or respostaPadrao.
 */
#include "data/TrataErro.h"
#include "support/BancoTeste.h"
#include "support/MensagensGravadas.h"
#include "tools/ManutencaoChamadas.h"

#include <memory>

using namespace quelta;
using Aba = ManutencaoChamadas::Aba;
using Campo = ManutencaoChamadas::Campo;
using namespace Qt::Literals::StringLiterals;

namespace {

// Extensions 2001 (department 10), 2002 (secret), 2003 (registered by the
// recorder, no secrecy mark); 2099 has no tarrams row. Lines name trunks 1 and 2.
class ManutencaoChamadasTest : public quelta::teste::BancoTeste
{
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // An ASSERT inside the base SetUp only returns from that function, so this check stops the
        // inserts from running on a database that failed to open.
        ASSERT_FALSE(HasFatalFailure());
        sql(QStringLiteral("INSERT INTO tarsetor (SETOR, NOME) VALUES (10, 'VENDAS'), (20, 'COMPRAS')"));
        sql(QStringLiteral("INSERT INTO tarrams (RAMAL, NOME, SETOR, SIGILO) VALUES (2001, 'ANA', 10, 0),"
                           " (2002, 'DIRETORIA', 10, 1)"));
        // SIGILO is left to the column default here; the search test expects 2003 to be listed, so
        // a row without a secrecy mark must not hide its calls.
        sql(QStringLiteral("INSERT INTO tarrams (RAMAL, NOME, SETOR) VALUES (2003, 'Ramal não Cadastrado', 99999)"));
        sql(QStringLiteral("INSERT INTO tarnoml (NUML, NOME, UF) VALUES (100, 'SAO PAULO', 'SP'),"
                           " (101, 'CAMPINAS', 'SP')"));
        // The round trip expects trunk 2 to be shown as LINHA DOIS, the name looked up from this
        // table.
        sql(QStringLiteral("INSERT INTO tarlinha (ASSINANTE, LINHA, NUMPABX) VALUES ('LINHA UM', '30301111', '01'),"
                           " ('LINHA DOIS', '30302222', '2'), ('SEM PABX', '30303333', '')"));
        // Built after the seed rows exist, so each test starts with a tool over a filled database.
        m = std::make_unique<ManutencaoChamadas>(banco, erros);
    }

    // The list must hold ten values for the outgoing table and eleven for the incoming one, whose
    // extra ATENDIDA column and placeholder are added here.
    void chamada(Aba aba, const QVariantList& v)
    {
        // RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TRONCO, NOME, NUML[, ATENDIDA]
        sql(QStringLiteral("INSERT INTO %1 (RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TRONCO, NOME, NUML%2)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?%3)")
                .arg(aba == Aba::Entrada ? QStringLiteral("chament") : QStringLiteral("chamsai"),
                     aba == Aba::Entrada ? QStringLiteral(", ATENDIDA") : QString(),
                     aba == Aba::Entrada ? QStringLiteral(", ?") : QString()),
            v);
    }

    // Goes through defineTexto in the given order, so every value gets the same filtering as typed
    // text, such as the numeric boxes dropping letters.
    void preenche(Aba aba, const QList<std::pair<Campo, QString>>& valores)
    {
        for (const auto& [campo, texto] : valores)
            m->defineTexto(aba, campo, texto);
    }

    // Collects the text the grid shows for each loaded record in column c, for example 0 for the
    // extension and 1 for the number.
    QStringList coluna(Aba aba, int c) const
    {
        QStringList s;
        for (int l = 0; l < m->registros(aba).contagem(); ++l)
            s << m->celula(aba, l, c);
        return s;
    }

    QList<QVariantList> linhas(const QString& sql) const
    {
        Registros r;
        // A failed query is only an EXPECT, so the caller still gets whatever rows r holds,
        // usually none.
        EXPECT_TRUE(banco.consulta(sql, {}, &r).ok()) << sql.toStdString();
        return r.linhas();
    }

    // Boxes of a complete call; the incoming tab also answers "Sim".
    void completa(Aba aba)
    {
        // Typed the way a user types: day/month/year date, hour with a colon and a comma decimal
        // cost; the round trip checks how each one is converted before it is stored.
        preenche(aba, {{Campo::Ramal, QStringLiteral("2001")},
                       {Campo::Telefone, QStringLiteral("1133334444")},
                       {Campo::Data, QStringLiteral("05/03/2024")},
                       {Campo::Hora, QStringLiteral("09:07")},
                       {Campo::Duracao, QStringLiteral("125")},
                       {Campo::Custo, QStringLiteral("1,5")},
                       {Campo::Setor, QStringLiteral("10")},
                       {Campo::NomeSetor, QStringLiteral("VENDAS")},
                       {Campo::Tronco, QStringLiteral("2")},
                       {Campo::Local, QStringLiteral("101")},
                       {Campo::NomeLocal, QStringLiteral("CAMPINAS")}});
        // Choice 0 is stored as "S", as the round trip checks.
        if (aba == Aba::Entrada)
            m->defineAtendida(0);
    }

    quelta::teste::MensagensGravadas mensagens;
    RelatorErros erros{mensagens, QString()};
    // Declared after mensagens and erros, so it is destroyed before the objects it was built with.
    std::unique_ptr<ManutencaoChamadas> m;
};

// Runs the same round trip once per tab.
class RoundTrip : public ManutencaoChamadasTest, public ::testing::WithParamInterface<Aba>
{
};

TEST_P(RoundTrip, InsertShowUpdateAndDeleteACall)
{
    const Aba aba = GetParam();
    const QString tabela = aba == Aba::Entrada ? QStringLiteral("chament") : QStringLiteral("chamsai");
    completa(aba);
    ASSERT_TRUE(m->execManutencao(aba, ManutencaoChamadas::Inclui));
    // On success no message is shown; on a failure the last shown text is printed to explain it.
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultima().texto.toStdString();
    // Stored as the columns hold them: ISO date, HHMM time, the cost exactly as typed.
    const QList<QVariantList> gravadas =
        linhas(QStringLiteral("SELECT RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TRONCO, NOME, NUML,"
                              " TIPO FROM ") +
               tabela);
    ASSERT_EQ(gravadas.size(), 1);
    // The first ten columns are checked here and TIPO is checked on its own below. For example
    // "05/03/2024" becomes "2024-03-05", "09:07" becomes "0907" and "1,5" becomes 1.5.
    EXPECT_EQ(gravadas[0].mid(0, 10), (QVariantList{2001, QStringLiteral("1133334444"), QStringLiteral("2024-03-05"),
                                                    QStringLiteral("0907"), 125, 1.5, 10, 2,
                                                    QStringLiteral("CAMPINAS"), 101}));
    // The class is the recorder's; a call typed by hand has none.
    EXPECT_TRUE(gravadas[0][10].isNull());
    if (aba == Aba::Entrada) {
        EXPECT_EQ(linhas(QStringLiteral("SELECT ATENDIDA FROM chament"))[0][0].toString(), QStringLiteral("S"));
    }

    // The grid after the insert shows every listed column, the date with dashes.
    ASSERT_EQ(m->registros(aba).contagem(), 1);
    // The trunk code is followed by its line name; only the incoming tab adds the answered flag
    // before the location columns.
    QStringList esperada = {QStringLiteral("2001"),  QStringLiteral("1133334444"), QStringLiteral("05-03-2024"),
                            QStringLiteral("09:07"), QStringLiteral("125"),        QStringLiteral("1,5"),
                            QStringLiteral("10"),    QStringLiteral("VENDAS"),     QStringLiteral("2"),
                            QStringLiteral("LINHA DOIS")};
    if (aba == Aba::Entrada)
        esperada << QStringLiteral("S");
    esperada << QStringLiteral("101") << QStringLiteral("CAMPINAS");
    EXPECT_EQ(m->exibicao(aba).linha(0), QVariantList(esperada.cbegin(), esperada.cend()));
    // After an insert the focus goes back to the grid.
    EXPECT_EQ(m->foco(), ManutencaoChamadas::Grade);

    // Taking the row fills the boxes and switches the buttons.
    m->tomaLinha(aba, 0, true);
    EXPECT_EQ(m->texto(aba, Campo::Data), QStringLiteral("05/03/2024"));
    EXPECT_EQ(m->texto(aba, Campo::Hora), QStringLiteral("09:07"));
    EXPECT_EQ(m->texto(aba, Campo::NomeTronco), QStringLiteral("LINHA DOIS"));
    EXPECT_FALSE(m->botoes(aba).inclui);
    EXPECT_TRUE(m->botoes(aba).altera && m->botoes(aba).exclui && m->botoes(aba).cancela);
    if (aba == Aba::Entrada) {
        // The stored "S" maps back to choice 0.
        EXPECT_EQ(m->atendida(), 0);
    }

    // An update changes the call the row stood for, date and time included.
    preenche(aba, {{Campo::Custo, QStringLiteral("2,3456")},
                   {Campo::Data, QStringLiteral("06/03/2024")},
                   {Campo::Hora, QStringLiteral("1015")}});
    // The boxes now hold the new date and time, yet the update still finds the call, so it must be
    // matched by the values taken from the row. Hour "1015" was typed without a colon and is still
    // stored as "1015".
    ASSERT_TRUE(m->execManutencao(aba, ManutencaoChamadas::Altera));
    const QList<QVariantList> alteradas = linhas(QStringLiteral("SELECT DATA, HORA, CUSTO FROM ") + tabela);
    ASSERT_EQ(alteradas.size(), 1);
    EXPECT_EQ(alteradas[0], (QVariantList{QStringLiteral("2024-03-06"), QStringLiteral("1015"), 2.3456}));
    // All four decimal places of the stored cost show in the grid, with a comma.
    EXPECT_EQ(m->celula(aba, 0, Campo::Custo), QStringLiteral("2,3456"));

    // Delete asks first; "No" keeps the call.
    m->tomaLinha(aba, 0, true);
    // Answers are used in order: the first question gets No, the second gets Yes.
    mensagens.respostas = {false, true};
    EXPECT_FALSE(m->execManutencao(aba, ManutencaoChamadas::Exclui));
    EXPECT_EQ(linhas(QStringLiteral("SELECT * FROM ") + tabela).size(), 1);
    ASSERT_TRUE(m->execManutencao(aba, ManutencaoChamadas::Exclui));
    // Both deletes ask the same question before anything is removed.
    EXPECT_EQ(mensagens.perguntas.last().texto, QStringLiteral("Deseja excluir o registro ?"));
    EXPECT_TRUE(linhas(QStringLiteral("SELECT * FROM ") + tabela).isEmpty());
    // Deleting the only call reloads an empty grid, which reports that nothing was found.
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Não há registro(s) para esta pesquisa."));
}

// The name generator gives the readable names RoundTrip/Entrada and RoundTrip/Saida.
INSTANTIATE_TEST_SUITE_P(Abas, RoundTrip, ::testing::Values(Aba::Entrada, Aba::Saida),
                         [](const auto& info) {
                             return info.param == Aba::Entrada ? std::string("Entrada") : std::string("Saida");
                         });

TEST_F(ManutencaoChamadasTest, SecretAndUnregisteredExtensionsAreNeverListed)
{
    // Each number is 3333 followed by its extension, so a number filter can single out the call of
    // 2002.
    for (int ramal : {2001, 2002, 2003, 2099})
        chamada(Aba::Saida, {ramal, QStringLiteral("3333%1").arg(ramal), QStringLiteral("2024-03-05"),
                             QStringLiteral("0900"), 60, 0.12, 10, 1, QStringLiteral("SAO PAULO"), 100});
    const struct
    {
        const char* ramal;
        const char* telefone;
        QStringList ramais;
    } filtros[] = {{"", "", {u"2001"_s, u"2003"_s}},
                   {"", "3333", {u"2001"_s, u"2003"_s}},
                   {"200", "", {u"2001"_s, u"2003"_s}},
                   {"2002", "", {}},
                   {"", "33332002", {}}};
    // A search empties the boxes, so both filters are set on every pass.
    for (const auto& f : filtros) {
        m->defineTexto(Aba::Saida, Campo::Ramal, QString::fromLatin1(f.ramal));
        m->defineTexto(Aba::Saida, Campo::Telefone, QString::fromLatin1(f.telefone));
        // Expected results: an empty filter, or the partial filters "3333" and "200", list 2001
        // and 2003 only. The secret 2002 stays hidden even when its extension or number is typed
        // in full, and 2099, with no tarrams row, never shows.
        m->pesquisa(Aba::Saida);
        EXPECT_EQ(coluna(Aba::Saida, 0), f.ramais) << f.ramal << "/" << f.telefone;
    }
}

TEST_F(ManutencaoChamadasTest, FiltersMatchAnywhereLiterallyAndUpperCased)
{
    // "55%10" and "5510" differ only by a literal percent sign, so a filter that acted as a LIKE
    // wildcard would match both.
    for (const char* t : {"0800ABC12", "55%10", "5510", "9999"})
        chamada(Aba::Entrada, {2001, QString::fromLatin1(t), QStringLiteral("2024-03-05"), QStringLiteral("0900"), 60,
                               0, 10, 1, QString(), 100, QStringLiteral("S")});
    const struct
    {
        const char* filtro;
        QStringList telefones;
    } casos[] = {{"abc", {u"0800ABC12"_s}}, {"%", {u"55%10"_s}}, {"5%1", {u"55%10"_s}}, {"51", {u"5510"_s}},
                 {"_", {}}};
    for (const auto& c : casos) {
        m->defineTexto(Aba::Entrada, Campo::Telefone, QString::fromLatin1(c.filtro));
        m->pesquisa(Aba::Entrada);
        // Column 1 of the grid is the phone number.
        EXPECT_EQ(coluna(Aba::Entrada, 1), c.telefones) << c.filtro;
    }
    // A search clears the boxes afterwards.
    EXPECT_TRUE(m->texto(Aba::Entrada, Campo::Telefone).isEmpty());
}

TEST_F(ManutencaoChamadasTest, CallWithoutDateOrTimeIsDeletedAlone)
{
    const QVariantList base = {2001, QStringLiteral("1133334444")};
    // Three calls that differ only by a null date, a null time or neither.
    chamada(Aba::Saida, base + QVariantList{QVariant(), QStringLiteral("0900"), 60, 0, 10, 1, QString(), 100});
    chamada(Aba::Saida, base + QVariantList{QStringLiteral("2024-03-05"), QVariant(), 60, 0, 10, 1, QString(), 100});
    chamada(Aba::Saida,
            base + QVariantList{QStringLiteral("2024-03-05"), QStringLiteral("0900"), 60, 0, 10, 1, QString(), 100});
    m->carregarGrid(Aba::Saida, false);
    ASSERT_EQ(m->registros(Aba::Saida).contagem(), 3);
    // Every question is answered Yes from here on.
    mensagens.respostaPadrao = true;
    // The row with no date, then the one with no time.
    for (const char* vazio : {"DATA", "HORA"}) {
        int linha = -1;
        for (int l = 0; l < m->registros(Aba::Saida).contagem(); ++l)
            if (m->registros(Aba::Saida).valor(l, QString::fromLatin1(vazio)).isNull())
                linha = l;
        ASSERT_GE(linha, 0) << vazio;
        m->tomaLinha(Aba::Saida, linha, true);
        ASSERT_TRUE(m->execManutencao(Aba::Saida, ManutencaoChamadas::Exclui)) << vazio;
    }
    const QList<QVariantList> restantes = linhas(QStringLiteral("SELECT DATA, HORA FROM chamsai"));
    ASSERT_EQ(restantes.size(), 1);
    // Only the complete call is left, so neither delete matched more than its own row.
    EXPECT_EQ(restantes[0], (QVariantList{QStringLiteral("2024-03-05"), QStringLiteral("0900")}));
    // After a delete the first row is taken again.
    EXPECT_EQ(m->linhaAtual(Aba::Saida), 0);
}

TEST_F(ManutencaoChamadasTest, IdenticalCallsShowOnceAndChangeTogether)
{
    for (int i = 0; i < 2; ++i)
        chamada(Aba::Saida, {2001, QStringLiteral("1133334444"), QStringLiteral("2024-03-05"),
                             QStringLiteral("0900"), 60, 0.5, 10, 1, QStringLiteral("SAO PAULO"), 100});
    m->carregarGrid(Aba::Saida, false);
    // Two equal rows in the table show as one row in the grid.
    ASSERT_EQ(m->registros(Aba::Saida).contagem(), 1);
    m->tomaLinha(Aba::Saida, 0, true);
    m->defineTexto(Aba::Saida, Campo::Custo, QStringLiteral("0,75"));
    ASSERT_TRUE(m->execManutencao(Aba::Saida, ManutencaoChamadas::Altera));
    // The update matches both equal rows, so both take the new cost.
    EXPECT_EQ(linhas(QStringLiteral("SELECT CUSTO FROM chamsai")), (QList<QVariantList>{{0.75}, {0.75}}));
}

TEST_F(ManutencaoChamadasTest, UpdateOfACallChangedMeanwhileChangesNothingSilently)
{
    chamada(Aba::Saida, {2001, QStringLiteral("1133334444"), QStringLiteral("2024-03-05"), QStringLiteral("0900"),
                         60, 0.5, 10, 1, QStringLiteral("SAO PAULO"), 100});
    m->carregarGrid(Aba::Saida, false);
    m->tomaLinha(Aba::Saida, 0, true);
    // Changed behind the tool's back after the row was taken, so the values it matches on no
    // longer exist.
    sql(QStringLiteral("UPDATE chamsai SET HORA = '0901'"));
    // Drops the messages recorded so far, so only messages from the update are checked.
    mensagens.limpa();
    m->defineTexto(Aba::Saida, Campo::Custo, QStringLiteral("7"));
    EXPECT_FALSE(m->execManutencao(Aba::Saida, ManutencaoChamadas::Altera));
    // The update fails without telling the user, and the stored row keeps its hour and cost.
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    EXPECT_EQ(linhas(QStringLiteral("SELECT HORA, CUSTO FROM chamsai")),
              (QList<QVariantList>{{QStringLiteral("0901"), 0.5}}));
}

TEST_F(ManutencaoChamadasTest, ChecksInOrderWithTheFocusOnTheBox)
{
    const struct
    {
        Aba aba;
        Campo campo; // emptied (or spoilt) on a complete call
        const char* texto;
        const char* mensagem;
        // Name of the widget that must get the focus after the warning.
        const char* foco;
    } casos[] = {
        {Aba::Saida, Campo::Ramal, "", "Favor informar o Ramal.", "txtRamalsai"},
        {Aba::Saida, Campo::Telefone, "", "Favor informar o Telefone.", "txtFonesai"},
        {Aba::Saida, Campo::Data, "", "Favor informar a Data.", "txtDatasai"},
        {Aba::Saida, Campo::Data, "31/02/2024", "Favor informar a Data.", "txtDatasai"},
        {Aba::Saida, Campo::Hora, "", "Favor informar a Hora.", "txtHorasai"},
        {Aba::Saida, Campo::Hora, "25:00", "Favor informar a Hora.", "txtHorasai"},
        {Aba::Saida, Campo::Duracao, "", "Favor informar a Duração.", "txtDurasai"},
        {Aba::Saida, Campo::Custo, "", "Favor informar o Custo.", "txtCustosai"},
        {Aba::Saida, Campo::Setor, "", "Favor informar o Setor.", "txtCodSetorsai"},
        {Aba::Saida, Campo::Tronco, "", "Favor informar a Tronco.", "txtCodTroncosai"},
        {Aba::Saida, Campo::NomeLocal, "", "Local informado esta sem descrição.", "TXTCodLocalsai"},
        {Aba::Saida, Campo::Local, "", "Favor informar o Local.", "TXTCodLocalsai"},
        {Aba::Entrada, Campo::Ramal, "", "Favor informar o Ramal.", "txtRamalent"},
        {Aba::Entrada, Campo::NomeLocal, "", "Local informado esta sem descrição.", "txtCodLocalent"},
        {Aba::Entrada, Campo::NumeroCampos, "", "Favor informar Sim/Não.", "cmbAtendida"},
    };
    for (const auto& c : casos) {
        // Each case starts from a complete call with exactly one box emptied or spoilt, so exactly
        // one check fails. An impossible date such as 31/02 and an hour of 25 fail with the same
        // message as an empty box.
        m->limpa(c.aba);
        completa(c.aba);
        if (c.campo == Campo::NumeroCampos)
            m->defineAtendida(-1);
        else
            m->defineTexto(c.aba, c.campo, QString::fromLatin1(c.texto));
        mensagens.limpa();
        EXPECT_FALSE(m->execManutencao(c.aba, ManutencaoChamadas::Inclui)) << c.mensagem;
        EXPECT_EQ(mensagens.ultima().texto, QString::fromUtf8(c.mensagem));
        // Every failed check shows a warning icon.
        EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Aviso);
        EXPECT_EQ(m->foco(), QString::fromLatin1(c.foco)) << c.mensagem;
    }
    // None of the rejected calls reached either table.
    EXPECT_TRUE(linhas(QStringLiteral("SELECT * FROM chamsai")).isEmpty());
    EXPECT_TRUE(linhas(QStringLiteral("SELECT * FROM chament")).isEmpty());
}

TEST_F(ManutencaoChamadasTest, NumericBoxesKeepOnlyANumber)
{
    const struct
    {
        Campo campo;
        const char* digitado;
        const char* fica;
    } casos[] = {{Campo::Ramal, "20a1", "20"}, {Campo::Duracao, "abc", ""}, {Campo::Local, "1.234", "1234"},
                 {Campo::Ramal, "1234567", "12345"}, {Campo::Custo, "1,25", "1,25"}};
    for (const auto& c : casos) {
        m->defineTexto(Aba::Saida, c.campo, QString::fromLatin1(c.digitado));
        EXPECT_EQ(m->texto(Aba::Saida, c.campo), QString::fromLatin1(c.fica)) << c.digitado;
    }
}

TEST_F(ManutencaoChamadasTest, LookupsFillTheBoxesOfTheirTab)
{
    // The lookup request is built without a tool object and names the widgets that will receive
    // the code and the description of the chosen row.
    const PedidoConsulta local = ManutencaoChamadas::consulta(Aba::Saida, ManutencaoChamadas::Pesquisa::Locais);
    EXPECT_EQ(local.titulo, QStringLiteral("Locais"));
    EXPECT_EQ(local.chamador, QStringLiteral("frmChamadas"));
    EXPECT_EQ(local.alvo1, QStringLiteral("TXTCodLocalsai"));
    EXPECT_EQ(local.alvo2, QStringLiteral("txtDescLocalsai"));
    // The error label joins the calling form and the lookup title.
    EXPECT_EQ(local.rotuloErro(), QStringLiteral("frmChamadas - Consulta Locais"));
    const PedidoConsulta setor = ManutencaoChamadas::consulta(Aba::Entrada, ManutencaoChamadas::Pesquisa::Setores);
    EXPECT_EQ(setor.titulo, QStringLiteral("Setores"));
    EXPECT_EQ(setor.alvo1, QStringLiteral("txtCodsetorent"));
    EXPECT_EQ(setor.alvo2, QStringLiteral("txtDescSetorent"));
    const PedidoConsulta ramal = ManutencaoChamadas::consulta(Aba::Entrada, ManutencaoChamadas::Pesquisa::Ramais);
    EXPECT_EQ(ramal.titulo, QStringLiteral("Ramais"));
    EXPECT_EQ(ramal.alvo1, QStringLiteral("txtRamalent"));
    // An extension lookup fills only one box, so its second target is empty.
    EXPECT_TRUE(ramal.alvo2.isEmpty());
}

TEST_F(ManutencaoChamadasTest, InternationalCallKeepsItsStoredNameWhenSavedAgain)
{
    // The location 8003 has no tarnoml row, so its name exists only in the stored call.
    chamada(Aba::Saida, {2001, QStringLiteral("0021541199999"), QStringLiteral("2024-03-05"), QStringLiteral("0900"),
                         60, 3.2, 10, 1, QStringLiteral("BUENOS AIRES - ARGENTINA"), 8003});
    m->carregarGrid(Aba::Saida, false);
    m->tomaLinha(Aba::Saida, 0, true);
    // Taking the row shows the name stored with the call.
    EXPECT_EQ(m->texto(Aba::Saida, Campo::NomeLocal), QStringLiteral("BUENOS AIRES - ARGENTINA"));
    m->defineTexto(Aba::Saida, Campo::Custo, QStringLiteral("3"));
    ASSERT_TRUE(m->execManutencao(Aba::Saida, ManutencaoChamadas::Altera));
    // Saving again keeps the stored name and location code and changes only the cost.
    EXPECT_EQ(linhas(QStringLiteral("SELECT NOME, NUML, CUSTO FROM chamsai")),
              (QList<QVariantList>{{QStringLiteral("BUENOS AIRES - ARGENTINA"), 8003, 3.0}}));
}

} // namespace
