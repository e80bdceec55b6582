/*
 * Drives the department and extension maintenance window through its tree, its stacked frames and
 * its buttons, against a database that SetUp seeds with four departments and four extensions, one
 * of them in the reserved department 99999. Helpers find tree nodes by the key stored under
 * ArvoreSetores::PapelChave, click them with real mouse events so the window reacts as it does for
 * a user, and read back the current key, the focused widget and the frame on show. The first test
 * opens the window from the main MDI window after a login, and every other test builds it directly
 * with abreJanela.
 */
#include "app/ui/JanelaTeste.h"

#include "app/Direitos.h"
#include "app/ui/frmAbout.h"
#include "app/ui/mdiPrincipal.h"
#include "registry/ui/JanelasCadastro.h"
#include "registry/ui/frmTARSETOR1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

namespace quelta::teste {
namespace {

// Fixture shared by every test here. The window helpers are static and take the window as a
// parameter, so they work the same on a window opened through the main window.
class frmTARSETOR1Test : public JanelaTeste
{
protected:
    void SetUp() override
    {
        JanelaTeste::SetUp();
        // Department 10 has LTAXA 5, which the click test reads back in txtLocaltx, and extension
        // 1002 has SIGILO 1. Department 99999 and extension 5555 form the reserved pair whose
        // folder refuses new entries and whose extension can only be moved.
        const char* comandos[] = {"INSERT INTO tarsetor (SETOR, NOME, CTAXA, CVAL_MIN, CDUR_MIN, CELULAR, "
                                  "LTAXA, LVAL_MIN, LDUR_MIN,"
                                  " LOCAL) VALUES (10, 'VENDAS', 0, 0, 12, 1, 5, 0, 12, 1), (12, 'COMPRAS', "
                                  "0, 0, 12, 1, 0, 0, 12, 1),"
                                  " (30, 'ANDAR 2', 0, 0, 12, 1, 0, 0, 12, 1), (99999, 'RAMAIS NÃO "
                                  "CADASTRADOS', 0, 0, 12, 1, 0, 0, 12, 1)",
                                  "INSERT INTO tarrams (RAMAL, NOME, SETOR, SIGILO) VALUES (1001, 'ANA', 10, "
                                  "0), (1002, 'BETO', 10, 1),"
                                  " (1201, 'CAIO', 12, 0), (5555, 'Ramal não Cadastrado', 99999, 0)"};
        // ASSERT_TRUE inside SetUp stops the seeding at the first failing statement and reports
        // the database's own description of the error.
        for (const char* c : comandos) {
            const ErroBanco e = ambiente->banco().executa(QString::fromUtf8(c));
            ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
        }
    }

    // The window must be shown: without show(), isVisible() on its children stays false and the
    // focus checks have no widget to read. The unique_ptr destroys the window when the test ends.
    std::unique_ptr<frmTARSETOR1> abreJanela()
    {
        auto j = std::make_unique<frmTARSETOR1>(*ambiente);
        j->show();
        return j;
    }

    // If no child has this name, EXPECT_NE records a non-fatal failure that names the widget, and
    // the function returns nullptr.
    template <typename T> static T* filho(QWidget* j, const char* nome)
    {
        T* w = j->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    // Starting at the first top-level row with Qt::MatchRecursive searches the whole tree. A hit
    // count of 1 stops at the first match, and value(0) gives an invalid index when nothing
    // matched.
    static QModelIndex indice(frmTARSETOR1& j, const QString& chave)
    {
        QTreeView* t = j.trvSetores();
        const QModelIndexList achados = t->model()->match(t->model()->index(0, 0), ArvoreSetores::PapelChave,
                                                          chave, 1, Qt::MatchExactly | Qt::MatchRecursive);
        return achados.value(0);
    }

    // A click of the mouse on the node, as a user gives it.
    static void clica(frmTARSETOR1& j, const QString& chave)
    {
        // ASSERT_TRUE here returns only from this helper, not from the calling test. scrollTo
        // comes first so that visualRect lies inside the viewport, where the click is delivered.
        QTreeView* t = j.trvSetores();
        const QModelIndex i = indice(j, chave);
        ASSERT_TRUE(i.isValid()) << chave.toStdString();
        t->scrollTo(i);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(i).center());
    }

