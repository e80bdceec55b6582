/*
 * Drives the tools windows of the main MDI window through their real widgets, against a database
 * seeded from two SQL fixture scripts plus one sector, one extension and two outgoing calls. Each
 * test logs in with entra, which answers the modal login box, then opens a window by triggering
 * its registered action through abre and checks what the window shows. The tests cover opening
 * each window and closing it with its "back" action, picking a grid row and a lookup value in call
 * maintenance, recalculating costs over the seeded days, and the carrier simulator's highlighting
 * per hour band. Each quandoModal handler is registered before the call that raises the dialog it
 * answers.
 */
#include "app/ui/JanelaTeste.h"

#include "app/Direitos.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmProgress.h"
#include "app/ui/mdiPrincipal.h"
#include "data/ui/FrmConsGenerica.h"
#include "tools/ui/JanelasFerramentas.h"
#include "tools/ui/frmCalcChamadas.h"
#include "tools/ui/frmCalculaChamada.h"
#include "tools/ui/frmChamadas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace quelta::teste {
namespace {

using namespace Entrada;
using namespace Qt::Literals::StringLiterals;
using Aba = ManutencaoChamadas::Aba;
using Campo = ManutencaoChamadas::Campo;

class JanelasFerramentasTest : public JanelaTeste
{
protected:
    // The base SetUp runs first because it provides ambiente. The scripts are read from the source
    // tree's tests/fixtures folder, and each one runs as a whole; a failure reports the database's
    // description.
    void SetUp() override
    {
        JanelaTeste::SetUp();
        // An ASSERT inside the base SetUp only returns from that function, so this check is what
        // stops this SetUp from going on to run SQL.
        ASSERT_FALSE(HasFatalFailure());
        for (const char* fixture : {"tariff_referencia.sql", "simulador.sql"}) {
            QFile f(QStringLiteral(QUELTA_SOURCE_DIR "/tests/fixtures/") + QString::fromLatin1(fixture));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const ErroBanco e = ambiente->banco().executaScript(QString::fromUtf8(f.readAll()));
            ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
        }
        // The two calls are dated 16 and 17/12/2024, the same days the recalculation test expects
        // as its default range, and the second one is the row that call maintenance selects.
        sql(u"INSERT INTO tarsetor (SETOR, NOME) VALUES (10, 'VENDAS')"_s);
        sql(u"INSERT INTO tarrams (RAMAL, NOME, SETOR, SIGILO) VALUES (2001, 'ANA', 10, 0)"_s);
        sql(u"INSERT INTO chamsai (RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TRONCO, NOME, NUML, TIPO,"
            " CD_OPERADORA) VALUES (2001, '33331234', '2024-12-16', '1000', 70, 9.99, 10, 1, 'SAO PAULO', 100,"
            " '1', 15), (2001, '0211934567890', '2024-12-17', '1000', 61, 9.99, 10, 1, 'CAMPINAS', 101, 'D', 21)"_s);
    }

    // Because this is a helper, a failed ASSERT returns only from sql, not from the test that
    // called it.
    void sql(const QString& texto)
    {
        const ErroBanco e = ambiente->banco().executa(texto);
        ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
    }

    // Creates the user, builds the main window and registers the tools actions, then answers the
    // login box with the same name and password so that login(false) succeeds. The returned
    // pointer owns the window for the rest of the test.
    std::unique_ptr<mdiPrincipal> entra()
    {
        usuario(u"ANA"_s, u"SOL"_s, 0);
        auto w = std::make_unique<mdiPrincipal>(*ambiente, Senha::Custo::minimo());
        registraJanelasFerramentas(*w);
        w->show();
        quandoModal([](QWidget* m) {
            auto* caixa = static_cast<frmAbout*>(m);
            caixa->txtUsuario()->setText(u"ANA"_s);
            caixa->txtSenha()->setText(u"SOL"_s);
            caixa->entra();
        });
        EXPECT_TRUE(w->login(false));
        return w;
    }

    // Returns nullptr when the action is missing or the window opened under that entry is not of
    // type Janela, because qobject_cast gives null on a type mismatch; callers therefore ASSERT on
    // the result before using it.
    template <typename Janela>
    Janela* abre(mdiPrincipal& w, const QString& entrada)
    {
        QAction* a = w.acao(entrada);
        EXPECT_NE(a, nullptr);
        if (!a)
            return nullptr;
        EXPECT_TRUE(a->isEnabled()) << entrada.toStdString();
        a->trigger();
        auto* janela = qobject_cast<Janela*>(w.aberta(entrada));
        EXPECT_NE(janela, nullptr) << entrada.toStdString();
        return janela;
    }

