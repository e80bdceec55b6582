/*
 * Tests the carrier maintenance window frmPrestadora on the tariff_referencia.sql fixture loaded
 * over BancoTeste's database, and once from the main window's menu on the demonstration data. The
 * tree has a Prestadoras root, one node per carrier and one child per service. Clicking or
 * expanding a node shows the matching frame, entry boxes and rate grid, and the toolbars' update
 * and delete actions write the boxes back to tarprest, tarhora or tarlocal. Tests click with real
 * mouse and key events through clica and QTest, then check frames, box texts and stored rows read
 * through valor. MensagensGravadas records messages and questions, and respostas scripts the
 * answers.
 */
#include "tariff/ui/frmPrestadora.h"

#include "app/Direitos.h"
#include "app/ui/frmAbout.h"
#include "app/ui/JanelaTeste.h"
#include "app/ui/mdiPrincipal.h"
#include "data/Demo.h"
#include "data/Money.h"
#include "data/TrataErro.h"
#include "data/ui/Grade.h"
#include "support/BancoTeste.h"
#include "support/MensagensGravadas.h"
#include "tariff/ui/JanelasReferencia.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace quelta;
using namespace quelta::tarifa;
using quelta::teste::MensagensGravadas;

namespace {

// Builds the expected texts, reading each literal as UTF-8.
QStringList textos(std::initializer_list<const char*> lista)
{
    QStringList saida;
    for (const char* t : lista)
        saida << QString::fromUtf8(t);
    return saida;
}

class frmPrestadoraTest : public quelta::teste::BancoTeste
{
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // An ASSERT inside BancoTeste::SetUp only leaves that function. This check stops here too
        // if it failed.
        ASSERT_FALSE(HasFatalFailure());
        QFile f(QStringLiteral(QUELTA_SOURCE_DIR "/tests/fixtures/tariff_referencia.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(banco.executaScript(QString::fromUtf8(f.readAll())).ok());
    }

    // Waits until the window is exposed, so item rectangles and mouse clicks land on drawn
    // widgets.
    std::unique_ptr<frmPrestadora> abre()
    {
        auto j = std::make_unique<frmPrestadora>(banco, erros, ordem);
        j->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(j.get()));
        return j;
    }

    // Records a non-fatal failure naming the missing child, but still returns null to the caller.
    template <typename T> static T* filho(QWidget* j, const char* nome)
    {
        T* w = j->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    // Searches only the direct children of the first top-level item. With servico, it returns that
    // carrier's child with that text. Null when nothing matches.
    static QTreeWidgetItem* no(QTreeWidget* arvore, const QString& texto, const QString& servico = QString())
    {
        QTreeWidgetItem* raiz = arvore->topLevelItem(0);
        for (int i = 0; i < raiz->childCount(); ++i) {
            QTreeWidgetItem* p = raiz->child(i);
            if (p->text(0) != texto)
                continue;
            if (servico.isEmpty())
                return p;
            for (int s = 0; s < p->childCount(); ++s)
                if (p->child(s)->text(0) == servico)
                    return p->child(s);
        }
        return nullptr;
    }

    // A click as the user makes it, on the node's row.
    static void clica(QTreeWidget* arvore, QTreeWidgetItem* item)
    {
        // This ASSERT only returns from clica. The calling test goes on.
        ASSERT_NE(item, nullptr);
        // Scrolled first, so the node's rectangle lies inside the viewport when clicked at its
        // centre. The short wait lets the resulting events be processed.
        arvore->scrollToItem(item);
        const QRect r = arvore->visualItemRect(item);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, r.center());
        QTest::qWait(5);
    }

    // Finds the toolbar by name, then the action by key inside it. Null when the toolbar is
    // missing.
    static QAction* botao(QWidget* j, const char* barra, const char* chave)
    {
        auto* b = filho<QToolBar>(j, barra);
        return b ? b->findChild<QAction*>(QString::fromLatin1(chave)) : nullptr;
    }

    // First column of the first row. A failed query is reported with its SQL.
    QVariant valor(const QString& sql)
    {
        QVariant v;
        EXPECT_TRUE(banco.escalar(sql, {}, &v).ok()) << sql.toStdString();
        return v;
    }

