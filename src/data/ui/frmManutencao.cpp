/*
 * A maintenance window built from a DescricaoManutencao: two toolbars, a group box of labelled
 * fields and a results grid, all backed by m_logica, which holds the record state. User edits flow
 * into m_logica through signal lambdas, and sincroniza copies its state back into boxes, buttons
 * and grid. m_sincronizando blocks the echo, so writing a box does not feed back into the logic.
 * The grid is rebuilt only when m_logica's generation differs from the one recorded at the last
 * load. Focus-out reaches the logic through eventFilter.
 */
#include "data/ui/frmManutencao.h"

#include "data/Ambiente.h"
#include "data/ui/Edicao.h"
#include "data/ui/FrmConsGenerica.h"
#include "data/ui/Grade.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSize>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta {

namespace {

using Controle = CampoManutencao::Controle;
using Digitacao = CampoManutencao::Digitacao;

constexpr int TwipsPorPixel = 15;

QToolBar* barra(QWidget* pai, const QString& nome)
{
    auto* b = new QToolBar(pai);
    b->setObjectName(nome);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(24, 24));
    b->setMovable(false);
    return b;
}

// Wide enough for the longest text the box takes, within reason.
int largura(const QWidget* w, int caracteres)
{
    // Example: 0 or a negative size counts as 30 characters, a 60-character field is capped at 42
    // and a 1-character one raised to 3; two extra characters and 14 pixels leave room for the
    // frame.
    const int n = std::clamp(caracteres > 0 ? caracteres : 30, 3, 42);
    return w->fontMetrics().averageCharWidth() * (n + 2) + 14;
}

} // namespace

frmManutencao::frmManutencao(DescricaoManutencao descricao, Ambiente& ambiente, OrdemGrade& ordem,
                             Progresso* progresso, QWidget* pai)
    : QWidget(pai), m_logica(std::move(descricao), ambiente.banco(), ambiente.erros()), m_ambiente(ambiente),
      m_ordem(ordem), m_progresso(progresso)
{
    const DescricaoManutencao& d = m_logica.descricao();
    setObjectName(d.janela);
    setWindowTitle(d.titulo);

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
    // Each action's object name is its key, and m_botoes is looked up by that key here, in
    // sincroniza and in eventFilter to reach and enable the buttons.
    for (const auto& b : botoes) {
        QAction* a = b.barra->addAction(QIcon(QStringLiteral(":/icones/") + QString::fromLatin1(b.imagem)),
                                        QString::fromUtf8(b.texto));
        a->setObjectName(QString::fromLatin1(b.chave));
        m_botoes.insert(a->objectName(), a);
    }
    // As a child of the main window the frame around it closes too.
    connect(m_botoes.value(QStringLiteral("back")), &QAction::triggered, this, [this] { FechaForm(this); });
    connect(m_botoes.value(QStringLiteral("search")), &QAction::triggered, this, [this] {
        // Search and cancel change only m_logica; sincroniza then shows the outcome.
        m_logica.pesquisa();
        sincroniza();
    });
    connect(m_botoes.value(QStringLiteral("insert")), &QAction::triggered, this,
            [this] { executa(DescricaoManutencao::Inclui); });
    connect(m_botoes.value(QStringLiteral("update")), &QAction::triggered, this,
            [this] { executa(DescricaoManutencao::Altera); });
    connect(m_botoes.value(QStringLiteral("delete")), &QAction::triggered, this,
            [this] { executa(DescricaoManutencao::Exclui); });
    connect(m_botoes.value(QStringLiteral("cancel")), &QAction::triggered, this, [this] {
        m_logica.limpa();
        sincroniza();
    });

    auto* moldura = new QGroupBox(d.moldura, this);
    moldura->setObjectName(QStringLiteral("fraDados"));
    // Fields and grid are built before the layout so the size estimate below can measure them.
    montaFormulario(moldura);
    montaGrade();

    auto* barras = new QHBoxLayout;
    barras->addWidget(primeira);
    barras->addWidget(segunda);
    barras->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barras);
    layout->addWidget(moldura);
    layout->addWidget(m_grade, 1);

    int larguraGrade = 0;
    for (int c = 0; c < m_grade->columnCount(); ++c)
        larguraGrade += m_grade->columnWidth(c);
    // Room for the whole grid header and about fifteen rows.
    const int larguraJanela = std::max({larguraGrade + 48, moldura->sizeHint().width() + 30, 560});
    const int altura = layout->sizeHint().height() + 15 * m_grade->verticalHeader()->defaultSectionSize();
    // Example: columns adding up to 900 pixels give a width of 948 unless the field box needs
    // more; the result is capped at 1200 by 760 pixels.
    m_tamanho = QSize(std::min(larguraJanela, 1200), std::min(altura, 760));
    resize(m_tamanho);
    // Sets every box and button from the logic's starting state, and the grid too when the
    // generation differs.
    sincroniza();
}

