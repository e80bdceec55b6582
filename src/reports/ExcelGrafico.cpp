/*
 * Writes chart data to an .xlsx workbook through libxlsxwriter. A temporary file beside the target
 * is opened and closed only to reserve a name; the workbook is written to that path and then
 * renamed over the target. The sheet is filled column by column from MontaTabela, and Planilha
 * turns its cell ranges into chart series that point back at the sheet by its name. Textos holds
 * the UTF-8 copies of the strings passed to the library until the workbook closes. Pie charts get
 * one chart per value column; columns and lines get a single chart.
 */
#include "reports/ExcelGrafico.h"

#include "data/Mensagens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>
#include <list>

namespace quelta::graficos {

namespace {

// libxlsxwriter keeps pointers to some texts until the workbook closes.
class Textos
{
public:
    // Each call stores a new UTF-8 copy. std::list does not move existing elements when it grows,
    // so pointers handed out earlier stay valid.
    char* operator()(const QString& texto)
    {
        m_textos.push_back(texto.toUtf8());
        return m_textos.back().data();
    }

private:
    std::list<QByteArray> m_textos;
};

// Excel number format for the value cells, chosen by the measure; "General" covers any other
// measure.
const char* formatoNumero(Medida medida)
{
    switch (medida) {
    case Medida::Quantidade:
        return "0";
    case Medida::Duracao:
        return "0.00";
    case Medida::Custo:
        return "#,##0.00";
    }
    return "General";
}

// Maps the chart style to the library's chart type; any other style falls back to a column chart.
uint8_t tipoGrafico(Estilo estilo)
{
    switch (estilo) {
    case Estilo::Barra:
        return LXW_CHART_COLUMN;
    case Estilo::Pizza:
        return LXW_CHART_PIE;
    case Estilo::Linha:
        return LXW_CHART_LINE;
    }
    return LXW_CHART_COLUMN;
}

// Legend in Arial 8, regular.
void legenda(lxw_chart* grafico, Textos& textos)
{
    // The font is zero-initialised, so only its name and size are set.
    lxw_chart_font fonte = {};
    fonte.name = textos(QStringLiteral("Arial"));
    fonte.size = 8;
    chart_legend_set_font(grafico, &fonte);
}

class Planilha
{
public:
    // m_nome is taken from m_textos, which works because m_textos is declared before m_nome. Value
    // columns start at sheet column 1 when the name column is hidden, and at 2 otherwise.
    Planilha(lxw_workbook* livro, const DadosGrafico& dados)
        : m_livro(livro), m_dados(dados), m_nome(m_textos(NomePlanilhaGrafico)),
          m_colValor(MontaTabela(dados).nomeOculto ? 1 : 2)
    {
    }

    // Rows are counted from 0: the title is in row 0, the column titles in row 1, and the subjects
    // from row 2. With 5 series the last data row is 6.
    lxw_row_t primeiraLinha() const { return 2; }
    lxw_row_t ultimaLinha() const { return lxw_row_t(2 + m_dados.series.size() - 1); }
    lxw_col_t colunaValor(int k) const { return lxw_col_t(m_colValor + k); }
    // Categories span every label column before the values: column 0 alone, or columns 0 and 1
    // when the name is shown.
    lxw_col_t ultimaColunaRotulo() const { return lxw_col_t(m_colValor - 1); }
    int valores() const { return int(m_dados.linhas.size()); }

    // One series down a value column, named by its title, over the subjects.
    void serieColuna(lxw_chart* grafico, int k)
    {
        // Series k takes its values down value column k, its categories from the label columns of
        // the same rows, and its name from the header in row 1.
        lxw_chart_series* s = chart_add_series(grafico, nullptr, nullptr);
        chart_series_set_categories(s, m_nome, primeiraLinha(), 0, ultimaLinha(), ultimaColunaRotulo());
        chart_series_set_values(s, m_nome, primeiraLinha(), colunaValor(k), ultimaLinha(), colunaValor(k));
        chart_series_set_name_range(s, m_nome, 1, colunaValor(k));
        marcador(grafico, s);
    }