    MensagensGravadas mensagens;
    // The reporter writes its log to a file in the test folder. Messages go to mensagens.
    RelatorErros erros{mensagens, pasta.filePath(QStringLiteral("Quelta1_4_0.log"))};
    OrdemGrade ordem;
};

TEST_F(frmPrestadoraTest, TreeOfCarriersAndTheFirstOneShown)
{
    auto j = abre();
    auto* arvore = filho<QTreeWidget>(j.get(), "trvCadastro");
    ASSERT_EQ(arvore->topLevelItemCount(), 1);
    QTreeWidgetItem* raiz = arvore->topLevelItem(0);
    EXPECT_EQ(raiz->text(0), QStringLiteral("Prestadoras"));
    EXPECT_TRUE(raiz->font(0).bold());
    EXPECT_EQ(raiz->foreground(0).color(), QColor(Qt::blue));
    EXPECT_TRUE(raiz->isExpanded());
    // Five carriers, and 23 comes before 21, so the tree order is not by code.
    ASSERT_EQ(raiz->childCount(), 5);
    EXPECT_EQ(raiz->child(0)->text(0), QStringLiteral("23 - CAPITAIS VINTE E TRES"));
    EXPECT_EQ(raiz->child(4)->text(0), QStringLiteral("21 - LONGA VINTE E UM"));
    QStringList servicos;
    for (int s = 0; s < raiz->child(4)->childCount(); ++s)
        servicos << raiz->child(4)->child(s)->text(0);
    EXPECT_EQ(servicos, textos({"Locais", "Celular", "DDD", "DDI"}));

    // Services the carrier does not offer are drawn grey.
    const QColor cinza = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    // A service the carrier lacks has the disabled text colour. An offered one has no foreground
    // role set at all.
    EXPECT_EQ(
        no(arvore, QStringLiteral("21 - LONGA VINTE E UM"), QStringLiteral("Locais"))->foreground(0).color(),
        cinza);
    EXPECT_EQ(no(arvore, QStringLiteral("21 - LONGA VINTE E UM"), QStringLiteral("DDD"))
                  ->data(0, Qt::ForegroundRole),
              QVariant());

    // The selection sits on the first carrier, whose record is shown.
    EXPECT_EQ(arvore->currentItem(), raiz->child(0));
    auto* fra = filho<QGroupBox>(j.get(), "fraPrestadora");
    EXPECT_TRUE(fra->isVisible());
    EXPECT_EQ(fra->title(), QStringLiteral("Prestadora (23 - CAPITAIS VINTE E TRES)"));
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtPrestNome")->text(), QStringLiteral("CAPITAIS VINTE E TRES"));
    EXPECT_TRUE(filho<QLineEdit>(j.get(), "txtCodAcesso")->isReadOnly());
    EXPECT_EQ(filho<QComboBox>(j.get(), "cmbPrestDif")->currentText(), QStringLiteral("Não"));

    // Expanding or collapsing a node runs the same routine as a click.
    QTreeWidgetItem* p31 = no(arvore, QStringLiteral("31 - DIFERENCIADA TRINTA E UM"));
    arvore->expandItem(p31);
    EXPECT_EQ(arvore->currentItem(), p31);
    EXPECT_EQ(fra->title(), QStringLiteral("Prestadora (31 - DIFERENCIADA TRINTA E UM)"));
    EXPECT_EQ(filho<QComboBox>(j.get(), "cmbPrestDif")->currentText(), QStringLiteral("Sim"));
}

TEST_F(frmPrestadoraTest, RootAndGreyNodesShowTheirNotices)
{
    auto j = abre();
    auto* arvore = filho<QTreeWidget>(j.get(), "trvCadastro");
    // The root shows the notice frame for adding carriers instead of a record.
    clica(arvore, arvore->topLevelItem(0));
    EXPECT_TRUE(filho<QGroupBox>(j.get(), "fraPrestadorai")->isVisible());
    EXPECT_FALSE(filho<QGroupBox>(j.get(), "fraPrestadora")->isVisible());
    EXPECT_EQ(filho<QLabel>(j.get(), "fraPrestadorai_texto")->text(),
              QStringLiteral("Para inclusão de Prestadoras entre em contato com a ZUMBREL Vavadarevez"));

    QTreeWidgetItem* ddi31 =
        no(arvore, QStringLiteral("31 - DIFERENCIADA TRINTA E UM"), QStringLiteral("DDI"));
    arvore->expandItem(ddi31->parent());
    clica(arvore, ddi31);
    EXPECT_TRUE(filho<QGroupBox>(j.get(), "fraAviso")->isVisible());
    EXPECT_FALSE(filho<QGroupBox>(j.get(), "fraDDI")->isVisible());
    EXPECT_EQ(filho<QLabel>(j.get(), "fraAviso_texto")->text(),
              QStringLiteral("Serviço não disponível para esta Prestadora"));
    // A grey service shows the notice frame and opens no message box.
    EXPECT_TRUE(mensagens.mostradas.isEmpty());

    // The same node of a carrier that offers the service shows its rates.
    QTreeWidgetItem* ddi21 = no(arvore, QStringLiteral("21 - LONGA VINTE E UM"), QStringLiteral("DDI"));
    arvore->expandItem(ddi21->parent());
    clica(arvore, ddi21);
    EXPECT_TRUE(filho<QGroupBox>(j.get(), "fraDDI")->isVisible());
    auto* ddi = filho<QTableWidget>(j.get(), "grdDadosDDI");
    EXPECT_EQ(ddi->rowCount(), 2);
    // Prices are shown with a decimal comma.
    EXPECT_EQ(ddi->item(0, 4)->text(), QStringLiteral("1,50"));
}

TEST_F(frmPrestadoraTest, DifferentiatedAndConventionalFramesOfOneService)
{
    auto j = abre();
    auto* arvore = filho<QTreeWidget>(j.get(), "trvCadastro");
    QTreeWidgetItem* ddd41 =
        no(arvore, QStringLiteral("41 - DIFERENCIADA QUARENTA E UM"), QStringLiteral("DDD"));
    arvore->expandItem(ddd41->parent());
    clica(arvore, ddd41);
    // DDD of a differentiated carrier shows the single-value frame, whose box reads 0,20.
    EXPECT_TRUE(filho<QWidget>(j.get(), "fraDDDOpertipon")->isVisible());
    EXPECT_FALSE(filho<QWidget>(j.get(), "fraDDDOpertipoc")->isVisible());
    EXPECT_EQ(filho<QGroupBox>(j.get(), "fraDDD")->title(),
              QStringLiteral("DDD (41 - DIFERENCIADA QUARENTA E UM)"));
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtMesmoEstHrNormalDDD")->text(), QStringLiteral("0,20"));

    QTreeWidgetItem* ddd21 = no(arvore, QStringLiteral("21 - LONGA VINTE E UM"), QStringLiteral("DDD"));
    arvore->expandItem(ddd21->parent());
    clica(arvore, ddd21);
    EXPECT_TRUE(filho<QWidget>(j.get(), "fraDDDOpertipoc")->isVisible());
    EXPECT_FALSE(filho<QWidget>(j.get(), "fraDDDOpertipon")->isVisible());
    auto* grade = filho<QTableWidget>(j.get(), "grdDadosDDD");
    // A conventional carrier shows the band grid instead: four rows with day names.
    EXPECT_EQ(grade->rowCount(), 4);
    // Days and prices read as the user types them.
    EXPECT_EQ(grade->item(0, 0)->text(), QStringLiteral("Útil"));
    EXPECT_EQ(grade->item(3, 0)->text(), QStringLiteral("Sábado"));
    EXPECT_EQ(grade->horizontalHeaderItem(3)->text(), QStringLiteral("Tipo Taxa"));
    // The first row is clicked: its values are in the entry boxes.
    EXPECT_EQ(filho<QComboBox>(j.get(), "cmbTipoDiaDDD")->currentText(), QStringLiteral("Útil"));
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtHrFimDDD")->text(), QStringLiteral("0759"));
    EXPECT_EQ(filho<QComboBox>(j.get(), "cmbTipTaxDDD")->count(), 2);
}

TEST_F(frmPrestadoraTest, SortedGridRowClickedAndUpdatedIsTheStoredRow)
{
    auto j = abre();
    auto* arvore = filho<QTreeWidget>(j.get(), "trvCadastro");
    QTreeWidgetItem* ddd21 = no(arvore, QStringLiteral("21 - LONGA VINTE E UM"), QStringLiteral("DDD"));
    arvore->expandItem(ddd21->parent());
    clica(arvore, ddd21);
    auto* grade = filho<QTableWidget>(j.get(), "grdDadosDDD");
    // Sorted by "Hr Final", descending first: the Saturday band ends at 2359 too,
    // so look for the row by its cells.
    QHeaderView* cabecalho = grade->horizontalHeader();
    // A click on the header of column 2 sorts the grid, so the row that started at 0800 moves away
    // from row 1.
    QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                      QPoint(cabecalho->sectionViewportPosition(2) + 8, cabecalho->height() / 2));
    int alvo = -1;
    for (int l = 0; l < grade->rowCount(); ++l)
        if (grade->item(l, 1)->text() == QLatin1String("0800"))
            alvo = l;
    ASSERT_GE(alvo, 0);
    ASSERT_NE(alvo, 1); // the sort moved it
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualItemRect(grade->item(alvo, 1)).center());
    auto* fim = filho<QLineEdit>(j.get(), "txtHrFimDDD");
    // The boxes take the clicked row's values, here its end 1959, and focus stays on the grid.
    EXPECT_EQ(fim->text(), QStringLiteral("1959"));
    EXPECT_TRUE(grade->hasFocus());
    // The arrow keys pick rows too.
    QTest::keyClick(grade, Qt::Key_Down);
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtHrIniDDD")->text(), grade->item(alvo + 1, 1)->text());
    QTest::keyClick(grade, Qt::Key_Up);
    EXPECT_EQ(fim->text(), QStringLiteral("1959"));
    fim->setText(QStringLiteral("1859"));
    // The update must change the stored band in place: exactly one NORMAL row now runs 0800–1859,
    // and carrier 21 still has four rows.
    botao(j.get(), "tbrSegDDDc", "update")->trigger();
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM tarhora WHERE H_PRESTADO = 21 AND h_hinicio = '0800' "
                             "AND h_hfim = '1859' AND H_TAXA = 'NORMAL'"))
            .toInt(),
        1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM tarhora WHERE H_PRESTADO = 21")).toInt(), 4);
    EXPECT_EQ(grade->rowCount(), 4);
}

