/*
 * Qt widget for the departments and extensions window, built over the SetoresRamais logic: two
 * toolbars, a tree over ArvoreSetores seen through a proxy that adds icons and blue bold, and a
 * stack of three frames. Every action goes through executa. First le copies all boxes into the
 * logic's Dados structures. Then the action runs with m_sincronizando set, so the view's own moves
 * of the current node are ignored. Finally aplica selects the logic's node again, expands it when
 * asked, writes every box back through mostra and moves the focus. Tree clicks reach the logic
 * from three signals, and the press filter with m_mudouNoClique keeps one click from counting
 * twice.
 */
#include "registry/ui/frmTARSETOR1.h"

#include "data/Ambiente.h"
#include "data/ui/Edicao.h"

#include "data/ui/Grade.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace quelta {

namespace {

using Foco = SetoresRamais::Foco;

// Window size and distance from the top, in twips (15 make a pixel).
constexpr int Largura = 10305;
constexpr int Altura = 6945;
constexpr int Topo = 50;
// Divides by 15 rounding up, so no size ends up smaller than designed. For example, 50 gives 64 /
// 15 = 4 where plain division gives 3, and 10305 gives exactly 687.
constexpr int px(int twips)
{
    return (twips + 14) / 15;
}

// The tree's pictures and the blue bold of the root and the folders.
class VisualArvore : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Answers the decoration, font and colour roles from the source's own roles. Every other role
    // passes through unchanged, so keys and texts come straight from ArvoreSetores.
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        switch (papel) {
        case Qt::DecorationRole: {
            // The source gives an image name; it becomes a resource path under ":/icones/" and is
            // built once per name.
            const QString imagem = QIdentityProxyModel::data(indice, ArvoreSetores::PapelImagem).toString();
            auto i = m_icones.find(imagem);
            if (i == m_icones.end())
                i = m_icones.insert(imagem, QIcon(QStringLiteral(":/icones/") + imagem));
            return *i;
        }
        case Qt::FontRole:
            if (destaque(indice)) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::ForegroundRole:
            return destaque(indice) ? QVariant(QColor(Qt::blue)) : QVariant();
        default:
            return QIdentityProxyModel::data(indice, papel);
        }
    }

private:
    bool destaque(const QModelIndex& indice) const
    {
        return QIdentityProxyModel::data(indice, ArvoreSetores::PapelDestaque).toBool();
    }

    // Mutable because data() is const. It holds one icon per distinct image name for the model's
    // lifetime.
    mutable QHash<QString, QIcon> m_icones;
};

// The object name set here is what botao and botaoPesquisa look the action up by.
QAction* acaoBarra(QToolBar* barra, const QString& chave, const QString& texto, const QString& imagem)
{
    QAction* a = barra->addAction(QIcon(QStringLiteral(":/icones/") + imagem), texto);
    a->setObjectName(chave);
    a->setToolTip(texto);
    return a;
}

QToolBar* barra(const QString& nome, QWidget* pai)
{
    auto* b = new QToolBar(pai);
    b->setObjectName(nome);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(24, 24));
    return b;
}

} // namespace

// montaTela must run before executa, because le reads every box it creates. The width starts from
// the designed 687 pixels, or from margins + measured tree + handle + frames if that is more. That
// is then capped at 9/10 of the screen (a 1000-pixel screen caps it at 900), yet the minimum size
// hint still wins over the cap.
frmTARSETOR1::frmTARSETOR1(Ambiente& ambiente, QWidget* pai)
    : QWidget(pai), m_logica(ambiente.banco(), ambiente.erros())
{
    setObjectName(QStringLiteral("frmTARSETOR1"));
    setWindowTitle(QStringLiteral("Manutenção de Setores/Ramais"));
    montaTela();
    executa([this] { return m_logica.abre(); });
    // The designed size, or wider when the department names need it (never
    // wider than the screen).
    const int arvore = qMax(m_arvore->minimumWidth(), larguraArvore());
    const int quadros = m_quadros->sizeHint().width();
    // sizeHint() here still returns QWidget's hint, because m_tamanho is not set yet.
    const int margens = sizeHint().width() - m_divisao->sizeHint().width();
    int largura = qMax(px(Largura), margens + arvore + m_divisao->handleWidth() + quadros);
    if (const QScreen* tela = screen())
        largura = qMin(largura, tela->availableGeometry().width() * 9 / 10);
    m_tamanho = QSize(qMax(largura, minimumSizeHint().width()), qMax(px(Altura), sizeHint().height()));
    resize(m_tamanho);
    // The tree gets whatever the frames and margins leave, so extra width goes to the names.
    m_divisao->setSizes({largura - margens - quadros, quadros});
}

