/*
 * Builds the call panel's five framed lists from a PainelLigacoes and keeps them in step through
 * its signals. An appended line goes to the bottom of its list and becomes current, a clear
 * empties every list, and a redraw reloads all five from the model. Positions come from two fixed
 * twip tables; adaptaLargura picks one by the main window's width and converts it with pixels(). A
 * small tool bar on frame 0 emits that list's selected line for the phone-book keys.
 */
#include "capture/ui/QueltaIDCMAIN.h"

#include <QAction>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta::captura {

namespace {

struct Cores
{
    QColor fundo;
    QColor texto;
    bool negrito;
};

// Sets the background, text colour and boldness for each list. The return after the switch covers
// values outside the five cases.
Cores coresDa(ListaPainel l)
{
    switch (l) {
    case ListaPainel::Recebidas:
        return {Qt::black, QColor(0, 255, 0), true};
    case ListaPainel::Atendidas:
        return {QColor(0, 128, 128), Qt::white, false};
    case ListaPainel::Locais:
        return {QColor(0, 0, 255), Qt::white, false};
    case ListaPainel::DDD:
        return {QColor(0, 0, 139), Qt::white, false};
    case ListaPainel::DDI:
        return {QColor(0, 0, 128), Qt::white, false};
    }
    return {Qt::black, Qt::white, false};
}

// Geometry of one layout, in twips.
struct Geometria
{
    int topos[NumeroListas];
    int molduraL, molduraA, listaL, listaA, fonte, janelaL, janelaA, figuraX;
};

// Each table holds one frame top per list in ListaPainel order, then the frame, list, font, window
// and logo sizes. In the large table the frames are 1755 twips tall against tops spaced 1800 or
// more apart, which leaves a gap between frames.
const Geometria Grande = {{0, 1800, 3630, 5460, 7290}, 13545, 1755, 13365, 1230, 11, 15270, 9560, 13750};
const Geometria Pequena = {{0, 1410, 2820, 4200, 5600}, 10275, 1420, 10095, 1073, 8, 11940, 7050, 10380};

} // namespace

QueltaIDCMAIN::QueltaIDCMAIN(PainelLigacoes& painel, QWidget* pai) : QWidget(pai), m_painel(painel)
{
    setObjectName(QStringLiteral("QueltaIDCMAIN"));
    setWindowTitle(QStringLiteral("Painel de Ligações"));
    setWindowFlags(Qt::FramelessWindowHint);
    // List i is ListaPainel(i) and takes nomes[i], so nomes follows the enum order.
    for (int i = 0; i < NumeroListas; ++i) {
        const auto l = ListaPainel(i);
        auto* moldura = new QGroupBox(PainelLigacoes::tituloLista(l), this);
        auto* lista = new QListWidget(moldura);
        static const char* const nomes[] = {"lstRecebidas", "lstAtendidas", "lstLocais", "lstDDD", "lstDDI"};
        lista->setObjectName(QString::fromLatin1(nomes[i]));
        lista->setSelectionMode(QAbstractItemView::SingleSelection);
        const Cores c = coresDa(l);
        QPalette p = lista->palette();
        p.setColor(QPalette::Base, c.fundo);
        p.setColor(QPalette::Text, c.texto);
        lista->setPalette(p);
        lista->setAutoFillBackground(true);
        m_molduras[size_t(i)] = moldura;
        m_listas[size_t(i)] = lista;
        // The first fill copies what the model already holds; later changes arrive through the
        // signals connected below.
        for (const QString& linha : painel.lista(l))
            lista->addItem(linha);
    }
    // The phone-book keys sit on the incoming frame's caption line.
    m_tbrRecebidas = new QToolBar(m_molduras[0]);
    m_tbrRecebidas->setObjectName(QStringLiteral("tbrRecebidas"));
    m_tbrRecebidas->setIconSize(QSize(16, 16));
    QAction* pesquisa = m_tbrRecebidas->addAction(QIcon(QStringLiteral(":/icones/search III")),
                                                  QStringLiteral("Pesquisar na agenda"));
    pesquisa->setObjectName(QStringLiteral("search"));
    QAction* insere =
        m_tbrRecebidas->addAction(QIcon(QStringLiteral(":/icones/pens")), QStringLiteral("Incluir na agenda"));
    insere->setObjectName(QStringLiteral("insert"));
    // With nothing selected, an empty line is emitted, and CapturaDesktop ignores it.
    connect(pesquisa, &QAction::triggered, this, [this] { emit pesquisaAgenda(linhaSelecionada()); });
    connect(insere, &QAction::triggered, this, [this] { emit insereAgenda(linhaSelecionada()); });
    m_figura = new QLabel(this);
    m_figura->setObjectName(QStringLiteral("figura"));
    connect(&painel, &PainelLigacoes::linhaAcrescentada, this, &QueltaIDCMAIN::acrescenta);
    connect(&painel, &PainelLigacoes::listasLimpas, this, &QueltaIDCMAIN::limpa);
    connect(&painel, &PainelLigacoes::listasRedesenhadas, this, &QueltaIDCMAIN::redesenha);
    // Without a parent, the width passed is the limit itself. That is not greater than the limit,
    // so the small layout is used.
    adaptaLargura(pai ? pai->width() : pixels(LimiteGrande));
}

