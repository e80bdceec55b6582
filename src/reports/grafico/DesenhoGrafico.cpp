/*
 * Builds Qt Charts drawings from computed chart data, for both the live window and exported
 * images. `monta` clears the chart and then adds bar, line or pie series, one colour per subject
 * index. It optionally connects clicks to a callback and hovers to tool tips that read a shared
 * copy of the data. Pie charts get a `GradePizzas` helper owned by the chart, which lays the pies
 * out in a grid whenever the plot area changes. `imagem` builds an off-screen chart in a scene,
 * forces its layout and renders it. `gravaPng` saves that image atomically.
 */
#include "reports/grafico/DesenhoGrafico.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFont>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QSaveFile>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quelta::graficos::DesenhoGrafico {

namespace {

// Twenty colours that stay apart from each other, so a chart of many
// extensions does not repeat one after five.
const QColor& cor(int i)
{
    static const QColor cores[] = {
        QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
        QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
        QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
        QColor(0x17, 0xbe, 0xcf), QColor(0xae, 0xc7, 0xe8), QColor(0xff, 0xbb, 0x78),
        QColor(0x98, 0xdf, 0x8a), QColor(0xff, 0x98, 0x96), QColor(0xc5, 0xb0, 0xd5),
        QColor(0xc4, 0x9c, 0x94), QColor(0xf7, 0xb6, 0xd2), QColor(0xc7, 0xc7, 0xc7),
        QColor(0xdb, 0xdb, 0x8d), QColor(0x9e, 0xda, 0xe5)};
    // Colours repeat only after 20 subjects: index 20 takes the same colour as index 0.
    return cores[i % int(std::size(cores))];
}

// Several pies (one per day) share the plot area in a grid, each with its
// date below it; they are laid out again whenever the plot area changes.
class GradePizzas : public QObject
{
public:
    // The chart is the parent, so the grid is deleted with it. The object name lets `limpa` find
    // it again.
    GradePizzas(QChart* grafico, QList<QPieSeries*> pizzas, const QStringList& rotulos)
        : QObject(grafico), m_pizzas(std::move(pizzas))
    {
        setObjectName(QStringLiteral("quelta_grade_pizzas"));
        // Date labels are created only when there are several pies. A single pie's date is not
        // drawn under it.
        if (m_pizzas.size() > 1)
            for (const QString& r : rotulos) {
                auto* t = new QGraphicsSimpleTextItem(r, grafico);
                t->setBrush(grafico->titleBrush());
                m_rotulos << t;
            }
        // The pies are repositioned on every plot area change, and once right away with the
        // current area.
        connect(grafico, &QChart::plotAreaChanged, this, [this](const QRectF& area) { posiciona(area); });
        posiciona(grafico->plotArea());
    }
    // The dates belong to the chart (it deletes them with itself); a new
    // drawing removes them first.
    void apagaRotulos()
    {
        // The text items are children of the chart item, not of this object. Deleting the grid
        // alone would leave the old dates on the next drawing.
        qDeleteAll(m_rotulos);
        m_rotulos.clear();
    }

private:
    void posiciona(const QRectF& area)
    {
        const int n = int(m_pizzas.size());
        if (n == 0 || area.width() <= 0 || area.height() <= 0)
            return;
        // Each row of pies gives up the height of one date label plus 2 units.
        const double legenda = m_rotulos.isEmpty() ? 0 : m_rotulos.first()->boundingRect().height() + 2;
        // The grid that gives the biggest pies.
        int colunas = 1;
        double diametro = 0;
        // Every column count is tried and the one giving the largest diameter is kept. For
        // example, 3 pies in 600×300 with no labels: 1 column gives min(600,100) = 100, 2 give
        // min(300,150) = 150, 3 give min(200,300) = 200, so 3 columns are used.
        for (int c = 1; c <= n; ++c) {
            const int l = (n + c - 1) / c;
            const double d = std::min(area.width() / c, area.height() / l - legenda);
            if (d > diametro) {
                diametro = d;
                colunas = c;
            }
        }
        const int linhas = (n + colunas - 1) / colunas;
        const double largura = area.width() / colunas, altura = area.height() / linhas;
        // A lone pie leaves room for its labels around it.
        diametro = std::max(1.0, diametro * (n == 1 ? 0.7 : 0.85));
        const double menor = std::min(area.width(), area.height());
        for (int k = 0; k < n; ++k) {
            const double cx = (k % colunas + 0.5) * largura;
            const double cy = (k / colunas) * altura + (altura - legenda) / 2;
            QPieSeries* p = m_pizzas.at(k);
            // Qt positions and sizes pies as fractions of the plot area. Pie size is relative to
            // the smaller side: for example, 170 / 300 ≈ 0.57.
            p->setHorizontalPosition(cx / area.width());
            p->setVerticalPosition(cy / area.height());
            p->setPieSize(std::min(1.0, diametro / menor));
            if (k < m_rotulos.size()) {
                QGraphicsSimpleTextItem* t = m_rotulos.at(k);
                const QRectF r = t->boundingRect();
                // The date is centred under its pie, 1 unit below the pie's lower edge, in chart
                // coordinates.
                t->setPos(area.left() + cx - r.width() / 2, area.top() + cy + diametro / 2 + 1);
            }
        }
    }