// m_tamanho is invalid until the constructor sets it, so calls made during construction fall back
// to the layout's hint.
QSize frmTARSETOR1::sizeHint() const
{
    // The main window sizes its child windows by their hint.
    return m_tamanho.isValid() ? m_tamanho : QWidget::sizeHint();
}

// Each key's depth is one plus its count of ancestors up to an empty parent. The widest row is
// depth × indentation + text advance: with indentation 20, a node under a top-level node with
// 150-pixel text needs 2 × 20 + 150 = 190. Then the icon, three average characters, the scroll bar
// and both frame edges are added.
int frmTARSETOR1::larguraArvore() const
{
    // Measured from the texts: the view has laid out nothing before it is shown.
    const QFontMetrics medida(m_arvore->font());
    const ArvoreSetores& a = m_logica.arvore();
    int maior = 0;
    for (const QString& chave : a.chavesEmOrdem()) {
        int nivel = 1;
        for (QString p = a.pai(chave); !p.isEmpty(); p = a.pai(p))
            ++nivel;
        maior = qMax(maior, nivel * m_arvore->indentation() + medida.horizontalAdvance(a.texto(chave)));
    }
    const int icone = m_arvore->iconSize().isValid()
                          ? m_arvore->iconSize().width()
                          : m_arvore->style()->pixelMetric(QStyle::PM_SmallIconSize);
    return maior + icone + medida.averageCharWidth() * 3 + m_arvore->verticalScrollBar()->sizeHint().width() +
           2 * m_arvore->frameWidth();
}

// A length of zero or less keeps QLineEdit's default maximum.
QLineEdit* frmTARSETOR1::caixa(const QString& nome, int tamanho)
{
    auto* c = new QLineEdit;
    c->setObjectName(nome);
    if (tamanho > 0)
        c->setMaxLength(tamanho);
    LigaSelecionaTexto(c);
    return c;
}

void frmTARSETOR1::montaTela()
{
    auto* raiz = new QVBoxLayout(this);

    auto* barras = new QHBoxLayout;
    m_tbrPrimeira = barra(QStringLiteral("tbrPrimeira"), this);
    connect(
        acaoBarra(m_tbrPrimeira, QStringLiteral("back"), QStringLiteral("Voltar"), QStringLiteral("back")),
        &QAction::triggered, this, [this] { FechaForm(this); });
    connect(acaoBarra(m_tbrPrimeira, QStringLiteral("search"), QStringLiteral("Pesquisar"),
                      QStringLiteral("search III")),
            &QAction::triggered, this, &frmTARSETOR1::mostraPesquisa);
    m_tbrManutencao = barra(QStringLiteral("tbrManutencao"), this);
    connect(acaoBarra(m_tbrManutencao, QStringLiteral("insert"), QStringLiteral("Incluir"),
                      QStringLiteral("diskette I")),
            &QAction::triggered, this, &frmTARSETOR1::inclui);
    connect(acaoBarra(m_tbrManutencao, QStringLiteral("update"), QStringLiteral("Alterar"),
                      QStringLiteral("pens")),
            &QAction::triggered, this, &frmTARSETOR1::altera);
    connect(acaoBarra(m_tbrManutencao, QStringLiteral("delete"), QStringLiteral("Excluir"),
                      QStringLiteral("trash can")),
            &QAction::triggered, this, &frmTARSETOR1::exclui);
    barras->addWidget(m_tbrPrimeira);
    barras->addWidget(m_tbrManutencao);
    barras->addStretch();
    raiz->addLayout(barras);

    m_divisao = new QSplitter(Qt::Horizontal, this);
    QSplitter* divisao = m_divisao;
    divisao->setChildrenCollapsible(false);
    // The view has no items until the proxy below is set on it.
    m_arvore = new QTreeView;
    m_arvore->setObjectName(QStringLiteral("trvSetores"));
    m_arvore->setHeaderHidden(true);
    m_arvore->setUniformRowHeights(true);
    m_arvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_arvore->setSelectionMode(QAbstractItemView::SingleSelection);
    m_arvore->setMinimumWidth(px(4200));
    // Codes are right-aligned in five characters: a fixed pitch keeps them in a column.
    m_arvore->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Long names scroll sideways instead of being cut.
    m_arvore->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_arvore->header()->setStretchLastSection(false);
    auto* visual = new VisualArvore(m_arvore);
    visual->setSourceModel(&m_logica.arvore());
    m_arvore->setModel(visual);
    // The viewport, not the tree, gets the mouse presses; eventFilter uses them to start each
    // click afresh.
    m_arvore->viewport()->installEventFilter(this);
    // The current node moves during the press. The flag set here stops the clicked signal of the
    // same release from calling the logic a second time.
    connect(m_arvore->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) {
                if (m_sincronizando || !atual.isValid())
                    return;
                m_mudouNoClique = true;
                clicaNo(ArvoreSetores::chave(atual));
                // The press that moved the current node selects it only after
                // this: a refused click must take the selection back then.
                QTimer::singleShot(0, this, &frmTARSETOR1::selecionaNaArvore);
            });
    // A click on the node already selected shows it again (after a change elsewhere).
    connect(m_arvore, &QTreeView::clicked, this, [this](const QModelIndex& indice) {
        if (!m_sincronizando && !m_mudouNoClique)
            clicaNo(ArvoreSetores::chave(indice));
    });
    // Expanding or collapsing counts as a click on that node. Expansions done by aplica are
    // skipped by the guard.
    for (auto sinal : {&QTreeView::expanded, &QTreeView::collapsed})
        connect(m_arvore, sinal, this, [this](const QModelIndex& indice) {
            if (!m_sincronizando)
                clicaNo(ArvoreSetores::chave(indice));
        });
    divisao->addWidget(m_arvore);

    m_quadros = new QStackedWidget;
    m_quadros->addWidget(montaSetor());
    m_quadros->addWidget(montaRamal());
    m_quadros->addWidget(montaProcura());
    divisao->addWidget(m_quadros);
    // A wider window gives its room to the tree; the boxes keep their size.
    divisao->setStretchFactor(0, 1);
    divisao->setStretchFactor(1, 0);
    raiz->addWidget(divisao, 1);
}

