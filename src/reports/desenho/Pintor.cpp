/*
 * Draws laid-out report pages, whose element rectangles are in millimetres, onto any QPainter
 * device. `pinta` scales millimetres to device pixels and dispatches each element by its kind.
 * Text goes through `pintaTexto`, which uses a per-style font cache (`Fontes`) to draw glyph runs
 * without shaping, and falls back to shaped text when a character is missing. `imagem` paints one
 * page onto a white bitmap for preview. `imprime` walks a prepared `Documento` onto a paged
 * device, and `gravaPdf` wraps `imprime` in a PDF writer over an atomically saved file.
 */
#include "reports/desenho/Pintor.h"

#include "reports/Documento.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace quelta::relatorios::Pintor {

namespace {

constexpr double MmPorPolegada = 25.4;
// The text is inset by this amount on both the left and the right, so a cell's usable width is its
// width minus 1.6 mm.
constexpr double Recuo = 0.8; // text inset inside its cell, mm

struct Aparencia
{
    double pontos;
    bool negrito;
    bool italico;
    QColor cor;
};

// Point size, weight, slant and colour for each style. Detalhe and any style not listed get 7.5 pt
// plain black.
Aparencia aparencia(Estilo e)
{
    switch (e) {
    case Estilo::Empresa:
        return {10, true, false, QColor(0x1f, 0x3a, 0x5f)};
    case Estilo::Titulo:
        return {13, true, false, Qt::black};
    case Estilo::Filtros:
        return {7.5, false, false, QColor(0x30, 0x30, 0x30)};
    case Estilo::CabecalhoColunas:
        return {7.5, true, false, Qt::black};
    case Estilo::Grupo:
        return {8.5, true, false, QColor(0x1f, 0x3a, 0x5f)};
    case Estilo::Subgrupo:
        return {8, true, false, Qt::black};
    case Estilo::RodapeGrupo:
        return {7.5, true, false, Qt::black};
    case Estilo::TotalGeral:
        return {8, true, false, Qt::black};
    case Estilo::TituloParte:
        return {10, true, false, QColor(0x1f, 0x3a, 0x5f)};
    case Estilo::Texto:
    case Estilo::Quadro:
        return {9, false, false, Qt::black};
    case Estilo::Rodape:
        return {7, false, false, QColor(0x60, 0x60, 0x60)};
    case Estilo::Vazio:
        return {9, false, true, QColor(0x40, 0x40, 0x40)};
    case Estilo::Assinatura:
        return {8, false, false, Qt::black};
    case Estilo::Detalhe:
        break;
    }
    return {7.5, false, false, Qt::black};
}

// The fill of a Caixa element. Styles without their own shade get the lightest grey.
QColor preenchimento(Estilo e)
{
    switch (e) {
    case Estilo::CabecalhoColunas:
    case Estilo::TotalGeral:
        return QColor(0xd9, 0xde, 0xe6);
    case Estilo::Grupo:
        return QColor(0xe8, 0xed, 0xf3);
    default:
        return QColor(0xf3, 0xf5, 0xf8);
    }
}

// Line widths are given in millimetres and scaled by `k`, so a 0.2 mm rule keeps its width at any
// resolution.
QPen caneta(Estilo e, double k)
{
    switch (e) {
    case Estilo::Titulo:
        return QPen(QColor(0x40, 0x40, 0x40), 0.35 * k);
    case Estilo::Assinatura:
    case Estilo::Quadro:
        return QPen(Qt::black, 0.25 * k);
    case Estilo::Rodape:
        return QPen(QColor(0xa0, 0xa0, 0xa0), 0.2 * k);
    default:
        return QPen(QColor(0x90, 0x90, 0x90), 0.2 * k);
    }
}

// Fonts of one painting device, built once per style. Texts are drawn as
// glyph runs from a per-character cache: report cells are short Latin text,
// and shaping each one again is most of the cost of a long PDF.
class Fontes
{
public:
    explicit Fontes(QPaintDevice* d) : m_dispositivo(d) {}

    struct Glifo
    {
        quint32 indice = 0;
        double avanco = 0;
    };

    struct Estilizada
    {
        QFont fonte;
        std::unique_ptr<QFontMetricsF> metricas;
        QRawFont bruta;
        QHash<char16_t, Glifo> glifos;
    };

