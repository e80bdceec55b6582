/*
 * Tests the frmAbout dialog in its login, first-user, password-change and about modes. It uses a
 * ControleAcesso on the fixture's database and a Sessao that the dialog fills. Keys are sent with
 * QTest, so the boxes' upper-casing and Return handling run as they do for a user. Exit boxes
 * opened from reject() are answered through quandoModal.
 */
#include "JanelaTeste.h"

#include "app/ui/frmAbout.h"
#include "app/ui/frmLogin.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace quelta::teste {
namespace {

class frmAboutTest : public JanelaTeste
{
protected:
    void SetUp() override
    {
        JanelaTeste::SetUp();
        // Created after the base SetUp because it needs the Ambiente's database.
        controle = std::make_unique<ControleAcesso>(ambiente->banco(), Senha::Custo::minimo());
    }

    std::unique_ptr<frmAbout> abre(frmAbout::Modo modo = frmAbout::Modo::Login, bool semFigura = false)
    {
        // Each call builds and shows a new box sharing controle and sessao; semFigura asks for the
        // box without its picture.
        auto caixa =
            std::make_unique<frmAbout>(modo, *controle, sessao, mensagens, ambiente->erros(), semFigura);
        caixa->show();
        return caixa;
    }

    // Typed key by key, as the user does: the boxes upper-case while typing.
    static void digita(QLineEdit* caixa, const QString& texto)
    {
        caixa->clear();
        QTest::keyClicks(caixa, texto);
    }

    std::unique_ptr<ControleAcesso> controle;
    Sessao sessao;
};

TEST_F(frmAboutTest, LoginEntraOuDizPorQueNao)
{
    usuario(QStringLiteral("ANA"), QStringLiteral("SOL"), 2, QStringLiteral("S"), QStringLiteral("N"),
            QStringLiteral("N"));
    struct
    {
        const char* usuario;
        const char* senha;
        bool entra;
        QString mensagem;
        const char* foco;
    } casos[] = {
        {"ana", "sol", true, QString(), nullptr},
        {"ANA", "SOL", true, QString(), nullptr},
        {"BIA", "SOL", false, QStringLiteral("Usuário inválido. Verifique ! "), "txtUsuario"},
        {"ANA", "LUA", false, QStringLiteral("A senha não confere. Verifique ! "), "txtSenha"},
    };
    for (const auto& c : casos) {
        // Messages and session are reset and a new box is built for each case, so one case's
        // outcome cannot reach the next.
        mensagens.limpa();
        sessao = Sessao{};
        auto caixa = abre();
        EXPECT_FALSE(caixa->primeiroUsuario());
        digita(caixa->txtUsuario(), QString::fromLatin1(c.usuario));
        digita(caixa->txtSenha(), QString::fromLatin1(c.senha));
        // Lower-case typing shows upper-case text in the user box.
        EXPECT_EQ(caixa->txtUsuario()->text(), QString::fromLatin1(c.usuario).toUpper());
        QTest::keyClick(caixa->txtSenha(), Qt::Key_Return);
        EXPECT_EQ(caixa->result() == QDialog::Accepted, c.entra) << c.usuario << "/" << c.senha;
        EXPECT_EQ(sessao.logado(), c.entra);
        if (c.entra) {
            EXPECT_TRUE(mensagens.mostradas.isEmpty());
            EXPECT_EQ(sessao.nome, QStringLiteral("ANA"));
            EXPECT_EQ(sessao.nivel, 2);
            EXPECT_TRUE(sessao.semPainel());
        } else {
            // A refusal shows exactly one message, keeps the box open and moves the focus to the
            // field named in the case.
            ASSERT_EQ(mensagens.mostradas.size(), 1);
            EXPECT_EQ(mensagens.ultima().texto, c.mensagem);
            EXPECT_TRUE(caixa->isVisible());
            EXPECT_EQ(caixa->focusWidget() ? caixa->focusWidget()->objectName() : QString(),
                      QString::fromLatin1(c.foco));
        }
    }
}

TEST_F(frmAboutTest, TabelaSemUsuariosCriaOPrimeiroNoNivelZero)
{
    auto caixa = abre();
    // With an empty user table the box switches to first-user mode: it adds a confirmation field
    // and hides the change-password picture.
    ASSERT_TRUE(caixa->primeiroUsuario());
    ASSERT_NE(caixa->txtConfirmacao(), nullptr);
    EXPECT_FALSE(caixa->picAlteraSenha()->isVisible());

    // Two different passwords are refused and nothing is stored.
    digita(caixa->txtUsuario(), QStringLiteral("chefe"));
    digita(caixa->txtSenha(), QStringLiteral("abc"));
    digita(caixa->txtConfirmacao(), QStringLiteral("abd"));
    QTest::keyClick(caixa->txtConfirmacao(), Qt::Key_Return);
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("A confirmação não confere com a senha. Verifique !"));
    EXPECT_NE(caixa->result(), QDialog::Accepted);