    QList<QPieSeries*> m_pizzas;
    QList<QGraphicsSimpleTextItem*> m_rotulos;
};

// Under the pointer: the subject, the row and the value as the table shows it.
void dica(const DadosGrafico& dados, int serie, int linha, bool dentro)
{
    // An out-of-range index or leaving the element hides any tip instead of showing stale text.
    if (!dentro || serie >= dados.series.size() || linha < 0 || linha >= dados.linhas.size()) {
        QToolTip::hideText();
        return;
    }
    // The value text comes from the data itself, so the tip shows the same figure as the table.
    QToolTip::showText(QCursor::pos(), QStringLiteral("%1\n%2: %3")
                                           .arg(dados.series.at(serie).rotulo, dados.linhas.at(linha),
                                                dados.textoValor(serie, linha)));
}

void limpa(QChart* grafico)
{
    // The grid is looked up among direct children only. Its labels are deleted before the grid
    // itself.
    if (auto* grade = grafico->findChild<GradePizzas*>(QStringLiteral("quelta_grade_pizzas"),
                                                       Qt::FindDirectChildrenOnly)) {
        grade->apagaRotulos();
        delete grade;
    }
    // Every series and axis is removed and the axes are deleted, so a new drawing never stacks on
    // top of an old one.
    grafico->removeAllSeries();
    for (QAbstractAxis* eixo : grafico->axes()) {
        grafico->removeAxis(eixo);
        delete eixo;
    }
}

QValueAxis* eixoValores(const DadosGrafico& dados)
{
    // Both ends start at 0, so the axis always includes zero. All-zero data gives a range of 0 to
    // 1.
    double maior = 0, menor = 0;
    for (const SerieGrafico& s : dados.series)
        for (double v : s.valores) {
            maior = std::max(maior, v);
            menor = std::min(menor, v);
        }
    auto* eixo = new QValueAxis;
    eixo->setRange(menor, maior > menor ? maior : menor + 1);
    eixo->applyNiceNumbers();
    if (dados.selecao.medida == Medida::Quantidade) {
        eixo->setLabelFormat(QStringLiteral("%.0f"));
        // Whole calls: no tick between two counts.
        if (eixo->max() <= 10)
            eixo->setTickCount(int(eixo->max() - eixo->min()) + 1);
    } else {
        eixo->setLabelFormat(QStringLiteral("%.2f"));
    }
    eixo->setTitleText(TextoMedida(dados.selecao.medida) +
                       (dados.selecao.medida == Medida::Duracao ? QStringLiteral(" (horas)") : QString()));
    return eixo;
}

QBarCategoryAxis* eixoLinhas(const DadosGrafico& dados)
{
    auto* eixo = new QBarCategoryAxis;
    eixo->append(dados.linhas);
    // With more than 8 rows, labels are turned vertical so they do not overlap.
    if (dados.linhas.size() > 8)
        eixo->setLabelsAngle(-90);
    return eixo;
}

} // namespace

