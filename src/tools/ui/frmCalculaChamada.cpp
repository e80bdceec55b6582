/*
 * Builds the call-cost window: a tool bar, the call options (line kind, day, band and the
 * all-bands check), origin and destination pickers, and a result grid with a legend, all feeding
 * one CalculaChamada object. The constructor opens that logic, fills the UF and country lists, and
 * wires cascading combos that refill the city or area list whenever their parent choice changes.
 * showEvent runs ativa on the first show and again each time the enclosing MDI subwindow becomes
 * active, copying the logic's day, band and origin into the controls. calcular copies the controls
 * into the logic through leControles, runs the logic's calculation, and on success mostraResultado
 * fills the grid from the logic's table, shading each row's best column.
 */
#include "tools/ui/frmCalculaChamada.h"

#include "data/Ambiente.h"

#include "data/ui/Grade.h"
#include "tools/ui/BarraCalculo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta {

// Shade shared by the best-value cells in the grid and by the legend swatch, so the two always
// match.
const QColor frmCalculaChamada::CorMelhor = QColor(192, 255, 192);

namespace {

// Column widths from the logic are in twips; dividing by 15 gives pixels, e.g. 1500 twips becomes
// 100 pixels.
constexpr int TwipsPorPixel = 15;

} // namespace

// The logic is built from three services taken from the environment before any widget exists, so
// the list calls further down can use it.
frmCalculaChamada::frmCalculaChamada(Ambiente& ambiente, QWidget* pai)
    : QWidget(pai), m_logica(ambiente.banco(), ambiente.erros(), ambiente.relogio())
{
    setObjectName(QStringLiteral("frmCalculaChamada"));
    setWindowTitle(CalculaChamada::Titulo);

    // The tool bar helper hands back the bar and both of its actions; the calculate action runs
    // calcular().
    const BarraCalculo b = montaBarraCalculo(this, QStringLiteral("   Calcular"), [this] { calcular(); });
    QToolBar* barra = b.barra;
    m_voltar = b.voltar;
    m_calcular = b.calcular;

    // The call: kind of line, day and band.
    auto* chamada = new QGroupBox(QStringLiteral("Chamada"), this);
    auto* gc = new QGridLayout(chamada);
    m_tipoFone[0] = new QRadioButton(QStringLiteral("Para fixo"), chamada);
    m_tipoFone[1] = new QRadioButton(QStringLiteral("Para Celular"), chamada);
    m_tipoFone[0]->setObjectName(QStringLiteral("optTipoFone0"));
    m_tipoFone[1]->setObjectName(QStringLiteral("optTipoFone1"));
    // Both radio buttons share a parent and are auto-exclusive, so one checked by default keeps
    // exactly one choice, and leControles only needs to read the second.
    m_tipoFone[0]->setChecked(true);
    m_dia = caixaSelecao(chamada, QStringLiteral("cmbDiaSemana"), 160);
    m_dia->addItems(CalculaChamada::dias());
    m_horario = caixaSelecao(chamada, QStringLiteral("cmbHorario"), 140);
    m_horario->addItems(CalculaChamada::faixas());
    m_todos = new QCheckBox(QStringLiteral("Todos os Horários"), chamada);
    m_todos->setObjectName(QStringLiteral("chkTodosHorarios"));
    gc->addWidget(m_tipoFone[0], 0, 0);
    gc->addWidget(m_tipoFone[1], 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Dia da semana"), chamada), 1, 0);
    gc->addWidget(m_dia, 1, 1);
    gc->addWidget(new QLabel(QStringLiteral("Horário"), chamada), 2, 0);
    gc->addWidget(m_horario, 2, 1);
    gc->addWidget(m_todos, 2, 2);
    // The empty stretching column 3 keeps the controls packed to the left.
    gc->setColumnStretch(3, 1);

    // Origin: the company's own city, not chosen here.
    auto* origem = new QGroupBox(QStringLiteral("Origem"), this);
    auto* go = new QGridLayout(origem);
    m_ufOrigem = caixaSelecao(origem, QStringLiteral("cmbUfOrigem"), 70);
    m_cidOrigem = caixaSelecao(origem, QStringLiteral("cmbCidOrigem"), 220);
    go->addWidget(new QLabel(QStringLiteral("UF"), origem), 0, 0);
    go->addWidget(m_ufOrigem, 0, 1);
    go->addWidget(new QLabel(QStringLiteral("Cidade"), origem), 0, 2);
    go->addWidget(m_cidOrigem, 0, 3);
    go->setColumnStretch(3, 1);

    // Destination: a city or a country.
    auto* destino = new QGroupBox(QStringLiteral("Destino"), this);
    auto* vd = new QVBoxLayout(destino);
    auto* opcoes = new QHBoxLayout;
    m_destino[0] = new QRadioButton(QStringLiteral("Nacional"), destino);
    m_destino[1] = new QRadioButton(QStringLiteral("Internacional"), destino);
    m_destino[0]->setObjectName(QStringLiteral("optDestino0"));
    m_destino[1]->setObjectName(QStringLiteral("optDestino1"));
    // Nacional starts checked, which agrees with the international frame being hidden below.
    m_destino[0]->setChecked(true);
    opcoes->addWidget(m_destino[0]);
    opcoes->addWidget(m_destino[1]);
    opcoes->addStretch(1);
    vd->addLayout(opcoes);
    m_nacional = new QGroupBox(destino);
    m_nacional->setObjectName(QStringLiteral("fraNacional"));
    auto* gn = new QGridLayout(m_nacional);
    m_ufDestino = caixaSelecao(m_nacional, QStringLiteral("cmbUfDestino"), 70);
    m_cidDestino = caixaSelecao(m_nacional, QStringLiteral("cmbCidDestino"), 220);
    gn->addWidget(new QLabel(QStringLiteral("UF"), m_nacional), 0, 0);
    gn->addWidget(m_ufDestino, 0, 1);
    gn->addWidget(new QLabel(QStringLiteral("Cidade"), m_nacional), 0, 2);
    gn->addWidget(m_cidDestino, 0, 3);
    gn->setColumnStretch(3, 1);
    m_internacional = new QGroupBox(destino);
    m_internacional->setObjectName(QStringLiteral("fraInternacional"));
    auto* gi = new QGridLayout(m_internacional);
    m_pais[0] = caixaSelecao(m_internacional, QStringLiteral("cmbPais0"), 200);
    m_pais[1] = caixaSelecao(m_internacional, QStringLiteral("cmbPais1"), 200);
    gi->addWidget(new QLabel(QStringLiteral("País"), m_internacional), 0, 0);
    gi->addWidget(m_pais[0], 0, 1);
    gi->addWidget(new QLabel(QStringLiteral("Cidade"), m_internacional), 0, 2);
    gi->addWidget(m_pais[1], 0, 3);
    gi->setColumnStretch(3, 1);
    // Shown only when Internacional is toggled on, by the handler connected further down.
    m_internacional->hide();
    vd->addWidget(m_nacional);
    vd->addWidget(m_internacional);

    m_grade = new QTableWidget(0, 0, this);
    m_grade->setObjectName(QStringLiteral("grdDados"));
    m_grade->verticalHeader()->setVisible(false);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionMode(QAbstractItemView::NoSelection);
    // Band texts stay on one line; the grid shows a dozen bands before it scrolls.
    m_grade->setWordWrap(false);
    // Minimum height = header height + 12 default row heights + the frame on both sides.
    m_grade->setMinimumHeight(m_grade->horizontalHeader()->sizeHint().height() +
                              12 * m_grade->verticalHeader()->defaultSectionSize() + 2 * m_grade->frameWidth());

    auto* legenda = new QHBoxLayout;
    m_legenda[0] = new QLabel(QStringLiteral("   "), this);
    m_legenda[0]->setObjectName(QStringLiteral("lblLEgenda0"));
    m_legenda[0]->setAutoFillBackground(true);
    QPalette paleta = m_legenda[0]->palette();
    paleta.setColor(QPalette::Window, CorMelhor);
    m_legenda[0]->setPalette(paleta);
    m_legenda[0]->setMinimumWidth(24);
    m_legenda[1] = new QLabel(QStringLiteral("- Operadora com melhor valor "), this);
    m_legenda[1]->setObjectName(QStringLiteral("lblLEgenda1"));
    legenda->addWidget(m_legenda[0]);
    legenda->addWidget(m_legenda[1]);
    legenda->addStretch(1);
    // The legend keeps its place while hidden, so showing it never pushes over the grid.
    for (QLabel* l : m_legenda) {
        QSizePolicy politica = l->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        l->setSizePolicy(politica);
        l->hide();
    }

    auto* escolhas = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(chamada);
    esquerda->addWidget(origem);
    escolhas->addLayout(esquerda);
    escolhas->addWidget(destino, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barra);
    layout->addLayout(escolhas);
    layout->addWidget(m_grade, 1);
    layout->addLayout(legenda);

    // Lists.
    m_logica.abre();
    m_ufOrigem->addItems(m_logica.ufs());
    m_ufDestino->addItems(m_logica.ufs());
    m_pais[0]->addItems(m_logica.paises());
    // These combos are filled and cleared before their signals are connected, so none of these
    // steps runs preencheCidades and the city and area lists start empty.
    m_ufOrigem->setCurrentIndex(-1);
    m_ufDestino->setCurrentIndex(-1);
    m_pais[0]->setCurrentIndex(-1);
    connect(m_ufOrigem, &QComboBox::currentTextChanged, this,
            [this](const QString& uf) { preencheCidades(m_cidOrigem, uf); });
    connect(m_ufDestino, &QComboBox::currentTextChanged, this,
            [this](const QString& uf) { preencheCidades(m_cidDestino, uf); });
    // Each area item carries its code as item data; leControles reads it back as ddiNum.
    connect(m_pais[0], &QComboBox::currentTextChanged, this, [this](const QString& pais) {
        m_pais[1]->clear();
        for (const CalculaChamada::Item& a : m_logica.areas(pais))
            m_pais[1]->addItem(a.texto, a.codigo);
        m_pais[1]->setCurrentIndex(-1);
    });
    // Only the second destination button is connected: because the two are exclusive, any switch
    // toggles it, so one handler covers both directions.
    connect(m_destino[1], &QRadioButton::toggled, this, [this](bool internacional) {
        m_nacional->setVisible(!internacional);
        m_internacional->setVisible(internacional);
    });
    // Checking all bands empties the grid completely; unchecking rebuilds the single-band
    // headings. Either way a previous result is dropped.
    connect(m_todos, &QCheckBox::toggled, this, [this](bool todos) {
        if (todos) {
            m_grade->clear();
            m_grade->setRowCount(0);
            m_grade->setColumnCount(0);
        } else {
            montaGradeUmaFaixa();
        }
    });
    // The origin combos stay disabled, but ativa still sets their selection from the logic.
    m_ufOrigem->setEnabled(false);
    m_cidOrigem->setEnabled(false);
    montaGradeUmaFaixa();
    // Opens at no less than 760 by 560 pixels, or larger if the layout asks for it.
    resize(std::max(sizeHint().width(), 760), std::max(sizeHint().height(), 560));
}

QAction* frmCalculaChamada::botao(const QString& chave) const
{
    // Any key other than the two named returns nullptr.
    return chave == QLatin1String("back") ? m_voltar : chave == QLatin1String("calcular") ? m_calcular : nullptr;
}

// Refills a city combo for a UF; an empty UF (as sent when a UF combo is cleared) leaves it empty.
// Ending with no selection means leControles reads no city code until one is picked.
void frmCalculaChamada::preencheCidades(QComboBox* combo, const QString& uf)
{
    combo->clear();
    if (!uf.isEmpty())
        for (const CalculaChamada::Item& c : m_logica.cidades(uf))
            combo->addItem(c.texto, c.codigo);
    combo->setCurrentIndex(-1);
}

void frmCalculaChamada::montaGradeUmaFaixa()
{
    m_grade->clear();
    m_grade->setRowCount(0);
    // Headings and widths for the single-band view; the width loop is bounded by the width list,
    // not by the heading count.
    m_grade->setColumnCount(int(CalculaChamada::TitulosUmaFaixa.size()));
    m_grade->setHorizontalHeaderLabels(CalculaChamada::TitulosUmaFaixa);
    for (int c = 0; c < CalculaChamada::LargurasUmaFaixa.size(); ++c)
        m_grade->setColumnWidth(c, CalculaChamada::LargurasUmaFaixa.at(c) / TwipsPorPixel);
}

void frmCalculaChamada::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // ativa runs on the first show here; later activations come from the subwindow signal below.
    if (!m_ativada) {
        m_ativada = true;
        ativa();
    }
    // Inside the main window: activation is this child window becoming the active one again.
    auto* moldura = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The connection is made once per distinct frame. Marking that frame as the last active one
    // stops the activation that accompanies this show from running ativa a second time.
    if (moldura && moldura != m_moldura) {
        m_moldura = moldura;
        m_ultimaAtiva = moldura;
        if (QMdiArea* area = moldura->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
                // A message box closing hands the focus back without changing the window: not an activation.
                if (!w || w == m_ultimaAtiva)
                    return;
                m_ultimaAtiva = w;
                // Activations of other subwindows only update m_ultimaAtiva, so coming back to
                // this one later does count.
                if (w == m_moldura)
                    ativa();
            });
    }
}

