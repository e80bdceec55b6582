/*
 * Checks the paged layout of a prepared report and its RTF and CSV exports. Each test gets a
 * report from the fixture's prepara, given a report name and parameters. It then either lays the
 * report out with Documento or writes it through SaidasArquivo into an in-memory buffer. Documento
 * needs its own prepara before paginas, percorre or pagina is used. Pages are compared only by
 * their text, gathered by textos. The file outputs are checked against sums queried straight from
 * the call table.
 */
#include "reports/Documento.h"
#include "reports/Formatos.h"
#include "reports/RelatorioTeste.h"
#include "reports/SaidasArquivo.h"

#include <QBuffer>
#include <QProcess>

using namespace quelta;
using namespace quelta::relatorios;
using quelta::teste::RelatorioTeste;

namespace {

// Gathers the text of the Texto elements of a page in the order they sit in elementos and skips
// every other kind of element. Two pages with the same texts in the same order therefore compare
// equal in the tests below.
QStringList textos(const Pagina& p)
{
    QStringList t;
    for (const Elemento& e : p.elementos)
        if (e.tipo == Elemento::Tipo::Texto)
            t << e.texto;
    return t;
}

} // namespace

class DocumentoTest : public RelatorioTeste
{
};

TEST_F(DocumentoTest, PaginasNumeradasRepetemCabecalhosECadaUmaRefeitaIgualAEmSequencia)
{
    // The period parameters appear on every page as "Período: 01/11/2026 a 31/12/2026", which is
    // checked for each page further down.
    auto e = prepara(QStringLiteral("rp_saida_det_ramal"), {{QStringLiteral("PeriodoI"), QStringLiteral("01/11/2026")},
                                                            {QStringLiteral("PeriodoF"), QStringLiteral("31/12/2026")}});
    ASSERT_TRUE(e);
    Documento d(*e);
    QString erro;
    // Documento must be prepared before it can count or lay out pages. On failure prepara fills
    // erro, and the message is printed with the assertion.
    ASSERT_TRUE(d.prepara(&erro)) << erro.toStdString();
    const int n = d.paginas();
    ASSERT_GE(n, 5) << "300 calls with their groups take several pages";
    QList<QStringList> sequencia;
    int detalhes = 0;
    // percorre hands each page to the lambda in order. Returning true lets it go on to the next
    // page. The whole call fails, with erro filled, if the walk stops.
    ASSERT_TRUE(d.percorre(
        [&](const Pagina& p) {
            sequencia << textos(p);
            EXPECT_EQ(p.total, n);
            for (const Elemento& el : p.elementos) {
                EXPECT_GE(el.retangulo.top(), 0);
                // No element may reach into the bottom margin. The 0.01 absorbs floating-point
                // rounding in the computed rectangles.
                EXPECT_LE(el.retangulo.bottom(), p.altura - Documento::MargemVertical + 0.01) << el.texto.toStdString();
                // Only detail-style text starting at the far left is counted, so that a row with
                // several detail cells is counted once. That lets the total be matched to the 300
                // calls below.
                if (el.tipo == Elemento::Tipo::Texto && el.estilo == Estilo::Detalhe && el.retangulo.left() < 13)
                    ++detalhes;
            }
            return true;
        },
        &erro));
    ASSERT_EQ(sequencia.size(), n);
    // A page that opens inside a group repeats the group's header with the "(continuação)" suffix.
    // With at least five pages of grouped calls, at least one such header must turn up.
    int continuacoes = 0;
    for (const QStringList& t : sequencia)
        continuacoes += int(std::count_if(t.begin(), t.end(),
                                          [](const QString& s) { return s.endsWith(QStringLiteral("(continuação)")); }));
    EXPECT_GT(continuacoes, 0) << "a page that begins inside a group repeats its header";
    EXPECT_EQ(detalhes, 300) << "every call once, on some page";
    // Page numbers run from 1. For example, with n = 5 the third page must hold "Página 3 de 5".
    // It must also hold the emission stamp, the company, the period and the column header.
    for (int k = 1; k <= n; ++k) {
        const QStringList& t = sequencia.at(k - 1);
        EXPECT_TRUE(t.contains(QStringLiteral("Página %1 de %2").arg(k).arg(n)));
        EXPECT_TRUE(t.contains(QStringLiteral("Emitido em 31/12/2026 18:30")));
        EXPECT_TRUE(t.contains(QStringLiteral("EMPRESA DE TESTE LTDA")));
        EXPECT_TRUE(t.contains(QStringLiteral("Período: 01/11/2026 a 31/12/2026")));
        EXPECT_TRUE(t.contains(QStringLiteral("Custo (R$)"))) << "column header on page " << k;
    }
    // Any page laid out again from its mark is the page the sequence made.
    for (int k : {n, 1, n / 2, 2}) {
        Pagina p;
        ASSERT_TRUE(d.pagina(k, &p, &erro)) << erro.toStdString();
        EXPECT_EQ(textos(p), sequencia.at(k - 1)) << "page " << k;
    }
}

