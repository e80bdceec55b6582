/*
 * The "Gráfico por Período" window. Its filter boxes are copied into the GrfPeriodo object
 * m_logica by leControles before each call into it. m_logica queries and holds the data, and the
 * window turns that data into a number table and into a chart drawn by DesenhoGrafico; a stacked
 * widget shows one or the other. carrega must run after construction: it fills the carriers, sets
 * the direction and dates, and generates the first chart, with m_carregando keeping the control
 * handlers quiet meanwhile. Printing renders the widget itself on a landscape page. Excel export
 * goes through suExcelGrafico. The outside hooks (progress, printer, status panel, file choice and
 * file opening) are each checked before use.
 */
#include "reports/ui/frmGrfPeriodo.h"

#include "app/Direitos.h"
#include "app/ui/frmProgress.h"
#include "app/ui/mdiPrincipal.h"
#include "data/Ambiente.h"
#include "data/Registros.h"
#include "data/ui/Edicao.h"
#include "data/ui/FrmConsGenerica.h"
#include "data/ui/Grade.h"
#include "reports/ExcelGrafico.h"
#include "reports/grafico/DesenhoGrafico.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace quelta {

using namespace graficos;

namespace {

const QString MontandoGrafico = QStringLiteral("Montando gráfico, aguarde...");
const QString ExportandoExcel = QStringLiteral(" Exportando gráfico para o Excel...");

// Past this many subjects the chart is built under the progress window.
constexpr int SeriesComProgresso = 100;

// A right-aligned caption for the filter grid.
QLabel* rotulo(const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The blue captions that open a lookup.
QLabel* rotuloConsulta(const QString& texto, const QString& nome, QWidget* pai)
{
    // The link only makes the label emit linkActivated on a click; the handler ignores the href.
    auto* l = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:#0000ff\">%1</a>").arg(texto), pai);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setCursor(Qt::PointingHandCursor);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return l;
}

// The object name matters: consulta passes it as the box that a lookup fills.
QLineEdit* caixa(const QString& nome, int largura, QWidget* pai)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(nome);
    c->setFixedWidth(largura);
    return c;
}

} // namespace

// m_logica is built from the environment's database, messages and clock. The two file callbacks
// get defaults here and are used only through their variables.
frmGrfPeriodo::frmGrfPeriodo(Ambiente& ambiente, OrdemGrade& ordem, QWidget* pai)
    : QWidget(pai), m_ambiente(ambiente), m_ordem(ordem),
      m_logica(ambiente.banco(), ambiente.mensagens(), ambiente.relogio())
{
    setObjectName(QStringLiteral("frmGrfPeriodo"));
    setWindowTitle(QStringLiteral("Gráfico por Período"));
    setWindowIcon(QIcon(QStringLiteral(":/icones/report II")));
    montaControles();
    // Suggests Gráfico.xlsx in the Documents folder, or in the home folder when Documents does not
    // exist. Cancelling returns an empty name, which exportaExcel treats as giving up.
    escolheArquivo = [this]() {
        QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QDir(pasta).exists())
            pasta = QDir::homePath();
        return QFileDialog::getSaveFileName(this, QStringLiteral("Exportar gráfico"),
                                            QDir(pasta).filePath(QStringLiteral("Gráfico.xlsx")),
                                            QStringLiteral("Pasta de trabalho do Excel (*.xlsx)"));
    };
    abreArquivo = [](const QString& arquivo) { QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); };
}

frmGrfPeriodo::~frmGrfPeriodo() = default;

