#include "data/Ambiente.h"
#include "data/Demo.h"
#include "support/BaseTeste.h"
#include "support/MensagensGravadas.h"
#include "support/RodaCli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace quelta;

namespace {

using Saida = quelta::teste::SaidaCli;

// Runs the real quelta-cli, as a newcomer or a script would.
Saida roda(const QStringList& argumentos, const QString& home = QString())
{
    QProcessEnvironment env = quelta::teste::ambienteSem({"QUELTA_HOME"});
    if (!home.isEmpty())
        env.insert(QStringLiteral("QUELTA_HOME"), home);
    return quelta::teste::rodaCli(argumentos, {}, env);
}

QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int conta(Banco& banco, const QString& tabela)
{
    QVariant n;
    EXPECT_TRUE(banco.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(tabela), {}, &n).ok());
    return n.toInt();
}

} // namespace

// In the PostgreSQL run every folder gets its database on the test server
// (init --database URI); otherwise init makes its own file.
class InitTest : public ::testing::Test
{
protected:
    QString home(const char* nome) const { return raiz.filePath(QString::fromLatin1(nome)); }
    // init's arguments for a new folder and the database it will name.
    QStringList init(const QString& pasta, QString* banco)
    {
        if (!quelta::teste::BaseTeste::postgres()) {
            *banco = pasta + QStringLiteral("/dados/Bilvora.mdb");
            return {QStringLiteral("init"), QStringLiteral("--home"), pasta};
        }
        bases.push_back(std::make_unique<quelta::teste::BaseTeste>(raiz.path()));
        EXPECT_TRUE(bases.back()->erro().isEmpty()) << bases.back()->erro().toStdString();
        *banco = bases.back()->endereco();
        return {QStringLiteral("init"), QStringLiteral("--home"), pasta, QStringLiteral("--database"), *banco};
    }
    QTemporaryDir raiz;
    std::vector<std::unique_ptr<quelta::teste::BaseTeste>> bases;
    quelta::teste::MensagensGravadas mensagens;
};

TEST_F(InitTest, DemoFolderOpensLikeTheProgramOpensIt)
{
    const QString pasta = home("nova/quelta");
    QString banco;
    const Saida s = roda(init(pasta, &banco) << QStringLiteral("--demo"));
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.err.isEmpty()) << s.err.toStdString();

    EXPECT_EQ(Ambiente::primeiraLinha(pasta + QStringLiteral("/bilvora.ini")), banco);
    EXPECT_EQ(conteudo(pasta + QStringLiteral("/DEMO.BIL")), Demo::arquivoColeta());
    EXPECT_TRUE(QFileInfo(Ambiente::primeiraLinha(pasta + QStringLiteral("/email.ini"))).isDir());

    Ambiente a(pasta, mensagens);
    ASSERT_TRUE(a.AbriConexao()) << mensagens.ultima().texto.toStdString();
    EXPECT_EQ(a.pastaDados(), pasta + QStringLiteral("/dados"));
    for (const char* tabela : {"tarprest", "tarlocal", "tarhora", "tarddi", "tarcddi", "tarlocs", "tareslr",
                               "tarespc", "tarnoml", "tarfer", "tartaxas", "tarsetor", "tarrams"})
        EXPECT_GT(conta(a.banco(), QString::fromLatin1(tabela)), 0) << tabela;
    EXPECT_EQ(conta(a.banco(), QStringLiteral("chamsai")), 0);
    // No built-in account: the first login creates the first user.
    EXPECT_EQ(conta(a.banco(), QStringLiteral("tarusua")), 0);

    // info reads the same folder, here through QUELTA_HOME.
    const Saida info = roda({QStringLiteral("info")}, pasta);
    ASSERT_EQ(info.codigo, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(banco)) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("QUELTA DEMONSTRAÇÃO LTDA"))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("\ntarfer                  9  feriados")))
        << info.out.toStdString();
}

