/*
 * Tests the area generator dialog frmGerArea on the demonstration data, after SetUp sets the
 * company's NUML to 0 and empties its ESTADO. The dialog searches by area or city, a grid row
 * becomes the choice, and "gerar" stores the choice's NUML in the company, which numlEmpresa reads
 * back. In start-up mode leaving asks first and can end the program; in menu mode "back" only
 * closes. GeraAreaNoInicio and the main-window entry are driven through quandoModal callbacks that
 * act on the window they are given. Messages shown and answers to questions are read from and
 * scripted in mensagens.
 */
#include "tariff/ui/frmGerArea.h"

#include "app/Direitos.h"
#include "app/Principal.h"
#include "app/ui/frmAbout.h"
#include "app/ui/JanelaTeste.h"
#include "app/ui/mdiPrincipal.h"
#include "data/Demo.h"
#include "data/ui/Grade.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

namespace quelta::teste {
namespace {

// The demonstration folder before its area was generated.
class frmGerAreaTest : public JanelaTeste
{
protected:
    void SetUp() override
    {
        JanelaTeste::SetUp();
        ASSERT_TRUE(Demo::carrega(ambiente->banco()).ok());
        ASSERT_TRUE(
            ambiente->banco().executa(QStringLiteral("UPDATE empresa SET NUML = 0, ESTADO = ''")).ok());
    }

    // Built on the fixture's database, error reporter, program folder and shared ordem, then
    // shown, so visibility checks mean something.
    std::unique_ptr<frmGerArea> janela(frmGerArea::Modo modo)
    {
        auto j = std::make_unique<frmGerArea>(ambiente->banco(), ambiente->erros(), ambiente->pastaPrograma(),
                                              ordem, modo);
        j->show();
        return j;
    }

    // Looks up a toolbar action by object name: back, search or gerar.
    static QAction* botao(frmGerArea& j, const char* chave)
    {
        return j.findChild<QAction*>(QString::fromLatin1(chave));
    }
    static QLineEdit* caixa(frmGerArea& j, const char* nome)
    {
        return j.findChild<QLineEdit*>(QString::fromLatin1(nome));
    }
    // Column 1 of each row, in the order shown. Used to find a row again after sorting.
    static QStringList cidades(const QTableWidget* g)
    {
        QStringList r;
        for (int l = 0; l < g->rowCount(); ++l)
            r << g->item(l, 1)->text();
        return r;
    }

    // Uses EXPECT, because gtest's ASSERT macros can only be used in functions returning void.
    int numlEmpresa()
    {
        QVariant v;
        EXPECT_TRUE(ambiente->banco().escalar(QStringLiteral("SELECT NUML FROM empresa"), {}, &v).ok());
        return v.toInt();
    }

    OrdemGrade ordem;
};

TEST_F(frmGerAreaTest, SearchChooseAndGenerate)
{
    auto j = janela(frmGerArea::Modo::Inicio);
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Gerador de Área"));
    EXPECT_EQ(botao(*j, "back")->text(), QStringLiteral("  Voltar  "));
    EXPECT_EQ(botao(*j, "search")->text(), QStringLiteral(" Pesquisa "));
    EXPECT_EQ(botao(*j, "gerar")->text(), QStringLiteral(" Gerar "));
    EXPECT_EQ(caixa(*j, "txtArea")->maxLength(), 4);
    EXPECT_EQ(caixa(*j, "txtCidade")->maxLength(), 40);
    EXPECT_EQ(j->findChild<QGroupBox*>(QStringLiteral("fraDados"))->title(),
              QStringLiteral("Dados para geração de área"));
    EXPECT_FALSE(j->findChild<QGroupBox*>(QStringLiteral("fraProgresso"))->isVisible());
    QTableWidget* g = j->grade();
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), QStringLiteral("Área"));
    EXPECT_EQ(g->horizontalHeaderItem(3)->text(), QStringLiteral("NUML"));

    caixa(*j, "txtArea")->setText(QStringLiteral("11"));
    botao(*j, "search")->trigger();
    EXPECT_TRUE(g->isColumnHidden(3));
    // A search by area 11 lists eight cities and hides the NUML column.
    ASSERT_EQ(g->rowCount(), 8);
    // The first row is chosen as the grid lands on it.
    EXPECT_EQ(j->escolha().cidade, cidades(g).first());

