/*
 * Maintains carriers and their rate tables: a tree of carriers on the left, each with four service
 * nodes, and a stack of frames on the right holding the boxes and grids of the chosen node. Every
 * decision is delegated to `m_logica`, and the widgets only carry strings between it and the
 * screen. A node's key string goes to `m_logica.clicaNo`, and the returned `Selecao` picks the
 * page, the box values and the grid to fill. Boxes are found by object name through `m_caixas`,
 * which `caixas()` reads back for the toolbar actions. The logic's `Resultado` then either names a
 * box to focus or lets the screen refresh.
 */
#include "tariff/ui/frmPrestadora.h"

#include "data/TrataErro.h"
#include "data/ui/Edicao.h"
#include "data/ui/Grade.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quelta {

using namespace tarifa;

namespace {

// Widths are kept in twips, as the window was designed; 15 twips make a pixel.
int px(int twips)
{
    // Integer division truncates, so a 1000-twip column becomes 66 pixels, not 66.7.
    return twips / 15;
}

// Both roles share one value without clashing: `ChaveNo` is only set on tree items and
// `LinhaOriginal` only on table items.
constexpr int ChaveNo = Qt::UserRole;
constexpr int LinhaOriginal = Qt::UserRole;

// Decides a line edit's validator and whether its width is capped; see `Construtor::caixa`.
enum class Caixa
{
    Texto,
    Dinheiro,
    Hora,
    Numero
};

// The action's object name is the key passed in, and its icon comes from the ":/icones/" resource
// folder.
QAction* botao(QToolBar* barra, const QString& chave, const QString& texto, const QString& dica,
               const QString& imagem)
{
    QAction* a = barra->addAction(QIcon(QStringLiteral(":/icones/") + imagem), texto);
    a->setObjectName(chave);
    a->setToolTip(dica);
    return a;
}

// Icons at 22×22 with the caption under them, used for every toolbar in the window.
QToolBar* barra(const QString& nome, QWidget* pai)
{
    auto* b = new QToolBar(pai);
    b->setObjectName(nome);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(22, 22));
    return b;
}

// Created without a parent; adding it to a layout or to the stack gives it one.
QGroupBox* moldura(const QString& nome, const QString& titulo)
{
    auto* g = new QGroupBox(titulo);
    g->setObjectName(nome);
    return g;
}

} // namespace

// `montaTela` runs first so every box is already registered in `m_caixas` when `preencheNomesTaxa`
// looks one up. If `carrega` fails, the tree stays empty and the stack keeps showing the blank
// page.
frmPrestadora::frmPrestadora(Banco& banco, RelatorErros& erros, OrdemGrade& ordem, QWidget* pai)
    : QWidget(pai), m_logica(banco, erros), m_erros(erros), m_ordem(ordem)
{
    setObjectName(QStringLiteral("frmPrestadora"));
    setWindowTitle(QStringLiteral("Manutenção de Prestadoras"));
    setWindowIcon(QIcon(QStringLiteral(":/icones/prest3")));
    montaTela();
    if (m_logica.carrega()) {
        preencheNomesTaxa();
        montaArvore();
    }
}

// ---- building ---------------------------------------------------------------