    Estilizada& de(Estilo e)
    {
        // The style's integer value indexes `m_estilos`. A slot is built on first use and then
        // reused for the life of this object.
        const int i = int(e);
        if (!m_estilos[i]) {
            const Aparencia a = aparencia(e);
            QFont f;
            f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
            f.setStyleHint(QFont::SansSerif);
            f.setPointSizeF(a.pontos);
            f.setBold(a.negrito);
            f.setItalic(a.italico);
            // Kerning off: a cell's width is the sum of its characters, the same everywhere.
            f.setKerning(false);
            auto est = std::make_unique<Estilizada>();
            // Binding the font to the device makes its metrics match the device resolution, not
            // the screen's.
            est->fonte = QFont(f, m_dispositivo);
            est->metricas = std::make_unique<QFontMetricsF>(est->fonte, m_dispositivo);
            est->bruta = QRawFont::fromFont(est->fonte);
            if (est->bruta.isValid())
                est->bruta.setPixelSize(a.pontos * m_dispositivo->logicalDpiY() / 72.0);
            m_estilos[i] = std::move(est);
        }
        return *m_estilos[i];
    }

    // The glyphs of `t`, or false when a character is not in the font (the
    // painter then falls back to shaping, which finds another font).
    bool glifos(Estilizada& e, const QString& t, QList<quint32>* indices, QList<double>* avancos)
    {
        // Without a raw font, every text takes the shaping path.
        if (!e.bruta.isValid())
            return false;
        indices->resize(t.size());
        avancos->resize(t.size());
        for (int i = 0; i < t.size(); ++i) {
            const char16_t c = t.at(i).unicode();
            // Surrogate pairs and characters with no single, non-zero glyph make the whole text
            // fall back to shaping. The output lists may then be partly filled, and the caller
            // ignores them.
            if (QChar::isSurrogate(c))
                return false;
            auto it = e.glifos.constFind(c);
            if (it == e.glifos.constEnd()) {
                const QChar ch(c);
                const QList<quint32> g = e.bruta.glyphIndexesForString(QString(ch));
                if (g.size() != 1 || g.first() == 0)
                    return false;
                const QList<QPointF> a = e.bruta.advancesForGlyphIndexes(g);
                // Each character is looked up in the raw font only once per style; later texts
                // read its index and advance from the hash.
                it = e.glifos.insert(c, Glifo{g.first(), a.value(0).x()});
            }
            (*indices)[i] = it->indice;
            (*avancos)[i] = it->avanco;
        }
        return true;
    }

private:
    // One slot for each style value up to Assinatura.
    static constexpr int N = int(Estilo::Assinatura) + 1;
    QPaintDevice* m_dispositivo;
    std::unique_ptr<Estilizada> m_estilos[N];
};

void pintaTexto(QPainter& p, Fontes& fontes, const Elemento& e, double k)
{
    const Aparencia a = aparencia(e.estilo);
    Fontes::Estilizada& f = fontes.de(e.estilo);
    const QFontMetricsF& fm = *f.metricas;
    p.setPen(a.cor);
    // The width is in device pixels and never negative, even for a cell narrower than the two
    // insets.
    const double largura = qMax(0.0, (e.retangulo.width() - 2 * Recuo) * k);
    const double esquerda = (e.retangulo.left() + Recuo) * k;
    // This centres the text vertically. The baseline sits half of (cell height + ascent − descent)
    // below the cell top.
    const double base = e.retangulo.top() * k + (e.retangulo.height() * k + fm.ascent() - fm.descent()) / 2;
    auto posicao = [&](double w) {
        if (e.alinhamento == Alinhamento::Direita)
            return esquerda + largura - w;
        if (e.alinhamento == Alinhamento::Centro)
            return esquerda + (largura - w) / 2;
        return esquerda;
    };

    QList<quint32> indices;
    QList<double> avancos;
    if (fontes.glifos(f, e.texto, &indices, &avancos)) {
        double w = 0;
        for (double x : avancos)
            w += x;
        // The ellipsis advance is counted first. Characters are then kept while they still fit.
        // For example, with a width of 20, an ellipsis of 3 and characters of 5 each, 3+5+5+5 = 18
        // fits and the fourth character would make 23, so three characters and the ellipsis are
        // drawn, 18 wide.
        if (w > largura) {
            // Cut at the last character that leaves room for the ellipsis.
            QList<quint32> ri;
            QList<double> ra;
            if (fontes.glifos(f, QStringLiteral("…"), &ri, &ra)) {
                double ocupado = ra.first();
                int n = 0;
                while (n < avancos.size() && ocupado + avancos.at(n) <= largura)
                    ocupado += avancos.at(n++);
                indices.resize(n);
                avancos.resize(n);
                indices << ri.first();
                avancos << ra.first();
                w = ocupado;
            }
        }
        // Positions are the running sum of the advances, relative to the run's origin. Since
        // kerning is off, this matches what shaping would give.
        QList<QPointF> posicoes(indices.size());
        double x = 0;
        for (int i = 0; i < indices.size(); ++i) {
            posicoes[i] = QPointF(x, 0);
            x += avancos.at(i);
        }
        QGlyphRun run;
        run.setRawFont(f.bruta);
        run.setGlyphIndexes(indices);
        run.setPositions(posicoes);
        p.drawGlyphRun(QPointF(posicao(w), base), run);
        return;
    }
    // The fallback shapes through QPainter, which may substitute another font for the missing
    // characters.
    p.setFont(f.fonte);
    QString t = e.texto;
    double w = fm.horizontalAdvance(t);
    if (w > largura) {
        t = fm.elidedText(t, Qt::ElideRight, largura);
        w = fm.horizontalAdvance(t);
    }
    p.drawText(QPointF(posicao(w), base), t);
}

} // namespace

