/*
 * A window that gathers a repricing filter, copies it into the CalcChamadas logic (leControles),
 * runs it (calcular) and shows the original and recalculated totals per group (mostraValores).
 * ProgressoAbaixo drives the main window's progress window and keeps it 200 pixels lower during a
 * run. The run lets events through, so the buttons are disabled and closing is refused until it
 * ends. The date boxes lose their slashes on focus, and pending typed digits are completed before
 * they are read.
 */
#include "tools/ui/frmCalcChamadas.h"

#include "app/ui/frmProgress.h"
#include "data/Ambiente.h"
#include "data/Valores.h"
#include "data/ui/Edicao.h"
#include "data/ui/Grade.h"
#include "tools/ui/BarraCalculo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta {

namespace {

constexpr int TwipsPorPixel = 15;
// 3000 twips at 15 per pixel is 200 pixels.
constexpr int AbaixoDoUsual = 3000 / TwipsPorPixel;

} // namespace

// The shared progress window, shown lower than usual.
class frmCalcChamadas::ProgressoAbaixo : public Progresso
{
public:
    // With no progress window, every call does nothing.
    explicit ProgressoAbaixo(frmProgress* janela) : m_janela(janela) {}
    void inicia(const QString& rotulo, const QString& nota, int maximo) override
    {
        if (!m_janela)
            return;
        m_janela->inicia(rotulo, nota, maximo);
        // The window is lowered after inicia has placed it, so the totals grid stays visible.
        m_janela->move(m_janela->x(), m_janela->y() + AbaixoDoUsual);
        m_movida = true;
    }
    void avanca(int valor) override
    {
        if (m_janela)
            m_janela->avanca(valor);
    }
    void termina() override
    {
        if (!m_janela)
            return;
        m_janela->termina();
        // It moves back only if inicia moved it, so a termina without a matching inicia leaves it
        // where it is.
        if (m_movida)
            m_janela->move(m_janela->x(), m_janela->y() - AbaixoDoUsual);
        m_movida = false;
    }

private:
    frmProgress* m_janela;
    bool m_movida = false;
};