void frmPrestadora::montaTela()
{
    // The layout is installed on the window itself and holds the toolbars above the splitter.
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 4, 6, 6);

    auto* barras = new QHBoxLayout;
    QToolBar* manutencao = barra(QStringLiteral("tbrManutencao"), this);
    QAction* alterar = botao(manutencao, QStringLiteral("update"), QStringLiteral("   Alterar  "),
                             QStringLiteral("Altera Prestadora"), QStringLiteral("pens"));
    // The window's only carrier action is "Alterar"; the band toolbars get their own buttons in
    // `barraFaixas`.
    connect(alterar, &QAction::triggered, this, &frmPrestadora::alteraPrestadora);
    QToolBar* primeira = barra(QStringLiteral("tbrPrimeira"), this);
    QAction* voltar = botao(primeira, QStringLiteral("back"), QStringLiteral("  Voltar  "),
                            QStringLiteral("Fecha Tela"), QStringLiteral("voltar"));
    connect(voltar, &QAction::triggered, this, &QWidget::close);
    barras->addWidget(manutencao);
    barras->addWidget(primeira);
    barras->addStretch();
    raiz->addLayout(barras);

    // Tree on the left, scrolled frame stack on the right.
    auto* divisor = new QSplitter(Qt::Horizontal, this);
    m_arvore = new QTreeWidget;
    m_arvore->setObjectName(QStringLiteral("trvCadastro"));
    m_arvore->setHeaderHidden(true);
    m_arvore->setColumnCount(1);
    m_arvore->setMinimumWidth(220);
    m_arvore->setIconSize(QSize(20, 20));
    divisor->addWidget(m_arvore);

    // `mostra` picks pages by pointer, so the order they are added in only matters for the blank
    // page being available first.
    m_quadros = new QStackedWidget;
    m_quadros->setObjectName(QStringLiteral("quadros"));
    m_vazio = new QWidget;
    m_quadros->addWidget(m_vazio);
    m_quadros->addWidget(montaQuadroPrestadora());
    // Both notice frames are titled "Aviso", and `mostra` never retitles them, unlike the other
    // frames.
    m_fraPrestadorai = moldura(QStringLiteral("fraPrestadorai"), QStringLiteral("Aviso"));
    m_fraAviso = moldura(QStringLiteral("fraAviso"), QStringLiteral("Aviso"));
    const QList<std::pair<QGroupBox*, QString>> avisos{
        {m_fraPrestadorai,
         QStringLiteral("Para inclusão de Prestadoras entre em contato com a ZUMBREL Vavadarevez")},
        {m_fraAviso, QStringLiteral("Serviço não disponível para esta Prestadora")}};
    // Each notice is a bold, enlarged, centred label held in the middle of its frame by a stretch
    // above and below.
    for (const auto& [g, texto] : avisos) {
        auto* l = new QVBoxLayout(g);
        auto* rotulo = new QLabel(texto);
        rotulo->setObjectName(g->objectName() + QStringLiteral("_texto"));
        rotulo->setWordWrap(true);
        rotulo->setAlignment(Qt::AlignCenter);
        QFont f = rotulo->font();
        f.setPointSizeF(f.pointSizeF() * 1.3);
        f.setBold(true);
        rotulo->setFont(f);
        l->addStretch();
        l->addWidget(rotulo);
        l->addStretch();
        m_quadros->addWidget(g);
    }
    m_quadros->addWidget(montaQuadroLocal());
    m_quadros->addWidget(montaQuadroCelular());
    m_quadros->addWidget(montaQuadroDDD());
    m_quadros->addWidget(montaQuadroDDI());
    // Until a node is chosen, the blank page is on show.
    m_quadros->setCurrentWidget(m_vazio);

    // A small window scrolls the frame instead of squeezing its boxes.
    auto* rolagem = new QScrollArea;
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidget(m_quadros);
    divisor->addWidget(rolagem);
    // Only the frame side takes extra width when the window grows; the tree keeps its size.
    divisor->setStretchFactor(0, 0);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({260, 760});
    raiz->addWidget(divisor, 1);

    // A mouse click on a new node emits `currentItemChanged` and then `itemClicked`. The flag
    // makes the second one skip, and the zero-delay timer clears it once the pending events have
    // run. Clicking the node that is already current emits only `itemClicked`, so that click still
    // runs `clicaNo` exactly once.
    connect(m_arvore, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* atual) {
        if (!atual)
            return;
        clicaNo(atual);
        // The click that made the node current must not run the routine twice.
        m_noAcabouDeMudar = true;
        QTimer::singleShot(0, this, [this] { m_noAcabouDeMudar = false; });
    });
    connect(m_arvore, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!m_noAcabouDeMudar)
            clicaNo(item);
    });
    // Expanding or collapsing also selects the node. Signals are blocked while it becomes current
    // so `currentItemChanged` does not call `clicaNo` too, and then `clicaNo` runs once directly.
    auto expandeOuRecolhe = [this](QTreeWidgetItem* item) {
        if (m_arvore->currentItem() != item) {
            m_arvore->blockSignals(true);
            m_arvore->setCurrentItem(item);
            m_arvore->blockSignals(false);
        }
        clicaNo(item);
    };
    connect(m_arvore, &QTreeWidget::itemExpanded, this, expandeOuRecolhe);
    connect(m_arvore, &QTreeWidget::itemCollapsed, this, expandeOuRecolhe);
}

namespace {

// Every box built through it is stored under its object name in the window's `m_caixas`. Because
// `QHash::insert` replaces, a name used twice would keep only the last widget.
struct Construtor
{
    QHash<QString, QWidget*>& caixas;

    QLineEdit* caixa(const QString& nome, Caixa tipo, int tamanho)
    {
        auto* c = new QLineEdit;
        c->setObjectName(nome);
        // The length limit is the same `tamanho` used for the digit pattern and the width below.
        c->setMaxLength(tamanho);
        LigaSelecionaTexto(c);
        switch (tipo) {
        case Caixa::Dinheiro:
            LigaFiltraTeclaValor(c);
            break;
        case Caixa::Hora:
            // Hours are typed as up to four bare digits, e.g. "0830", with no colon.
            c->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), c));
            break;
        case Caixa::Numero:
            // The pattern length follows `tamanho`: a 3-character box accepts "\d{0,3}", so 0 to 3
            // digits.
            c->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("\\d{0,%1}").arg(tamanho)), c));
            break;
        case Caixa::Texto:
            break;
        }
        // The width is one '0' glyph per character, counting at most 12, plus 16 for the frame.
        // With a 7-pixel digit and `tamanho` 10 that is 86, and the floor is 48. Non-text boxes
        // are capped at `largura` + 24 (here 110), with at least 72; text boxes may grow.
        const int largura = c->fontMetrics().horizontalAdvance(QLatin1Char('0')) * std::min(tamanho, 12) + 16;
        c->setMinimumWidth(std::max(48, largura));
        if (tipo != Caixa::Texto)
            c->setMaximumWidth(std::max(72, largura + 24));
        caixas.insert(nome, c);
        return c;
    }

    QComboBox* lista(const QString& nome, const QStringList& itens, bool editavel = false)
    {
        auto* c = new QComboBox;
        c->setObjectName(nome);
        c->setEditable(editavel);
        c->addItems(itens);
        // No item starts chosen, so `caixas()` reports an empty string for a non-editable list the
        // user has not set.
        c->setCurrentIndex(-1);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        if (editavel) {
            // Typed text stays as the current text without being added to the list; `mostraCaixas`
            // and `preencheNomesTaxa` rely on `setCurrentText` for that.
            c->setInsertPolicy(QComboBox::NoInsert);
            c->setMinimumContentsLength(16);
            LigaSelecionaTexto(c->lineEdit());
        }
        caixas.insert(nome, c);
        return c;
    }
};

