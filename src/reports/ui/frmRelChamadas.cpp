/*
 * Builds the detailed or the summary call report window; both share one filter form of direction
 * buttons, a call-type list, dates, start/end ranges and a carrier list read from tarprest. Boxes
 * are reached by object name through caixa, so the names in Padroes, in campos and in the
 * constructor must agree. Choosing "Saída" or "Entrada" runs escolheDirecao, which loads that
 * direction's stored period into the dates and refills the type list. "Imprimir" and "Salvar" run
 * roda, which completes the dates, snapshots the form into CamposChamadas, checks dates and
 * records only before a preview, and hands the summary or detailed file, slots and formulas to
 * ui::executa. impdet and IMPRESUM only fix the resumido flag.
 */
#include "reports/ui/frmRelChamadas.h"

#include "reports/ConsultasRelatorio.h"

#include "data/Ambiente.h"
#include "data/ui/Edicao.h"
#include "data/ui/Grade.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta::relatorios {

namespace {

// A box's object name and the text inicia puts in it.
struct Padrao
{
    const char* caixa;
    const char* valor;
};

// Every name here must be an object name given in the constructor, because inicia calls setText
// straight on what caixa finds.
const Padrao Padroes[] = {
    {"txtHoraini", "0000"},    {"txtHorafim", "2359"},    {"txtRamalini", "0"},   {"txtRamalfim", "99999"},
    {"txtSetorini", "0"},      {"txtSetorfim", "99999"},  {"txtFoneIni", "0"},    {"txtFoneFim", "999999999999999"},
    {"txtDuracaoini", "0"},    {"txtDuracaofim", "9999"}, {"txtCustoini", "0"},   {"txtCustofim", "999,99"},
    {"txtTroncoIni", "0"},     {"txtTroncoFim", "99999"}};

} // namespace