void monta(QChart* grafico, const DadosGrafico& dados, Estilo estilo, bool legenda, const AoClicar& aoClicar)
{
    limpa(grafico);
    grafico->setLocalizeNumbers(true);
    // The Brazilian locale gives comma decimals on the axes and in the percentages.
    grafico->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    grafico->legend()->setVisible(legenda);
    grafico->legend()->setAlignment(Qt::AlignRight);
    // With no series, the chart is left empty but still cleared and set up.
    if (dados.semSeries())
        return;
    // The tool tips outlive this call: they keep their own copy.
    const auto copia = std::make_shared<const DadosGrafico>(dados);

    switch (estilo) {
    case Estilo::Barra: {
        auto* barras = new QBarSeries;
        for (int i = 0; i < dados.series.size(); ++i) {
            const SerieGrafico& s = dados.series.at(i);
            auto* conjunto = new QBarSet(s.rotulo);
            conjunto->append(s.valores);
            conjunto->setColor(cor(i));
            conjunto->setBorderColor(cor(i).darker(130));
            // Tool tips are connected only together with the click callback, so an image built
            // without one has neither.
            if (aoClicar) {
                QObject::connect(conjunto, &QBarSet::clicked, grafico,
                                 [aoClicar, r = s.rotulo](int) { aoClicar(r); });
                QObject::connect(conjunto, &QBarSet::hovered, grafico,
                                 [copia, i](bool dentro, int k) { dica(*copia, i, k, dentro); });
            }
            barras->append(conjunto);
        }
        grafico->addSeries(barras);
        QBarCategoryAxis* x = eixoLinhas(dados);
        QValueAxis* y = eixoValores(dados);
        grafico->addAxis(x, Qt::AlignBottom);
        grafico->addAxis(y, Qt::AlignLeft);
        barras->attachAxis(x);
        barras->attachAxis(y);
        break;
    }
    case Estilo::Linha: {
        QBarCategoryAxis* x = eixoLinhas(dados);
        QValueAxis* y = eixoValores(dados);
        grafico->addAxis(x, Qt::AlignBottom);
        grafico->addAxis(y, Qt::AlignLeft);
        for (int i = 0; i < dados.series.size(); ++i) {
            const SerieGrafico& s = dados.series.at(i);
            auto* linha = new QLineSeries;
            linha->setName(s.rotulo);
            for (int k = 0; k < s.valores.size(); ++k)
                linha->append(k, s.valores.at(k));
            linha->setPointsVisible(true);
            QPen caneta(cor(i));
            caneta.setWidthF(2);
            linha->setPen(caneta);
            linha->setMarkerSize(8);
            if (aoClicar) {
                QObject::connect(linha, &QLineSeries::clicked, grafico,
                                 [aoClicar, r = s.rotulo](const QPointF&) { aoClicar(r); });
                QObject::connect(linha, &QLineSeries::hovered, grafico,
                                 [copia, i](const QPointF& p, bool dentro) {
                                     dica(*copia, i, int(std::lround(p.x())), dentro);
                                 });
            }
            grafico->addSeries(linha);
            linha->attachAxis(x);
            linha->attachAxis(y);
        }
        break;
    }
    case Estilo::Pizza: {
        // One pie per row, slices in subject order, zeros kept so a subject has
        // the same colour in every pie; the legend lists the first pie's.
        QList<QPieSeries*> pizzas;
        const bool umaSo = dados.linhas.size() == 1;
        for (int k = 0; k < dados.linhas.size(); ++k) {
            auto* pizza = new QPieSeries;
            pizza->setName(dados.linhas.at(k));
            double total = 0;
            for (const SerieGrafico& s : dados.series)
                total += std::abs(s.valores.at(k));
            for (int i = 0; i < dados.series.size(); ++i) {
                const SerieGrafico& s = dados.series.at(i);
                const double v = std::max(0.0, s.valores.at(k));
                // A single pie tells each share; the legend of several lists the subjects only.
                const QString rotulo = umaSo && total > 0
                                           ? QStringLiteral("%1 (%2%)")
                                                 .arg(s.rotulo, QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                                    .toString(100.0 * v / total, 'f', 1))
                                           : s.rotulo;
                QPieSlice* fatia = pizza->append(rotulo, v);
                fatia->setColor(cor(i));
                fatia->setBorderColor(Qt::white);
                // Outside labels appear only on a single pie with at most 15 subjects, and only
                // for slices of at least 2% of the total.
                if (umaSo && dados.series.size() <= 15 && total > 0 && s.valores.at(k) / total >= 0.02) {
                    fatia->setLabelVisible(true);
                    fatia->setLabelPosition(QPieSlice::LabelOutside);
                }
                if (aoClicar) {
                    QObject::connect(fatia, &QPieSlice::clicked, grafico,
                                     [aoClicar, r = s.rotulo] { aoClicar(r); });
                    QObject::connect(fatia, &QPieSlice::hovered, grafico,
                                     [copia, i, k](bool dentro) { dica(*copia, i, k, dentro); });
                }
            }
            grafico->addSeries(pizza);
            pizzas << pizza;
        }
        // Every pie uses the same colour for the same subject index. Hiding the markers of every
        // pie after the first lists each subject once in the legend.
        for (int k = 1; k < pizzas.size(); ++k)
            for (QLegendMarker* m : grafico->legend()->markers(pizzas.at(k)))
                m->setVisible(false);
        new GradePizzas(grafico, pizzas, dados.linhas);
        break;
    }
    }
}