TEST_F(frmPrestadoraTest, PriceTypedWithACommaIsStoredExactly)
{
    auto j = abre();
    auto* arvore = filho<QTreeWidget>(j.get(), "trvCadastro");
    QTreeWidgetItem* ddd21 = no(arvore, QStringLiteral("21 - LONGA VINTE E UM"), QStringLiteral("DDD"));
    arvore->expandItem(ddd21->parent());
    clica(arvore, ddd21);

    auto* degrau1 = filho<QLineEdit>(j.get(), "txtDegrau1DDD");
    degrau1->setFocus();
    degrau1->selectAll();
    // Typed key by key, as the user would, with a comma. The box keeps the text unchanged.
    QTest::keyClicks(degrau1, QStringLiteral("0,2537"));
    EXPECT_EQ(degrau1->text(), QStringLiteral("0,2537"));
    auto* degrau2 = filho<QLineEdit>(j.get(), "txtDegrau2DDD");
    degrau2->clear();
    QAction* alterar = botao(j.get(), "tbrManutencao", "update");
    EXPECT_EQ(alterar->toolTip(), QStringLiteral("Altera Prestadora"));
    alterar->trigger();
    // An empty second step refuses the whole update. Focus moves to that box, and P_DEGR01 keeps
    // its stored 0.1001.
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Favor informar o Valor."));
    EXPECT_TRUE(degrau2->hasFocus());
    EXPECT_EQ(valor(QStringLiteral("SELECT P_DEGR01 FROM tarprest WHERE P_CODIGO = 21")).toString(),
              QStringLiteral("0.1001"));

    degrau2->setText(QStringLiteral("0,2"));
    mensagens.limpa();
    alterar->trigger();
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    // 2537 units is the typed 0,2537 at four decimals, with nothing lost to rounding. Focus
    // returns to the tree afterwards.
    EXPECT_EQ(Money::fromVariant(valor(QStringLiteral("SELECT P_DEGR01 FROM tarprest WHERE P_CODIGO = 21")))
                  .units(),
              2537);
    EXPECT_TRUE(arvore->hasFocus());
}

