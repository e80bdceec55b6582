/*
 * Builds the call-maintenance window: two tool bars whose actions drive a ManutencaoChamadas
 * object, and two tabs, one for incoming and one for outgoing calls, each with line edits, blue
 * lookup captions and a grid. The logic holds the state: typing pushes text into it, and
 * sincroniza pulls everything back, reloading a grid whose generation number changed, rewriting
 * boxes, moving the current row, enabling buttons and placing focus. The flags m_sincronizando and
 * m_carregando stop the widgets' own change signals from feeding these updates back into the
 * logic. Every tool bar action, tab switch and row choice ends in sincroniza.
 */
#include "tools/ui/frmChamadas.h"

#include "data/Ambiente.h"
#include "data/ui/Edicao.h"
#include "data/ui/FrmConsGenerica.h"
#include "data/ui/Grade.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta {

namespace {

// Column widths from the logic are in twips; 15 twips make one pixel.
constexpr int TwipsPorPixel = 15;
using Pesquisa = ManutencaoChamadas::Pesquisa;

// Creates a fixed tool bar with 24-pixel icons and the text under each icon.
QToolBar* barra(QWidget* pai, const QString& nome)
{
    auto* b = new QToolBar(pai);
    b->setObjectName(nome);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(24, 24));
    b->setMovable(false);
    return b;
}

} // namespace

frmChamadas::frmChamadas(Ambiente& ambiente, OrdemGrade& ordem, Progresso* progresso, QWidget* pai)
    : QWidget(pai), m_logica(ambiente.banco(), ambiente.erros()), m_ambiente(ambiente), m_ordem(ordem),
      m_progresso(progresso)
{
    setObjectName(ManutencaoChamadas::Janela);
    setWindowTitle(QStringLiteral("Manutenção de Chamadas"));

    QToolBar* primeira = barra(this, QStringLiteral("tbrPrimeira"));
    QToolBar* segunda = barra(this, QStringLiteral("tbrSegunda"));
    const struct
    {
        QToolBar* barra;
        const char* chave;
        const char* texto;
        const char* imagem;
    } botoes[] = {
        {primeira, "back", "  Voltar  ", "voltar"},       {primeira, "search", " Pesquisa ", "search III"},
        {segunda, "insert", "  Incluir  ", "diskette I"}, {segunda, "update", "  Alterar  ", "pens"},
        {segunda, "delete", "  Excluir   ", "trash can"}, {segunda, "cancel", "  Cancelar   ", "safe"}};
    // Each action is stored under its key, which is also its object name, so later code and
    // botao() find it in m_botoes; icons come from the ":/icones/" resource prefix.
    for (const auto& b : botoes) {
        QAction* a = b.barra->addAction(QIcon(QStringLiteral(":/icones/") + QString::fromLatin1(b.imagem)),
                                        QString::fromUtf8(b.texto));
        a->setObjectName(QString::fromLatin1(b.chave));
        m_botoes.insert(a->objectName(), a);
    }
    connect(m_botoes.value(QStringLiteral("back")), &QAction::triggered, this, [this] { FechaForm(this); });
    // Search and cancel act on the tab shown, then resync the whole window.
    connect(m_botoes.value(QStringLiteral("search")), &QAction::triggered, this, [this] {
        m_logica.pesquisa(abaAtual());
        sincroniza();
    });
    connect(m_botoes.value(QStringLiteral("insert")), &QAction::triggered, this,
            [this] { executa(ManutencaoChamadas::Inclui); });
    connect(m_botoes.value(QStringLiteral("update")), &QAction::triggered, this,
            [this] { executa(ManutencaoChamadas::Altera); });
    connect(m_botoes.value(QStringLiteral("delete")), &QAction::triggered, this,
            [this] { executa(ManutencaoChamadas::Exclui); });
    connect(m_botoes.value(QStringLiteral("cancel")), &QAction::triggered, this, [this] {
        m_logica.limpa(abaAtual());
        sincroniza();
    });

    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("ssTabChamadas"));
    m_abas->addTab(montaAba(Aba::Entrada), QStringLiteral("Chamadas de Entrada"));
    m_abas->addTab(montaAba(Aba::Saida), QStringLiteral("Chamadas de Saída"));
    // A tab switch resyncs so the buttons reflect the tab now shown.
    connect(m_abas, &QTabWidget::currentChanged, this, [this] { sincroniza(); });

    auto* barras = new QHBoxLayout;
    barras->addWidget(primeira);
    barras->addWidget(segunda);
    barras->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barras);
    layout->addWidget(m_abas, 1);

    // Preferred width = the incoming grid's column widths + 60, at most 1200; height = the
    // layout's hint + 12 rows, at most 780. E.g. columns totalling 1000 give 1060 pixels.
    int larguraGrade = 0;
    for (int c = 0; c < m_grades[Aba::Entrada]->columnCount(); ++c)
        larguraGrade += m_grades[Aba::Entrada]->columnWidth(c);
    const int altura = layout->sizeHint().height() + 12 * m_grades[0]->verticalHeader()->defaultSectionSize();
    m_tamanho = QSize(std::min(larguraGrade + 60, 1200), std::min(altura, 780));
    resize(m_tamanho);
    // The first sync loads the state without moving the focus.
    sincroniza(false);
}

