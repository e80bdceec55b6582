/*
 * Tests the shared grid helpers and line-edit hooks on real Qt widgets. Sorting goes through one
 * OrdemGrade that several grids share. PreencherGrid fills a QTableWidget from Registros, reports
 * progress and copes with running out of memory. CarregaCombo loads a QComboBox from a query, and
 * the capitals, value, date and number filters rewrite typed text. ProgressoGravado records every
 * call the fill makes, and MensagensGravadas keeps warnings for inspection instead of showing
 * them. The sort test depends on call order, because each sort flips the shared direction
 * whichever grid it sorts.
 */
#include "data/ui/Grade.h"
#include "data/Mensagens.h"
#include "data/Relogio.h"
#include "data/ui/Edicao.h"
#include "support/BancoTeste.h"
#include "support/MensagensGravadas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <new>

namespace quelta::teste {
namespace {

// Reads column c top to bottom as displayed text. A cell with no item yields an empty string, so
// null values and missing items compare alike.
QStringList coluna(const QTableWidget& g, int c)
{
    QStringList saida;
    for (int l = 0; l < g.rowCount(); ++l)
        saida << (g.item(l, c) ? g.item(l, c)->text() : QString());
    return saida;
}

Registros registros(const QStringList& campos, const QList<QVariantList>& linhas)
{
    return Registros(campos, linhas);
}

// Records what the progress window was asked to show; can fail like memory running out.
struct ProgressoGravado : Progresso
{
    // Keeps label, note and maximum and marks the window open; termina clears the flag, which lets
    // a test prove the window was closed even after a failure.
    void inicia(const QString& r, const QString& n, int m) override
    {
        rotulo = r;
        nota = n;
        maximo = m;
        aberto = true;
    }
    // The value is logged before the check, so the value that triggers the failure is in the list
    // too; once faltaMemoriaEm is positive and reached, it throws std::bad_alloc.
    void avanca(int v) override
    {
        valores << v;
        if (faltaMemoriaEm > 0 && v >= faltaMemoriaEm)
            throw std::bad_alloc();
    }
    void termina() override { aberto = false; }

