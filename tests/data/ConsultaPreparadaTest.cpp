#include "data/ConsultaPreparada.h"
#include "support/BancoTeste.h"

#include <QDate>
#include <QTime>

using namespace quelta;

namespace {

class ConsultaPreparadaTest : public teste::BancoTeste
{
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // No declared type: SQLite keeps each value in the storage class it was bound with.
        sql(QStringLiteral("CREATE TABLE prova (n INTEGER PRIMARY KEY, v)"));
    }

    // Both rows as the driver reads them and as the handle reads them.
    void leAmbos(QVariantList* peloDriver, QVariantList* peloHandle)
    {
        Registros r;
        ASSERT_TRUE(banco.consulta(QStringLiteral("SELECT v, typeof(v) FROM prova ORDER BY n"), {}, &r).ok());
        for (const QVariantList& l : r.linhas())
            *peloDriver << l;
        ConsultaPreparada q = ConsultaPreparada::prepara(banco, QStringLiteral("SELECT v, typeof(v) FROM prova ORDER BY n"));
        ASSERT_TRUE(q.executa()) << q.erro().descricao.toStdString();
        while (q.proxima())
            *peloHandle << q.valor(0) << q.valor(1);
        ASSERT_TRUE(q.erro().ok());
    }
};

// The handle binds and reads back exactly as the driver does: a row stored
// through either is the same row, and read through either the same value.
TEST_F(ConsultaPreparadaTest, ValuesGoInAndComeBackAsThroughTheDriver)
{
    const struct
    {
        const char* nome;
        QVariant valor;
    } casos[] = {
        {"invalid", QVariant()},
        {"null text", QVariant(QString())},
        {"empty text", QVariant(QStringLiteral(""))},
        {"text with accents and quote", QVariant(QStringLiteral("Ação 'São' \"x\""))},
        {"int", QVariant(42)},
        {"negative int", QVariant(-7)},
        {"big long long", QVariant(qlonglong(9007199254740993LL))},
        {"double", QVariant(0.1)},
        {"bool", QVariant(true)},
        {"blob with nul", QVariant(QByteArray("a\0b", 3))},
        {"date", QVariant(QDate(2026, 12, 13))},
        {"time", QVariant(QTime(10, 30, 5))},
        {"numeric text", QVariant(QStringLiteral("0012"))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("DELETE FROM prova"));
        sql(QStringLiteral("INSERT INTO prova (n, v) VALUES (1, ?)"), {c.valor});
        {
            ConsultaPreparada q =
                ConsultaPreparada::prepara(banco, QStringLiteral("INSERT INTO prova (n, v) VALUES (2, ?)"));
            q.liga(c.valor);
            ASSERT_TRUE(q.executa()) << q.erro().descricao.toStdString();
        }
        QVariantList driver;
        QVariantList handle;
        leAmbos(&driver, &handle);
        ASSERT_EQ(driver.size(), 4);
        EXPECT_EQ(driver.at(0), driver.at(2)) << "stored differently";
        EXPECT_EQ(driver.at(1), driver.at(3)) << "stored with another type";
        ASSERT_EQ(handle.size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(handle.at(i).isNull(), driver.at(i).isNull()) << i;
            EXPECT_EQ(handle.at(i).typeId(), driver.at(i).typeId()) << i;
            EXPECT_EQ(handle.at(i), driver.at(i)) << i;
        }
    }
}