// ---- building ---------------------------------------------------------------

QLineEdit* frmChamadas::criaCaixa(Aba aba, Campo campo, QWidget* pai)
{
    // Length limit and read-only state come from the logic per field; read-only boxes also refuse
    // focus.
    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(ManutencaoChamadas::nomeCaixa(aba, campo));
    caixa->setMaxLength(ManutencaoChamadas::tamanho(campo));
    if (ManutencaoChamadas::somenteLeitura(campo)) {
        caixa->setReadOnly(true);
        caixa->setFocusPolicy(Qt::NoFocus);
    }
    // Numeric fields get LigaLimpaNumero and right alignment, the cost field its value key filter,
    // and the trunk name LigaMaiusculas.
    switch (campo) {
    case Campo::Ramal:
    case Campo::Setor:
    case Campo::Tronco:
    case Campo::Local:
    case Campo::Duracao:
        LigaLimpaNumero(caixa);
        caixa->setAlignment(Qt::AlignRight);
        break;
    case Campo::Custo:
        LigaFiltraTeclaValor(caixa);
        caixa->setAlignment(Qt::AlignRight);
        break;
    case Campo::NomeTronco:
        LigaMaiusculas(caixa);
        break;
    default:
        break;
    }
    LigaSelecionaTexto(caixa);
    // Typing is forwarded to the logic except while sincroniza is writing the text, so its own
    // setText does not echo back.
    connect(caixa, &QLineEdit::textChanged, this, [this, aba, campo](const QString& t) {
        if (!m_sincronizando)
            m_logica.defineTexto(aba, campo, t);
    });
    // Width comes from the length limit capped at 34: average char width × (n + 2) + 14. E.g. a
    // limit of 10 gives 12 average chars + 14 pixels. Read-only boxes may grow beyond it; editable
    // ones are fixed.
    const int n = std::min(ManutencaoChamadas::tamanho(campo), 34);
    const int w = caixa->fontMetrics().averageCharWidth() * (n + 2) + 14;
    if (ManutencaoChamadas::somenteLeitura(campo))
        caixa->setMinimumWidth(w);
    else
        caixa->setFixedWidth(w);
    // Stored by field so sincroniza can walk every field; a slot never created stays null and is
    // skipped there.
    m_caixas[aba][campo] = caixa;
    return caixa;
}

QLabel* frmChamadas::criaRotulo(Aba aba, const QString& texto, Pesquisa pesquisa, QWidget* pai)
{
    // A caption that opens a lookup: a link in look and pointer.
    auto* rotulo = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:#0000ff\">%1</a>").arg(texto), pai);
    rotulo->setCursor(Qt::PointingHandCursor);
    // Object name is "lbl", the lookup's title, then "ent" or "sai" for the tab.
    const QString titulo = ManutencaoChamadas::consulta(aba, pesquisa).titulo;
    rotulo->setObjectName(QStringLiteral("lbl%1%2").arg(titulo, aba == Aba::Entrada ? QStringLiteral("ent")
                                                                                      : QStringLiteral("sai")));
    rotulo->setToolTip(QStringLiteral("Consulta ") + titulo);
    connect(rotulo, &QLabel::linkActivated, this, [this, aba, pesquisa] { consulta(aba, pesquisa); });
    // Stored per tab and lookup kind for rotuloConsulta.
    m_rotulos[aba][int(pesquisa)] = rotulo;
    return rotulo;
}