// Boxes with their captions above them, side by side.
QGridLayout* linhaCampos(const QList<std::pair<QString, QWidget*>>& campos)
{
    // Captions go on row 0 and boxes on row 1, one column each. The stretch on the column after
    // the last keeps the boxes packed to the left, and the buddy links a caption's mnemonic to its
    // box.
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(2);
    int coluna = 0;
    for (const auto& [rotulo, w] : campos) {
        auto* l = new QLabel(rotulo);
        l->setBuddy(w);
        g->addWidget(l, 0, coluna);
        g->addWidget(w, 1, coluna);
        ++coluna;
    }
    g->setColumnStretch(coluna, 1);
    return g;
}

} // namespace

// The carrier frame: access code, name, two yes/no lists and the 15 area-code boxes.
QWidget* frmPrestadora::montaQuadroPrestadora()
{
    Construtor c{m_caixas};
    m_fraPrestadora = moldura(QStringLiteral("fraPrestadora"), QStringLiteral("Prestadora"));
    auto* l = new QVBoxLayout(m_fraPrestadora);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    QLineEdit* codigo = c.caixa(QStringLiteral("txtCodAcesso"), Caixa::Numero, 3);
    // The access code is shown but cannot be edited here.
    codigo->setReadOnly(true);
    form->addRow(QStringLiteral("Código de Acesso"), codigo);
    QLineEdit* nome = c.caixa(QStringLiteral("txtPrestNome"), Caixa::Texto, 30);
    // Room for about 22 wide letters, wider than `caixa` would give a 30-character box, whose
    // width is capped at 12 characters.
    nome->setMinimumWidth(nome->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22);
    form->addRow(QStringLiteral("Nome Prestadora"), nome);
    form->addRow(QStringLiteral("Efetua DDI"), c.lista(QStringLiteral("cmbPrestDDi"), ListaSimNao()));
    form->addRow(QStringLiteral("Prestadora diferenciada"),
                 c.lista(QStringLiteral("cmbPrestDif"), ListaSimNao()));
    l->addLayout(form);

    auto* area = moldura(QStringLiteral("fraAreaAtuacao"), QStringLiteral("Area de Atuação"));
    auto* grade = new QGridLayout(area);
    // Fifteen boxes in 3 rows of 5, each taking a caption column and a box column. For example, i
    // = 7 gives row 1, caption in column 4 and box in column 5; column 10 then absorbs the spare
    // width.
    for (int i = 0; i < 15; ++i) {
        const int linha = i / 5;
        const int coluna = (i % 5) * 2;
        QLineEdit* ddd = c.caixa(QStringLiteral("txtPrestDDD%1").arg(i + 1), Caixa::Numero, 3);
        auto* rotulo = new QLabel(QStringLiteral("DDD %1").arg(i + 1));
        rotulo->setBuddy(ddd);
        grade->addWidget(rotulo, linha, coluna, Qt::AlignRight);
        grade->addWidget(ddd, linha, coluna + 1);
    }
    grade->setColumnStretch(10, 1);
    l->addWidget(area);
    l->addStretch();
    return m_fraPrestadora;
}

// Each button calls `manutencaoFaixa` with this toolbar's grid and its own mode (include, change,
// delete).
QToolBar* frmPrestadora::barraFaixas(Grade grade, const QString& nome)
{
    QToolBar* b = barra(nome, this);
    using Modo = ManutPrestadora::Modo;
    // The same pictures as the other maintenance windows.
    const QList<std::tuple<QString, QString, QString, QString, Modo>> botoes{
        {QStringLiteral("insert"), QStringLiteral("  Incluir  "), QStringLiteral("Inclui Tarifa"),
         QStringLiteral("diskette I"), Modo::Inclui},
        {QStringLiteral("update"), QStringLiteral("  Alterar  "), QStringLiteral("Altera Tarifa"),
         QStringLiteral("pens"), Modo::Altera},
        {QStringLiteral("delete"), QStringLiteral("  Excluir   "), QStringLiteral("Exclui Tarifa"),
         QStringLiteral("trash can"), Modo::Exclui}};
    for (const auto& [chave, texto, dica, imagem, modo] : botoes) {
        QAction* a = botao(b, chave, texto, dica, imagem);
        // `modo = modo` copies the binding into the lambda, because C++17 cannot capture a
        // structured binding directly.
        connect(a, &QAction::triggered, this, [this, grade, modo = modo] { manutencaoFaixa(grade, modo); });
    }
    return b;
}

