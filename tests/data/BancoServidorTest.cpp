#include "data/ConjuntoEditavel.h"
#include "data/Money.h"
#include "support/BancoTeste.h"

#include <QSqlQuery>
#include <QThread>

using namespace quelta;

// What only a database server does: connections it drops, commits it is asked
// about. Runs in the PostgreSQL run only.
class BancoServidor : public teste::BancoTeste
{
protected:
    qint64 pid(Banco::Conexao c)
    {
        QVariant v;
        EXPECT_TRUE(banco.escalar(QStringLiteral("SELECT pg_backend_pid()"), {}, &v, c).ok());
        return v.toLongLong();
    }

    // The server ends both connections, as a restart or an administrator does.
    void derruba()
    {
        const qint64 principal = pid(Banco::Conexao::Principal);
        const qint64 chamadas = pid(Banco::Conexao::Chamadas);
        Banco admin;
        ASSERT_TRUE(admin.abre(qEnvironmentVariable("QUELTA_TESTE_POSTGRES")).ok());
        for (qint64 p : {principal, chamadas})
            ASSERT_TRUE(admin.executa(QStringLiteral("SELECT pg_terminate_backend(?)"), {p}).ok());
        for (int i = 0; i < 100; ++i) {
            QVariant n;
            ASSERT_TRUE(admin.escalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid IN (?, ?)"),
                                      {principal, chamadas}, &n)
                            .ok());
            if (n.toInt() == 0)
                return;
            QThread::msleep(20);
        }
        FAIL() << "the connections were not ended";
    }
};

TEST_F(BancoServidor, ADroppedConnectionIsOpenedAgainBeforeTheNextStatement)
{
    sql(QStringLiteral("INSERT INTO tarfer (DIA, MES, NOME) VALUES (1, 1, 'ANO NOVO')"));
    QSqlQuery* q = banco.preparada(QStringLiteral("SELECT NOME FROM tarfer WHERE DIA = ?"), nullptr,
                                   Banco::Conexao::Chamadas);
    ASSERT_NE(q, nullptr);
    const qint64 antes = pid(Banco::Conexao::Principal);
    ASSERT_NO_FATAL_FAILURE(derruba());

    // A read, a statement kept for the hot path, a write in a transaction and an
    // updatable set: each on a new connection, none failing.
    EXPECT_TRUE(banco.disponivel());
    QVariant nome;
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT NOME FROM tarfer"), {}, &nome).ok());
    EXPECT_EQ(nome.toString(), QStringLiteral("ANO NOVO"));
    EXPECT_NE(pid(Banco::Conexao::Principal), antes);

    ASSERT_NO_FATAL_FAILURE(derruba());
    q = banco.preparada(QStringLiteral("SELECT NOME FROM tarfer WHERE DIA = ?"), nullptr, Banco::Conexao::Chamadas);
    ASSERT_NE(q, nullptr);
    q->addBindValue(1);
    ASSERT_TRUE(q->exec());
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).toString(), QStringLiteral("ANO NOVO"));
    q->finish();

    ASSERT_NO_FATAL_FAILURE(derruba());
    {
        Transacao t(banco, Banco::Conexao::Chamadas);
        ASSERT_TRUE(t.iniciada());
        ASSERT_TRUE(banco
                        .executa(QStringLiteral("INSERT INTO chamsai (RAMAL, DATA, CUSTO) VALUES (?, ?, ?)"),
                                 {2040, QStringLiteral("2026-11-03"), 1.35}, nullptr, Banco::Conexao::Chamadas)
                        .ok());
        ASSERT_TRUE(t.confirma().ok());
    }
    ASSERT_NO_FATAL_FAILURE(derruba());
    Registros r;
    ASSERT_TRUE(banco.consulta(QStringLiteral("SELECT RAMAL, DATA, CUSTO FROM chamsai"), {}, &r).ok());
    ASSERT_EQ(r.contagem(), 1);
    EXPECT_EQ(r.valor(0, QStringLiteral("DATA")).toString(), QStringLiteral("2026-11-03"));
    EXPECT_EQ(Money::fromVariant(r.valor(0, QStringLiteral("CUSTO"))).toString(), QStringLiteral("1.3500"));
}

