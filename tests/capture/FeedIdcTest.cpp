/*
 * Runs the command-line feed --idc verb as a child process against a fresh database in a temporary
 * folder, then checks what it prints and what it stores. SetUp builds the database and the
 * bilvora.ini beside it. roda writes the input file, runs the verb and fills saida and erros.
 * linhas reads the resulting tables back over a new connection.
 */
#include "data/Banco.h"
#include "data/Esquema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta;

namespace {

class FeedIdc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir creates its folder on construction; if it is invalid, the database and the
        // ini have nowhere to go.
        ASSERT_TRUE(pasta.isValid());
        banco = pasta.filePath(QStringLiteral("Bilvora.mdb"));
        Banco b;
        ASSERT_TRUE(b.abre(banco, true).ok());
        ASSERT_TRUE(Esquema::cria(b).ok());
        QFile f(QStringLiteral(QUELTA_SOURCE_DIR "/tests/fixtures/tariff_referencia.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The reference tariff script is read from the source tree and run after Esquema::cria, in
        // a single executaScript call.
        ASSERT_TRUE(b.executaScript(QString::fromUtf8(f.readAll())).ok());
        // The expected numbers below depend on AREADDD '11': the incoming caller 11987654321 is
        // expected back as 0987654321.
        ASSERT_TRUE(b.executa(QStringLiteral("UPDATE config SET AREADDD = '11', MINTMP = 5")).ok());
        // The test's connection is closed before any child process opens the same file.
        b.fecha();
        QFile ini(pasta.filePath(QStringLiteral("bilvora.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The ini holds only the database path and a newline; roda passes the folder that contains
        // it as --home.
        ini.write(banco.toUtf8() + "\n");
    }

    // Runs the verb on `conteudo`; returns the exit code.
    int roda(const QByteArray& conteudo)
    {
        const QString arquivo = pasta.filePath(QStringLiteral("idc.txt"));
        QFile f(arquivo);
        // Truncate makes a second call in the same test replace the previous input instead of
        // appending to it.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        QProcess p;
        p.start(QStringLiteral(QUELTA_CLI_PATH), {QStringLiteral("feed"), QStringLiteral("--idc"),
                                                  QStringLiteral("--home"), pasta.path(), arquivo});
        // Waits up to 120 s; the exit code and both streams are read only after this.
        p.waitForFinished(120000);
        saida = QString::fromUtf8(p.readAllStandardOutput());
        erros = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }

    // Opens a new connection for each query, so it sees what the child process committed. The SQL
    // is taken as Latin-1.
    QList<QVariantList> linhas(const char* sql)
    {
        Banco b;
        EXPECT_TRUE(b.abre(banco).ok());
        Registros r;
        EXPECT_TRUE(b.consulta(QString::fromLatin1(sql), {}, &r).ok());
        return r.linhas();
    }

    QTemporaryDir pasta;
    QString banco;
    QString saida;
    QString erros;
};

// Line 1 dials 33334444 and hangs up after 60 s; line 2 is called from
// 11987654321, answers and talks 60 s; line 3's caller number arrives in two
// receptions and is not answered.
const QByteArray DiaCurto =
    "# um dia curto do identificador\n"
    "2026-12-14 08:00:00 80 D8\n"
    "\n"
    "2026-12-14 08:00:01 80DA33 80DA33 80DA33 80DA33 80DA34 80DA34 80DA34 80DA34\n"
    "2026-12-14 08:00:03 81C23030 3131 3938 3736 3534 3332 3120 2020 2020 2020 2020 2020\n"
    "2026-12-14 08:00:10 81 D2\n"
    "2026-12-14 08:01:00 80 C8\n"
    "2026-12-14 08:01:10 81 C8\r\n"
    "2026-12-14 23:59:59 82C2 3030 3231\n"
    "2026-12-15 00:00:01 33333333 34343434 2020 2020 2020 2020 2020 2020\n"
    "2026-12-15 00:00:30 82 D3\n";

TEST_F(FeedIdc, ReplaysADayAndStoresItsCalls)
{
    // The 9 receptions are the timestamped rows only: the comment row and the empty row are not
    // counted, and the row ending in \r\n still counts.
    ASSERT_EQ(roda(DiaCurto), 0) << erros.toStdString();
    EXPECT_EQ(saida, QStringLiteral("9 receptions, 3 calls stored\n"));
    const QList<QVariantList> sai =
        linhas("SELECT TELEFONE, DATA, HORA, DURACAO, TRONCO, ATENDIDA FROM chamsai");
    ASSERT_EQ(sai.size(), 1);
    EXPECT_EQ(sai[0], (QVariantList{QStringLiteral("33334444"), QStringLiteral("2026-12-14"),
                                    QStringLiteral("0800"), 60, 1, QStringLiteral("S")}));
    const QList<QVariantList> ent =
        linhas("SELECT TELEFONE, DATA, HORA, DURACAO, TRONCO, ATENDIDA, TIPO FROM chament ORDER BY TRONCO");
    ASSERT_EQ(ent.size(), 2);
    EXPECT_EQ(ent[0],
              (QVariantList{QStringLiteral("0987654321"), QStringLiteral("2026-12-14"),
                            QStringLiteral("0800"), 60, 2, QStringLiteral("S"), QStringLiteral("E")}));
    EXPECT_EQ(ent[1].mid(0, 6), (QVariantList{QStringLiteral("02133334444"), QStringLiteral("2026-12-15"),
                                              QStringLiteral("0000"), 0, 3, QStringLiteral("N")}));
    EXPECT_TRUE(ent[1].at(6).isNull());
}

TEST_F(FeedIdc, AMalformedFileIsRefusedWholeWithItsLineNumbers)
{
    const QByteArray arquivo = "2026-12-14 08:00:00 80 D8\n"
                               "2026-12-14 08:00:01 80DA3\n"
                               "2026-13-01 08:00:02 80DA33\n"
                               "2026-12-14 24:00:00 80\n"
                               "2026-12-14 08:00:05 80DG\n"
                               "2026-12-14 07:59:00 80C8\n"
                               "lixo\n"
                               "2026-12-14 08:01:00 80C8\n";
    // Rows 2 to 7 each carry something the verb must report, and each must be named in stderr.
    // Rows 1 and 8 are well formed and must not be named.
    EXPECT_EQ(roda(arquivo), 2);
    for (const int n : {2, 3, 4, 5, 6, 7})
        EXPECT_TRUE(erros.contains(QStringLiteral("linha %1:").arg(n))) << n << erros.toStdString();
    EXPECT_FALSE(erros.contains(QStringLiteral("linha 1:")));
    EXPECT_FALSE(erros.contains(QStringLiteral("linha 8:")));
    EXPECT_TRUE(saida.isEmpty());
    // Nothing is printed and nothing is stored, even though rows 1 and 8 are valid: one bad row
    // refuses the whole file.
    EXPECT_TRUE(linhas("SELECT * FROM chamsai").isEmpty());
}

} // namespace
