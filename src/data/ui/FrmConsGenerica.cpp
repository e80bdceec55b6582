/*
 * A modal lookup dialog: it loads the records a PedidoConsulta names into a grid, lets the user
 * search a column and sort it, and on a double click copies one or two cells of the chosen row
 * into named boxes of the calling window. ConsultaGenerica (`m_logica`) loads the records and does
 * the matching; the dialog builds the widgets, reads them and writes results back. The request is
 * cleared and the dialog accepted only when at least one target box was filled.
 */
#include "data/ui/FrmConsGenerica.h"

#include "data/Ambiente.h"
#include "data/ui/Edicao.h"
#include "data/ui/Grade.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta {

namespace {

// 945 and 495 twips from the corner of the main window.
constexpr int Esquerda = 945 / 15;
// Integer division gives 63 and 33 pixels.
constexpr int Topo = 495 / 15;

bool defineTexto(QWidget* caixa, const QString& texto)
{
    // Line edits and combo boxes are handled directly; any other widget gets its "text" property.
    if (auto* linha = qobject_cast<QLineEdit*>(caixa)) {
        linha->setText(texto);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(caixa)) {
        // An editable combo takes the text as typed; a fixed one selects the matching item, and
        // findText returning -1 leaves no item selected. Both count as filled.
        if (combo->isEditable())
            combo->setEditText(texto);
        else
            combo->setCurrentIndex(combo->findText(texto));
        return true;
    }
    // QObject::setProperty returns true only for a declared property such as QLabel's text; on a
    // widget without one it adds a dynamic property and returns false, so that box does not count
    // as filled.
    return caixa->setProperty("text", texto);
}

QWidget* filhoPorNome(QWidget* janela, const QString& nome)
{
    if (nome.isEmpty())
        return nullptr;
    // findChildren searches all descendants; the first name matching without case wins, and an
    // empty name finds nothing.
    for (QWidget* w : janela->findChildren<QWidget*>())
        if (w->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

} // namespace

bool FrmConsGenerica::consulta(PedidoConsulta& pedido, Ambiente& ambiente, OrdemGrade& ordem, QWidget* pai)
{
    // Built on the stack, so the dialog is destroyed when this returns.
    FrmConsGenerica janela(pedido, ambiente, ordem, pai);
    // A failed load returns false without the window ever being shown.
    if (!janela.carregou())
        return false;
    // Accepted only through seleciona; "Voltar", Escape or closing the window give false.
    return janela.exec() == QDialog::Accepted;
}

FrmConsGenerica::FrmConsGenerica(PedidoConsulta& pedido, Ambiente& ambiente, OrdemGrade& ordem, QWidget* pai)
    : QDialog(pai), m_pedido(pedido), m_logica(ambiente.banco(), ambiente.erros()), m_ordem(ordem),
      m_grade(new QTableWidget(this)), m_texto(new QLineEdit(this)), m_coluna(new QComboBox(this)),
      m_ordenado(new QComboBox(this)), m_classe(new QComboBox(this)), m_proxima(new QCheckBox(this))
{
    setObjectName(QStringLiteral("FrmConsGenerica"));
    setWindowTitle(ConsultaGenerica::legenda(pedido.titulo));
    setModal(true);

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrConsulta"));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction* voltar =
        barra->addAction(QIcon(QStringLiteral(":/icones/voltar")), QStringLiteral("   Voltar   "));
    voltar->setObjectName(QStringLiteral("back"));
    QAction* procurar =
        barra->addAction(QIcon(QStringLiteral(":/icones/search III")), QStringLiteral("Pesquisar"));
    procurar->setObjectName(QStringLiteral("search"));
    connect(voltar, &QAction::triggered, this, &QDialog::reject);
    connect(procurar, &QAction::triggered, this, &FrmConsGenerica::pesquisa);

    auto* pesquisaBox = new QGroupBox(QStringLiteral("Pesquisa"), this);
    auto* gp = new QGridLayout(pesquisaBox);
    m_texto->setObjectName(QStringLiteral("txtString"));
    m_texto->setMaxLength(80);
    // Upper case while typing, and the whole text selected on focus so a new search replaces the
    // old one.
    LigaMaiusculas(m_texto);
    LigaSelecionaTexto(m_texto);
    gp->addWidget(new QLabel(QStringLiteral("Pesquisar por"), pesquisaBox), 0, 0);
    gp->addWidget(m_texto, 0, 1, 1, 3);
    m_coluna->setObjectName(QStringLiteral("cboColuna"));
    gp->addWidget(new QLabel(QStringLiteral("Coluna"), pesquisaBox), 1, 0);
    gp->addWidget(m_coluna, 1, 1, 1, 3);
    const QStringList modos = ConsultaGenerica::modos();
    // Button i stands for Modo(i), as modo() and optModo assume, so index 0 is Igual.
    const char* nomes[] = {"optIgual", "optInicio", "optQualquer"};
    for (int i = 0; i < 3; ++i) {
        m_modos[i] = new QRadioButton(modos.at(i), pesquisaBox);
        m_modos[i]->setObjectName(QString::fromLatin1(nomes[i]));
        gp->addWidget(m_modos[i], 2, i + 1);
    }
    m_proxima->setObjectName(QStringLiteral("chkProxima"));
    m_proxima->setText(QStringLiteral("Pesquisar proxima ocorrência"));
    gp->addWidget(m_proxima, 3, 1, 1, 3);
    gp->setColumnStretch(3, 1);

    auto* ordemBox = new QGroupBox(QStringLiteral("Ordenação"), this);
    auto* go = new QGridLayout(ordemBox);
    m_ordenado->setObjectName(QStringLiteral("cboOrdenado"));
    m_classe->setObjectName(QStringLiteral("cboClass"));
    // Filled before the records load; ordena reads index 1 of this list as the other direction.
    m_classe->addItems(ConsultaGenerica::classificacoes());
    go->addWidget(new QLabel(QStringLiteral("Ordenar por"), ordemBox), 0, 0);
    go->addWidget(m_ordenado, 0, 1);
    go->addWidget(new QLabel(QStringLiteral("Classificação"), ordemBox), 1, 0);
    go->addWidget(m_classe, 1, 1);
    go->setRowStretch(2, 1);
    go->setColumnStretch(1, 1);

    m_grade->setObjectName(QStringLiteral("grdDados"));
    m_grade->setToolTip(QStringLiteral("Duplo click seleciona registro"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(pesquisaBox, 3);
    topo->addWidget(ordemBox, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barra);
    layout->addLayout(topo);
    layout->addWidget(m_grade, 1);

    // Everything below needs loaded records; on failure the widgets exist but stay empty and
    // unconnected, and consulta never shows the dialog.
    m_carregou = m_logica.abre(pedido);
    if (!m_carregou)
        return;

    const Registros& r = m_logica.registros();
    PreencherGrid(r, m_grade, Cabecalho::Monta, ambiente.mensagens());
    // The grid's own tool tip is the count; the double-click hint goes on its cells.
    m_grade->viewport()->setToolTip(QStringLiteral("Duplo click seleciona registro"));
    // Whole names rather than the width of the first row's values.
    for (int c = 0; c < m_grade->columnCount(); ++c)
        m_grade->setColumnWidth(c, std::clamp(static_cast<QAbstractItemView*>(m_grade)->sizeHintForColumn(c),
                                              m_grade->columnWidth(c), 360));
    m_grade->horizontalHeader()->setStretchLastSection(true);
    // Both lists follow the records' field order, so a combo index is also a grid column index,
    // which pesquisa and ordena rely on.
    m_coluna->addItems(r.campos());
    m_ordenado->addItems(r.campos());
    // Starts on the first mode, first column, first sort field and first classification.
    m_modos[0]->setChecked(true);
    m_coluna->setCurrentIndex(0);
    m_ordenado->setCurrentIndex(0);
    m_classe->setCurrentIndex(0);

    // Header clicks sort with the shared OrdemGrade passed in; the combos use their own direction
    // in ordena.
    LigaOrdenacao(m_grade, m_ordem);
    // Changing either combo sorts the grid again at once.
    connect(m_ordenado, &QComboBox::currentIndexChanged, this, &FrmConsGenerica::ordena);
    connect(m_classe, &QComboBox::currentIndexChanged, this, &FrmConsGenerica::ordena);
    // seleciona's result is dropped; a double click that fills nothing leaves the dialog open.
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this] { seleciona(); });
    // Enter in the search box runs the same search as the toolbar button.
    connect(m_texto, &QLineEdit::returnPressed, this, &FrmConsGenerica::pesquisa);

    int largura = 0;
    for (int c = 0; c < m_grade->columnCount(); ++c)
        largura += m_grade->columnWidth(c);
    // The columns' total plus 60, kept between 640 and 1100, with a fixed height of 600: three
    // columns of 200 pixels give 660.
    resize(std::clamp(largura + 60, 640, 1100), 600);
    // Placed at the fixed offset from the top-left corner of the caller's window, in screen
    // coordinates.
    if (pai && pai->window())
        move(pai->window()->mapToGlobal(QPoint(Esquerda, Topo)));
    m_texto->setFocus();
}

QRadioButton* FrmConsGenerica::optModo(ConsultaGenerica::Modo modo) const
{
    // No range check: the enum value indexes the three buttons directly.
    return m_modos[int(modo)];
}

ConsultaGenerica::Modo FrmConsGenerica::modo() const
{
    // The first checked button decides; with none checked the search uses Igual.
    for (int i = 0; i < 3; ++i)
        if (m_modos[i]->isChecked())
            return ConsultaGenerica::Modo(i);
    return ConsultaGenerica::Modo::Igual;
}

void FrmConsGenerica::pesquisa()
{
    const int coluna = m_coluna->currentIndex();
    // -1 means the column list is empty.
    if (coluna < 0)
        return;
    // ConsultaGenerica does the matching; the dialog supplies the row count and a reader of the
    // chosen column's cells, a missing cell reading as empty, plus the search text, mode,
    // next-occurrence flag and the column's name.
    const int linha = m_logica.procura(
        m_grade->rowCount(),
        [this, coluna](int l) {
            const QTableWidgetItem* item = m_grade->item(l, coluna);
            return item ? item->text() : QString();
        },
        m_texto->text(), modo(), m_proxima->isChecked(), m_coluna->currentText());
    // A negative row means no match, and the grid is left as it was.
    if (linha < 0)
        return;
    m_grade->setCurrentCell(linha, coluna);
    m_grade->selectRow(linha);
    // Brings the found row to the top of the view.
    m_grade->scrollToItem(m_grade->item(linha, 0), QAbstractItemView::PositionAtTop);
}

void FrmConsGenerica::ordena()
{
    // -1 on either combo means there is nothing to sort by yet.
    if (m_ordenado->currentIndex() < 0 || m_classe->currentIndex() < 0)
        return;
    // A fixed direction here, so the shared one of the header clicks is left alone.
    OrdemGrade direcao;
    // Index 1 of the classification list passes true to OrdemGrade::define.
    direcao.define(m_classe->currentIndex() == 1);
    // The combo index serves as the grid column, as the lists follow the field order.
    OrdenaGrid(m_grade, m_ordenado->currentIndex(), direcao);
}

QWidget* FrmConsGenerica::procuraJanela(const QString& nome, QWidget* preferida)
{
    // Starts at `preferida` itself and walks up its parents, names compared without case; an
    // ancestor matches even when hidden.
    for (QWidget* w = preferida; w; w = w->parentWidget())
        if (w->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return w;
    // Falls back on every widget of the application, but only a visible one matches, the first in
    // allWidgets order.
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName().compare(nome, Qt::CaseInsensitive) == 0 && w->isVisible())
            return w;
    return nullptr;
}

bool FrmConsGenerica::seleciona()
{
    const int linha = m_grade->currentRow();
    // With no current row there is nothing to copy and the dialog stays open.
    if (linha < 0)
        return false;
    QWidget* chamador = procuraJanela(m_pedido.chamador, parentWidget());
    // Without the calling window nothing can be filled, so the dialog stays open.
    if (!chamador)
        return false;
    // A missing cell gives empty text, which is still written to the target.
    auto celula = [this, linha](int coluna) {
        const QTableWidgetItem* item = m_grade->item(linha, coluna);
        return item ? item->text() : QString();
    };
    int preenchidos = 0;
    // Counted only when the box exists and defineTexto reports success.
    if (QWidget* alvo = filhoPorNome(chamador, m_pedido.alvo1);
        alvo && defineTexto(alvo, celula(m_pedido.coluna1)))
        ++preenchidos;
    // The second target is optional; an empty name skips it.
    if (!m_pedido.alvo2.isEmpty())
        if (QWidget* alvo = filhoPorNome(chamador, m_pedido.alvo2);
            alvo && defineTexto(alvo, celula(m_pedido.coluna2)))
            ++preenchidos;
    // Neither target found or written: the request and the dialog stay as they are.
    if (preenchidos == 0)
        return false;
    // The request is cleared only after a successful copy; the accept then makes consulta return
    // true.
    m_pedido.limpa();
    accept();
    return true;
}

} // namespace quelta