frmCalcChamadas::frmCalcChamadas(Ambiente& ambiente, frmProgress* progresso, QWidget* pai)
    : QWidget(pai), m_logica(ambiente.banco(), ambiente.erros()), m_ambiente(ambiente),
      m_progresso(std::make_unique<ProgressoAbaixo>(progresso))
{
    setObjectName(QStringLiteral("frmCalcChamadas"));
    setWindowTitle(CalcChamadas::Titulo);

    const BarraCalculo b = montaBarraCalculo(this, QStringLiteral("  Calcular"), [this] { calcular(); });
    QToolBar* barra = b.barra;
    m_voltar = b.voltar;
    m_calcular = b.calcular;

    // Period.
    auto* periodo = new QGroupBox(QStringLiteral("Período"), this);
    periodo->setObjectName(QStringLiteral("fraPeriodo"));
    auto* g = new QGridLayout(periodo);
    // Each box takes at most `tamanho` characters matching `padrao`. Its width is that many
    // average characters plus three, plus 14 pixels: a date gets 13 characters' width.
    const auto caixa = [&](const QString& nome, int tamanho, const QString& padrao) {
        auto* c = new QLineEdit(periodo);
        c->setObjectName(nome);
        c->setMaxLength(tamanho);
        c->setValidator(new QRegularExpressionValidator(QRegularExpression(padrao), c));
        c->setFixedWidth(c->fontMetrics().averageCharWidth() * (tamanho + 3) + 14);
        return c;
    };
    m_dtIni = caixa(QStringLiteral("txtDtIni"), 10, QStringLiteral("[0-9/]*"));
    m_dtFim = caixa(QStringLiteral("txtDtFim"), 10, QStringLiteral("[0-9/]*"));
    m_horaIni = caixa(QStringLiteral("txtHoraIni"), 4, QStringLiteral("[0-9]*"));
    m_horaFim = caixa(QStringLiteral("txtHorafim"), 4, QStringLiteral("[0-9]*"));
    for (QLineEdit* d : {m_dtIni, m_dtFim}) {
        // Typed as digits: the slashes leave on entry and ValidaData puts them back.
        d->installEventFilter(this);
        LigaValidaData(d, ambiente.mensagens(), ambiente.relogio());
    }
    for (QLineEdit* h : {m_horaIni, m_horaFim})
        LigaSelecionaTexto(h);
    const struct
    {
        const char* rotulo;
        QLineEdit* caixa;
        int linha, coluna;
    } campos[] = {{"Data Inicial", m_dtIni, 0, 0},
                  {"Data Final", m_dtFim, 0, 1},
                  {"Hora Inicial", m_horaIni, 1, 0},
                  {"Hora Final", m_horaFim, 1, 1}};
    for (const auto& c : campos) {
        auto* l = new QLabel(QString::fromUtf8(c.rotulo), periodo);
        l->setBuddy(c.caixa);
        // Each campos column uses two grid columns, so coluna 1 puts its label in grid column 2
        // and its box in column 3.
        g->addWidget(l, c.linha, 2 * c.coluna);
        g->addWidget(c.caixa, c.linha, 2 * c.coluna + 1, Qt::AlignLeft);
    }
    auto* rotuloPrestadora = new QLabel(QStringLiteral("Prestadora:"), periodo);
    m_prestadora = caixaSelecao(periodo, QStringLiteral("cmbPrestadora"), 220);
    rotuloPrestadora->setBuddy(m_prestadora);
    g->addWidget(rotuloPrestadora, 2, 0);
    // The carrier box spans grid columns 1 to 3, and column 3 takes the spare width.
    g->addWidget(m_prestadora, 2, 1, 1, 3, Qt::AlignLeft);
    g->setColumnStretch(3, 1);

    // Groups.
    auto* tipos = new QGroupBox(QStringLiteral("Tipo Ligação"), this);
    tipos->setObjectName(QStringLiteral("fraTipo"));
    auto* gt = new QGridLayout(tipos);
    // The object names are indexed by group id. The boxes fill three per row: id 4 lands at row 1,
    // column 1.
    const char* const nomes[] = {"chkLocal", "chkRegional", "chkCelular", "chkDDD", "chkDDI", "chkEspecial"};
    for (const GrupoChamada& grupo : gruposChamada()) {
        auto* chk = new QCheckBox(grupo.nome, tipos);
        chk->setObjectName(QString::fromLatin1(nomes[grupo.id]));
        gt->addWidget(chk, grupo.id / 3, grupo.id % 3);
        m_grupos[grupo.id] = chk;
    }

    // Totals.
    auto* rotuloGrade = new QLabel(QStringLiteral("Demonstrativo de valores"), this);
    // Row index equals group id, which mostraValores and leControles rely on.
    m_grade = new QTableWidget(GrupoChamada::Quantidade, 3, this);
    m_grade->setObjectName(QStringLiteral("grdValores"));
    m_grade->setHorizontalHeaderLabels(
        {QStringLiteral("Tipo Ligação"), QStringLiteral("Valor Original"), QStringLiteral("Valor Calculado")});
    // Widths in twips, turned into pixels, but never narrower than the header text plus 24 pixels.
    const int larguras[] = {2050, 1220, 1220};
    for (int c = 0; c < 3; ++c)
        m_grade->setColumnWidth(c, std::max(larguras[c] / TwipsPorPixel,
                                            m_grade->fontMetrics().horizontalAdvance(
                                                m_grade->horizontalHeaderItem(c)->text()) +
                                                24));
    m_grade->verticalHeader()->setVisible(false);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionMode(QAbstractItemView::NoSelection);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    for (const GrupoChamada& grupo : gruposChamada()) {
        m_grade->setItem(grupo.id, 0, new QTableWidgetItem(grupo.nome));
        for (int c = 1; c < 3; ++c) {
            auto* item = new QTableWidgetItem();
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grade->setItem(grupo.id, c, item);
        }
    }
    // The minimum height fits the header and every group row without scrolling.
    int alturaGrade = m_grade->horizontalHeader()->sizeHint().height() + 4;
    for (int l = 0; l < m_grade->rowCount(); ++l)
        alturaGrade += m_grade->rowHeight(l);
    m_grade->setMinimumHeight(alturaGrade);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barra);
    layout->addWidget(periodo);
    layout->addWidget(tipos);
    layout->addWidget(rotuloGrade);
    layout->addWidget(m_grade, 1);

    // abre loads the default period and the carrier list that the controls are then filled from.
    m_logica.abre();
    m_dtIni->setText(m_logica.dataInicial);
    m_dtFim->setText(m_logica.dataFinal);
    m_horaIni->setText(m_logica.horaInicial);
    m_horaFim->setText(m_logica.horaFinal);
    for (const CalcChamadas::ItemPrestadora& p : m_logica.prestadoras())
        m_prestadora->addItem(p.nome, p.codigo);
    m_prestadora->setCurrentIndex(0);
    mostraValores();
    resize(std::max(sizeHint().width(), 520), sizeHint().height());
}