void frmGrfPeriodo::montaControles()
{
    auto* geral = new QVBoxLayout(this);

    // Selection: two rows of boxes above the chart.
    auto* filtros = new QGridLayout;
    filtros->setHorizontalSpacing(8);
    auto* chamadas = new QGroupBox(QStringLiteral("Chamadas"), this);
    auto* lc = new QHBoxLayout(chamadas);
    m_saida = new QRadioButton(QStringLiteral("Saída"), chamadas);
    m_saida->setObjectName(QStringLiteral("OptSaida"));
    m_entrada = new QRadioButton(QStringLiteral("Entrada"), chamadas);
    m_entrada->setObjectName(QStringLiteral("OptEntrada"));
    m_chamada = new QComboBox(chamadas);
    m_chamada->setObjectName(QStringLiteral("cmbChamada"));
    m_chamada->setMinimumContentsLength(14);
    lc->addWidget(m_saida);
    lc->addWidget(m_entrada);
    lc->addWidget(m_chamada);
    // The call-direction group spans both filter rows in column 0.
    filtros->addWidget(chamadas, 0, 0, 2, 1);

    m_dtIni = caixa(QStringLiteral("txtDtIni"), 90, this);
    m_dtFim = caixa(QStringLiteral("txtDtFim"), 90, this);
    m_assunto = new QComboBox(this);
    m_assunto->setObjectName(QStringLiteral("cmbAssunto"));
    m_assunto->addItems(ItensAssunto());
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("cmbTipo"));
    m_tipo->addItems(ItensMedida());
    m_estilo = new QComboBox(this);
    m_estilo->setObjectName(QStringLiteral("Combograf1"));
    m_estilo->addItems(ItensEstilo());
    m_ramalIni = caixa(QStringLiteral("txtRamalini"), 70, this);
    m_ramalFim = caixa(QStringLiteral("txtRamalfim"), 70, this);
    m_setorIni = caixa(QStringLiteral("txtSetorini"), 70, this);
    m_setorFim = caixa(QStringLiteral("txtSetorfim"), 70, this);
    m_prestadora = new QComboBox(this);
    m_prestadora->setObjectName(QStringLiteral("cmbPrestadora"));
    m_prestadora->setMinimumContentsLength(16);
    m_sumariza = new QCheckBox(QStringLiteral("Agrupar"), this);
    m_sumariza->setObjectName(QStringLiteral("chkSumariza"));
    // Grouping starts checked, and leControles copies it into m_logica.agrupar.
    m_sumariza->setChecked(true);
    m_lblRamal = rotuloConsulta(QStringLiteral("Ramal:"), QStringLiteral("lblRamal"), this);
    m_lblSetor = rotuloConsulta(QStringLiteral("Setor:"), QStringLiteral("lblSetor"), this);

    // Puts two boxes side by side in a single grid cell with no margins.
    auto par = [this](QWidget* a, QWidget* b) {
        auto* w = new QWidget(this);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(a);
        l->addWidget(b);
        return w;
    };
    filtros->addWidget(rotulo(QStringLiteral("Período:"), this), 0, 1);
    filtros->addWidget(par(m_dtIni, m_dtFim), 0, 2);
    filtros->addWidget(rotulo(QStringLiteral("Assunto:"), this), 0, 3);
    filtros->addWidget(m_assunto, 0, 4);
    filtros->addWidget(rotulo(QStringLiteral("Totalizar por:"), this), 0, 5);
    filtros->addWidget(m_tipo, 0, 6);
    filtros->addWidget(m_estilo, 0, 7);
    filtros->addWidget(m_lblRamal, 1, 1);
    filtros->addWidget(par(m_ramalIni, m_ramalFim), 1, 2);
    filtros->addWidget(m_lblSetor, 1, 3);
    filtros->addWidget(par(m_setorIni, m_setorFim), 1, 4);
    filtros->addWidget(rotulo(QStringLiteral("Prestadora:"), this), 1, 5);
    filtros->addWidget(m_prestadora, 1, 6);
    filtros->addWidget(m_sumariza, 1, 7);
    // The empty column 8 takes the spare width, so columns 0 to 7 keep their natural size and sit
    // at the left.
    filtros->setColumnStretch(8, 1);
    geral->addLayout(filtros);

    // The chart, or the table of its numbers in its place.
    m_pilha = new QStackedWidget(this);
    // The chart is created without a parent; the QChartView it is handed to takes ownership of it.
    auto* grafico = new QChart;
    grafico->setAnimationOptions(QChart::NoAnimation);
    grafico->setBackgroundRoundness(0);
    m_vista = new QChartView(grafico, m_pilha);
    m_vista->setObjectName(QStringLiteral("grfPeriodo"));
    m_vista->setRenderHint(QPainter::Antialiasing);
    // A new style replaces every item: repaint the whole chart, not pieces of it.
    m_vista->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    m_vista->setMinimumSize(785, 323);
    // The chart is page 0 of the stack and the table page 1. mostraValores switches between them
    // by widget, not by index.
    m_grade = new QTableWidget(m_pilha);
    m_grade->setObjectName(QStringLiteral("GrdDados"));
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pilha->addWidget(m_vista);
    m_pilha->addWidget(m_grade);
    geral->addWidget(m_pilha, 1);
    LigaOrdenacao(m_grade, m_ordem);

    // Under the chart: the tool bar, the two display boxes and the detail label.
    m_rodape = new QWidget(this);
    auto* rodape = new QHBoxLayout(m_rodape);
    rodape->setContentsMargins(0, 0, 0, 0);
    m_barra = new QToolBar(m_rodape);
    m_barra->setObjectName(QStringLiteral("tbGRAF"));
    m_barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_barra->setIconSize(QSize(24, 24));
    // Icons come from the :/icones/ resources. The object name is what acao() later looks up.
    auto botao = [this](const QString& chave, const QString& imagem, const QString& texto) {
        QAction* a = m_barra->addAction(QIcon(QStringLiteral(":/icones/") + imagem), texto);
        a->setObjectName(chave);
        return a;
    };
    // As a child of the main window the frame around it closes too.
    connect(botao(QStringLiteral("back"), QStringLiteral("voltar"), QStringLiteral("  Voltar  ")),
            &QAction::triggered, this, [this] {
                if (auto* moldura = qobject_cast<QMdiSubWindow*>(parentWidget()))
                    moldura->close();
                else
                    close();
            });
    // Gerar re-reads every filter and queries again; changing the style alone only redraws.
    connect(botao(QStringLiteral("gerar"), QStringLiteral("gerar"), QStringLiteral("Gerar")),
            &QAction::triggered, this, &frmGrfPeriodo::gera);
    connect(botao(QStringLiteral("print"), QStringLiteral("print"), QStringLiteral("Imprimir")),
            &QAction::triggered, this, &frmGrfPeriodo::imprime);
    QAction* excel = botao(QStringLiteral("excel"), QStringLiteral("excel"), QStringLiteral("Excel"));
    excel->setToolTip(QStringLiteral("Exporta gráfico para excel"));
    connect(excel, &QAction::triggered, this, &frmGrfPeriodo::exportaExcel);
    rodape->addWidget(m_barra);
    auto* exibicao = new QVBoxLayout;
    m_legenda = new QCheckBox(QStringLiteral("Visualizar Legenda"), m_rodape);
    m_legenda->setObjectName(QStringLiteral("chkLegenda"));
    m_dados = new QCheckBox(QStringLiteral("Visualizar Valores"), m_rodape);
    m_dados->setObjectName(QStringLiteral("chkDados"));
    exibicao->addWidget(m_legenda);
    exibicao->addWidget(m_dados);
    rodape->addLayout(exibicao);
    // gera resets this label, and DesenhoGrafico writes its texts here through the callback passed
    // in desenha.
    m_detalhe = new QLabel(GrfPeriodo::DetalheInicial, m_rodape);
    m_detalhe->setObjectName(QStringLiteral("lblDetalhe"));
    QFont negrito = m_detalhe->font();
    negrito.setBold(true);
    m_detalhe->setFont(negrito);
    // Hidden while the legend shows, without moving the boxes beside it.
    QSizePolicy politica = m_detalhe->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    m_detalhe->setSizePolicy(politica);
    rodape->addWidget(m_detalhe, 1);
    geral->addWidget(m_rodape);

    // Date boxes: digits only, the slashes gone while editing, completed on leaving.
    for (QLineEdit* d : {m_dtIni, m_dtFim}) {
        // Without the filter, eventFilter would not see the focus and key events of the date
        // boxes.
        d->installEventFilter(this);
        LigaSelecionaTexto(d);
        LigaValidaData(d, m_ambiente.mensagens(), m_ambiente.relogio());
    }
    for (QLineEdit* c : {m_ramalIni, m_ramalFim, m_setorIni, m_setorFim}) {
        LigaSelecionaTexto(c);
        LigaLimpaNumero(c);
    }

    // Switching direction fires toggled on both buttons; only the newly checked one acts, so
    // escolheSentido runs once per switch. While carrega runs, both are ignored.
    connect(m_saida, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado && !m_carregando)
            escolheSentido(false);
    });
    connect(m_entrada, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado && !m_carregando)
            escolheSentido(true);
    });
    // A new style redraws from the data already held, without a new query.
    connect(m_estilo, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando)
            desenha();
    });
    connect(m_legenda, &QCheckBox::toggled, this, &frmGrfPeriodo::mostraLegenda);
    connect(m_dados, &QCheckBox::toggled, this, &frmGrfPeriodo::mostraValores);
    for (QLabel* l : {m_lblRamal, m_lblSetor})
        connect(l, &QLabel::linkActivated, this, [this, l] { consulta(l == m_lblRamal); });
    // Starts with the legend hidden and the detail label shown, matching the unchecked legend box.
    mostraLegenda(false);
}

