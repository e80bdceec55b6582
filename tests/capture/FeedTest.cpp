/*
 * Drives the command-line feed and collect verbs as child processes and checks their exit codes,
 * printed summaries and stored rows. preparaPasta gives each run a database with one department
 * and one extension, plus a bilvora.ini that points at it. roda runs the CLI and gathers its
 * results into an Execucao, and todas reads a table back. The feed test replays one capture file
 * both live and with --bulk and requires identical tables. The collect tests feed a running
 * collector through a pseudo-terminal or a TCP socket and stop it with terminate.
 */
#include "capture/CapturaTeste.h"
#include "support/BaseTeste.h"
#include "support/ParPty.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

using namespace quelta;
using quelta::teste::registroPadrao;

namespace {

// A program folder with the default layout and an extension under a
// department that drops local calls under 12 s; `base` is its database.
QString preparaPasta(const QString& pasta, const teste::BaseTeste& base)
{
    // EXPECT is used instead of ASSERT because this is a helper that returns a value; a setup
    // error is reported and the run carries on.
    EXPECT_TRUE(base.erro().isEmpty()) << base.erro().toStdString();
    const QString arquivo = base.endereco();
    Banco b;
    EXPECT_TRUE(b.abre(arquivo, true).ok());
    EXPECT_TRUE(Esquema::cria(b).ok());
    // Department 10 is local with an LDUR_MIN of 12. The feed test relies on this to drop an 11 s
    // call from extension 2040.
    EXPECT_TRUE(b.executa(QStringLiteral(
                              "INSERT INTO tarsetor (SETOR, NOME, LOCAL, LDUR_MIN) VALUES (10, 'V', 1, 12)"))
                    .ok());
    EXPECT_TRUE(
        b.executa(QStringLiteral("INSERT INTO tarrams (RAMAL, NOME, SETOR) VALUES (2040, 'ANA', 10)")).ok());
    b.fecha();
    QFile ini(QDir(pasta).filePath(QStringLiteral("bilvora.ini")));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(arquivo.toUtf8() + "\n");
    return arquivo;
}

struct Execucao
{
    // Default before a run; roda always overwrites it with the child's exit code.
    int codigo = -1;
    QString saida;
    QString erros;
};

Execucao roda(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral(QUELTA_CLI_PATH), argumentos);
    // Waits up to 120 s, then reads the exit code and both output streams in one go.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Opens a new connection on each call, so rows committed by the child process are visible.
QList<QVariantList> todas(const QString& arquivo, const char* sql)
{
    Banco b;
    EXPECT_TRUE(b.abre(arquivo).ok());
    Registros r;
    EXPECT_TRUE(b.consulta(QString::fromLatin1(sql), {}, &r).ok());
    return r.linhas();
}

} // namespace