TEST_F(frmPrestadoraTest, RenamedCarrierAndNewKindShowInTheTree)
{
    auto j = abre();
    auto* arvore = filho<QTreeWidget>(j.get(), "trvCadastro");
    clica(arvore, no(arvore, QStringLiteral("21 - LONGA VINTE E UM")));
    filho<QLineEdit>(j.get(), "txtPrestNome")->setText(QStringLiteral("LONGA RENOMEADA"));
    filho<QComboBox>(j.get(), "cmbPrestDif")->setCurrentText(QStringLiteral("Sim"));
    // Stored null, so nothing is chosen yet: the save is refused until it is.
    botao(j.get(), "tbrManutencao", "update")->trigger();
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Favor informar se prestadora efetua DDI."));
    EXPECT_TRUE(filho<QComboBox>(j.get(), "cmbPrestDDi")->hasFocus());
    filho<QComboBox>(j.get(), "cmbPrestDDi")->setCurrentText(QStringLiteral("Não"));
    botao(j.get(), "tbrManutencao", "update")->trigger();
    // After the save the carrier node carries the new name, found here through its DDD child.
    QTreeWidgetItem* renomeada = no(arvore, QStringLiteral("21 - LONGA RENOMEADA"), QStringLiteral("DDD"));
    ASSERT_NE(renomeada, nullptr);
    EXPECT_EQ(filho<QGroupBox>(j.get(), "fraPrestadora")->title(),
              QStringLiteral("Prestadora (21 - LONGA RENOMEADA)"));
    arvore->expandItem(renomeada->parent());
    clica(arvore, renomeada);
    // The carrier is now differentiated, so its DDD node shows the single-value frame.
    EXPECT_TRUE(filho<QWidget>(j.get(), "fraDDDOpertipon")->isVisible());
}

