#include "capture/CapturaTeste.h"
#include "data/Instalacao.h"
#include "support/ParPty.h"
#include "support/ProcessoCli.h"
#include "support/TravaEscrita.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <memory>
#include <vector>

using namespace quelta;
using quelta::teste::ParPty;
using quelta::teste::Processo;
using quelta::teste::registroPadrao;

namespace {

// Another workstation: its own program folder, whose bilvora.ini names the same database.
QString outraEstacao(const QString& pasta, const QString& endereco)
{
    EXPECT_TRUE(QDir().mkpath(pasta));
    QFile ini(QDir(pasta).filePath(QStringLiteral("bilvora.ini")));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(endereco.toUtf8() + "\n");
    return pasta;
}

} // namespace

class ConcorrenciaTest : public teste::CapturaTeste
{
protected:
    qint64 conta(const QString& sql)
    {
        QVariant n;
        EXPECT_TRUE(ambiente->banco().escalar(sql, {}, &n).ok());
        return n.toLongLong();
    }
};

// A long recalculation or a backup elsewhere holds the database for writing:
// the collector still opens, takes the calls and stores them once it can.
TEST_F(ConcorrenciaTest, ACollectorStartsAndQueuesWhileAnotherProgramWrites)
{
    const QString coleta = pasta.filePath(QStringLiteral("coleta.bil"));
    {
        QFile f(coleta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(registroPadrao("03/11/26", "08:12", "2040", "001", "30311234", "00:02:10"));
        f.write(registroPadrao("03/11/26", "08:13", "3050", "002", "30311235", "00:01:00"));
    }
    teste::TravaEscrita trava(ambiente->arquivoBanco());
    ASSERT_TRUE(trava.ok());
    Processo feed({QStringLiteral("feed"), QStringLiteral("--home"), pasta.path(), coleta},
                  pasta.filePath(QStringLiteral("config")));
    // Opened, read both records, and waits behind the other program instead of failing.
    ASSERT_TRUE(feed.mostra("aguardando para gravar 2 chamadas")) << feed.erros().constData();
    EXPECT_TRUE(feed.rodando());
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM chamsai")), 0);
    trava.solta();
    ASSERT_EQ(feed.termina(), 0) << feed.erros().constData();
    EXPECT_EQ(feed.saida(), QByteArray("2 lines, 2 stored, 0 dropped\n"));
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM chamsai")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM tarrams WHERE RAMAL = 3050")), 1);
}

// Two collectors and the desktop program's capture session, each on its own
// line, record into one database at once: every call is stored, and only once;
// an extension new to all of them is registered once.
TEST_F(ConcorrenciaTest, TwoCollectorsAndTheDesktopStoreEveryCallOnce)
{
    ParPty local;
    ASSERT_TRUE(local.pronto());
    captura::ArmazemSerial(settings).grava({QStringLiteral("9600,n,8,1"), local.porta(), QStringLiteral("0"), false});
    ASSERT_TRUE(captura->carrega());
    ASSERT_FALSE(captura->falhaPorta()) << captura->erroPorta().toStdString();

    std::vector<std::unique_ptr<ParPty>> linhas;
    std::vector<std::unique_ptr<Processo>> coletores;
    for (int i = 0; i < 2; ++i) {
        linhas.push_back(std::make_unique<ParPty>());
        ASSERT_TRUE(linhas.back()->pronto());
        const QString home = outraEstacao(pasta.filePath(QStringLiteral("estacao%1").arg(i)), ambiente->arquivoBanco());
        coletores.push_back(std::make_unique<Processo>(
            QStringList{QStringLiteral("collect"), QStringLiteral("--home"), home, QStringLiteral("--port"),
                        linhas.back()->porta()},
            home + QStringLiteral("/config")));
    }
    for (auto& c : coletores)
        ASSERT_TRUE(c->mostra("Aberta")) << c->erros().constData();

    constexpr int PorLinha = 10;
    for (int n = 0; n < PorLinha; ++n) {
        const QByteArray hora = QStringLiteral("09:%1").arg(n, 2, 10, QLatin1Char('0')).toLatin1();
        for (int l = 0; l < 3; ++l) {
            // Extension 3050 is registered nowhere: the first call of any station registers it.
            const QByteArray numero = QStringLiteral("303%1%2").arg(l).arg(n, 4, 10, QLatin1Char('0')).toLatin1();
            const QByteArray r = registroPadrao("03/11/26", hora.constData(), n % 2 ? "3050" : "2040", "001",
                                                numero.constData(), "00:01:00");
            ASSERT_TRUE(l == 2 ? local.escreve(r) : linhas.at(l)->escreve(r));
        }
    }
    ASSERT_TRUE(ParPty::espera(
        [&] {
            captura->temporizador().tique();
            return conta(QStringLiteral("SELECT count(*) FROM chamsai")) == 3 * PorLinha;
        },
        60000))
        << conta(QStringLiteral("SELECT count(*) FROM chamsai"));
    for (auto& c : coletores)
        EXPECT_EQ(c->encerra(), 0) << c->erros().constData();
    captura->fila().esvazia(5);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM chamsai")), 3 * PorLinha);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(DISTINCT TELEFONE) FROM chamsai")), 3 * PorLinha);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM tarrams WHERE RAMAL = 3050")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM chamsai WHERE RAMAL = 2040 AND SETOR = 10")), 3 * PorLinha / 2);
}