TEST_F(DocumentoTest, CabecalhoDeGrupoNuncaFechaUmaPagina)
{
    auto e = prepara(QStringLiteral("rp_saida_det_ramal"), {});
    Documento d(*e);
    QString erro;
    ASSERT_TRUE(d.prepara(&erro));
    ASSERT_TRUE(d.percorre(
        [&](const Pagina& p) {
            // The last band of a page body: the text with the largest top above the footer.
            const Elemento* ultimo = nullptr;
            for (const Elemento& el : p.elementos)
                if (el.tipo == Elemento::Tipo::Texto && el.estilo != Estilo::Rodape &&
                    (!ultimo || el.retangulo.top() > ultimo->retangulo.top()))
                    ultimo = &el;
            // The page passes only if its lowest non-footer text is neither a Grupo nor a Subgrupo
            // header. A page with no such text fails as well, since ultimo stays null.
            EXPECT_TRUE(ultimo && ultimo->estilo != Estilo::Grupo && ultimo->estilo != Estilo::Subgrupo)
                << "page " << p.numero << " ends with " << (ultimo ? ultimo->texto.toStdString() : "");
            return true;
        },
        &erro));
}

TEST_F(DocumentoTest, UmaRodadaVeAsMesmasChamadasDoComecoAoFim)
{
    auto e = prepara(QStringLiteral("rp_saida_det_ramal"), {});
    Documento d(*e);
    QString erro;
    ASSERT_TRUE(d.prepara(&erro));
    Pagina antes;
    // The last page is read once before the new call is stored and once after. Equal text shows
    // that pagina keeps laying out from the calls fixed by prepara.
    ASSERT_TRUE(d.pagina(d.paginas(), &antes, &erro));
    // Calls stored meanwhile (the recorder goes on) do not enter a report already counted.
    sql(QStringLiteral("INSERT INTO chamsai (RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TRONCO, TIPO)"
                       " VALUES (2099, '1', '2026-12-31', '2359', 10, 999.99, 99999, 1, '1')"));
    Pagina depois;
    ASSERT_TRUE(d.pagina(d.paginas(), &depois, &erro));
    EXPECT_EQ(textos(depois), textos(antes));
}