TEST_F(frmPrestadoraTest, DeleteAsksAndRemovesTheClickedBand)
{
    auto j = abre();
    auto* arvore = filho<QTreeWidget>(j.get(), "trvCadastro");
    QTreeWidgetItem* cel = no(arvore, QStringLiteral("15 - LOCAL QUINZE"), QStringLiteral("Celular"));
    arvore->expandItem(cel->parent());
    clica(arvore, cel);
    auto* grade = filho<QTableWidget>(j.get(), "grdDadosCelular");
    ASSERT_EQ(grade->rowCount(), 3);
    // The Saturday row is looked up by its text, not by its position.
    int sabado = -1;
    for (int l = 0; l < grade->rowCount(); ++l)
        if (grade->item(l, 0)->text() == QStringLiteral("Sábado"))
            sabado = l;
    ASSERT_GE(sabado, 0);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualItemRect(grade->item(sabado, 1)).center());
    // Clicking the row loads its values: discount 10.
    EXPECT_EQ(filho<QLineEdit>(j.get(), "txtDescCel")->text(), QStringLiteral("10"));
    // The delete question is answered yes. One question is asked, the grid keeps two bands, and
    // the stored row with L_TIPO 1 and L_TARIFA '5' is gone.
    mensagens.respostas = {true};
    botao(j.get(), "tbrSegCelular", "delete")->trigger();
    EXPECT_EQ(mensagens.perguntas.size(), 1);
    EXPECT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM tarlocal WHERE L_TIPO = 1 AND L_TARIFA = '5'")).toInt(),
        0);
}

// The window on the demonstration data, opened from the main window's menu.
class frmPrestadoraMenuTest : public quelta::teste::JanelaTeste
{
};

TEST_F(frmPrestadoraMenuTest, OpensFromTheTariffMenuOnTheDemoData)
{
    ASSERT_TRUE(Demo::carrega(ambiente->banco()).ok());
    usuario(QStringLiteral("ANA"), QStringLiteral("SENHA"), 0);
    mdiPrincipal w(*ambiente, Senha::Custo::minimo());
    // Adds the reference windows' entries to the main window before it is shown.
    registraJanelasReferencia(w);
    w.show();
    // Fills in and confirms the login box when it opens.
    quandoModal([](QWidget* m) {
        auto* caixa = static_cast<frmAbout*>(m);
        caixa->txtUsuario()->setText(QStringLiteral("ANA"));
        caixa->txtSenha()->setText(QStringLiteral("SENHA"));
        caixa->entra();
    });
    ASSERT_TRUE(w.login(false));
    QAction* entrada = w.acao(Entrada::Prestadora);
    ASSERT_NE(entrada, nullptr);
    EXPECT_TRUE(entrada->isEnabled());
    entrada->trigger();
    auto* janela = w.area()->findChild<frmPrestadora*>();
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Manutenção de Prestadoras"));
    auto* arvore = janela->findChild<QTreeWidget*>(QStringLiteral("trvCadastro"));
    // The demonstration data has seven carriers, and the window starts on the carrier frame.
    EXPECT_EQ(arvore->topLevelItem(0)->childCount(), 7);
    EXPECT_EQ(janela->quadro(), Quadro::Prestadora);
    // "Voltar" closes it.
    janela->findChild<QToolBar*>(QStringLiteral("tbrPrimeira"))
        ->findChild<QAction*>(QStringLiteral("back"))
        ->trigger();
    // A short wait lets events run after "Voltar", before checking that the window is gone from
    // the area.
    QTest::qWait(10);
    EXPECT_EQ(w.area()->findChild<frmPrestadora*>(), nullptr);
}

} // namespace
