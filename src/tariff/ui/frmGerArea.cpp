/*
 * Runs the area generator dialog. The user searches areas by code and city, and the clicked or
 * current row becomes the choice. Gerar hands that choice to the logic object, and inicia, avanca
 * and termina drive the progress frame. GeraAreaNoInicio opens the dialog modally at start-up when
 * the company's area is not yet generated, then rereads the company. RegistraGerArea hangs the
 * dialog on the menu, with an optional action after a successful generation.
 */
#include "tariff/ui/frmGerArea.h"

#include "app/Direitos.h"
#include "app/Principal.h"
#include "app/ui/mdiPrincipal.h"
#include "data/Ambiente.h"
#include "data/ui/Grade.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta {

namespace {

// Widths were designed in twips; 15 twips make a pixel.
constexpr int px(int twips)
{
    // Integer division truncates: 1000 twips give 66 pixels and 4250 give 283.
    return twips / 15;
}

// Column positions of the result grid. escolhe reads the cells by these positions, so they must
// match the order of the columns the search fills.
enum Coluna
{
    ColArea,
    ColCidade,
    ColUf,
    ColNuml
};

QString texto(const QTableWidget* g, int linha, int coluna)
{
    const QTableWidgetItem* i = g->item(linha, coluna);
    // A missing cell reads as the empty text.
    return i ? i->text().trimmed() : QString();
}

} // namespace

frmGerArea::frmGerArea(Banco& banco, RelatorErros& erros, const QString& pastaPrograma, OrdemGrade& ordem,
                       Modo modo, QWidget* pai)
    : QDialog(pai), m_logica(banco, erros, pastaPrograma), m_mensagens(erros.mensagens()), m_ordem(ordem),
      m_modo(modo)
{
    setObjectName(QStringLiteral("frmGerArea"));
    setWindowTitle(QStringLiteral("Gerador de Área"));
    setModal(true);
    montaTela();
}

