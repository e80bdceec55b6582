/*
 * Checks the output of Pintor against the page count that Documento computes for the same
 * execution. The PDF test prepares a Documento to learn its page count n, writes the PDF with
 * Pintor::gravaPdf, then reads the file back with the pdfinfo and pdftotext tools. The image test
 * renders a single page to a QImage and checks its size and that dark pixels were drawn. Execution
 * setup and the output folder `pasta` come from RelatorioTeste.
 */
#include "reports/Documento.h"
#include "reports/RelatorioTeste.h"
#include "reports/desenho/Pintor.h"

#include <QProcess>
#include <QRegularExpression>

using namespace quelta;
using namespace quelta::relatorios;
using quelta::teste::RelatorioTeste;

namespace {

// Runs an external tool with a 60-second limit and returns its standard output as UTF-8. A timeout
// or a non-zero exit fails the calling test, but the test still goes on with whatever output was
// read.
QString roda(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString() << " is installed by scripts/bootstrap";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class PintorTest : public RelatorioTeste
{
};

TEST_F(PintorTest, PdfTemTodasAsPaginasContadasETextoPesquisavel)
{
    auto e = prepara(QStringLiteral("rp_saida_det_ramal"), {});
    Documento d(*e);
    QString erro;
    ASSERT_TRUE(d.prepara(&erro));
    // The page count from Documento is the reference value; both the "Pages:" line and the "Página
    // n de n" footer must agree with it.
    const int n = d.paginas();
    const QString pdf = pasta.filePath(QStringLiteral("det.pdf"));
    ASSERT_TRUE(Pintor::gravaPdf(*e, pdf, &erro)) << erro.toStdString();
    const QString info = roda(QStringLiteral("pdfinfo"), {pdf});
    // The pattern requires the whole count followed by a newline, so a document of 12 pages does
    // not satisfy n = 1.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(n)))) << n << "\n" << info.toStdString();
    const QString texto = roda(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const QString& esperado : {QStringLiteral("Página 1 de %1").arg(n), QStringLiteral("Página %1 de %1").arg(n),
                                    QStringLiteral("EMPRESA DE TESTE LTDA"), QStringLiteral("Ramal 2001 - PRESIDÊNCIA"),
                                    QStringLiteral("(continuação)"), QStringLiteral("****"), QStringLiteral("Total geral")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString();
}

TEST_F(PintorTest, ImagemDaPaginaNoTamanhoA4)
{
    auto e = prepara(QStringLiteral("rp_saida_res_mes"), {});
    Documento d(*e);
    QString erro;
    Pagina p;
    ASSERT_TRUE(d.prepara(&erro) && d.pagina(1, &p, &erro)) << erro.toStdString();
    const QImage img = Pintor::imagem(p, 50);
    // A4 is 297 by 210 mm. In landscape at 50 dpi this gives 297 / 25.4 * 50 ≈ 584.6 and 210 /
    // 25.4 * 50 ≈ 413.4, which round to 585 by 413.
    EXPECT_EQ(img.size(), QSize(585, 413)) << "landscape A4 at 50 dpi";
    int escuros = 0;
    // Only every second row and column is sampled. A pixel counts as dark when its gray level is
    // below 128, so more than 200 dark samples means text reached the page.
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            escuros += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(escuros, 200) << "text was painted";
}
