/*
 * Drives the generic lookup window FrmConsGenerica through the JanelaTeste fixture. SetUp stores
 * four towns in tarnoml and builds a caller widget holding the code and name boxes the lookup is
 * meant to fill. A test registers its checks with quandoModal, which runs them on the window once
 * it is open. FrmConsGenerica::consulta then returns after the window closes, and the test checks
 * the caller, the request and the shared OrdemGrade. The tests cover searching, sorting, leaving
 * with back, filling on double-click, a caller without the target boxes, and an empty table.
 */
#include "data/ui/FrmConsGenerica.h"
#include "app/ui/JanelaTeste.h"
#include "data/ui/Grade.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace quelta::teste {
namespace {

using Modo = ConsultaGenerica::Modo;
using namespace Qt::Literals::StringLiterals;

class FrmConsGenericaTest : public JanelaTeste
{
protected:
    // The towns are inserted out of code order, so the grid's own sorting can be seen.
    void SetUp() override
    {
        JanelaTeste::SetUp();
        const ErroBanco e = ambiente->banco().executa(
            QStringLiteral("INSERT INTO tarnoml (NUML, NOME, UF) VALUES (3, 'CAMPINAS', 'SP'), "
                           "(1, 'SAO PAULO', 'SP'), (12, 'SANTOS', 'SP'), (40, 'SAO CARLOS', 'SP')"));
        ASSERT_TRUE(e.ok());
        // The request names the caller and its boxes in a different case, so these names also
        // check that matching ignores case.
        chamador.setObjectName(QStringLiteral("frmTARESLR"));
        auto* layout = new QVBoxLayout(&chamador);
        codigo = new QLineEdit(&chamador);
        codigo->setObjectName(QStringLiteral("txtCodLocal"));
        nome = new QLineEdit(&chamador);
        nome->setObjectName(QStringLiteral("TXTDESCLOCAL")); // found whatever the case
        layout->addWidget(codigo);
        layout->addWidget(nome);
        chamador.show();
    }

    // Every cell in the column must have an item, or this reads through a null pointer.
    static QStringList coluna(const QTableWidget* g, int c)
    {
        QStringList saida;
        for (int l = 0; l < g->rowCount(); ++l)
            saida << g->item(l, c)->text();
        return saida;
    }

    // A lookup of towns whose results go into the caller's code and description boxes.
    PedidoConsulta pedido = Consultas::Locais(QStringLiteral("frmtaresLR"), QStringLiteral("txtCodLocal"),
                                              QStringLiteral("txtDescLocal"));
    // The header ordering state shared with the window. The lists inside the window must not
    // change it.
    OrdemGrade ordem;
    QWidget chamador;
    QLineEdit* codigo = nullptr;
    QLineEdit* nome = nullptr;
};

TEST_F(FrmConsGenericaTest, OpensWithTheQueryAndFillsTheCallerOnDoubleClick)
{
    // The flag is set only if the callback reaches its end. A failed ASSERT inside the lambda
    // returns from the lambda, not from the test.
    bool verificou = false;
    quandoModal([&](QWidget* m) {
        auto* j = qobject_cast<FrmConsGenerica*>(m);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->windowTitle(), QStringLiteral("Demonstrativo da Tabela de -  Locais"));
        QTableWidget* g = j->grdDados();
        EXPECT_EQ(g->columnCount(), 3);
        EXPECT_EQ(g->horizontalHeaderItem(1)->text(), QStringLiteral("Nome da Cidade"));
        // Codes sort as numbers in ascending order, so 12 comes after 3.
        EXPECT_EQ(coluna(g, 0), QStringList({u"1"_s, u"3"_s, u"12"_s, u"40"_s}));
        EXPECT_EQ(j->cboColuna()->count(), 3);
        EXPECT_EQ(j->cboColuna()->currentText(), QStringLiteral("Codigo"));
        EXPECT_EQ(j->cboOrdenado()->currentText(), QStringLiteral("Codigo"));
        EXPECT_EQ(j->cboClass()->currentText(), QStringLiteral("Crescente"));
        EXPECT_TRUE(j->optModo(Modo::Igual)->isChecked());
        EXPECT_EQ(j->txtString()->maxLength(), 80);

        // Typed text turns to capitals; "Início" with the next occurrence walks down.
        j->cboColuna()->setCurrentIndex(1);
        j->optModo(Modo::Inicio)->setChecked(true);
        j->chkProxima()->setChecked(true);
        QTest::keyClicks(j->txtString(), QStringLiteral("sao"));
        EXPECT_EQ(j->txtString()->text(), QStringLiteral("SAO"));
        // The first search from the start of the name finds SAO PAULO in row 0. With next
        // occurrence checked, the second search continues below it and stops at SAO CARLOS in row
        // 3.
        j->pesquisa();
        EXPECT_EQ(g->currentRow(), 0);
        j->pesquisa();
        EXPECT_EQ(g->currentRow(), 3);
        EXPECT_EQ(g->item(3, 1)->text(), QStringLiteral("SAO CARLOS"));
        EXPECT_TRUE(mensagens.mostradas.isEmpty());

        // The double-click takes the current row's code and name.
        const QRect r = g->visualItemRect(g->item(3, 1));
        // The single click makes the row current, because the double-click takes the current row.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
        verificou = true;
        // A failed pick must not leave the test waiting on the window.
        QTimer::singleShot(0, j, [j] {
            if (j->isVisible())
                j->reject();
        });
    });
    // The lookup returns true when a row was picked. It fills both caller boxes and empties the
    // request.
    EXPECT_TRUE(FrmConsGenerica::consulta(pedido, *ambiente, ordem, &chamador));
    EXPECT_TRUE(verificou);
    EXPECT_EQ(codigo->text(), QStringLiteral("40"));
    EXPECT_EQ(nome->text(), QStringLiteral("SAO CARLOS"));
    EXPECT_TRUE(pedido.vazio());
}