// ---- building ---------------------------------------------------------------

QWidget* frmManutencao::criaControle(const CampoManutencao& c, QWidget* pai)
{
    // The name is copied into each lambda and also set as the widget's object name, which is how
    // the lookup window and eventFilter identify the field.
    const QString nome = c.nome;
    if (c.controle == Controle::Lista || c.controle == Controle::ListaEditavel) {
        auto* combo = new QComboBox(pai);
        combo->setObjectName(nome);
        combo->addItems(c.itens);
        if (c.controle == Controle::ListaEditavel) {
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            LigaSelecionaTexto(combo->lineEdit());
            connect(combo, &QComboBox::editTextChanged, this, [this, nome](const QString& t) {
                // Only user edits are passed on; while sincroniza writes the widgets,
                // m_sincronizando is set and the change is ignored.
                if (!m_sincronizando)
                    m_logica.defineTexto(nome, t);
            });
        } else {
            connect(combo, &QComboBox::currentIndexChanged, this, [this, nome](int i) {
                if (!m_sincronizando)
                    m_logica.defineItem(nome, i);
            });
        }
        combo->setMinimumWidth(largura(combo, 0) / 2);
        combo->installEventFilter(this);
        return combo;
    }

    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(nome);
    if (c.tamanho > 0)
        caixa->setMaxLength(c.tamanho);
    // A read-only box is skipped by Tab as well as locked against typing.
    if (c.controle == Controle::SomenteLeitura) {
        caixa->setReadOnly(true);
        caixa->setFocusPolicy(Qt::NoFocus);
    }
    if (c.controle == Controle::Senha)
        caixa->setEchoMode(QLineEdit::Password);
    if (c.direita)
        caixa->setAlignment(Qt::AlignRight);
    switch (c.digitacao) {
    case Digitacao::Maiusculas:
        LigaMaiusculas(caixa);
        break;
    case Digitacao::Minusculas:
        LigaMinusculas(caixa);
        break;
    case Digitacao::Numero:
        LigaLimpaNumero(caixa);
        break;
    case Digitacao::Valor:
        LigaFiltraTeclaValor(caixa);
        break;
    case Digitacao::Livre:
        break;
    }
    LigaSelecionaTexto(caixa);
    connect(caixa, &QLineEdit::textChanged, this, [this, nome](const QString& t) {
        if (!m_sincronizando)
            m_logica.defineTexto(nome, t);
    });
    const int w = largura(caixa, c.tamanho);
    // Boxes of up to 20 characters get an exact width; longer or unlimited ones may grow with the
    // layout.
    if (c.tamanho > 0 && c.tamanho <= 20)
        caixa->setFixedWidth(w);
    else
        caixa->setMinimumWidth(w);
    caixa->installEventFilter(this);
    return caixa;
}

void frmManutencao::montaFormulario(QWidget* moldura)
{
    const DescricaoManutencao& d = m_logica.descricao();
    auto* g = new QGridLayout(moldura);
    const int porLinha = std::max(1, d.colunasFormulario);
    int linha = 0;
    int coluna = 0;
    for (int i = 0; i < d.campos.size(); ++i) {
        const CampoManutencao& c = d.campos.at(i);
        // A read-only field is placed only as the companion of the field just before it, so one
        // that comes first or follows another read-only field gets no widget.
        if (c.controle == Controle::SomenteLeitura)
            continue; // beside the box before it
        QWidget* controle = criaControle(c, moldura);
        m_controles.insert(c.nome, controle);
        QWidget* celula = controle;
        if (i + 1 < d.campos.size() && d.campos.at(i + 1).controle == Controle::SomenteLeitura) {
            const CampoManutencao& ao = d.campos.at(i + 1);
            QWidget* nomeLocal = criaControle(ao, moldura);
            m_controles.insert(ao.nome, nomeLocal);
            // The pair shares one grid cell, and the read-only box takes the spare width.
            celula = new QWidget(moldura);
            auto* h = new QHBoxLayout(celula);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(controle);
            h->addWidget(nomeLocal, 1);
        }

        auto* rotulo = new QLabel(c.rotulo, moldura);
        rotulo->setBuddy(controle);
        if (!d.campoCodigoLocal.isEmpty() && c.nome == d.campoCodigoLocal) {
            // The caption opens the city lookup: a link in look and pointer.
            m_rotuloLocal = rotulo;
            rotulo->setObjectName(QStringLiteral("lblLocal"));
            rotulo->setText(QStringLiteral("<a href=\"#\" style=\"color:#0000ff\">%1</a>").arg(c.rotulo));
            rotulo->setCursor(Qt::PointingHandCursor);
            rotulo->setToolTip(QStringLiteral("Consulta Locais"));
            connect(rotulo, &QLabel::linkActivated, this, [this] { consultaLocais(); });
        }
        // Each field takes two grid columns, caption then control; with porLinha = 2 the fields
        // fill row 0 columns 0-1, row 0 columns 2-3, then row 1 columns 0-1.
        g->addWidget(rotulo, linha, 2 * coluna);
        g->addWidget(celula, linha, 2 * coluna + 1, Qt::AlignLeft);
        if (++coluna == porLinha) {
            coluna = 0;
            ++linha;
        }
    }
    // Only the last control column stretches, keeping the others at their natural width.
    g->setColumnStretch(2 * porLinha - 1, 1);
}

