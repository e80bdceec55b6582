/*
 * A window that lists extensions with their cost and call totals for a period, and prints the
 * statement of one of them. pesquisa completes both date boxes, queries Extrato::pesquisa and
 * fills the grid. Clicking or moving through the grid copies the row's extension and name back
 * into the boxes through copiaLinha. imprime completes the dates, lets Extrato::confere refuse the
 * input, and otherwise runs the rp_det_extrat.rpt report on screen with formulas built from the
 * period, the extension and the confidential-extension flag.
 */
#include "reports/ui/frmExtrato.h"

#include "app/Principal.h"
#include "data/Ambiente.h"
#include "data/Twips.h"
#include "data/Valores.h"
#include "data/ui/Edicao.h"
#include "data/ui/Grade.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta::relatorios {

frmExtrato::frmExtrato(ContextoJanela contexto, QWidget* pai) : QWidget(pai), m_c(std::move(contexto))
{
    setObjectName(QStringLiteral("frmExtrato"));
    setWindowTitle(QStringLiteral("Emissão de Extrato"));
    // The widget deletes itself when closed, so holders of its pointer must not use it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    QToolBar* barra = ui::barra(this, "tbrPrimeira");
    connect(ui::botao(barra, "search", "search", QStringLiteral(" Pesquisa ")), &QAction::triggered, this,
            &frmExtrato::pesquisa);
    connect(ui::botao(barra, "print", "printer I", QStringLiteral("Imprimir")), &QAction::triggered, this,
            &frmExtrato::imprime);
    layout->addWidget(barra);

    auto* campos = new QWidget(this);
    auto* g = new QGridLayout(campos);
    g->setContentsMargins(0, 0, 0, 0);
    m_ramal = new QLineEdit(campos);
    m_ramal->setObjectName(QStringLiteral("txtRamal"));
    m_nome = new QLineEdit(campos);
    m_nome->setObjectName(QStringLiteral("txtNome"));
    m_dtIni = new QLineEdit(campos);
    m_dtIni->setObjectName(QStringLiteral("txtDtIni"));
    m_dtFim = new QLineEdit(campos);
    m_dtFim->setObjectName(QStringLiteral("txtDtFim"));
    g->addWidget(new QLabel(QStringLiteral("Ramal"), campos), 0, 0);
    g->addWidget(m_ramal, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Nome"), campos), 0, 2);
    g->addWidget(m_nome, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), campos), 1, 0);
    g->addWidget(m_dtIni, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Final"), campos), 1, 2);
    g->addWidget(m_dtFim, 1, 3);
    g->setColumnStretch(3, 1);
    m_sigilo = new QCheckBox(QStringLiteral("Imprime ramais sigilosos"), campos);
    m_sigilo->setObjectName(QStringLiteral("chkSigilo"));
    m_sigilo->setToolTip(QStringLiteral("Mostra o número e o destino das chamadas de um ramal sigiloso"));
    // The box is shown only to sessions at level 0. imprime checks isVisibleTo, so for other
    // levels the flag goes out false even if the box is checked.
    m_sigilo->setVisible(m_c.sessao.nivel == 0);
    g->addWidget(m_sigilo, 2, 0, 1, 4);
    layout->addWidget(campos);

    m_grade = new QTableWidget(0, 4, this);
    m_grade->setObjectName(QStringLiteral("grdDados"));
    m_grade->setHorizontalHeaderLabels({QStringLiteral("Ramal"), QStringLiteral("Nome"), QStringLiteral("Tot.Custo"),
                                        QStringLiteral("Chamadas")});
    // The widths pass through pixels() before use. There is one entry per column, matching the
    // loop bound of 4 and the table's 4 columns.
    const int larguras[] = {1500, 1830, 1000, 1000};
    for (int i = 0; i < 4; ++i)
        m_grade->setColumnWidth(i, pixels(larguras[i]));
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    layout->addWidget(m_grade, 1);

    for (QLineEdit* c : {m_dtIni, m_dtFim})
        ui::ligaData(c, m_c.ambiente.mensagens(), m_c.ambiente.relogio());
    for (QLineEdit* c : {m_ramal, m_nome, m_dtIni, m_dtFim})
        LigaSelecionaTexto(c);
    // The sort order object from the context is shared with other grids.
    LigaOrdenacao(m_grade, m_c.ordem);
    // Connected after LigaOrdenacao, so this runs after anything that hooks the same header
    // signal, and the boxes then follow the current row.
    connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { copiaLinha(m_grade->currentRow()); });
    // cellClicked and currentCellChanged both pass the row first; the lambdas take only that
    // argument. currentCellChanged also covers keyboard movement.
    connect(m_grade, &QTableWidget::cellClicked, this, [this](int linha) { copiaLinha(linha); });
    connect(m_grade, &QTableWidget::currentCellChanged, this, [this](int linha) { copiaLinha(linha); });

    // Fills the initial period into the date boxes. The string names where an error came from.
    ui::periodoChamadas(m_c.ambiente, m_dtIni, m_dtFim, QStringLiteral("frmExtrato - Form_Load"));
    ui::posicionaAoMostrar(this);
}