QWidget* frmTARSETOR1::montaSetor()
{
    m_fraSetor = new QGroupBox(QStringLiteral("Setor - Taxas"));
    m_fraSetor->setObjectName(QStringLiteral("fraSetor"));
    auto* v = new QVBoxLayout(m_fraSetor);

    auto* topo = new QGridLayout;
    m_txtSetor = caixa(QStringLiteral("txtSetor"), 5);
    LigaLimpaNumero(m_txtSetor);
    m_txtNomesetor = caixa(QStringLiteral("txtNomesetor"), 50);
    LigaMaiusculas(m_txtNomesetor);
    topo->addWidget(new QLabel(QStringLiteral("Setor")), 0, 0);
    topo->addWidget(m_txtSetor, 0, 1);
    topo->addWidget(new QLabel(QStringLiteral("Descrição")), 1, 0);
    topo->addWidget(m_txtNomesetor, 1, 1, 1, 2);
    topo->setColumnStretch(2, 1);
    m_txtSetor->setMaximumWidth(px(1500));
    v->addLayout(topo);

    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Taxa")), 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Valor mínimo")), 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Duração mínima")), 0, 3);
    struct Linha
    {
        const char* rotulo;
        const char* chk;
        const char* taxa;
        const char* valor;
        const char* duracao;
    };
    // The rows must follow ClasseSetor's order: row i becomes m_classes[i], and le and mostra pair
    // it with classes[i].
    static constexpr Linha linhas[NumeroClassesSetor] = {
        {"Celular", "chkCelular", "txtCelulartx", "txtCelularvlmin", "txtCelulardurmin"},
        {"Local", "chkLocal", "txtLocaltx", "txtLocalvlmin", "txtLocaldur"},
        {"DDD", "chkDDD", "txtDDDtx", "txtDDDvlmin", "txtDDDdur"},
        {"Regional", "chkRegional", "txtRegionaltx", "txtRegionalvalmin", "txtRegionaldur"},
        {"DDI", "chkDDI", "txtDDItx", "txtDDIvalmin", "txtDDIdur"},
    };
    for (int i = 0; i < NumeroClassesSetor; ++i) {
        CaixasClasse& c = m_classes[size_t(i)];
        c.marcada = new QCheckBox(QString::fromUtf8(linhas[i].rotulo));
        c.marcada->setObjectName(QLatin1String(linhas[i].chk));
        c.taxa = caixa(QLatin1String(linhas[i].taxa), 10);
        c.valorMinimo = caixa(QLatin1String(linhas[i].valor), 10);
        c.duracaoMinima = caixa(QLatin1String(linhas[i].duracao), 10);
        LigaFiltraTeclaValor(c.taxa);
        LigaFiltraTeclaValor(c.valorMinimo);
        LigaLimpaNumero(c.duracaoMinima);
        for (QLineEdit* e : {c.taxa, c.valorMinimo, c.duracaoMinima}) {
            e->setAlignment(Qt::AlignRight);
            e->setMaximumWidth(px(1650));
        }
        grade->addWidget(c.marcada, i + 1, 0);
        grade->addWidget(c.taxa, i + 1, 1);
        grade->addWidget(c.valorMinimo, i + 1, 2);
        grade->addWidget(c.duracaoMinima, i + 1, 3);
    }
    grade->setColumnStretch(4, 1);
    // Only the mobile check box switches its boxes live; the other classes' check boxes do not
    // change their boxes.
    connect(m_classes[size_t(ClasseSetor::Celular)].marcada, &QCheckBox::toggled, this,
            &frmTARSETOR1::habilitaCelular);
    v->addLayout(grade);
    v->addStretch();
    return m_fraSetor;
}