TEST(Feed, StoresTheSameRowsLiveAndInBulkAndCountsWhatItDropped)
{
    // The file holds two report header lines, six records and one empty line, 9 lines in all.
    // Stored: 08:12, 08:14, the incoming 08:16 and the last record. Dropped: the two headers, the
    // empty line, the 11 s call and the 5678 call.
    QByteArray arquivo =
        "QUELTA - BILHETAGEM\r\nDATA       HORA   RAMAL TRO NUMERO               DURACAO  S/E\r\n";
    arquivo += registroPadrao("03/11/26", "08:12", "2040", "001", "30311234", "00:02:10");
    arquivo +=
        registroPadrao("03/11/26", "08:13", "2040", "001", "30311235", "00:00:11"); // below the minimum
    arquivo += registroPadrao("03/11/26", "08:14", "3050", "002", "987654321", "00:01:00");
    arquivo += registroPadrao("03/11/26", "08:15", "3050", "002", "5678", "00:01:00"); // implausible number
    arquivo += registroPadrao("03/11/26", "08:16", "2040", "003", "01133334444", "00:00:30", "E");
    arquivo += "\r\n";
    // The last line has no line end: the file is complete, so it still counts.
    arquivo += registroPadrao("04/11/26", "23:59", "2040", "001", "0021551234567", "00:10:00").chopped(2);

    QTemporaryDir pasta;
    const QString fonte = pasta.filePath(QStringLiteral("coleta.bil"));
    {
        QFile f(fonte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(arquivo);
    }
    // resultados[modo][t]: modo 0 is live and 1 is --bulk; t picks chamsai, chament or tarrams.
    QList<QVariantList> resultados[2][3];
    for (int modo = 0; modo < 2; ++modo) {
        // Each mode gets its own home folder and database, so the two runs never share rows.
        const QString home = pasta.filePath(modo ? QStringLiteral("lote") : QStringLiteral("vivo"));
        ASSERT_TRUE(QDir().mkpath(home));
        const teste::BaseTeste base(home);
        const QString banco = preparaPasta(home, base);
        QStringList args = {QStringLiteral("feed"), QStringLiteral("--home"), home, fonte};
        if (modo)
            args.insert(1, QStringLiteral("--bulk"));
        const Execucao e = roda(args);
        ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
        // Both modes must print the same summary: 4 stored plus 5 dropped makes up the 9 lines.
        EXPECT_EQ(e.saida, QStringLiteral("9 lines, 4 stored, 5 dropped\n")) << e.erros.toStdString();
        resultados[modo][0] = todas(banco, "SELECT * FROM chamsai ORDER BY rowid");
        resultados[modo][1] = todas(banco, "SELECT * FROM chament ORDER BY rowid");
        resultados[modo][2] = todas(banco, "SELECT * FROM tarrams ORDER BY RAMAL");
        // The capture log holds the file as it was fed.
        QFile log(QDir(home).filePath(QStringLiteral("arqpabx.log")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // The log gains a \r\n after the unterminated last record, so it equals the input plus one
        // line end.
        EXPECT_EQ(log.readAll(), arquivo + "\r\n");
    }
    EXPECT_EQ(resultados[0][0].size(), 3);
    EXPECT_EQ(resultados[0][1].size(), 1);
    EXPECT_EQ(resultados[0][2].size(), 2); // 3050 registered by the recorder
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(resultados[0][t], resultados[1][t]) << t;
}

TEST(Feed, UsageErrorsAndAMissingFile)
{
    QTemporaryDir pasta;
    const teste::BaseTeste base(pasta.path());
    preparaPasta(pasta.path(), base);
    // No input file given: exit 2.
    EXPECT_EQ(roda({QStringLiteral("feed"), QStringLiteral("--home"), pasta.path()}).codigo, 2);
    const Execucao e = roda({QStringLiteral("feed"), QStringLiteral("--home"), pasta.path(),
                             pasta.filePath(QStringLiteral("nada.bil"))});
    // An input file that does not exist: exit 1, and stderr names the file.
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains(QStringLiteral("nada.bil")));
}

TEST(Collect, RunsThePortUntilTerminatedAndLogsThePanel)
{
    teste::ParPty pty;
    ASSERT_TRUE(pty.pronto());
    QTemporaryDir pasta;
    const teste::BaseTeste base(pasta.path());
    const QString banco = preparaPasta(pasta.path(), base);
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    // The collector's own settings store, away from the user's.
    amb.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(amb);
    // --port takes the pseudo-terminal device supplied by ParPty.
    p.start(QStringLiteral(QUELTA_CLI_PATH), {QStringLiteral("collect"), QStringLiteral("--home"),
                                              pasta.path(), QStringLiteral("--port"), pty.porta()});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray erros;
    // Each poll drains stderr into erros. The later wait appends to the same buffer, so the text
    // seen here is not lost.
    ASSERT_TRUE(teste::ParPty::espera(
        [&] {
            erros += p.readAllStandardError();
            // The record is written only after the collector reports the port as Aberta.
            return erros.contains("Aberta");
        },
        10000))
        << erros.constData();
    ASSERT_TRUE(pty.escreve(registroPadrao("03/11/26", "08:12", "2040", "001", "30311234", "00:02:10")));
    ASSERT_TRUE(teste::ParPty::espera(
        [&] {
            erros += p.readAllStandardError();
            // The collector echoes each stored call as a panel line on stderr; this is the line
            // for the record just written.
            return erros.contains("Local: 2040  08:12 TRC:01 Tel: 30311234");
        },
        10000))
        << erros.constData();
    // After terminate, the test requires a normal exit, code 0 and one stored row.
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << erros.constData();
    EXPECT_EQ(todas(banco, "SELECT TELEFONE FROM chamsai").size(), 1);
}

TEST(CollectCli, BadNetworkOptionsAreUsageErrors)
{
    QTemporaryDir pasta;
    const teste::BaseTeste base(pasta.path());
    preparaPasta(pasta.path(), base);
    // Each case must end with exit 2 and the usage text: a --tcp address without a host, a port
    // above 65535, a non-numeric --listen, --tcp together with --listen or --port, --tcp with
    // --idle, a negative --idle, and --listen with no value.
    const QStringList casos[] = {
        {QStringLiteral("--tcp"), QStringLiteral("9000")},
        {QStringLiteral("--tcp"), QStringLiteral("pabx:70000")},
        {QStringLiteral("--listen"), QStringLiteral("x")},
        {QStringLiteral("--tcp"), QStringLiteral("pabx:9000"), QStringLiteral("--listen"), QStringLiteral("9000")},
        {QStringLiteral("--tcp"), QStringLiteral("pabx:9000"), QStringLiteral("--port"), QStringLiteral("/dev/null")},
        {QStringLiteral("--tcp"), QStringLiteral("pabx:9000"), QStringLiteral("--idle"), QStringLiteral("30")},
        {QStringLiteral("--listen"), QStringLiteral("9000"), QStringLiteral("--idle"), QStringLiteral("-1")},
        {QStringLiteral("--listen")},
    };
    for (const QStringList& caso : casos) {
        QProcess p;
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        // Every run gets the same private settings folder, kept apart from the user's own.
        amb.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(amb);
        p.start(QStringLiteral(QUELTA_CLI_PATH),
                QStringList{QStringLiteral("collect"), QStringLiteral("--home"), pasta.path()} + caso);
        // The option list is printed with any failure, so the case that failed is named.
        ASSERT_TRUE(p.waitForFinished(20000)) << caso.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(p.exitCode(), 2) << caso.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(p.readAllStandardError().contains("uso: quelta-cli collect")) << caso.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(CollectCli, ListensStoresABurstAndStopsOnSigterm)
{
    QTemporaryDir pasta;
    const teste::BaseTeste base(pasta.path());
    const QString banco = preparaPasta(pasta.path(), base);
    quint16 porta = 0;
    {
        // Listening on port 0 lets the system pick a free port. The server closes at the end of
        // the block, leaving that port for the collector.
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
        porta = livre.serverPort();
    }
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(amb);
    p.start(QStringLiteral(QUELTA_CLI_PATH), {QStringLiteral("collect"), QStringLiteral("--home"), pasta.path(),
                                              QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(porta)});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray erros;
    auto espera = [&](const QByteArray& texto) {
        return teste::ParPty::espera(
            [&] {
                erros += p.readAllStandardError();
                return erros.contains(texto);
            },
            60000);
    };
    // The collector prints this once its listener is up; the socket connects only after that.
    ASSERT_TRUE(espera("Aguardando conexão")) << erros.constData();
    // A burst in one go, cut wherever the network cuts it.
    constexpr int N = 600;
    QByteArray rajada;
    for (int i = 0; i < N; ++i) {
        // i runs from 0 to 599, giving times from 08:00 to 17:59. For example, i = 599 gives 8 +
        // 599/60 = 17 and 599 % 60 = 59.
        const QByteArray hora = QByteArray::number(8 + i / 60).rightJustified(2, '0') + ':'
                                + QByteArray::number(i % 60).rightJustified(2, '0');
        // The numbers run from 30311000 to 30311599 and are all distinct. The wait below looks for
        // the last one.
        const QByteArray numero = "3031" + QByteArray::number(1000 + i);
        rajada += registroPadrao("03/11/26", hora.constData(), "2040", "001", numero.constData(), "00:02:10");
    }
    QTcpSocket pabx;
    pabx.connectToHost(QHostAddress::LocalHost, porta);
    ASSERT_TRUE(pabx.waitForConnected(10000));
    // All 600 records go out in a single write, so the collector receives them in whatever chunks
    // TCP delivers.
    pabx.write(rajada);
    ASSERT_TRUE(pabx.waitForBytesWritten(30000));
    pabx.disconnectFromHost();
    // On failure only the last 2000 characters of stderr are printed, because the echo of 600
    // calls is long.
    ASSERT_TRUE(espera("Tel: 30311599")) << erros.right(2000).constData();
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(40000));
    // Collects what the collector wrote while stopping, which is where its final count is
    // expected.
    erros += p.readAllStandardError();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << erros.right(2000).constData();
    EXPECT_TRUE(erros.contains(QByteArray::number(N) + " chamadas gravadas")) << erros.right(2000).constData();
    EXPECT_EQ(todas(banco, "SELECT TELEFONE FROM chamsai").size(), N);
}