QImage imagem(const DadosGrafico& dados, Estilo estilo, const QString& titulo, QSize tamanho)
{
    QGraphicsScene cena;
    auto* grafico = new QChart;
    // The scene takes ownership of the chart and deletes it when the function returns.
    cena.addItem(grafico);
    grafico->setAnimationOptions(QChart::NoAnimation);
    grafico->setBackgroundRoundness(0);
    if (!titulo.isEmpty()) {
        QFont fonte = grafico->titleFont();
        fonte.setPointSizeF(11);
        fonte.setBold(true);
        grafico->setTitleFont(fonte);
        grafico->setTitle(titulo);
    }
    monta(grafico, dados, estilo, true);
    grafico->setGeometry(QRectF(QPointF(0, 0), tamanho));
    // The chart lays itself out on posted events.
    grafico->layout()->activate();
    // Without processing the posted layout events, the chart would be rendered before its series
    // and axes are placed.
    QCoreApplication::processEvents();

    QImage imagem(tamanho, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    // The same rectangle is used as source and target, so the scene is drawn 1:1 onto the white
    // image.
    cena.render(&pintor, QRectF(QPointF(0, 0), tamanho), QRectF(QPointF(0, 0), tamanho));
    pintor.end();
    return imagem;
}

bool gravaPng(const DadosGrafico& dados, Estilo estilo, const QString& titulo, QSize tamanho,
              const QString& arquivo, QString* erro)
{
    const QImage figura = imagem(dados, estilo, titulo, tamanho);
    QSaveFile f(arquivo);
    // Any failure (open, encode or commit) leaves the target file untouched. `erro` may be null.
    if (!f.open(QIODevice::WriteOnly) || !figura.save(&f, "PNG") || !f.commit()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar %1: %2")
                        .arg(QDir::toNativeSeparators(arquivo), f.errorString());
        return false;
    }
    return true;
}

} // namespace quelta::graficos::DesenhoGrafico
