/*
 * Tests the registry maintenance windows for lines, users and the phone book with the helpers
 * inherited from ManutencaoTeste: preenche, clica, linhas, contagem and mostra. Each test opens
 * one window, then alternates filling boxes, execManutencao and row clicks, checking messages,
 * focus and table contents. Boxes keep their values between steps, so each case in a table builds
 * on the one before it. Users are seeded with Senha hashes at minimum cost, and the level-0 rules
 * are checked against the session built in abreUsuarios.
 */
#include "registry/ManutencaoCadastros.h"

#include "app/Senha.h"
#include "support/ManutencaoTeste.h"

namespace quelta::teste {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace C = ManutencaoCadastros;

// Adds a session and helpers for seeding and reading users.
class ManutencaoCadastrosTest : public ManutencaoTeste
{
protected:
    // Inserts by column position: name, hash, level, 'S' and 'N' for two flags fixed here, then
    // visualiza.
    void usuario(const QString& nome, const QString& senha, int nivel, const QString& visualiza = u"S"_s)
    {
        sql(u"INSERT INTO tarusua VALUES (?, ?, ?, 'S', 'N', ?)"_s,
            {nome, Senha::cifra(senha, Senha::Custo::minimo()), nivel, visualiza});
    }
    // Reads the stored hash; a missing user gives a null QVariant and so an empty string.
    QString senhaGuardada(const QString& nome)
    {
        QVariant v;
        EXPECT_TRUE(banco.escalar(u"SELECT SENHA FROM tarusua WHERE NOME = ?"_s, {nome}, &v).ok());
        return v.toString();
    }
    // Sets the session before opening, because the window receives it when it is built.
    void abreUsuarios(int nivel)
    {
        sessao.nome = u"ADMIN"_s;
        sessao.nivel = nivel;
        abre(C::frmTARUSUA(sessao, Senha::Custo::minimo()));
    }