void frmGerArea::montaTela()
{
    auto* raiz = new QVBoxLayout(this);

    m_barra = new QToolBar(this);
    m_barra->setObjectName(QStringLiteral("tbrGerArea"));
    m_barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction* voltar =
        m_barra->addAction(QIcon(QStringLiteral(":/icones/voltar")), QStringLiteral("  Voltar  "));
    voltar->setObjectName(QStringLiteral("back"));
    QAction* pesquisar =
        m_barra->addAction(QIcon(QStringLiteral(":/icones/search III")), QStringLiteral(" Pesquisa "));
    pesquisar->setObjectName(QStringLiteral("search"));
    QAction* gerar =
        m_barra->addAction(QIcon(QStringLiteral(":/icones/light green")), QStringLiteral(" Gerar "));
    gerar->setObjectName(QStringLiteral("gerar"));
    connect(voltar, &QAction::triggered, this, &frmGerArea::volta);
    connect(pesquisar, &QAction::triggered, this, &frmGerArea::pesquisa);
    connect(gerar, &QAction::triggered, this, &frmGerArea::gera);
    raiz->addWidget(m_barra);

    auto* boasVindas = new QLabel(QStringLiteral("Bem vindo ao Quelta - Bilvora de Chamadas."));
    boasVindas->setObjectName(QStringLiteral("lblBemVindo"));
    QFont grande = boasVindas->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    boasVindas->setFont(grande);
    raiz->addWidget(boasVindas);

    auto* instrucao = new QLabel(
        QStringLiteral("Sr. Usuário, antes de executar o sistema é necessário que o mesmo seja configurado. "
                       "Pesquise a área correspondente onde o software irá ser executado, e depois click em "
                       "Gerar. Exemplo: Cidade de São Paulo: Área=11 Cidade: S.PAULO"));
    instrucao->setObjectName(QStringLiteral("lblInstrucao"));
    instrucao->setWordWrap(true);
    raiz->addWidget(instrucao);

    auto* atencao = new QLabel(QStringLiteral("Atenção este processo pode levar alguns minutos."));
    atencao->setObjectName(QStringLiteral("lblAtencao"));
    QFont negrito = atencao->font();
    negrito.setBold(true);
    atencao->setFont(negrito);
    atencao->setStyleSheet(QStringLiteral("color: #a40000;"));
    raiz->addWidget(atencao);

    auto* dados = new QGroupBox(QStringLiteral("Dados para geração de área"));
    dados->setObjectName(QStringLiteral("fraDados"));
    auto* campos = new QHBoxLayout(dados);
    m_area = new QLineEdit;
    m_area->setObjectName(QStringLiteral("txtArea"));
    m_area->setMaxLength(4);
    m_area->setMaximumWidth(m_area->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMM")) + 12);
    m_cidade = new QLineEdit;
    m_cidade->setObjectName(QStringLiteral("txtCidade"));
    m_cidade->setMaxLength(40);
    auto* rotuloArea = new QLabel(QStringLiteral("Área"));
    rotuloArea->setBuddy(m_area);
    auto* rotuloCidade = new QLabel(QStringLiteral("Cidade"));
    rotuloCidade->setBuddy(m_cidade);
    campos->addWidget(rotuloArea);
    campos->addWidget(m_area);
    campos->addSpacing(12);
    campos->addWidget(rotuloCidade);
    campos->addWidget(m_cidade, 1);
    // Enter in a box searches, as the toolbar button does.
    connect(m_area, &QLineEdit::returnPressed, this, &frmGerArea::pesquisa);
    connect(m_cidade, &QLineEdit::returnPressed, this, &frmGerArea::pesquisa);
    raiz->addWidget(dados);

    m_grade = new QTableWidget(0, 4, this);
    m_grade->setObjectName(QStringLiteral("grdArea"));
    m_grade->setHorizontalHeaderLabels(
        {QStringLiteral("Área"), QStringLiteral("Cidade"), QStringLiteral("UF"), QStringLiteral("NUML")});
    m_grade->setColumnWidth(ColArea, px(1000));
    m_grade->setColumnWidth(ColCidade, px(4250));
    m_grade->setColumnWidth(ColUf, px(1000));
    m_grade->setColumnHidden(ColNuml, true);
    m_grade->horizontalHeader()->setSectionResizeMode(ColCidade, QHeaderView::Stretch);
    m_grade->verticalHeader()->setVisible(false);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    LigaOrdenacao(m_grade, m_ordem);
    // Both a click and a keyboard move of the current cell choose the row.
    connect(m_grade, &QTableWidget::cellClicked, this, [this](int linha, int) { escolhe(linha); });
    connect(m_grade, &QTableWidget::currentCellChanged, this, [this](int linha, int) { escolhe(linha); });
    raiz->addWidget(m_grade, 1);

    m_quadroProgresso = new QGroupBox;
    m_quadroProgresso->setObjectName(QStringLiteral("fraProgresso"));
    auto* progresso = new QVBoxLayout(m_quadroProgresso);
    m_rotuloProgresso = new QLabel(QStringLiteral("Preparando dados..."));
    m_rotuloProgresso->setObjectName(QStringLiteral("lblProgresso"));
    m_progresso = new QProgressBar;
    m_progresso->setObjectName(QStringLiteral("prbGeracao"));
    m_progresso->setRange(1, 10);
    progresso->addWidget(m_rotuloProgresso);
    progresso->addWidget(m_progresso);
    m_quadroProgresso->hide();
    raiz->addWidget(m_quadroProgresso);

    // 9000 by 7000 twips give 600 by 466 pixels, and the starting size is 700 by 546.
    setMinimumSize(px(9000), px(7000));
    resize(px(10500), px(8200));
}

void frmGerArea::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Positioning and the first focus happen only on the first show, not when the dialog is shown
    // again.
    if (!m_posicionada) {
        m_posicionada = true;
        PosicionaForm(this);
        m_area->setFocus();
    }
}

void frmGerArea::pesquisa()
{
    Registros r;
    // When the search fails, the grid keeps its previous rows.
    if (!m_logica.pesquisa(m_area->text(), m_cidade->text(), &r))
        return;
    PreencherGrid(r, m_grade, Cabecalho::Mantem, m_mensagens);
    // Hidden again after the fill, so the locality number stays out of sight while escolhe can
    // still read it.
    m_grade->setColumnHidden(ColNuml, true);
}