// Builds one band frame from the grid's definition. It holds the toolbar, a row of boxes in the
// order of `def.campos`, and a sortable table whose columns come from `def.cabecalho`. The table
// is stored in `m_grades` so `preencheGrade` and `clicaLinha` find it by the same index.
QWidget* frmPrestadora::montaFaixas(Grade grade, const QString& nomeBarra, const QString& nomeGrade,
                                    const QString& titulo)
{
    Construtor c{m_caixas};
    const DefinicaoGrade& def = definicaoGrade(grade);
    auto* caixa = moldura(QString(), titulo);
    auto* l = new QVBoxLayout(caixa);
    l->addWidget(barraFaixas(grade, nomeBarra));

    QList<std::pair<QString, QWidget*>> campos;
    for (const Campo& campo : def.campos) {
        QWidget* w = nullptr;
        QString rotulo;
        // Day-type and class fields become fixed lists. The text field becomes an editable list in
        // the DDD grid and a 17-character region box in the others. Every other field type falls
        // through to the `tipadas` table.
        switch (campo.tipo) {
        case Tipo::TipoDia:
            w = c.lista(campo.caixa, ListaTipoDia());
            rotulo = QStringLiteral("Tipo Dia");
            break;
        case Tipo::Classe:
            w = c.lista(campo.caixa, ListaClasses(grade));
            rotulo = QStringLiteral("Tipo Tarifa");
            break;
        case Tipo::Texto:
            if (grade == Grade::DDD) {
                w = c.lista(campo.caixa, {}, true);
                rotulo = QStringLiteral("Tipo Taxa");
            } else {
                w = c.caixa(campo.caixa, Caixa::Texto, 17);
                rotulo = QStringLiteral("Região");
            }
            break;
        default:
            break;
        }
        if (!w) {
            // Captions of the typed boxes, in the order of the table.
            static const QHash<QString, std::pair<QString, std::pair<Caixa, int>>> tipadas{
                {QStringLiteral("txtHrIniLocais"), {QStringLiteral("Hr Inicial"), {Caixa::Hora, 4}}},
                {QStringLiteral("txtHrFimLocais"), {QStringLiteral("Hr Final"), {Caixa::Hora, 4}}},
                {QStringLiteral("txtPulsoLocais"), {QStringLiteral("Tempo Pulso"), {Caixa::Numero, 4}}},
                {QStringLiteral("txtHrIniCel"), {QStringLiteral("Hr Inicial"), {Caixa::Hora, 4}}},
                {QStringLiteral("txtHrFimCel"), {QStringLiteral("Hr Final"), {Caixa::Hora, 4}}},
                {QStringLiteral("txtPulsoCel"), {QStringLiteral("Tempo Pulso"), {Caixa::Numero, 4}}},
                {QStringLiteral("txtDescCel"), {QStringLiteral("Desconto"), {Caixa::Dinheiro, 6}}},
                {QStringLiteral("txtHrIniDDD"), {QStringLiteral("Hr Inicial"), {Caixa::Hora, 4}}},
                {QStringLiteral("txtHrFimDDD"), {QStringLiteral("Hr Final"), {Caixa::Hora, 4}}},
                {QStringLiteral("txtGrupoDDI"), {QStringLiteral("Grupo"), {Caixa::Numero, 4}}},
                {QStringLiteral("txtHrIniDDI"), {QStringLiteral("Hora Inicial\nDesconto"), {Caixa::Hora, 4}}},
                {QStringLiteral("txtHrFimDDI"), {QStringLiteral("Hora Final\nDesconto"), {Caixa::Hora, 4}}},
                {QStringLiteral("txtCusMinHrNormal"),
                 {QStringLiteral("Custo do Minuto no\nhorário normal"), {Caixa::Dinheiro, 10}}},
                {QStringLiteral("txtCusMinAdiHrNormal"),
                 {QStringLiteral("Custo do Minuto adicional\nno horário normal"), {Caixa::Dinheiro, 10}}},
                {QStringLiteral("txtCusPriMinHrRed"),
                 {QStringLiteral("Custo Primeiro minuto\nno horário reduzido"), {Caixa::Dinheiro, 10}}},
                {QStringLiteral("txtCusMinAdiHrRed"),
                 {QStringLiteral("Custo do Minuto adicional\nno horário reduzido"), {Caixa::Dinheiro, 10}}},
            };
            // The table is looked up by the field's box name. A name missing from it yields a
            // default value: empty caption, `Caixa::Texto` and length 0.
            const auto t = tipadas.value(campo.caixa);
            rotulo = t.first;
            w = c.caixa(campo.caixa, t.second.first, t.second.second);
        }
        campos.append({rotulo, w});
    }
    // DDI fields split after the fourth, so the four prices sit on their own row below.
    if (grade == Grade::DDI) {
        // Two rows: what the rate is, then its four prices.
        l->addLayout(linhaCampos(campos.mid(0, 4)));
        l->addLayout(linhaCampos(campos.mid(4)));
    } else {
        l->addLayout(linhaCampos(campos));
    }

    auto* g = new QTableWidget(0, int(def.cabecalho.size()));
    g->setObjectName(nomeGrade);
    g->horizontalHeader()->setStretchLastSection(true);
    g->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    const QFontMetrics medida = g->horizontalHeader()->fontMetrics();
    for (int i = 0; i < def.cabecalho.size(); ++i) {
        const ColunaGrade& col = def.cabecalho.at(i);
        // A zero width in the definition means no fixed width, and the column is then sized by its
        // caption alone.
        const int largura = col.largura > 0 ? px(col.largura) : 0;
        // A caption wider than its column goes on two lines instead of being cut.
        QString titulo = col.titulo;
        // The break goes on the space nearest the middle. For "Hora Inicial Desconto" (21
        // characters, middle 10) the spaces at 4 and 12 are 6 and 2 away, so position 12 becomes
        // the line break.
        if (largura > 0 && medida.horizontalAdvance(titulo) + 16 > largura) {
            int corte = -1;
            for (int k = 0; k < titulo.size(); ++k)
                if (titulo.at(k) == QLatin1Char(' ') &&
                    (corte < 0 || qAbs(k - titulo.size() / 2) < qAbs(corte - titulo.size() / 2)))
                    corte = k;
            // A space at position 0 is never used as the break.
            if (corte > 0)
                titulo[corte] = QLatin1Char('\n');
        }
        // The column takes the larger of its designed width and its widest caption line plus 16.
        int texto = 0;
        for (const QString& parte : titulo.split(QLatin1Char('\n')))
            texto = std::max(texto, medida.horizontalAdvance(parte) + 16);
        g->setHorizontalHeaderItem(i, new QTableWidgetItem(titulo));
        g->setColumnWidth(i, std::max(largura, texto));
    }
    g->verticalHeader()->hide();
    // Cells are never edited in place; changes go through the boxes and the band toolbar.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setMinimumHeight(160);
    LigaOrdenacao(g, m_ordem);
    // The click reports the visual row; `clicaLinha` maps it back through `LinhaOriginal`.
    connect(g, &QTableWidget::cellClicked, this, [this, grade](int linha, int) { clicaLinha(grade, linha); });
    // Moving through the rows with the keyboard picks the row as a click does.
    connect(g, &QTableWidget::currentCellChanged, this, [this, grade, g](int linha, int, int anterior, int) {
        // Requiring focus keeps row changes made while the table is unfocused, such as a refill,
        // from loading a row into the boxes.
        if (linha >= 0 && linha != anterior && g->hasFocus())
            clicaLinha(grade, linha);
    });
    // The same index is used later by `preencheGrade`, `clicaLinha` and `manutencaoFaixa`.
    m_grades[int(grade)] = g;
    l->addWidget(g, 1);
    return caixa;
}