    Sessao sessao;
};

// ---- lines ------------------------------------------------------------------

TEST_F(ManutencaoCadastrosTest, LinesAreSearchedBySubscriberAndLine)
{
    // Two MATRIZ subscribers and one FILIAL, each with its own line number.
    sql(u"INSERT INTO tarlinha VALUES ('MATRIZ', '1130001000', '1', '1'), ('MATRIZ FAX', '1130001099', '2', "
        u"'2'), "
        "('FILIAL', '1930002000', '3', '3')"_s);
    abre(C::frmTARLINHA());
    const struct
    {
        Valores filtro;
        QStringList assinantes;
    } casos[] = {
        {{}, {u"FILIAL"_s, u"MATRIZ"_s, u"MATRIZ FAX"_s}},
        {{{u"txtAssinante"_s, u"matriz"_s}}, {u"MATRIZ"_s, u"MATRIZ FAX"_s}},
        {{{u"txtLinha"_s, u"1930"_s}}, {u"FILIAL"_s}},
        {{{u"txtAssinante"_s, u"MATRIZ"_s}, {u"txtLinha"_s, u"099"_s}}, {u"MATRIZ FAX"_s}},
        {{{u"txtAssinante"_s, u"FILIAL"_s}, {u"txtLinha"_s, u"099"_s}}, {}},
    };
    // Lower-case "matriz" still finds both MATRIZ rows, and 099 matches inside a line number. Case
    // three finds only FILIAL, so the earlier subscriber filter does not carry over. Two filters
    // must both match.
    for (const auto& c : casos) {
        preenche(c.filtro);
        m->pesquisa();
        EXPECT_EQ(coluna(0), c.assinantes);
    }
}

TEST_F(ManutencaoCadastrosTest, LinesTypingChecksAndRoundTrip)
{
    abre(C::frmTARLINHA());
    // Subscriber and line in capitals; the two numbers keep only a number.
    const struct
    {
        const char* campo;
        const char* digitado;
        const char* fica;
    } digitacao[] = {{"txtAssinante", "matriz", "MATRIZ"},
                     {"txtLinha", "11 3000-1000 ramal", "11 3000-1000 RAMAL"},
                     {"txtIDC", "1.2", "12"},
                     {"txtIDC", "abc", ""},
                     {"txtPABX", "0001", "000"}};
    // Numbers lose dots and letters, and "0001" keeps only three characters.
    for (const auto& d : digitacao) {
        preenche({{QString::fromLatin1(d.campo), QString::fromLatin1(d.digitado)}});
        EXPECT_EQ(m->texto(QString::fromLatin1(d.campo)), QString::fromLatin1(d.fica))
            << d.campo << d.digitado;
    }
    m->limpa();

    const struct
    {
        const char* campo;
        const char* valor;
        const char* aviso;
    } passos[] = {{"txtAssinante", "MATRIZ", "Favor informar o Assinante."},
                  {"txtLinha", "1130001000", "Favor informar o Linha."},
                  {"txtIDC", "1", "Favor informar o Número IDC."},
                  {"txtPABX", "7", "Favor informar o Número do Pabx."}};
    // Each round fails on the first empty required box, names it and moves focus there. The loop
    // then fills that box, so the next round reaches the next check.
    for (const auto& p : passos) {
        EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Inclui));
        EXPECT_EQ(mensagens.ultima().texto, QString::fromUtf8(p.aviso));
        EXPECT_EQ(m->foco(), QString::fromLatin1(p.campo));
        preenche({{QString::fromLatin1(p.campo), QString::fromLatin1(p.valor)}});
    }
    // All four boxes are now filled, so the insert succeeds.
    ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Inclui));
    EXPECT_EQ(linhas(u"SELECT * FROM tarlinha"_s),
              QList<QVariantList>({{u"MATRIZ"_s, u"1130001000"_s, u"1"_s, u"7"_s}}));

    // Clicking loads the row back, including its PABX number.
    clica(u"MATRIZ"_s);
    EXPECT_EQ(m->texto(u"txtPABX"_s), u"7"_s);
    // Changing the subscriber still updates the clicked row: one row remains, now SEDE.
    preenche({{u"txtAssinante"_s, u"SEDE"_s}, {u"txtPABX"_s, u"8"_s}});
    ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Altera));
    EXPECT_EQ(linhas(u"SELECT * FROM tarlinha"_s),
              QList<QVariantList>({{u"SEDE"_s, u"1130001000"_s, u"1"_s, u"8"_s}}));

    // A subscriber is a key.
    m->limpa();
    preenche({{u"txtAssinante"_s, u"SEDE"_s},
              {u"txtLinha"_s, u"1"_s},
              {u"txtIDC"_s, u"1"_s},
              {u"txtPABX"_s, u"1"_s}});
    // A new row with the same subscriber is refused, and the count stays at 1.
    EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Inclui));
    EXPECT_EQ(mensagens.ultima().texto, u"Tentativa de gravar um regitro já esta cadastrado."_s);
    EXPECT_EQ(contagem(u"tarlinha"_s), 1);
}

// ---- users ------------------------------------------------------------------

TEST_F(ManutencaoCadastrosTest, UserChecksInOrder)
{
    // A level-0 session, so the level checks do not interfere.
    abreUsuarios(0);
    const struct
    {
        Valores antes;
        const char* aviso;
        Mensagens::Icone icone;
        const char* foco;
    } casos[] = {
        // The two password boxes are compared before anything else.
        {{{u"txtSenha"_s, u"X"_s}}, "Senha não confere. Verifique !", Mensagens::Icone::Erro, "txtSenha"},
        {{{u"txtSenhaConf"_s, u"X"_s}},
         "Favor informar o Nome do usuário.",
         Mensagens::Icone::Aviso,
         "txtNome"},
        {{{u"txtNome"_s, u"ana"_s}, {u"txtSenha"_s, u""_s}, {u"txtSenhaConf"_s, u""_s}},
         "Favor informar a senha.",
         Mensagens::Icone::Aviso,
         "txtSenha"},
        {{{u"txtSenha"_s, u"s1"_s}, {u"txtSenhaConf"_s, u"s1"_s}, {u"cmbNivel"_s, u""_s}},
         "Favor selecionar um nível.",
         Mensagens::Icone::Aviso,
         "cmbNivel"},
        {{{u"cmbNivel"_s, u"2"_s}, {u"cmbLogout"_s, u""_s}},
         "Favor informar se usuário pode efetuar logout no sistema.",
         Mensagens::Icone::Aviso,
         "cmbLogout"},
        {{{u"cmbLogout"_s, u"Sim"_s}, {u"cmbColeta"_s, u""_s}},
         "Favor informar se usuário coleta bilhete.",
         Mensagens::Icone::Aviso,
         "cmbColeta"},
        {{{u"cmbColeta"_s, u"Não"_s}},
         "Favor informar se usuário visualiza ligações.",
         Mensagens::Icone::Aviso,
         "cmbVisualiza"},
    };
    // Cases accumulate. Case two fills the confirmation to match X, so the passwords agree and the
    // name check fails next. Only the mismatch uses the error icon.
    for (const auto& c : casos) {
        preenche(c.antes);
        mensagens.limpa();
        EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Inclui));
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        EXPECT_EQ(mensagens.ultima().texto, QString::fromUtf8(c.aviso));
        EXPECT_EQ(mensagens.ultima().icone, c.icone);
        EXPECT_EQ(m->foco(), QString::fromLatin1(c.foco));
    }
    // The name is stored in capitals, level 2, with Sim and Não stored as S and N.
    preenche({{u"cmbVisualiza"_s, u"Sim"_s}});
    ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Inclui));
    EXPECT_EQ(linhas(u"SELECT NOME, direitos, encerra_sistema, coletor, visualiza FROM tarusua"_s),
              QList<QVariantList>({{u"ANA"_s, 2, u"S"_s, u"N"_s, u"S"_s}}));
    // The password is kept as a hash that verifies s1.
    EXPECT_TRUE(Senha::cifrada(senhaGuardada(u"ANA"_s)));
    EXPECT_TRUE(Senha::confere(u"s1"_s, senhaGuardada(u"ANA"_s)));
}

