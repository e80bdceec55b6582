#include "data/Ambiente.h"
#include "data/Dbase.h"
#include "support/MensagensGravadas.h"
#include "support/ParPty.h"
#include "tariff/PacotesTeste.h"
#include "support/RodaCli.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta;

namespace {

using Saida = quelta::teste::SaidaCli;

Saida roda(const QStringList& argumentos)
{
    return quelta::teste::rodaCli(argumentos, {}, quelta::teste::ambienteSem({"QUELTA_HOME"}));
}

// A demonstration program folder made by the real `init --demo`.
class PacotesCliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        const Saida s =
            roda({QStringLiteral("init"), QStringLiteral("--home"), home(), QStringLiteral("--demo")});
        ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
        ambiente = std::make_unique<Ambiente>(home(), mensagens);
        ASSERT_TRUE(ambiente->AbriConexao());
    }

    QString home() const { return raiz.filePath(QStringLiteral("quelta")); }

    void escreve(const QString& nome, const char* colunas, const QList<QVariantList>& linhas)
    {
        quelta::teste::escreveDbase(home() + QLatin1Char('/') + nome, quelta::teste::colunasDbase(colunas), linhas);
    }

    QVariant escalar(const QString& sql)
    {
        QVariant v;
        EXPECT_TRUE(ambiente->banco().escalar(sql, {}, &v).ok()) << sql.toStdString();
        return v;
    }

    QTemporaryDir raiz;
    quelta::teste::MensagensGravadas mensagens;
    std::unique_ptr<Ambiente> ambiente;
};

TEST_F(PacotesCliTest, LoadPackagesPrintsOneLinePerPackage)
{
    Saida s = roda({QStringLiteral("load-packages"), QStringLiteral("--home"), home()});
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QStringLiteral("Nenhum pacote na pasta do programa.\n"));

    escreve(QStringLiteral("tarnoml.DBF"),
            "NUML:N5 NOME:C40 UF:C2 LATITUDE:C10 LONGITUDE:C10 HEMISFERIO:C1 CAPITAL:C1 REGIAO:C1",
            {{110, QStringLiteral("SÃO PAULO"), QStringLiteral("SP"), QString(), QString(), QString(),
              QStringLiteral("S"), QStringLiteral("3")},
             {210, QStringLiteral("RIO DE JANEIRO"), QStringLiteral("RJ"), QString(), QString(), QString(),
              QStringLiteral("S"), QStringLiteral("3")}});
    escreve(QStringLiteral("prest.dbf"),
            "P_NOME:C30 P_CODIGO:N3 P_DEGRDC:N10.4 P_DEGR01:N10.4 P_DEGR02:N10.4 X:N3",
            {{QStringLiteral("NOVA"), 41}});
    escreve(QStringLiteral("tartaxas.DBF"),
            "TX_DEGRAU:N3 TX_FATOR:N10.4 TX_FATOUT:N10.4 TX_MINUTOS:N10.4 TX_ACRESC:N10.4 TX_TAXA:C10", {});
    const int prestadoras = escalar(QStringLiteral("SELECT COUNT(*) FROM tarprest")).toInt();
    const int taxas = escalar(QStringLiteral("SELECT COUNT(*) FROM tartaxas")).toInt();

    s = roda({QStringLiteral("load-packages"), QStringLiteral("--home"), home()});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.out, QStringLiteral("prest.dbf: recusado: não tem a estrutura de um pacote PREST\n"
                                    "tartaxas.DBF: vazio: Não há Taxas para atualizar.\n"
                                    "tarnoml.DBF: carregado, 2 linhas\n"));
    // Messages a window would show go to standard error, and every outcome to the log.
    EXPECT_TRUE(s.err.contains(QStringLiteral("erro: Não há Taxas para atualizar."))) << s.err.toStdString();
    QFile log(home() + QStringLiteral("/Quelta1_4_0.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString registro = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(registro.contains(QStringLiteral(": Pacote tarnoml.DBF: carregado, 2 linhas")))
        << registro.toStdString();
    EXPECT_TRUE(registro.contains(QStringLiteral(": Pacote prest.dbf: recusado")));

    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM tarnoml")).toInt(), 2);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM tarprest")).toInt(), prestadoras);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM tartaxas")).toInt(), taxas);
    for (const char* f : {"tarnoml.DBF", "prest.dbf", "tartaxas.DBF"})
        EXPECT_FALSE(QFile::exists(home() + QLatin1Char('/') + QLatin1String(f))) << f;

    s = roda({QStringLiteral("load-packages"), QStringLiteral("--home"), home(), QStringLiteral("demais")});
    EXPECT_EQ(s.codigo, 2);
}