QWidget* frmChamadas::montaAba(Aba aba)
{
    auto* pagina = new QWidget(this);
    auto* moldura = new QGroupBox(QStringLiteral("Dados da Linha"), pagina);
    moldura->setObjectName(aba == Aba::Entrada ? QStringLiteral("fraEntrada") : QStringLiteral("fraSaida"));
    auto* g = new QGridLayout(moldura);
    // Places a caption at grid column 2 × coluna and its box just right of it, spanning 2 ×
    // colunas − 1 columns; e.g. colunas 4 makes the box span columns 1 to 7. A QLabel caption
    // becomes the box's buddy.
    const auto par = [&](QWidget* rotulo, QWidget* caixa, int linha, int coluna, int colunas = 1) {
        if (auto* l = qobject_cast<QLabel*>(rotulo))
            l->setBuddy(caixa);
        g->addWidget(rotulo, linha, 2 * coluna);
        g->addWidget(caixa, linha, 2 * coluna + 1, 1, 2 * colunas - 1, Qt::AlignLeft);
    };
    const auto texto = [&](const QString& t) { return new QLabel(t, moldura); };
    // A code box beside its name box, with the name taking the spare width.
    const auto comNome = [&](Campo codigo, Campo nome) {
        auto* celula = new QWidget(moldura);
        auto* h = new QHBoxLayout(celula);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(criaCaixa(aba, codigo, celula));
        h->addWidget(criaCaixa(aba, nome, celula), 1);
        return celula;
    };

    par(criaRotulo(aba, QStringLiteral("Ramal"), Pesquisa::Ramais, moldura), criaCaixa(aba, Campo::Ramal, moldura),
        0, 0);
    par(texto(QStringLiteral("Telefone")), criaCaixa(aba, Campo::Telefone, moldura), 0, 1);
    par(texto(QStringLiteral("Data")), criaCaixa(aba, Campo::Data, moldura), 0, 2);
    par(texto(QStringLiteral("Hora")), criaCaixa(aba, Campo::Hora, moldura), 0, 3);
    par(texto(QStringLiteral("Duração")), criaCaixa(aba, Campo::Duracao, moldura), 1, 0);
    par(texto(QStringLiteral("Custo")), criaCaixa(aba, Campo::Custo, moldura), 1, 1);
    // Only the incoming tab has the Atendida combo, so there is a single m_atendida; it exists
    // once both tabs are built, before any sincroniza.
    if (aba == Aba::Entrada) {
        m_atendida = new QComboBox(moldura);
        m_atendida->setObjectName(ManutencaoChamadas::CaixaAtendida);
        m_atendida->addItems(ManutencaoChamadas::ItensAtendida);
        // Index changes reach the logic only when the user makes them, not during a sync.
        connect(m_atendida, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (!m_sincronizando)
                m_logica.defineAtendida(i);
        });
        par(texto(QStringLiteral("Atendida")), m_atendida, 1, 2);
    }
    par(criaRotulo(aba, QStringLiteral("Setor"), Pesquisa::Setores, moldura),
        comNome(Campo::Setor, Campo::NomeSetor), 2, 0, 4);
    auto* tronco = new QWidget(moldura);
    {
        auto* h = new QHBoxLayout(tronco);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(criaCaixa(aba, Campo::Tronco, tronco));
        h->addWidget(new QLabel(QStringLiteral("Nome"), tronco));
        h->addWidget(criaCaixa(aba, Campo::NomeTronco, tronco), 1);
    }
    par(texto(QStringLiteral("Tronco")), tronco, 3, 0, 4);
    par(criaRotulo(aba, QStringLiteral("Local"), Pesquisa::Locais, moldura), comNome(Campo::Local, Campo::NomeLocal),
        4, 0, 4);
    // Column 7 stretches and absorbs any extra width.
    g->setColumnStretch(7, 1);

    montaGrade(aba, pagina);
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(moldura);
    v->addWidget(m_grades[aba], 1);
    return pagina;
}

