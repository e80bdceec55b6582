/*
 * Serial port settings dialog: seven combo boxes on a first tab and an AbaRede network tab, filled
 * from PropriedadesPorta::carrega and saved through PropriedadesPorta::salva and
 * PreferenciasRede::grava, both on the settings store taken from armazem. Saving checks the
 * network values first, then saves the port; the network is written and the dialog accepted only
 * when both succeed. Any failure text goes to mostraErro and the dialog stays open.
 */
#include "capture/ui/frmProperties.h"

#include "capture/ui/AbaRede.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QIcon>
#include <QMessageBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta::captura {

namespace {

// Builds a combo box with the given object name and fixed items.
QComboBox* lista(QWidget* pai, const char* nome, const QStringList& itens)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    return c;
}

// Selects the item whose text matches exactly. Example: a stored speed "14400" that is not in the
// list is appended and selected; an empty text that is not found leaves the current selection
// unchanged.
void escolhe(QComboBox* c, const QString& texto)
{
    const int i = c->findText(texto);
    if (i >= 0) {
        c->setCurrentIndex(i);
    } else if (!texto.isEmpty()) {
        // A value outside the list (a settings text written elsewhere) is kept as it is.
        c->addItem(texto);
        c->setCurrentIndex(c->count() - 1);
    }
}

} // namespace

frmProperties::frmProperties(PortaSerial& porta, ArmazemSerial& armazem, QWidget* pai)
    : QDialog(pai), m_logica(porta, armazem), m_settings(armazem.settings())
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(QStringLiteral("Configuração da Porta Serial"));
    // The default shows a warning box; it can be replaced before salva is called, since salva only
    // calls it when set.
    mostraErro = [this](const QString& texto) { QMessageBox::warning(this, windowTitle(), texto); };
    auto* layout = new QVBoxLayout(this);
    auto* barra = new QToolBar(this);
    auto* voltar = barra->addAction(QIcon(QStringLiteral(":/icones/voltar")), QStringLiteral("Voltar"));
    voltar->setObjectName(QStringLiteral("back"));
    connect(voltar, &QAction::triggered, this, &QDialog::reject);
    auto* gravar = barra->addAction(QIcon(QStringLiteral(":/icones/serial")), QStringLiteral("Salvar"));
    gravar->setObjectName(QStringLiteral("save"));
    connect(gravar, &QAction::triggered, this, [this] {
        if (salva())
            accept();
    });
    layout->addWidget(barra);

    auto* abas = new QTabWidget(this);
    auto* aba = new QWidget(abas);
    auto* form = new QFormLayout(aba);
    m_porta = lista(aba, "cboPorta", m_logica.listaPortas());
    m_velocidade = lista(aba, "cboVelocidade", listaVelocidades());
    m_dados = lista(aba, "cboDados", listaDados());
    m_paridade = lista(aba, "cboParidade", listaParidades());
    m_parada = lista(aba, "cboParada", listaParadas());
    m_eco = lista(aba, "cboEco", listaEco());
    m_fluxo = lista(aba, "cboFluxo", listaFluxos());
    form->addRow(QStringLiteral("Porta:"), m_porta);
    form->addRow(QStringLiteral("Velocidade:"), m_velocidade);
    form->addRow(QStringLiteral("Bits de dados:"), m_dados);
    form->addRow(QStringLiteral("Paridade:"), m_paridade);
    form->addRow(QStringLiteral("Bits de parada:"), m_parada);
    form->addRow(QStringLiteral("Eco:"), m_eco);
    form->addRow(QStringLiteral("Controle de fluxo:"), m_fluxo);
    abas->addTab(aba, QStringLiteral("Propriedades"));
    // The network tab starts from the preferences stored in the same settings object that salva
    // later writes.
    m_rede = new AbaRede(PreferenciasRede::le(m_settings), abas);
    abas->addTab(m_rede, QStringLiteral("Rede"));
    layout->addWidget(abas);

    // Loaded only after every list is filled, so escolhe can find the stored texts among the
    // items.
    const EscolhaPorta e = m_logica.carrega();
    // The port is shown by its label; salva turns the chosen label back with portaDoRotulo.
    escolhe(m_porta, PropriedadesPorta::rotuloPorta(e.porta));
    escolhe(m_velocidade, e.velocidade);
    escolhe(m_paridade, e.paridade);
    escolhe(m_dados, e.dados);
    escolhe(m_parada, e.parada);
    // Echo is index 0 for off and 1 for on, the same mapping salva reads back.
    m_eco->setCurrentIndex(e.eco ? 1 : 0);
    // The stored flow value is clamped to 0..3: 7 selects index 3 and -1 selects index 0.
    m_fluxo->setCurrentIndex(qBound(0, e.fluxo, 3));
}

bool frmProperties::salva()
{
    const PreferenciasRede rede = m_rede->preferencias();
    // Network values are checked before anything is saved, so an invalid network tab leaves both
    // port and network settings untouched.
    if (const QString erro = rede.valida(); !erro.isEmpty()) {
        if (mostraErro)
            mostraErro(erro);
        return false;
    }
    EscolhaPorta e;
    e.porta = PropriedadesPorta::portaDoRotulo(m_porta->currentText());
    e.velocidade = m_velocidade->currentText();
    e.paridade = m_paridade->currentText();
    e.dados = m_dados->currentText();
    e.parada = m_parada->currentText();
    e.eco = m_eco->currentIndex() == 1;
    e.fluxo = m_fluxo->currentIndex();
    // A port save error returns before the network is written, so a failed save never writes the
    // network preferences.
    const QString erro = m_logica.salva(e);
    if (!erro.isEmpty()) {
        if (mostraErro)
            mostraErro(erro);
        return false;
    }
    rede.grava(m_settings);
    return true;
}

} // namespace quelta::captura