// The local frame: the normal-hour pulse value above the local and regional bands.
QWidget* frmPrestadora::montaQuadroLocal()
{
    Construtor c{m_caixas};
    m_fraLocal = moldura(QStringLiteral("fraLocal"), QStringLiteral("Local"));
    auto* l = new QVBoxLayout(m_fraLocal);
    auto* pulso = moldura(QStringLiteral("fraPulso"), QStringLiteral("Pulso horário normal"));
    auto* lp = new QFormLayout(pulso);
    lp->addRow(QStringLiteral("Valor"), c.caixa(QStringLiteral("txtVlPulso"), Caixa::Dinheiro, 8));
    l->addWidget(pulso);
    QWidget* det =
        montaFaixas(Grade::Locais, QStringLiteral("tbrSegLocais"), QStringLiteral("grdDadosLocais"),
                    QStringLiteral("Faixas de tarifa local e regional"));
    det->setObjectName(QStringLiteral("FraLocaisDet"));
    l->addWidget(det, 1);
    return m_fraLocal;
}

// Two alternative bodies share this frame: `m_celC` (six prices plus bands) and `m_celN`
// (per-minute prices and normal hours). `mostra` shows exactly one of them, by whether the carrier
// is conventional or "diferenciada".
QWidget* frmPrestadora::montaQuadroCelular()
{
    Construtor c{m_caixas};
    m_fraCelular = moldura(QStringLiteral("fraCelular"), QStringLiteral("Celular"));
    auto* l = new QVBoxLayout(m_fraCelular);

    m_celC = new QWidget;
    m_celC->setObjectName(QStringLiteral("fraCelOpertipoc"));
    auto* lc = new QVBoxLayout(m_celC);
    lc->setContentsMargins(0, 0, 0, 0);
    auto* precos = moldura(QString(), QStringLiteral("Custo de 6 segundos em horário normal para ligações:"));
    precos->setLayout(linhaCampos(
        {{QStringLiteral("VC1"), c.caixa(QStringLiteral("txtCelVc1"), Caixa::Dinheiro, 10)},
         {QStringLiteral("VC2"), c.caixa(QStringLiteral("txtCelVc2"), Caixa::Dinheiro, 10)},
         {QStringLiteral("VC3"), c.caixa(QStringLiteral("txtCelVc3"), Caixa::Dinheiro, 10)},
         {QStringLiteral("VC1 SMC"), c.caixa(QStringLiteral("txtCelEspVc1"), Caixa::Dinheiro, 10)},
         {QStringLiteral("VC1 SME"), c.caixa(QStringLiteral("txtcelvc1sme"), Caixa::Dinheiro, 10)},
         {QStringLiteral("VC1 SMP"), c.caixa(QStringLiteral("txtcelvc1smp"), Caixa::Dinheiro, 10)}}));
    lc->addWidget(precos);
    lc->addWidget(montaFaixas(Grade::Celular, QStringLiteral("tbrSegCelular"),
                              QStringLiteral("grdDadosCelular"), QStringLiteral("Faixas de tarifa celular")),
                  1);
    l->addWidget(m_celC, 1);

    m_celN = new QWidget;
    m_celN->setObjectName(QStringLiteral("fraCelOpertipon"));
    auto* ln = new QVBoxLayout(m_celN);
    ln->setContentsMargins(0, 0, 0, 0);
    auto* minuto = moldura(QString(), QStringLiteral("Custo do minuto para celular:"));
    auto* fm = new QFormLayout(minuto);
    fm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    fm->addRow(QStringLiteral("Mesmo estado em horário normal"),
               c.caixa(QStringLiteral("txtMesmoEstHrNormalCel"), Caixa::Dinheiro, 10));
    fm->addRow(QStringLiteral("Outro estado em horário normal"),
               c.caixa(QStringLiteral("txtOutroEstHrNormalCel"), Caixa::Dinheiro, 10));
    fm->addRow(QStringLiteral("Mesmo estado em horário reduzido"),
               c.caixa(QStringLiteral("txtMesmoEstHrRedCel"), Caixa::Dinheiro, 10));
    fm->addRow(QStringLiteral("Outro estado em horário reduzido"),
               c.caixa(QStringLiteral("txtOutroEstHrRedCel"), Caixa::Dinheiro, 10));
    ln->addWidget(minuto);
    auto* horario = moldura(QString(), QStringLiteral("Horário Normal"));
    horario->setLayout(
        linhaCampos({{QStringLiteral("Início"), c.caixa(QStringLiteral("txtHrIniCeln"), Caixa::Hora, 4)},
                     {QStringLiteral("Fim"), c.caixa(QStringLiteral("txtHrFimceln"), Caixa::Hora, 4)}}));
    ln->addWidget(horario);
    ln->addStretch();
    l->addWidget(m_celN, 1);
    return m_fraCelular;
}