    // processEvents does not deliver DeferredDelete events, so the second call flushes them.
    // Without it, sub-windows closed with deleteLater would still be listed by the MDI area.
    static void processa()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Two entries open the same call maintenance window. Each case expects exactly one sub-window, so
// the window from the previous case must already be gone.
TEST_F(JanelasFerramentasTest, TheThreeWindowsOpenFromTheMainWindowAndCloseWithBack)
{
    auto w = entra();
    const struct
    {
        const QString& entrada;
        const char* janela;
        const char* titulo;
    } casos[] = {{Chamadas, "frmChamadas", "Manutenção de Chamadas"},
                 {BtnCadChamadas, "frmChamadas", "Manutenção de Chamadas"},
                 {Recalcular, "frmCalcChamadas", "Calcula Chamadas"},
                 {BtnCalcula, "frmCalculaChamada", "Calcular Chamada"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.janela);
        w->acao(c.entrada)->trigger();
        const QList<QMdiSubWindow*> abertas = w->area()->subWindowList();
        // An ASSERT inside the loop ends the whole test, not just this case.
        ASSERT_EQ(abertas.size(), 1);
        EXPECT_EQ(abertas.first()->widget()->objectName(), QString::fromLatin1(c.janela));
        EXPECT_EQ(abertas.first()->windowTitle(), QString::fromUtf8(c.titulo));
        auto* voltar = abertas.first()->widget()->findChild<QAction*>(u"back"_s);
        ASSERT_NE(voltar, nullptr);
        voltar->trigger();
        processa();
        EXPECT_TRUE(w->area()->subWindowList().isEmpty());
    }
}

TEST_F(JanelasFerramentasTest, CallMaintenanceTakesARowAndFillsBoxesFromTheLookup)
{
    auto w = entra();
    auto* janela = abre<frmChamadas>(*w, Chamadas);
    ASSERT_NE(janela, nullptr);
    // Selects the second tab. With no row chosen, insert is enabled and update is not.
    janela->ssTabChamadas()->setCurrentIndex(1);
    EXPECT_TRUE(janela->botao(u"insert"_s)->isEnabled());
    EXPECT_FALSE(janela->botao(u"update"_s)->isEnabled());
    janela->botao(u"search"_s)->trigger();
    QTableWidget* grade = janela->grdDados(Aba::Saida);
    ASSERT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->horizontalHeaderItem(11)->text(), u"Nome Local"_s);
    // A real mouse click on the centre of the cell goes through the view's own signals, as a
    // user's click would. Picking row 1 fills the boxes, gives a 10-character date and switches
    // the buttons to update mode.
    const QRect celula = grade->visualItemRect(grade->item(1, 0));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_EQ(janela->caixa(Aba::Saida, Campo::Telefone)->text(), grade->item(1, 1)->text());
    EXPECT_EQ(janela->caixa(Aba::Saida, Campo::Data)->text().size(), 10);
    EXPECT_FALSE(janela->botao(u"insert"_s)->isEnabled());
    EXPECT_TRUE(janela->botao(u"update"_s)->isEnabled());

    // The "Local" caption opens the city lookup; a double-click fills the tab's two boxes.
    quandoModal([](QWidget* m) {
        auto* consulta = static_cast<FrmConsGenerica*>(m);
        for (int l = 0; l < consulta->grdDados()->rowCount(); ++l)
            if (consulta->grdDados()->item(l, 0)->text() == u"200"_s)
                consulta->grdDados()->setCurrentCell(l, 0);
        consulta->seleciona();
    });
    janela->consulta(Aba::Saida, ManutencaoChamadas::Pesquisa::Locais);
    EXPECT_EQ(janela->caixa(Aba::Saida, Campo::Local)->text(), u"200"_s);
    EXPECT_EQ(janela->caixa(Aba::Saida, Campo::NomeLocal)->text(), u"RIO DE JANEIRO"_s);
    // The logic layer holds the same value as the box, so the lookup updates both.
    EXPECT_EQ(janela->logica().texto(Aba::Saida, Campo::NomeLocal), u"RIO DE JANEIRO"_s);
    EXPECT_TRUE(janela->rotuloConsulta(Aba::Saida, ManutencaoChamadas::Pesquisa::Locais)->text().contains(u"Local"_s));

    // A cost takes one comma only.
    QLineEdit* custo = janela->caixa(Aba::Saida, Campo::Custo);
    custo->clear();
    QTest::keyClicks(custo, u"1,5,2"_s);
    // The second comma is dropped while the rest is kept: typing "1,5,2" leaves "1,52".
    EXPECT_EQ(custo->text(), u"1,52"_s);
}

TEST_F(JanelasFerramentasTest, RecalculationShowsTotalsBeforeAndAfter)
{
    auto w = entra();
    auto* janela = abre<frmCalcChamadas>(*w, Recalcular);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->txtDtIni()->text(), u"16/12/2024"_s);
    EXPECT_EQ(janela->txtDtFim()->text(), u"17/12/2024"_s);
    EXPECT_EQ(janela->txtHoraIni()->text(), u"0000"_s);
    EXPECT_EQ(janela->txtHorafim()->text(), u"2359"_s);
    // The carrier list holds six entries, with "TODAS" first.
    EXPECT_EQ(janela->cmbPrestadora()->itemText(0), u"TODAS"_s);
    EXPECT_EQ(janela->cmbPrestadora()->count(), 6);