    QString rotulo, nota;
    int maximo = 0;
    bool aberto = false;
    QList<int> valores;
    // Zero never throws.
    int faltaMemoriaEm = 0;
};

TEST(OrdenaGrid, DirecaoUnicaAlternaEntreGradesEDecideNumeroOuTexto)
{
    OrdemGrade ordem;
    MensagensGravadas m;
    QTableWidget a, b;
    PreencherGrid(
        registros({QStringLiteral("RAMAL"), QStringLiteral("NOME")},
                  {{9, QStringLiteral("beta")}, {100, QStringLiteral("Alfa")}, {10, QStringLiteral("gama")}}),
        &a, Cabecalho::Monta, m);
    // b holds only one text column, used to show that the direction alternates even when the next
    // sort is on another grid.
    PreencherGrid(registros({QStringLiteral("HORA")}, {{QStringLiteral("09:30")}, {QStringLiteral("10:05")}}),
                  &b, Cabecalho::Monta, m);
    // Both grids are linked to the same ordem, so the direction toggles across grids, not per
    // grid.
    LigaOrdenacao(&a, ordem);
    LigaOrdenacao(&b, ordem);

    // First sort after start: descending, numeric by value, not by text.
    OrdenaGrid(&a, 0, ordem);
    // Compared as numbers, 100 > 10 > 9; compared as text, "9" would come first.
    EXPECT_EQ(coluna(a, 0), (QStringList{QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("9")}));
    // Whole rows move with the sorted column: Alfa stays beside 100.
    EXPECT_EQ(coluna(a, 1),
              (QStringList{QStringLiteral("Alfa"), QStringLiteral("gama"), QStringLiteral("beta")}));
    // The next click, on the other grid, goes the other way.
    OrdenaGrid(&b, 0, ordem);
    // Second sort overall, so ascending: 09:30 before 10:05.
    EXPECT_EQ(coluna(b, 0), (QStringList{QStringLiteral("09:30"), QStringLiteral("10:05")}));
    // Text ignoring case, descending again.
    OrdenaGrid(&a, 1, ordem);
    EXPECT_EQ(coluna(a, 1),
              (QStringList{QStringLiteral("gama"), QStringLiteral("beta"), QStringLiteral("Alfa")}));
    // Column 0 follows its rows: gama is 10, beta is 9, Alfa is 100.
    EXPECT_EQ(coluna(a, 0), (QStringList{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("100")}));
    // Three sorts starting descending leave the flag false. The flag names the direction of the
    // next sort, since a fresh order reports true in the next test.
    EXPECT_FALSE(ordem.descendente());
}

TEST(OrdenaGrid, ColunaSemTextoNaoOrdenaNemInverte)
{
    OrdemGrade ordem;
    MensagensGravadas m;
    QTableWidget g;
    PreencherGrid(
        registros({QStringLiteral("A"), QStringLiteral("B")}, {{2, QVariant()}, {1, QStringLiteral("  ")}}),
        &g, Cabecalho::Monta, m);
    // Column 1 holds only a null and a blank string, so there is nothing to compare: the rows stay
    // in place and the flag keeps its initial descending value.
    OrdenaGrid(&g, 1, ordem);
    EXPECT_EQ(coluna(g, 0), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_TRUE(ordem.descendente());
}

TEST(PreencherGrid, CabecalhoLinhasDicaEProgresso)
{
    MensagensGravadas m;
    QTableWidget g;
    QList<QVariantList> linhas;
    // 150 rows is above the 100-row limit at which progress is shown; odd rows get a null cost.
    for (int i = 0; i < 150; ++i)
        linhas << QVariantList{i, i % 2 ? QVariant() : QVariant(1.5)};
    ProgressoGravado p;
    PreencherGrid(registros({QStringLiteral("RAMAL"), QStringLiteral("CUSTO")}, linhas), &g, Cabecalho::Monta,
                  m, &p, QStringLiteral("Ramais"));
    EXPECT_EQ(g.columnCount(), 2);
    EXPECT_EQ(g.horizontalHeaderItem(1)->text(), QStringLiteral("CUSTO"));
    EXPECT_EQ(g.rowCount(), 150);
    // 1.5 is displayed with a decimal comma; the null in row 1 shows as empty text.
    EXPECT_EQ(g.item(0, 1)->text(), QStringLiteral("1,5"));
    EXPECT_EQ(g.item(1, 1)->text(), QString());
    // The tooltip carries the row count, and row 0 becomes current.
    EXPECT_EQ(g.toolTip(), QStringLiteral("(Registros selecionados - 150)"));
    EXPECT_EQ(g.currentRow(), 0);
    EXPECT_EQ(p.rotulo, QStringLiteral("Por favor, aguarde..."));
    EXPECT_EQ(p.nota, QStringLiteral("Ramais"));
    // The window is closed at the end. The reported values stay strictly between 0 and 100 at both
    // the first and the last report.
    EXPECT_FALSE(p.aberto);
    ASSERT_FALSE(p.valores.isEmpty());
    EXPECT_GT(p.valores.first(), 0);
    EXPECT_LT(p.valores.last(), 100);
    // The busy state set during the fill is cleared again.
    EXPECT_FALSE(m.ocupadoAgora);

    // Mode 2 keeps the header and replaces the rows; 100 rows or fewer show no progress.
    ProgressoGravado p2;
    // Cabecalho::Mantem keeps the old header text even though the new fields are X and Y; only the
    // rows are replaced.
    PreencherGrid(registros({QStringLiteral("X"), QStringLiteral("Y")}, {{7, 8}}), &g, Cabecalho::Mantem, m,
                  &p2);
    EXPECT_EQ(g.horizontalHeaderItem(1)->text(), QStringLiteral("CUSTO"));
    EXPECT_EQ(coluna(g, 0), QStringList{QStringLiteral("7")});
    // One row is under the limit, so inicia is never called and the label stays empty.
    EXPECT_TRUE(p2.rotulo.isEmpty());
    // A search that finds nothing leaves no stale rows behind.
    PreencherGrid(registros({QStringLiteral("X"), QStringLiteral("Y")}, {}), &g, Cabecalho::Mantem, m);
    // An empty result still clears the earlier row and updates the tooltip to zero.
    EXPECT_EQ(g.rowCount(), 0);
    EXPECT_EQ(g.toolTip(), QStringLiteral("(Registros selecionados - 0)"));
}

TEST(PreencherGrid, FaltaDeMemoriaGuardaOQueCarregouEAvisa)
{
    MensagensGravadas m;
    QTableWidget g;
    QList<QVariantList> linhas;
    for (int i = 0; i < 200; ++i)
        linhas << QVariantList{i};
    ProgressoGravado p;
    // Throws once the progress value reaches 50. With 200 rows the test expects 100 rows kept, the
    // rows loaded before that point.
    p.faltaMemoriaEm = 50;
    PreencherGrid(registros({QStringLiteral("N")}, linhas), &g, Cabecalho::Monta, m, &p);
    // Rows loaded before the failure are kept and the progress window is still closed.
    EXPECT_EQ(g.rowCount(), 100);
    EXPECT_FALSE(p.aberto);
    // One error message in total, not one per row that was left out.
    ASSERT_EQ(m.mostradas.size(), 1);
    EXPECT_EQ(m.ultima().texto,
              QStringLiteral("Não é possível carregar todos os dados selecionados por falta de "
                             "memória.\r\nFavor refinar a consulta."));
    EXPECT_EQ(m.ultima().icone, Mensagens::Icone::Erro);
    EXPECT_EQ(g.toolTip(), QStringLiteral("(Registros selecionados - 101)"));
}

// BancoTeste provides sql() and banco for the combo loader.
class CarregaComboTest : public BancoTeste
{
};

TEST_F(CarregaComboTest, TextoVisivelCodigoComoDado)
{
    sql(QStringLiteral("insert into tarsetor (SETOR, NOME) values (10, 'VENDAS'), (20, 'COMPRAS')"));
    QComboBox combo;
    // A stale item, to show whether loading clears the combo first.
    combo.addItem(QStringLiteral("velho"));
    // With true the combo is cleared, leaving two items. The first selected column becomes the
    // item data and the second the visible text; the ? takes 0.
    ASSERT_TRUE(
        CarregaCombo(&combo, banco,
                     QStringLiteral("select SETOR, NOME from tarsetor where SETOR > ? order by SETOR"), {0},
                     true)
            .ok());
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("COMPRAS"));
    EXPECT_EQ(combo.itemData(1).toInt(), 20);
    // With false the items are appended: 2 + 2 = 4.
    ASSERT_TRUE(
        CarregaCombo(&combo, banco, QStringLiteral("select SETOR, NOME from tarsetor"), {}, false).ok());
    EXPECT_EQ(combo.count(), 4);
    // A bad query is reported through the returned error rather than by throwing.
    EXPECT_FALSE(
        CarregaCombo(&combo, banco, QStringLiteral("select nada from tabela_que_nao_existe"), {}, true).ok());
}

TEST(Edicao, MaiusculasMantemOCursorEValorAceitaUmaVirgula)
{
    QLineEdit nome;
    // Typing x at position 2 of JOAO gives JOXAO, and the cursor stays just after the x, at 3,
    // even though the text is rewritten in capitals.
    LigaMaiusculas(&nome);
    nome.show();
    QTest::keyClicks(&nome, QStringLiteral("joao"));
    nome.setCursorPosition(2);
    QTest::keyClicks(&nome, QStringLiteral("x"));
    EXPECT_EQ(nome.text(), QStringLiteral("JOXAO"));
    EXPECT_EQ(nome.cursorPosition(), 3);

    struct
    {
        const char* teclas;
        const char* fica;
    } casos[] = {{"12,50", "12,50"}, {",5", "5"}, {"1,2,3", "1,23"}, {"a1b", "1"}, {"-3.2", "32"}};
    // Each case uses a fresh box. A leading comma, a second comma, letters, minus and dot are all
    // dropped; digits and one comma after a digit stay.
    for (const auto& c : casos) {
        QLineEdit valor;
        LigaFiltraTeclaValor(&valor);
        valor.show();
        QTest::keyClicks(&valor, QString::fromLatin1(c.teclas));
        EXPECT_EQ(valor.text(), QString::fromLatin1(c.fica)) << c.teclas;
    }
    QLineEdit valor;
    LigaFiltraTeclaValor(&valor);
    valor.show();
    QTest::keyClicks(&valor, QStringLiteral("1,"));
    // Deleting the comma frees the single comma allowed, so ",9" is taken again.
    QTest::keyClick(&valor, Qt::Key_Backspace);
    QTest::keyClicks(&valor, QStringLiteral(",9"));
    EXPECT_EQ(valor.text(), QStringLiteral("1,9"));
}

TEST(Edicao, DataCompletadaAoSairOuRecusada)
{
    MensagensGravadas m;
    // The fixed clock, 5 March 2024, supplies the month and year used for completion.
    RelogioFixo relogio(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    QWidget janela;
    // Owned by janela, which deletes it.
    auto* data = new QLineEdit(&janela);
    LigaValidaData(data, m, relogio);
    janela.show();
    struct
    {
        const char* digitado;
        const char* fica;
        bool recusa;
    } casos[] = {{"05", "05/03/2024", false},
                 {"0503", "05/03/2024", false},
                 {"05032004", "05/03/2004", false},
                 {"5", "5", true},
                 {"", "", true},
                 {"31022024", "31022024", true}};
    // "05" gets the clock's month and year, "0503" gets its year, and eight digits are kept as
    // typed. One digit, empty text and 31 February are refused: the text stays and one message is
    // shown.
    for (const auto& c : casos) {
        // Clears earlier messages so the count is per case.
        m.limpa();
        data->setText(QString::fromLatin1(c.digitado));
        // Sending the focus-out event directly runs the check without moving real focus.
        QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(data, &sai);
        EXPECT_EQ(data->text(), QString::fromLatin1(c.fica)) << c.digitado;
        EXPECT_EQ(m.mostradas.size(), c.recusa ? 1 : 0) << c.digitado;
        if (c.recusa) {
            EXPECT_EQ(m.ultima().texto, QStringLiteral("Data Invalida."));
        }
    }
}

TEST(Edicao, LimpaNumeroSoComAJanelaVisivel)
{
    QWidget janela;
    auto* caixa = new QLineEdit(&janela);
    LigaLimpaNumero(caixa);
    // While the window is hidden the hook leaves the text untouched.
    caixa->setText(QStringLiteral("1.234abc"));
    EXPECT_EQ(caixa->text(), QStringLiteral("1.234abc"));
    janela.show();
    struct
    {
        const char* texto;
        const char* fica;
    } casos[] = {{"1.234", "1234"}, {"12abc", "12"}, {"abc", ""}, {"0x", ""}};
    // "1.234" loses its dot, "12abc" keeps its leading digits, and "abc" and "0x" both end empty.
    // After each rewrite the cursor sits at the end of the text.
    for (const auto& c : casos) {
        caixa->setText(QString::fromLatin1(c.texto));
        EXPECT_EQ(caixa->text(), QString::fromLatin1(c.fica)) << c.texto;
        EXPECT_EQ(caixa->cursorPosition(), int(caixa->text().size()));
    }
}

} // namespace
} // namespace quelta::teste
