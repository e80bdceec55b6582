#include "capture/CapturaTeste.h"
#include "support/ParPty.h"
#include "support/ProcessoCli.h"
#include "support/TravaEscrita.h"

#include <QThread>

#include <memory>
#include <random>

using namespace quelta;
using quelta::teste::ParPty;
using quelta::teste::Processo;
using quelta::teste::registroPadrao;

// The collector killed (SIGKILL) between receiving calls and storing them,
// then started again: every call is stored, and only once.
class SpoolColetorTest : public teste::CapturaTeste
{
protected:
    // A killed collector takes its line down with it: a restart gets a line of its own.
    std::unique_ptr<Processo> coletor(ParPty& linha)
    {
        EXPECT_TRUE(linha.pronto());
        auto p = std::make_unique<Processo>(
            QStringList{QStringLiteral("collect"), QStringLiteral("--home"), pasta.path(), QStringLiteral("--port"),
                        linha.porta()},
            pasta.filePath(QStringLiteral("config")));
        EXPECT_TRUE(p->mostra("Aberta")) << p->erros().constData();
        return p;
    }

    // `quantas` calls with numbers from `primeiro` on, while the database is
    // held by another program; true once the collector has all of them waiting.
    bool recebeComBancoPreso(Processo& c, ParPty& linha, int primeiro, int quantas)
    {
        for (int i = primeiro; i < primeiro + quantas; ++i) {
            const QByteArray numero = QByteArray::number(30310000 + i);
            const QByteArray hora = QStringLiteral("%1:%2")
                                        .arg(8 + i / 60, 2, 10, QLatin1Char('0'))
                                        .arg(i % 60, 2, 10, QLatin1Char('0'))
                                        .toLatin1();
            if (!linha.escreve(registroPadrao("03/11/26", hora.constData(), i % 3 ? "2040" : "3999", "001",
                                            numero.constData(), "00:01:00")))
                return false;
        }
        const QByteArray texto = QByteArray::number(quantas) + " chamadas aguardando";
        return c.mostra(texto.constData(), 60000);
    }

    qint64 conta(const QString& sql)
    {
        QVariant n;
        EXPECT_TRUE(ambiente->banco().escalar(sql, {}, &n).ok());
        return n.toLongLong();
    }

    bool esperaGravadas(qint64 total)
    {
        return ParPty::espera([&] { return conta(QStringLiteral("SELECT count(*) FROM chamsai")) >= total; }, 60000);
    }

    void confereUmaVezCada(qint64 total)
    {
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM chamsai")), total);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(DISTINCT TELEFONE) FROM chamsai")), total);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM tarrams WHERE RAMAL = 3999")), 1);
    }
};

TEST_F(SpoolColetorTest, KilledWhileTheDatabaseIsHeldNothingIsLost)
{
    constexpr int Quantas = 5;
    {
        teste::TravaEscrita trava(ambiente->arquivoBanco());
        ASSERT_TRUE(trava.ok());
        ParPty pty;
        auto c = coletor(pty);
        ASSERT_TRUE(recebeComBancoPreso(*c, pty, 0, Quantas)) << c->erros().constData();
        c->mata();
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM chamsai")), 0);
    ParPty outra;
    auto c = coletor(outra);
    EXPECT_TRUE(c->mostra("5 chamadas de uma execução anterior")) << c->erros().constData();
    ASSERT_TRUE(esperaGravadas(Quantas)) << c->erros().constData();
    ASSERT_EQ(c->encerra(), 0) << c->erros().constData();
    confereUmaVezCada(Quantas);
    // And a further start stores nothing again.
    c.reset();
    ParPty terceira;
    auto d = coletor(terceira);
    ASSERT_EQ(d->encerra(), 0) << d->erros().constData();
    EXPECT_TRUE(d->erros().contains("0 chamadas gravadas")) << d->erros().constData();
    confereUmaVezCada(Quantas);
}

// Killed at random moments while a burst is being stored, and again while the
// next start stores what was left: a fixed seed keeps the moments repeatable.
TEST_F(SpoolColetorTest, KilledAtRandomMomentsWhileStoringEveryCallIsStoredOnce)
{
    std::mt19937 sorteio(21);
    std::uniform_int_distribution<int> antes(0, 1500);
    std::uniform_int_distribution<int> depois(0, 400);
    constexpr int PorRodada = 20;
    int total = 0;
    for (int rodada = 0; rodada < 4; ++rodada) {
        SCOPED_TRACE(rodada);
        ParPty linha;
        auto c = coletor(linha);
        {
            teste::TravaEscrita trava(ambiente->arquivoBanco());
            ASSERT_TRUE(trava.ok());
            ASSERT_TRUE(recebeComBancoPreso(*c, linha, total, PorRodada)) << c->erros().constData();
        }
        total += PorRodada;
        // The next tick stores the burst: the kill lands before, during or after it.
        QThread::msleep(antes(sorteio));
        c->mata();
        ParPty segunda;
        auto d = coletor(segunda);
        QThread::msleep(depois(sorteio));
        d->mata();
        ParPty terceira;
        auto e = coletor(terceira);
        ASSERT_TRUE(esperaGravadas(total)) << e->erros().constData();
        ASSERT_EQ(e->encerra(), 0) << e->erros().constData();
        confereUmaVezCada(total);
    }
}
