/*
 * Builds the exit-confirmation dialog: a red warning, user and password boxes, and the Voltar and
 * Eu Concordo buttons. Eu Concordo sends the typed pair to ControleAcesso::confirmaSaida and
 * accepts only when the answer is ok. Voltar and Esc reject, which leaves the program running. On
 * a refusal, a database error goes to the error reporter; otherwise the message is shown and the
 * box the answer names takes focus.
 */
#include "app/ui/frmLogin.h"

#include "app/Acesso.h"
#include "app/Principal.h"
#include "data/TrataErro.h"
#include "data/ui/Edicao.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quelta {

// The boxes and buttons are made in the initializer list as children of the dialog, so they are
// deleted with it.
frmLogin::frmLogin(const ControleAcesso& acesso, Mensagens& mensagens, RelatorErros& erros, QWidget* pai)
    : QDialog(pai), m_acesso(acesso), m_mensagens(mensagens), m_erros(erros), m_usuario(new QLineEdit(this)),
      m_senha(new QLineEdit(this)), m_concordo(new QPushButton(QIcon(QStringLiteral(":/icones/app warn")),
                                                               QStringLiteral("Eu Concordo"), this)),
      m_voltar(new QPushButton(QIcon(QStringLiteral(":/icones/voltar")), QStringLiteral("Voltar"), this))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Quelta - Segurança"));
    setModal(true);

    auto* atencao = new QGroupBox(QStringLiteral("Atenção"), this);
    auto* aviso = new QLabel(
        QStringLiteral("Ao sair do Quelta as Informações Telefônicas serão PERDIDAS !!!!"), atencao);
    aviso->setObjectName(QStringLiteral("lblAviso"));
    aviso->setWordWrap(true);
    aviso->setAlignment(Qt::AlignCenter);
    QFont grande = aviso->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    aviso->setFont(grande);
    aviso->setStyleSheet(QStringLiteral("color: #a40000;"));
    auto* layoutAtencao = new QVBoxLayout(atencao);
    layoutAtencao->addWidget(aviso);

    m_usuario->setObjectName(QStringLiteral("txtUsuario"));
    m_usuario->setMaxLength(15);
    m_senha->setObjectName(QStringLiteral("txtSenha"));
    m_senha->setMaxLength(15);
    m_senha->setEchoMode(QLineEdit::Password);
    for (QLineEdit* caixa : {m_usuario, m_senha}) {
        LigaMaiusculas(caixa);
        LigaSelecionaTexto(caixa);
    }
    m_concordo->setObjectName(QStringLiteral("concordo"));
    // Concordo is the default and Voltar never takes that role, so Enter always tries to confirm,
    // even while Voltar has focus.
    m_concordo->setDefault(true);
    m_voltar->setObjectName(QStringLiteral("back"));
    m_voltar->setAutoDefault(false);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Usuário:"), m_usuario);
    campos->addRow(QStringLiteral("Senha:"), m_senha);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_voltar);
    botoes->addWidget(m_concordo);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(atencao, 1);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    setFixedSize(pixels(5055), pixels(4605));

    connect(m_concordo, &QPushButton::clicked, this, &frmLogin::concorda);
    connect(m_voltar, &QPushButton::clicked, this, &QDialog::reject);
}

// Same centring as frmAbout::posiciona, but 1550 units from the top. A null reference gives x = 0.
void frmLogin::posiciona(const QWidget* referencia)
{
    const QRect area = referencia ? referencia->frameGeometry() : QRect();
    const int x = area.left() + std::max(0, (area.width() - width()) / 2);
    move(x, pixels(1550));
}

void frmLogin::concorda()
{
    const Resposta r = m_acesso.confirmaSaida(m_usuario->text(), m_senha->text());
    if (r.ok) {
        accept();
        return;
    }
    // After a database error the typed text and the focus are left as they were.
    if (r.erro) {
        m_erros.TrataErro(QStringLiteral("frmLogin - concordo"), r.erro);
        return;
    }
    m_mensagens.mostra(r.mensagem, r.icone);
    // Only Campo::Senha sends focus to the password box. Every other field, including Nenhum,
    // focuses the user box.
    QLineEdit* foco = r.foco == Campo::Senha ? m_senha : m_usuario;
    foco->setFocus();
    SelecionaTexto(foco);
}

} // namespace quelta