frmRelChamadas::frmRelChamadas(ContextoJanela contexto, bool resumido, QWidget* pai)
    : QWidget(pai), m_c(std::move(contexto)), m_resumido(resumido)
{
    // The object name also prefixes the context string passed to TrataErro on errors.
    setObjectName(resumido ? QStringLiteral("IMPRESUM") : QStringLiteral("impdet"));
    setWindowTitle(resumido ? QStringLiteral("Relatório Resumido") : QStringLiteral("Relatório Detalhado"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    QToolBar* barra = ui::barra(this, "tbRel");
    connect(ui::botao(barra, "print", "printer I", QStringLiteral("Imprimir")), &QAction::triggered, this,
            &frmRelChamadas::imprime);
    connect(ui::botao(barra, "save", "save", QStringLiteral(" Salvar")), &QAction::triggered, this, &frmRelChamadas::salva);
    connect(ui::botao(barra, "start", "keyboard", QStringLiteral(" Iniciar")), &QAction::triggered, this,
            &frmRelChamadas::inicia);
    layout->addWidget(barra);

    auto* chamadas = new QGroupBox(QStringLiteral("Chamadas"), this);
    auto* lc = new QHBoxLayout(chamadas);
    m_saida = new QRadioButton(QStringLiteral("Saída"), chamadas);
    m_saida->setObjectName(QStringLiteral("OptSaida"));
    m_entrada = new QRadioButton(QStringLiteral("Entrada"), chamadas);
    m_entrada->setObjectName(QStringLiteral("OptEntrada"));
    lc->addWidget(m_saida);
    lc->addWidget(m_entrada);
    lc->addSpacing(20);
    lc->addWidget(new QLabel(QStringLiteral("Tipo"), chamadas));
    m_tipo = new QComboBox(chamadas);
    m_tipo->setObjectName(QStringLiteral("cmbTipoLig"));
    m_tipo->setMinimumContentsLength(16);
    lc->addWidget(m_tipo, 1);
    layout->addWidget(chamadas);

    auto* filtros = new QWidget(this);
    auto* grade = new QGridLayout(filtros);
    grade->setContentsMargins(0, 0, 0, 0);
    auto* dtIni = new QLineEdit(filtros);
    dtIni->setObjectName(QStringLiteral("txtDtIni"));
    auto* dtFim = new QLineEdit(filtros);
    dtFim->setObjectName(QStringLiteral("txtDtFim"));
    grade->addWidget(new QLabel(QStringLiteral("Data Inicial"), filtros), 0, 0);
    grade->addWidget(dtIni, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data Final"), filtros), 0, 2);
    grade->addWidget(dtFim, 0, 3);
    // Only the extension and sector captions become lookup links, and only when a consulta
    // callback exists.
    const bool temConsulta = bool(m_c.consulta);
    const ui::Faixa hora = ui::faixa(grade, 1, QStringLiteral("Hora:"), "txtHoraini", "txtHorafim");
    const ui::Faixa ramal = ui::faixa(grade, 2, QStringLiteral("Ramal:"), "txtRamalini", "txtRamalfim", temConsulta);
    const ui::Faixa setor = ui::faixa(grade, 3, QStringLiteral("Setor:"), "txtSetorini", "txtSetorfim", temConsulta);
    const ui::Faixa fone = ui::faixa(grade, 4, QStringLiteral("Telefone:"), "txtFoneIni", "txtFoneFim");
    const ui::Faixa duracao = ui::faixa(grade, 5, QStringLiteral("Duração:"), "txtDuracaoini", "txtDuracaofim");
    const ui::Faixa custo = ui::faixa(grade, 6, QStringLiteral("Custo:"), "txtCustoini", "txtCustofim");
    // Trunk boxes take the text as typed: no selection on entry, no cleaning.
    ui::faixa(grade, 7, QStringLiteral("Tronco:"), "txtTroncoIni", "txtTroncoFim");
    grade->addWidget(new QLabel(QStringLiteral("Prestadora:"), filtros), 8, 0);
    m_prestadora = new QComboBox(filtros);
    m_prestadora->setObjectName(QStringLiteral("cmbPrestadora"));
    grade->addWidget(m_prestadora, 8, 1, 1, 3);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    layout->addWidget(filtros);

    // Four characters fit the HHMM form of the "0000" and "2359" defaults.
    for (QLineEdit* c : {hora.inicio, hora.fim})
        c->setMaxLength(4);
    for (QLineEdit* c : {dtIni, dtFim})
        ui::ligaData(c, m_c.ambiente.mensagens(), m_c.ambiente.relogio());
    // Trunk boxes are left out of both lists, so they neither select on entry nor clean numbers.
    for (QLineEdit* c : {dtIni, dtFim, hora.inicio, hora.fim, ramal.inicio, ramal.fim, setor.inicio, setor.fim,
                         fone.inicio, fone.fim, duracao.inicio, duracao.fim, custo.inicio, custo.fim})
        LigaSelecionaTexto(c);
    for (QLineEdit* c : {ramal.inicio, ramal.fim, setor.inicio, setor.fim, custo.inicio, custo.fim, duracao.inicio,
                         duracao.fim, hora.inicio, hora.fim})
        LigaLimpaNumero(c);
    // Each range is copied into its lambda, keeping the box pointers after the constructor
    // returns.
    connect(ramal.rotulo, &QLabel::linkActivated, this,
            [this, ramal] { consulta(QStringLiteral("Ramais"), ramal.inicio, ramal.fim); });
    connect(setor.rotulo, &QLabel::linkActivated, this,
            [this, setor] { consulta(QStringLiteral("Setores"), setor.inicio, setor.fim); });

    // The detailed form gets the month and confidential boxes, the summary form the grouping
    // buttons; the other variant's members stay null, so later code tests them before use.
    if (!resumido) {
        auto* opcoes = new QHBoxLayout;
        m_porMes = new QCheckBox(QStringLiteral("Agrupado por Mês "), this);
        m_porMes->setObjectName(QStringLiteral("chkTotMes"));
        m_sigilo = new QCheckBox(QStringLiteral("Ramais sigilosos"), this);
        m_sigilo->setObjectName(QStringLiteral("chkSigilo"));
        m_sigilo->setToolTip(QStringLiteral("Mostra o número e o destino das chamadas dos ramais sigilosos"));
        // Shown only at session level 0; campos also checks visibility, so a hidden box never
        // counts even if checked.
        m_sigilo->setVisible(m_c.sessao.nivel == 0);
        opcoes->addWidget(m_porMes);
        opcoes->addWidget(m_sigilo);
        opcoes->addStretch();
        layout->addLayout(opcoes);
    } else {
        auto* tipo = new QGroupBox(QStringLiteral("Tipo"), this);
        auto* lt = new QHBoxLayout(tipo);
        m_porRamal = new QRadioButton(QStringLiteral("Ramal"), tipo);
        m_porRamal->setObjectName(QStringLiteral("optRamal"));
        m_porSetor = new QRadioButton(QStringLiteral("Setor"), tipo);
        m_porSetor->setObjectName(QStringLiteral("optSetor"));
        m_porTronco = new QRadioButton(QStringLiteral("Tronco"), tipo);
        m_porTronco->setObjectName(QStringLiteral("optTronco"));
        m_porRamal->setChecked(true);
        lt->addWidget(m_porRamal);
        lt->addWidget(m_porSetor);
        lt->addWidget(m_porTronco);
        lt->addStretch();
        layout->addWidget(tipo);
    }
    layout->addStretch();

    // toggled fires for both buttons on a switch; only the one becoming checked acts.
    connect(m_saida, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            escolheDirecao(true);
    });
    connect(m_entrada, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            escolheDirecao(false);
    });

    // inicia ends in escolheDirecao, which fills m_tipo and the date boxes, so it runs only after
    // every widget exists.
    inicia();
    carregaPrestadoras();
    ui::posicionaAoMostrar(this);
}

QLineEdit* frmRelChamadas::caixa(const char* nome) const
{
    // findChild searches all descendants by name and returns null when none matches.
    return findChild<QLineEdit*>(QString::fromLatin1(nome));
}

void frmRelChamadas::carregaPrestadoras()
{
    m_prestadora->clear();
    // "TODAS" carries 0 as its data, which campos sends as the carrier when it is chosen.
    m_prestadora->addItem(QStringLiteral("TODAS"), 0);
    // On a database error it is reported and the list still holds "TODAS".
    if (ErroBanco e = CarregaCombo(m_prestadora, m_c.ambiente.banco(),
                                   QStringLiteral("SELECT P_CODIGO, P_NOME FROM tarprest ORDER BY P_NOME"), {}, false))
        m_c.ambiente.TrataErro(objectName() + QStringLiteral(" - Form_Load"), e);
    m_prestadora->setCurrentIndex(0);
}

void frmRelChamadas::escolheDirecao(bool saida)
{
    {
        // The blockers keep these setChecked calls from firing toggled and re-entering
        // escolheDirecao; signals resume at the closing brace.
        const QSignalBlocker a(m_saida), b(m_entrada);
        m_saida->setChecked(saida);
        m_entrada->setChecked(!saida);
    }
    QString ini, fim;
    bool achou = false;
    if (ErroBanco e = FiltroChamadas::periodo(m_c.ambiente.banco(), saida, &ini, &fim, &achou))
        m_c.ambiente.TrataErro(objectName() + QStringLiteral(" - OptSaida_Click"), e);
    // Dates are overwritten only when a period was found; otherwise they keep their text.
    if (achou) {
        caixa("txtDtIni")->setText(ini);
        caixa("txtDtFim")->setText(fim);
    }
    m_tipo->clear();
    m_tipo->addItems(FiltroChamadas::tipos(saida));
    m_tipo->setCurrentIndex(0);
}

void frmRelChamadas::inicia()
{
    // Resets every box named in Padroes; the dates are left to escolheDirecao below.
    for (const Padrao& p : Padroes)
        caixa(p.caixa)->setText(QString::fromLatin1(p.valor));
    // Only the boxes of the current variant exist, hence the null checks.
    if (m_porMes)
        m_porMes->setChecked(false);
    if (m_sigilo)
        m_sigilo->setChecked(false);
    if (m_porRamal)
        m_porRamal->setChecked(true);
    // A reset always returns to "Saída" and its period and types.
    escolheDirecao(true);
}

CamposChamadas frmRelChamadas::campos() const
{
    CamposChamadas c;
    c.saida = m_saida->isChecked();
    c.dtIni = caixa("txtDtIni")->text();
    c.dtFim = caixa("txtDtFim")->text();
    c.horaIni = caixa("txtHoraini")->text();
    c.horaFim = caixa("txtHorafim")->text();
    c.ramalIni = caixa("txtRamalini")->text();
    c.ramalFim = caixa("txtRamalfim")->text();
    c.setorIni = caixa("txtSetorini")->text();
    c.setorFim = caixa("txtSetorfim")->text();
    c.foneIni = caixa("txtFoneIni")->text();
    c.foneFim = caixa("txtFoneFim")->text();
    c.duracaoIni = caixa("txtDuracaoini")->text();
    c.duracaoFim = caixa("txtDuracaofim")->text();
    c.custoIni = caixa("txtCustoini")->text();
    c.custoFim = caixa("txtCustofim")->text();
    c.troncoIni = caixa("txtTroncoIni")->text();
    c.troncoFim = caixa("txtTroncoFim")->text();
    c.tipo = m_tipo->currentText();
    // 0 when "TODAS" is chosen, otherwise the P_CODIGO loaded with the name.
    c.prestadora = m_prestadora->currentData().toInt();
    c.descPrestadora = m_prestadora->currentText();
    c.porMes = m_porMes && m_porMes->isChecked();
    // Needs the box built, shown for this session and checked.
    c.sigilo = m_sigilo && m_sigilo->isVisibleTo(this) && m_sigilo->isChecked();
    // Grouping is set only for sector or trunk; otherwise it keeps the CamposChamadas default.
    if (m_porSetor && m_porSetor->isChecked())
        c.agrupamento = CamposChamadas::Agrupamento::Setor;
    else if (m_porTronco && m_porTronco->isChecked())
        c.agrupamento = CamposChamadas::Agrupamento::Tronco;
    return c;
}

void frmRelChamadas::completaDatas()
{
    ui::completaData(caixa("txtDtIni"), m_c.ambiente.relogio());
    ui::completaData(caixa("txtDtFim"), m_c.ambiente.relogio());
}

void frmRelChamadas::consulta(const QString& titulo, QLineEdit* inicio, QLineEdit* fim)
{
    if (!m_c.consulta)
        return;
    // preencheInicio judges the start box's text to choose whether the lookup fills the start or
    // the end box.
    m_c.consulta(this, titulo, preencheInicio(inicio->text()) ? inicio->objectName() : fim->objectName());
}

bool frmRelChamadas::roda(MotorRelatorio::Destino destino)
{
    // Dates are completed first so campos reads the completed text.
    completaDatas();
    const CamposChamadas c = campos();
    // Date and record checks run only before a preview; an RTF save skips them.
    if (destino == MotorRelatorio::Destino::Janela) {
        RespostaFiltro r = FiltroChamadas::confereDatas(c, m_resumido);
        // Records are checked only once the dates pass.
        if (r.ok)
            r = FiltroChamadas::confereRegistros(m_c.ambiente.banco(), c.saida);
        // A database error is reported through TrataErro; a failed check instead shows its message
        // and moves focus to the date it names.
        if (r.erro) {
            m_c.ambiente.TrataErro(objectName() + QStringLiteral(" - Imprimir"), r.erro);
            return false;
        }
        if (!r.ok) {
            m_c.ambiente.mensagens().mostra(r.mensagem, r.icone);
            if (r.foco == CampoFiltro::DataInicial)
                caixa("txtDtIni")->setFocus();
            else if (r.foco == CampoFiltro::DataFinal)
                caixa("txtDtFim")->setFocus();
            return false;
        }
    }
    const QString razao = ui::razao(m_c.ambiente);
    // The resumido flag from the constructor picks the file, slots and formulas.
    if (m_resumido)
        return ui::executa(m_c, FiltroChamadas::arquivoResumido(c), FiltroChamadas::SlotsResumido,
                           FiltroChamadas::formulasResumido(c, razao), destino);
    return ui::executa(m_c, FiltroChamadas::arquivoDetalhado(c), FiltroChamadas::SlotsDetalhado,
                       FiltroChamadas::formulasDetalhado(c, razao), destino);
}

bool frmRelChamadas::imprime()
{
    return roda(MotorRelatorio::Destino::Janela);
}

bool frmRelChamadas::salva()
{
    return roda(MotorRelatorio::Destino::Rtf);
}

// Fixes resumido to false: the detailed report with month and confidential options.
impdet::impdet(ContextoJanela contexto, QWidget* pai) : frmRelChamadas(std::move(contexto), false, pai) {}

// Fixes resumido to true: the summary report with ramal, setor or tronco grouping.
IMPRESUM::IMPRESUM(ContextoJanela contexto, QWidget* pai) : frmRelChamadas(std::move(contexto), true, pai) {}

} // namespace quelta::relatorios
