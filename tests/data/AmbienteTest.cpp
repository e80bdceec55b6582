/*
 * Exercises Ambiente, which reads the database address from the first line of bilvora.ini in a
 * program folder, opens the database and reports any failure through a Mensagens recorder. Before
 * each test the fixture makes a temporary program folder with a "dados" subfolder, creates a test
 * database there through BaseTeste and builds its schema, so a test only has to write the settings
 * files and construct Ambiente with the folder, the recorded messages and a fixed clock. The cases
 * cover the successful path, bad settings, unusable servers, logging after a successful open, and
 * the static helpers pastaDe and escolhePasta.
 */
#include "data/Ambiente.h"
#include "data/Esquema.h"
#include "support/BaseTeste.h"
#include "support/MensagensGravadas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace quelta;
using quelta::teste::MensagensGravadas;

namespace {

// Writes the whole content, replacing any earlier file; a failed open is a fatal gtest failure
// that returns from this helper only, so the calling test goes on running.
void escreve(const QString& arquivo, const QByteArray& conteudo)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// Exact text expected when bilvora.ini is absent; the test compares it in full, not by prefix.
const QString TextoSemConfiguracao = QStringLiteral(
    "Arquivo de configuração do sistema não encontrado.\nEntre em contato com o suporte técnico.");

} // namespace

class AmbienteTest : public ::testing::Test
{
protected:
    // The steps depend on each other: the "dados" folder must exist before BaseTeste is given it,
    // and the schema must be built so that Ambiente finds a database of the current version.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("dados")));
        base = std::make_unique<teste::BaseTeste>(pasta.filePath(QStringLiteral("dados")));
        ASSERT_TRUE(base->erro().isEmpty()) << base->erro().toStdString();
        // The address the tests write into bilvora.ini and compare against arquivoBanco.
        banco = base->endereco();
        Banco b;
        ASSERT_TRUE(b.abre(banco, true).ok());
        ASSERT_TRUE(Esquema::cria(b).ok());
    }

    // Path of a file directly in the temporary folder, which plays the program folder.
    QString arquivo(const char* nome) const { return pasta.filePath(QString::fromLatin1(nome)); }

    QTemporaryDir pasta;
    std::unique_ptr<teste::BaseTeste> base;
    QString banco;
    MensagensGravadas mensagens;
    // A fixed clock makes the timestamp that starts each log line predictable; the logging test
    // checks it.
    RelogioFixo relogio{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
};