TEST_F(ManutencaoCadastrosTest, PasswordsAreNeverShownAndKeptUnlessBothBoxesAreFilled)
{
    usuario(u"ADMIN"_s, u"RAIZ"_s, 0);
    usuario(u"BIA"_s, u"VELHA"_s, 2, u"N"_s);
    abreUsuarios(0);
    // Runs a search over both users.
    m->pesquisa();
    // No hash ever reaches the window.
    for (const QVariantList& l : m->registros().linhas())
        for (const QVariant& v : l)
            EXPECT_FALSE(Senha::cifrada(v.toString()));
    // Neither the loaded values nor the field names expose the password.
    EXPECT_FALSE(m->registros().campos().contains(u"SENHA"_s, Qt::CaseInsensitive));

    // A password typed before the click is wiped when the row loads.
    preenche({{u"txtSenha"_s, u"DIGITADA"_s}});
    clica(u"BIA"_s);
    EXPECT_TRUE(m->texto(u"txtSenha"_s).isEmpty());
    EXPECT_TRUE(m->texto(u"txtSenhaConf"_s).isEmpty());
    // Level and flags come from BIA's row, with N shown as Não.
    EXPECT_EQ(mostra(u"cmbNivel"_s), u"2"_s);
    EXPECT_EQ(mostra(u"cmbLogout"_s), u"Sim"_s);
    EXPECT_EQ(mostra(u"cmbColeta"_s), u"Não"_s);
    EXPECT_EQ(mostra(u"cmbVisualiza"_s), u"Não"_s);

    // Both empty: the flags change, the password stays.
    const QString antes = senhaGuardada(u"BIA"_s);
    preenche({{u"cmbVisualiza"_s, u"Sim"_s}});
    ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Altera));
    EXPECT_EQ(senhaGuardada(u"BIA"_s), antes);
    EXPECT_EQ(linhas(u"SELECT visualiza FROM tarusua WHERE NOME = 'BIA'"_s), QList<QVariantList>({{u"S"_s}}));

    // Only one box filled is a mismatch.
    clica(u"BIA"_s);
    preenche({{u"txtSenha"_s, u"NOVA"_s}});
    EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Altera));
    EXPECT_EQ(mensagens.ultima().texto, u"Senha não confere. Verifique !"_s);

    // A lower-case confirmation of NOVA is accepted; the hash now verifies NOVA and no longer
    // VELHA.
    preenche({{u"txtSenhaConf"_s, u"nova"_s}});
    ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Altera));
    EXPECT_TRUE(Senha::confere(u"NOVA"_s, senhaGuardada(u"BIA"_s)));
    EXPECT_FALSE(Senha::confere(u"VELHA"_s, senhaGuardada(u"BIA"_s)));

    // Clearing keeps "Visualiza Ligações" and resets the other lists.
    clica(u"BIA"_s);
    // Clearing sets level 0 and Sim in the logout and collect lists; visualiza shows Sim.
    m->limpa();
    EXPECT_EQ(mostra(u"cmbNivel"_s), u"0"_s);
    EXPECT_EQ(mostra(u"cmbLogout"_s), u"Sim"_s);
    EXPECT_EQ(mostra(u"cmbColeta"_s), u"Sim"_s);
    EXPECT_EQ(mostra(u"cmbVisualiza"_s), u"Sim"_s);
}