    // Only the confirmation is retyped; the box upper-cases it, so it matches the "abc" password
    // typed before.
    digita(caixa->txtConfirmacao(), QStringLiteral("ABC"));
    QTest::keyClick(caixa->txtConfirmacao(), Qt::Key_Return);
    EXPECT_EQ(caixa->result(), QDialog::Accepted);
    EXPECT_EQ(sessao.nome, QStringLiteral("CHEFE"));
    EXPECT_EQ(sessao.nivel, 0);

    // From now on the box is the ordinary login, and the new user gets in.
    Sessao outra;
    EXPECT_TRUE(controle->entra(QStringLiteral("CHEFE"), QStringLiteral("abc"), &outra).ok);
    auto proxima = abre();
    // Once a user exists, a new box is the ordinary login again, without the confirmation field.
    EXPECT_FALSE(proxima->primeiroUsuario());
    EXPECT_EQ(proxima->txtConfirmacao(), nullptr);
}

TEST_F(frmAboutTest, AlteraSenhaEEntraComANova)
{
    usuario(QStringLiteral("ANA"), QStringLiteral("SOL"), 0);
    auto caixa = abre();
    // The picture first wants a user and the current password.
    caixa->pedeAlteracaoSenha();
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Informe o usuário"));
    digita(caixa->txtUsuario(), QStringLiteral("ana"));
    caixa->pedeAlteracaoSenha();
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Informe a senha atual"));
    digita(caixa->txtSenha(), QStringLiteral("sol"));
    caixa->pedeAlteracaoSenha();
    // With the user and the current password both given, the new-password frame opens.
    ASSERT_TRUE(caixa->fraNovaSenha()->isVisible());

    digita(caixa->txtNovaSenha(), QStringLiteral("sol"));
    digita(caixa->txtNovaConfirmacao(), QStringLiteral("sol"));
    QTest::keyClick(caixa->txtNovaConfirmacao(), Qt::Key_Return);
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Senha não pode ser igual a atual. Verifique."));

    digita(caixa->txtNovaSenha(), QStringLiteral("mar"));
    digita(caixa->txtNovaConfirmacao(), QStringLiteral("mar"));
    QTest::keyClick(caixa->txtNovaConfirmacao(), Qt::Key_Return);
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Senha alterada."));
    // A successful change puts the new password, upper-cased, into the password box, then accepts
    // the dialog with the session logged in.
    EXPECT_EQ(caixa->txtSenha()->text(), QStringLiteral("MAR"));
    EXPECT_EQ(caixa->result(), QDialog::Accepted);
    EXPECT_TRUE(sessao.logado());
}

TEST_F(frmAboutTest, EscFechaOQuadroDepoisPedeConfirmacaoDeSaida)
{
    usuario(QStringLiteral("ANA"), QStringLiteral("SOL"), 0, QStringLiteral("S"));
    auto caixa = abre();
    digita(caixa->txtUsuario(), QStringLiteral("ANA"));
    digita(caixa->txtSenha(), QStringLiteral("SOL"));
    caixa->pedeAlteracaoSenha();
    ASSERT_TRUE(caixa->fraNovaSenha()->isVisible());
    // Esc closes only the new-password frame; the login box stays open.
    QTest::keyClick(caixa.get(), Qt::Key_Escape);
    EXPECT_FALSE(caixa->fraNovaSenha()->isVisible());
    EXPECT_TRUE(caixa->isVisible());

    // "Voltar" in the exit box: the login stays.
    quandoModal([](QWidget* w) {
        ASSERT_EQ(w->objectName(), QStringLiteral("frmLogin"));
        static_cast<frmLogin*>(w)->btnVoltar()->click();
    });
    // reject() opens the frmLogin exit box as a modal; "Voltar" leaves the login open and saiu()
    // false.
    caixa->reject();
    EXPECT_TRUE(caixa->isVisible());
    EXPECT_FALSE(caixa->saiu());

    // A confirmed exit ends the program from the login box.
    quandoModal([](QWidget* w) {
        auto* saida = static_cast<frmLogin*>(w);
        saida->txtUsuario()->setText(QStringLiteral("ANA"));
        saida->txtSenha()->setText(QStringLiteral("SOL"));
        saida->btnConcordo()->click();
    });
    // A confirmed exit with valid credentials sets saiu() and hides the login box.
    caixa->reject();
    EXPECT_TRUE(caixa->saiu());
    EXPECT_FALSE(caixa->isVisible());
}

TEST_F(frmAboutTest, SobreMostraOkESemFiguraQuandoPedido)
{
    // About mode has Ok and System info buttons and no user field, and it shows the picture unless
    // asked not to.
    auto sobre = abre(frmAbout::Modo::Sobre);
    ASSERT_NE(sobre->cmdOk(), nullptr);
    EXPECT_EQ(sobre->cmdOk()->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(sobre->cmdSysInfo()->text(), QStringLiteral("&System inf..."));
    EXPECT_EQ(sobre->txtUsuario(), nullptr);
    EXPECT_TRUE(sobre->comFigura());
    sobre->cmdOk()->click();
    EXPECT_EQ(sobre->result(), QDialog::Accepted);

    auto semFigura = abre(frmAbout::Modo::Login, true);
    EXPECT_FALSE(semFigura->comFigura());
}

} // namespace
} // namespace quelta::teste
