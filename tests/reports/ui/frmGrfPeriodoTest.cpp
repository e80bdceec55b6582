/*
 * Tests the period chart window on data loaded from the graficos.sql fixture, with the clock fixed
 * so that "today" falls inside that data. SetUp replaces the window's hooks for the file box,
 * opening a file, the status bar and the panel text, so exports and status changes are recorded in
 * the fixture instead of reaching the desktop. Then carrega() draws the default chart. gera() sets
 * a period and grouping and triggers the "gerar" action, after which a test reads the chart
 * series, the values grid and the logic's data rows. The last test opens the same window from the
 * main window's menu and tool bar.
 */
#include "reports/ui/frmGrfPeriodo.h"
#include "app/ui/JanelaTeste.h"
#include "app/Direitos.h"
#include "app/ui/frmAbout.h"
#include "app/ui/mdiPrincipal.h"
#include "data/ui/FrmConsGenerica.h"
#include "data/ui/Grade.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPieSeries>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

using namespace quelta;
using namespace Qt::StringLiterals;

class frmGrfPeriodoTest : public teste::JanelaTeste
{
protected:
    void SetUp() override
    {
        JanelaTeste::SetUp();
        // Fixing the clock is what gives the default start and end date of 11/12/2024 checked in
        // the first test.
        relogio.ajusta(QDateTime(QDate(2024, 12, 11), QTime(15, 0)));
        QFile f(QStringLiteral(QUELTA_SOURCE_DIR "/tests/fixtures/graficos.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(ambiente->banco().executaScript(QString::fromUtf8(f.readAll())).ok());
        janela = std::make_unique<frmGrfPeriodo>(*ambiente, ordem);
        // Returning arquivoExcel lets each test choose the export path. Clearing it makes the file
        // box behave as cancelled.
        janela->escolheArquivo = [this] { return arquivoExcel; };
        janela->abreArquivo = [this](const QString& a) { abertos << a; };
        janela->defineStatus = [this](const QString& t) { status << t; };
        // The fixed panel text is what the status bar returns to after an export.
        janela->lePainel = [] { return u"Serial:1 Fechada"_s; };
        janela->carrega();
    }

    void TearDown() override
    {
        // The window is destroyed before JanelaTeste tears down, because the window holds
        // references to the fixture's ambiente and ordem.
        janela.reset();
        JanelaTeste::TearDown();
    }

    // The period and layout a test wants, then "Gerar".
    void gera(const char* de, const char* ate, bool agrupar = true)
    {
        janela->txtDtIni()->setText(QString::fromUtf8(de));
        janela->txtDtFim()->setText(QString::fromUtf8(ate));
        // A checked box groups the whole period into one value per subject. Unchecked, the period
        // is shown day by day.
        janela->chkSumariza()->setChecked(agrupar);
        janela->acao(u"gerar"_s)->trigger();
    }

    QStringList itens(QComboBox* c) const
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }

    QStringList linhaGrade(int linha) const
    {
        QStringList r;
        for (int c = 0; c < janela->grdDados()->columnCount(); ++c)
            r << janela->grdDados()->item(linha, c)->text();
        return r;
    }

    OrdemGrade ordem;
    std::unique_ptr<frmGrfPeriodo> janela;
    QString arquivoExcel;
    QStringList abertos, status;
};

TEST_F(frmGrfPeriodoTest, OpensOnTodayByDepartmentWithAChart)
{
    EXPECT_EQ(janela->windowTitle(), u"Gráfico por Período"_s);
    EXPECT_TRUE(janela->optSaida()->isChecked());
    EXPECT_EQ(itens(janela->cmbChamada()), (QStringList{u"TODAS"_s, u"Local"_s, u"Regional"_s, u"Celular"_s,
                                                        u"DDD"_s, u"DDI"_s, u"A Cobrar"_s, u"Especial"_s}));
    EXPECT_EQ(janela->txtDtIni()->text(), u"11/12/2024"_s);
    EXPECT_EQ(janela->txtDtFim()->text(), u"11/12/2024"_s);
    EXPECT_EQ(janela->cmbAssunto()->currentText(), u"Setor"_s);
    EXPECT_EQ(janela->cmbTipo()->currentText(), u"Quantidade"_s);
    EXPECT_EQ(janela->combograf1()->currentText(), u"Estilo Barra"_s);
    EXPECT_EQ(itens(janela->cmbPrestadora()),
              (QStringList{u"TODAS"_s, u"EMBRATEL"_s, u"TELEFONICA"_s, u"TIM"_s}));
    // The item data holds the carrier code, so the combo shows names but filters by code.
    EXPECT_EQ(janela->cmbPrestadora()->itemData(2).toInt(), 15);
    EXPECT_TRUE(janela->chkSumariza()->isChecked());
    EXPECT_FALSE(janela->chkLegenda()->isChecked());
    EXPECT_FALSE(janela->chkDados()->isChecked());
    EXPECT_EQ(janela->acao(u"excel"_s)->toolTip(), u"Exporta gráfico para excel"_s);

    // Today: two calls of department 10 and one of 20, one bar each.
    ASSERT_EQ(janela->grafico()->series().size(), 1);
    auto* barras = qobject_cast<QBarSeries*>(janela->grafico()->series().first());
    ASSERT_TRUE(barras);
    ASSERT_EQ(barras->count(), 2);
    EXPECT_EQ(barras->barSets()[0]->label(), u"DIRETORIA - 10"_s);
    // Department 10 made two calls on the fixed day, so with "Quantidade" its bar value is 2.
    EXPECT_EQ(barras->barSets()[0]->at(0), 2);
    EXPECT_FALSE(janela->grafico()->legend()->isVisible());
    EXPECT_EQ(janela->lblDetalhe()->text(), u"Click na Coluna para obter detalhes..."_s);
    EXPECT_FALSE(janela->lblDetalhe()->isHidden());
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST_F(frmGrfPeriodoTest, IncomingSetsThePeriodAndHasNoCarrier)
{
    janela->cmbAssunto()->setCurrentText(u"Prestadora"_s);
    janela->optEntrada()->setChecked(true);
    // Choosing "Entrada" replaces the period with the incoming range and removes the carrier
    // filter.
    EXPECT_EQ(janela->txtDtIni()->text(), u"02/12/2024"_s);
    EXPECT_EQ(janela->txtDtFim()->text(), u"20/12/2024"_s);
    EXPECT_EQ(itens(janela->cmbChamada()).last(), u"Não Identificada"_s);
    EXPECT_FALSE(janela->cmbPrestadora()->isEnabled());
    // The subject falls back to "Setor" because "Prestadora" has no meaning for incoming calls.
    // The item stays in the list but is disabled.
    EXPECT_EQ(janela->cmbAssunto()->currentText(), u"Setor"_s);
    auto* modelo = qobject_cast<QStandardItemModel*>(janela->cmbAssunto()->model());
    ASSERT_TRUE(modelo);
    EXPECT_FALSE(modelo->item(janela->cmbAssunto()->findText(u"Prestadora"_s))->isEnabled());

    janela->cmbChamada()->setCurrentText(u"Não Identificada"_s);
    janela->optSaida()->setChecked(true);
    // "Não Identificada" exists only for incoming calls, so switching back to "Saída" resets the
    // type to "TODAS" and sets a new start date.
    EXPECT_EQ(janela->cmbChamada()->currentText(), u"TODAS"_s);
    EXPECT_EQ(janela->txtDtIni()->text(), u"30/11/2024"_s);
    EXPECT_TRUE(janela->cmbPrestadora()->isEnabled());
}

TEST_F(frmGrfPeriodoTest, StyleIsRedrawnAtOnce)
{
    gera("01/12/2024", "04/12/2024", false);
    ASSERT_EQ(janela->grafico()->series().size(), 1);
    // Deleting the rows shows no new query runs on a style change.
    ASSERT_TRUE(ambiente->banco().executa(u"DELETE FROM chamsai"_s).ok());

    janela->combograf1()->setCurrentText(u"Estilo Pizza"_s);
    const auto pizzas = janela->grafico()->series();
    // Four days ungrouped give one pie per day, and each pie has three slices, one per department.
    ASSERT_EQ(pizzas.size(), 4); // one pie per day
    for (QAbstractSeries* s : pizzas)
        EXPECT_TRUE(qobject_cast<QPieSeries*>(s));
    EXPECT_EQ(qobject_cast<QPieSeries*>(pizzas[0])->slices().size(), 3);

    janela->combograf1()->setCurrentText(u"Estilo Linha"_s);
    const auto linhas = janela->grafico()->series();
    ASSERT_EQ(linhas.size(), 3); // one line per department
    auto* diretoria = qobject_cast<QLineSeries*>(linhas[0]);
    ASSERT_TRUE(diretoria);
    EXPECT_EQ(diretoria->name(), u"DIRETORIA - 10"_s);
    // The first point of the department-10 line is day 0 with value 2.
    EXPECT_EQ(diretoria->at(0), QPointF(0, 2));
}

TEST_F(frmGrfPeriodoTest, ValuesTableTakesTheChartsPlace)
{
    janela->cmbTipo()->setCurrentText(u"Duração"_s);
    gera("01/12/2024", "01/12/2024");
    janela->chkDados()->setChecked(true);
    // With "chkDados" checked, the grid replaces the chart and printing is disabled until the
    // chart is shown again.
    EXPECT_TRUE(janela->grdDados()->isVisibleTo(janela.get()));
    EXPECT_FALSE(janela->grfPeriodo()->isVisibleTo(janela.get()));
    EXPECT_FALSE(janela->acao(u"print"_s)->isEnabled());
    QTableWidget* g = janela->grdDados();
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->horizontalHeaderItem(2)->text(), u"Duração"_s);
    // 60 + 5400 seconds.
    EXPECT_EQ(linhaGrade(0), (QStringList{u"10"_s, u"DIRETORIA"_s, u"01,52"_s}));

    janela->cmbAssunto()->setCurrentText(u"Tipo Chamada"_s);
    janela->acao(u"gerar"_s)->trigger();
    // For "Tipo Chamada" the code column holds the type name itself, so the name column is hidden.
    EXPECT_TRUE(g->isColumnHidden(1));
    EXPECT_EQ(g->item(0, 0)->text(), u"LOCAL"_s);

    janela->chkDados()->setChecked(false);
    EXPECT_TRUE(janela->grfPeriodo()->isVisibleTo(janela.get()));
    EXPECT_TRUE(janela->acao(u"print"_s)->isEnabled());
}

TEST_F(frmGrfPeriodoTest, LegendAndClickedSeries)
{
    gera("01/12/2024", "11/12/2024");
    janela->chkLegenda()->setChecked(true);
    EXPECT_TRUE(janela->grafico()->legend()->isVisible());
    // The legend and the detail label are shown alternately.
    EXPECT_TRUE(janela->lblDetalhe()->isHidden());
    janela->chkLegenda()->setChecked(false);
    EXPECT_FALSE(janela->lblDetalhe()->isHidden());

    auto* barras = qobject_cast<QBarSeries*>(janela->grafico()->series().value(0));
    ASSERT_TRUE(barras);
    // Clicking the second bar set shows that set's label, which gives the department name and
    // code.
    emit barras->barSets()[1]->clicked(0);
    EXPECT_EQ(janela->lblDetalhe()->text(), u"VENDAS - 20"_s);
    // A new chart starts over.
    janela->acao(u"gerar"_s)->trigger();
    EXPECT_EQ(janela->lblDetalhe()->text(), u"Click na Coluna para obter detalhes..."_s);
}

TEST_F(frmGrfPeriodoTest, NoToTheSevenDayQuestionKeepsTheChart)
{
    gera("01/12/2024", "04/12/2024", false);
    const auto antes = janela->grafico()->series();
    // A queued "no" answers the question asked before a long day-by-day period. The nine days from
    // 01/12 to 09/12 trigger it, and the previous series objects stay in the chart unchanged.
    mensagens.respostas = {false};
    gera("01/12/2024", "09/12/2024", false);
    ASSERT_EQ(mensagens.perguntas.size(), 1);
    EXPECT_EQ(janela->grafico()->series(), antes);

    // A period without calls, day by day: the message and an empty chart.
    gera("13/12/2024", "14/12/2024", false);
    EXPECT_EQ(mensagens.ultima().texto, u"Não há dados para esta seleção."_s);
    EXPECT_TRUE(janela->grafico()->series().isEmpty());
}

TEST_F(frmGrfPeriodoTest, ExportsTheSpreadsheetAndOpensIt)
{
    gera("01/12/2024", "11/12/2024");
    arquivoExcel = pasta.filePath(u"grafico.xlsx"_s);
    ASSERT_TRUE(janela->exportaExcel());
    QFile f(arquivoExcel);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An .xlsx file is a ZIP archive, so it begins with the bytes "PK".
    EXPECT_TRUE(f.read(2) == "PK");
    EXPECT_EQ(abertos, QStringList{arquivoExcel});
    // The status bar shows the export message while the export runs, then returns to the text from
    // lePainel.
    EXPECT_EQ(status, (QStringList{u" Exportando gráfico para o Excel..."_s, u"Serial:1 Fechada"_s}));

    // Nowhere to write: reported as the export's error, nothing opened.
    abertos.clear();
    // The folder "falta" is never created, so the write fails and the file is not opened.
    arquivoExcel = pasta.filePath(u"falta/grafico.xlsx"_s);
    EXPECT_FALSE(janela->exportaExcel());
    EXPECT_TRUE(abertos.isEmpty());
    ASSERT_FALSE(mensagens.mostradas.isEmpty());
    EXPECT_TRUE(mensagens.ultima().texto.contains(u"suExcelGrafico"_s))
        << mensagens.ultima().texto.toStdString();

    // Giving up in the file box does nothing.
    arquivoExcel.clear();
    status.clear();
    EXPECT_FALSE(janela->exportaExcel());
    // A cancelled file box returns false before the status bar is touched.
    EXPECT_TRUE(status.isEmpty());
}

TEST_F(frmGrfPeriodoTest, PrintsInLandscapeAndPutsEverythingBack)
{
    gera("01/12/2024", "11/12/2024");
    QPrinter impressora;
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(pasta.filePath(u"grafico.pdf"_s));
    // The printer is set to portrait so the test can check that printing uses landscape and then
    // restores the printer's own orientation.
    impressora.setPageOrientation(QPageLayout::Portrait);
    janela->impressora = &impressora;
    ASSERT_TRUE(janela->imprime());
    QFile pdf(impressora.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray conteudo = pdf.readAll();
    // A4 across: 842 by 595 points.
    const QRegularExpression caixa(u"/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"_s);
    const auto m = caixa.match(QString::fromLatin1(conteudo));
    ASSERT_TRUE(m.hasMatch());
    // A landscape A4 MediaBox is 842 by 595 points, once the values in the PDF are rounded.
    EXPECT_EQ(qRound(m.captured(1).toDouble()), 842);
    EXPECT_EQ(qRound(m.captured(2).toDouble()), 595);
    EXPECT_EQ(impressora.pageLayout().orientation(), QPageLayout::Portrait);
    // The tool bar and the grouping box are visible again after printing.
    EXPECT_FALSE(janela->tbGRAF()->isHidden());
    EXPECT_FALSE(janela->chkSumariza()->isHidden());

    impressora.setOutputFileName(pasta.filePath(u"falta/grafico.pdf"_s));
    EXPECT_FALSE(janela->imprime());
    EXPECT_EQ(mensagens.ultima().texto, u"O gráfico não pode ser impresso"_s);
}

TEST_F(frmGrfPeriodoTest, BoxesAndLookupTargets)
{
    // Date boxes take digits only and drop the slashes while edited.
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    QLineEdit* d = janela->txtDtIni();
    d->setText(u"01/12/2024"_s);
    d->setFocus();
    QApplication::processEvents();
    // Focusing the box removes the slashes so that only the digits are edited.
    EXPECT_EQ(d->text(), u"01122024"_s);
    d->clear();
    QTest::keyClicks(d, u"0a1/1,2"_s);
    // Letters, slashes and commas are dropped as they are typed, so "0a1/1,2" becomes "0112".
    EXPECT_EQ(d->text(), u"0112"_s);

    // A Ramal lookup targets the start box while it is empty or "0", and the end box once it holds
    // a code. A Setor lookup here targets the setor start box.
    EXPECT_EQ(janela->alvoConsulta(true), janela->txtRamalini());
    janela->txtRamalini()->setText(u"0"_s);
    EXPECT_EQ(janela->alvoConsulta(true), janela->txtRamalini());
    janela->txtRamalini()->setText(u"2001"_s);
    EXPECT_EQ(janela->alvoConsulta(true), janela->txtRamalfim());
    EXPECT_EQ(janela->alvoConsulta(false), janela->txtSetorini());
    EXPECT_TRUE(janela->lblRamal()->text().contains(u"Ramal:"_s));
}

TEST_F(frmGrfPeriodoTest, LookupFillsTheStartBoxThenTheEndBox)
{
    janela->show();
    const struct
    {
        bool ramal;
        int linha;
        QLineEdit* (frmGrfPeriodo::*caixa)() const;
        const char* codigo;
    } casos[] = {
        {true, 1, &frmGrfPeriodo::txtRamalini, "2002"},
        {true, 3, &frmGrfPeriodo::txtRamalfim, "2030"},
        {false, 0, &frmGrfPeriodo::txtSetorini, "10"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        QString legenda;
        quandoModal([&](QWidget* m) {
            auto* consulta = qobject_cast<FrmConsGenerica*>(m);
            ASSERT_TRUE(consulta);
            legenda = consulta->windowTitle();
            // The row selected in the lookup grid decides which code is copied into the target
            // box.
            consulta->grdDados()->setCurrentCell(c.linha, 0);
            EXPECT_TRUE(consulta->seleciona());
        });
        janela->consulta(c.ramal);
        EXPECT_EQ(legenda, c.ramal ? u"Demonstrativo da Tabela de -  Ramais"_s
                                   : u"Demonstrativo da Tabela de -  Setores"_s);
        EXPECT_EQ(((*janela).*(c.caixa))()->text(), QString::fromUtf8(c.codigo));
    }
}

// Every subject, measure, style and layout on both directions draws one
// figure per subject, fills the table with the same subjects, and exports;
// each style and layout also prints.
TEST_F(frmGrfPeriodoTest, EveryCombinationDrawsExportsAndPrints)
{
    QPrinter impressora;
    impressora.setOutputFormat(QPrinter::PdfFormat);
    janela->impressora = &impressora;
    int figura = 0;
    for (bool entrada : {false, true}) {
        if (entrada)
            janela->optEntrada()->setChecked(true);
        for (const QString& assunto : itens(janela->cmbAssunto())) {
            // Incoming calls have no carrier, so the disabled "Prestadora" subject is skipped.
            if (entrada && assunto == u"Prestadora"_s)
                continue;
            for (const QString& medida : itens(janela->cmbTipo()))
                for (bool agrupar : {true, false})
                    for (const QString& estilo : itens(janela->combograf1())) {
                        const QString caso = u"%1 %2 %3 %4 %5"_s.arg(entrada ? u"entrada"_s : u"saída"_s,
                                                                     assunto, medida, estilo)
                                                 .arg(agrupar);
                        SCOPED_TRACE(caso.toStdString());
                        janela->cmbAssunto()->setCurrentText(assunto);
                        janela->cmbTipo()->setCurrentText(medida);
                        janela->combograf1()->setCurrentText(estilo);
                        gera("01/12/2024", "08/12/2024", agrupar);
                        EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultima().texto.toStdString();

                        // Each grid row is one subject, and it is the count that every chart style
                        // is compared with.
                        const int subjects = janela->grdDados()->rowCount();
                        ASSERT_GT(subjects, 0);
                        const int linhas = int(janela->logica().dados().linhas.size());
                        // Two fixed columns, code and name, plus one value column when grouped, or
                        // one per data row when day by day.
                        EXPECT_EQ(janela->grdDados()->columnCount(), 2 + (agrupar ? 1 : linhas));
                        const auto series = janela->grafico()->series();
                        if (estilo == u"Estilo Barra"_s) {
                            ASSERT_EQ(series.size(), 1);
                            auto* barras = qobject_cast<QBarSeries*>(series.first());
                            ASSERT_TRUE(barras);
                            EXPECT_EQ(barras->count(), subjects);
                            EXPECT_EQ(barras->barSets().first()->count(), linhas);
                        } else if (estilo == u"Estilo Linha"_s) {
                            EXPECT_EQ(series.size(), subjects);
                        } else {
                            // The pie style draws one pie per data row, each with one slice per
                            // subject.
                            ASSERT_EQ(series.size(), linhas);
                            EXPECT_EQ(qobject_cast<QPieSeries*>(series.first())->count(), subjects);
                        }

                        arquivoExcel = pasta.filePath(u"g%1.xlsx"_s.arg(++figura));
                        EXPECT_TRUE(janela->exportaExcel());
                        // Printing is checked only for the Setor and Custo combinations, which
                        // still covers every style, layout and direction.
                        if (assunto == u"Setor"_s && medida == u"Custo"_s) {
                            impressora.setOutputFileName(pasta.filePath(u"g%1.pdf"_s.arg(figura)));
                            EXPECT_TRUE(janela->imprime());
                        }
                    }
        }
    }
    // Each successful export opened its file, so the count of opened files equals the number of
    // combinations.
    EXPECT_EQ(abertos.size(), figura);
}

class frmGrfPeriodoPrincipalTest : public teste::JanelaTeste
{
};

// The menu entry and the tool bar button open one chart window, with its chart
// drawn; "Voltar" closes it. A viewer (level 3) may open it too.
TEST_F(frmGrfPeriodoPrincipalTest, OpensFromTheMenuAndTheToolBar)
{
    // This fixture does not run frmGrfPeriodoTest::SetUp, so the clock and the chart data are
    // loaded here.
    relogio.ajusta(QDateTime(QDate(2024, 12, 11), QTime(15, 0)));
    QFile f(QStringLiteral(QUELTA_SOURCE_DIR "/tests/fixtures/graficos.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(ambiente->banco().executaScript(QString::fromUtf8(f.readAll())).ok());
    usuario(u"VIC"_s, u"V"_s, 3);
    mdiPrincipal w(*ambiente, Senha::Custo::minimo());
    // registra adds the chart's menu entry and tool bar action to the main window before login.
    frmGrfPeriodo::registra(w);
    w.show();
    quandoModal([](QWidget* m) {
        auto* caixa = static_cast<frmAbout*>(m);
        caixa->txtUsuario()->setText(u"VIC"_s);
        caixa->txtSenha()->setText(u"V"_s);
        caixa->entra();
    });
    ASSERT_TRUE(w.login(false));
    for (const QString& entrada : {Entrada::Graficos, Entrada::BtnGrafico}) {
        SCOPED_TRACE(entrada.toStdString());
        QAction* a = w.acao(entrada);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        // A second trigger must not open a second window.
        a->trigger();
        const QList<QMdiSubWindow*> abertas = w.area()->subWindowList();
        ASSERT_EQ(abertas.size(), 1);
        auto* janela = qobject_cast<frmGrfPeriodo*>(abertas.first()->widget());
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(abertas.first()->windowTitle(), u"Gráfico por Período"_s);
        // The window opened from the menu has already drawn its chart, with one bar series.
        EXPECT_EQ(janela->grafico()->series().size(), 1);
        janela->acao(u"back"_s)->trigger();
        QCoreApplication::processEvents();
        // Deferred deletion must run before the sub-window list becomes empty.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.area()->subWindowList().isEmpty());
    }
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}