// The caller-ID sample of a demo folder replays the way init says, with no
// setting to change first: the unit's calls land in the call tables, named
// from the phone book and priced.
TEST_F(InitTest, TheDemoCallerIdSampleReplaysAsInitSays)
{
    const QString pasta = home("idc");
    QString banco;
    const Saida s = roda(init(pasta, &banco) << QStringLiteral("--demo"));
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    const QString arquivo = pasta + QStringLiteral("/DEMO.IDC");
    EXPECT_EQ(conteudo(arquivo), Demo::arquivoIdc());
    EXPECT_TRUE(s.out.contains(QStringLiteral("quelta-cli feed --idc --home %1 %2").arg(pasta, arquivo)))
        << s.out.toStdString();

    const Saida feed = roda({QStringLiteral("feed"), QStringLiteral("--idc"), QStringLiteral("--home"), pasta, arquivo});
    ASSERT_EQ(feed.codigo, 0) << feed.err.toStdString();
    EXPECT_EQ(feed.out, QStringLiteral("22 receptions, 6 calls stored\n"));

    Ambiente a(pasta, mensagens);
    ASSERT_TRUE(a.AbriConexao());
    auto linhas = [&](const char* sql) {
        Registros r;
        EXPECT_TRUE(a.banco().consulta(QString::fromLatin1(sql), {}, &r).ok());
        return r.linhas();
    };
    const QList<QVariantList> sai = linhas("SELECT TELEFONE, HORA, DURACAO, TRONCO, NOME, TIPO FROM chamsai ORDER BY HORA");
    ASSERT_EQ(sai.size(), 2);
    EXPECT_EQ(sai[0], (QVariantList{QStringLiteral("30311234"), QStringLiteral("0812"), 132, 1,
                                    QStringLiteral("CARLOS ALBERTO SOUZA"), QStringLiteral("1")}));
    EXPECT_EQ(sai[1], (QVariantList{QStringLiteral("0212125551234"), QStringLiteral("1402"), 315, 1,
                                    QStringLiteral("MARIANA COSTA LIMA"), QStringLiteral("D")}));
    const QList<QVariantList> ent = linhas("SELECT TELEFONE, HORA, DURACAO, TRONCO, ATENDIDA, NOME FROM chament ORDER BY HORA");
    ASSERT_EQ(ent.size(), 4);
    const struct
    {
        const char* telefone;
        const char* hora;
        int duracao;
        int linha;
        const char* atendida;
        const char* nome;
    } esperadas[] = {
        {"30311234", "0930", 220, 2, "S", "CARLOS ALBERTO SOUZA"},
        {"02125551234", "1005", 250, 3, "S", "MARIANA COSTA LIMA"},
        {"01932345678", "1120", 0, 4, "N", "ROBERTO NUNES"},
        {"32114455", "1540", 90, 2, "S", "NÃO CADASTRADO"},
    };
    for (int i = 0; i < 4; ++i) {
        const auto& e = esperadas[i];
        EXPECT_EQ(ent[i].mid(0, 5), (QVariantList{QString::fromLatin1(e.telefone), QString::fromLatin1(e.hora),
                                                 e.duracao, e.linha, QString::fromLatin1(e.atendida)}))
            << e.telefone;
        EXPECT_TRUE(ent[i].at(5).toString().startsWith(QString::fromUtf8(e.nome))) << e.telefone;
    }
    QVariant dias;
    ASSERT_TRUE(a.banco().escalar(QStringLiteral("SELECT count(DISTINCT DATA) FROM chament"), {}, &dias).ok());
    EXPECT_EQ(dias.toInt(), 1);
}

TEST_F(InitTest, PlainFolderHasTheSchemaAndNoReferenceData)
{
    const QString pasta = home("simples");
    QString banco;
    QStringList argumentos = init(pasta, &banco);
    argumentos.replace(1, QStringLiteral("--home=") + argumentos.at(2));
    argumentos.removeAt(2);
    const Saida s = roda(argumentos);
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/DEMO.BIL")));
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/DEMO.IDC")));
    Ambiente a(pasta, mensagens);
    ASSERT_TRUE(a.AbriConexao());
    EXPECT_EQ(conta(a.banco(), QStringLiteral("empresa")), 1);
    EXPECT_EQ(conta(a.banco(), QStringLiteral("config")), 1);
    EXPECT_EQ(conta(a.banco(), QStringLiteral("tarusua")), 0);
    EXPECT_EQ(conta(a.banco(), QStringLiteral("tarprest")), 0);
}