void frmManutencao::montaGrade()
{
    const DescricaoManutencao& d = m_logica.descricao();
    m_grade = new QTableWidget(0, int(d.grade.size()), this);
    m_grade->setObjectName(Manutencao::Grade);
    QStringList titulos;
    for (const ColunaGrade& c : d.grade)
        titulos << c.titulo;
    m_grade->setHorizontalHeaderLabels(titulos);
    for (int c = 0; c < d.grade.size(); ++c) {
        const ColunaGrade& coluna = d.grade.at(c);
        m_grade->setColumnWidth(c, larguraMinima(c));
        m_grade->setColumnHidden(c, coluna.largura == 0);
        if (coluna.direita)
            m_grade->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setAlternatingRowColors(true);
    m_grade->verticalHeader()->setVisible(false);
    m_grade->horizontalHeader()->setHighlightSections(false);

    LigaOrdenacao(m_grade, m_ordem);
    // Connected after LigaOrdenacao, so Qt runs the sort first and toma then reads the row that is
    // current after sorting.
    if (d.tomaAposOrdenar)
        connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this] { toma(m_grade->currentRow(), true); });
    connect(m_grade, &QTableWidget::cellClicked, this, [this](int linha) { toma(linha, true); });
    // Qt passes the new row, new column, previous row and previous column. Only a real row change
    // outside a load or sync takes the row, and it does so without moving the focus.
    connect(m_grade, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior) {
        if (!m_carregando && !m_sincronizando && linha >= 0 && linha != anterior)
            toma(linha, false);
    });
}

int frmManutencao::larguraMinima(int coluna) const
{
    const ColunaGrade& c = m_logica.descricao().grade.at(coluna);
    // Example: a set width of 1500 twips gives 100 pixels, unless the title plus 16 pixels is
    // wider.
    return std::max(c.largura / TwipsPorPixel, m_grade->fontMetrics().horizontalAdvance(c.titulo) + 16);
}

// ---- behaviour --------------------------------------------------------------