void frmExtrato::copiaLinha(int linha)
{
    // The row is -1 when there is no current row, for example in an empty grid. A missing cell
    // item gives an empty box rather than a crash.
    if (linha < 0 || linha >= m_grade->rowCount())
        return;
    const QTableWidgetItem* ramal = m_grade->item(linha, 0);
    const QTableWidgetItem* nome = m_grade->item(linha, 1);
    m_ramal->setText(ramal ? ramal->text() : QString());
    m_nome->setText(nome ? nome->text() : QString());
}

void frmExtrato::pesquisa()
{
    // The dates are completed first, so the query and the boxes see the same full dates.
    ui::completaData(m_dtIni, m_c.ambiente.relogio());
    ui::completaData(m_dtFim, m_c.ambiente.relogio());
    Registros r;
    // A non-empty ErroBanco is reported through TrataErro and the grid keeps its earlier rows.
    if (ErroBanco e = Extrato::pesquisa(m_c.ambiente.banco(), m_ramal->text(), m_nome->text(), m_dtIni->text(),
                                        m_dtFim->text(), &r)) {
        m_c.ambiente.TrataErro(QStringLiteral("frmExtrato - carregarGrid"), e);
        return;
    }
    // An empty result also leaves the previous rows on screen.
    if (r.vazio()) {
        m_c.ambiente.mensagens().mostra(QStringLiteral("Não há registro(s) para esta pesquisa."),
                                        Mensagens::Icone::Informacao);
        return;
    }
    // While the grid is filled its signals are blocked, so the current-cell changes this causes do
    // not run copiaLinha and overwrite the search boxes.
    const QSignalBlocker b(m_grade);
    PreencherGrid(r, m_grade, Cabecalho::Mantem, m_c.ambiente.mensagens());
    // Cost and call count read as numbers.
    for (int l = 0; l < m_grade->rowCount(); ++l)
        for (int c : {2, 3})
            if (QTableWidgetItem* it = m_grade->item(l, c))
                it->setTextAlignment(Qt::AlignVCenter | Qt::AlignRight);
}

bool frmExtrato::imprime()
{
    ui::completaData(m_dtIni, m_c.ambiente.relogio());
    ui::completaData(m_dtFim, m_c.ambiente.relogio());
    // An empty mensagem means the input was accepted. Otherwise foco chooses the box to focus; any
    // Campo other than Ramal and DataInicial falls to the final date.
    const Extrato::Recusa r = Extrato::confere(m_ramal->text(), m_dtIni->text(), m_dtFim->text());
    if (!r.mensagem.isEmpty()) {
        m_c.ambiente.mensagens().mostra(r.mensagem, Mensagens::Icone::Erro);
        QLineEdit* foco = r.foco == Extrato::Campo::Ramal         ? m_ramal
                          : r.foco == Extrato::Campo::DataInicial ? m_dtIni
                                                                  : m_dtFim;
        foco->setFocus();
        return false;
    }
    // The confidential flag is true only when the box is visible (level 0) and checked. The return
    // value is whatever ui::executa reports.
    return ui::executa(m_c, QStringLiteral("\\rp_det_extrat.rpt"), Extrato::Slots,
                       Extrato::formulas(ui::razao(m_c.ambiente), m_dtIni->text(), m_dtFim->text(), m_ramal->text(),
                                         m_sigilo->isVisibleTo(this) && m_sigilo->isChecked()),
                       MotorRelatorio::Destino::Janela);
}

} // namespace quelta::relatorios