TEST_F(AmbienteTest, OpensTheDatabaseNamedByTheSettingsFile)
{
    // Windows line end and a byte-order mark, as a settings file edited elsewhere may have.
    escreve(arquivo("bilvora.ini"), "\xEF\xBB\xBF" + banco.toUtf8() + "\r\noutra linha ignorada\r\n");
    // Only the first line of email.ini is used, and it gives pastaEmail with the CRLF removed.
    escreve(arquivo("email.ini"), "/var/spool/quelta\r\n");
    Ambiente a(pasta.path(), mensagens, relogio);
    // On failure the last recorded message is printed, so the reason shows in the test output.
    ASSERT_TRUE(a.AbriConexao()) << mensagens.ultima().texto.toStdString();
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    EXPECT_EQ(a.arquivoBanco(), banco);
    EXPECT_EQ(a.pastaDados(), pasta.filePath(QStringLiteral("dados")));
    EXPECT_EQ(a.pastaEmail(), QStringLiteral("/var/spool/quelta"));
    // The log file sits in the program folder, not in the data folder.
    EXPECT_EQ(a.arquivoLog(), pasta.filePath(QStringLiteral("Quelta1_4_0.log")));
    // Both connections work on the one file.
    ASSERT_TRUE(a.banco()
                    .executa(QStringLiteral("INSERT INTO chamsai (RAMAL) VALUES (?)"), {201}, nullptr,
                             Banco::Conexao::Chamadas)
                    .ok());
    QVariant n;
    // The row inserted on the Chamadas connection is counted through the default connection.
    ASSERT_TRUE(a.banco().escalar(QStringLiteral("SELECT count(*) FROM chamsai"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 1);

    // Opening again (as after compaction) works on the same object.
    ASSERT_TRUE(a.AbriConexao());
    ASSERT_TRUE(a.banco().escalar(QStringLiteral("SELECT count(*) FROM chamsai"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 1);
}

TEST_F(AmbienteTest, RelativeDatabasePathAndMissingEmailFile)
{
    // The expectation holds only if a relative path is resolved against the program folder given
    // to Ambiente, so it must equal the fixture's address.
    escreve(arquivo("bilvora.ini"), "dados/Bilvora.mdb\n");
    Ambiente a(pasta.path(), mensagens, relogio);
    ASSERT_TRUE(a.AbriConexao());
    EXPECT_EQ(a.arquivoBanco(), banco);
    EXPECT_EQ(a.pastaDados(), pasta.filePath(QStringLiteral("dados")));
    // A missing email.ini is no error: opening succeeds and pastaEmail is empty.
    EXPECT_TRUE(a.pastaEmail().isEmpty());
}

TEST_F(AmbienteTest, MissingSettingsFileShowsTheSupportMessageAndLogsNothing)
{
    Ambiente a(pasta.path(), mensagens, relogio);
    EXPECT_FALSE(a.AbriConexao());
    // Exactly one message is shown, and since the log path is not known yet, no log file is
    // created.
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultima().texto, TextoSemConfiguracao);
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
    EXPECT_FALSE(a.banco().aberto());
    EXPECT_FALSE(QFile::exists(a.arquivoLog()));
}

struct CasoIniRuim
{
    const char* nome;
    // Written verbatim once each "@" is replaced.
    QByteArray conteudo; // "@" stands for the temporary folder
};

class AmbienteIniRuim : public AmbienteTest, public ::testing::WithParamInterface<CasoIniRuim>
{
};

// Every case gets the same surroundings, so any ini content can point at a junk file, a foreign
// SQLite database or one marked newer than the program.
TEST_P(AmbienteIniRuim, FailsWithTheOpeningLabelAndNeverCrashes)
{
    QByteArray conteudo = GetParam().conteudo;
    conteudo.replace("@", pasta.path().toUtf8());
    escreve(arquivo("bilvora.ini"), conteudo);
    // 8192 bytes of 'x', which is not a database file.
    escreve(arquivo("lixo.mdb"), QByteArray(8192, 'x'));
    {
        // A valid SQLite file that is not one of ours.
        Banco outro;
        ASSERT_TRUE(outro.abre(arquivo("alheio.db"), true).ok());
        ASSERT_TRUE(outro.executa(QStringLiteral("CREATE TABLE t (x INTEGER)")).ok());
        // And one from a newer program.
        Banco novo;
        ASSERT_TRUE(novo.abre(arquivo("novo.db"), true).ok());
        ASSERT_TRUE(Esquema::cria(novo).ok());
        // One above VersaoAtual, so the schema version check has to refuse the file.
        ASSERT_TRUE(
            novo.executa(QStringLiteral("PRAGMA user_version = %1").arg(Esquema::VersaoAtual + 1)).ok());
    }
    Ambiente a(pasta.path(), mensagens, relogio);
    EXPECT_FALSE(a.AbriConexao());
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    const auto m = mensagens.ultima();
    EXPECT_EQ(m.icone, Mensagens::Icone::Erro);
    // Only the start and the end of the message are fixed; the middle, with the particular reason,
    // varies by case.
    EXPECT_TRUE(
        m.texto.startsWith(QStringLiteral("Ocorreu um erro no aplicativo. Favor informar seu supervisor.\r")))
        << m.texto.toStdString();
    EXPECT_TRUE(m.texto.endsWith(QStringLiteral("\rmodPublic - AbriConexão\r"))) << m.texto.toStdString();
    EXPECT_FALSE(a.banco().aberto());
    // At start the log path is not yet known: the report reaches the screen only.
    EXPECT_FALSE(QFile::exists(a.arquivoLog()));
}

// The lambda turns nome into the test name, so every nome must be a valid gtest name of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Casos, AmbienteIniRuim,
                         ::testing::Values(CasoIniRuim{"vazio", ""},
                                           CasoIniRuim{"so_linha_em_branco", "\r\n"},
                                           CasoIniRuim{"arquivo_inexistente", "@/dados/NaoExiste.mdb\n"},
                                           CasoIniRuim{"pasta", "@/dados\n"},
                                           CasoIniRuim{"caminho_windows", "C:\\Quelta\\Bilvora.mdb\r\n"},
                                           CasoIniRuim{"nao_e_banco", "@/lixo.mdb\n"},
                                           CasoIniRuim{"banco_alheio", "@/alheio.db\n"},
                                           CasoIniRuim{"versao_mais_nova", "@/novo.db\n"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A database on a server that cannot be used: the same label, nothing logged.
struct CasoServidorRuim
{
    const char* nome;
    // A piece of text that must appear somewhere in the shown message.
    const char* motivo;
};

class AmbienteServidor : public AmbienteTest, public ::testing::WithParamInterface<CasoServidorRuim>
{
};

TEST_P(AmbienteServidor, FailsWithTheOpeningLabel)
{
    const QString caso = QString::fromLatin1(GetParam().nome);
    const QString servidor = qEnvironmentVariable("QUELTA_TESTE_POSTGRES");
    QString endereco = banco;
    // A second database under the program folder, used only by the banco_alheio case.
    teste::BaseTeste outra(pasta.path());
    if (caso == QLatin1String("servidor_inalcancavel")) {
        // The host is a socket folder that does not exist, so no server can be reached.
        endereco = QStringLiteral("postgresql://postgres@/postgres?host=") + pasta.filePath(QStringLiteral("nada"));
    } else if (caso == QLatin1String("banco_inexistente")) {
        // Same server, with a database name that does not exist; motivo expects that name in the
        // message.
        endereco = QString(servidor).replace(QStringLiteral("/postgres?"), QStringLiteral("/quelta_nao_existe?"));
    } else if (caso == QLatin1String("banco_alheio")) {
        endereco = outra.endereco();
        Banco b;
        ASSERT_TRUE(b.abre(endereco).ok());
        // A table without the program's schema, making the database foreign.
        ASSERT_TRUE(b.executa(QStringLiteral("CREATE TABLE t (x integer)")).ok());
    } else if (caso == QLatin1String("versao_mais_nova")) {
        Banco b;
        ASSERT_TRUE(b.abre(endereco).ok());
        ASSERT_TRUE(
            b.executa(QStringLiteral("UPDATE esquema_versao SET versao = %1").arg(Esquema::VersaoAtual + 1)).ok());
    } else if (caso == QLatin1String("senha_no_ini")) {
        // Puts the password x into the address, which the settings file must not hold.
        endereco.replace(QStringLiteral("postgresql://postgres@"), QStringLiteral("postgresql://postgres:x@"));
    }
    escreve(arquivo("bilvora.ini"), endereco.toUtf8() + "\n");
    Ambiente a(pasta.path(), mensagens, relogio);
    EXPECT_FALSE(a.AbriConexao());
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    const auto m = mensagens.ultima();
    EXPECT_TRUE(m.texto.endsWith(QStringLiteral("\rmodPublic - AbriConexão\r"))) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains(QString::fromUtf8(GetParam().motivo))) << m.texto.toStdString();
    EXPECT_FALSE(a.banco().aberto());
    EXPECT_FALSE(QFile::exists(a.arquivoLog()));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AmbienteServidor,
    ::testing::Values(CasoServidorRuim{"servidor_inalcancavel", "Não foi possível conectar ao banco de dados"},
                      CasoServidorRuim{"banco_inexistente", "quelta_nao_existe"},
                      CasoServidorRuim{"banco_alheio", "não é um banco de dados do Quelta"},
                      CasoServidorRuim{"versao_mais_nova", "versão mais nova"},
                      CasoServidorRuim{"senha_no_ini", "a senha não pode ficar no bilvora.ini"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(AmbienteTest, ErrorsAfterOpeningAreLoggedInTheProgramFolder)
{
    escreve(arquivo("bilvora.ini"), banco.toUtf8() + "\n");
    Ambiente a(pasta.path(), mensagens, relogio);
    ASSERT_TRUE(a.AbriConexao());
    // After a successful open the log path is known, so TrataErro writes the report into the log
    // file as well.
    a.TrataErro(QStringLiteral("frmTESTE - execManutencao"), ErroBanco{-1, QStringLiteral("falhou")});
    QFile log(a.arquivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Each log line begins with the clock's time as yyyy/MM/dd hh:mm:ss followed by a colon and
    // the message.
    EXPECT_TRUE(log.readAll().startsWith("2024/03/05 14:07:09: Ocorreu um erro no aplicativo."));
}

// pastaDe cuts at the last separator of either kind: in "D:\\misto/dados\\Bilvora.mdb" the last
// one is the backslash before the file name, giving "D:\\misto/dados"; "/Bilvora.mdb" gives empty
// text, since nothing precedes its separator.
TEST(AmbientePasta, DataFolderIsTheTextUpToTheLastSeparator)
{
    const struct
    {
        const char* caminho;
        const char* pasta;
    } casos[] = {
        {"C:\\Quelta\\Dados\\Bilvora.mdb", "C:\\Quelta\\Dados"},
        {"/srv/quelta/dados/Bilvora.mdb", "/srv/quelta/dados"},
        {"D:\\misto/dados\\Bilvora.mdb", "D:\\misto/dados"},
        {"\\\\servidor\\share\\Bilvora.mdb", "\\\\servidor\\share"},
        {"/Bilvora.mdb", ""},
        {"Bilvora.mdb", ""},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Ambiente::pastaDe(QString::fromLatin1(c.caminho)), QString::fromLatin1(c.pasta))
            << c.caminho;
}

// The order is the argument first, then QUELTA_HOME, then a non-empty default that is neither of
// them.
TEST(AmbientePasta, HomeOptionThenEnvironmentThenApplicationData)
{
    // qgetenv gives a null array when the variable is unset, so the earlier value is put back only
    // if there was one.
    const QByteArray antes = qgetenv("QUELTA_HOME");
    qputenv("QUELTA_HOME", "/tmp/quelta-ambiente");
    EXPECT_EQ(Ambiente::escolhePasta(QStringLiteral("/tmp/opcao")), QStringLiteral("/tmp/opcao"));
    EXPECT_EQ(Ambiente::escolhePasta(QString()), QStringLiteral("/tmp/quelta-ambiente"));
    qunsetenv("QUELTA_HOME");
    const QString padrao = Ambiente::escolhePasta(QString());
    EXPECT_FALSE(padrao.isEmpty());
    EXPECT_NE(padrao, QStringLiteral("/tmp/quelta-ambiente"));
    if (!antes.isNull())
        qputenv("QUELTA_HOME", antes);
}