QWidget* frmTARSETOR1::montaRamal()
{
    m_fraRamal = new QGroupBox(QStringLiteral("Ramal"));
    m_fraRamal->setObjectName(QStringLiteral("fraRamal"));
    auto* v = new QVBoxLayout(m_fraRamal);
    auto* g = new QGridLayout;

    // Static and shared by both validators: an empty box or any run of digits is accepted.
    static const QRegularExpression digitos(QStringLiteral("[0-9]*"));
    m_txtRamal = caixa(QStringLiteral("txtRamal"), 5);
    m_txtRamal->setValidator(new QRegularExpressionValidator(digitos, m_txtRamal));
    m_txtNomeramal = caixa(QStringLiteral("txtNomeramal"), 50);
    LigaMaiusculas(m_txtNomeramal);
    m_chkSigilo = new QCheckBox(QStringLiteral("Sigilo"));
    m_chkSigilo->setObjectName(QStringLiteral("chkSigilo"));
    m_txtTxramal = caixa(QStringLiteral("txtTxramal"), 10);
    m_txtLimite = caixa(QStringLiteral("txtLimite"), 10);
    LigaFiltraTeclaValor(m_txtTxramal);
    LigaFiltraTeclaValor(m_txtLimite);
    m_txtApto = caixa(QStringLiteral("txtApto"), 10);
    // The account code is compared with the digits keyed at the PABX.
    m_txtApto->setValidator(new QRegularExpressionValidator(digitos, m_txtApto));
    for (QLineEdit* e : {m_txtTxramal, m_txtLimite, m_txtApto})
        e->setAlignment(Qt::AlignRight);
    m_lblNovoSetor = new QLabel(QStringLiteral("Novo Setor"));
    m_lblNovoSetor->setObjectName(QStringLiteral("lblNovoSetor"));
    m_cmbNovoSetor = new QComboBox;
    m_cmbNovoSetor->setObjectName(QStringLiteral("cmbNovoSetor"));
    m_cmbNovoSetor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cmbNovoSetor->setMinimumContentsLength(20);

    int l = 0;
    g->addWidget(new QLabel(QStringLiteral("Ramal")), l, 0);
    g->addWidget(m_txtRamal, l++, 1);
    g->addWidget(new QLabel(QStringLiteral("Descrição")), l, 0);
    g->addWidget(m_txtNomeramal, l++, 1, 1, 2);
    g->addWidget(m_chkSigilo, l++, 1);
    g->addWidget(new QLabel(QStringLiteral("Taxa Ramal")), l, 0);
    g->addWidget(m_txtTxramal, l++, 1);
    g->addWidget(new QLabel(QStringLiteral("Limite")), l, 0);
    g->addWidget(m_txtLimite, l++, 1);
    g->addWidget(new QLabel(QStringLiteral("Código de Conta")), l, 0);
    g->addWidget(m_txtApto, l++, 1);
    g->addWidget(m_lblNovoSetor, l, 0);
    g->addWidget(m_cmbNovoSetor, l++, 1, 1, 2);
    g->setColumnStretch(2, 1);
    for (QLineEdit* e : {m_txtRamal, m_txtTxramal, m_txtLimite, m_txtApto})
        e->setMaximumWidth(px(1800));
    v->addLayout(g);
    v->addStretch();
    return m_fraRamal;
}

