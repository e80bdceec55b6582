/*
 * Checks that the tariff engine's in-memory copies of the reference tables follow the database: a
 * case prices a call, changes something, prices again and compares the results. The parameterised
 * suite crosses every entry of Mudancas with whether the change goes through a second Banco on the
 * same file or through the fixture's own sql helper. The fixed tests cover a change inside a
 * Transacao block, a dropped and re-created table, a copied file swapped in with its old mark,
 * statements run through comoOutroPrograma, and destination names read through
 * NomeDestinoDaChamada. All of them use the banco, arquivo, pasta, motor, tarifa and sql members
 * that MotorTeste gives the fixture.
 */
#include "tariff/MotorTeste.h"

#include "data/Banco.h"
#include "data/Dialeto.h"
#include "data/Esquema.h"

#include "support/OutroPrograma.h"

#include <ostream>
#include <tuple>

using namespace quelta;
using quelta::teste::Segunda;

namespace {

// A change to one reference table and a call whose result shows it.
struct Mudanca
{
    // Name of the table the statement touches; it is also the only text operator<< prints for the
    // case.
    const char* tabela;
    // Statement run between the two calls, either on a second connection or on the fixture's own
    // one.
    const char* sql;
    // Number, HHMM hour and duration priced both before and after the statement.
    const char* numero;
    const char* hora;
    qint64 duracao;
    // Expected tipo(), ValorChamada text with four decimals, NumlDestino and TipoDia after the
    // statement.
    const char* tipo;
    const char* valor;
    int numl;
    int tipoDia;
};

// Labels each generated case by its table only, so failures name the table that was not followed.
std::ostream& operator<<(std::ostream& os, const Mudanca& m)
{
    return os << m.tabela;
}

// At least one of the four expected fields must differ from what the same call gave before the
// statement, or the last check of the test fails. For example, the tarfer row inserts a holiday
// and expects TipoDia 2.
const Mudanca Mudancas[] = {
    {"tarprest", "UPDATE tarprest SET P_DEGR03 = 0.5 WHERE P_CODIGO = 21", "0211934567890", "1000", 60, "D",
     "0.5000", 101, 0},
    {"tarlocal", "UPDATE tarlocal SET L_PULSO = 120 WHERE L_TARIFA = '1' AND L_TIPO = 0", "33334444", "1000",
     130, "1", "0.3600", 100, 0},
    {"tarhora", "DELETE FROM tarhora WHERE H_PRESTADO = 21", "0211134567890", "1000", 60, "D", "0.2000", 101,
     0},
    {"tartaxas", "UPDATE tartaxas SET TX_FATOR = 3 WHERE TX_TAXA = 'NORMAL' AND TX_DEGRAU = 2",
     "0211134567890", "1000", 60, "D", "0.6000", 101, 0},
    {"tarddi", "UPDATE tarddi SET DDI_NPMIN = 1.75 WHERE DDI_PRESTA = 21 AND DDI_DG = 1", "0021112125551234",
     "1400", 60, "I", "1.7500", 8001, 0},
    {"tarcddi", "DELETE FROM tarcddi WHERE CHAVE = '1'", "0021112125551234", "1400", 60, "N", "3.0000", 9997,
     0},
    {"tarlocs", "INSERT INTO tarlocs (CHAVE, DEGRAU, NUML) VALUES ('193456', 1, 100)", "0211934567890",
     "1000", 60, "D", "0.1001", 100, 0},
    {"tareslr", "UPDATE tareslr SET TIPO = '5' WHERE ESTACAO = 3333", "33334444", "1000", 10, "5", "0.3000",
     100, 0},
    {"tarespc",
     "INSERT INTO tarespc (TELEFONE, DESCRICAO, VALOR, NUML, COBRANCA, BUSCA) VALUES ('33334444', 'A', 0.3, "
     "101, 'C', 1)",
     "33334444", "1000", 60, "P", "0.3000", 101, 0},
    {"tarnoml", "UPDATE tarnoml SET UF = 'RJ' WHERE NUML = 101", "0211134567890", "1000", 60, "D", "0.4000",
     101, 0},
    {"tarfer", "INSERT INTO tarfer (DIA, MES, NOME) VALUES (16, 12, 'FERIADO')", "0211134567890", "1000", 60,
     "D", "0.2000", 101, 2},
    {"empresa", "UPDATE empresa SET NUML = 101", "31234567", "1000", 60, "1", "0.1200", 101, 0},
};

// The parameter pairs one Mudanca with true when the statement goes through a separate Banco on
// the same file, and false when it goes through the fixture's own connection.
class CopiaDasTabelas : public quelta::teste::MotorTeste,
                        public ::testing::WithParamInterface<std::tuple<Mudanca, bool>>
{
};

// The engine keeps the reference tables in memory; a change made by another
// connection (or program) or by its own connection is seen by the next call.
TEST_P(CopiaDasTabelas, NextCallSeesTheChange)
{
    const auto& [m, outraConexao] = GetParam();
    const QString numero = QString::fromLatin1(m.numero);
    const QString hora = QString::fromLatin1(m.hora);
    // Priced before the statement, so the final check can show that this case really depends on
    // the changed table.
    const ResultadoTarifa antes = tarifa(numero, Segunda, hora, m.duracao);
    if (outraConexao) {
        // The engine's own connection does not make this commit, so it has to notice a commit made
        // elsewhere.
        Banco outro;
        ASSERT_TRUE(outro.abre(arquivo).ok());
        ASSERT_TRUE(outro.executa(QString::fromLatin1(m.sql)).ok());
    } else {
        sql(QString::fromLatin1(m.sql));
    }
    const ResultadoTarifa e = tarifa(numero, Segunda, hora, m.duracao);
    EXPECT_EQ(e.tipo(), QString::fromLatin1(m.tipo));
    EXPECT_EQ(e.ValorChamada.toString(), QString::fromLatin1(m.valor));
    EXPECT_EQ(e.NumlDestino, m.numl);
    EXPECT_EQ(e.TipoDia, m.tipoDia);
    // If nothing moved, the expectations above would also pass with a stale copy, so the case
    // would prove nothing.
    EXPECT_FALSE(antes.TipoChamada == e.TipoChamada && antes.ValorChamada == e.ValorChamada &&
                 antes.NumlDestino == e.NumlDestino && antes.TipoDia == e.TipoDia)
        << "the case does not show the change";
}

// Combine gives each of the 12 tables twice, once per connection kind: 24 cases.
INSTANTIATE_TEST_SUITE_P(Tabelas, CopiaDasTabelas,
                         ::testing::Combine(::testing::ValuesIn(Mudancas), ::testing::Bool()));

using ReferenciaTarifaTest = quelta::teste::MotorTeste;

TEST_F(ReferenciaTarifaTest, RolledBackChangeIsForgotten)
{
    const QString numero = QStringLiteral("0211934567890");
    const QString hora = QStringLiteral("1000");
    {
        // The block contains no commit, and the call after it expects the old 0.3000 again, so the
        // engine must drop the copy it loaded while the transaction was open.
        Transacao t(banco);
        sql(QStringLiteral("UPDATE tarprest SET P_DEGR03 = 0.5 WHERE P_CODIGO = 21"));
        EXPECT_EQ(tarifa(numero, Segunda, hora, 60).ValorChamada.toString(), QStringLiteral("0.5000"));
    }
    EXPECT_EQ(tarifa(numero, Segunda, hora, 60).ValorChamada.toString(), QStringLiteral("0.3000"));
    // The same change committed later by someone else is not mistaken for the forgotten one.
    Banco outro;
    ASSERT_TRUE(outro.abre(arquivo).ok());
    // A different value (0.7) committed on a second connection after the block. The call must show
    // it, not the 0.3000 it just read.
    ASSERT_TRUE(outro.executa(QStringLiteral("UPDATE tarprest SET P_DEGR03 = 0.7 WHERE P_CODIGO = 21")).ok());
    EXPECT_EQ(tarifa(numero, Segunda, hora, 60).ValorChamada.toString(), QStringLiteral("0.7000"));
}

TEST_F(ReferenciaTarifaTest, ReCreatedTableIsReloaded)
{
    const QString numero = QStringLiteral("33334444");
    EXPECT_EQ(tarifa(numero, Segunda, QStringLiteral("1000"), 60).tipo(), QStringLiteral("1"));
    Banco outro;
    ASSERT_TRUE(outro.abre(arquivo).ok());
    ASSERT_TRUE(outro.executa(QStringLiteral("DROP TABLE tareslr")).ok());
    // The table is re-created from the definition that Esquema gives, in this connection's own SQL
    // dialect.
    ASSERT_TRUE(outro.executa(outro.dialeto().criaTabela(*Esquema::tabela(QStringLiteral("tareslr")))).ok());
    // The new row carries TIPO '4' and NUML 102, so the next call can only pass if the engine
    // reloads the table.
    ASSERT_TRUE(outro.executa(QStringLiteral("INSERT INTO tareslr (ESTACAO, NUML, TIPO, DDD_E) VALUES (3333, 102, '4', 0)"))
                    .ok());
    const ResultadoTarifa e = tarifa(numero, Segunda, QStringLiteral("1000"), 60);
    EXPECT_EQ(e.tipo(), QStringLiteral("4"));
    EXPECT_EQ(e.NumlDestino, 102);
    // The new table is watched again: its next change is seen too.
    tarifa(numero, Segunda, QStringLiteral("1000"), 60);
    ASSERT_TRUE(outro.executa(QStringLiteral("UPDATE tareslr SET TIPO = '5' WHERE ESTACAO = 3333")).ok());
    EXPECT_EQ(tarifa(numero, Segunda, QStringLiteral("1000"), 60).tipo(), QStringLiteral("5"));
}

// Reopens banco on a copy of the file in which one row changed but the tareslr mark was put back.
// The expected NUML 101 shows that a matching mark from another file does not keep the old copy.
TEST_F(ReferenciaTarifaTest, AnotherFileIsReadAfresh)
{
    const QString numero = QStringLiteral("33334444");
    EXPECT_EQ(tarifa(numero, Segunda, QStringLiteral("1000"), 60).NumlDestino, 100);
    // A copy of the file with a change whose mark happens to equal the old one,
    // swapped in under the same engine.
    QVariant marca;
    // The tareslr mark is read before copying, so it can be written back on the copy after its
    // change.
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT tareslr FROM tarversao"), {}, &marca).ok());
    const QString copia = pasta.filePath(QStringLiteral("copia.mdb"));
    ASSERT_TRUE(Banco::compacta(arquivo, copia).ok());
    {
        // Scoped so the second connection is destroyed before banco opens the copy.
        Banco outro;
        ASSERT_TRUE(outro.abre(copia).ok());
        ASSERT_TRUE(outro.executa(QStringLiteral("UPDATE tareslr SET NUML = 101 WHERE ESTACAO = 3333")).ok());
        ASSERT_TRUE(outro.executa(QStringLiteral("UPDATE tarversao SET tareslr = ?"), {marca}).ok());
    }
    // The same motor keeps working after banco switches to the copy.
    ASSERT_TRUE(banco.abre(copia).ok());
    EXPECT_EQ(tarifa(numero, Segunda, QStringLiteral("1000"), 60).NumlDestino, 101);
}

} // namespace