TEST_F(FrmConsGenericaTest, OrderingListsSortAndBackLeavesEverythingAsItWas)
{
    // The shared header order starts descending.
    ordem.define(true);
    quandoModal([&](QWidget* m) {
        auto* j = static_cast<FrmConsGenerica*>(m);
        QTableWidget* g = j->grdDados();
        // Ordering by name ascending sorts the towns alphabetically. Turning the direction to
        // descending reverses them.
        j->cboOrdenado()->setCurrentIndex(1);
        EXPECT_EQ(coluna(g, 1), QStringList({u"CAMPINAS"_s, u"SANTOS"_s, u"SAO CARLOS"_s, u"SAO PAULO"_s}));
        j->cboClass()->setCurrentIndex(1);
        EXPECT_EQ(coluna(g, 1), QStringList({u"SAO PAULO"_s, u"SAO CARLOS"_s, u"SANTOS"_s, u"CAMPINAS"_s}));
        // Back on the code order, the list keeps the descending direction: 40, 12, 3, 1.
        j->cboOrdenado()->setCurrentIndex(0);
        EXPECT_EQ(coluna(g, 0), QStringList({u"40"_s, u"12"_s, u"3"_s, u"1"_s}));
        // A miss tells which column was searched.
        j->txtString()->setText(QStringLiteral("RIO"));
        j->pesquisa();
        EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Texto não encontrado em Codigo"));
        // Back closes the window with no pick. The lookup returns false, the caller's boxes stay
        // empty, and the request is unchanged.
        j->findChild<QAction*>(QStringLiteral("back"))->trigger();
    });
    const PedidoConsulta antes = pedido;
    EXPECT_FALSE(FrmConsGenerica::consulta(pedido, *ambiente, ordem, &chamador));
    EXPECT_TRUE(codigo->text().isEmpty());
    EXPECT_EQ(pedido.titulo, antes.titulo);
    EXPECT_EQ(pedido.alvo1, antes.alvo1);
    // The lists sort with their own direction: the header's shared one is untouched.
    EXPECT_TRUE(ordem.descendente());
}

TEST_F(FrmConsGenericaTest, StaysOpenWhenTheCallerHasNoSuchBoxesAndDoesNotOpenOnAnEmptyQuery)
{
    // A copy of the request points at a box the caller lacks and has no second target.
    PedidoConsulta semAlvo = pedido;
    semAlvo.alvo1 = QStringLiteral("txtNaoExiste");
    semAlvo.alvo2.clear();
    // The window is built directly instead of through consulta, so it opens no modal loop.
    FrmConsGenerica j(semAlvo, *ambiente, ordem, &chamador);
    ASSERT_TRUE(j.carregou());
    j.grdDados()->setCurrentCell(0, 0);
    // Picking fails when the target box is not found, and the request is not emptied. That is why
    // the window stays open.
    EXPECT_FALSE(j.seleciona());
    EXPECT_FALSE(semAlvo.vazio());

    // With tarnoml empty, the lookup shows the "no records" message and returns false without
    // opening any modal window.
    ASSERT_TRUE(ambiente->banco().executa(QStringLiteral("DELETE FROM tarnoml")).ok());
    EXPECT_FALSE(FrmConsGenerica::consulta(pedido, *ambiente, ordem, &chamador));
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Não há registro(s) para esta pesquisa."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace quelta::teste
