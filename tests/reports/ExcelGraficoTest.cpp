/*
 * Checks the spreadsheet export of chart data. Each test computes a chart from the fixture's
 * database with GraficoPeriodo and writes it with suExcelGrafico into the fixture's folder. It
 * then reads the file back with LeitorXlsx to inspect cells, chart XML and the cell ranges the
 * chart formulas point to. The dezembro helper fixes the period to 1–11 December 2024, so expected
 * values follow the fixture's calls. ProgressoGravado keeps what the writer passed to the progress
 * callbacks.
 */
#include "reports/ExcelGrafico.h"
#include "reports/GraficoTeste.h"
#include "reports/GrfPeriodo.h"
#include "support/LeitorXlsx.h"

#include "data/Mensagens.h"

#include <QDir>
#include <QFile>

using namespace quelta;
using namespace quelta::graficos;
using namespace Qt::StringLiterals;
using quelta::teste::GraficoTeste;
using quelta::teste::LeitorXlsx;

namespace {

// agrupar true yields one value column for the whole period. false yields one column per day with
// calls, as the per-day tests below show.
SelecaoGrafico dezembro(Assunto assunto, Medida medida, bool agrupar)
{
    SelecaoGrafico s;
    s.inicio = QDate(2024, 12, 1);
    s.fim = QDate(2024, 12, 11);
    s.assunto = assunto;
    s.medida = medida;
    s.agrupar = agrupar;
    return s;
}

// Keeps the label and maximum given to inicia, the last value given to avanca, and whether termina
// ran. -1 marks a value never set.
class ProgressoGravado : public Progresso
{
public:
    void inicia(const QString& r, const QString&, int m) override
    {
        rotulo = r;
        maximo = m;
    }
    void avanca(int v) override { ultimo = v; }
    void termina() override { terminou = true; }

    QString rotulo;
    int maximo = -1, ultimo = -1;
    bool terminou = false;
};

} // namespace

class ExcelGraficoTest : public GraficoTeste
{
protected:
    // A failed computation is reported through the test, but the data is still returned, so the
    // test carries on and its later checks show what is missing.
    DadosGrafico calcula(const SelecaoGrafico& s)
    {
        DadosGrafico d;
        const ErroBanco e = GraficoPeriodo(banco).calcula(s, &d);
        EXPECT_TRUE(e.ok()) << e.descricao.toStdString();
        return d;
    }

    // Every output goes into the fixture's folder, by default as grafico.xlsx.
    QString saida(const QString& nome = u"grafico.xlsx"_s) const { return pasta.filePath(nome); }
};

