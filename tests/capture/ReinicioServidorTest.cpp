/*
 * Runs the command-line collector against a PostgreSQL server that the test stops and starts while
 * the collector is running, and checks that every call read from a pseudo-terminal line is stored
 * exactly once. ServidorProprio drives a shell script that starts, stops and restarts the server,
 * and conta reads counts through Banco. The test then goes through init, seeding, collect, outage
 * and recovery in that order, and asserts each step before it starts the next.
 */
#include "capture/CapturaTeste.h"
#include "support/ParPty.h"

#include <QCoreApplication>
#include <QProcess>

using namespace quelta;
using quelta::teste::ParPty;
using quelta::teste::registroPadrao;

namespace {

// A PostgreSQL server of the test's own, which it can stop and start again
// without disturbing the other tests' server.
class ServidorProprio
{
public:
    ServidorProprio()
        : m_pasta(QStringLiteral("/tmp/quelta-pg-reinicio-%1").arg(QCoreApplication::applicationPid()))
    {
        QProcess p;
        // The server lives in a folder named after this process's id, so concurrent runs don't
        // share a folder. The script's stdout carries the connection URI and its stderr carries
        // diagnostics.
        p.start(QStringLiteral("bash"), {script(), QStringLiteral("inicia"), m_pasta, QStringLiteral("rapido")});
        p.waitForFinished(180000);
        m_erro = QString::fromLocal8Bit(p.readAllStandardError());
        // Only a normal exit with code 0 sets the URI. On any failure the URI stays empty, which
        // the test treats as a setup failure and reports with the captured stderr.
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            m_uri = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    // This runs even when an ASSERT ends the test early, so the script's stop action is always
    // issued for this folder.
    ~ServidorProprio() { roda(QStringLiteral("para")); }

    const QString& uri() const { return m_uri; }
    const QString& erro() const { return m_erro; }
    bool desliga() { return roda(QStringLiteral("desliga")); }
    bool liga() { return roda(QStringLiteral("liga")); }

private:
    static QString script() { return QStringLiteral(QUELTA_SOURCE_DIR "/scripts/pg-teste"); }
    bool roda(const QString& acao)
    {
        QProcess p;
        p.start(QStringLiteral("bash"), {script(), acao, m_pasta});
        // Returns false if the script runs past two minutes, crashes or exits non-zero; the test
        // asserts on this both when it stops and when it restarts the server.
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString m_pasta;
    QString m_uri;
    QString m_erro;
};

qint64 conta(const QString& uri, const QString& sql)
{
    Banco b;
    if (!b.abre(uri).ok())
        return -1;
    QVariant n;
    // -1 stands for an unreachable server or a failed query, so it never equals a real count.
    // While the server is down, polling on a count keeps failing instead of reading zero.
    return b.escalar(sql, {}, &n).ok() ? n.toLongLong() : -1;
}

} // namespace

// The database server restarts while a collector runs: calls that arrive
// while it is down wait (unpriced, in order), and once it is back they are
// priced with the real tables and stored, each once, by a collector that
// reconnected by itself.
TEST(ConcorrenciaServidor, ACollectorRidesOutAServerRestart)
{
    ServidorProprio servidor;
    ASSERT_FALSE(servidor.uri().isEmpty()) << servidor.erro().toStdString();
    QTemporaryDir pasta;
    const QString home = pasta.filePath(QStringLiteral("estacao"));
    QProcess init;
    init.start(QStringLiteral(QUELTA_CLI_PATH),
               {QStringLiteral("init"), QStringLiteral("--home"), home, QStringLiteral("--database"), servidor.uri()});
    ASSERT_TRUE(init.waitForFinished(120000));
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().constData();
    {
        Banco b;
        ASSERT_TRUE(b.abre(servidor.uri()).ok());
        // Department 10 and extension 2040 give the calls written below a department to be priced
        // with, which the final SETOR check relies on.
        ASSERT_TRUE(b.executa(QStringLiteral("INSERT INTO tarsetor (SETOR, NOME) VALUES (10, 'VENDAS')")).ok());
        ASSERT_TRUE(
            b.executa(QStringLiteral("INSERT INTO tarrams (RAMAL, NOME, SETOR) VALUES (2040, 'ANA', 10)")).ok());
    }

    ParPty pty;
    ASSERT_TRUE(pty.pronto());
    QProcess coletor;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    // Pointing XDG_CONFIG_HOME into the temporary folder keeps the collector's settings inside the
    // test's own folder.
    amb.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta.filePath(QStringLiteral("config")));
    coletor.setProcessEnvironment(amb);
    coletor.start(QStringLiteral(QUELTA_CLI_PATH),
                  {QStringLiteral("collect"), QStringLiteral("--home"), home, QStringLiteral("--port"), pty.porta()});
    QByteArray erros;
    auto mostrou = [&](const char* texto) {
        return ParPty::espera(
            [&] {
                // readAllStandardError drains the pipe, so output is appended to erros to keep
                // everything seen so far for later failure messages.
                erros += coletor.readAllStandardError();
                return erros.contains(texto);
            },
            20000);
    };
    // The collector reports the opened port on stderr, and records are written only after that.
    ASSERT_TRUE(mostrou("Aberta")) << erros.constData();
    auto registro = [](int n) {
        // For n = 2 this gives hour 10:02 and number 30310002, so each call has a distinct number
        // that the DISTINCT count at the end can tell apart.
        const QByteArray hora = QStringLiteral("10:%1").arg(n, 2, 10, QLatin1Char('0')).toLatin1();
        const QByteArray numero = QStringLiteral("3031%1").arg(n, 4, 10, QLatin1Char('0')).toLatin1();
        return registroPadrao("03/11/26", hora.constData(), "2040", "001", numero.constData(), "00:01:00");
    };
    const QString sqlConta = QStringLiteral("SELECT count(*) FROM chamsai");
    auto armazenadas = [&](qint64 n) { return ParPty::espera([&] { return conta(servidor.uri(), sqlConta) == n; }, 30000); };