QWidget* frmTARSETOR1::montaProcura()
{
    m_fraProcura = new QGroupBox(QStringLiteral("Dados para Pesquisa"));
    m_fraProcura->setObjectName(QStringLiteral("fraProcura"));
    auto* v = new QVBoxLayout(m_fraProcura);

    // The search toolbar lives inside the search frame, so it shows only with that frame. Its
    // "search" and "back" names repeat the primary bar's, which is why botaoPesquisa looks only
    // here.
    m_tbrPesquisa = barra(QStringLiteral("tbrPesquisa"), m_fraProcura);
    connect(acaoBarra(m_tbrPesquisa, QStringLiteral("search"), QStringLiteral("Inicia pesquisa"),
                      QStringLiteral("filter")),
            &QAction::triggered, this, &frmTARSETOR1::pesquisa);
    connect(
        acaoBarra(m_tbrPesquisa, QStringLiteral("back"), QStringLiteral("Voltar"), QStringLiteral("back")),
        &QAction::triggered, this, &frmTARSETOR1::escondePesquisa);
    v->addWidget(m_tbrPesquisa);

    auto* opcoes = new QHBoxLayout;
    // Each pair of radio buttons sits in its own group box, so each pair is exclusive on its own.
    auto* tipo = new QGroupBox(QStringLiteral("Pesquisar"));
    auto* tl = new QVBoxLayout(tipo);
    m_optSetor = new QRadioButton(QStringLiteral("Setor"));
    m_optSetor->setObjectName(QStringLiteral("optSetor"));
    m_optRamal = new QRadioButton(QStringLiteral("Ramal"));
    m_optRamal->setObjectName(QStringLiteral("optRamal"));
    tl->addWidget(m_optSetor);
    tl->addWidget(m_optRamal);
    auto* campo = new QGroupBox(QStringLiteral("Procurar"));
    auto* cl = new QVBoxLayout(campo);
    m_optCodigo = new QRadioButton(QStringLiteral("no Código"));
    m_optCodigo->setObjectName(QStringLiteral("optCodigo"));
    m_optDescricao = new QRadioButton(QStringLiteral("na Descrição"));
    m_optDescricao->setObjectName(QStringLiteral("optDescricao"));
    cl->addWidget(m_optCodigo);
    cl->addWidget(m_optDescricao);
    opcoes->addWidget(tipo);
    opcoes->addWidget(campo);
    v->addLayout(opcoes);
    // Both type buttons are exclusive, so any change of type toggles optRamal. Checks made by
    // mostra are skipped through m_sincronizando.
    connect(m_optRamal, &QRadioButton::toggled, this, [this] {
        if (!m_sincronizando)
            trocaTipoPesquisa();
    });

    auto* g = new QGridLayout;
    m_txtPesqSetor = caixa(QStringLiteral("txtPesqSetor"), 5);
    m_txtPesqNomesetor = caixa(QStringLiteral("txtPesqNomesetor"), 50);
    m_txtPesqRamal = caixa(QStringLiteral("txtPesqRamal"), 5);
    m_txtPesqNomeramal = caixa(QStringLiteral("txtPesqNomeramal"), 50);
    LigaMaiusculas(m_txtPesqNomesetor);
    LigaMaiusculas(m_txtPesqNomeramal);
    g->addWidget(new QLabel(QStringLiteral("Código")), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Descrição")), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Setor")), 1, 0);
    g->addWidget(m_txtPesqSetor, 1, 1);
    g->addWidget(m_txtPesqNomesetor, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Ramal")), 2, 0);
    g->addWidget(m_txtPesqRamal, 2, 1);
    g->addWidget(m_txtPesqNomeramal, 2, 2);
    g->setColumnStretch(2, 1);
    m_txtPesqSetor->setMaximumWidth(px(1500));
    m_txtPesqRamal->setMaximumWidth(px(1500));
    v->addLayout(g);

    m_chkProxima = new QCheckBox(QStringLiteral("Procurar proxima ocorrência"));
    m_chkProxima->setObjectName(QStringLiteral("chkProxima"));
    v->addWidget(m_chkProxima);
    v->addStretch();
    return m_fraProcura;
}

