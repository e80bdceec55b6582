/*
 * Exercises Banco and ConjuntoEditavel on the open database that the BancoTeste fixture provides,
 * with its sql helper, its file path arquivo and its folder pasta. Each test works on its own
 * fresh database with the schema built, and checks how failures surface as error numbers, how
 * parameters, batches and transactions store or refuse data, how both connections share one file,
 * and how compaction, bad files and the initial schema behave.
 */
#include "data/ConjuntoEditavel.h"
#include "support/BancoTeste.h"

#include <QFile>
#include <QSqlQuery>

using namespace quelta;
using quelta::teste::BancoTeste;

class BancoTest : public BancoTeste
{
};

// A repeated key maps to ErroChaveDuplicada and non-numeric text in a number column to
// ErroTipoInvalido; other failures give a different number with a non-empty description.
TEST_F(BancoTest, DuplicateKeyAndWrongTypeSurfaceAsTheirNumbers)
{
    sql(QStringLiteral("INSERT INTO tarsetor (SETOR, NOME) VALUES (?, ?)"), {10, QStringLiteral("A")});
    ErroBanco e = banco.executa(QStringLiteral("INSERT INTO tarsetor (SETOR, NOME) VALUES (?, ?)"),
                                {10, QStringLiteral("B")});
    EXPECT_EQ(e.numero, ErroChaveDuplicada);
    e = banco.executa(QStringLiteral("INSERT INTO tarsetor (SETOR, NOME) VALUES (?, ?)"),
                      {QStringLiteral("abc"), QStringLiteral("C")});
    EXPECT_EQ(e.numero, ErroTipoInvalido);
    // Numeric text is still accepted for a number column.
    sql(QStringLiteral("INSERT INTO tarsetor (SETOR, NOME) VALUES (?, ?)"),
        {QStringLiteral("11"), QStringLiteral("D")});
    e = banco.executa(QStringLiteral("SELECT * FROM tabela_que_nao_existe"));
    EXPECT_FALSE(e.ok());
    EXPECT_NE(e.numero, ErroChaveDuplicada);
    EXPECT_FALSE(e.descricao.isEmpty());
}

TEST_F(BancoTest, QuotesAreStoredIntactThroughParameters)
{
    // Quotes and SQL text bound as a parameter are stored and matched as plain data, and the table
    // stays in place.
    const QString nome = QStringLiteral("D'Ávila'); DROP TABLE tarrams; --");
    sql(QStringLiteral("INSERT INTO tarrams (RAMAL, NOME, SETOR) VALUES (?, ?, ?)"), {200, nome, 1});
    Registros r;
    ASSERT_TRUE(banco.consulta(QStringLiteral("SELECT NOME FROM tarrams WHERE NOME = ?"), {nome}, &r).ok());
    ASSERT_EQ(r.contagem(), 1);
    // The lower-case column name finds the NOME column, so lookup by name ignores case.
    EXPECT_EQ(r.valor(0, QStringLiteral("nome")).toString(), nome);
}

TEST_F(BancoTest, EditableSetWritesAllChangesInOneBatchOrNothing)
{
    sql(QStringLiteral("INSERT INTO tarsetor (SETOR, NOME) VALUES (1, 'UM'), (2, 'DOIS')"));
    ConjuntoEditavel c;
    // Opens only the rows matching the filter, with its parameters, for editing.
    ASSERT_TRUE(banco.abreEditavel(QStringLiteral("tarsetor"), QStringLiteral("SETOR = ?"), {1}, &c).ok());
    ASSERT_EQ(c.contagem(), 1);
    c.define(0, QStringLiteral("NOME"), QStringLiteral("PRIMEIRO"));
    const int nova = c.adiciona();
    c.define(nova, QStringLiteral("SETOR"), 3);
    // One grava writes both the rename of row 0 and the new row with SETOR 3.
    ASSERT_TRUE(c.grava().ok());

    Registros r;
    ASSERT_TRUE(
        banco.consulta(QStringLiteral("SELECT SETOR, NOME FROM tarsetor ORDER BY SETOR"), {}, &r).ok());
    ASSERT_EQ(r.contagem(), 3);
    EXPECT_EQ(r.valor(0, 1).toString(), QStringLiteral("PRIMEIRO"));

    // A failing row (duplicate key) leaves the earlier ones of the batch unwritten.
    ConjuntoEditavel t;
    ASSERT_TRUE(banco.abreTabela(QStringLiteral("tarsetor"), &t).ok());
    int a = t.adiciona();
    t.define(a, QStringLiteral("SETOR"), 4);
    int b = t.adiciona();
    t.define(b, QStringLiteral("SETOR"), 2);
    // Row 4 comes before the duplicate 2 in the batch, yet the count stays at 3, so the failure
    // writes nothing of the batch.
    EXPECT_EQ(t.grava().numero, ErroChaveDuplicada);
    QVariant n;
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT count(*) FROM tarsetor"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 3);

    // Deleting through the set.
    ASSERT_TRUE(banco.abreEditavel(QStringLiteral("tarsetor"), QStringLiteral("SETOR = ?"), {2}, &c).ok());
    c.remove(0);
    ASSERT_TRUE(c.grava().ok());
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT count(*) FROM tarsetor"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 2);

    // An unknown column is reported, not ignored.
    ASSERT_TRUE(banco.abreEditavel(QStringLiteral("tarsetor"), {}, {}, &c).ok());
    // define takes an unknown column without complaint; the error surfaces only at grava.
    c.define(0, QStringLiteral("NAO_EXISTE"), 1);
    EXPECT_FALSE(c.grava().ok());
}

