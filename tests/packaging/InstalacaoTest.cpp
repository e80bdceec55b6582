/*
 * Checks the Linux packaging by running real tools. systemd-analyze verifies the collector's
 * template unit, and cmake --install lays the build out under a temporary prefix. Each tool runs
 * with merged output, so a failure prints what the tool said. The tests need QUELTA_SOURCE_DIR,
 * QUELTA_BINARY_DIR and QUELTA_CLI_PATH from the build, and the install test needs a finished
 * build.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An unreadable file gives an empty array, so the contains checks fail instead of the test
// crashing.
QByteArray le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The collector's unit passes systemd's own check, with an instance naming a folder.
TEST(Instalacao, CollectorUnitVerifies)
{
    QByteArray unidade = le(QStringLiteral(QUELTA_SOURCE_DIR "/packaging/quelta-collect@.service"));
    ASSERT_TRUE(unidade.contains("ExecStart=/usr/bin/quelta-cli collect --home %f"));
    // Points ExecStart at the freshly built CLI, so verify checks that binary rather than an
    // installed one.
    unidade.replace("/usr/bin/quelta-cli", QByteArray(QUELTA_CLI_PATH));
    QTemporaryDir pasta;
    // The instance name after @ gives %f something to expand.
    const QString arquivo = pasta.filePath(QStringLiteral("quelta-collect@srv-quelta-central.service"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(unidade);
    f.close();
    QProcess p;
    // Warnings go to stderr, so the channels are merged for the file-name check below.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("systemd-analyze"), {QStringLiteral("verify"), arquivo});
    // Fails here rather than at the exit code when the tool is not installed.
    ASSERT_TRUE(p.waitForStarted()) << "systemd-analyze is missing (scripts/bootstrap installs systemd)";
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray saida = p.readAll();
    EXPECT_EQ(p.exitCode(), 0) << saida.constData();
    // Unknown keys and bad values are only warnings: none is accepted either.
    EXPECT_FALSE(saida.contains(arquivo.toUtf8())) << saida.constData();
}

// `cmake --install` under a prefix puts every piece in its FHS place.
TEST(Instalacao, InstallsUnderAPrefix)
{
    QTemporaryDir prefixo;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Installs the existing build without rebuilding it; the install may take up to two minutes.
    p.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(QUELTA_BINARY_DIR),
                                      QStringLiteral("--prefix"), prefixo.path()});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().constData();
    const QFileInfo cli(prefixo.filePath(QStringLiteral("bin/quelta-cli")));
    EXPECT_TRUE(cli.isFile() && cli.isExecutable());
    const QByteArray unidade = le(prefixo.filePath(QStringLiteral("lib/systemd/system/quelta-collect@.service")));
    // The installed unit must still run the CLI with the instance's path.
    EXPECT_TRUE(unidade.contains("/bin/quelta-cli collect --home %f")) << unidade.constData();
    // The desktop pieces are checked only when the GUI binary was built.
    if (QFile::exists(QStringLiteral(QUELTA_BINARY_DIR "/src/quelta"))) {
        EXPECT_TRUE(QFileInfo(prefixo.filePath(QStringLiteral("bin/quelta"))).isExecutable());
        EXPECT_TRUE(le(prefixo.filePath(QStringLiteral("share/applications/quelta.desktop"))).contains("Exec=quelta"));
        EXPECT_TRUE(QFile::exists(prefixo.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/quelta.svg"))));
    }
}
