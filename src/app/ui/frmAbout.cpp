/*
 * One dialog serves either as the start-up login or as the About box, chosen by Modo in the
 * constructor. The header row, with the picture and the title labels, is built first. montaLogin
 * or montaSobre then finds its right-hand column as the second item of the top layout and adds
 * widgets there. In login mode, Enter goes through entra to one of three flows: creating the first
 * user, changing the password or logging in. Each flow asks ControleAcesso for a Resposta, and
 * recusa reports any refusal. reject turns Esc into hiding the new-password frame or asking
 * frmLogin to confirm the exit.
 */
#include "app/ui/frmAbout.h"

#include "app/Acesso.h"
#include "app/Principal.h"
#include "app/ui/frmLogin.h"
#include "app/ui/InfoSistema.h"
#include "data/TrataErro.h"
#include "data/ui/Edicao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace quelta {

namespace {

// Every text box is capped at 15 characters and gets the shared uppercase and select-on-focus
// behaviours from Edicao.
QLineEdit* caixaTexto(QWidget* pai, const char* nome, bool senha)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxLength(15);
    if (senha)
        c->setEchoMode(QLineEdit::Password);
    LigaMaiusculas(c);
    LigaSelecionaTexto(c);
    return c;
}

} // namespace

frmAbout::frmAbout(Modo modo, const ControleAcesso& acesso, Sessao& sessao, Mensagens& mensagens,
                   RelatorErros& erros, bool semFigura, QWidget* pai)
    : QDialog(pai), m_modo(modo), m_acesso(acesso), m_sessao(sessao), m_mensagens(mensagens), m_erros(erros)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(m_modo == Modo::Sobre ? QStringLiteral("Sobre o Quelta") : QStringLiteral("Quelta"));
    setModal(true);
    setFixedSize(pixels(7590), pixels(4300));
    // This must run first: montaLogin and montaSobre both cast layout()->itemAt(1) to the column
    // that montaCabecalho creates.
    montaCabecalho(semFigura);
    if (m_modo == Modo::Login)
        montaLogin();
    else
        montaSobre();
}

bool frmAbout::comFigura() const
{
    // True only when the picture exists and semFigura did not hide it.
    return m_figura && !m_figura->isHidden();
}

void frmAbout::montaCabecalho(bool semFigura)
{
    auto* geral = new QHBoxLayout(this);
    m_figura = new QLabel(this);
    m_figura->setObjectName(QStringLiteral("picFigura"));
    m_figura->setPixmap(QIcon(QStringLiteral(":/icones/logo")).pixmap(128, 128));
    m_figura->setAlignment(Qt::AlignCenter);
    m_figura->setFixedWidth(150);
    m_figura->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                           "stop:0 #204a87, stop:1 #729fcf); border-radius: 4px;"));
    m_figura->setHidden(semFigura);
    geral->addWidget(m_figura);

    auto* direita = new QVBoxLayout;
    auto* titulo = new QLabel(QStringLiteral("Bilvora de Chamadas"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    titulo->setFont(f);
    auto* plataforma = new QLabel(QStringLiteral("Para Windows"), this);
    plataforma->setObjectName(QStringLiteral("lblPlataforma"));
    // The letter f is literal. Major 3 and minor 2 would read "Versão 3.2f".
    auto* versao =
        new QLabel(QStringLiteral("Versão %1.%2f").arg(QUELTA_VERSION_MAJOR).arg(QUELTA_VERSION_MINOR), this);
    versao->setObjectName(QStringLiteral("lblVersao"));
    auto* site = new QLabel(this);
    site->setObjectName(QStringLiteral("lblSite"));
    QString endereco = Principal::EnderecoSite;
    endereco.remove(QStringLiteral("https://"));
    site->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(Principal::EnderecoSite, endereco));
    site->setTextInteractionFlags(Qt::TextBrowserInteraction);
    site->setOpenExternalLinks(true);
    site->setCursor(Qt::PointingHandCursor);
    direita->addWidget(titulo);
    direita->addWidget(plataforma);
    direita->addWidget(versao);
    direita->addWidget(site);
    direita->addSpacing(8);
    // Stretch factor 1 gives all spare width to the text column, most of all when the picture is
    // hidden.
    geral->addLayout(direita, 1);
}