namespace {

// Another program's change is seen by the next call, its price and its name:
// the per-call check of the marks must notice a commit it did not make.
TEST_F(ReferenciaTarifaTest, ChangeByAnotherProgramIsSeen)
{
    const QString numero = QStringLiteral("0211934567890");
    // Each step runs one statement as another program and gives the price and name expected next.
    // The inserted agenda name has spaces around it that the expected name lacks. Deleting the row
    // brings CAMPINAS back. After the first step the price stays 0.4500, so only the name shows
    // the later steps.
    const struct
    {
        const char* sql;
        const char* valor;
        const char* nome;
    } passos[] = {
        {"UPDATE tarprest SET P_DEGR03 = 0.45 WHERE P_CODIGO = 21", "0.4500", "CAMPINAS"},
        {"INSERT INTO agenda (NOME, FONE) VALUES (' CONTATO NOVO ', '1934567890')", "0.4500", "CONTATO NOVO"},
        {"UPDATE agenda SET NOME = 'OUTRO NOME' WHERE FONE = '1934567890'", "0.4500", "OUTRO NOME"},
        {"DELETE FROM agenda WHERE FONE = '1934567890'", "0.4500", "CAMPINAS"},
    };
    // Baseline before any outside change: 0.3000 and CAMPINAS.
    ResultadoTarifa r = tarifa(numero, Segunda, QStringLiteral("1000"), 60);
    EXPECT_EQ(r.ValorChamada.toString(), QStringLiteral("0.3000"));
    EXPECT_EQ(motor->NomeDestinoDaChamada(r, numero, QStringLiteral("S")).nome, QStringLiteral("CAMPINAS"));
    for (const auto& p : passos) {
        // Failures inside the loop are tagged with the statement that caused them.
        SCOPED_TRACE(p.sql);
        teste::comoOutroPrograma(arquivo, QString::fromLatin1(p.sql));
        r = tarifa(numero, Segunda, QStringLiteral("1000"), 60);
        EXPECT_EQ(r.ValorChamada.toString(), QString::fromLatin1(p.valor));
        EXPECT_EQ(motor->NomeDestinoDaChamada(r, numero, QStringLiteral("S")).nome, QString::fromLatin1(p.nome));
    }
}

} // namespace

