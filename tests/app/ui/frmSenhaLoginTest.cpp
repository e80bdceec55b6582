/*
 * Drives the password-confirmation box and the exit-login box with simulated keystrokes, checking
 * which entries each accepts and what message and focus each leaves after a refusal. Both tests
 * create users through the fixture's usuario helper and build an access controller on the
 * fixture's database with the minimal password cost. The message recorder is cleared before each
 * case, so each case sees only its own message. frmSenha needs a session from a successful entra
 * call, while frmLogin checks names and passwords against the controller itself. Modal runs are
 * answered by a callback set with quandoModal before the blocking call.
 */
#include "JanelaTeste.h"

#include "app/Acesso.h"
#include "app/ui/frmLogin.h"
#include "app/ui/frmSenha.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace quelta::teste {
namespace {

class frmSenhaTest : public JanelaTeste
{
};

TEST_F(frmSenhaTest, AceitaASenhaDoUsuarioEmQualquerCaixa)
{
    // The user is stored as "Sol123" but the session is opened with "SOL123", so this login must
    // already ignore case before any box is built.
    usuario(QStringLiteral("ANA"), QStringLiteral("Sol123"), 0);
    ControleAcesso acesso(ambiente->banco(), Senha::Custo::minimo());
    Sessao sessao;
    ASSERT_TRUE(acesso.entra(QStringLiteral("ANA"), QStringLiteral("SOL123"), &sessao).ok);

    struct
    {
        const char* digitada;
        bool aceita;
    } casos[] = {{"SOL123", true}, {"sol123", true}, {"sOl123", true}, {"SOL12", false}, {"", false}};
    for (const auto& c : casos) {
        mensagens.limpa();
        // A new box per case, so a refused entry left in the field cannot carry into the next
        // case.
        frmSenha caixa(sessao, mensagens);
        caixa.show();
        QTest::keyClicks(caixa.txtSenha(), QString::fromLatin1(c.digitada));
        QTest::keyClick(caixa.txtSenha(), Qt::Key_Return);
        EXPECT_EQ(caixa.result() == QDialog::Accepted, c.aceita) << c.digitada;
        // On refusal the box stays open and shows exactly one error-icon message.
        if (!c.aceita) {
            EXPECT_TRUE(caixa.isVisible());
            ASSERT_EQ(mensagens.mostradas.size(), 1);
            EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Senha invalida. Verifique !!"));
            EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
        }
    }

    // "Sair" refuses the operation.
    quandoModal([](QWidget* w) { static_cast<frmSenha*>(w)->btnSair()->click(); });
    // confirma runs the box modally; the callback clicks Sair, so the call returns false.
    EXPECT_FALSE(frmSenha::confirma(sessao, mensagens, nullptr));
}

class frmLoginTest : public JanelaTeste
{
};

TEST_F(frmLoginTest, SoQuemPodeEncerrarConfirmaASaida)
{
    // Only CHEFE is expected to confirm the exit; CAIXA is known but lacks the right, so it gets
    // the rights message.
    usuario(QStringLiteral("CHEFE"), QStringLiteral("X1"), 0, QStringLiteral("S"));
    usuario(QStringLiteral("CAIXA"), QStringLiteral("Y2"), 3, QStringLiteral("N"));
    ControleAcesso acesso(ambiente->banco(), Senha::Custo::minimo());
    struct
    {
        const char* usuario;
        const char* senha;
        bool sai;
        QString mensagem;
        // Object name of the line edit that must hold focus after a refusal; null for accepted
        // cases, where it is never read.
        const char* foco;
    } casos[] = {
        {"chefe", "x1", true, QString(), nullptr},
        // The quote is dropped: the name is found and nothing else is run.
        {"CHE'FE", "X1", true, QString(), nullptr},
        {"CAIXA", "Y2", false,
         QStringLiteral("Os direitos deste usuário não permite realizar esta operação. Verifique ! "),
         "txtUsuario"},
        {"NINGUEM", "X1", false, QStringLiteral("Usuário inválido. Verifique ! "), "txtUsuario"},
        {"CHEFE", "Y2", false, QStringLiteral("A senha não confere. Verifique ! "), "txtSenha"},
    };
    for (const auto& c : casos) {
        mensagens.limpa();
        frmLogin caixa(acesso, mensagens, ambiente->erros());
        caixa.show();
        QTest::keyClicks(caixa.txtUsuario(), QString::fromLatin1(c.usuario));
        QTest::keyClicks(caixa.txtSenha(), QString::fromLatin1(c.senha));
        QTest::keyClick(caixa.txtSenha(), Qt::Key_Return);
        EXPECT_EQ(caixa.result() == QDialog::Accepted, c.sai) << c.usuario;
        if (c.sai) {
            EXPECT_TRUE(mensagens.mostradas.isEmpty());
            continue;
        }
        ASSERT_EQ(mensagens.mostradas.size(), 1) << c.usuario;
        EXPECT_EQ(mensagens.ultima().texto, c.mensagem);
        EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Aviso);
        // After a refusal, focus goes to the field at fault with all its text selected: the user
        // field for an unknown or unprivileged name, the password field for a wrong password.
        QLineEdit* foco = qobject_cast<QLineEdit*>(caixa.focusWidget());
        ASSERT_NE(foco, nullptr);
        EXPECT_EQ(foco->objectName(), QString::fromLatin1(c.foco));
        EXPECT_EQ(foco->selectedText(), foco->text());
    }
    QVariant n;
    // The quoted name must not add or remove rows: the user table still holds exactly the two
    // users created above.
    ASSERT_TRUE(ambiente->banco().escalar(QStringLiteral("select count(*) from tarusua"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 2);
}

} // namespace
} // namespace quelta::teste