TEST_F(ManutencaoCadastrosTest, LevelZeroUsers)
{
    usuario(u"ADMIN"_s, u"RAIZ"_s, 0);
    usuario(u"BIA"_s, u"B"_s, 1);
    mensagens.respostaPadrao = true;
    // Returns -1 when no such user exists.
    const auto nivel = [this](const QString& nome) {
        const QList<QVariantList> l =
            linhas(u"SELECT direitos FROM tarusua WHERE NOME = '"_s + nome + u"'"_s);
        return l.isEmpty() ? -1 : l.first().first().toInt();
    };

    // The last level-0 user can be neither demoted nor deleted.
    abreUsuarios(0);
    // ADMIN is the only level-0 user, so demoting or deleting it is refused.
    m->pesquisa();
    clica(u"ADMIN"_s);
    preenche({{u"cmbNivel"_s, u"1"_s}});
    EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Altera));
    EXPECT_EQ(mensagens.ultima().texto, C::UltimoNivelZero);
    EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Exclui));
    EXPECT_EQ(mensagens.ultima().texto, C::UltimoNivelZero);
    EXPECT_EQ(nivel(u"ADMIN"_s), 0);
    // The busy state is off again after the refusals.
    EXPECT_FALSE(mensagens.ocupadoAgora);

    // With a second one, either may go.
    clica(u"BIA"_s);
    preenche({{u"cmbNivel"_s, u"0"_s}});
    // Promoting BIA first lets ADMIN drop to 3.
    ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Altera));
    clica(u"ADMIN"_s);
    preenche({{u"cmbNivel"_s, u"3"_s}});
    ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Altera));
    EXPECT_EQ(nivel(u"ADMIN"_s), 3);
    clica(u"BIA"_s);
    // BIA is now the only level-0 user, so the delete is refused even though the confirmation is
    // answered yes.
    EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Exclui));
    EXPECT_EQ(nivel(u"BIA"_s), 0);

    // A session below level 0 touches no level-0 user and creates none.
    abreUsuarios(1);
    m->pesquisa();
    clica(u"BIA"_s);
    preenche({{u"cmbColeta"_s, u"Não"_s}});
    // Raising ADMIN to 0 is refused as well, so its level stays 3.
    EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Altera));
    EXPECT_EQ(mensagens.ultima().texto, C::SoNivelZero);
    clica(u"ADMIN"_s);
    preenche({{u"cmbNivel"_s, u"0"_s}});
    EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Altera));
    EXPECT_EQ(nivel(u"ADMIN"_s), 3);
    // Creating a level-0 user is refused; the same user at level 1 is accepted.
    m->limpa();
    preenche({{u"txtNome"_s, u"NOVO"_s},
              {u"txtSenha"_s, u"X"_s},
              {u"txtSenhaConf"_s, u"X"_s},
              {u"cmbNivel"_s, u"0"_s},
              {u"cmbVisualiza"_s, u"Não"_s}});
    // No row was written.
    EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Inclui));
    EXPECT_EQ(mensagens.ultima().texto, C::SoNivelZero);
    EXPECT_EQ(nivel(u"NOVO"_s), -1);
    // Lowering the level is enough for the insert to go through.
    preenche({{u"cmbNivel"_s, u"1"_s}});
    EXPECT_TRUE(m->execManutencao(DescricaoManutencao::Inclui));
    EXPECT_EQ(nivel(u"NOVO"_s), 1);
}

// ---- phone book -------------------------------------------------------------