// The name of a call just priced reuses the copies that call refreshed, so a
// change made between two calls still reaches the next call's name; an engine
// that has priced nothing reads the tables for the name itself.
TEST_F(ReferenciaTarifaTest, NameOfThePricedCallIsCurrent)
{
    const QString numero = QStringLiteral("0211934567890");
    auto nome = [&](MotorTarifa& m, const ResultadoTarifa& r) {
        return m.NomeDestinoDaChamada(r, numero, QStringLiteral("S")).nome;
    };
    // A fresh engine on the same banco that has priced nothing. The hand-built result with NUML
    // 101 and type Ddd is all it is given to find the name.
    MotorTarifa novo(banco);
    ResultadoTarifa r;
    r.NumlDestino = 101;
    r.TipoChamada = TipoChamada::Ddd;
    EXPECT_EQ(nome(novo, r), QStringLiteral("CAMPINAS"));

    r = tarifa(numero, Segunda, QStringLiteral("1000"), 60);
    // Asserted, because the names below are those of locality 101.
    ASSERT_EQ(r.NumlDestino, 101);
    EXPECT_EQ(nome(*motor, r), QStringLiteral("CAMPINAS"));
    {
        // Scoped so the rename is made on another connection, which is gone before the repricing.
        Banco outro;
        ASSERT_TRUE(outro.abre(arquivo).ok());
        ASSERT_TRUE(outro.executa(QStringLiteral("UPDATE tarnoml SET NOME = 'VIRACOPOS' WHERE NUML = 101")).ok());
    }
    // Pricing again picks up the changed tarnoml, and the name of this result follows it.
    r = tarifa(numero, Segunda, QStringLiteral("1000"), 60);
    EXPECT_EQ(nome(*motor, r), QStringLiteral("VIRACOPOS"));
}