// A handle left in the middle of its result ends the run when it leaves
// scope: a kept statement never holds a read snapshot that stops another
// program from checkpointing the log.
TEST_F(ConsultaPreparadaTest, AHandleLeftMidResultReleasesItsSnapshotAtTheEndOfItsScope)
{
    for (int n = 1; n <= 3; ++n)
        sql(QStringLiteral("INSERT INTO prova (n, v) VALUES (?, 'x')"), {n});
    Banco outro;
    ASSERT_TRUE(outro.abre(arquivo).ok());
    auto checkpointOcupado = [&] {
        // A write after the reader's snapshot, then a checkpoint that must reach the end of the log.
        EXPECT_TRUE(outro.executa(QStringLiteral("UPDATE prova SET v = 'y' WHERE n = 1")).ok());
        Registros r;
        EXPECT_TRUE(outro.consulta(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {}, &r).ok());
        return !r.vazio() && r.valor(0, 0).toInt() == 1;
    };
    const QString leitura = QStringLiteral("SELECT n FROM prova ORDER BY n");
    {
        ConsultaPreparada q = ConsultaPreparada::prepara(banco, leitura);
        ASSERT_TRUE(q.executa());
        ASSERT_TRUE(q.proxima());
        EXPECT_EQ(q.valor(0).toInt(), 1);
        EXPECT_TRUE(checkpointOcupado()) << "the fixture does not hold a snapshot";
    }
    EXPECT_FALSE(checkpointOcupado());
    // The kept statement runs again from its first row.
    ConsultaPreparada q = ConsultaPreparada::prepara(banco, leitura);
    ASSERT_TRUE(q.executa());
    int linhas = 0;
    while (q.proxima())
        ++linhas;
    EXPECT_EQ(linhas, 3);
}

// Errors read as the driver's: the windows tell a duplicate key by its number.
TEST_F(ConsultaPreparadaTest, ErrorsAreTheDriversErrors)
{
    sql(QStringLiteral("INSERT INTO prova (n, v) VALUES (1, 'x')"));
    const ErroBanco peloDriver = banco.executa(QStringLiteral("INSERT INTO prova (n, v) VALUES (1, 'y')"));
    ASSERT_EQ(peloDriver.numero, ErroChaveDuplicada);
    {
        ConsultaPreparada q = ConsultaPreparada::prepara(banco, QStringLiteral("INSERT INTO prova (n, v) VALUES (?, ?)"));
        q.liga(1).liga(QStringLiteral("y"));
        EXPECT_FALSE(q.executa());
        EXPECT_EQ(q.erro().numero, ErroChaveDuplicada);
        EXPECT_FALSE(q.erro().descricao.isEmpty());
    }
    // The statement is usable again after a failed run.
    {
        ConsultaPreparada q = ConsultaPreparada::prepara(banco, QStringLiteral("INSERT INTO prova (n, v) VALUES (?, ?)"));
        q.liga(2).liga(QStringLiteral("y"));
        EXPECT_TRUE(q.executa()) << q.erro().descricao.toStdString();
    }
    ConsultaPreparada errada = ConsultaPreparada::prepara(banco, QStringLiteral("SELECT nada FROM tabela_nenhuma"));
    EXPECT_FALSE(errada.valida());
    EXPECT_TRUE(errada.erro().descricao.contains(QStringLiteral("tabela_nenhuma")))
        << errada.erro().descricao.toStdString();
    EXPECT_FALSE(errada.executa());
}

// A closed database leaves no statement behind: the file opens again and the
// statement is prepared anew on the new connection.
TEST_F(ConsultaPreparadaTest, ReopeningTheDatabasePreparesAgain)
{
    sql(QStringLiteral("INSERT INTO prova (n, v) VALUES (1, 'antes')"));
    const QString leitura = QStringLiteral("SELECT v FROM prova WHERE n = ?");
    auto le = [&] {
        ConsultaPreparada q = ConsultaPreparada::prepara(banco, leitura);
        q.liga(1);
        return q.executa() && q.proxima() ? q.valor(0).toString() : QStringLiteral("<nada>");
    };
    EXPECT_EQ(le(), QStringLiteral("antes"));
    banco.fecha();
    {
        Banco outro;
        ASSERT_TRUE(outro.abre(arquivo).ok());
        ASSERT_TRUE(outro.executa(QStringLiteral("UPDATE prova SET v = 'depois'")).ok());
    }
    ASSERT_TRUE(banco.abre(arquivo).ok());
    EXPECT_EQ(le(), QStringLiteral("depois"));
}

} // namespace