void frmChamadas::montaGrade(Aba aba, QWidget* pai)
{
    const QList<ManutencaoChamadas::Coluna> colunas = ManutencaoChamadas::colunas(aba);
    // Columns, titles and widths come from the logic; each width is the larger of the converted
    // twips and the header text plus 16 pixels.
    auto* grade = new QTableWidget(0, int(colunas.size()), pai);
    grade->setObjectName(ManutencaoChamadas::Grade);
    QStringList titulos;
    for (const auto& c : colunas)
        titulos << c.titulo;
    grade->setHorizontalHeaderLabels(titulos);
    for (int c = 0; c < colunas.size(); ++c)
        grade->setColumnWidth(c, std::max(colunas.at(c).largura / TwipsPorPixel,
                                          grade->fontMetrics().horizontalAdvance(colunas.at(c).titulo) + 16));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setAlternatingRowColors(true);
    grade->verticalHeader()->setVisible(false);
    grade->horizontalHeader()->setHighlightSections(false);
    // Both grids share the same sort order object.
    LigaOrdenacao(grade, m_ordem);
    // A click takes the row with clique true. Keyboard moves take it without, and are ignored
    // while loading or syncing or when the row did not change, so setCurrentCell inside sincroniza
    // does not re-enter.
    connect(grade, &QTableWidget::cellClicked, this, [this, aba](int linha) { toma(aba, linha, true); });
    connect(grade, &QTableWidget::currentCellChanged, this, [this, aba](int linha, int, int anterior) {
        if (!m_carregando && !m_sincronizando && linha >= 0 && linha != anterior)
            toma(aba, linha, false);
    });
    m_grades[aba] = grade;
}

// ---- behaviour --------------------------------------------------------------

frmChamadas::Aba frmChamadas::abaAtual() const
{
    // Before the tab widget exists, or on its first tab, the incoming tab is assumed.
    return m_abas && m_abas->currentIndex() == 1 ? Aba::Saida : Aba::Entrada;
}

QLabel* frmChamadas::rotuloConsulta(Aba aba, Pesquisa pesquisa) const
{
    return m_rotulos[aba][int(pesquisa)];
}