    // The header sorts; the choice follows the row clicked, not its old position.
    g->horizontalHeader()->sectionClicked(1);
    // The row is looked up after sorting, because its position has changed.
    const int guarulhos = int(cidades(g).indexOf(QStringLiteral("GUARULHOS")));
    ASSERT_GE(guarulhos, 0);
    g->setCurrentCell(guarulhos, 1);
    EXPECT_EQ(caixa(*j, "txtCidade")->text(), QStringLiteral("GUARULHOS"));
    // The choice comes from the current row: city text and NUML 111.
    EXPECT_EQ(j->escolha().numl, 111);

    // The city wins over the area when both are filled.
    caixa(*j, "txtCidade")->setText(QStringLiteral("são paulo"));
    botao(*j, "search")->trigger();
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(caixa(*j, "txtCidade")->text(), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(caixa(*j, "txtArea")->text(), QStringLiteral("11"));
    EXPECT_EQ(j->escolha().uf, QStringLiteral("SP"));

    // Success closes the dialog as accepted and stores the chosen NUML, 110.
    botao(*j, "gerar")->trigger();
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Geração de Área concluída com sucesso"));
    EXPECT_EQ(j->result(), QDialog::Accepted);
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(numlEmpresa(), 110);
}

TEST_F(frmGerAreaTest, NothingFoundAndNothingChosen)
{
    auto j = janela(frmGerArea::Modo::Inicio);
    caixa(*j, "txtCidade")->setText(QStringLiteral("NENHUMA"));
    // A city that matches nothing gives the notice and an empty grid, so there is no choice.
    botao(*j, "search")->trigger();
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Não há registro(s) para esta pesquisa."));
    EXPECT_EQ(j->grade()->rowCount(), 0);

    // Without a choice, "gerar" only asks for one. The dialog stays open and the company keeps
    // NUML 0.
    botao(*j, "gerar")->trigger();
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Favor selecionar uma area para a geração."));
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(numlEmpresa(), 0);
}

TEST_F(frmGerAreaTest, LeavingAtTheFirstStartAsksAndEndsOnYes)
{
    auto j = janela(frmGerArea::Modo::Inicio);
    // The first question is answered no: the dialog stays open.
    mensagens.respostas = {false};
    botao(*j, "back")->trigger();
    ASSERT_EQ(mensagens.perguntas.size(), 1);
    EXPECT_EQ(mensagens.perguntas.first().texto,
              QStringLiteral("O sistema não poderá ser iniciado, confirma a saída ?\n"
                             "Atenção o sistema não executou a geração de área."));
    EXPECT_TRUE(j->isVisible());

    // Esc is the same as "back".
    mensagens.respostas = {true};
    QTest::keyClick(j.get(), Qt::Key_Escape);
    EXPECT_EQ(mensagens.perguntas.size(), 2);
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(j->result(), QDialog::Rejected);
}

TEST_F(frmGerAreaTest, AFailedGenerationHidesTheProgressAndKeepsTheWindowOpen)
{
    // The trigger makes any insert into tareslr fail with its own message, so generation fails
    // partway.
    ASSERT_TRUE(ambiente->banco()
                    .executa(QStringLiteral("CREATE TRIGGER recusa_local BEFORE INSERT ON tareslr "
                                            "BEGIN SELECT RAISE(ABORT, 'prefixo recusado'); END"))
                    .ok());
    auto j = janela(frmGerArea::Modo::Inicio);
    caixa(*j, "txtCidade")->setText(QStringLiteral("GUARULHOS"));
    botao(*j, "search")->trigger();
    ASSERT_EQ(j->grade()->rowCount(), 1);
    botao(*j, "gerar")->trigger();

    // The error text names the routine and carries the database's message.
    EXPECT_TRUE(mensagens.ultima().texto.contains(QStringLiteral("frmGerArea - execManutencao")));
    EXPECT_TRUE(mensagens.ultima().texto.contains(QStringLiteral("prefixo recusado")));
    EXPECT_FALSE(j->findChild<QGroupBox*>(QStringLiteral("fraProgresso"))->isVisible());
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(numlEmpresa(), 0);
    // The choice stays: once the cause is gone, "gerar" works without a new search.
    ASSERT_TRUE(ambiente->banco().executa(QStringLiteral("DROP TRIGGER recusa_local")).ok());
    botao(*j, "gerar")->trigger();
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Geração de Área concluída com sucesso"));
    // The kept choice is the GUARULHOS row, so NUML 111 is stored without searching again.
    EXPECT_EQ(numlEmpresa(), 111);
}

// What the program does at start-up, before the main window: a company
// without a locality generates its area or the program ends.
TEST_F(frmGerAreaTest, StartUpAsksForTheAreaOnlyWhileTheCompanyHasNoLocality)
{
    // Precondition for the start-up path: the company exists and has no locality yet.
    DadosEmpresa empresa;
    ASSERT_TRUE(LeEmpresa(ambiente->banco(), &empresa).ok());
    ASSERT_TRUE(empresa.existe);
    ASSERT_EQ(empresa.numl, 0);

    // Leaving: the question, then the program ends and nothing was generated.
    QString aberta;
    mensagens.respostas = {true};
    // The callback records which modal window opened and leaves it with volta. The scripted yes
    // confirms leaving, so GeraAreaNoInicio returns false.
    quandoModal([&aberta](QWidget* m) {
        aberta = m->objectName();
        static_cast<frmGerArea*>(m)->volta();
    });
    EXPECT_FALSE(GeraAreaNoInicio(*ambiente, &empresa));
    EXPECT_EQ(aberta, QStringLiteral("frmGerArea"));
    EXPECT_EQ(mensagens.perguntas.size(), 1);
    EXPECT_EQ(numlEmpresa(), 0);

    // Generating: the program goes on with the company read again.
    quandoModal([](QWidget* m) {
        auto* j = static_cast<frmGerArea*>(m);
        j->findChild<QLineEdit*>(QStringLiteral("txtCidade"))->setText(QStringLiteral("SÃO PAULO"));
        j->pesquisa();
        j->gera();
    });
    EXPECT_TRUE(GeraAreaNoInicio(*ambiente, &empresa));
    EXPECT_EQ(empresa.numl, 110);
    EXPECT_EQ(empresa.estado, QStringLiteral("SP"));

    // With its area, the next start opens no window at all.
    aberta.clear();
    // If any modal window opened now, its name would land in aberta. After waiting 300 ms, aberta
    // is still empty.
    quandoModal(
        [&aberta](QWidget* m) {
            aberta = m->objectName();
            m->close();
        },
        20);
    EXPECT_TRUE(GeraAreaNoInicio(*ambiente, &empresa));
    QTest::qWait(300);
    EXPECT_TRUE(aberta.isEmpty());
}

TEST_F(frmGerAreaTest, FromTheMenuBackOnlyCloses)
{
    // In menu mode "back" closes without any question.
    auto j = janela(frmGerArea::Modo::Menu);
    botao(*j, "back")->trigger();
    EXPECT_TRUE(mensagens.perguntas.isEmpty());
    EXPECT_FALSE(j->isVisible());
}

TEST_F(frmGerAreaTest, TheMainWindowEntryOpensItForLevelZero)
{
    // A level-0 user. The entry exists but is unavailable until RegistraGerArea adds it.
    usuario(QStringLiteral("ADM"), QStringLiteral("X"), 0);
    mdiPrincipal principal(*ambiente, Senha::Custo::minimo());
    principal.show();
    EXPECT_FALSE(principal.disponivel(Entrada::GerarArea));
    int geradas = 0;
    RegistraGerArea(principal, [&] { ++geradas; });
    EXPECT_TRUE(principal.disponivel(Entrada::GerarArea));

    // The login box is filled and confirmed by the callback.
    quandoModal([](QWidget* m) {
        auto* caixa = static_cast<frmAbout*>(m);
        caixa->txtUsuario()->setText(QStringLiteral("ADM"));
        caixa->txtSenha()->setText(QStringLiteral("X"));
        caixa->entra();
    });
    ASSERT_TRUE(principal.login(false));
    EXPECT_TRUE(principal.acao(Entrada::GerarArea)->isEnabled());

    QString aberta;
    quandoModal([&aberta](QWidget* m) {
        aberta = m->objectName();
        auto* j = static_cast<frmGerArea*>(m);
        j->findChild<QLineEdit*>(QStringLiteral("txtCidade"))->setText(QStringLiteral("RIO DE"));
        j->pesquisa();
        j->gera();
    });
    // Running the entry opens frmGerArea. The callback passed to RegistraGerArea runs once after
    // the RIO DE search is generated, and NUML 210 is stored.
    principal.executa(Entrada::GerarArea);
    EXPECT_EQ(aberta, QStringLiteral("frmGerArea"));
    EXPECT_EQ(geradas, 1);
    EXPECT_EQ(numlEmpresa(), 210);
}

} // namespace
} // namespace quelta::teste