void frmAbout::montaLogin()
{
    // The static_cast is unchecked. It depends on montaCabecalho having added the picture at index
    // 0 and this column at index 1.
    auto* direita = static_cast<QVBoxLayout*>(layout()->itemAt(1)->layout());

    bool vazio = false;
    // On a lookup error the error is reported and the box falls back to normal login, because
    // first-user mode also requires e.ok().
    const ErroBanco e = m_acesso.semUsuarios(&vazio);
    if (e)
        m_erros.TrataErro(QStringLiteral("frmAbout - Form_Load"), e);
    m_primeiroUsuario = e.ok() && vazio;

    auto* grade = new QGridLayout;
    m_usuario = caixaTexto(this, "txtUsuario", false);
    m_senha = caixaTexto(this, "txtSenha", true);
    m_alteraSenha = new QToolButton(this);
    m_alteraSenha->setObjectName(QStringLiteral("picAlteraSenha"));
    m_alteraSenha->setIcon(QIcon(QStringLiteral(":/icones/senha")));
    m_alteraSenha->setToolTip(QStringLiteral("Alteração de senha"));
    m_alteraSenha->setAutoRaise(true);
    m_alteraSenha->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(new QLabel(QStringLiteral("Usuário"), this), 0, 0);
    grade->addWidget(m_usuario, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Senha"), this), 1, 0);
    grade->addWidget(m_senha, 1, 1);
    grade->addWidget(m_alteraSenha, 1, 2);
    connect(m_alteraSenha, &QToolButton::clicked, this, &frmAbout::pedeAlteracaoSenha);

    // First-user mode adds a confirmation row and hides the change-password button.
    // pedeAlteracaoSenha refuses in this mode too.
    if (m_primeiroUsuario) {
        auto* nota =
            new QLabel(QStringLiteral("Nenhum usuário cadastrado. Crie o primeiro usuário (nível 0), "
                                      "digitando a senha duas vezes."),
                       this);
        nota->setObjectName(QStringLiteral("lblPrimeiroUsuario"));
        nota->setWordWrap(true);
        direita->addWidget(nota);
        m_confirmacao = caixaTexto(this, "txtConfirmacao", true);
        grade->addWidget(new QLabel(QStringLiteral("Confirmação"), this), 2, 0);
        grade->addWidget(m_confirmacao, 2, 1);
        m_alteraSenha->hide();
    }
    direita->addLayout(grade);

    // The new-password frame is built hidden. Whether it is visible decides whether entra changes
    // the password or logs in.
    m_fraNovaSenha = new QGroupBox(QString(), this);
    m_fraNovaSenha->setObjectName(QStringLiteral("fraNovaSenha"));
    auto* gradeNova = new QGridLayout(m_fraNovaSenha);
    m_novaSenha = caixaTexto(m_fraNovaSenha, "txtNovaSenha", true);
    m_novaConfirmacao = caixaTexto(m_fraNovaSenha, "txtNovaConfirmacao", true);
    gradeNova->addWidget(new QLabel(QStringLiteral("Nova senha"), m_fraNovaSenha), 0, 0);
    gradeNova->addWidget(m_novaSenha, 0, 1);
    gradeNova->addWidget(new QLabel(QStringLiteral("Confirmação"), m_fraNovaSenha), 1, 0);
    gradeNova->addWidget(m_novaConfirmacao, 1, 1);
    m_fraNovaSenha->hide();
    direita->addWidget(m_fraNovaSenha);
    direita->addStretch();

    // Enter in any box presses this default button.
    auto* entrar = new QPushButton(QStringLiteral("&Entrar"), this);
    entrar->setObjectName(QStringLiteral("cmdEntrar"));
    entrar->setDefault(true);
    connect(entrar, &QPushButton::clicked, this, &frmAbout::entra);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(entrar);
    direita->addLayout(botoes);
    m_usuario->setFocus();

    // Start-up may leave the hourglass on; the login must not wait under it.
    QTimer::singleShot(6000, this, [this] { m_mensagens.ocupado(false); });
}

void frmAbout::montaSobre()
{
    auto* direita = static_cast<QVBoxLayout*>(layout()->itemAt(1)->layout());
    direita->addStretch();
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_ok->setDefault(true);
    m_sysInfo = new QPushButton(QStringLiteral("&System inf..."), this);
    m_sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // With autoDefault off, focus on this button does not take the default role, so Enter still
    // presses Ok.
    m_sysInfo->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_ok);
    botoes->addWidget(m_sysInfo);
    direita->addLayout(botoes);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // About mode closes through Ok here or through Esc, which reject turns straight into a plain
    // close.
    connect(m_sysInfo, &QPushButton::clicked, this, [this] { MostraInfoSistema(m_mensagens, this); });
}

// x centres the box on the reference's frame. A frame at left 0 and 1024 wide, with the box 506
// wide, gives x = 259. A narrower reference clamps the offset to 0. A null reference uses an empty
// rectangle, so x is 0.
void frmAbout::posiciona(const QWidget* referencia)
{
    const QRect area = referencia ? referencia->frameGeometry() : QRect();
    const int x = area.left() + std::max(0, (area.width() - width()) / 2);
    move(x, pixels(1700));
}

