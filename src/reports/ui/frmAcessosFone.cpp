/*
 * The "Telefones mais Acessados" window: a filter form (direction, extension, dates, call types,
 * options), a grid with the ranking and printing through the report engine. pesquisaAtual gathers
 * the form into one Acessos::Pesquisa, which pesquisa and imprime both use after completing the
 * two dates, so screen and print ask the same question. pesquisa fills the grid, paints the last
 * row as totals and merges repeated extension cells.
 */
#include "reports/ui/frmAcessosFone.h"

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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta::relatorios {

frmAcessosFone::frmAcessosFone(ContextoJanela contexto, QWidget* pai) : QWidget(pai), m_c(std::move(contexto))
{
    setObjectName(QStringLiteral("frmAcessosFone"));
    setWindowTitle(QStringLiteral("Telefones mais Acessados"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    QToolBar* barra = ui::barra(this, "tbrPrimeira");
    connect(ui::botao(barra, "search", "search", QStringLiteral(" Pesquisa ")), &QAction::triggered, this,
            &frmAcessosFone::pesquisa);
    connect(ui::botao(barra, "print", "printer I", QStringLiteral("Imprimir")), &QAction::triggered, this,
            &frmAcessosFone::imprime);
    layout->addWidget(barra);

    auto* topo = new QHBoxLayout;
    auto* direcao = new QGroupBox(QStringLiteral("Chamadas"), this);
    auto* ld = new QHBoxLayout(direcao);
    m_saida = new QRadioButton(QStringLiteral("Saída"), direcao);
    m_saida->setObjectName(QStringLiteral("optTipoChamada_0"));
    m_entrada = new QRadioButton(QStringLiteral("Entrada"), direcao);
    m_entrada->setObjectName(QStringLiteral("optTipoChamada_1"));
    m_saida->setChecked(true);
    ld->addWidget(m_saida);
    ld->addWidget(m_entrada);
    topo->addWidget(direcao);

    auto* campos = new QWidget(this);
    auto* g = new QGridLayout(campos);
    auto* rotuloRamal = new QLabel(QStringLiteral("Ramal"), campos);
    rotuloRamal->setObjectName(QStringLiteral("lblRamal"));
    rotuloRamal->setProperty("textoSimples", rotuloRamal->text());
    // The caption looks like a link only when a lookup callback was given.
    ui::rotuloConsulta(rotuloRamal, bool(m_c.consulta));
    m_ramal = new QLineEdit(campos);
    m_ramal->setObjectName(QStringLiteral("txtRamal"));
    m_dtIni = new QLineEdit(campos);
    m_dtIni->setObjectName(QStringLiteral("txtDtIni"));
    m_dtFim = new QLineEdit(campos);
    m_dtFim->setObjectName(QStringLiteral("txtDtFim"));
    g->addWidget(rotuloRamal, 0, 0);
    g->addWidget(m_ramal, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Inicial"), campos), 1, 0);
    g->addWidget(m_dtIni, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Final"), campos), 1, 2);
    g->addWidget(m_dtFim, 1, 3);
    topo->addWidget(campos, 1);
    layout->addLayout(topo);

    auto* tipos = new QGroupBox(QStringLiteral("Tipos de chamada"), this);
    auto* lt = new QHBoxLayout(tipos);
    // Names, boxes and the search's tipos all use Acessos::Tipos, in the same order, so box i sets
    // type i.
    const char* nomes[Acessos::Tipos] = {"Local", "Regional", "Celular", "DDD", "DDI", "A cobrar", "Especial"};
    for (int i = 0; i < Acessos::Tipos; ++i) {
        m_tipos[i] = new QCheckBox(QString::fromUtf8(nomes[i]), tipos);
        m_tipos[i]->setObjectName(QStringLiteral("chkTipo_%1").arg(i));
        lt->addWidget(m_tipos[i]);
    }
    lt->addStretch();
    layout->addWidget(tipos);

    auto* opcoes = new QHBoxLayout;
    m_porRamal = new QCheckBox(QStringLiteral("Inserir Ramal na quebra"), this);
    m_porRamal->setObjectName(QStringLiteral("chkRamal"));
    m_sigilo = new QCheckBox(QStringLiteral("Imprime ramais sigilosos"), this);
    m_sigilo->setObjectName(QStringLiteral("chkSigilo"));
    m_sigilo->setToolTip(QStringLiteral("Marcado: lista só os ramais sigilosos. Desmarcado: só os demais ramais."));
    // Only level 0 sees this box; for the others pesquisaAtual reports sigilosos as false whatever
    // its check state.
    m_sigilo->setVisible(m_c.sessao.nivel == 0);
    opcoes->addWidget(m_porRamal);
    opcoes->addWidget(m_sigilo);
    opcoes->addStretch();
    layout->addLayout(opcoes);

    m_grade = new QTableWidget(0, 1, this);
    m_grade->setObjectName(QStringLiteral("grdDados"));
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->verticalHeader()->hide();
    layout->addWidget(m_grade, 1);

    for (QLineEdit* c : {m_dtIni, m_dtFim})
        ui::ligaData(c, m_c.ambiente.mensagens(), m_c.ambiente.relogio());
    for (QLineEdit* c : {m_ramal, m_dtIni, m_dtFim})
        LigaSelecionaTexto(c);
    LigaLimpaNumero(m_ramal);
    connect(rotuloRamal, &QLabel::linkActivated, this, [this] {
        if (m_c.consulta)
            m_c.consulta(this, QStringLiteral("Ramais"), m_ramal->objectName());
    });

    // The dates come from the outgoing calls; the direction does not reload them.
    ui::periodoChamadas(m_c.ambiente, m_dtIni, m_dtFim, QStringLiteral("frmAcessosFone - Form_Load"));
    ui::posicionaAoMostrar(this);
}

Acessos::Pesquisa frmAcessosFone::pesquisaAtual() const
{
    Acessos::Pesquisa p;
    p.saida = m_saida->isChecked();
    p.porRamal = m_porRamal->isChecked();
    // isVisibleTo(this) tests the flag set by setVisible, so the result holds even before the
    // window is shown.
    p.sigilosos = m_sigilo->isVisibleTo(this) && m_sigilo->isChecked();
    p.ramal = m_ramal->text();
    p.dtIni = m_dtIni->text();
    p.dtFim = m_dtFim->text();
    for (int i = 0; i < Acessos::Tipos; ++i)
        p.tipos[i] = m_tipos[i]->isChecked();
    return p;
}

void frmAcessosFone::pesquisa()
{
    // The dates are completed first, so both the query and the boxes see the full date.
    ui::completaData(m_dtIni, m_c.ambiente.relogio());
    ui::completaData(m_dtFim, m_c.ambiente.relogio());
    const Acessos::Pesquisa p = pesquisaAtual();
    Registros r;
    if (ErroBanco e = Acessos::pesquisa(m_c.ambiente.banco(), p, &r)) {
        m_c.ambiente.TrataErro(QStringLiteral("frmAcessosFone - Consulta Ramais/Setores"), e);
        return;
    }
    // With no rows the grid keeps the previous result.
    if (r.vazio()) {
        m_c.ambiente.mensagens().mostra(QStringLiteral("Não há registro(s) para esta pesquisa."),
                                        Mensagens::Icone::Informacao);
        return;
    }
    m_grade->setUpdatesEnabled(false);
    // Spans from an earlier search are removed before refilling, since the merge below sets new
    // ones.
    m_grade->clearSpans();
    PreencherGrid(r, m_grade, Cabecalho::Monta, m_c.ambiente.mensagens());
    const QList<int> larguras = Acessos::larguras(p.porRamal);
    for (int i = 0; i < larguras.size() && i < m_grade->columnCount(); ++i)
        m_grade->setColumnWidth(i, pixels(larguras.at(i)));
    // The last row is taken as the totals row and painted blue.
    const int totais = m_grade->rowCount() - 1;
    for (int c = 0; c < m_grade->columnCount(); ++c) {
        if (QTableWidgetItem* it = m_grade->item(totais, c))
            it->setForeground(Qt::blue);
        // Numbers to the right, as in the printed ranking.
        const bool numero = c >= m_grade->columnCount() - 3;
        for (int l = 0; l <= totais; ++l)
            if (QTableWidgetItem* it = m_grade->item(l, c))
                it->setTextAlignment(Qt::AlignVCenter | (numero ? Qt::AlignRight : Qt::AlignLeft));
    }
    // Equal neighbours of the extension and its name read as one cell.
    if (p.porRamal) {
        // Only columns 0 and 1 are scanned.
        for (int c = 0; c < 2; ++c) {
            int inicio = 0;
            for (int l = 1; l <= totais; ++l) {
                const QTableWidgetItem* a = m_grade->item(inicio, c);
                // At l == totais, b is null, which closes the last run so it is merged, and the
                // totals row never joins it. Example with A, A, A, B and totals at row 4: row 3
                // differs, so rows 0–2 get a span of 3; at l = 4 the run from row 3 has length 1
                // and is left alone.
                const QTableWidgetItem* b = l < totais ? m_grade->item(l, c) : nullptr;
                if (!b || !a || a->text() != b->text()) {
                    if (l - inicio > 1)
                        m_grade->setSpan(inicio, c, l - inicio, 1);
                    inicio = l;
                }
            }
        }
    }
    // The early returns above come before updates are turned off, so none of them leaves the grid
    // frozen.
    m_grade->setUpdatesEnabled(true);
}

bool frmAcessosFone::imprime()
{
    ui::completaData(m_dtIni, m_c.ambiente.relogio());
    ui::completaData(m_dtFim, m_c.ambiente.relogio());
    const Acessos::Pesquisa p = pesquisaAtual();
    // The report file depends on the direction and the extension break; Slots formula slots are
    // cleared, then filled from the same search, and the preview opens in a window.
    return ui::executa(m_c, Acessos::arquivo(p.saida, p.porRamal), Acessos::Slots,
                       Acessos::formulas(ui::razao(m_c.ambiente), p), MotorRelatorio::Destino::Janela);
}

} // namespace quelta::relatorios
