/*
 * Exercises ControleAcesso against a test database seeded with three tarusua rows: ADMIN with a
 * hashed password and every flag "S", VELHO at level 2 with a clear-text password, and LIVRE at
 * level 3 with a null exit flag. Table-driven cases check each answer's ok, message and focus
 * field for login, exit confirmation and password change. Other tests check the session flags
 * filled on login, the re-hashing of a clear password and re-identification. A second fixture
 * starts from an empty user table and checks that the first user is created only once, at level
 * zero.
 */
#include "app/Acesso.h"
#include "support/BancoTeste.h"

#include <gtest/gtest.h>

namespace quelta {
namespace {

class AcessoTest : public teste::BancoTeste
{
protected:
    void SetUp() override
    {
        // The base fixture's SetUp has to run before any sql() call below, since the inserts go
        // through its database.
        BancoTeste::SetUp();
        // ADMIN holds a hash, VELHO a clear password from older data.
        usuario(QStringLiteral("ADMIN"), Senha::cifra(QStringLiteral("segredo"), Senha::Custo::minimo()), 0,
                QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("S"));
        // VELHO has exit and collector flags "N" and a null viewer flag; it serves the clear-text
        // upgrade, the null-viewer reading and the exit refusal.
        usuario(QStringLiteral("VELHO"), QStringLiteral("ABC123"), 2, QStringLiteral("N"),
                QStringLiteral("N"), QVariant());
        // LIVRE has a null exit flag, which the exit-confirmation cases expect to let the user
        // leave.
        usuario(QStringLiteral("LIVRE"), Senha::cifra(QStringLiteral("X"), Senha::Custo::minimo()), 3,
                QVariant(), QStringLiteral("N"), QStringLiteral("S"));
    }

    // The insert is positional, so arguments must follow tarusua's column order (name, password,
    // level, exit, collector, viewer); a QVariant() argument stores NULL.
    void usuario(const QString& nome, const QString& senha, int nivel, const QVariant& encerra,
                 const QVariant& coletor, const QVariant& visualiza)
    {
        sql(QStringLiteral("insert into tarusua values (?, ?, ?, ?, ?, ?)"),
            {nome, senha, nivel, encerra, coletor, visualiza});
    }

    // A failed query records a test failure but still returns, and the empty QVariant then gives
    // an empty string.
    QString senhaGuardada(const QString& nome)
    {
        QVariant v;
        EXPECT_TRUE(
            banco.escalar(QStringLiteral("select senha from tarusua where nome = ?"), {nome}, &v).ok());
        return v.toString();
    }

