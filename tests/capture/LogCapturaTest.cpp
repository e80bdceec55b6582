#include "capture/LogCaptura.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta;
using namespace quelta::captura;

namespace {

// A device whose writes fail, as a disk that went away would.
class DispositivoFalho : public QIODevice
{
public:
    DispositivoFalho() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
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

TEST(LogCaptura, AFailedWriteClosesTheLogAndKeepsADatedCopy)
{
    QTemporaryDir pasta;
    RelogioFixo relogio(QDateTime(QDate(2026, 3, 7), QTime(14, 25, 40)));
    LogCaptura log(pasta.path(), relogio);
    ASSERT_TRUE(log.abre().isEmpty());
    log.escreve("guardado\r\n");
    ASSERT_TRUE(log.abre(std::make_unique<DispositivoFalho>()).isEmpty());
    log.escreve("falha\r\n");
    EXPECT_FALSE(log.aberto());
    EXPECT_EQ(LogCaptura::nomeCopia(relogio.agora()), QStringLiteral("arqlog07031425.log"));
    EXPECT_EQ(conteudo(QDir(pasta.path()).filePath(QStringLiteral("arqlog07031425.log"))),
              QByteArray("guardado\r\n"));
}

TEST(LogCaptura, AnUnwritableFolderIsReportedAtOpening)
{
    LogCaptura log(QStringLiteral("/nonexistent/quelta"));
    EXPECT_FALSE(log.abre().isEmpty());
    EXPECT_FALSE(log.aberto());
}
