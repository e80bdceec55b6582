/*
 * Drives whole maintenance windows built from their DescricaoManutencao the way a user would:
 * typing with QTest, triggering the toolbar actions, clicking grid cells and header sections, and
 * answering modal lookups. The fixture seeds three cities, opens each window active so keyboard
 * and focus checks work, and fixes the shared OrdemGrade so the first header click sorts
 * descending. Results are read from the widgets, the enabled buttons and the database behind
 * ambiente, and messages and questions from mensagens. Steps depend on order, since every search,
 * save, cancel or row click rewrites the boxes and the set of enabled buttons.
 */
#include "data/ui/frmManutencao.h"
#include "app/ui/JanelaTeste.h"
#include "data/ui/FrmConsGenerica.h"
#include "data/ui/Grade.h"
#include "registry/ManutencaoCadastros.h"
#include "tariff/ManutencaoReferencia.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace quelta::teste {
namespace {

using namespace Qt::Literals::StringLiterals;

class frmManutencaoTest : public JanelaTeste
{
protected:
    void SetUp() override
    {
        JanelaTeste::SetUp();
        // Codes 1 to 3; the filter SA matches only the first two names.
        sql(u"INSERT INTO tarnoml (NUML, NOME, UF) VALUES (1, 'SAO PAULO', 'SP'), (2, 'SANTOS', 'SP'), "
            "(3, 'CAMPINAS', 'SP')"_s);
        // Makes the next sort descending, which the header-click tests count on.
        ordem.define(true);
    }

    void sql(const QString& texto)
    {
        // A failed ASSERT here only leaves this helper, printing the database's description; the
        // calling test goes on.
        const ErroBanco e = ambiente->banco().executa(texto);
        ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
    }

    // Waits for activation because typed keys and hasFocus checks need an active window; ownership
    // goes back to the test.
    std::unique_ptr<frmManutencao> abre(DescricaoManutencao d)
    {
        auto j = std::make_unique<frmManutencao>(std::move(d), *ambiente, ordem);
        j->show();
        j->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(j.get()));
        return j;
    }

    // Null when the named control is missing or is not a QLineEdit.
    static QLineEdit* caixa(const frmManutencao& j, const QString& nome)
    {
        return qobject_cast<QLineEdit*>(j.controle(nome));
    }

    // Unlike the helper in the grid tests, every cell must hold an item here.
    static QStringList coluna(const QTableWidget* g, int c)
    {
        QStringList saida;
        for (int l = 0; l < g->rowCount(); ++l)
            saida << g->item(l, c)->text();
        return saida;
    }

    // Clicks the centre of the row's column-1 cell through the viewport, so the grid's own mouse
    // handling runs.
    static void clicaLinha(QTableWidget* g, int linha)
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(linha, 1)).center());
    }

    // One order shared by every window a test opens.
    OrdemGrade ordem;
    Sessao sessao;
};