TEST_F(DocumentoTest, RtfLidoPorOutroProgramaTemOsValoresEOsTotais)
{
    // The department summary is written as RTF and then turned into plain text by an external
    // converter. This checks that another reader finds the title, a department, the grand-total
    // row, the 100,00% share and the total cost.
    auto e = prepara(QStringLiteral("rp_saida_res_setor"), {});
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QString erro;
    ASSERT_TRUE(SaidasArquivo::gravaRtf(*e, &b, &erro)) << erro.toStdString();
    const QByteArray rtf = b.data();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    // Escaped braces are literal text, not groups. For example, 10 '{' including one "\{" needs 9
    // '}' with no "\}": 10 = 9 + 1 - 0.
    EXPECT_EQ(rtf.count('{'), rtf.count('}') + rtf.count("\\{") - rtf.count("\\}")) << "balanced groups";
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text")});
    ASSERT_TRUE(unrtf.waitForStarted()) << "unrtf is installed by scripts/bootstrap";
    unrtf.write(rtf);
    unrtf.closeWriteChannel();
    // The converter gets up to 30 seconds. A nonzero exit code prints its error output.
    ASSERT_TRUE(unrtf.waitForFinished(30000));
    EXPECT_EQ(unrtf.exitCode(), 0) << unrtf.readAllStandardError().toStdString();
    // unrtf writes its text in Latin-1.
    const QString texto = QString::fromLatin1(unrtf.readAllStandardOutput());
    for (const QString& esperado :
         {QStringLiteral("Chamadas de Saída - Resumo por Setor"), QStringLiteral("FINANCEIRO"),
          QStringLiteral("Total geral"), QStringLiteral("100,00%"),
          Formatos::dinheiro(unidades(escalar(QStringLiteral("SELECT SUM(CUSTO) FROM chamsai WHERE RAMAL > 0"))))})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
}

TEST_F(DocumentoTest, CsvTemUmaLinhaPorChamadaEOsTotaisComVirgulaDecimal)
{
    // The department range 20..20 limits the export to one department's calls.
    auto e = prepara(QStringLiteral("rp_saida_det_ramal"), {{QStringLiteral("SetorIni"), QStringLiteral("20")},
                                                            {QStringLiteral("SetorFim"), QStringLiteral("20")}});
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QString erro;
    ASSERT_TRUE(SaidasArquivo::gravaCsv(*e, &b, &erro)) << erro.toStdString();
    QByteArray dados = b.data();
    // The file must start with these three bytes, which are dropped before the rest is decoded as
    // UTF-8.
    ASSERT_TRUE(dados.startsWith("\xEF\xBB\xBF"));
    // Rows end in CRLF. Empty pieces are dropped, so the final line break adds no row.
    const QStringList linhas = QString::fromUtf8(dados.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.first(), QStringLiteral("Setor;Ramal;Data;Hora;Número;Destino;Tipo;Prestadora;Tronco;Duração;Custo (R$)"));
    qint64 soma = 0;
    int chamadas = 0;
    QString total;
    // Every row has 11 fields. The "Total geral" row keeps its last field as the grand total. Rows
    // with "Total" in either of the first two fields are subtotals and are skipped. Every other
    // row is a call whose cost is parsed with Money and summed in units.
    for (const QString& l : linhas.mid(1)) {
        const QStringList c = l.split(QLatin1Char(';'));
        ASSERT_EQ(c.size(), 11) << l.toStdString();
        if (c.at(0).startsWith(QStringLiteral("Total geral"))) {
            total = c.at(10);
        } else if (!c.at(0).startsWith(QStringLiteral("Total")) && !c.at(1).startsWith(QStringLiteral("Total"))) {
            ++chamadas;
            EXPECT_EQ(c.at(0), QStringLiteral("Setor 20 - FINANCEIRO"));
            Money m;
            ASSERT_TRUE(Money::parse(c.at(10), &m)) << c.at(10).toStdString();
            soma += m.units();
        }
    }
    // The call rows must number exactly the department-20 calls stored in the table.
    EXPECT_EQ(chamadas, escalar(QStringLiteral("SELECT COUNT(*) FROM chamsai WHERE SETOR = 20")).toInt());
    // The grand total must equal the parsed costs summed and formatted with the false flag. The
    // next check requires that form to carry no '.'.
    EXPECT_EQ(total, Formatos::dinheiro(soma, false));
    EXPECT_FALSE(total.contains(QLatin1Char('.'))) << "no thousands points in a spreadsheet file";
}