TEST_F(ExcelGraficoTest, GroupedChartPlotsByColumns)
{
    const DadosGrafico d = calcula(dezembro(Assunto::Setor, Medida::Custo, true));
    const QString titulo = TituloGrafico(d.selecao);
    ProgressoGravado progresso;
    const ErroBanco e = suExcelGrafico(d, titulo, QLatin1Char('C'), Estilo::Barra, saida(), &progresso);
    ASSERT_TRUE(e.ok()) << e.descricao.toStdString();

    const LeitorXlsx x(saida());
    ASSERT_TRUE(x.valido());
    // Row 1 holds the title and row 2 the headers. Subjects start at row 3.
    EXPECT_EQ(x.texto(u"A1"_s), titulo);
    EXPECT_EQ(x.texto(u"A2"_s), u"Setor"_s);
    EXPECT_EQ(x.texto(u"C2"_s), u"Custo"_s);
    // The expected rows 3 to 5 hold the department code, name and cost, in the order the chart
    // lists them.
    const struct
    {
        const char *codigo, *nome;
        double custo;
    } linhas[] = {{"10", "DIRETORIA", 7.6345}, {"20", "VENDAS", 1.3332}, {"30", "SUPORTE", 6.1234}};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 3);
        // Codes are written as text cells, not numbers, so a code such as "10" keeps its exact
        // form.
        EXPECT_FALSE(x.numero(u"A"_s + n)) << "codes are text";
        EXPECT_EQ(x.texto(u"A"_s + n), QString::fromUtf8(linhas[i].codigo));
        EXPECT_EQ(x.texto(u"B"_s + n), QString::fromUtf8(linhas[i].nome));
        EXPECT_TRUE(x.numero(u"C"_s + n));
        EXPECT_DOUBLE_EQ(x.valor(u"C"_s + n), linhas[i].custo);
    }
    // With three subjects, row 6 must stay empty.
    EXPECT_FALSE(x.celulas().contains(u"A6"_s));

    ASSERT_EQ(x.graficos().size(), 1);
    const QString g = x.graficos().first();
    EXPECT_TRUE(g.contains(u"<c:barChart>"_s));
    EXPECT_TRUE(g.contains(u"<c:barDir val=\"col\"/>"_s));
    // A grouped chart plots a single series. Its name is C2, its categories are the code and name
    // columns A3:B5, and its values are C3:C5.
    EXPECT_EQ(g.count(u"<c:ser>"_s), 1);
    // Name, subjects (code and name) and the totals down column C.
    EXPECT_EQ(LeitorXlsx::formulas(g),
              (QStringList{u"'Gráfico'!$C$2"_s, u"'Gráfico'!$A$3:$B$5"_s, u"'Gráfico'!$C$3:$C$5"_s}));
    EXPECT_TRUE(g.contains(titulo.toHtmlEscaped()));
    EXPECT_TRUE(g.contains(u"typeface=\"Arial\""_s));

    // The writer reports one step per subject: three subjects give both a maximum and a last value
    // of 3, and it closes with termina.
    EXPECT_EQ(progresso.rotulo, u"Favor, aguarde..."_s);
    EXPECT_EQ(progresso.maximo, 3);
    EXPECT_EQ(progresso.ultimo, 3);
    EXPECT_TRUE(progresso.terminou);
}

TEST_F(ExcelGraficoTest, PerDayChartPlotsEachSubjectAlongItsRow)
{
    const DadosGrafico d = calcula(dezembro(Assunto::Setor, Medida::Quantidade, false));
    ASSERT_TRUE(suExcelGrafico(d, u"t"_s, QLatin1Char('L'), Estilo::Linha, saida()).ok());
    const LeitorXlsx x(saida());
    ASSERT_TRUE(x.valido());
    // Per day, the dates run across row 2 from C to I, one column for each of the seven days with
    // calls. Each subject is a row from 3 down.
    EXPECT_EQ(x.texto(u"C2"_s), u"01/12/2024"_s);
    EXPECT_EQ(x.texto(u"I2"_s), u"11/12/2024"_s);
    EXPECT_EQ(x.valor(u"C3"_s), 2); // department 10 on the first day
    EXPECT_EQ(x.valor(u"I3"_s), 2);
    EXPECT_EQ(x.valor(u"D5"_s), 1); // department 30 on the second
    ASSERT_EQ(x.graficos().size(), 1);
    const QString g = x.graficos().first();
    EXPECT_TRUE(g.contains(u"<c:lineChart>"_s));
    EXPECT_EQ(g.count(u"<c:ser>"_s), 3);
    // Each of the three series contributes two formulas: its categories (the dates in C2:I2) and
    // its values along its own row. So f[1] is row 3 and f[5] is row 5. The series name, such as
    // "DIRETORIA - 10", is written as text in the chart.
    const QStringList f = LeitorXlsx::formulas(g);
    ASSERT_EQ(f.size(), 6);
    EXPECT_EQ(f[0], u"'Gráfico'!$C$2:$I$2"_s);
    EXPECT_EQ(f[1], u"'Gráfico'!$C$3:$I$3"_s);
    EXPECT_EQ(f[5], u"'Gráfico'!$C$5:$I$5"_s);
    EXPECT_TRUE(g.contains(u"DIRETORIA - 10"_s));
    // Lines keep their point markers: neither form that hides them may appear.
    EXPECT_FALSE(g.contains(u"<c:marker val=\"0\"/>"_s) || g.contains(u"<c:symbol val=\"none\"/>"_s));
}

