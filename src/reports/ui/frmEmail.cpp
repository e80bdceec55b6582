/*
 * Two report e-mail dialogs. frmEnviaEmail collects the recipients, copy list, subject and message
 * for a report, and its accept checks every address before it lets the dialog close; pedido() then
 * hands back the four texts. frmConfigEmail reads a ConfiguracaoEmail from the program folder and
 * shows it in a form. Its accept checks the server and sender and then writes the settings back.
 * Its test button sends a message using whatever is on screen, without saving it. The send dialog
 * can open the server dialog modally from its own "Servidor de e-mail..." button.
 */
#include "reports/ui/frmEmail.h"

#include "data/Ambiente.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quelta::relatorios {

// The subject starts as the report title and the message quotes it. podeConfigurar only enables or
// disables the server button; the button is always created.
frmEnviaEmail::frmEnviaEmail(Ambiente& ambiente, const QString& tituloRelatorio, bool podeConfigurar, QWidget* pai)
    : QDialog(pai), m_ambiente(ambiente)
{
    setObjectName(QStringLiteral("frmEnviaEmail"));
    setWindowTitle(QStringLiteral("Enviar relatório por e-mail"));
    auto* form = new QFormLayout;
    m_para = new QLineEdit(this);
    m_para->setObjectName(QStringLiteral("txtPara"));
    m_para->setPlaceholderText(QStringLiteral("endereços separados por ;"));
    m_copia = new QLineEdit(this);
    m_copia->setObjectName(QStringLiteral("txtCopia"));
    m_assunto = new QLineEdit(tituloRelatorio, this);
    m_assunto->setObjectName(QStringLiteral("txtAssunto"));
    // For a title Extrato the message reads: Segue em anexo o relatório "Extrato".
    m_texto = new QPlainTextEdit(QStringLiteral("Segue em anexo o relatório \"%1\".").arg(tituloRelatorio), this);
    m_texto->setObjectName(QStringLiteral("txtMensagem"));
    form->addRow(QStringLiteral("Para:"), m_para);
    form->addRow(QStringLiteral("Cópia:"), m_copia);
    form->addRow(QStringLiteral("Assunto:"), m_assunto);
    form->addRow(QStringLiteral("Mensagem:"), m_texto);
    auto* botoes = new QDialogButtonBox(this);
    // The object names set on buttons and boxes let them be found with findChild by name.
    botoes->addButton(QStringLiteral("Enviar"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnEnviar"));
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    // A ResetRole button emits neither accepted nor rejected, so clicking it leaves this dialog
    // open; only the clicked connection below acts on it.
    QPushButton* servidor = botoes->addButton(QStringLiteral("Servidor de e-mail..."), QDialogButtonBox::ResetRole);
    servidor->setObjectName(QStringLiteral("btnServidor"));
    servidor->setEnabled(podeConfigurar);
    // Accepted goes to the overridden accept so the address checks run first; rejected closes
    // straight away.
    connect(botoes, &QDialogButtonBox::accepted, this, &frmEnviaEmail::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The server dialog lives on the stack for the duration of exec. Its result is not read here;
    // anything it saves goes to the program folder.
    connect(servidor, &QPushButton::clicked, this, [this] { frmConfigEmail(m_ambiente, this).exec(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(botoes);
    resize(520, 320);
}

// The texts are returned raw, not split or trimmed. The brace order (to, copy, subject, message)
// must match the field order of PedidoEmail.
PedidoEmail frmEnviaEmail::pedido() const
{
    return {m_para->text(), m_copia->text(), m_assunto->text(), m_texto->toPlainText()};
}

void frmEnviaEmail::accept()
{
    // If the "To" text yields no address at all, the dialog stays open with the focus on that box.
    const QStringList para = EnvioEmail::enderecos(m_para->text());
    if (para.isEmpty()) {
        m_ambiente.mensagens().mostra(QStringLiteral("Favor informar o destinatário."), Mensagens::Icone::Exclamacao);
        m_para->setFocus();
        return;
    }
    // The to and copy lists are checked as one list. The first invalid address is named in the
    // message, the dialog stays open and the focus is not moved.
    for (const QString& e : para + EnvioEmail::enderecos(m_copia->text()))
        if (!EnvioEmail::enderecoValido(e)) {
            m_ambiente.mensagens().mostra(QStringLiteral("Endereço de e-mail inválido: %1").arg(e),
                                          Mensagens::Icone::Exclamacao);
            return;
        }
    // Reached only when every address passed, so a caller that sees Accepted can read pedido().
    QDialog::accept();
}

// If the read fails, the error is shown but the form is still built from whatever c holds.
frmConfigEmail::frmConfigEmail(Ambiente& ambiente, QWidget* pai) : QDialog(pai), m_ambiente(ambiente)
{
    setObjectName(QStringLiteral("frmConfigEmail"));
    setWindowTitle(QStringLiteral("Servidor de e-mail"));
    ConfiguracaoEmail c;
    QString erro;
    if (!ConfiguracaoEmail::le(ambiente.pastaPrograma(), &c, &erro))
        ambiente.mensagens().mostra(erro, Mensagens::Icone::Erro);
    auto* form = new QFormLayout;
    m_servidor = new QLineEdit(c.servidor, this);
    m_servidor->setObjectName(QStringLiteral("txtServidor"));
    m_porta = new QSpinBox(this);
    m_porta->setObjectName(QStringLiteral("txtPorta"));
    // The spin box keeps the port between 1 and 65535 and clamps a stored value outside that
    // range.
    m_porta->setRange(1, 65535);
    m_porta->setValue(c.porta);
    m_seguranca = new QComboBox(this);
    m_seguranca->setObjectName(QStringLiteral("cmbSeguranca"));
    m_seguranca->addItems({QStringLiteral("Nenhuma"), QStringLiteral("STARTTLS"), QStringLiteral("TLS")});
    // The combo's item order must match the order of the Seguranca enum, because the index is cast
    // to the enum here and back again in configuracao().
    m_seguranca->setCurrentIndex(int(c.seguranca));
    m_usuario = new QLineEdit(c.usuario, this);
    m_usuario->setObjectName(QStringLiteral("txtUsuario"));
    m_senha = new QLineEdit(c.senha, this);
    m_senha->setObjectName(QStringLiteral("txtSenha"));
    m_senha->setEchoMode(QLineEdit::Password);
    m_remetente = new QLineEdit(c.remetente, this);
    m_remetente->setObjectName(QStringLiteral("txtRemetente"));
    form->addRow(QStringLiteral("Servidor:"), m_servidor);
    form->addRow(QStringLiteral("Porta:"), m_porta);
    form->addRow(QStringLiteral("Segurança:"), m_seguranca);
    form->addRow(QStringLiteral("Usuário:"), m_usuario);
    form->addRow(QStringLiteral("Senha:"), m_senha);
    form->addRow(QStringLiteral("Remetente:"), m_remetente);
    // Choosing the security moves the port to its usual one, unless it was changed by hand.
    connect(m_seguranca, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The port is changed only when it equals the default port of one of the three options.
        // The loop stops at the first match. For example, a port equal to portaPadrao(Nenhuma)
        // becomes portaPadrao(Tls) when TLS is picked, while a hand-typed port that matches no
        // default stays as it is.
        for (auto s : {ConfiguracaoEmail::Seguranca::Nenhuma, ConfiguracaoEmail::Seguranca::StartTls,
                       ConfiguracaoEmail::Seguranca::Tls})
            if (m_porta->value() == ConfiguracaoEmail::portaPadrao(s)) {
                m_porta->setValue(ConfiguracaoEmail::portaPadrao(ConfiguracaoEmail::Seguranca(i)));
                break;
            }
    });
    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("Salvar"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnSalvar"));
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    // An ActionRole button does not close the dialog, so a test leaves the form open for more
    // edits.
    QPushButton* teste = botoes->addButton(QStringLiteral("Testar"), QDialogButtonBox::ActionRole);
    teste->setObjectName(QStringLiteral("btnTestar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &frmConfigEmail::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(teste, &QPushButton::clicked, this, &frmConfigEmail::testa);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(botoes);
    resize(440, 260);
}

// The server, user and sender are trimmed. The password is taken exactly as typed, spaces
// included.
ConfiguracaoEmail frmConfigEmail::configuracao() const
{
    ConfiguracaoEmail c;
    c.servidor = m_servidor->text().trimmed();
    c.porta = m_porta->value();
    c.seguranca = ConfiguracaoEmail::Seguranca(m_seguranca->currentIndex());
    c.usuario = m_usuario->text().trimmed();
    c.senha = m_senha->text();
    c.remetente = m_remetente->text().trimmed();
    return c;
}

// The checks run in order: an empty server, then an invalid sender, each focusing its box. Then
// the settings are written. A failed write shows its error and keeps the dialog open, so only a
// successful save closes it.
void frmConfigEmail::accept()
{
    const ConfiguracaoEmail c = configuracao();
    if (c.servidor.isEmpty()) {
        m_ambiente.mensagens().mostra(QStringLiteral("Favor informar o servidor."), Mensagens::Icone::Exclamacao);
        m_servidor->setFocus();
        return;
    }
    if (!EnvioEmail::enderecoValido(c.remetente)) {
        m_ambiente.mensagens().mostra(QStringLiteral("Favor informar o e-mail do remetente."), Mensagens::Icone::Exclamacao);
        m_remetente->setFocus();
        return;
    }
    QString erro;
    if (!c.grava(m_ambiente.pastaPrograma(), &erro)) {
        m_ambiente.mensagens().mostra(erro, Mensagens::Icone::Erro);
        return;
    }
    QDialog::accept();
}

void frmConfigEmail::testa()
{
    // The test reads the on-screen values through configuracao(), so unsaved edits are what get
    // tested. The only recipient is the sender address itself.
    const ConfiguracaoEmail c = configuracao();
    MensagemEmail m;
    m.para = {c.remetente};
    m.assunto = QStringLiteral("Teste do Quelta");
    m.texto = QStringLiteral("Mensagem de teste do servidor de e-mail do Quelta.");
    QString erro;
    // The send runs synchronously under a wait cursor. The cursor is restored before any message
    // box appears, and the current time from relogio() is passed with the message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = EnvioEmail(c).envia(m, &erro, m_ambiente.relogio().agora());
    QApplication::restoreOverrideCursor();
    if (ok)
        m_ambiente.mensagens().mostra(QStringLiteral("Mensagem de teste enviada para %1.").arg(c.remetente),
                                      Mensagens::Icone::Informacao);
    else
        m_ambiente.mensagens().mostra(erro, Mensagens::Icone::Erro);
}

} // namespace quelta::relatorios