TEST_F(PacotesCliTest, GenerateAreaThenPricesLocalCallsOfTheNewArea)
{
    // A locality without stations in that area: the choices are listed.
    Saida s =
        roda({QStringLiteral("generate-area"), QStringLiteral("--home"), home(), QStringLiteral("--area"),
              QStringLiteral("21"), QStringLiteral("--numl"), QStringLiteral("110")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("a localidade 110 não tem estações na área 21")));
    EXPECT_TRUE(s.err.contains(QStringLiteral("  21 210 RIO DE JANEIRO/RJ"))) << s.err.toStdString();
    EXPECT_EQ(escalar(QStringLiteral("SELECT NUML FROM empresa")).toInt(), 110);

    s = roda({QStringLiteral("generate-area"), QStringLiteral("--home"), home(), QStringLiteral("--area"),
              QStringLiteral("21"), QStringLiteral("--numl"), QStringLiteral("210")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.startsWith(QStringLiteral(
        "Geração de Área concluída com sucesso: área 21, RIO DE JANEIRO/RJ (localidade 210).\n")))
        << s.out.toStdString();
    EXPECT_EQ(escalar(QStringLiteral("SELECT ESTADO FROM empresa")).toString(), QStringLiteral("RJ"));

    // An exchange of Rio is now a local call of class 1; a São Paulo one is not.
    s = roda({QStringLiteral("price"), QStringLiteral("--home"), home(), QStringLiteral("21251234"),
              QStringLiteral("03/11/2026"), QStringLiteral("1000"), QStringLiteral("60")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("\"tipo\":\"1\",\"numl\":210,"))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("\"nome\":\"RIO DE JANEIRO\""))) << s.out.toStdString();
    // Long distance to São Paulo from Rio: step 4.
    s = roda({QStringLiteral("price"), QStringLiteral("--home"), home(), QStringLiteral("0211130311234"),
              QStringLiteral("03/11/2026"), QStringLiteral("1000"), QStringLiteral("60")});
    EXPECT_TRUE(s.out.contains(QStringLiteral("\"degrau\":4"))) << s.out.toStdString();

    s = roda({QStringLiteral("generate-area"), QStringLiteral("--home"), home(), QStringLiteral("--area"),
              QStringLiteral("21")});
    EXPECT_EQ(s.codigo, 2);
}

TEST(PastaNova, APlainFolderCanGenerateItsArea)
{
    QTemporaryDir raiz;
    const QString home = raiz.filePath(QStringLiteral("nova"));
    Saida s = roda({QStringLiteral("init"), QStringLiteral("--home"), home});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("Gerador de Área"))) << s.out.toStdString();
    quelta::teste::MensagensGravadas mensagens;
    {
        Ambiente a(home, mensagens);
        ASSERT_TRUE(a.AbriConexao());
        QVariant v;
        ASSERT_TRUE(a.banco().escalar(QStringLiteral("SELECT NUML FROM empresa"), {}, &v).ok());
        EXPECT_EQ(v.toInt(), 0);
    }
    s = roda({QStringLiteral("generate-area"), QStringLiteral("--home"), home, QStringLiteral("--area"),
              QStringLiteral("11"), QStringLiteral("--numl"), QStringLiteral("110")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    Ambiente a(home, mensagens);
    ASSERT_TRUE(a.AbriConexao());
    QVariant v;
    ASSERT_TRUE(
        a.banco().escalar(QStringLiteral("SELECT COUNT(*) FROM tareslr WHERE TIPO = '1'"), {}, &v).ok());
    EXPECT_EQ(v.toInt(), 8);
}

TEST_F(PacotesCliTest, TheCollectorLoadsPackagesAndSaysSoOnStandardError)
{
    quelta::teste::ParPty pty;
    ASSERT_TRUE(pty.pronto());
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("XDG_CONFIG_HOME"), raiz.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(amb);
    p.start(QStringLiteral(QUELTA_CLI_PATH), {QStringLiteral("collect"), QStringLiteral("--home"), home(),
                                              QStringLiteral("--port"), pty.porta()});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray erros;
    auto espera = [&](const char* texto) {
        return quelta::teste::ParPty::espera(
            [&] {
                erros += p.readAllStandardError();
                return erros.contains(texto);
            },
            15000);
    };
    ASSERT_TRUE(espera("Aberta")) << erros.constData();
    escreve(QStringLiteral("TARTAXAS.dbf"),
            "TX_DEGRAU:N3 TX_FATOR:N10.4 TX_FATOUT:N10.4 TX_MINUTOS:N10.4 TX_ACRESC:N10.4 TX_TAXA:C10",
            {{7, 1.5, 2.0, 0, 0, QStringLiteral("NORMAL")}});
    EXPECT_TRUE(espera("pacote TARTAXAS.dbf: carregado, 1 linha")) << erros.constData();
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << erros.constData();
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM tartaxas WHERE TX_DEGRAU = 7")).toInt(), 1);
    EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/TARTAXAS.dbf")));
}

} // namespace