// Built like the cellular frame: `m_dddC` has step prices plus bands, and `m_dddN` has per-minute
// prices and normal hours. `mostra` shows one of the two.
QWidget* frmPrestadora::montaQuadroDDD()
{
    Construtor c{m_caixas};
    m_fraDDD = moldura(QStringLiteral("fraDDD"), QStringLiteral("DDD"));
    auto* l = new QVBoxLayout(m_fraDDD);

    m_dddC = new QWidget;
    m_dddC->setObjectName(QStringLiteral("fraDDDOpertipoc"));
    auto* lc = new QVBoxLayout(m_dddC);
    lc->setContentsMargins(0, 0, 0, 0);
    auto* degraus = moldura(QString(), QStringLiteral("Custo do minuto em horário normal"));
    auto* ld = new QVBoxLayout(degraus);
    ld->addLayout(linhaCampos(
        {{QStringLiteral("Degrau conurbado"),
          c.caixa(QStringLiteral("txtDegrauConDDD"), Caixa::Dinheiro, 10)},
         {QStringLiteral("Degrau 1"), c.caixa(QStringLiteral("txtDegrau1DDD"), Caixa::Dinheiro, 10)},
         {QStringLiteral("Degrau 2"), c.caixa(QStringLiteral("txtDegrau2DDD"), Caixa::Dinheiro, 10)},
         {QStringLiteral("Degrau 3"), c.caixa(QStringLiteral("txtDegrau3DDD"), Caixa::Dinheiro, 10)},
         {QStringLiteral("Degrau 4"), c.caixa(QStringLiteral("txtDegrau4DDD"), Caixa::Dinheiro, 10)}}));
    ld->addLayout(linhaCampos(
        {{QStringLiteral("Entre capitais"), c.caixa(QStringLiteral("txtp_degric"), Caixa::Dinheiro, 10)},
         {QStringLiteral("Regiões diferentes"), c.caixa(QStringLiteral("txtp_degrrd"), Caixa::Dinheiro, 10)},
         {QStringLiteral("Mesma região"), c.caixa(QStringLiteral("txtp_degrmr"), Caixa::Dinheiro, 10)}}));
    lc->addWidget(degraus);
    lc->addWidget(montaFaixas(Grade::DDD, QStringLiteral("tbrSegDDDc"), QStringLiteral("grdDadosDDD"),
                              QStringLiteral("Faixas horárias")),
                  1);
    l->addWidget(m_dddC, 1);

    m_dddN = new QWidget;
    m_dddN->setObjectName(QStringLiteral("fraDDDOpertipon"));
    auto* ln = new QVBoxLayout(m_dddN);
    ln->setContentsMargins(0, 0, 0, 0);
    auto* minuto = moldura(QString(), QStringLiteral("Custo do minuto para DDD:"));
    auto* fm = new QFormLayout(minuto);
    fm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    fm->addRow(QStringLiteral("Mesmo estado em horário normal"),
               c.caixa(QStringLiteral("txtMesmoEstHrNormalDDD"), Caixa::Dinheiro, 10));
    fm->addRow(QStringLiteral("Outro estado em horário normal"),
               c.caixa(QStringLiteral("txtOutroEstHrNormalDDD"), Caixa::Dinheiro, 10));
    fm->addRow(QStringLiteral("Mesmo estado em horário reduzido"),
               c.caixa(QStringLiteral("txtMesmoEstHrRedDDD"), Caixa::Dinheiro, 10));
    fm->addRow(QStringLiteral("Outro estado em horário reduzido"),
               c.caixa(QStringLiteral("txtOutroEstHrRedDDD"), Caixa::Dinheiro, 10));
    ln->addWidget(minuto);
    auto* horario = moldura(QString(), QStringLiteral("Horário Normal"));
    horario->setLayout(
        linhaCampos({{QStringLiteral("Início"), c.caixa(QStringLiteral("txtHrIniDDDn"), Caixa::Hora, 4)},
                     {QStringLiteral("Fim"), c.caixa(QStringLiteral("txtHrFimDDDn"), Caixa::Hora, 4)}}));
    ln->addWidget(horario);
    ln->addStretch();
    l->addWidget(m_dddN, 1);
    return m_fraDDD;
}

// The DDI frame holds only its band grid.
QWidget* frmPrestadora::montaQuadroDDI()
{
    m_fraDDI = moldura(QStringLiteral("fraDDI"), QStringLiteral("DDI"));
    auto* l = new QVBoxLayout(m_fraDDI);
    QWidget* faixas = montaFaixas(Grade::DDI, QStringLiteral("tbrSegDDI"), QStringLiteral("grdDadosDDI"),
                                  QStringLiteral("Tarifas internacionais"));
    l->addWidget(faixas, 1);
    return m_fraDDI;
}