// The tables are applied only when the layout size changes, or on the first call, when
// m_larguraAplicada is still -1. Two widths on the same side of the limit leave everything as it
// is.
void QueltaIDCMAIN::adaptaLargura(int larguraPrincipal)
{
    const bool grande = larguraPrincipal > pixels(LimiteGrande);
    if (grande == m_grande && m_larguraAplicada >= 0)
        return;
    m_grande = grande;
    m_larguraAplicada = larguraPrincipal;
    const Geometria& g = grande ? Grande : Pequena;
    for (int i = 0; i < NumeroListas; ++i) {
        QGroupBox* moldura = m_molduras[size_t(i)];
        moldura->setGeometry(0, pixels(g.topos[i]), pixels(g.molduraL), pixels(g.molduraA));
        QListWidget* lista = m_listas[size_t(i)];
        // The list is centred in its frame with an equal bottom margin. In the large table the
        // frame is 180 twips wider than the list, so half of that difference, in pixels, goes to
        // each side.
        const int margem = (pixels(g.molduraL) - pixels(g.listaL)) / 2;
        lista->setGeometry(margem, pixels(g.molduraA) - pixels(g.listaA) - margem, pixels(g.listaL),
                           pixels(g.listaA));
        QFont f(QStringLiteral("Courier New"));
        f.setStyleHint(QFont::TypeWriter);
        f.setPointSize(g.fonte);
        f.setBold(coresDa(ListaPainel(i)).negrito);
        lista->setFont(f);
    }
    m_tbrRecebidas->adjustSize();
    // The tool bar is resized to its actions and then placed 4 pixels inside the frame's right
    // edge.
    m_tbrRecebidas->move(m_molduras[0]->width() - m_tbrRecebidas->width() - 4, 0);
    // The logo is a square of 96 or 64 pixels, scaled from the same icon.
    const int lado = grande ? 96 : 64;
    m_figura->setPixmap(QIcon(QStringLiteral(":/icones/logo")).pixmap(lado, lado));
    m_figura->setGeometry(pixels(g.figuraX), 0, lado, lado);
    resize(pixels(g.janelaL), pixels(g.janelaA));
}

QString QueltaIDCMAIN::linhaSelecionada() const
{
    const QListWidgetItem* item = m_listas[0]->currentItem();
    return item ? item->text() : QString();
}

// The list is found by the enum's value. The new line becomes current so the newest call stays in
// view.
void QueltaIDCMAIN::acrescenta(ListaPainel l, const QString& linha)
{
    QListWidget* lista = m_listas[size_t(l)];
    lista->addItem(linha);
    lista->setCurrentRow(lista->count() - 1);
}

void QueltaIDCMAIN::limpa()
{
    for (QListWidget* l : m_listas)
        l->clear();
}

// Reloads every list from the model, and each ends with its last line current.
void QueltaIDCMAIN::redesenha()
{
    for (int i = 0; i < NumeroListas; ++i) {
        QListWidget* lista = m_listas[size_t(i)];
        lista->clear();
        lista->addItems(m_painel.lista(ListaPainel(i)));
        lista->setCurrentRow(lista->count() - 1);
    }
}

} // namespace quelta::captura