QAction* frmGrfPeriodo::acao(const QString& chave) const
{
    // Returns null when no action has that name; callers check for it.
    return m_barra->findChild<QAction*>(chave);
}

QChart* frmGrfPeriodo::grafico() const
{
    return m_vista->chart();
}

QLineEdit* frmGrfPeriodo::alvoConsulta(bool ramal) const
{
    QLineEdit* inicio = ramal ? m_ramalIni : m_setorIni;
    QLineEdit* fim = ramal ? m_ramalFim : m_setorFim;
    // vaiParaInicio decides from the start box's text whether the lookup fills the start box or
    // the end box.
    return GrfPeriodo::vaiParaInicio(inicio->text()) ? inicio : fim;
}

void frmGrfPeriodo::consulta(bool ramal)
{
    // The window's name and the target box's name go into the lookup request, so its result can be
    // written back into that box.
    const QString alvo = alvoConsulta(ramal)->objectName();
    PedidoConsulta pedido =
        ramal ? Consultas::Ramais(objectName(), alvo) : Consultas::Setores(objectName(), alvo);
    FrmConsGenerica::consulta(pedido, m_ambiente, m_ordem, this);
}

void frmGrfPeriodo::carrega()
{
    // With the flag set, checking "Saída" below does not trigger escolheSentido through its
    // handler. escolheSentido is called directly once the flag is cleared.
    m_carregando = true;
    QList<std::pair<int, QString>> prestadoras;
    // A failed carrier query is reported, the combo stays empty and loading carries on. With an
    // empty combo, currentData().toInt() in leControles gives 0.
    if (ErroBanco e = m_logica.prestadoras(&prestadoras))
        m_ambiente.TrataErro(QStringLiteral("frmGrfPeriodo - Form_Load"), e);
    m_prestadora->clear();
    for (const auto& [codigo, nome] : prestadoras)
        m_prestadora->addItem(nome, codigo);
    m_saida->setChecked(true);
    m_carregando = false;
    escolheSentido(false);
    // abre runs after the direction is chosen. Its dates and subject are then copied to the boxes,
    // and the first chart is generated.
    m_logica.abre();
    m_dtIni->setText(m_logica.dtIni);
    m_dtFim->setText(m_logica.dtFim);
    m_assunto->setCurrentText(m_logica.assunto);
    gera();
}