// ---- tree -------------------------------------------------------------------

void frmPrestadora::montaArvore()
{
    // Signals are blocked while rebuilding, so clearing the tree and making the root current never
    // reach `clicaNo`.
    m_arvore->blockSignals(true);
    m_arvore->clear();
    m_nosPrestadora.clear();
    auto* raiz = new QTreeWidgetItem(m_arvore, {QStringLiteral("Prestadoras")});
    raiz->setData(0, ChaveNo, ManutPrestadora::ChaveRaiz);
    raiz->setIcon(0, QIcon(QStringLiteral(":/icones/prest3")));
    raiz->setForeground(0, QColor(Qt::blue));
    QFont negrito = raiz->font(0);
    negrito.setBold(true);
    raiz->setFont(0, negrito);
    // The children are added in the fixed order Local, Celular, DDD, DDI. `atualizaNoPrestadora`
    // addresses them by that position, so both lists must keep the same order.
    static const QList<std::pair<Servico, QString>> servicos{{Servico::Local, QStringLiteral("local")},
                                                             {Servico::Celular, QStringLiteral("celular")},
                                                             {Servico::DDD, QStringLiteral("brasil")},
                                                             {Servico::DDI, QStringLiteral("globo2")}};
    for (int i = 0; i < m_logica.prestadoras().size(); ++i) {
        auto* no = new QTreeWidgetItem(raiz);
        no->setIcon(0, QIcon(QStringLiteral(":/icones/prest4")));
        for (const auto& [servico, icone] : servicos) {
            auto* filho = new QTreeWidgetItem(no, {ManutPrestadora::TextoServico(servico)});
            filho->setIcon(0, QIcon(QStringLiteral(":/icones/") + icone));
        }
        m_nosPrestadora.append(no);
        // Text, key and greying of the node and its children come from the logic's entry with the
        // same index as `m_nosPrestadora`.
        atualizaNoPrestadora(i);
    }
    raiz->setExpanded(true);
    m_arvore->setCurrentItem(raiz);
    m_arvore->blockSignals(false);
    // The selection moves one node down, to the first carrier, and shows it.
    if (QTreeWidgetItem* primeiro = m_arvore->itemBelow(raiz))
        m_arvore->setCurrentItem(primeiro);
    else
        clicaNo(raiz);
}

// Refreshes a carrier node from the logic's list. `indice` must be valid for both `prestadoras()`
// and `m_nosPrestadora`.
void frmPrestadora::atualizaNoPrestadora(int indice)
{
    const PrestadoraArvore& p = m_logica.prestadoras().at(indice);
    QTreeWidgetItem* no = m_nosPrestadora.at(indice);
    no->setText(0, p.texto());
    no->setData(0, ChaveNo, p.chave());
    const Servico ordem[] = {Servico::Local, Servico::Celular, Servico::DDD, Servico::DDI};
    const QColor cinza = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    for (int s = 0; s < 4; ++s) {
        QTreeWidgetItem* filho = no->child(s);
        // Each service node's key is built from the service, the node number of this index and the
        // carrier's key, so `m_logica.clicaNo` can tell which carrier and service were clicked.
        filho->setData(0, ChaveNo,
                       ManutPrestadora::ChaveServico(ordem[s], ManutPrestadora::numeroNo(indice), p.chave()));
        // Clearing the role brings back the default colour, so a service that becomes offered
        // after an edit stops being grey; services not offered stay clickable.
        if (p.oferece(ordem[s]))
            filho->setData(0, Qt::ForegroundRole, QVariant());
        else
            filho->setForeground(0, cinza);
    }
}

void frmPrestadora::clicaNo(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The logic turns the node's key into the selection to show.
    mostra(m_logica.clicaNo(item->data(0, ChaveNo).toString()));
}

// ---- frames -----------------------------------------------------------------

void frmPrestadora::mostra(const Selecao& s)
{
    // The frame on show is remembered so `alteraPrestadora` tells `grava` what the boxes belong
    // to.
    m_quadro = s.quadro;
    QWidget* pagina = m_vazio;
    switch (s.quadro) {
    case Quadro::Nenhum:
        break;
    case Quadro::Prestadora:
        pagina = m_fraPrestadora;
        break;
    case Quadro::AvisoInclusao:
        pagina = m_fraPrestadorai;
        break;
    case Quadro::Aviso:
        pagina = m_fraAviso;
        break;
    case Quadro::Local:
        pagina = m_fraLocal;
        break;
    case Quadro::CelularConvencional:
    case Quadro::CelularDiferenciada:
        pagina = m_fraCelular;
        m_celC->setVisible(s.quadro == Quadro::CelularConvencional);
        m_celN->setVisible(s.quadro == Quadro::CelularDiferenciada);
        break;
    case Quadro::DDDConvencional:
    case Quadro::DDDDiferenciada:
        pagina = m_fraDDD;
        m_dddC->setVisible(s.quadro == Quadro::DDDConvencional);
        m_dddN->setVisible(s.quadro == Quadro::DDDDiferenciada);
        break;
    case Quadro::DDI:
        pagina = m_fraDDI;
        break;
    }
    // `m_vazio` is a plain widget, so the cast fails and it gets no title; the two notices keep
    // their fixed "Aviso".
    if (auto* g = qobject_cast<QGroupBox*>(pagina); g && g != m_fraAviso && g != m_fraPrestadorai)
        g->setTitle(s.titulo);
    // The boxes are set before the grid is refilled.
    mostraCaixas(s.caixas);
    if (s.grade)
        preencheGrade(*s.grade);
    // Only the frame on show counts for the size, so a short frame never scrolls.
    for (int i = 0; i < m_quadros->count(); ++i) {
        const QSizePolicy::Policy p =
            m_quadros->widget(i) == pagina ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_quadros->widget(i)->setSizePolicy(p, p);
    }
    m_quadros->setCurrentWidget(pagina);
    m_quadros->updateGeometry();
}