TEST_F(ExcelGraficoTest, PieDrawsOneChartPerValueColumn)
{
    // Grouped data has one value column, so one pie. Per day it has seven columns, one per day
    // with calls, and each becomes its own pie with a single series.
    DadosGrafico d = calcula(dezembro(Assunto::Setor, Medida::Quantidade, true));
    ASSERT_TRUE(suExcelGrafico(d, u"t"_s, QLatin1Char('C'), Estilo::Pizza, saida()).ok());
    LeitorXlsx x(saida());
    ASSERT_EQ(x.graficos().size(), 1);
    EXPECT_TRUE(x.graficos().first().contains(u"<c:pieChart>"_s));

    d = calcula(dezembro(Assunto::Setor, Medida::Quantidade, false));
    ASSERT_TRUE(suExcelGrafico(d, u"t"_s, QLatin1Char('L'), Estilo::Pizza, saida()).ok());
    x = LeitorXlsx(saida());
    ASSERT_EQ(x.graficos().size(), 7);
    for (const QString& g : x.graficos()) {
        EXPECT_TRUE(g.contains(u"<c:pieChart>"_s));
        EXPECT_EQ(g.count(u"<c:ser>"_s), 1);
    }
}

TEST_F(ExcelGraficoTest, ClassNameIsNotRepeated)
{
    // For call classes the name equals the code, so no name column is written. The measure moves
    // to column B and the seven classes fill A3:A9.
    const DadosGrafico d = calcula(dezembro(Assunto::TipoChamada, Medida::Quantidade, true));
    ASSERT_TRUE(suExcelGrafico(d, u"t"_s, QLatin1Char('C'), Estilo::Barra, saida()).ok());
    const LeitorXlsx x(saida());
    EXPECT_EQ(x.texto(u"A2"_s), u"Tipo Chamada"_s);
    EXPECT_EQ(x.texto(u"B2"_s), u"Quantidade"_s);
    EXPECT_EQ(x.texto(u"A3"_s), u"LOCAL"_s);
    EXPECT_EQ(x.valor(u"B3"_s), 3);
    EXPECT_FALSE(x.celulas().contains(u"C3"_s));
    EXPECT_EQ(LeitorXlsx::formulas(x.graficos().value(0)),
              (QStringList{u"'Gráfico'!$B$2"_s, u"'Gráfico'!$A$3:$A$9"_s, u"'Gráfico'!$B$3:$B$9"_s}));
}

TEST_F(ExcelGraficoTest, NoSubjectGivesTheTableWithoutAChart)
{
    SelecaoGrafico s = dezembro(Assunto::Setor, Medida::Quantidade, true);
    // 25 December has no calls in the fixture. The headers are still written, but no chart is
    // added.
    s.inicio = s.fim = QDate(2024, 12, 25);
    const DadosGrafico d = calcula(s);
    ASSERT_TRUE(suExcelGrafico(d, u"t"_s, QLatin1Char('C'), Estilo::Barra, saida()).ok());
    const LeitorXlsx x(saida());
    EXPECT_EQ(x.texto(u"C2"_s), u"Quantidade"_s);
    EXPECT_TRUE(x.graficos().isEmpty());
}

TEST_F(ExcelGraficoTest, FailureLeavesNoFileAndAnExistingOneIsReplaced)
{
    const DadosGrafico d = calcula(dezembro(Assunto::Setor, Medida::Quantidade, true));
    // Writing into a folder that does not exist must fail with a description, and must not create
    // the folder.
    const ErroBanco e =
        suExcelGrafico(d, u"t"_s, QLatin1Char('C'), Estilo::Barra, pasta.filePath(u"falta/grafico.xlsx"_s));
    EXPECT_FALSE(e.ok());
    EXPECT_FALSE(e.descricao.isEmpty());
    EXPECT_FALSE(QDir(pasta.filePath(u"falta"_s)).exists());

    {
        QFile antigo(saida());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("velho");
    }
    ASSERT_TRUE(suExcelGrafico(d, u"novo"_s, QLatin1Char('C'), Estilo::Barra, saida()).ok());
    EXPECT_EQ(LeitorXlsx(saida()).texto(u"A1"_s), u"novo"_s);
    // Nothing is left beside it.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).filter(u"grafico"_s),
              QStringList{u"grafico.xlsx"_s});
}