    // One series along a subject's row, over the value columns' titles.
    void serieLinha(lxw_chart* grafico, int i)
    {
        // The categories here are the value columns' titles in row 1, and the values run across
        // row i + 2.
        lxw_chart_series* s = chart_add_series(grafico, nullptr, nullptr);
        const lxw_row_t linha = lxw_row_t(primeiraLinha() + i);
        chart_series_set_categories(s, m_nome, 1, colunaValor(0), 1, colunaValor(valores() - 1));
        chart_series_set_values(s, m_nome, linha, colunaValor(0), linha, colunaValor(valores() - 1));
        chart_series_set_name(s, m_textos(m_dados.series.at(i).rotulo));
        marcador(grafico, s);
    }

    lxw_chart* novoGrafico(Estilo estilo, const QString& titulo)
    {
        lxw_chart* g = workbook_add_chart(m_livro, tipoGrafico(estilo));
        // The style is kept so that marcador adds markers only to line charts.
        m_estilo = estilo;
        chart_title_set_name(g, m_textos(titulo));
        lxw_chart_font fonte = {};
        fonte.size = 11;
        fonte.bold = 1;
        chart_title_set_name_font(g, &fonte);
        legenda(g, m_textos);
        return g;
    }

    Textos& textos() { return m_textos; }

private:
    void marcador(lxw_chart*, lxw_chart_series* s)
    {
        if (m_estilo == Estilo::Linha)
            chart_series_set_marker_type(s, LXW_CHART_MARKER_AUTOMATIC);
    }