    // Built with the same minimum cost that was used to hash the seeded passwords.
    ControleAcesso acesso{banco, Senha::Custo::minimo()};
};

TEST_F(AcessoTest, LoginRecusaComAMensagemEOFocoCertos)
{
    // The cases show names and passwords matched without regard to letter case, an empty name
    // reported as an invalid user on the user field, and a wrong or empty password reported on the
    // password field. senhaGuardada runs while the array is built, so the stored hash typed as a
    // password must be refused.
    struct
    {
        QString usuario, senha;
        bool ok;
        QString mensagem;
        Campo foco;
    } casos[] = {
        {QStringLiteral("ADMIN"), QStringLiteral("SEGREDO"), true, QString(), Campo::Nenhum},
        {QStringLiteral("admin"), QStringLiteral("SeGrEdO"), true, QString(), Campo::Nenhum},
        {QStringLiteral("NINGUEM"), QStringLiteral("SEGREDO"), false, ControleAcesso::UsuarioInvalido,
         Campo::Usuario},
        {QString(), QString(), false, ControleAcesso::UsuarioInvalido, Campo::Usuario},
        {QStringLiteral("ADMIN"), QStringLiteral("SEGREDA"), false, ControleAcesso::SenhaNaoConfere,
         Campo::Senha},
        {QStringLiteral("ADMIN"), QString(), false, ControleAcesso::SenhaNaoConfere, Campo::Senha},
        {QStringLiteral("VELHO"), QStringLiteral("ABC12"), false, ControleAcesso::SenhaNaoConfere,
         Campo::Senha},
        // The stored hash itself is not a password.
        {QStringLiteral("ADMIN"), senhaGuardada(QStringLiteral("ADMIN")), false,
         ControleAcesso::SenhaNaoConfere, Campo::Senha},
    };
    for (const auto& c : casos) {
        // A fresh Sessao on each pass keeps an earlier success from making logado() true in a
        // later case.
        Sessao s;
        const Resposta r = acesso.entra(c.usuario, c.senha, &s);
        EXPECT_EQ(r.ok, c.ok) << c.usuario.toStdString();
        EXPECT_EQ(r.mensagem, c.mensagem) << c.usuario.toStdString();
        EXPECT_EQ(r.foco, c.foco) << c.usuario.toStdString();
        // The session is logged in exactly when entra reports ok.
        EXPECT_EQ(s.logado(), c.ok);
    }
}

TEST_F(AcessoTest, LoginPreencheASessaoComOsSinalizadores)
{
    Sessao s;
    ASSERT_TRUE(acesso.entra(QStringLiteral("ADMIN"), QStringLiteral("segredo"), &s).ok);
    EXPECT_EQ(s.nome, QStringLiteral("ADMIN"));
    EXPECT_EQ(s.nivel, 0);
    EXPECT_TRUE(s.coletor);
    EXPECT_TRUE(s.visualiza);
    // With both coletor and visualiza true, the session has a panel.
    EXPECT_FALSE(s.semPainel());

    // A null viewer flag reads "N": neither collector nor viewer, no panel.
    Sessao v;
    ASSERT_TRUE(acesso.entra(QStringLiteral("VELHO"), QStringLiteral("ABC123"), &v).ok);
    EXPECT_EQ(v.nivel, 2);
    EXPECT_FALSE(v.visualiza);
    EXPECT_TRUE(v.semPainel());

    // A port that failed at start takes the collector flag away.
    Sessao p;
    // Set before the call; entra leaves it as it is and reads it when filling coletor.
    p.erroPorta = true;
    ASSERT_TRUE(acesso.entra(QStringLiteral("ADMIN"), QStringLiteral("SEGREDO"), &p).ok);
    EXPECT_FALSE(p.coletor);
    EXPECT_TRUE(p.erroPorta);
}

TEST_F(AcessoTest, SenhaEmClaroEAceitaUmaVezERecifrada)
{
    Sessao s;
    // The password is typed in lower case against the stored "ABC123", so the clear-text match
    // ignores case as well.
    ASSERT_TRUE(acesso.entra(QStringLiteral("VELHO"), QStringLiteral("abc123"), &s).ok);
    const QString guardada = senhaGuardada(QStringLiteral("VELHO"));
    // After this one login the stored value is a hash, and the session carries that same hash.
    EXPECT_TRUE(Senha::cifrada(guardada));
    EXPECT_FALSE(guardada.contains(QStringLiteral("ABC123")));
    EXPECT_EQ(s.senha, guardada);
    // The typed text still opens it; the old clear text stored as such no longer exists.
    Sessao outra;
    EXPECT_TRUE(acesso.entra(QStringLiteral("VELHO"), QStringLiteral("ABC123"), &outra).ok);
    // The second login does not hash again: the stored value stays as it was after the first.
    EXPECT_EQ(senhaGuardada(QStringLiteral("VELHO")), guardada);
}

TEST_F(AcessoTest, ReidentificacaoAceitaQualquerCaixaDeLetra)
{
    Sessao s;
    ASSERT_TRUE(acesso.entra(QStringLiteral("ADMIN"), QStringLiteral("SEGREDO"), &s).ok);
    // Any letter case of SEGREDO passes, while empty text, a trailing space or another word fails,
    // and so does an empty Sessao with empty text.
    for (const char* t : {"SEGREDO", "segredo", "SeGrEdO"})
        EXPECT_TRUE(ControleAcesso::reidentifica(s, QString::fromLatin1(t))) << t;
    for (const char* t : {"", "SEGREDO ", "OUTRA"})
        EXPECT_FALSE(ControleAcesso::reidentifica(s, QString::fromLatin1(t))) << t;
    EXPECT_FALSE(ControleAcesso::reidentifica(Sessao{}, QString()));
}

TEST_F(AcessoTest, AlteracaoDeSenha)
{
    struct
    {
        QString usuario, atual, nova, confirmacao;
        bool ok, fechar;
        QString mensagem;
    } casos[] = {
        {QString(), QStringLiteral("SEGREDO"), QString(), QString(), false, false,
         QStringLiteral("Informe o usuário")},
        {QStringLiteral("ADMIN"), QString(), QString(), QString(), false, false,
         QStringLiteral("Informe a senha atual")},
        {QStringLiteral("ADMIN"), QStringLiteral("ERRADA"), QStringLiteral("NOVA"), QStringLiteral("NOVA"),
         false, false, ControleAcesso::SenhaNaoConfere},
        {QStringLiteral("ADMIN"), QStringLiteral("SEGREDO"), QString(), QString(), false, true, QString()},
        {QStringLiteral("ADMIN"), QStringLiteral("SEGREDO"), QStringLiteral("NOVA"), QStringLiteral("NOVO"),
         false, false, QStringLiteral("Nova senha não confere, verifique.")},
        {QStringLiteral("ADMIN"), QStringLiteral("SEGREDO"), QStringLiteral("segredo"),
         QStringLiteral("SEGREDO"), false, false,
         QStringLiteral("Senha não pode ser igual a atual. Verifique.")},
        {QStringLiteral("ADMIN"), QStringLiteral("SEGREDO"), QStringLiteral("nova"), QStringLiteral("NOVA"),
         true, false, QStringLiteral("Senha alterada.")},
    };
    for (const auto& c : casos) {
        // alteraSenha runs only when confereAtual passes, so the first three cases end with
        // confereAtual's message and never touch fechar. An empty new password returns not ok with
        // no message and fechar true. A new password equal to the current one ignoring case
        // ("segredo") is refused.
        Resposta r = acesso.confereAtual(c.usuario, c.atual);
        if (r.ok) {
            bool fechar = false;
            r = acesso.alteraSenha(c.usuario, c.atual, c.nova, c.confirmacao, &fechar);
            EXPECT_EQ(fechar, c.fechar);
        }
        EXPECT_EQ(r.ok, c.ok) << c.mensagem.toStdString();
        EXPECT_EQ(r.mensagem, c.mensagem);
    }
    // The cases share the database, and the last one changed ADMIN's password to "nova": SEGREDO
    // now fails, "Nova" enters, and the new value is stored as a hash.
    Sessao s;
    EXPECT_FALSE(acesso.entra(QStringLiteral("ADMIN"), QStringLiteral("SEGREDO"), &s).ok);
    EXPECT_TRUE(acesso.entra(QStringLiteral("ADMIN"), QStringLiteral("Nova"), &s).ok);
    EXPECT_TRUE(Senha::cifrada(senhaGuardada(QStringLiteral("ADMIN"))));
}

TEST_F(AcessoTest, ConfirmacaoDeSaida)
{
    struct
    {
        QString usuario, senha;
        bool ok;
        QString mensagem;
        Campo foco;
    } casos[] = {
        {QStringLiteral("ADMIN"), QStringLiteral("SEGREDO"), true, QString(), Campo::Nenhum},
        // The quote is dropped before the look-up.
        {QStringLiteral("AD'MIN"), QStringLiteral("SEGREDO"), true, QString(), Campo::Nenhum},
        {QStringLiteral("'; delete from tarusua; --"), QStringLiteral("X"), false,
         ControleAcesso::UsuarioInvalido, Campo::Usuario},
        {QStringLiteral("ADMIN"), QStringLiteral("X"), false, ControleAcesso::SenhaNaoConfere, Campo::Senha},
        {QStringLiteral("VELHO"), QStringLiteral("ABC123"), false,
         QStringLiteral("Os direitos deste usuário não permite realizar esta operação. Verifique ! "),
         Campo::Usuario},
        // Only "N" refuses: a null flag lets the user leave.
        {QStringLiteral("LIVRE"), QStringLiteral("x"), true, QString(), Campo::Nenhum},
    };
    for (const auto& c : casos) {
        // VELHO's right password is still refused, because its exit flag is "N"; that message puts
        // the focus on the user field.
        const Resposta r = acesso.confirmaSaida(c.usuario, c.senha);
        EXPECT_EQ(r.ok, c.ok) << c.usuario.toStdString();
        EXPECT_EQ(r.mensagem, c.mensagem) << c.usuario.toStdString();
        EXPECT_EQ(r.foco, c.foco) << c.usuario.toStdString();
    }
    // The name made of SQL text only failed as an invalid user, and the table still holds the
    // three seeded users.
    QVariant n;
    ASSERT_TRUE(banco.escalar(QStringLiteral("select count(*) from tarusua"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 3);
}

// This fixture seeds no users, so tarusua starts empty.
class PrimeiroUsuarioTest : public teste::BancoTeste
{
protected:
    ControleAcesso acesso{banco, Senha::Custo::minimo()};
};

TEST_F(PrimeiroUsuarioTest, CriaONivelZeroUmaVezSo)
{
    bool vazio = false;
    ASSERT_TRUE(acesso.semUsuarios(&vazio).ok());
    EXPECT_TRUE(vazio);

    // A name of blanks only counts as missing; each refusal names the field that takes the focus.
    struct
    {
        QString usuario, senha, confirmacao;
        QString mensagem;
        Campo foco;
    } recusas[] = {
        {QStringLiteral("  "), QStringLiteral("A"), QStringLiteral("A"),
         QStringLiteral("Favor informar o usuário."), Campo::Usuario},
        {QStringLiteral("CHEFE"), QString(), QString(), QStringLiteral("Favor informar a senha."),
         Campo::Senha},
        {QStringLiteral("CHEFE"), QStringLiteral("A"), QStringLiteral("B"),
         QStringLiteral("A confirmação não confere com a senha. Verifique !"), Campo::Confirmacao},
    };
    for (const auto& c : recusas) {
        Sessao s;
        const Resposta r = acesso.criaPrimeiroUsuario(c.usuario, c.senha, c.confirmacao, &s);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.foco, c.foco);
    }
    // None of the refusals stored a row.
    ASSERT_TRUE(acesso.semUsuarios(&vazio).ok());
    EXPECT_TRUE(vazio);

    Sessao s;
    // The name is stored upper-cased (chefe becomes CHEFE), and the confirmation matches ignoring
    // case (Um2 against UM2).
    ASSERT_TRUE(
        acesso.criaPrimeiroUsuario(QStringLiteral("chefe"), QStringLiteral("Um2"), QStringLiteral("UM2"), &s)
            .ok);
    EXPECT_EQ(s.nome, QStringLiteral("CHEFE"));
    EXPECT_EQ(s.nivel, 0);
    EXPECT_TRUE(s.coletor && s.visualiza);

    Registros r;
    ASSERT_TRUE(banco.consulta(QStringLiteral("select * from tarusua"), {}, &r).ok());
    ASSERT_EQ(r.contagem(), 1);
    EXPECT_EQ(r.valor(0, QStringLiteral("NOME")).toString(), QStringLiteral("CHEFE"));
    EXPECT_TRUE(Senha::cifrada(r.valor(0, QStringLiteral("SENHA")).toString()));
    // The first user gets level 0 and "S" in all three flags.
    EXPECT_EQ(r.valor(0, QStringLiteral("direitos")).toInt(), 0);
    for (const char* flag : {"encerra_sistema", "coletor", "visualiza"})
        EXPECT_EQ(r.valor(0, QString::fromLatin1(flag)).toString(), QStringLiteral("S")) << flag;

    Sessao login;
    EXPECT_TRUE(acesso.entra(QStringLiteral("CHEFE"), QStringLiteral("um2"), &login).ok);

    Sessao segundo;
    // With one user present, another first-user request is refused, leaves the session logged out
    // and adds no row.
    const Resposta outra = acesso.criaPrimeiroUsuario(QStringLiteral("OUTRO"), QStringLiteral("A"),
                                                      QStringLiteral("A"), &segundo);
    EXPECT_FALSE(outra.ok);
    EXPECT_FALSE(segundo.logado());
    ASSERT_TRUE(banco.consulta(QStringLiteral("select * from tarusua"), {}, &r).ok());
    EXPECT_EQ(r.contagem(), 1);
}

} // namespace
} // namespace quelta