TEST_F(ManutencaoCadastrosTest, PhoneBookTypingSavingAndDeleting)
{
    // Each kind of box follows its own case rule.
    abre(C::frmAGENDA());
    preenche({{u"txtNome"_s, u"joão da silva"_s},
              {u"txtEmail"_s, u"JOAO@Exemplo.COM"_s},
              {u"txtSite"_s, u"WWW.Exemplo.com"_s},
              {u"cmbEstado"_s, u"sp"_s},
              {u"txtFax"_s, u"fax"_s}});
    // The name goes to capitals, accents included, and the e-mail to lower case.
    EXPECT_EQ(m->texto(u"txtNome"_s), u"JOÃO DA SILVA"_s);
    EXPECT_EQ(m->texto(u"txtEmail"_s), u"joao@exemplo.com"_s);

    // The phone is required and gets focus.
    EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Inclui));
    EXPECT_EQ(mensagens.ultima().texto, u"Favor informar o Telefone."_s);
    EXPECT_EQ(m->foco(), u"txtFone"_s);
    preenche({{u"txtFone"_s, u"1133334444"_s}});
    ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Inclui));
    // The site is lower-cased, the state stays as typed, and untouched boxes are stored as empty
    // strings.
    EXPECT_EQ(linhas(u"SELECT NOME, email, site, ESTADO, FONE, fax, endereco, CELULAR FROM agenda"_s),
              QList<QVariantList>({{u"JOÃO DA SILVA"_s, u"joao@exemplo.com"_s, u"www.exemplo.com"_s, u"sp"_s,
                                    u"1133334444"_s, u"fax"_s, u""_s, u""_s}}));

    // Two entries may share a number.
    m->limpa();
    // A second entry with the same number is accepted.
    preenche({{u"txtNome"_s, u"ANA"_s}, {u"txtFone"_s, u"1133334444"_s}});
    ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Inclui));
    // Both entries are listed, in name order.
    EXPECT_EQ(contagem(u"agenda"_s), 2);
    EXPECT_EQ(coluna(1), QStringList({u"ANA"_s, u"JOÃO DA SILVA"_s}));

    // Finds the row by the name in column 1.
    clica(u"JOÃO DA SILVA"_s, 1);
    EXPECT_EQ(mostra(u"cmbEstado"_s), u"sp"_s);
    // The first confirmation is answered no, so nothing is deleted; the second is answered yes.
    mensagens.respostas = {false, true};
    EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Exclui));
    EXPECT_EQ(mensagens.perguntas.last().texto, u"Deseja excluir JOÃO DA SILVA ?"_s);
    ASSERT_TRUE(m->execManutencao(DescricaoManutencao::Exclui));
    EXPECT_EQ(coluna(1), QStringList{u"ANA"_s});
    // The first row is taken after the delete.
    EXPECT_EQ(m->texto(u"txtNome"_s), u"ANA"_s);
    // The first remaining row is loaded and delete stays enabled.
    EXPECT_TRUE(m->botoes().exclui);

    // Saving errors carry the phone book's own label.
    sql(u"ALTER TABLE agenda RENAME TO agenda_velha"_s);
    m->limpa();
    preenche({{u"txtNome"_s, u"X"_s}, {u"txtFone"_s, u"1"_s}});
    // Renaming the table makes the insert fail, and the message ends with the phone book's label.
    EXPECT_FALSE(m->execManutencao(DescricaoManutencao::Inclui));
    EXPECT_TRUE(mensagens.ultima().texto.endsWith(u"\rfraAgenda - execManutencao\r"_s));
}

// The search is switched off only when a filled name box is left.
TEST_F(ManutencaoCadastrosTest, LeavingTheNameDisablesTheSearchUntilCancel)
{
    abre(C::frmAGENDA());
    // The name is empty, so search stays on.
    m->saiDoCampo(u"txtNome"_s);
    EXPECT_TRUE(m->botoes().pesquisa); // nothing typed
    preenche({{u"txtNome"_s, u"ANA"_s}});
    m->saiDoCampo(u"txtFone"_s);
    EXPECT_TRUE(m->botoes().pesquisa);
    // Leaving the filled name turns search off and cancel on.
    m->saiDoCampo(u"txtNome"_s);
    EXPECT_FALSE(m->botoes().pesquisa);
    EXPECT_TRUE(m->botoes().cancela);
    // Clearing turns search and insert back on and empties the name.
    m->limpa();
    EXPECT_TRUE(m->botoes().pesquisa && m->botoes().inclui);
    EXPECT_TRUE(m->texto(u"txtNome"_s).isEmpty());
}

} // namespace
} // namespace quelta::teste
