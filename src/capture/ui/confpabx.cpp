/*
 * Edits one PABX record layout: the column and length of each call-record field, the duration
 * fields, five eliminated texts, two line-end character codes, and the fixed-route, alarm and
 * incoming-call settings. The constructor builds the form, has the ConfPabx logic load the data
 * into m_base and shows it. dados reads the form back over a copy of m_base; salva stores that
 * copy through the logic, and a model picked in the combo is applied through the same logic. Key
 * presses in the grids pass through eventFilter and teclaGrade, which make the read-only tables
 * editable by key, with digits only in the number grids.
 */
#include "capture/ui/confpabx.h"
#include "data/Twips.h"

#include "data/Ambiente.h"
#include "data/Valores.h"
#include "data/ui/Edicao.h"
#include "data/ui/Grade.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta {

namespace {


// Every cell gets an item up front, so the later item(r, c) calls never find null. A grid with
// more than one column shows the row label in column 0. Widths are in twips: for grdBilhete, 1280
// + 800 + 800 = 2880 twips, and the minimum width is their pixel sum plus 4 plus the scroll bar.
QTableWidget* grade(const QString& nome, const QStringList& cabecalho, const QList<int>& larguras,
                    const QStringList& linhas)
{
    auto* g = new QTableWidget(int(linhas.size()), int(cabecalho.size()));
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(cabecalho);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setTabKeyNavigation(false);
    int total = 4;
    for (int c = 0; c < larguras.size(); ++c) {
        g->setColumnWidth(c, pixels(larguras.at(c)));
        total += pixels(larguras.at(c));
    }
    for (int r = 0; r < linhas.size(); ++r) {
        for (int c = 0; c < cabecalho.size(); ++c)
            g->setItem(r, c, new QTableWidgetItem());
        if (cabecalho.size() > 1)
            g->item(r, 0)->setText(linhas.at(r));
    }
    g->setMinimumWidth(total + g->verticalScrollBar()->sizeHint().width());
    return g;
}

// Column 1 holds the field's position and column 2 its length.
void poe(QTableWidget* g, int linha, const CampoBilhete& c)
{
    g->item(linha, 1)->setText(QString::number(c.pos));
    g->item(linha, 2)->setText(QString::number(c.tam));
}

// The cell text goes through ConverteNumero and is cast to int.
int numero(const QTableWidget* g, int linha, int coluna)
{
    return int(ConverteNumero(g->item(linha, coluna)->text()));
}

CampoBilhete le(const QTableWidget* g, int linha)
{
    return {numero(g, linha, 1), numero(g, linha, 2)};
}

} // namespace