int frmChamadas::registroDaLinha(Aba aba, int linha) const
{
    // The record index lives in column 0's UserRole, set by recarregaGrade; a row without that
    // item gives -1.
    const QTableWidgetItem* item = m_grades[aba]->item(linha, 0);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void frmChamadas::consulta(Aba aba, Pesquisa pesquisa)
{
    PedidoConsulta pedido = ManutencaoChamadas::consulta(aba, pesquisa);
    FrmConsGenerica::consulta(pedido, m_ambiente, m_ordem, this);
}

void frmChamadas::toma(Aba aba, int linha, bool clique)
{
    QTableWidget* grade = m_grades[aba];
    // An empty grid or a negative row is ignored.
    if (grade->rowCount() == 0 || linha < 0)
        return;
    m_logica.tomaLinha(aba, registroDaLinha(aba, linha), clique);
    if (clique) {
        grade->clearSelection();
        grade->selectRow(linha);
    }
    // Only a click moves the focus after the sync.
    sincroniza(clique);
}

void frmChamadas::recarregaGrade(Aba aba)
{
    // While loading, currentCellChanged is ignored. Recording the generation lets sincroniza
    // reload only when the logic's data has changed.
    m_carregando = true;
    m_geracoes[aba] = m_logica.geracao(aba);
    QTableWidget* grade = m_grades[aba];
    if (m_logica.registros(aba).vazio()) {
        grade->clearSelection();
        grade->setRowCount(0);
    } else {
        PreencherGrid(m_logica.exibicao(aba), grade, Cabecalho::Mantem, m_ambiente.mensagens(), m_progresso,
                      QStringLiteral("Carregando Chamadas selecionadas..."));
        const QList<ManutencaoChamadas::Coluna> colunas = ManutencaoChamadas::colunas(aba);
        // Each column fits its content between the minimum and max(minimum, 320); e.g. minimum 80
        // and content 500 gives 320, while a minimum of 400 gives 400.
        for (int c = 0; c < colunas.size() && c < grade->columnCount(); ++c) {
            const int minima = std::max(colunas.at(c).largura / TwipsPorPixel,
                                        grade->fontMetrics().horizontalAdvance(colunas.at(c).titulo) + 16);
            grade->setColumnWidth(
                c, std::clamp(static_cast<QAbstractItemView*>(grade)->sizeHintForColumn(c), minima,
                              std::max(minima, 320)));
        }
        // A row's position at load time becomes its record index, read back by registroDaLinha.
        for (int l = 0; l < grade->rowCount(); ++l)
            if (QTableWidgetItem* item = grade->item(l, 0))
                item->setData(Qt::UserRole, l);
    }
    m_carregando = false;
}

void frmChamadas::sincroniza(bool comFoco)
{
    // The previous flag is restored at the end, so a nested call leaves the outer guard on and
    // only the outermost call moves the focus.
    const bool antes = m_sincronizando;
    m_sincronizando = true;
    for (Aba aba : {Aba::Entrada, Aba::Saida}) {
        if (m_logica.geracao(aba) != m_geracoes[aba])
            recarregaGrade(aba);
        for (int c = 0; c < ManutencaoChamadas::NumeroCampos; ++c) {
            QLineEdit* caixa = m_caixas[aba][c];
            const QString t = m_logica.texto(aba, Campo(c));
            // Only text that differs is rewritten, so boxes already in step are left untouched.
            if (caixa && caixa->text() != t)
                caixa->setText(t);
        }
        const int linha = m_logica.linhaAtual(aba);
        // linhaAtual is a record index, matched against the stored indexes rather than against
        // grid row numbers.
        if (linha >= 0)
            for (int l = 0; l < m_grades[aba]->rowCount(); ++l)
                if (registroDaLinha(aba, l) == linha && m_grades[aba]->currentRow() != l) {
                    m_grades[aba]->setCurrentCell(l, 0);
                    m_grades[aba]->selectRow(l);
                }
    }
    m_atendida->setCurrentIndex(m_logica.atendida());
    // Button states follow the tab shown.
    const ManutencaoChamadas::Botoes& b = m_logica.botoes(abaAtual());
    m_botoes.value(QStringLiteral("search"))->setEnabled(b.pesquisa);
    m_botoes.value(QStringLiteral("insert"))->setEnabled(b.inclui);
    m_botoes.value(QStringLiteral("update"))->setEnabled(b.altera);
    m_botoes.value(QStringLiteral("delete"))->setEnabled(b.exclui);
    m_botoes.value(QStringLiteral("cancel"))->setEnabled(b.cancela);
    m_sincronizando = antes;
    if (antes || !comFoco)
        return;
    // The focus name is either the grid marker, the Atendida combo's name, or a line edit's object
    // name.
    const QString& foco = m_logica.foco();
    if (foco == ManutencaoChamadas::Grade)
        m_grades[abaAtual()]->setFocus();
    else if (foco == ManutencaoChamadas::CaixaAtendida)
        m_atendida->setFocus();
    else if (auto* w = findChild<QLineEdit*>(foco))
        w->setFocus();
}

void frmChamadas::executa(ManutencaoChamadas::Operacao operacao)
{
    const Aba aba = abaAtual();
    // The operation runs on the tab shown, then the window resyncs from the logic.
    m_logica.execManutencao(aba, operacao);
    sincroniza();
    // After a delete the pointer rests on the grid's first row, which is taken.
    if (operacao == ManutencaoChamadas::Exclui && m_logica.temChave(aba))
        QCursor::setPos(m_grades[aba]->mapToGlobal(QPoint(0, 50)));
}

} // namespace quelta