void frmCalculaChamada::ativa()
{
    // The logic's own activation runs first; the controls are then set from the values it leaves
    // in dia, faixa, ufOrigem and numlOrigem.
    m_logica.ativa();
    m_dia->setCurrentIndex(m_logica.dia);
    m_horario->setCurrentIndex(m_logica.faixa);
    // Order matters: changing the UF fires currentTextChanged, which refills the city list before
    // findData on the next line searches it. A UF missing from the list gives -1 and clears the
    // selection.
    m_ufOrigem->setCurrentIndex(int(m_logica.ufs().indexOf(m_logica.ufOrigem)));
    // With no origin city code, or a code not in the list, findData yields -1 and nothing is
    // selected.
    m_cidOrigem->setCurrentIndex(m_logica.numlOrigem ? m_cidOrigem->findData(*m_logica.numlOrigem) : -1);
}

void frmCalculaChamada::leControles()
{
    // A combo with no selection reports -1; both values are clamped to 0 so the logic always gets
    // a valid day and band.
    m_logica.dia = std::max(0, m_dia->currentIndex());
    m_logica.faixa = std::max(0, m_horario->currentIndex());
    m_logica.todosHorarios = m_todos->isChecked();
    m_logica.celular = m_tipoFone[1]->isChecked();
    m_logica.internacional = m_destino[1]->isChecked();
    m_logica.ufOrigem = m_ufOrigem->currentText();
    // Each optional code is cleared and set again only when a row is selected. National and
    // international fields are all read whatever destination kind is chosen.
    m_logica.numlOrigem.reset();
    if (m_cidOrigem->currentIndex() >= 0)
        m_logica.numlOrigem = m_cidOrigem->currentData().toInt();
    m_logica.ufDestino = m_ufDestino->currentText();
    m_logica.numlDestino.reset();
    if (m_cidDestino->currentIndex() >= 0)
        m_logica.numlDestino = m_cidDestino->currentData().toInt();
    m_logica.pais = m_pais[0]->currentText();
    m_logica.ddiNum.reset();
    if (m_pais[1]->currentIndex() >= 0)
        m_logica.ddiNum = m_pais[1]->currentData().toInt();
}