// A transaction cut off by a lost connection is rolled back, never half
// stored, and the connection is whole again for the next one.
TEST_F(BancoServidor, ATransactionCutOffByTheServerStoresNothing)
{
    {
        Transacao t(banco, Banco::Conexao::Chamadas);
        ASSERT_TRUE(t.iniciada());
        ASSERT_TRUE(banco
                        .executa(QStringLiteral("INSERT INTO chamsai (RAMAL) VALUES (1)"), {}, nullptr,
                                 Banco::Conexao::Chamadas)
                        .ok());
        ASSERT_NO_FATAL_FAILURE(derruba());
        EXPECT_FALSE(banco
                         .executa(QStringLiteral("INSERT INTO chamsai (RAMAL) VALUES (2)"), {}, nullptr,
                                  Banco::Conexao::Chamadas)
                         .ok());
        EXPECT_FALSE(t.confirma().ok());
    }
    EXPECT_FALSE(banco.emTransacao(Banco::Conexao::Chamadas));
    {
        Transacao t(banco, Banco::Conexao::Chamadas);
        ASSERT_TRUE(t.iniciada());
        ASSERT_TRUE(banco
                        .executa(QStringLiteral("INSERT INTO chamsai (RAMAL) VALUES (3)"), {}, nullptr,
                                 Banco::Conexao::Chamadas)
                        .ok());
        ASSERT_TRUE(t.confirma().ok());
    }
    Registros r;
    ASSERT_TRUE(banco.consulta(QStringLiteral("SELECT RAMAL FROM chamsai"), {}, &r).ok());
    ASSERT_EQ(r.contagem(), 1);
    EXPECT_EQ(r.valor(0, 0).toInt(), 3);
}

// The look-up a recorder makes after a commit whose answer it never got.
TEST_F(BancoServidor, ACommitIsLookedUpByItsTransaction)
{
    QString confirmada;
    {
        Transacao t(banco, Banco::Conexao::Chamadas);
        ASSERT_TRUE(banco
                        .executa(QStringLiteral("INSERT INTO chamsai (RAMAL) VALUES (1)"), {}, nullptr,
                                 Banco::Conexao::Chamadas)
                        .ok());
        ASSERT_TRUE(t.confirma().ok());
        confirmada = t.identificador();
    }
    QString desfeita;
    {
        Transacao t(banco, Banco::Conexao::Chamadas);
        ASSERT_TRUE(banco
                        .executa(QStringLiteral("INSERT INTO chamsai (RAMAL) VALUES (2)"), {}, nullptr,
                                 Banco::Conexao::Chamadas)
                        .ok());
        QVariant id;
        ASSERT_TRUE(banco
                        .escalar(QStringLiteral("SELECT CAST(pg_current_xact_id() AS text)"), {}, &id,
                                 Banco::Conexao::Chamadas)
                        .ok());
        desfeita = id.toString();
    }
    ASSERT_FALSE(confirmada.isEmpty());
    ASSERT_NO_FATAL_FAILURE(derruba());
    bool sim = false;
    ASSERT_TRUE(banco.transacaoConfirmada(confirmada, &sim).ok());
    EXPECT_TRUE(sim);
    ASSERT_TRUE(banco.transacaoConfirmada(desfeita, &sim).ok());
    EXPECT_FALSE(sim);
}

// Money and rates are exact numbers on the server: a sum of many prices is
// the sum of the prices, not of their nearest binary fractions.
TEST_F(BancoServidor, MoneyAndRatesAreStoredAsExactDecimals)
{
    for (int i = 0; i < 1000; ++i)
        sql(QStringLiteral("INSERT INTO chamsai (RAMAL, CUSTO) VALUES (?, ?)"), {i, 0.1});
    sql(QStringLiteral("INSERT INTO tartaxas (TX_DEGRAU, TX_FATOR) VALUES (?, ?)"), {1, 0.123456789});
    QVariant soma;
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT CAST(sum(CUSTO) AS text) FROM chamsai"), {}, &soma).ok());
    EXPECT_EQ(soma.toString(), QStringLiteral("100.0000"));
    QVariant fator;
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT CAST(TX_FATOR * 3 AS text) FROM tartaxas"), {}, &fator).ok());
    EXPECT_EQ(fator.toString(), QStringLiteral("0.370370367"));
    // A price with more places than money holds is rounded to its four.
    sql(QStringLiteral("UPDATE chamsai SET CUSTO = ? WHERE RAMAL = 0"), {1.23456});
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT CAST(CUSTO AS text) FROM chamsai WHERE RAMAL = 0"), {}, &soma)
                    .ok());
    EXPECT_EQ(soma.toString(), QStringLiteral("1.2346"));
}