// Searches only the primary and maintenance bars, whose actions are direct children made by
// addAction. A key found in neither gives null.
QAction* frmTARSETOR1::botao(const QString& chave) const
{
    for (QToolBar* b : {m_tbrPrimeira, m_tbrManutencao})
        if (auto* a = b->findChild<QAction*>(chave, Qt::FindDirectChildrenOnly))
            return a;
    return nullptr;
}

QAction* frmTARSETOR1::botaoPesquisa(const QString& chave) const
{
    return m_tbrPesquisa->findChild<QAction*>(chave, Qt::FindDirectChildrenOnly);
}

// Order for one click: the press clears the flag here, then the tree handles the press and may
// raise currentChanged, which sets the flag. The release's clicked reads it.
bool frmTARSETOR1::eventFilter(QObject* objeto, QEvent* evento)
{
    // A new press starts a new click: whether it changed the selection is
    // known only once the tree has handled it.
    if (objeto == m_arvore->viewport() && evento->type() == QEvent::MouseButtonPress)
        m_mudouNoClique = false;
    return QWidget::eventFilter(objeto, evento);
}

// Runs once, on the first show. The move waits a turn of the event loop and keeps x, setting only
// the top to 4 pixels. It moves the MDI sub-window when there is one, not the widget inside it.
void frmTARSETOR1::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (m_posicionada)
        return;
    m_posicionada = true;
    // After the main window has centred it.
    QTimer::singleShot(0, this, [this] {
        QWidget* alvo = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
        alvo->move(alvo->x(), px(Topo));
    });
}

// le comes first so the logic sees what was typed. aplica runs after the guard is rolled back,
// because selecionaNaArvore and aplica set their own guards.
void frmTARSETOR1::executa(const std::function<SetoresRamais::Retorno()>& acao)
{
    le();
    SetoresRamais::Retorno r;
    {
        // While the logic changes the tree, the view's own moves of the
        // current node are not clicks.
        const QScopedValueRollback<bool> guarda(m_sincronizando, true);
        r = acao();
    }
    aplica(r);
}

void frmTARSETOR1::clicaNo(const QString& chave)
{
    // The reference capture is enough: executa calls the lambda before returning.
    executa([&] { return m_logica.clica(chave); });
}

void frmTARSETOR1::inclui()
{
    executa([this] { return m_logica.inclui(); });
}

void frmTARSETOR1::altera()
{
    executa([this] { return m_logica.altera(); });
}

void frmTARSETOR1::exclui()
{
    executa([this] { return m_logica.exclui(); });
}

// Focus goes to the box that the current options will read. For example, by department with "na
// Descrição" checked focuses the department description box.
void frmTARSETOR1::mostraPesquisa()
{
    executa([this] {
        m_logica.mostraPesquisa();
        const DadosPesquisa& p = m_logica.pesquisaAtual();
        return SetoresRamais::Retorno{
            p.porRamal ? (p.naDescricao ? Foco::DescricaoRamalPesquisa : Foco::CodigoRamalPesquisa)
                       : (p.naDescricao ? Foco::DescricaoSetorPesquisa : Foco::CodigoSetorPesquisa),
            false};
    });
}

void frmTARSETOR1::pesquisa()
{
    executa([this] { return m_logica.pesquisa(); });
}

void frmTARSETOR1::escondePesquisa()
{
    executa([this] {
        m_logica.escondePesquisa();
        return SetoresRamais::Retorno{Foco::Arvore, false};
    });
}

// This skips executa, so the tree selection and focus stay as they are. le first keeps the other
// typed values from being overwritten by mostra.
void frmTARSETOR1::trocaTipoPesquisa()
{
    le();
    m_logica.escolheTipoPesquisa(m_optRamal->isChecked());
    mostra();
}