    lxw_workbook* m_livro;
    const DadosGrafico& m_dados;
    Textos m_textos;
    const char* m_nome;
    int m_colValor;
    Estilo m_estilo = Estilo::Barra;
};

QString erroLxw(lxw_error e)
{
    return QStringLiteral("Não foi possível gravar a planilha: %1").arg(QString::fromUtf8(lxw_strerror(e)));
}

} // namespace

ErroBanco suExcelGrafico(const DadosGrafico& dados, const QString& titulo, QChar orientacao, Estilo estilo,
                         const QString& arquivo, Progresso* progresso)
{
    // The temporary name is ".<target name>.XXXXXX", in the target's own directory, so that the
    // final rename stays within one filesystem.
    const QFileInfo destino(arquivo);
    // Written beside the target under a passing name, then put in its place.
    QTemporaryFile temporario(
        destino.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX")).arg(destino.fileName()));
    if (!temporario.open())
        return ErroBanco::generico(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                                       .arg(QDir::toNativeSeparators(arquivo), temporario.errorString()));
    // The file is closed at once: it only reserves the name, and the library reopens the path
    // itself.
    temporario.close();
    const QByteArray caminho = QFile::encodeName(temporario.fileName());

    lxw_workbook* livro = workbook_new(caminho.constData());
    if (!livro)
        return ErroBanco::generico(QStringLiteral("Não foi possível criar a planilha."));
    // This name must match m_nome, because the series ranges refer to the sheet by that name.
    const QByteArray nomeFolha = NomePlanilhaGrafico.toUtf8();
    lxw_worksheet* folha = workbook_add_worksheet(livro, nomeFolha.constData());
    Planilha planilha(livro, dados);
    Textos& textos = planilha.textos();

    lxw_format* negrito = workbook_add_format(livro);
    format_set_bold(negrito);
    lxw_format* numero = workbook_add_format(livro);
    format_set_num_format(numero, formatoNumero(dados.selecao.medida));
    lxw_format* cabecalhoValor = workbook_add_format(livro);
    format_set_bold(cabecalhoValor);
    format_set_align(cabecalhoValor, LXW_ALIGN_RIGHT);

    const TabelaGrafico tabela = MontaTabela(dados);
    worksheet_write_string(folha, 0, 0, textos(titulo), negrito);
    if (progresso)
        progresso->inicia(RotuloProgressoExcel, QString(), int(tabela.cabecalho.size()));
    // Column by column as the table shows them; the hidden name column is left out.
    lxw_col_t coluna = 0;
    // `c` runs over the table's columns, while `coluna` is the sheet column and advances only when
    // a column is written.
    for (int c = 0; c < tabela.cabecalho.size(); ++c) {
        if (progresso)
            progresso->avanca(c + 1);
        if (c == 1 && tabela.nomeOculto)
            continue;
        // The first two table columns are text and the rest are numbers. Table column c holds
        // valores[c − 2]: with the name hidden, table column 3 writes valores[1] into sheet column
        // 2.
        const bool texto = c < 2;
        worksheet_write_string(folha, 1, coluna, textos(tabela.cabecalho.at(c)),
                               texto ? negrito : cabecalhoValor);
        for (int i = 0; i < dados.series.size(); ++i) {
            const lxw_row_t linha = lxw_row_t(2 + i);
            if (texto)
                worksheet_write_string(folha, linha, coluna, textos(tabela.linhas.at(i).at(c)), nullptr);
            else
                worksheet_write_number(folha, linha, coluna, dados.series.at(i).valores.at(c - 2), numero);
        }
        ++coluna;
    }
    // Widths: 15 for the code, 32 for the name when it is shown, and 12 for each value column that
    // was written.
    worksheet_set_column(folha, 0, 0, 15, nullptr);
    if (!tabela.nomeOculto)
        worksheet_set_column(folha, 1, 1, 32, nullptr);
    if (coluna > planilha.colunaValor(0))
        worksheet_set_column(folha, planilha.colunaValor(0), lxw_col_t(coluna - 1), 12, nullptr);

    // A chart is added only with at least one series and one value column.
    if (!dados.series.isEmpty() && planilha.valores() > 0) {
        // Beside a narrow table, below a wide one.
        const bool aoLado = planilha.valores() <= 3;
        const lxw_row_t linhaGrafico = aoLado ? 1 : lxw_row_t(planilha.ultimaLinha() + 3);
        const lxw_col_t colunaGrafico = aoLado ? lxw_col_t(coluna + 1) : 0;
        if (estilo == Estilo::Pizza) {
            for (int k = 0; k < planilha.valores(); ++k) {
                // The sheet's title already says what; each pie names its day.
                lxw_chart* g =
                    planilha.novoGrafico(estilo, planilha.valores() == 1 ? titulo : dados.linhas.at(k));
                planilha.serieColuna(g, k);
                lxw_chart_options opcoes = {};
                // Pies sit in a grid two wide, 500 by 380 pixels apart: k = 3 lands at x 500, y
                // 380.
                opcoes.x_offset = (k % 2) * 500;
                opcoes.y_offset = (k / 2) * 380;
                opcoes.x_scale = 1.0;
                opcoes.y_scale = 1.25;
                worksheet_insert_chart_opt(folha, linhaGrafico, colunaGrafico, g, &opcoes);
            }
        } else {
            lxw_chart* g = planilha.novoGrafico(estilo, titulo);
            // With "L" each subject becomes a series across the value columns; otherwise each
            // value column becomes a series down the subjects.
            if (orientacao == QLatin1Char('L'))
                for (int i = 0; i < dados.series.size(); ++i)
                    planilha.serieLinha(g, i);
            else
                for (int k = 0; k < planilha.valores(); ++k)
                    planilha.serieColuna(g, k);
            lxw_chart_options opcoes = {};
            opcoes.x_scale = 1.6;
            opcoes.y_scale = 1.5;
            worksheet_insert_chart_opt(folha, linhaGrafico, colunaGrafico, g, &opcoes);
        }
    }

    // Closing writes the file. Progress ends before the result is checked, so it also ends on
    // failure, when the temporary file is removed by QTemporaryFile.
    const lxw_error e = workbook_close(livro);
    if (progresso)
        progresso->termina();
    if (e != LXW_NO_ERROR)
        return ErroBanco::generico(erroLxw(e));
    // rename() replaces the target in one step.
    if (std::rename(caminho.constData(), QFile::encodeName(destino.absoluteFilePath()).constData()) != 0)
        return ErroBanco::generico(
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(arquivo)));
    // After the rename the temporary path no longer holds the file, and turning auto-removal off
    // keeps the object from removing that path when it goes out of scope.
    temporario.setAutoRemove(false);
    // QTemporaryFile creates its file readable by the owner only; the final file is opened to
    // group and others for reading.
    QFile::setPermissions(destino.absoluteFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return {};
}

} // namespace quelta::graficos
