/*
 * Asks for the logged-in user's password again before an operation, and accepts only when
 * ControleAcesso::reidentifica matches it against the session. confirma wraps the whole exchange:
 * it builds the box on the stack, runs it modally and reports whether it was accepted. A wrong
 * password keeps the box open, shows a message and selects the text for retyping. Sair or Esc
 * rejects.
 */
#include "app/ui/frmSenha.h"

#include "app/Acesso.h"
#include "data/Mensagens.h"
#include "data/ui/Edicao.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quelta {

frmSenha::frmSenha(const Sessao& sessao, Mensagens& mensagens, QWidget* pai)
    : QDialog(pai), m_sessao(sessao), m_mensagens(mensagens), m_senha(new QLineEdit(this)),
      m_confirma(
          new QPushButton(QIcon(QStringLiteral(":/icones/light green")), QStringLiteral("Confirma"), this)),
      m_sair(new QPushButton(QIcon(QStringLiteral(":/icones/voltar")), QStringLiteral("Sair"), this))
{
    setObjectName(QStringLiteral("frmSenha"));
    setWindowTitle(QStringLiteral("Identificação para operação"));
    setModal(true);

    m_senha->setObjectName(QStringLiteral("txtSenha"));
    m_senha->setEchoMode(QLineEdit::Password);
    m_senha->setMaxLength(15);
    // This box gets select-on-focus only, not LigaMaiusculas, so the text reaches reidentifica as
    // typed.
    LigaSelecionaTexto(m_senha);
    m_confirma->setObjectName(QStringLiteral("senha"));
    // Confirma is the default and Sair never takes that role, so Enter always checks the password.
    m_confirma->setDefault(true);
    m_sair->setObjectName(QStringLiteral("back"));
    m_sair->setAutoDefault(false);

    auto* rotulo = new QLabel(QStringLiteral("Digite a senha"), this);
    rotulo->setBuddy(m_senha);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_sair);
    botoes->addWidget(m_confirma);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rotulo);
    layout->addWidget(m_senha);
    layout->addLayout(botoes);
    setFixedWidth(300);

    connect(m_confirma, &QPushButton::clicked, this, &frmSenha::confere);
    connect(m_sair, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSenha::confere()
{
    // The session's stored data is only read here. Nothing in the session changes on either
    // outcome.
    if (ControleAcesso::reidentifica(m_sessao, m_senha->text())) {
        accept();
        return;
    }
    m_mensagens.mostra(QStringLiteral("Senha invalida. Verifique !!"), Mensagens::Icone::Erro);
    m_senha->setFocus();
    SelecionaTexto(m_senha);
}

bool frmSenha::confirma(const Sessao& sessao, Mensagens& mensagens, QWidget* pai)
{
    frmSenha caixa(sessao, mensagens, pai);
    // The box is destroyed on return. Only Confirma with a matching password yields Accepted.
    return caixa.exec() == QDialog::Accepted;
}

} // namespace quelta