// All three frames are read on every action, whichever is in front. The new department index is -1
// whenever its combo is hidden.
void frmTARSETOR1::le()
{
    DadosSetor& s = m_logica.setor();
    s.codigo = m_txtSetor->text();
    s.nome = m_txtNomesetor->text();
    for (int i = 0; i < NumeroClassesSetor; ++i) {
        const CaixasClasse& c = m_classes[size_t(i)];
        DadosSetor::Classe& d = s.classes[size_t(i)];
        d.marcada = c.marcada->isChecked();
        d.taxa = c.taxa->text();
        d.valorMinimo = c.valorMinimo->text();
        d.duracaoMinima = c.duracaoMinima->text();
    }

    DadosRamal& r = m_logica.ramal();
    r.numero = m_txtRamal->text();
    r.nome = m_txtNomeramal->text();
    r.sigilo = m_chkSigilo->isChecked();
    r.taxa = m_txtTxramal->text();
    r.limite = m_txtLimite->text();
    r.apto = m_txtApto->text();
    r.novoSetor = m_logica.novoSetorVisivel() ? m_cmbNovoSetor->currentIndex() : -1;

    DadosPesquisa& p = m_logica.pesquisaAtual();
    p.porRamal = m_optRamal->isChecked();
    p.naDescricao = m_optDescricao->isChecked();
    p.codigoSetor = m_txtPesqSetor->text();
    p.descricaoSetor = m_txtPesqNomesetor->text();
    p.codigoRamal = m_txtPesqRamal->text();
    p.descricaoRamal = m_txtPesqNomeramal->text();
    p.proxima = m_chkProxima->isChecked();
}

// QSignalBlocker cannot be copied, so shared pointers hold one per line edit until the function
// returns. Check boxes and radio buttons are not blocked; m_sincronizando and the explicit
// habilitaCelular call cover them.
void frmTARSETOR1::mostra()
{
    const QScopedValueRollback<bool> guarda(m_sincronizando, true);
    // The boxes show what is stored: their typing rules (upper case, numbers)
    // apply to what the user types, not to what is loaded.
    QList<std::shared_ptr<QSignalBlocker>> bloqueios;
    for (QLineEdit* e : findChildren<QLineEdit*>())
        bloqueios.append(std::make_shared<QSignalBlocker>(e));
    switch (m_logica.quadro()) {
    case SetoresRamais::Quadro::Setor:
        m_quadros->setCurrentWidget(m_fraSetor);
        break;
    case SetoresRamais::Quadro::Ramal:
        m_quadros->setCurrentWidget(m_fraRamal);
        break;
    case SetoresRamais::Quadro::Procura:
        m_quadros->setCurrentWidget(m_fraProcura);
        break;
    }
    // Include is on only in include mode; update and delete only in change mode. None is on while
    // searching.
    botao(QStringLiteral("insert"))->setEnabled(m_logica.podeIncluir());
    botao(QStringLiteral("update"))->setEnabled(m_logica.podeAlterar());
    botao(QStringLiteral("delete"))->setEnabled(m_logica.podeAlterar());

    const DadosSetor& s = m_logica.setor();
    const bool livre = !m_logica.setorBloqueado();
    m_txtSetor->setText(s.codigo);
    m_txtSetor->setEnabled(livre && m_logica.codigoSetorHabilitado());
    m_txtNomesetor->setText(s.nome);
    m_txtNomesetor->setEnabled(livre);
    for (int i = 0; i < NumeroClassesSetor; ++i) {
        const CaixasClasse& c = m_classes[size_t(i)];
        const DadosSetor::Classe& d = s.classes[size_t(i)];
        c.marcada->setChecked(d.marcada);
        c.marcada->setEnabled(livre);
        c.taxa->setText(d.taxa);
        c.valorMinimo->setText(d.valorMinimo);
        c.duracaoMinima->setText(d.duracaoMinima);
        for (QLineEdit* e : {c.taxa, c.valorMinimo, c.duracaoMinima})
            e->setEnabled(livre);
    }
    // The loop above enabled every class box by `livre`; this turns the mobile boxes off again
    // when the mobile class is unchecked.
    habilitaCelular();

    const DadosRamal& r = m_logica.ramal();
    m_txtRamal->setText(r.numero);
    m_txtNomeramal->setText(r.nome);
    m_chkSigilo->setChecked(r.sigilo);
    m_txtTxramal->setText(r.taxa);
    m_txtLimite->setText(r.limite);
    m_txtApto->setText(r.apto);
    const bool novoSetor = m_logica.novoSetorVisivel();
    m_lblNovoSetor->setVisible(novoSetor);
    m_cmbNovoSetor->setVisible(novoSetor);
    // The list is rebuilt on every show. The stored index is applied only while the combo is
    // visible, else nothing is selected.
    m_cmbNovoSetor->clear();
    for (const OpcaoSetor& o : m_logica.opcoesNovoSetor())
        m_cmbNovoSetor->addItem(o.nome, o.codigo);
    m_cmbNovoSetor->setCurrentIndex(novoSetor ? r.novoSetor : -1);

    const DadosPesquisa& p = m_logica.pesquisaAtual();
    (p.porRamal ? m_optRamal : m_optSetor)->setChecked(true);
    (p.naDescricao ? m_optDescricao : m_optCodigo)->setChecked(true);
    m_txtPesqSetor->setText(p.codigoSetor);
    m_txtPesqNomesetor->setText(p.descricaoSetor);
    m_txtPesqRamal->setText(p.codigoRamal);
    m_txtPesqNomeramal->setText(p.descricaoRamal);
    m_txtPesqSetor->setEnabled(!p.porRamal);
    m_txtPesqNomesetor->setEnabled(!p.porRamal);
    m_txtPesqRamal->setEnabled(p.porRamal);
    m_txtPesqNomeramal->setEnabled(p.porRamal);
    m_chkProxima->setEnabled(m_logica.proximaHabilitada());
    // A disabled "next occurrence" box is also unchecked, so le reads false for it.
    m_chkProxima->setChecked(m_logica.proximaHabilitada() && p.proxima);
}