// When the load fails, the close is queued rather than called in the constructor. If abre then
// deletes the window, the queued close is dropped with it, because `this` is its context object.
confpabx::confpabx(Banco& banco, RelatorErros& erros, ConfigAtiva& config, const QString& pastaPrograma,
                   QWidget* pai)
    : QWidget(pai), m_logica(banco, erros, config, pastaPrograma), m_config(config)
{
    setObjectName(QStringLiteral("confpabx"));
    setWindowTitle(QStringLiteral("Configuração do Bilhete"));
    montaTela();
    m_carregou = m_logica.carrega(&m_base);
    if (!m_carregou) {
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    mostra(m_base);
    // Signals are blocked while the combo is filled. The index is left at -1, so no model shows as
    // chosen and picking any entry, the first included, counts as a choice.
    m_modelos->blockSignals(true);
    m_modelos->addItems(m_logica.modelos());
    m_modelos->setCurrentIndex(-1);
    m_modelos->blockSignals(false);
}

// Returns null when the data could not be loaded; the caller never receives a window without data.
confpabx* confpabx::abre(Ambiente& ambiente, ConfigAtiva& config, QWidget* pai)
{
    auto* j = new confpabx(ambiente.banco(), ambiente.erros(), config, ambiente.pastaPrograma(), pai);
    if (!j->carregou()) {
        delete j;
        return nullptr;
    }
    return j;
}

void confpabx::montaTela()
{
    auto* raiz = new QVBoxLayout(this);
    m_barra = new QToolBar(this);
    m_barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction* salvar =
        m_barra->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Salvar"));
    salvar->setObjectName(QStringLiteral("save"));
    QAction* voltar =
        m_barra->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Voltar"));
    voltar->setObjectName(QStringLiteral("back"));
    connect(salvar, &QAction::triggered, this, &confpabx::salva);
    // Inside the main window the frame goes too.
    connect(voltar, &QAction::triggered, this, [this] { FechaForm(this); });
    raiz->addWidget(m_barra);

    auto* topo = new QHBoxLayout;
    m_fabricante = new QLineEdit;
    m_fabricante->setObjectName(QStringLiteral("txtFabricante"));
    m_modelo = new QLineEdit;
    m_modelo->setObjectName(QStringLiteral("txtModelo"));
    for (QLineEdit* c : {m_fabricante, m_modelo}) {
        LigaSelecionaTexto(c);
        LigaMaiusculas(c);
    }
    m_modelos = new QComboBox;
    m_modelos->setObjectName(QStringLiteral("cmbModelos"));
    m_modelos->setMinimumContentsLength(24);
    // activated fires only on a user pick, including a pick of the item already shown, and never
    // on the programmatic changes made in the constructor.
    connect(m_modelos, &QComboBox::activated, this, &confpabx::escolheModelo);
    topo->addWidget(new QLabel(QStringLiteral("Fabricante")));
    topo->addWidget(m_fabricante);
    topo->addWidget(new QLabel(QStringLiteral("Modelo")));
    topo->addWidget(m_modelo);
    topo->addWidget(new QLabel(QStringLiteral("Modelos")));
    topo->addWidget(m_modelos);
    raiz->addLayout(topo);

    const QStringList colunas = {QStringLiteral("Descrição"), QStringLiteral("Coluna"),
                                 QStringLiteral("Tamanho")};
    // The rows follow the order of the bilhete arrays in mostra and dados: row r is field r.
    m_bilhete =
        grade(QStringLiteral("grdBilhete"), colunas, {1280, 800, 800},
              {QStringLiteral("Ramal"), QStringLiteral("Tronco"), QStringLiteral("Fone"),
               QStringLiteral("Hora"), QStringLiteral("Minuto"), QStringLiteral("AM/PM"),
               QStringLiteral("Dia"), QStringLiteral("Mês"), QStringLiteral("Ano"),
               QStringLiteral("Ramal trf"), QStringLiteral("Id.Entrada"), QStringLiteral("Senha     ")});
    m_bilhete->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_duracao1 = grade(QStringLiteral("grdDuracao1"), colunas, {1250, 800, 800},
                       {QStringLiteral("Hora"), QStringLiteral("Minuto"), QStringLiteral("Segundo"),
                        QStringLiteral("Hora Inicial"), QStringLiteral("Minuto Inicial"),
                        QStringLiteral("Segundo Inicial"), QStringLiteral("Hora Final"),
                        QStringLiteral("Minuto Final"), QStringLiteral("Segundo Final")});
    m_duracao2 =
        grade(QStringLiteral("grdDuracao2"), colunas, {1500, 800, 800}, {QStringLiteral("Segundos")});
    // Limited to the header plus its single row and 4 pixels.
    m_duracao2->setMaximumHeight(m_duracao2->horizontalHeader()->sizeHint().height() +
                                 m_duracao2->rowHeight(0) + 4);
    m_eliminado = grade(QStringLiteral("grdEliminado"), {QStringLiteral("Eliminados")}, {3100},
                        {QString(), QString(), QString(), QString(), QString()});
    for (int r = 0; r < 5; ++r)
        m_eliminado->item(r, 0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Key presses in all four grids go through eventFilter.
    for (QTableWidget* g : {m_bilhete, m_duracao1, m_duracao2, m_eliminado})
        g->installEventFilter(this);

    m_durForm = new QCheckBox(QStringLiteral("Duração Formatada"));
    m_durForm->setObjectName(QStringLiteral("chkDurForm"));
    connect(m_durForm, &QCheckBox::toggled, this, &confpabx::alternaDuracao);
    m_fimSem = new QCheckBox(QStringLiteral("Hora ao final da chamada"));
    m_fimSem->setObjectName(QStringLiteral("chkFimSem"));

    auto* grades = new QHBoxLayout;
    grades->addWidget(m_bilhete);
    auto* duracao = new QVBoxLayout;
    duracao->addWidget(m_durForm);
    duracao->addWidget(m_duracao1);
    duracao->addWidget(m_duracao2);
    duracao->addWidget(m_fimSem);
    grades->addLayout(duracao);
    grades->addWidget(m_eliminado);
    raiz->addLayout(grades);

    auto* baixo = new QHBoxLayout;
    auto* finais = new QGroupBox(QStringLiteral("Caracteres de final de linha"));
    auto* lf = new QHBoxLayout(finais);
    const QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int i = 0; i < 2; ++i) {
        m_caracter[i] = new QComboBox;
        m_caracter[i]->setObjectName(QStringLiteral("cmbCaracter%1").arg(i));
        // Item index = character code.
        for (int c = 0; c <= 250; ++c)
            m_caracter[i]->addItem(QString::number(c));
        m_mostraCaracter[i] = new QLabel;
        m_mostraCaracter[i]->setObjectName(QStringLiteral("lblCaracter%1").arg(i));
        m_mostraCaracter[i]->setFont(fixa);
        m_mostraCaracter[i]->setMinimumWidth(24);
        connect(m_caracter[i], &QComboBox::currentIndexChanged, this, [this, i] { mostraCaracter(i); });
        lf->addWidget(m_caracter[i]);
        lf->addWidget(m_mostraCaracter[i]);
    }
    baixo->addWidget(finais);

    auto* rota = new QGroupBox(QStringLiteral("Rota Fixa"));
    auto* lr = new QFormLayout(rota);
    m_saida = new QCheckBox(QStringLiteral("Saída"));
    m_saida->setObjectName(QStringLiteral("chkSaida"));
    m_entrada = new QCheckBox(QStringLiteral("Entrada"));
    m_entrada->setObjectName(QStringLiteral("chkEntrada"));
    m_prestadora = new QLineEdit;
    m_prestadora->setObjectName(QStringLiteral("txtPrestadora"));
    lr->addRow(m_saida, m_entrada);
    lr->addRow(QStringLiteral("Prestadora"), m_prestadora);
    baixo->addWidget(rota);

    auto* alarme = new QGroupBox(QStringLiteral("Alarme"));
    auto* la = new QFormLayout(alarme);
    m_email = new QLineEdit;
    m_email->setObjectName(QStringLiteral("txtEmail"));
    LigaMinusculas(m_email);
    m_minutos = new QLineEdit;
    m_minutos->setObjectName(QStringLiteral("txtMinutos"));
    // The minutes field accepts only whole numbers from 0 to 999999.
    m_minutos->setValidator(new QIntValidator(0, 999999, m_minutos));
    auto* lm = new QHBoxLayout;
    lm->addWidget(m_minutos);
    lm->addWidget(new QLabel(QStringLiteral("minutos")));
    la->addRow(QStringLiteral("e-mail:"), m_email);
    la->addRow(QStringLiteral("Avisar após"), lm);
    baixo->addWidget(alarme);

    auto* entrada = new QGroupBox(QStringLiteral("Entrada"));
    auto* le = new QFormLayout(entrada);
    m_textoEntrada = new QLineEdit;
    m_textoEntrada->setObjectName(QStringLiteral("txtTextoEntrada"));
    m_deslocamento = new QLineEdit;
    m_deslocamento->setObjectName(QStringLiteral("txtDeslocamento"));
    // Filtered for FocusOut, which strips the value with LimpaNumero.
    m_deslocamento->installEventFilter(this);
    le->addRow(QStringLiteral("Texto Entrada"), m_textoEntrada);
    le->addRow(QStringLiteral("Deslocamento Telefone"), m_deslocamento);
    m_integracao = new QCheckBox(QStringLiteral("Gera arquivo de integração"));
    m_integracao->setObjectName(QStringLiteral("chkIntegracao"));
    le->addRow(m_integracao);
    baixo->addWidget(entrada);
    raiz->addLayout(baixo);
}

void confpabx::mostra(const DadosConfPabx& d)
{
    const Layout& l = d.layout;
    m_fabricante->setText(l.fabricante);
    m_modelo->setText(l.modelo);
    // Same order as the rows of grdBilhete; the 12 rows are filled from the 12 entries.
    const CampoBilhete bilhete[] = {l.ramal, l.tronco, l.fone, l.hora,     l.minuto,    l.ampm,
                                    l.dia,   l.mes,    l.ano,  l.ramalTrf, l.idEntrada, l.senha};
    for (int r = 0; r < 12; ++r)
        poe(m_bilhete, r, bilhete[r]);
    const CampoBilhete duracao[] = {l.dfHora, l.dfMinuto, l.dfSegundo, l.horaIni, l.minIni,
                                    l.segIni, l.horaFim,  l.minFim,    l.segFim};
    for (int r = 0; r < 9; ++r)
        poe(m_duracao1, r, duracao[r]);
    poe(m_duracao2, 0, l.dsSegundos);
    for (int r = 0; r < 5; ++r)
        m_eliminado->item(r, 0)->setText(l.eliminados[size_t(r)]);
    // Unchecked first, so the seconds grid is the one enabled unless the layout says otherwise.
    m_durForm->setChecked(false);
    // Called directly because toggled does not fire when the box is already unchecked. The next
    // line's change to true fires toggled and enables the formatted grid instead.
    alternaDuracao(false);
    m_durForm->setChecked(l.duracaoFormatada);
    m_fimSem->setChecked(l.horaNoFim);
    // The index is the character code, as the items are numbered.
    m_caracter[0]->setCurrentIndex(d.caracterFinal1);
    m_caracter[1]->setCurrentIndex(d.caracterFinal2);
    mostraCaracter(0);
    mostraCaracter(1);
    m_saida->setChecked(l.rotaFixaSaida());
    m_entrada->setChecked(l.rotaFixaEntrada());
    m_prestadora->setText(d.prestadora);
    m_email->setText(l.emailAlarme);
    m_minutos->setText(QString::number(l.alarmeMinutos));
    m_textoEntrada->setText(l.idEntradaTexto);
    m_deslocamento->setText(QString::number(l.deslocamentoFone));
    m_integracao->setChecked(d.geraIntegracao);
}

// Starts from m_base, so any field the form does not show keeps its loaded or last saved value.
DadosConfPabx confpabx::dados() const
{
    DadosConfPabx d = m_base;
    Layout& l = d.layout;
    l.fabricante = m_fabricante->text();
    l.modelo = m_modelo->text();
    CampoBilhete* bilhete[] = {&l.ramal, &l.tronco, &l.fone, &l.hora,     &l.minuto,    &l.ampm,
                               &l.dia,   &l.mes,    &l.ano,  &l.ramalTrf, &l.idEntrada, &l.senha};
    for (int r = 0; r < 12; ++r)
        *bilhete[r] = le(m_bilhete, r);
    CampoBilhete* duracao[] = {&l.dfHora, &l.dfMinuto, &l.dfSegundo, &l.horaIni, &l.minIni,
                               &l.segIni, &l.horaFim,  &l.minFim,    &l.segFim};
    for (int r = 0; r < 9; ++r)
        *duracao[r] = le(m_duracao1, r);
    l.dsSegundos = le(m_duracao2, 0);
    for (int r = 0; r < 5; ++r)
        l.eliminados[size_t(r)] = m_eliminado->item(r, 0)->text();
    l.duracaoFormatada = m_durForm->isChecked();
    l.horaNoFim = m_fimSem->isChecked();
    // The two route boxes are combined into one value by LetraRotaFixa.
    l.rotaFixa = LetraRotaFixa(m_saida->isChecked(), m_entrada->isChecked());
    l.emailAlarme = m_email->text();
    l.alarmeMinutos = int(ConverteNumero(m_minutos->text()));
    l.idEntradaTexto = m_textoEntrada->text();
    // Cleaned the same way as on FocusOut, so a value typed without leaving the field is still
    // read as a number.
    l.deslocamentoFone = int(ConverteNumero(LimpaNumero(m_deslocamento->text())));
    // A combo with no current item returns -1, which is stored as 0.
    d.caracterFinal1 = std::max(0, m_caracter[0]->currentIndex());
    d.caracterFinal2 = std::max(0, m_caracter[1]->currentIndex());
    d.geraIntegracao = m_integracao->isChecked();
    d.prestadora = m_prestadora->text();
    return d;
}

// Does nothing when the load failed. After the write, m_base becomes the saved data, so a later
// dados() starts from it.
void confpabx::salva()
{
    if (!m_carregou)
        return;
    const DadosConfPabx d = dados();
    m_logica.grava(d);
    m_base = d;
    // The combos show the codes now in use (a stored 0 is CR or LF).
    m_caracter[0]->setCurrentIndex(m_config.caracterFinal1);
    m_caracter[1]->setCurrentIndex(m_config.caracterFinal2);
    m_fabricante->setFocus();
    emit salvo();
}

// Code 0 and an index of -1 show nothing; any other code shows its character.
void confpabx::mostraCaracter(int i)
{
    const int codigo = m_caracter[i]->currentIndex();
    m_mostraCaracter[i]->setText(codigo > 0 ? QString(QChar(codigo)) : QString());
}

// Exactly one duration grid is editable: the nine formatted fields or the single seconds field.
void confpabx::alternaDuracao(bool formatada)
{
    m_duracao1->setEnabled(formatada);
    m_duracao2->setEnabled(!formatada);
}

// The model is applied over the form's current contents. Aplicado shows the result, Recusado
// leaves the form as it is, and FechaJanela closes the window.
void confpabx::escolheModelo(int indice)
{
    if (indice < 0)
        return;
    DadosConfPabx d = dados();
    switch (m_logica.escolheModelo(m_modelos->itemText(indice), &d)) {
    case ConfPabx::Escolha::Aplicado:
        mostra(d);
        break;
    case ConfPabx::Escolha::Recusado:
        break;
    case ConfPabx::Escolha::FechaJanela:
        close();
        break;
    }
}

void confpabx::mouseDoubleClickEvent(QMouseEvent* evento)
{
    // A double-click on the window itself (not on a control) saves.
    salva();
    QWidget::mouseDoubleClickEvent(evento);
}

// Returns true when the key was consumed. Only backspace and one ASCII digit are taken; digits
// outside ASCII are refused by the < 128 test. The eliminated grid also takes any printable text,
// and the description column swallows accepted keys without changing anything. In grdBilhete, "12"
// followed by backspace gives "1", then "0"; typing "7" on "0" gives "7". The duration grids go
// down to an empty cell instead.
bool confpabx::teclaGrade(QTableWidget* g, int tecla, const QString& texto)
{
    QTableWidgetItem* item = g->currentItem();
    if (!item)
        return false;
    const bool descricao = g != m_eliminado && g->currentColumn() == 0;
    const bool apaga = tecla == Qt::Key_Backspace;
    const bool digito = texto.size() == 1 && texto.at(0).isDigit() && texto.at(0).unicode() < 128;
    if (!apaga && !digito && (g != m_eliminado || texto.isEmpty() || !texto.at(0).isPrint()))
        return false;
    if (descricao)
        return true;
    QString atual = item->text();
    if (apaga) {
        if (atual.isEmpty()) {
            if (g == m_bilhete)
                item->setText(QStringLiteral("0"));
            return true;
        }
        atual.chop(1);
        // The record grid never shows an empty cell.
        item->setText(atual.isEmpty() && g == m_bilhete ? QStringLiteral("0") : atual);
        return true;
    }
    if (g == m_eliminado) {
        item->setText(atual + texto);
        return true;
    }
    // Digits are appended; the "0" an emptied record cell shows is replaced.
    item->setText((g == m_bilhete && atual == QLatin1String("0") ? QString() : atual) + texto);
    return true;
}

// Keys teclaGrade did not consume may still be swallowed: printable keys are dropped in the number
// grids, while arrows, Tab and other keys without text pass on to the base filter.
bool confpabx::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        if (auto* g = qobject_cast<QTableWidget*>(objeto)) {
            auto* k = static_cast<QKeyEvent*>(evento);
            if (teclaGrade(g, k->key(), k->text()))
                return true;
            // Letters and symbols never reach the number grids.
            if (g != m_eliminado && !k->text().isEmpty() && k->text().at(0).isPrint())
                return true;
        }
    } else if (evento->type() == QEvent::FocusOut && objeto == m_deslocamento) {
        m_deslocamento->setText(LimpaNumero(m_deslocamento->text()));
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace quelta