TEST_F(frmManutencaoTest, BuiltFromItsDescription)
{
    auto j = abre(ManutencaoReferencia::frmTARESPC());
    EXPECT_EQ(j->objectName(), u"frmTARESPC"_s);
    EXPECT_EQ(j->windowTitle(), u"Manutenção de Prefixos Especiais"_s);
    EXPECT_EQ(j->findChild<QGroupBox*>()->title(), u"Dados do Prefixo Especial"_s);
    EXPECT_EQ(caixa(*j, u"txtTelefone"_s)->maxLength(), 15);
    EXPECT_TRUE(caixa(*j, u"TxtDescLocal"_s)->isReadOnly());
    EXPECT_TRUE(caixa(*j, u"txtValor"_s)->alignment() & Qt::AlignRight);
    auto* cobranca = qobject_cast<QComboBox*>(j->controle(u"cmbCobranca"_s));
    ASSERT_NE(cobranca, nullptr);
    // 18 choices, none selected until the user picks one.
    EXPECT_EQ(cobranca->count(), 18);
    EXPECT_EQ(cobranca->currentIndex(), -1);
    ASSERT_NE(j->rotuloLocal(), nullptr);
    EXPECT_EQ(j->rotuloLocal()->cursor().shape(), Qt::PointingHandCursor);

    QTableWidget* g = j->grdDados();
    EXPECT_EQ(g->objectName(), u"grdDados"_s);
    EXPECT_EQ(g->columnCount(), 7);
    EXPECT_EQ(g->horizontalHeaderItem(2)->text(), u"Valor"_s);
    EXPECT_EQ(g->columnWidth(1), 2000 / 15);
    EXPECT_EQ(g->rowCount(), 0); // empty until the first search

    const struct
    {
        const char* chave;
        const char* texto;
        bool ativo;
    } botoes[] = {{"back", "  Voltar  ", true},      {"search", " Pesquisa ", true},
                  {"insert", "  Incluir  ", true},   {"update", "  Alterar  ", false},
                  {"delete", "  Excluir   ", false}, {"cancel", "  Cancelar   ", false}};
    // Captions must match including their padding spaces. On a fresh window only back, search and
    // insert are enabled, and every action has an icon.
    for (const auto& b : botoes) {
        QAction* a = j->botao(QString::fromLatin1(b.chave));
        ASSERT_NE(a, nullptr) << b.chave;
        EXPECT_EQ(a->text(), QString::fromLatin1(b.texto));
        EXPECT_EQ(a->isEnabled(), b.ativo) << b.chave;
        EXPECT_FALSE(a->icon().isNull()) << b.chave;
    }

    // The users' password boxes are masked; the phone book hides the code column.
    auto u = abre(ManutencaoCadastros::frmTARUSUA(sessao));
    EXPECT_EQ(caixa(*u, u"txtSenha"_s)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(caixa(*u, u"txtSenhaConf"_s)->echoMode(), QLineEdit::Password);
    auto a = abre(ManutencaoCadastros::frmAGENDA());
    // The hidden column still counts among the 15.
    EXPECT_TRUE(a->grdDados()->isColumnHidden(0));
    EXPECT_EQ(a->grdDados()->columnCount(), 15);
    EXPECT_TRUE(qobject_cast<QComboBox*>(a->controle(u"cmbEstado"_s))->isEditable());
}

TEST_F(frmManutencaoTest, SearchClickSortAndUpdateTheRowThatWasClicked)
{
    auto j = abre(ManutencaoReferencia::frmTARNOML());
    QTableWidget* g = j->grdDados();
    // Lower-case typing shows in capitals.
    QTest::keyClicks(caixa(*j, u"txtCidade"_s), u"sa"_s);
    EXPECT_EQ(caixa(*j, u"txtCidade"_s)->text(), u"SA"_s);
    // The filtered search also empties the filter box, so the second search lists all three
    // cities.
    j->botao(u"search"_s)->trigger();
    EXPECT_EQ(coluna(g, 1), QStringList({u"SANTOS"_s, u"SAO PAULO"_s}));
    EXPECT_TRUE(caixa(*j, u"txtCidade"_s)->text().isEmpty());

    j->botao(u"search"_s)->trigger();
    ASSERT_EQ(g->rowCount(), 3);
    // Sorting by the code, descending first: the rows move, their keys with them.
    g->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(coluna(g, 0), QStringList({u"3"_s, u"2"_s, u"1"_s}));
    // After the descending sort, row 1 is code 2; the boxes show SANTOS, so the clicked row is
    // read at its sorted position.
    clicaLinha(g, 1);
    EXPECT_EQ(caixa(*j, u"txtCodigo"_s)->text(), u"2"_s);
    EXPECT_EQ(caixa(*j, u"txtCidade"_s)->text(), u"SANTOS"_s);
    // A mouse click switches from insert to update and leaves focus on the grid.
    EXPECT_FALSE(j->botao(u"insert"_s)->isEnabled());
    EXPECT_TRUE(j->botao(u"update"_s)->isEnabled());
    EXPECT_TRUE(g->hasFocus());

    QLineEdit* nome = caixa(*j, u"txtCidade"_s);
    nome->setText(u"guarujá"_s); // as pasted: the capitals rule still applies
    // Only the row with code 2 changes, and the name is saved in capitals although it was set in
    // lower case.
    j->botao(u"update"_s)->trigger();
    Registros r;
    ASSERT_TRUE(ambiente->banco().consulta(u"SELECT NUML, NOME FROM tarnoml ORDER BY NUML"_s, {}, &r).ok());
    EXPECT_EQ(r.valor(1, 1).toString(), u"GUARUJÁ"_s);
    EXPECT_EQ(r.valor(0, 1).toString(), u"SAO PAULO"_s);
    EXPECT_EQ(r.valor(2, 1).toString(), u"CAMPINAS"_s);
    // The reload lists every row in the query's order and clears the boxes.
    EXPECT_EQ(coluna(g, 1), QStringList({u"CAMPINAS"_s, u"GUARUJÁ"_s, u"SAO PAULO"_s}));
    // The save also empties the boxes, and no message was shown.
    EXPECT_TRUE(nome->text().isEmpty());
    EXPECT_TRUE(mensagens.mostradas.isEmpty());

    // Moving with the keyboard takes the row but leaves the buttons.
    g->setFocus();
    g->setCurrentCell(0, 0);
    // Down from row 0 lands on GUARUJÁ. The boxes load, but insert stays on and update off, unlike
    // a mouse click.
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(nome->text(), u"GUARUJÁ"_s);
    EXPECT_TRUE(j->botao(u"insert"_s)->isEnabled());
    EXPECT_FALSE(j->botao(u"update"_s)->isEnabled());

    // Inserting what the keyboard brought repeats its key.
    j->botao(u"insert"_s)->trigger();
    // The boxes still hold code 2, which already exists.
    EXPECT_EQ(mensagens.ultima().texto, u"Tentativa de gravar um regitro já esta cadastrado."_s);
    // A refused check puts the focus on its box.
    caixa(*j, u"txtCodigo"_s)->clear();
    // With the code emptied, the required-field check fails first and moves focus to that box.
    j->botao(u"insert"_s)->trigger();
    EXPECT_EQ(mensagens.ultima().texto, u"Favor informar o código da Cidade."_s);
    EXPECT_TRUE(caixa(*j, u"txtCodigo"_s)->hasFocus());
}

TEST_F(frmManutencaoTest, TheCityLinkFillsCodeAndName)
{
    auto j = abre(ManutencaoReferencia::frmTARESLR());
    // Runs when the city lookup opens modally. The single click selects row 1 and the double click
    // takes it; the zero-delay timer rejects the dialog only if it is still open, so the test
    // cannot wait forever on it.
    quandoModal([](QWidget* m) {
        auto* c = qobject_cast<FrmConsGenerica*>(m);
        ASSERT_NE(c, nullptr);
        QTableWidget* g = c->grdDados();
        const QRect r = g->visualItemRect(g->item(1, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTimer::singleShot(0, c, [c] {
            if (c->isVisible())
                c->reject();
        });
    });
    // Emitting linkActivated opens the lookup as a click on the link would.
    j->rotuloLocal()->linkActivated(u"#"_s);
    EXPECT_EQ(caixa(*j, u"txtCodLocal"_s)->text(), u"2"_s);
    EXPECT_EQ(caixa(*j, u"txtDescLocal"_s)->text(), u"SANTOS"_s);

    QTest::keyClicks(caixa(*j, u"txtPrefixo"_s), u"3333"_s);
    QTest::keyClicks(caixa(*j, u"txtTipo"_s), u"1"_s);
    // The saved row carries the code picked in the lookup, 2.
    j->botao(u"insert"_s)->trigger();
    QVariant numl;
    ASSERT_TRUE(
        ambiente->banco().escalar(u"SELECT NUML FROM tareslr WHERE ESTACAO = 3333"_s, {}, &numl).ok());
    EXPECT_EQ(numl.toInt(), 2);
    // Column 2 of the grid shows the city name rather than the code.
    EXPECT_EQ(coluna(j->grdDados(), 2), QStringList{u"SANTOS"_s});
}

TEST_F(frmManutencaoTest, PhoneBookTypingNameLeavingAndHeaderClick)
{
    // Inserted out of name order; the search lists ANA first.
    sql(u"INSERT INTO agenda (NOME, FONE, email) VALUES ('BETO', '2', 'b@x'), ('ANA', '1', 'a@x')"_s);
    auto j = abre(ManutencaoCadastros::frmAGENDA());
    // The e-mail box lower-cases while typing.
    QTest::keyClicks(caixa(*j, u"txtEmail"_s), u"Ana@Exemplo.COM"_s);
    EXPECT_EQ(caixa(*j, u"txtEmail"_s)->text(), u"ana@exemplo.com"_s);
    caixa(*j, u"txtNome"_s)->setFocus();
    QTest::keyClicks(caixa(*j, u"txtNome"_s), u"ana"_s);
    EXPECT_EQ(caixa(*j, u"txtNome"_s)->text(), u"ANA"_s);
    // Leaving a filled name box turns off search and turns on cancel.
    caixa(*j, u"txtFone"_s)->setFocus();
    EXPECT_FALSE(j->botao(u"search"_s)->isEnabled());
    EXPECT_TRUE(j->botao(u"cancel"_s)->isEnabled());
    // Cancel turns search back on and empties the boxes.
    j->botao(u"cancel"_s)->trigger();
    EXPECT_TRUE(j->botao(u"search"_s)->isEnabled());
    EXPECT_TRUE(caixa(*j, u"txtNome"_s)->text().isEmpty());

    j->botao(u"search"_s)->trigger();
    QTableWidget* g = j->grdDados();
    EXPECT_EQ(coluna(g, 1), QStringList({u"ANA"_s, u"BETO"_s}));
    // A header click sorts and takes the current row as a click does.
    g->setCurrentCell(0, 1);
    // The current cell was ANA at row 0. After the descending sort, row 0 is BETO, and that is
    // what the boxes take.
    g->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(coluna(g, 1), QStringList({u"BETO"_s, u"ANA"_s}));
    EXPECT_EQ(caixa(*j, u"txtNome"_s)->text(), u"BETO"_s);
    EXPECT_TRUE(j->botao(u"delete"_s)->isEnabled());

    // Answers yes to the delete confirmation, whose text names the entry.
    mensagens.respostaPadrao = true;
    j->botao(u"delete"_s)->trigger();
    EXPECT_EQ(mensagens.perguntas.last().texto, u"Deseja excluir BETO ?"_s);
    // After the delete, the remaining first row is loaded with its phone.
    EXPECT_EQ(coluna(g, 1), QStringList{u"ANA"_s});
    EXPECT_EQ(caixa(*j, u"txtNome"_s)->text(), u"ANA"_s);
    EXPECT_EQ(caixa(*j, u"txtFone"_s)->text(), u"1"_s);

    // The caller-ID hand-over puts name and number in their boxes.
    j->botao(u"cancel"_s)->trigger();
    // Values handed in this way follow the typing rules: the name comes out in capitals and the
    // number stays as given.
    j->preenche(u"txtNome"_s, u"Fulano de Tal"_s);
    j->preenche(u"txtFone"_s, u"1133334444"_s);
    EXPECT_EQ(caixa(*j, u"txtNome"_s)->text(), u"FULANO DE TAL"_s);
    EXPECT_EQ(j->logica().texto(u"txtFone"_s), u"1133334444"_s);
}

} // namespace
} // namespace quelta::teste