    // Key of the tree's current index, for example "S10" after a click on department 10.
    static QString atual(frmTARSETOR1& j) { return ArvoreSetores::chave(j.trvSetores()->currentIndex()); }
    // The box that has the focus, or would have it once the window is active.
    static QString foco(frmTARSETOR1& j)
    {
        // Returns an empty string when no widget in the window holds the focus.
        return j.focusWidget() ? j.focusWidget()->objectName() : QString();
    }
    // Name of the frame shown by the stacked widget, such as fraSetor, fraRamal or fraProcura.
    static QString quadro(frmTARSETOR1& j) { return j.quadros()->currentWidget()->objectName(); }
};

TEST_F(frmTARSETOR1Test, OpensOnceFromTheMenuAndTheToolbarButton)
{
    // Creates the login that the modal login handler below types in.
    usuario(QStringLiteral("ANA"), QStringLiteral("SOL"), 1);
    mdiPrincipal w(*ambiente, Senha::Custo::minimo());
    w.show();
    registraJanelasCadastro(w);
    // The login dialog is modal, so this handler fills in its boxes and calls entra() while
    // w.login waits.
    quandoModal([](QWidget* m) {
        auto* caixa = static_cast<frmAbout*>(m);
        caixa->txtUsuario()->setText(QStringLiteral("ANA"));
        caixa->txtSenha()->setText(QStringLiteral("SOL"));
        caixa->entra();
    });
    ASSERT_TRUE(w.login(false));
    ASSERT_TRUE(w.acao(Entrada::Setores)->isEnabled());
    ASSERT_TRUE(w.acao(Entrada::BtnCadSetor)->isEnabled());

    // The menu entry and the toolbar button both fire, yet only one subwindow may exist
    // afterwards: the second request reuses the window the first one opened.
    w.acao(Entrada::Setores)->trigger();
    w.acao(Entrada::BtnCadSetor)->trigger();
    ASSERT_EQ(w.area()->subWindowList().size(), 1);
    auto* j = qobject_cast<frmTARSETOR1*>(w.area()->subWindowList().first()->widget());
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Manutenção de Setores/Ramais"));
    // Root selected and expanded, every department under it.
    EXPECT_EQ(atual(*j), QStringLiteral("C"));
    QTreeView* t = j->trvSetores();
    EXPECT_TRUE(t->isExpanded(t->currentIndex()));
    // Four children, one for each department seeded in SetUp, the reserved one included.
    EXPECT_EQ(t->model()->rowCount(t->currentIndex()), 4);
    EXPECT_EQ(quadro(*j), QStringLiteral("fraSetor"));
    // On the root only insert is available, because there is no stored department yet to update or
    // delete.
    EXPECT_TRUE(j->botao(QStringLiteral("insert"))->isEnabled());
    EXPECT_FALSE(j->botao(QStringLiteral("update"))->isEnabled());
    EXPECT_FALSE(j->botao(QStringLiteral("delete"))->isEnabled());
    EXPECT_TRUE(filho<QLineEdit>(j, "txtSetor")->isEnabled());
    EXPECT_EQ(filho<QLineEdit>(j, "txtCelulardurmin")->text(), QStringLiteral("12"));
    EXPECT_TRUE(filho<QCheckBox>(j, "chkDDI")->isChecked());
    EXPECT_TRUE(mensagens.mostradas.isEmpty());

    // "Voltar" leaves no empty frame behind in the main window.
    j->botao(QStringLiteral("back"))->trigger();
    // The subwindow is closed through deferred deletion, so those events have to be delivered
    // before the list can be empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.area()->subWindowList().isEmpty());
}

TEST_F(frmTARSETOR1Test, MouseClicksBringTheFrameOfTheNode)
{
    auto j = abreJanela();
    // A stored department loads into fraSetor with its code box locked, because the code
    // identifies the row, and insert gives way to update.
    clica(*j, QStringLiteral("S10"));
    EXPECT_EQ(atual(*j), QStringLiteral("S10"));
    EXPECT_EQ(quadro(*j), QStringLiteral("fraSetor"));
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtSetor")->text(), QStringLiteral("10"));
    EXPECT_FALSE(filho<QLineEdit>(j.get(), "txtSetor")->isEnabled());
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtNomesetor")->text(), QStringLiteral("VENDAS"));
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtLocaltx")->text(), QStringLiteral("5"));
    EXPECT_FALSE(j->botao(QStringLiteral("insert"))->isEnabled());
    EXPECT_TRUE(j->botao(QStringLiteral("update"))->isEnabled());

    // Expanding a department is a click on it.
    QTreeView* t = j->trvSetores();
    // Only expand is called here, with no click, yet the current node and the form both change to
    // department 12.
    t->expand(indice(*j, QStringLiteral("S12")));
    EXPECT_EQ(atual(*j), QStringLiteral("S12"));
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtNomesetor")->text(), QStringLiteral("COMPRAS"));

    clica(*j, QStringLiteral("DR1201"));
    EXPECT_EQ(quadro(*j), QStringLiteral("fraRamal"));
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtNomeramal")->text(), QStringLiteral("CAIO"));
    // The move-to-department combo stays hidden for an extension of an ordinary department.
    EXPECT_FALSE(filho<QComboBox>(j.get(), "cmbNovoSetor")->isVisible());
    EXPECT_EQ(foco(*j), QStringLiteral("txtRamal"));

    // A click on the node already selected shows what is stored now.
    ASSERT_TRUE(ambiente->banco()
                    .executa(QStringLiteral("UPDATE tarrams SET NOME = 'CAIO C' WHERE RAMAL = 1201"))
                    .ok());
    // The name was changed straight in the table, so the text the form shows proves the second
    // click reloaded the row.
    clica(*j, QStringLiteral("DR1201"));
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtNomeramal")->text(), QStringLiteral("CAIO C"));

    // The reserved department's folder refuses and the selection stays.
    t->expand(indice(*j, QStringLiteral("S99999")));
    // The extension is selected first so that, after the refused click on the reserved folder, the
    // test can check that the selection went back to it.
    clica(*j, QStringLiteral("DR1201"));
    mensagens.limpa();
    clica(*j, QStringLiteral("R4"));
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Este Setor não permite inclusões"));
    // Lets any queued work on the selection run before the current index and the selection are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(atual(*j), QStringLiteral("DR1201"));
    const QModelIndexList marcados = t->selectionModel()->selectedIndexes();
    // Exactly one index is selected, so the refused folder was not left selected next to the old
    // node.
    ASSERT_EQ(marcados.size(), 1);
    EXPECT_EQ(ArvoreSetores::chave(marcados.first()), QStringLiteral("DR1201"));
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtNomeramal")->text(), QStringLiteral("CAIO C"));

    // Its department: every box locked.
    clica(*j, QStringLiteral("S99999"));
    for (const char* nome : {"txtNomesetor", "txtLocaltx", "txtDDIdur", "chkDDD", "txtCelularvlmin"})
        EXPECT_FALSE(filho<QWidget>(j.get(), nome)->isEnabled()) << nome;
}

TEST_F(frmTARSETOR1Test, OnlyTheMobileCheckBoxSwitchesItsBoxes)
{
    auto j = abreJanela();
    clica(*j, QStringLiteral("S10"));
    // Both check boxes are clicked, but only the mobile boxes become disabled. The local boxes
    // stay enabled, which is the point of the test name.
    filho<QCheckBox>(j.get(), "chkCelular")->click();
    filho<QCheckBox>(j.get(), "chkLocal")->click();
    for (const char* nome : {"txtCelulartx", "txtCelularvlmin", "txtCelulardurmin"})
        EXPECT_FALSE(filho<QLineEdit>(j.get(), nome)->isEnabled()) << nome;
    for (const char* nome : {"txtLocaltx", "txtLocalvlmin", "txtLocaldur"})
        EXPECT_TRUE(filho<QLineEdit>(j.get(), nome)->isEnabled()) << nome;
    // A second click on the mobile box enables its boxes again.
    filho<QCheckBox>(j.get(), "chkCelular")->click();
    EXPECT_TRUE(filho<QLineEdit>(j.get(), "txtCelulartx")->isEnabled());
}

TEST_F(frmTARSETOR1Test, ANewExtensionTypedInItsFolderAppearsUnderItsDepartment)
{
    auto j = abreJanela();
    j->trvSetores()->expand(indice(*j, QStringLiteral("S12")));
    // R2 is the folder under department 12 that takes a new extension.
    clica(*j, QStringLiteral("R2"));
    EXPECT_EQ(quadro(*j), QStringLiteral("fraRamal"));
    auto* numero = filho<QLineEdit>(j.get(), "txtRamal");
    auto* nome = filho<QLineEdit>(j.get(), "txtNomeramal");
    numero->setFocus();
    // The letter is dropped as it is typed, so "12x05" leaves "1205".
    QTest::keyClicks(numero, QStringLiteral("12x05"));
    EXPECT_EQ(numero->text(), QStringLiteral("1205"));
    // Names are forced to upper case as they are typed.
    QTest::keyClicks(nome, QStringLiteral("zeca"));
    EXPECT_EQ(nome->text(), QStringLiteral("ZECA"));
    // The letter is dropped and the comma is read as the decimal mark, so ",5a0" is stored as 0.5
    // in ram_limite.
    QTest::keyClicks(filho<QLineEdit>(j.get(), "txtLimite"), QStringLiteral(",5a0"));
    j->botao(QStringLiteral("insert"))->trigger();
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultima().texto.toStdString();

    Registros r;
    ASSERT_TRUE(
        ambiente->banco()
            .consulta(QStringLiteral("SELECT SETOR, NOME, ram_limite FROM tarrams WHERE RAMAL = 1205"), {},
                      &r)
            .ok());
    ASSERT_EQ(r.contagem(), 1);
    EXPECT_EQ(r.linha(0), (QVariantList{12, QStringLiteral("ZECA"), 0.5}));
    const QModelIndex novo = indice(*j, QStringLiteral("DR1205"));
    ASSERT_TRUE(novo.isValid());
    // The tree shows extensions as a leading space, the number, " - " and the name.
    EXPECT_EQ(novo.data().toString(), QStringLiteral(" 1205 - ZECA"));
    EXPECT_EQ(ArvoreSetores::chave(novo.parent()), QStringLiteral("S12"));
    // Row 2 makes the new node the third child of department 12.
    EXPECT_EQ(novo.row(), 2);
    // The folder is still selected, its boxes empty for the next one.
    EXPECT_EQ(atual(*j), QStringLiteral("R2"));
    EXPECT_TRUE(numero->text().isEmpty());
    // After the insert the focus goes back to the tree, and the folder stays current with its
    // boxes emptied for the next entry.
    EXPECT_EQ(foco(*j), QStringLiteral("trvSetores"));
}

TEST_F(frmTARSETOR1Test, AnExtensionOfTheReservedDepartmentIsMovedThroughNovoSetor)
{
    auto j = abreJanela();
    j->trvSetores()->expand(indice(*j, QStringLiteral("S99999")));
    clica(*j, QStringLiteral("DR5555"));
    auto* combo = filho<QComboBox>(j.get(), "cmbNovoSetor");
    // Only for the reserved department is the combo visible, with its label.
    EXPECT_TRUE(combo->isVisible());
    EXPECT_TRUE(filho<QLabel>(j.get(), "lblNovoSetor")->isVisible());
    // Three entries are the three other seeded departments, and none is chosen at first.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), -1);
    // Updating with no department chosen is refused with a message, and the focus moves to the
    // combo.
    j->botao(QStringLiteral("update"))->trigger();
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Favor informar o novo Setor para o Ramal."));
    EXPECT_EQ(foco(*j), QStringLiteral("cmbNovoSetor"));

    mensagens.limpa();
    combo->setCurrentIndex(combo->findText(QStringLiteral("ANDAR 2")));
    j->botao(QStringLiteral("update"))->trigger();
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultima().texto.toStdString();
    // After the move the extension's node sits under department 30, the selection goes back to the
    // expanded root, and the combo is hidden again.
    EXPECT_EQ(ArvoreSetores::chave(indice(*j, QStringLiteral("DR5555")).parent()), QStringLiteral("S30"));
    EXPECT_EQ(atual(*j), QStringLiteral("C"));
    EXPECT_TRUE(j->trvSetores()->isExpanded(j->trvSetores()->currentIndex()));
    EXPECT_FALSE(combo->isVisible());
}

TEST_F(frmTARSETOR1Test, SearchFrameFindsTheNextOccurrence)
{
    auto j = abreJanela();
    // The search frame disables insert, gives the focus to the department code box, and keeps
    // "next occurrence" disabled until a first search has run.
    j->botao(QStringLiteral("search"))->trigger();
    EXPECT_EQ(quadro(*j), QStringLiteral("fraProcura"));
    EXPECT_FALSE(j->botao(QStringLiteral("insert"))->isEnabled());
    auto* codigo = filho<QLineEdit>(j.get(), "txtPesqSetor");
    auto* proxima = filho<QCheckBox>(j.get(), "chkProxima");
    EXPECT_EQ(foco(*j), QStringLiteral("txtPesqSetor"));
    EXPECT_FALSE(proxima->isEnabled());
    EXPECT_FALSE(filho<QLineEdit>(j.get(), "txtPesqRamal")->isEnabled());

    // Searching for "2" selects and expands department 12 and then shows its frame.
    QTest::keyClicks(codigo, QStringLiteral("2"));
    j->botaoPesquisa(QStringLiteral("search"))->trigger();
    EXPECT_EQ(atual(*j), QStringLiteral("S12"));
    EXPECT_TRUE(j->trvSetores()->isExpanded(j->trvSetores()->currentIndex()));
    EXPECT_EQ(quadro(*j), QStringLiteral("fraSetor"));

    // Once a search has run, the next-occurrence box is enabled, and with it checked the same text
    // moves on to department 30.
    j->botao(QStringLiteral("search"))->trigger();
    EXPECT_TRUE(proxima->isEnabled());
    proxima->click();
    j->botaoPesquisa(QStringLiteral("search"))->trigger();
    EXPECT_EQ(atual(*j), QStringLiteral("S30"));

    // Switching to extensions clears and locks the department boxes.
    j->botao(QStringLiteral("search"))->trigger();
    // Choosing extensions clears and disables the department code box and enables the extension
    // box.
    filho<QRadioButton>(j.get(), "optRamal")->click();
    EXPECT_TRUE(codigo->text().isEmpty());
    EXPECT_FALSE(codigo->isEnabled());
    EXPECT_TRUE(filho<QLineEdit>(j.get(), "txtPesqRamal")->isEnabled());
    // Leaving the search frame returns to the frame of the node still current, department 30, so
    // update is enabled again.
    j->botaoPesquisa(QStringLiteral("back"))->trigger();
    EXPECT_EQ(quadro(*j), QStringLiteral("fraSetor"));
    EXPECT_TRUE(j->botao(QStringLiteral("update"))->isEnabled());
}

} // namespace
} // namespace quelta::teste