void pinta(QPainter& p, const Pagina& pagina)
{
    // Device pixels per millimetre: for example, 600 dpi / 25.4 ≈ 23.6.
    const double k = p.device()->logicalDpiX() / MmPorPolegada;
    // A fresh font cache is built for each page painted.
    Fontes fontes(p.device());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Elemento& e : pagina.elementos) {
        const QRectF r(e.retangulo.left() * k, e.retangulo.top() * k, e.retangulo.width() * k,
                       e.retangulo.height() * k);
        switch (e.tipo) {
        case Elemento::Tipo::Texto:
            pintaTexto(p, fontes, e, k);
            break;
        case Elemento::Tipo::Caixa:
            p.fillRect(r, preenchimento(e.estilo));
            break;
        case Elemento::Tipo::Moldura:
            p.setPen(caneta(e.estilo, k));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        case Elemento::Tipo::Linha:
            p.setPen(caneta(e.estilo, k));
            // A Linha goes from the top-left to the bottom-right corner of its rectangle. A
            // rectangle of zero height therefore gives a horizontal rule.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
    }
    p.restore();
}

QImage imagem(const Pagina& pagina, double dpi)
{
    const double k = dpi / MmPorPolegada;
    // The pixel size follows from the page size in millimetres: for example, 210 mm at 150 dpi is
    // about 1240 px.
    QImage img(qRound(pagina.largura * k), qRound(pagina.altura * k), QImage::Format_RGB32);
    // Storing the dpi in the image makes `logicalDpiX` in `pinta` return it, so the fonts come out
    // at the intended size.
    const int pontosPorMetro = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(pontosPorMetro);
    img.setDotsPerMeterY(pontosPorMetro);
    img.fill(Qt::white);
    QPainter p(&img);
    pinta(p, pagina);
    p.end();
    return img;
}

bool imprime(Documento& documento, QPagedPaintDevice& dispositivo, QString* erro, int de, int ate)
{
    // The document is prepared only when it has no pages yet, so a document the preview already
    // laid out is not prepared twice.
    if (documento.paginas() == 0 && !documento.prepara(erro))
        return false;
    // An `ate` of 0, a negative `ate`, or one past the end means the last page. A `de` below 1
    // becomes 1.
    if (ate <= 0 || ate > documento.paginas())
        ate = documento.paginas();
    de = qMax(1, de);
    QPainter p;
    if (!p.begin(&dispositivo)) {
        *erro = QStringLiteral("não foi possível iniciar a impressão");
        return false;
    }
    bool primeira = true;
    const bool ok = documento.percorre(
        [&](const Pagina& pagina) {
            // Pages before `de` are skipped but still walked. Returning false after `ate` stops
            // the walk early.
            if (pagina.numero < de)
                return true;
            if (pagina.numero > ate)
                return false;
            // A paged device opens with its first page already started, so a new page is requested
            // only from the second page painted onward.
            if (!primeira)
                dispositivo.newPage();
            primeira = false;
            pinta(p, pagina);
            return true;
        },
        erro);
    p.end();
    return ok;
}

bool gravaPdf(Execucao& execucao, const QString& arquivo, QString* erro)
{
    Documento documento(execucao);
    if (!documento.prepara(erro))
        return false;
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) {
        *erro = QStringLiteral("não foi possível criar %1: %2").arg(arquivo, f.errorString());
        return false;
    }
    {
        // The writer lives in its own block, so it finishes the PDF before the file is committed.
        // An early return here leaves the file uncommitted and the target untouched.
        QPdfWriter pdf(&f);
        pdf.setTitle(execucao.definicao().titulo);
        pdf.setCreator(QStringLiteral("Quelta"));
        // The resolution is what `pinta` reads as `logicalDpiX`. Zero margins put the painter's
        // origin at the page corner, which the page coordinates assume.
        pdf.setResolution(600);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                      execucao.definicao().paisagem ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
        if (!imprime(documento, pdf, erro))
            return false;
    }
    if (!f.commit()) {
        *erro = QStringLiteral("não foi possível gravar %1: %2").arg(arquivo, f.errorString());
        return false;
    }
    return true;
}

} // namespace quelta::relatorios::Pintor