void frmGerArea::escolhe(int linha)
{
    // currentCellChanged reports -1 when the grid has no current cell, so that row index is
    // ignored.
    if (linha < 0 || linha >= m_grade->rowCount())
        return;
    AreaEscolhida e;
    e.area = texto(m_grade, linha, ColArea);
    e.cidade = texto(m_grade, linha, ColCidade);
    e.uf = texto(m_grade, linha, ColUf);
    // An empty or non-numeric NUML cell gives 0.
    e.numl = texto(m_grade, linha, ColNuml).toInt();
    // A row that does not make a valid choice leaves the previous choice and the boxes untouched.
    if (!e.valida())
        return;
    m_escolha = e;
    m_area->setText(e.area);
    m_cidade->setText(e.cidade);
}

void frmGerArea::gera()
{
    // Success closes the dialog as accepted, which is what GeraAreaNoInicio and the aposGerar hook
    // wait for.
    if (m_logica.gera(m_escolha, this)) {
        accept();
        return;
    }
    // Without a valid choice, the focus goes back to the area box so that a search can be made.
    if (!m_escolha.valida())
        m_area->setFocus();
}

void frmGerArea::volta()
{
    // In start-up mode the user must confirm leaving, and declining keeps the dialog open.
    if (m_modo == Modo::Inicio && !m_logica.confirmaSaida())
        return;
    // QDialog::reject is called directly because reject is overridden to come here, and calling it
    // would loop.
    QDialog::reject();
}

void frmGerArea::reject()
{
    // Escape and the close button come through here, so they ask for the same confirmation as
    // Voltar.
    volta();
}

void frmGerArea::inicia(const QString& rotulo, const QString&, int maximo)
{
    m_rotuloProgresso->setText(rotulo);
    // The minimum is 1, so a maximum of 0 or less gives the range 1 to 1.
    m_progresso->setRange(1, std::max(1, maximo));
    m_progresso->setValue(1);
    m_quadroProgresso->show();
    // Lay the frame out and paint it now; no event may run in between.
    layout()->activate();
    repaint();
}

void frmGerArea::avanca(int valor)
{
    m_progresso->setValue(valor);
    // Repainted at once, as in inicia, because the work goes on without an event loop turn.
    m_progresso->repaint();
}

void frmGerArea::termina()
{
    m_quadroProgresso->hide();
}

bool GeraAreaNoInicio(Ambiente& ambiente, DadosEmpresa* empresa)
{
    // Nothing is shown when there is no company record or its area is already generated, and both
    // cases count as success.
    if (!empresa->existe || AreaGerada(empresa->numl))
        return true;
    // A local sort state, so any column sorting chosen here is dropped with the dialog.
    OrdemGrade ordem;
    frmGerArea gerador(ambiente.banco(), ambiente.erros(), ambiente.pastaPrograma(), ordem,
                       frmGerArea::Modo::Inicio);
    // Leaving without generating makes start-up fail.
    if (gerador.exec() != QDialog::Accepted)
        return false;
    // After generating, the company record is read again so the caller sees its new values. A read
    // error is reported under this routine name and also fails start-up.
    if (const ErroBanco e = LeEmpresa(ambiente.banco(), empresa)) {
        ambiente.TrataErro(QStringLiteral("modPublic - Main"), e);
        return false;
    }
    return true;
}

void RegistraGerArea(mdiPrincipal& principal, std::function<void()> aposGerar)
{
    // The factory keeps a reference to principal, which must outlive it.
    principal.registraJanela(Entrada::GerarArea, [&principal, aposGerar]() -> QWidget* {
        Ambiente& amb = principal.ambiente();
        auto* janela = new frmGerArea(amb.banco(), amb.erros(), amb.pastaPrograma(), principal.ordemGrade(),
                                      frmGerArea::Modo::Menu);
        if (aposGerar)
            QObject::connect(janela, &QDialog::accepted, janela, aposGerar);
        return janela;
    });
}

} // namespace quelta