void frmGrfPeriodo::escolheSentido(bool entrada)
{
    // Copies the screen into m_logica first, so the logic switches direction from the current
    // filters.
    leControles();
    if (ErroBanco e = m_logica.escolheSentido(entrada))
        m_ambiente.TrataErro(QStringLiteral("frmGrfPeriodo - OptEntrada_Click"), e);
    preencheChamada();
    m_dtIni->setText(m_logica.dtIni);
    m_dtFim->setText(m_logica.dtFim);
    // Incoming calls have no carrier.
    if (entrada)
        m_prestadora->setCurrentIndex(0);
    m_prestadora->setEnabled(!entrada);
    // Also greys out the carrier subject for incoming calls. If the text is not found, findText
    // gives -1, item(-1) is null, and nothing changes.
    const int prestadora = m_assunto->findText(TextoAssunto(Assunto::Prestadora));
    if (auto* modelo = qobject_cast<QStandardItemModel*>(m_assunto->model()))
        if (QStandardItem* item = modelo->item(prestadora))
            item->setEnabled(!entrada);
    m_assunto->setCurrentText(m_logica.assunto);
}

void frmGrfPeriodo::preencheChamada()
{
    // The clear and refill emit no index-change signals.
    const QSignalBlocker bloqueio(m_chamada);
    m_chamada->clear();
    // The choice of call types depends on the direction held in m_logica.
    m_chamada->addItems(ItensChamada(m_logica.entrada));
    m_chamada->setCurrentText(m_logica.chamada);
}