void frmTARSETOR1::habilitaCelular()
{
    // Only the mobile class switches its boxes with its check box.
    const CaixasClasse& c = m_classes[size_t(ClasseSetor::Celular)];
    // A locked department keeps the mobile boxes off even when its box is checked.
    const bool ligado = !m_logica.setorBloqueado() && c.marcada->isChecked();
    for (QLineEdit* e : {c.taxa, c.valorMinimo, c.duracaoMinima})
        e->setEnabled(ligado);
}

// Puts the view back on the logic's selected key. A key the proxy cannot map leaves the view
// untouched. If the current node differs it is moved and scrolled to. If not, a selection that
// drifted, as after a refused click, is reset to that node alone. The guard keeps these moves from
// being clicks.
void frmTARSETOR1::selecionaNaArvore()
{
    const QModelIndex fonte = m_logica.arvore().indice(m_logica.selecionado());
    auto* visual = static_cast<QIdentityProxyModel*>(m_arvore->model());
    const QModelIndex indice = visual->mapFromSource(fonte);
    if (!indice.isValid())
        return;
    const QScopedValueRollback<bool> guarda(m_sincronizando, true);
    QItemSelectionModel* selecao = m_arvore->selectionModel();
    if (m_arvore->currentIndex() != indice) {
        m_arvore->setCurrentIndex(indice);
        m_arvore->scrollTo(indice);
    } else if (selecao->selectedIndexes() != QModelIndexList{indice}) {
        selecao->select(indice, QItemSelectionModel::ClearAndSelect);
    }
}

void frmTARSETOR1::aplica(const SetoresRamais::Retorno& r)
{
    // Selection first, so the expand below acts on the node the logic chose.
    selecionaNaArvore();
    if (r.expande) {
        const QScopedValueRollback<bool> guarda(m_sincronizando, true);
        m_arvore->expand(m_arvore->currentIndex());
    }
    mostra();
    focaliza(r.foco);
}

void frmTARSETOR1::focaliza(SetoresRamais::Foco foco)
{
    QWidget* alvo = nullptr;
    switch (foco) {
    case Foco::Nenhum:
        return;
    case Foco::Arvore:
        alvo = m_arvore;
        break;
    case Foco::Setor:
        alvo = m_txtSetor;
        break;
    case Foco::NomeSetor:
        alvo = m_txtNomesetor;
        break;
    case Foco::Ramal:
        alvo = m_txtRamal;
        break;
    case Foco::NomeRamal:
        alvo = m_txtNomeramal;
        break;
    case Foco::NovoSetor:
        alvo = m_cmbNovoSetor;
        break;
    case Foco::CodigoSetorPesquisa:
        alvo = m_txtPesqSetor;
        break;
    case Foco::DescricaoSetorPesquisa:
        alvo = m_txtPesqNomesetor;
        break;
    case Foco::CodigoRamalPesquisa:
        alvo = m_txtPesqRamal;
        break;
    case Foco::DescricaoRamalPesquisa:
        alvo = m_txtPesqNomeramal;
        break;
    }
    // A disabled target gets no focus, for example the code box of an existing department.
    if (alvo && alvo->isEnabled())
        alvo->setFocus(Qt::OtherFocusReason);
}

} // namespace quelta