void frmCalculaChamada::calcular()
{
    for (QLabel* l : m_legenda)
        l->hide();
    // Lets the hidden legend be repainted before the calculation runs.
    QApplication::processEvents();
    leControles();
    // On failure the logic names the control to fix by object name, and findChild finds it; this
    // is why the object names set above must match what the logic expects.
    if (!m_logica.calcular()) {
        if (auto* w = findChild<QWidget*>(m_logica.foco()))
            w->setFocus();
        return;
    }
    mostraResultado();
}

void frmCalculaChamada::mostraResultado()
{
    const Registros t = m_logica.tabela();
    const QList<int> larguras = m_logica.larguras();
    m_grade->clear();
    m_grade->setColumnCount(t.colunas());
    m_grade->setHorizontalHeaderLabels(t.campos());
    m_grade->setRowCount(t.contagem());
    for (int c = 0; c < t.colunas(); ++c) {
        // A column is at least as wide as its header text plus 16 pixels; a missing width makes
        // value() return 0, so that minimum wins. E.g. 1200 twips gives 80 pixels, against a
        // header needing 60 + 16 = 76, so 80 is used.
        const int minima = m_grade->fontMetrics().horizontalAdvance(t.campos().at(c)) + 16;
        m_grade->setColumnWidth(c, std::max(larguras.value(c) / TwipsPorPixel, minima));
    }
    for (int l = 0; l < t.contagem(); ++l) {
        // The best column is fetched once per row; a value outside the column range shades no
        // cell.
        const int melhor = m_logica.colunaMelhor(l);
        for (int c = 0; c < t.colunas(); ++c) {
            auto* item = new QTableWidgetItem(t.valor(l, c).toString());
            // Codes and prices line up on the right.
            const bool numero = m_logica.todasAsFaixas() ? c > 0 : c != 1;
            if (numero)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == melhor)
                item->setBackground(CorMelhor);
            m_grade->setItem(l, c, item);
        }
    }
    // A column never narrower than what it shows (band texts, larger fonts).
    const QFontMetrics medida = m_grade->fontMetrics();
    // A second pass widens each column to its widest cell text plus 12 pixels; it never narrows a
    // column.
    for (int c = 0; c < t.colunas(); ++c) {
        int largura = m_grade->columnWidth(c);
        for (int l = 0; l < t.contagem(); ++l)
            largura = std::max(largura, medida.horizontalAdvance(t.valor(l, c).toString()) + 12);
        m_grade->setColumnWidth(c, largura);
    }
    // The legend only explains the all-bands result, so it stays hidden after a single-band
    // calculation.
    if (m_logica.todasAsFaixas())
        for (QLabel* l : m_legenda)
            l->show();
}

} // namespace quelta