void frmGrfPeriodo::leControles()
{
    // Every filter is copied, so any call into m_logica that reads them must come after this.
    m_logica.entrada = m_entrada->isChecked();
    m_logica.chamada = m_chamada->currentText();
    m_logica.dtIni = m_dtIni->text();
    m_logica.dtFim = m_dtFim->text();
    m_logica.assunto = m_assunto->currentText();
    m_logica.tipo = m_tipo->currentText();
    m_logica.estilo = m_estilo->currentText();
    m_logica.ramalIni = m_ramalIni->text();
    m_logica.ramalFim = m_ramalFim->text();
    m_logica.setorIni = m_setorIni->text();
    m_logica.setorFim = m_setorFim->text();
    m_logica.prestadora = m_prestadora->currentData().toInt();
    m_logica.agrupar = m_sumariza->isChecked();
}

void frmGrfPeriodo::gera()
{
    leControles();
    // Cancelado leaves the screen untouched. For any other result the dates are copied back,
    // because the logic may have adjusted them.
    const GrfPeriodo::Geracao g = m_logica.gera();
    if (g == GrfPeriodo::Geracao::Cancelado)
        return;
    m_dtIni->setText(m_logica.dtIni);
    m_dtFim->setText(m_logica.dtFim);
    // A failure is only logged; the table and chart are still refreshed from whatever data
    // m_logica holds.
    if (g == GrfPeriodo::Geracao::Falhou)
        m_ambiente.erros().GravaLog(GrfPeriodo::FalhaGrafico + QStringLiteral(": ") +
                                    m_logica.erro().descricao);
    m_detalhe->setText(GrfPeriodo::DetalheInicial);
    preencheGrade();
    desenha();
}

void frmGrfPeriodo::desenha()
{
    const DadosGrafico& dados = m_logica.dados();
    // A style text that EstiloDeTexto does not recognise falls back to bars.
    const Estilo estilo = EstiloDeTexto(m_estilo->currentText()).value_or(Estilo::Barra);
    // The progress window is used only when the hook is set and there are more than 100 series.
    // For example, 101 series show it and 100 do not.
    const bool comProgresso = progresso && dados.series.size() > SeriesComProgresso;
    if (comProgresso)
        progresso->inicia(MontandoGrafico, QString(), 100);
    DesenhoGrafico::monta(grafico(), dados, estilo, m_legenda->isChecked(),
                          [this](const QString& r) { m_detalhe->setText(r); });
    // An empty chart says why it is empty.
    grafico()->setTitle(dados.semSeries() && !dados.linhas.isEmpty() ? GrfPeriodo::SemDados : QString());
    if (comProgresso)
        progresso->termina();
}