QLineEdit* frmAbout::caixaDo(int campo) const
{
    // Any value that is not a listed Campo, and Nenhum, returns nullptr, so recusa then moves no
    // focus.
    switch (Campo(campo)) {
    case Campo::Usuario:
        return m_usuario;
    case Campo::Senha:
        return m_senha;
    case Campo::Confirmacao:
        // Confirmacao means the first-user confirmation box when it exists, otherwise the
        // new-password confirmation.
        return m_confirmacao ? m_confirmacao : m_novaConfirmacao;
    case Campo::NovaSenha:
        return m_novaSenha;
    case Campo::Nenhum:
        break;
    }
    return nullptr;
}

void frmAbout::recusa(const Resposta& r)
{
    // A database error goes only to the error reporter. No message box is shown and the focus
    // stays where it is.
    if (r.erro) {
        m_erros.TrataErro(QStringLiteral("frmAbout - Entrar"), r.erro);
        return;
    }
    if (!r.mensagem.isEmpty())
        m_mensagens.mostra(r.mensagem, r.icone);
    if (QLineEdit* c = caixaDo(int(r.foco))) {
        c->setFocus();
        SelecionaTexto(c);
    }
}

void frmAbout::entra()
{
    // In About mode the text boxes were never built, so this guard keeps the pointers below from
    // being used.
    if (m_modo != Modo::Login)
        return;
    // First-user mode comes first, then an open new-password frame. So Enter with the frame
    // visible changes the password instead of logging in.
    if (m_primeiroUsuario)
        criaPrimeiro();
    else if (!m_fraNovaSenha->isHidden())
        alteraSenha();
    else
        login();
}

void frmAbout::login()
{
    const Resposta r = m_acesso.entra(m_usuario->text(), m_senha->text(), &m_sessao);
    if (!r.ok) {
        recusa(r);
        return;
    }
    // On success m_acesso has already filled m_sessao, which the program reads once the box is
    // accepted.
    accept();
}

void frmAbout::criaPrimeiro()
{
    const Resposta r =
        m_acesso.criaPrimeiroUsuario(m_usuario->text(), m_senha->text(), m_confirmacao->text(), &m_sessao);
    if (!r.ok) {
        recusa(r);
        return;
    }
    accept();
}

void frmAbout::pedeAlteracaoSenha()
{
    // The frame opens only after the current user and password are accepted by confereAtual.
    if (m_modo != Modo::Login || m_primeiroUsuario)
        return;
    const Resposta r = m_acesso.confereAtual(m_usuario->text(), m_senha->text());
    if (!r.ok) {
        recusa(r);
        return;
    }
    m_novaSenha->clear();
    m_novaConfirmacao->clear();
    m_fraNovaSenha->setTitle(QString());
    m_fraNovaSenha->show();
    m_novaSenha->setFocus();
}

void frmAbout::alteraSenha()
{
    bool fechar = false;
    const Resposta r = m_acesso.alteraSenha(m_usuario->text(), m_senha->text(), m_novaSenha->text(),
                                            m_novaConfirmacao->text(), &fechar);
    // fechar is checked before r.ok. When the access layer asks to close, the frame hides with no
    // message, whatever r holds.
    if (fechar) {
        m_fraNovaSenha->hide();
        m_senha->setFocus();
        return;
    }
    if (!r.ok) {
        recusa(r);
        return;
    }
    m_mensagens.mostra(r.mensagem, Mensagens::Icone::Informacao);
    m_fraNovaSenha->hide();
    // The new password goes into the password box in upper case. The following login() then checks
    // the name against the new password and accepts the box on success.
    m_senha->setText(m_novaSenha->text().toUpper());
    login();
}

void frmAbout::reject()
{
    // In About mode Esc simply closes. In login mode it first hides an open new-password frame,
    // then asks for the exit confirmation.
    if (m_modo == Modo::Sobre) {
        QDialog::reject();
        return;
    }
    if (!m_fraNovaSenha->isHidden()) {
        m_fraNovaSenha->hide();
        m_senha->setFocus();
        return;
    }
    // With no user stored there is nobody to confirm, so the box closes and marks the exit at
    // once.
    if (m_primeiroUsuario) {
        // Nobody could confirm the exit yet, and there is nothing to lose.
        m_saiu = true;
        QDialog::reject();
        return;
    }
    // The confirmation box is placed over this box's parent. Only its acceptance sets m_saiu and
    // closes the login. Going back leaves the login open.
    frmLogin saida(m_acesso, m_mensagens, m_erros, this);
    saida.posiciona(parentWidget());
    if (saida.exec() == QDialog::Accepted) {
        m_saiu = true;
        QDialog::reject();
    }
}

} // namespace quelta