frmCalcChamadas::~frmCalcChamadas() = default;

QAction* frmCalcChamadas::botao(const QString& chave) const
{
    return chave == QLatin1String("back") ? m_voltar : chave == QLatin1String("calcular") ? m_calcular : nullptr;
}

void frmCalcChamadas::leControles()
{
    // A date still in the box as typed (digits only) is completed as leaving the box would.
    for (QLineEdit* d : {m_dtIni, m_dtFim})
        if (const std::optional<QString> data = ValidaData(d->text(), m_ambiente.relogio().hoje()))
            d->setText(*data);
    m_logica.dataInicial = m_dtIni->text();
    m_logica.dataFinal = m_dtFim->text();
    m_logica.horaInicial = m_horaIni->text();
    m_logica.horaFinal = m_horaFim->text();
    // The logic receives the box index, not the carrier code stored as item data; an empty box
    // (-1) becomes 0.
    m_logica.prestadora = std::max(0, m_prestadora->currentIndex());
    for (int g = 0; g < GrupoChamada::Quantidade; ++g)
        m_logica.grupos[g] = m_grupos[g]->isChecked();
}

void frmCalcChamadas::mostraValores()
{
    for (int g = 0; g < GrupoChamada::Quantidade; ++g) {
        m_grade->item(g, 1)->setText(m_logica.valorOriginal(g));
        m_grade->item(g, 2)->setText(m_logica.valorCalculado(g));
    }
}

void frmCalcChamadas::calcular()
{
    // Guards against a second run started from within the events the current run lets through.
    if (m_logica.executando())
        return;
    // Lets pending events run before the controls are read.
    QApplication::processEvents();
    leControles();
    m_calcular->setEnabled(false);
    m_voltar->setEnabled(false);
    // Back and Calcular stay disabled for the whole run, because events keep flowing while it
    // works.
    const bool ok = m_logica.calcular(m_progresso.get());
    m_calcular->setEnabled(true);
    m_voltar->setEnabled(true);
    mostraValores();
    // On failure, focus goes to the child widget whose object name the logic reports.
    if (!ok && !m_logica.foco().isEmpty())
        if (auto* w = findChild<QWidget*>(m_logica.foco()))
            w->setFocus();
}

void frmCalcChamadas::closeEvent(QCloseEvent* evento)
{
    // The run lets events through at its progress points; the window stays until it ends.
    if (m_logica.executando()) {
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

bool frmCalcChamadas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn && (objeto == m_dtIni || objeto == m_dtFim)) {
        // Slashes are removed on entry, so the date is edited as digits only.
        auto* c = static_cast<QLineEdit*>(objeto);
        c->setText(c->text().remove(QLatin1Char('/')));
        // Selection is deferred to the event loop so that it happens after the focus change has
        // been handled.
        QTimer::singleShot(0, c, [c] { c->selectAll(); });
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace quelta