void frmGrfPeriodo::preencheGrade()
{
    // The table's string cells are turned into the variant rows that Registros takes.
    const TabelaGrafico t = MontaTabela(m_logica.dados());
    QList<QVariantList> linhas;
    for (const QStringList& l : t.linhas) {
        QVariantList v;
        for (const QString& c : l)
            v << c;
        linhas << v;
    }
    // Clearing rows and columns first means PreencherGrid with Cabecalho::Monta builds the headers
    // from scratch.
    m_grade->clear();
    m_grade->setRowCount(0);
    m_grade->setColumnCount(0);
    PreencherGrid(Registros(t.cabecalho, linhas), m_grade, Cabecalho::Monta, m_ambiente.mensagens());
    // When no column was made, the headers are set directly so that an empty table still shows
    // them.
    if (m_grade->columnCount() == 0) {
        m_grade->setColumnCount(int(t.cabecalho.size()));
        m_grade->setHorizontalHeaderLabels(t.cabecalho);
    }
    m_grade->resizeColumnsToContents();
    // Column 1 is hidden or shown according to nomeOculto, but only when it exists.
    if (m_grade->columnCount() > 1)
        m_grade->setColumnHidden(1, t.nomeOculto);
    // The per-day columns are numbers: right-aligned like any total.
    for (int r = 0; r < m_grade->rowCount(); ++r)
        for (int c = 2; c < m_grade->columnCount(); ++c)
            if (QTableWidgetItem* item = m_grade->item(r, c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void frmGrfPeriodo::mostraValores(bool visiveis)
{
    // The print action is disabled while the table is showing.
    m_pilha->setCurrentWidget(visiveis ? static_cast<QWidget*>(m_grade) : m_vista);
    if (QAction* a = acao(QStringLiteral("print")))
        a->setEnabled(!visiveis);
}

void frmGrfPeriodo::mostraLegenda(bool visivel)
{
    // The legend and the detail label are never shown together.
    grafico()->legend()->setVisible(visivel);
    m_detalhe->setVisible(!visivel);
}

bool frmGrfPeriodo::imprime()
{
    QPrinter proprio;
    // The printer shared through the hook is used when set; otherwise a local one that lives only
    // for this call.
    QPrinter* destino = impressora ? impressora : &proprio;
    // Without a printer to send it to, the user picks one (or a PDF file).
    if (destino->outputFileName().isEmpty() && destino->printerName().isEmpty()) {
        QPrintDialog dialogo(destino, this);
        if (dialogo.exec() != QDialog::Accepted)
            return false;
    }
    // Everything changed from here on is put back after painting: the orientation, the footer, the
    // Agrupar box, the palette, the background fill and the chart height.
    const QPageLayout::Orientation antes = destino->pageLayout().orientation();
    destino->setPageOrientation(QPageLayout::Landscape);
    // Only the selection and the chart, on white.
    m_rodape->hide();
    m_sumariza->hide();
    const QPalette paleta = palette();
    const bool fundo = autoFillBackground();
    QPalette branca = paleta;
    branca.setColor(QPalette::Window, Qt::white);
    setPalette(branca);
    setAutoFillBackground(true);
    const int alturaAntes = m_vista->minimumHeight();
    m_vista->setMinimumHeight(381);
    // Activating the layout makes the hidden widgets and the new minimum height take effect before
    // rendering.
    layout()->activate();

    QPainter pintor;
    bool ok = pintor.begin(destino);
    if (ok) {
        const QRectF pagina = destino->pageLayout().paintRectPixels(destino->resolution());
        const QSize tamanho = size();
        // The smaller ratio keeps the whole widget on the page. For a 1000×700 page and an 800×700
        // widget, the ratios are 1.25 and 1.0, so the scale is 1.0.
        const double escala = std::min(pagina.width() / tamanho.width(), pagina.height() / tamanho.height());
        pintor.scale(escala, escala);
        render(&pintor, QPoint(), QRegion(), QWidget::DrawChildren);
        ok = pintor.end();
    }

    destino->setPageOrientation(antes);
    m_vista->setMinimumHeight(alturaAntes);
    setAutoFillBackground(fundo);
    setPalette(paleta);
    m_sumariza->show();
    m_rodape->show();
    raise();
    // ok is false when the painter could not begin or end on the printer.
    if (!ok)
        m_ambiente.mensagens().mostra(GrfPeriodo::FalhaGrafico, Mensagens::Icone::Erro);
    return ok;
}

bool frmGrfPeriodo::exportaExcel()
{
    // With no file hook, or a cancelled choice, nothing is exported and the method returns false.
    const QString arquivo = escolheArquivo ? escolheArquivo() : QString();
    if (arquivo.isEmpty())
        return false;
    // The panel shows the port's state the rest of the time: it comes back after.
    const QString status = lePainel ? lePainel() : QString();
    if (defineStatus)
        defineStatus(ExportandoExcel);
    m_ambiente.mensagens().ocupado(true);
    const ErroBanco e =
        suExcelGrafico(m_logica.dados(), m_logica.tituloExcel(), m_logica.orientacao(),
                       EstiloDeTexto(m_estilo->currentText()).value_or(Estilo::Barra), arquivo, progresso);
    // The busy state and the panel are restored before any error is handled, so an error message
    // appears with the window no longer marked busy.
    m_ambiente.mensagens().ocupado(false);
    if (defineStatus)
        defineStatus(status);
    if (e) {
        m_ambiente.TrataErro(QStringLiteral("suExcelGrafico"), e);
        return false;
    }
    // The file is opened only after a successful export.
    if (abreArquivo)
        abreArquivo(arquivo);
    return true;
}

bool frmGrfPeriodo::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* data = qobject_cast<QLineEdit*>(objeto);
    // Only the two date boxes are handled here; every other object goes to the base class.
    if (data && (data == m_dtIni || data == m_dtFim)) {
        if (evento->type() == QEvent::FocusIn) {
            // On entering a date box every slash is dropped, so only the digits are edited.
            data->setText(data->text().remove(QLatin1Char('/')));
        } else if (evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            const QString t = tecla->text();
            // Digits, backspace and the keys that move or leave; nothing else is typed.
            if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit())
                return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmGrfPeriodo::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The window is placed only on its first show; later shows keep wherever the user left it.
    if (m_posicionada)
        return;
    m_posicionada = true;
    // At the top left of the main window's area; maximised when that area is wide.
    QTimer::singleShot(0, this, [this] {
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (!sub)
            return;
        sub->move(0, 0);
        // The threshold 12120 / 15 is 808 by integer division.
        if (sub->mdiArea() && sub->mdiArea()->width() > 12120 / 15)
            sub->showMaximized();
        else
            sub->adjustSize();
    });
}

void frmGrfPeriodo::registra(mdiPrincipal& principal)
{
    // The factory makes a new window for each call. It captures principal by reference, so the
    // main window must outlive the registration and the windows.
    principal.registraJanela(Entrada::Graficos, [&principal]() -> QWidget* {
        auto* janela = new frmGrfPeriodo(principal.ambiente(), principal.ordemGrade());
        janela->progresso = &principal.progresso();
        janela->impressora = &principal.impressora();
        janela->defineStatus = [&principal](const QString& t) { principal.definePainel2(t); };
        janela->lePainel = [&principal]() {
            // Returns empty text when there is no panel 2.
            return principal.painel(2) ? principal.painel(2)->text() : QString();
        };
        // carrega runs before the window is returned, so it arrives already filled and with its
        // first chart drawn.
        janela->carrega();
        return janela;
    });
}

} // namespace quelta