// A commit on either connection is visible to the other at once, in both directions.
TEST_F(BancoTest, BothConnectionsSeeEachOthersCommits)
{
    sql(QStringLiteral("INSERT INTO chamsai (RAMAL, TELEFONE) VALUES (?, ?)"), {100, QStringLiteral("123")});
    QVariant n;
    ASSERT_TRUE(
        banco.escalar(QStringLiteral("SELECT count(*) FROM chamsai"), {}, &n, Banco::Conexao::Chamadas).ok());
    EXPECT_EQ(n.toInt(), 1);
    ASSERT_TRUE(banco
                    .executa(QStringLiteral("INSERT INTO chament (RAMAL) VALUES (1)"), {}, nullptr,
                             Banco::Conexao::Chamadas)
                    .ok());
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT count(*) FROM chament"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 1);
}

TEST_F(BancoTest, TransactionRollsBackUnlessConfirmed)
{
    {
        // Leaving the scope without confirma rolls back the insert that sql ran on the default
        // connection.
        Transacao t(banco);
        ASSERT_TRUE(t.iniciada());
        sql(QStringLiteral("INSERT INTO tarfer (DIA, MES, NOME) VALUES (1, 1, 'X')"));
    }
    QVariant n;
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT count(*) FROM tarfer"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 0);
    {
        Transacao t(banco);
        sql(QStringLiteral("INSERT INTO tarfer (DIA, MES, NOME) VALUES (1, 1, 'X')"));
        ASSERT_TRUE(t.confirma().ok());
    }
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT count(*) FROM tarfer"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 1);
}

TEST_F(BancoTest, CompactionCopiesTheClosedFile)
{
    sql(QStringLiteral("INSERT INTO tarfer (DIA, MES, NOME) VALUES (25, 12, 'NATAL')"));
    // The file is closed before compacta copies it.
    banco.fecha();
    const QString novo = pasta.filePath(QStringLiteral("new.mdb"));
    ASSERT_TRUE(Banco::compacta(arquivo, novo).ok());
    Banco outro;
    ASSERT_TRUE(outro.abre(novo).ok());
    QVariant nome;
    ASSERT_TRUE(outro.escalar(QStringLiteral("SELECT NOME FROM tarfer"), {}, &nome).ok());
    EXPECT_EQ(nome.toString(), QStringLiteral("NATAL"));
    // A missing source file is reported as an error.
    EXPECT_FALSE(Banco::compacta(pasta.filePath(QStringLiteral("nada.mdb")), novo).ok());
}

TEST_F(BancoTest, OpeningSomethingThatIsNotADatabaseFails)
{
    Banco outro;
    EXPECT_FALSE(outro.abre(pasta.filePath(QStringLiteral("nao-existe.mdb"))).ok());
    QFile lixo(pasta.filePath(QStringLiteral("lixo.mdb")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write(QByteArray(4096, 'x'));
    lixo.close();
    // 4096 junk bytes are refused, and the object stays closed afterwards.
    EXPECT_FALSE(outro.abre(lixo.fileName()).ok());
    EXPECT_FALSE(outro.aberto());
}

TEST_F(BancoTest, SchemaHasInitialRowsAndVersion)
{
    EXPECT_EQ(Esquema::versao(banco), Esquema::VersaoAtual);
    // atualiza on a schema that is already current succeeds.
    EXPECT_TRUE(Esquema::atualiza(banco).ok());
    QVariant n;
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT count(*) FROM empresa"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 1);
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT count(*) FROM config"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 1);
    Registros r;
    ASSERT_TRUE(
        banco.consulta(QStringLiteral("SELECT CAMPO FROM ConfigIntegracao ORDER BY posicao"), {}, &r).ok());
    // The sixteen integration fields come in posicao order, from RAMAL to TIPO.
    ASSERT_EQ(r.contagem(), 16);
    EXPECT_EQ(r.valor(0, 0).toString(), QStringLiteral("RAMAL"));
    EXPECT_EQ(r.valor(15, 0).toString(), QStringLiteral("TIPO"));
}
