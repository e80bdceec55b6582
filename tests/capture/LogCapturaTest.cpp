#include "capture/LogCaptura.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta;
using namespace quelta::captura;

namespace {

// A device whose first `falhas` writes fail, as a full disk would, then
// writes into `destino`.
class DispositivoFalho : public QIODevice
{
public:
    DispositivoFalho(QByteArray* destino, int falhas) : m_destino(destino), m_falhas(falhas)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* dados, qint64 n) override
    {
        if (m_falhas > 0) {
            --m_falhas;
            setErrorString(QStringLiteral("disco cheio"));
            return -1;
        }
        m_destino->append(dados, n);
        return n;
    }

private:
    QByteArray* m_destino;
    int m_falhas;
};

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(LogCaptura, AppendsChunksAcrossReopeningAndSkipsWhenClosed)
{
    QTemporaryDir pasta;
    RelogioFixo relogio(QDateTime(QDate(2026, 12, 13), QTime(9, 5)));
    {
        QFile antigo(QDir(pasta.path()).filePath(QStringLiteral("arqpabx.log")));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("ontem\r\n");
    }
    LogCaptura log(pasta.path(), relogio);
    EXPECT_EQ(log.tituloPainel(), QStringLiteral("ZUMBREL - Quelta/IDC PC -"));
    ASSERT_TRUE(log.abre().isEmpty());
    EXPECT_EQ(log.tituloPainel(), QStringLiteral("ZUMBREL - Quelta/IDC PC - arqpabx.log"));
    log.escreve("linha 1\r\n");
    log.fecha();
    log.escreve("perdida no log\r\n");
    ASSERT_TRUE(log.abre().isEmpty());
    log.escreve(QByteArray("bin\xe1rio\r\n"));
    EXPECT_EQ(conteudo(log.caminho()), QByteArray("ontem\r\nlinha 1\r\nbin\xe1rio\r\n"));
}

// A passing failure (a full disk) is retried with the next chunk and at the
// tick, in order, and told when it starts and when it ends; the log stays open.
TEST(LogCaptura, ATransientWriteFailureIsRetriedAndTold)
{
    QTemporaryDir pasta;
    LogCaptura log(pasta.path());
    QStringList avisos;
    log.aviso = [&](const QString& t) { avisos << t; };
    ASSERT_TRUE(log.abre().isEmpty()); // the file exists, as it does in use
    QByteArray gravado;
    ASSERT_TRUE(log.abre(std::make_unique<DispositivoFalho>(&gravado, 3)).isEmpty());
    log.escreve("um\r\n");
    log.escreve("dois\r\n");
    EXPECT_TRUE(log.aberto());
    EXPECT_EQ(log.pendentes(), 10);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("será repetida"))) << avisos[0].toStdString();
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("disco cheio")));
    log.tenta(); // the third failure
    log.tenta();
    EXPECT_EQ(gravado, QByteArray("um\r\ndois\r\n"));
    EXPECT_EQ(log.pendentes(), 0);
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_TRUE(avisos[1].contains(QStringLiteral("voltou a ser gravado")));
    log.escreve("tres\r\n");
    EXPECT_EQ(gravado, QByteArray("um\r\ndois\r\ntres\r\n"));
    EXPECT_EQ(avisos.size(), 2);
}

// An access error (here the file made read-only) closes the log and keeps what
// the file held in a dated copy.
TEST(LogCaptura, AnAccessErrorClosesTheLogAndKeepsADatedCopy)
{
    QTemporaryDir pasta;
    RelogioFixo relogio(QDateTime(QDate(2026, 3, 7), QTime(14, 25, 40)));
    LogCaptura log(pasta.path(), relogio);
    QStringList avisos;
    log.aviso = [&](const QString& t) { avisos << t; };
    ASSERT_TRUE(log.abre().isEmpty());
    log.escreve("guardado\r\n");
    QByteArray gravado;
    ASSERT_TRUE(log.abre(std::make_unique<DispositivoFalho>(&gravado, 100)).isEmpty());
    ASSERT_TRUE(QFile::setPermissions(log.caminho(), QFileDevice::ReadOwner));
    log.escreve("falha\r\n");
    EXPECT_FALSE(log.aberto());
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("fechado")));
    EXPECT_EQ(LogCaptura::nomeCopia(relogio.agora()), QStringLiteral("arqlog07031425.log"));
    EXPECT_EQ(conteudo(QDir(pasta.path()).filePath(QStringLiteral("arqlog07031425.log"))),
              QByteArray("guardado\r\n"));
}

// The folder went away under an open log: nothing left to write to.
TEST(LogCaptura, AVanishedFolderClosesTheLog)
{
    QTemporaryDir base;
    const QString pasta = QDir(base.path()).filePath(QStringLiteral("programa"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    LogCaptura log(pasta);
    ASSERT_TRUE(log.abre().isEmpty());
    QByteArray gravado;
    ASSERT_TRUE(log.abre(std::make_unique<DispositivoFalho>(&gravado, 100)).isEmpty());
    ASSERT_TRUE(QDir(pasta).removeRecursively());
    log.escreve("perdido\r\n");
    EXPECT_FALSE(log.aberto());
}

TEST(LogCaptura, AnUnwritableFolderIsReportedAtOpening)
{
    LogCaptura log(QStringLiteral("/nonexistent/quelta"));
    EXPECT_FALSE(log.abre().isEmpty());
    EXPECT_FALSE(log.aberto());
}

// A log deleted or renamed under the open program (cleaned up by hand, rotated)
// is opened anew under its name: later chunks never go to a file nobody sees.
TEST(LogCaptura, ADeletedOrRenamedLogIsOpenedAnewUnderItsName)
{
    QTemporaryDir pasta;
    LogCaptura log(pasta.path());
    QStringList avisos;
    log.aviso = [&](const QString& t) { avisos << t; };
    ASSERT_TRUE(log.abre().isEmpty());
    log.escreve("um\r\n");

    ASSERT_TRUE(QFile::remove(log.caminho()));
    log.escreve("dois\r\n");
    EXPECT_TRUE(log.aberto());
    EXPECT_EQ(conteudo(log.caminho()), QByteArray("dois\r\n"));

    const QString girado = QDir(pasta.path()).filePath(QStringLiteral("arqpabx.1"));
    ASSERT_TRUE(QFile::rename(log.caminho(), girado));
    log.escreve("tres\r\n");
    log.escreve("quatro\r\n");
    EXPECT_EQ(conteudo(girado), QByteArray("dois\r\n"));
    EXPECT_EQ(conteudo(log.caminho()), QByteArray("tres\r\nquatro\r\n"));
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("um novo foi aberto")));
}

// The folder went away under the log this class opened: closed, nothing
// written into the removed file as if it were kept.
TEST(LogCaptura, AVanishedFolderUnderTheRealFileClosesTheLog)
{
    QTemporaryDir base;
    const QString pasta = QDir(base.path()).filePath(QStringLiteral("programa"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    LogCaptura log(pasta);
    ASSERT_TRUE(log.abre().isEmpty());
    log.escreve("um\r\n");
    ASSERT_TRUE(QDir(pasta).removeRecursively());
    log.escreve("dois\r\n");
    EXPECT_FALSE(log.aberto());
}