TEST_F(InitTest, AnExistingInstallationIsNeverTouched)
{
    const QString pasta = home("existente");
    QString banco;
    const QStringList argumentos = init(pasta, &banco);
    ASSERT_EQ(roda(argumentos).codigo, 0);
    {
        Ambiente a(pasta, mensagens);
        ASSERT_TRUE(a.AbriConexao());
        ASSERT_TRUE(a.banco().executa(QStringLiteral("INSERT INTO chamsai (RAMAL) VALUES (2001)")).ok());
    }
    const QByteArray ini = conteudo(pasta + QStringLiteral("/bilvora.ini"));

    // Again with the settings file in place, then with only the database left.
    for (bool semIni : {false, true}) {
        if (semIni) {
            ASSERT_TRUE(QFile::remove(pasta + QStringLiteral("/bilvora.ini")));
        }
        const Saida s = roda(QStringList(argumentos) << QStringLiteral("--demo"));
        EXPECT_NE(s.codigo, 0);
        EXPECT_TRUE(s.err.contains(QStringLiteral("nada foi alterado"))) << s.err.toStdString();
        EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/DEMO.BIL")));
        Banco b;
        ASSERT_TRUE(b.abre(banco).ok());
        EXPECT_EQ(conta(b, QStringLiteral("chamsai")), 1);
        EXPECT_EQ(conta(b, QStringLiteral("tarprest")), 0);
        if (!semIni) {
            EXPECT_EQ(conteudo(pasta + QStringLiteral("/bilvora.ini")), ini);
        }
    }
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/bilvora.ini")));
}

TEST_F(InitTest, AFolderThatCannotBeWrittenIsAClearFailure)
{
    QFile arquivo(home("arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // Paths under a regular file cannot be created, whoever runs the test (root included).
    for (const QString& pasta : {home("arquivo/quelta"), home("arquivo")}) {
        QString banco;
        const Saida s = roda(init(pasta, &banco) << QStringLiteral("--demo"));
        EXPECT_EQ(s.codigo, 1) << pasta.toStdString();
        EXPECT_TRUE(s.err.startsWith(QStringLiteral("erro: "))) << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(pasta)) << s.err.toStdString();
    }
}

TEST_F(InitTest, UsageErrorsAndAFolderWithoutSettings)
{
    const struct
    {
        QStringList argumentos;
        int codigo;
        const char* mensagem;
    } casos[] = {
        {{QStringLiteral("init"), QStringLiteral("--home")}, 2, "--home exige uma pasta."},
        {{QStringLiteral("init"), QStringLiteral("--home"), QStringLiteral("/tmp/x"),
          QStringLiteral("--demos")},
         2,
         "argumento inesperado: --demos"},
        {{QStringLiteral("verbo-que-nao-existe")}, 2, "verbo desconhecido"},
        {{QStringLiteral("init"), QStringLiteral("--home"), QStringLiteral("/tmp/x"), QStringLiteral("--database")},
         2,
         "--database exige um endereço"},
        // A database address is checked before anything is created; a password never goes into bilvora.ini.
        {{QStringLiteral("init"), QStringLiteral("--home"), QStringLiteral("/tmp/quelta-init-nao-cria"),
          QStringLiteral("--database"), QStringLiteral("postgresql://quelta:segredo@servidor/quelta")},
         1,
         "a senha não pode ficar no bilvora.ini"},
        {{QStringLiteral("init"), QStringLiteral("--home"), QStringLiteral("/tmp/quelta-init-nao-cria"),
          QStringLiteral("--database"), QStringLiteral("postgresql://quelta@servidor/quelta?password=segredo")},
         1,
         "a senha não pode ficar no bilvora.ini"},
        {{QStringLiteral("init"), QStringLiteral("--home"), QStringLiteral("/tmp/quelta-init-nao-cria"),
          QStringLiteral("--database"), QStringLiteral("/tmp/Bilvora.mdb")},
         1,
         "não é um endereço PostgreSQL"},
        {{QStringLiteral("init"), QStringLiteral("--home"), QStringLiteral("/tmp/quelta-init-nao-cria"),
          QStringLiteral("--database"), QStringLiteral("postgresql://quelta@servidor/quelta?sslmode=require&x=1")},
         1,
         "parâmetro desconhecido \"x\""},
        {{QStringLiteral("info"), QStringLiteral("--home"),
          QStringLiteral("/tmp/quelta-pasta-que-nao-existe")},
         1,
         "erro: Arquivo de configuração do sistema não encontrado.\nerro: Entre em contato com o suporte "
         "técnico."},
    };
    for (const auto& c : casos) {
        const Saida s = roda(c.argumentos);
        EXPECT_EQ(s.codigo, c.codigo) << c.argumentos.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.mensagem))) << s.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/quelta-init-nao-cria")));
}