    // No group ticked: refused.
    janela->calcular();
    EXPECT_EQ(mensagens.ultima().texto, u"Favor informar o Tipo Ligação."_s);

    // Two groups are ticked. Column 1 of rows 0 and 3 matches the seeded CUSTO of 9.99, and column
    // 2 holds the recalculated total for that row.
    janela->chkGrupo(GrupoChamada::Local)->setChecked(true);
    janela->chkGrupo(GrupoChamada::Ddd)->setChecked(true);
    mensagens.limpa();
    janela->calcular();
    EXPECT_EQ(mensagens.ultima().texto, u"Recalculo efetuado com sucesso."_s);
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Informacao);
    QTableWidget* g = janela->grdValores();
    EXPECT_EQ(g->item(0, 0)->text(), u"Local"_s);
    EXPECT_EQ(g->item(0, 1)->text(), u"9,99"_s);
    EXPECT_EQ(g->item(0, 2)->text(), u"0,24"_s);
    EXPECT_EQ(g->item(3, 1)->text(), u"9,99"_s);
    EXPECT_EQ(g->item(3, 2)->text(), u"0,33"_s);
    EXPECT_EQ(g->item(4, 1)->text(), u"0,00"_s);
    // After the run, the progress bar keeps its label but is hidden again.
    EXPECT_EQ(w->progresso().rotulo(), u"Recalculando, aguarde... "_s);
    EXPECT_FALSE(w->progresso().isVisible());

    // A date typed as digits is completed before the run.
    janela->txtDtIni()->setText(u"16122024"_s);
    mensagens.limpa();
    janela->calcular();
    EXPECT_EQ(mensagens.ultima().texto, u"Recalculo efetuado com sucesso."_s);
    EXPECT_EQ(janela->txtDtIni()->text(), u"16/12/2024"_s);
}

TEST_F(JanelasFerramentasTest, SimulatorMarksTheCheapestCarrierOfEachBand)
{
    auto w = entra();
    auto* janela = abre<frmCalculaChamada>(*w, BtnCalcula);
    ASSERT_NE(janela, nullptr);
    // Activation: a Tuesday at 10:30, the company in Sao Paulo.
    EXPECT_EQ(janela->cmbDiaSemana()->currentText(), u"Segunda a Sexta"_s);
    EXPECT_EQ(janela->cmbHorario()->currentText(), u"10:00 - 10:59"_s);
    EXPECT_EQ(janela->cmbUfOrigem()->currentText(), u"SP"_s);
    EXPECT_EQ(janela->cmbCidOrigem()->currentText(), u"SAO PAULO"_s);
    EXPECT_FALSE(janela->cmbCidOrigem()->isEnabled());

    janela->cmbUfDestino()->setCurrentText(u"RJ"_s);
    janela->cmbCidDestino()->setCurrentIndex(janela->cmbCidDestino()->findText(u"RIO DE JANEIRO"_s));
    janela->calcular();
    QTableWidget* g = janela->grdDados();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->horizontalHeaderItem(3)->text(), u"% de Economia"_s);
    EXPECT_EQ(g->item(0, 1)->text(), u"CAPITAIS VINTE E TRES"_s);
    EXPECT_EQ(g->item(0, 3)->text(), u"76,00"_s);
    EXPECT_FALSE(janela->lblLEgenda(1)->isVisible());

    // Ticking "all hours" empties the grid's columns at once. The grid is only refilled by the
    // next calcular, which gives 24 rows (one per hour band) with exactly one cell per row
    // coloured CorMelhor; in the 10:00 band that cell is in column 2.
    janela->chkTodosHorarios()->setChecked(true);
    EXPECT_EQ(g->columnCount(), 0);
    janela->calcular();
    ASSERT_EQ(g->rowCount(), 24);
    ASSERT_EQ(g->columnCount(), 4);
    for (int l = 0; l < 24; ++l) {
        int verdes = 0;
        for (int c = 0; c < 4; ++c)
            if (g->item(l, c)->background().color() == frmCalculaChamada::CorMelhor)
                ++verdes;
        EXPECT_EQ(verdes, 1) << l;
    }
    EXPECT_EQ(g->item(10, 2)->background().color(), frmCalculaChamada::CorMelhor);
    EXPECT_TRUE(janela->lblLEgenda(0)->isVisible());
    EXPECT_TRUE(janela->lblLEgenda(1)->isVisible());
    // Unticking restores the four-column single-band header without a new calculation.
    janela->chkTodosHorarios()->setChecked(false);
    EXPECT_EQ(g->columnCount(), 4);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), u"Código"_s);
}

} // namespace
} // namespace quelta::teste