int frmManutencao::registroDaLinha(int linha) const
{
    const QTableWidgetItem* item = m_grade->item(linha, 0);
    // Column 0 carries the record index stored by recarregaGrade, so a sorted grid still maps each
    // row to its record; -1 means the row has no item.
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void frmManutencao::toma(int linha, bool clique)
{
    if (m_grade->rowCount() == 0 || linha < 0)
        return;
    m_logica.tomaLinha(registroDaLinha(linha), clique);
    // A click also reselects the row and lets sincroniza move the focus where the logic asks.
    if (clique) {
        m_grade->clearSelection();
        m_grade->selectRow(linha);
    }
    // Moving with the keyboard leaves the focus on the grid.
    sincroniza(clique);
}

void frmManutencao::recarregaGrade()
{
    // m_carregando silences currentCellChanged while rows are replaced, so filling the grid does
    // not take a row into the form.
    m_carregando = true;
    // The generation is recorded first, so sincroniza does not reload again for the same data.
    m_geracaoGrade = m_logica.geracao();
    const DescricaoManutencao& d = m_logica.descricao();
    if (m_logica.registros().vazio()) {
        m_grade->clearSelection();
        m_grade->setRowCount(0);
    } else {
        Progresso* progresso = d.notaProgresso.isEmpty() ? nullptr : m_progresso;
        // Rows come from m_logica.exibicao() into the columns montaGrade set up, which
        // Cabecalho::Mantem keeps.
        PreencherGrid(m_logica.exibicao(), m_grade, Cabecalho::Mantem, m_ambiente.mensagens(), progresso,
                      d.notaProgresso);
        // A column is never narrower than its set width, and widens to show
        // its longest value within reason.
        for (int c = 0; c < d.grade.size() && c < m_grade->columnCount(); ++c) {
            if (m_grade->isColumnHidden(c))
                continue;
            const int minima = larguraMinima(c);
            // Example: with a minimum of 100, a content hint of 500 gives 360 and one of 80 gives
            // 100; a minimum above 360 is used as is.
            m_grade->setColumnWidth(c,
                                    std::clamp(static_cast<QAbstractItemView*>(m_grade)->sizeHintForColumn(c),
                                               minima, std::max(minima, 360)));
        }
        for (int l = 0; l < m_grade->rowCount(); ++l) {
            if (QTableWidgetItem* item = m_grade->item(l, 0))
                item->setData(Qt::UserRole, l);
            for (int c = 0; c < d.grade.size() && c < m_grade->columnCount(); ++c)
                if (d.grade.at(c).direita)
                    if (QTableWidgetItem* item = m_grade->item(l, c))
                        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    m_carregando = false;
}

void frmManutencao::sincroniza(bool comFoco)
{
    // The previous flag is saved so a nested call restores it instead of clearing it early; only
    // the outermost call, and only with comFoco, moves the focus.
    const bool antes = m_sincronizando;
    m_sincronizando = true;
    if (m_logica.geracao() != m_geracaoGrade)
        recarregaGrade();
    for (const CampoManutencao& c : m_logica.descricao().campos) {
        QWidget* w = m_controles.value(c.nome);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable()) {
                // Text is written only when it differs, which avoids resetting the edit cursor for
                // nothing.
                if (combo->currentText() != m_logica.texto(c.nome))
                    combo->setEditText(m_logica.texto(c.nome));
            } else {
                combo->setCurrentIndex(m_logica.item(c.nome));
            }
        } else if (auto* caixa = qobject_cast<QLineEdit*>(w)) {
            if (caixa->text() != m_logica.texto(c.nome))
                caixa->setText(m_logica.texto(c.nome));
        }
    }
    const Manutencao::Botoes& b = m_logica.botoes();
    m_botoes.value(QStringLiteral("search"))->setEnabled(b.pesquisa);
    m_botoes.value(QStringLiteral("insert"))->setEnabled(b.inclui);
    m_botoes.value(QStringLiteral("update"))->setEnabled(b.altera);
    m_botoes.value(QStringLiteral("delete"))->setEnabled(b.exclui);
    m_botoes.value(QStringLiteral("cancel"))->setEnabled(b.cancela);
    // The grid follows the logic's current record by matching each row's stored index, not its
    // position after sorting.
    if (m_logica.linhaAtual() >= 0) {
        for (int l = 0; l < m_grade->rowCount(); ++l)
            if (registroDaLinha(l) == m_logica.linhaAtual() && m_grade->currentRow() != l) {
                m_grade->setCurrentCell(l, 0);
                m_grade->selectRow(l);
            }
    }
    m_sincronizando = antes;
    if (antes || !comFoco)
        return;
    const QString& foco = m_logica.foco();
    if (foco == Manutencao::Grade)
        m_grade->setFocus();
    else if (QWidget* w = m_controles.value(foco))
        w->setFocus();
}

void frmManutencao::executa(DescricaoManutencao::Operacao operacao)
{
    const bool feito = m_logica.execManutencao(operacao);
    // sincroniza runs whatever the outcome, so the form always shows the state m_logica is left
    // in.
    sincroniza();
    // After a successful delete, and only when the description asks, the mouse pointer moves onto
    // the grid, 50 pixels below its top-left corner.
    if (feito && operacao == DescricaoManutencao::Exclui && m_logica.descricao().cursorAposExcluir)
        QCursor::setPos(m_grade->mapToGlobal(QPoint(0, 50)));
}

void frmManutencao::preenche(const QString& campo, const QString& texto)
{
    // Sets a field as if it were typed; unlike a user edit, the widgets are then refreshed from
    // the logic.
    m_logica.defineTexto(campo, texto);
    sincroniza();
}

void frmManutencao::consultaLocais()
{
    const DescricaoManutencao& d = m_logica.descricao();
    // The request names this window by d.janela, its object name, and the two fields by their
    // names, which are also their boxes' object names. The lookup can therefore find and fill
    // them, and the filled text reaches m_logica through textChanged.
    PedidoConsulta pedido = Consultas::Locais(d.janela, d.campoCodigoLocal, d.campoNomeLocal);
    FrmConsGenerica::consulta(pedido, m_ambiente, m_ordem, this);
}

bool frmManutencao::eventFilter(QObject* objeto, QEvent* evento)
{
    // Ignored while sincroniza is writing the widgets.
    if (evento->type() == QEvent::FocusOut && !m_sincronizando) {
        const QString nome = objeto->objectName();
        const Manutencao::Botoes antes = m_logica.botoes();
        m_logica.saiDoCampo(nome);
        const Manutencao::Botoes& b = m_logica.botoes();
        // Only the search and cancel buttons are refreshed here, and only when one of them
        // changed; the rest of the form waits for the next sincroniza.
        if (b.pesquisa != antes.pesquisa || b.cancela != antes.cancela) {
            m_botoes.value(QStringLiteral("search"))->setEnabled(b.pesquisa);
            m_botoes.value(QStringLiteral("cancel"))->setEnabled(b.cancela);
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace quelta