// Names not in `m_caixas` are skipped. A fixed list given text it does not contain gets index -1,
// so it shows nothing chosen, while an editable list shows any text.
void frmPrestadora::mostraCaixas(const Caixas& caixas)
{
    for (auto i = caixas.cbegin(); i != caixas.cend(); ++i) {
        QWidget* w = m_caixas.value(i.key());
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(i.value());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (c->isEditable())
                c->setCurrentText(i.value());
            else
                c->setCurrentIndex(c->findText(i.value()));
        }
    }
}

// Collects every registered box of every frame, not only the visible one, keyed by object name.
Caixas frmPrestadora::caixas() const
{
    Caixas saida;
    for (auto i = m_caixas.cbegin(); i != m_caixas.cend(); ++i) {
        if (auto* e = qobject_cast<QLineEdit*>(i.value()))
            saida.insert(i.key(), e->text());
        else if (auto* c = qobject_cast<QComboBox*>(i.value()))
            saida.insert(i.key(), c->currentIndex() < 0 && !c->isEditable() ? QString() : c->currentText());
    }
    return saida;
}

void frmPrestadora::preencheGrade(Grade grade)
{
    QTableWidget* g = m_grades.at(int(grade));
    // The rows come from the logic in its own order, and the row number stored below is that
    // order.
    PreencherGrid(m_logica.linhasMostradas(grade), g, Cabecalho::Mantem, m_erros.mensagens());
    // Sorting moves the rows; each keeps the number of the row it shows.
    for (int l = 0; l < g->rowCount(); ++l)
        if (QTableWidgetItem* item = g->item(l, 0))
            item->setData(LinhaOriginal, l);
}

// Turns a visual row into the logic's row through the stored index, loads its values into the
// boxes, then selects the row and focuses the table. A row without a column-0 item is ignored.
void frmPrestadora::clicaLinha(Grade grade, int linha)
{
    QTableWidget* g = m_grades.at(int(grade));
    const QTableWidgetItem* item = g->item(linha, 0);
    if (!item)
        return;
    mostraCaixas(m_logica.clicaLinha(grade, item->data(LinhaOriginal).toInt()));
    g->selectRow(linha);
    g->setFocus();
}

// Used when the logic rejects input: the named box gets focus and, for a line edit, its text is
// selected so typing replaces it. Unknown names are ignored.
void frmPrestadora::focaCaixa(const QString& nome)
{
    QWidget* w = m_caixas.value(nome);
    if (!w)
        return;
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
}

void frmPrestadora::preencheNomesTaxa()
{
    // Only the DDD tax-type list is refilled; if no widget has that name, nothing happens.
    auto* c = qobject_cast<QComboBox*>(m_caixas.value(QStringLiteral("cmbTipTaxDDD")));
    if (!c)
        return;
    const QString atual = c->currentText();
    c->clear();
    c->addItems(m_logica.nomesTaxa());
    // The typed text survives the refill, even when it is not among the new names.
    c->setCurrentText(atual);
}

// ---- toolbars ---------------------------------------------------------------

void frmPrestadora::alteraPrestadora()
{
    // A non-empty `foco` means the logic refused the input and names the offending box; nothing
    // else is refreshed then.
    const Resultado r = m_logica.grava(m_quadro, caixas());
    if (!r.foco.isEmpty()) {
        focaCaixa(r.foco);
        return;
    }
    if (r.ok && m_quadro == Quadro::Prestadora) {
        // The carrier's node follows its new name and kind at once.
        for (int i = 0; i < m_logica.prestadoras().size(); ++i)
            if (m_logica.prestadoras().at(i).codigo == m_logica.codigo()) {
                atualizaNoPrestadora(i);
                if (auto* g = m_fraPrestadora)
                    g->setTitle(QStringLiteral("Prestadora (%1)").arg(m_logica.prestadoras().at(i).texto()));
            }
    }
    // Focus returns to the tree after every attempt that was not refused by a box.
    m_arvore->setFocus();
}

// Runs include, change or delete on one band grid. The logic fills `novas` with the box values to
// show afterwards. A refusal naming a box focuses it, and a plain failure changes nothing on
// screen.
void frmPrestadora::manutencaoFaixa(Grade grade, ManutPrestadora::Modo modo)
{
    Caixas novas;
    const Resultado r = m_logica.manutencao(grade, modo, caixas(), &novas);
    if (!r.foco.isEmpty()) {
        focaCaixa(r.foco);
        return;
    }
    if (!r.ok)
        return;
    // DDD changes can alter the set of tax names, so the editable list is refilled before the
    // grid.
    if (grade == Grade::DDD)
        preencheNomesTaxa();
    preencheGrade(grade);
    mostraCaixas(novas);
    m_grades.at(int(grade))->setFocus();
}

} // namespace quelta