    ASSERT_TRUE(pty.escreve(registro(1)));
    ASSERT_TRUE(armazenadas(1));

    // From here conta returns -1, so records 2 and 3 can only be held by the collector, not
    // stored.
    ASSERT_TRUE(servidor.desliga());
    ASSERT_TRUE(pty.escreve(registro(2)));
    ASSERT_TRUE(pty.escreve(registro(3)));
    // Received and waiting: the collector goes on running without its database.
    ParPty::espera(
        [&] {
            erros += coletor.readAllStandardError();
            return coletor.state() != QProcess::Running;
        },
        2000);
    // The two-second wait above ends early only if the collector exits. Its result is ignored and
    // the state is checked here instead, with stderr drained while it waits.
    EXPECT_EQ(coletor.state(), QProcess::Running) << erros.constData();

    ASSERT_TRUE(servidor.liga());
    // Reaching 3 with no new record written proves the held calls were stored once the collector
    // reconnected on its own.
    ASSERT_TRUE(armazenadas(3)) << erros.constData();
    ASSERT_TRUE(pty.escreve(registro(4)));
    ASSERT_TRUE(armazenadas(4)) << erros.constData();

    coletor.terminate();
    ASSERT_TRUE(coletor.waitForFinished(60000));
    EXPECT_EQ(coletor.exitCode(), 0) << erros.constData() << coletor.readAllStandardError().constData();
    // Four distinct numbers across four rows mean no call was stored twice or dropped.
    EXPECT_EQ(conta(servidor.uri(), QStringLiteral("SELECT count(DISTINCT TELEFONE) FROM chamsai")), 4);
    // Priced with the extension's department, though two of them came while the server was away.
    EXPECT_EQ(conta(servidor.uri(), QStringLiteral("SELECT count(*) FROM chamsai WHERE SETOR = 10")), 4);
    // The extension table still holds only its single seeded row after the run.
    EXPECT_EQ(conta(servidor.uri(), QStringLiteral("SELECT count(*) FROM tarrams")), 1);
}
