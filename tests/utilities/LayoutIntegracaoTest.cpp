/*
 * Tests LayoutIntegracao, the logic that moves integration fields from a current list to a new
 * list and saves the new order. Every test starts from a ConfigIntegracao table that holds only
 * fields A to E at positions 1 to 5, loaded with carrega. The tests move rows with adiciona,
 * retira and their "all" forms, and check the refusal messages. They then call grava and read the
 * stored order back through guardados. The last test makes one insert fail through a trigger and
 * checks that the stored order does not change.
 */
#include "utilities/LayoutIntegracao.h"
#include "data/Esquema.h"
#include "support/BaseTeste.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta;

namespace {

class LayoutIntegracaoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An empty erro is required before the database can be opened; streaming it shows why
        // setup stopped.
        ASSERT_TRUE(base.erro().isEmpty()) << base.erro().toStdString();
        ASSERT_TRUE(banco.abre(base.endereco(), true).ok());
        ASSERT_TRUE(Esquema::cria(banco).ok());
        // Emptying the table first leaves the five inserts below as the only rows, whatever
        // Esquema::cria put there.
        ASSERT_TRUE(banco.executa(QStringLiteral("DELETE FROM ConfigIntegracao")).ok());
        // p is incremented once per insert, so A to E get positions 1 to 5.
        int p = 1;
        for (const char* c : {"A", "B", "C", "D", "E"})
            ASSERT_TRUE(
                banco
                    .executa(QStringLiteral("INSERT INTO ConfigIntegracao (CAMPO, posicao) VALUES (?, ?)"),
                             {QString::fromLatin1(c), p++})
                    .ok());
        // carrega runs after the rows exist, so atual starts as ABCDE and novo starts empty.
        ASSERT_TRUE(logica.carrega().ok());
    }

    // Returns the stored field names by position and fails the test if positions are not 1..n in
    // sequence.
    QStringList guardados()
    {
        Registros r;
        EXPECT_TRUE(
            banco
                .consulta(QStringLiteral("SELECT CAMPO, posicao FROM ConfigIntegracao ORDER BY posicao"), {},
                          &r)
                .ok());
        QStringList l;
        for (int i = 0; i < r.contagem(); ++i) {
            // For stored positions 1,2,4 the check fails at row index 2, where 3 is expected.
            EXPECT_EQ(r.valor(i, 1).toInt(), i + 1) << "positions are numbered from 1 without gaps";
            l << r.valor(i, 0).toString();
        }
        return l;
    }

    // Members are built in declaration order: base needs pasta's path, and logica needs banco.
    QTemporaryDir pasta;
    teste::BaseTeste base{pasta.path()};
    Banco banco;
    LayoutIntegracao logica{banco};
};

// lista("ACDE") gives {"A","C","D","E"}, and an empty string gives an empty list.
QStringList lista(const char* letras)
{
    QStringList l;
    for (const char* c = letras; *c; ++c)
        l << QString(QLatin1Char(*c));
    return l;
}

} // namespace

TEST_F(LayoutIntegracaoTest, MovimentosLevamOsSelecionadosNaOrdemDaListaESelecionamOSeguinte)
{
    // caso labels failures; selecionadas are row indexes into atual; fica and vai are the expected
    // lists; selecao is the expected selected row in atual.
    const struct
    {
        const char* caso;
        QList<int> selecionadas;
        const char* fica;
        const char* vai;
        int selecao;
    } casos[] = {
        {"one in the middle: the next one is selected", {1}, "ACDE", "B", 1},
        {"two apart, picked out of order", {3, 0}, "BCE", "AD", 2},
        {"the last one: the new last is selected", {4}, "ABCD", "E", 3},
        {"a block at the end", {2, 3, 4}, "AB", "CDE", 1},
        {"all of them: nothing left to select", {0, 1, 2, 3, 4}, "", "ABCDE", -1},
        {"rows that do not exist are ignored", {1, 9, -1}, "ACDE", "B", 1},
    };
    // carrega reloads from the table before each case, and since nothing is saved each case starts
    // again from ABCDE.
    for (const auto& c : casos) {
        ASSERT_TRUE(logica.carrega().ok());
        // The second case traced: indexes {3,0} pick D and A, which move in list order as AD and
        // leave BCE. D was the highest row taken, and the row after it, E, is now at index 2. When
        // nothing follows, as in the third case, the new last row is selected.
        const LayoutIntegracao::Movimento m = logica.adiciona(c.selecionadas);
        EXPECT_TRUE(m.mensagem.isEmpty()) << c.caso;
        EXPECT_EQ(logica.atual(), lista(c.fica)) << c.caso;
        EXPECT_EQ(logica.novo(), lista(c.vai)) << c.caso;
        EXPECT_EQ(m.selecao, c.selecao) << c.caso;
    }

    // Back the other way, appended after what the left list still holds.
    ASSERT_TRUE(logica.carrega().ok());
    // adicionaTodos returns only a message, which is empty when it succeeds.
    ASSERT_TRUE(logica.adicionaTodos().isEmpty());
    // Indexes 0 and 2 of ABCDE are A and C. They go to the empty left list as AC, and D, which
    // followed C, is now at index 1 of BDE.
    const LayoutIntegracao::Movimento m = logica.retira({0, 2});
    EXPECT_TRUE(m.mensagem.isEmpty());
    EXPECT_EQ(logica.atual(), lista("AC"));
    EXPECT_EQ(logica.novo(), lista("BDE"));
    EXPECT_EQ(m.selecao, 1);
}

TEST_F(LayoutIntegracaoTest, RecusasDosBotoes)
{
    // An empty selection is refused with SelecioneCampo while fields remain to add.
    EXPECT_EQ(logica.adiciona({}).mensagem, LayoutIntegracao::SelecioneCampo);
    // With novo empty, retira gives SemCamposRetirar even though a row is selected.
    EXPECT_EQ(logica.retira({0}).mensagem, LayoutIntegracao::SemCamposRetirar);
    EXPECT_EQ(logica.retiraTodos(), LayoutIntegracao::SemCamposRetirar);
    EXPECT_TRUE(logica.adicionaTodos().isEmpty());
    // The first call emptied atual, so the second call is refused.
    EXPECT_EQ(logica.adicionaTodos(), LayoutIntegracao::SemCamposAdicionar);
    EXPECT_EQ(logica.adiciona({0}).mensagem, LayoutIntegracao::SemCamposAdicionar);
    EXPECT_EQ(logica.retira({}).mensagem, LayoutIntegracao::SelecioneCampo);
    EXPECT_EQ(logica.novo(), lista("ABCDE")) << "a refusal moves nothing";
    // These pin the exact text the user sees.
    EXPECT_EQ(LayoutIntegracao::SemCamposAdicionar, QStringLiteral("Não existe mais campos para adicionar."));
    EXPECT_EQ(LayoutIntegracao::SelecioneCampo,
              QStringLiteral("Selecione um campo para adicionar na lista."));
}

TEST_F(LayoutIntegracaoTest, GravarExigeTodosOsCamposEGuardaANovaOrdem)
{
    // Indexes 4 and 2 move C and E as CE, which leaves ABD.
    logica.adiciona({4, 2});
    QString recusa;
    // A refused save still returns ok. The reason goes into recusa, and only a database error
    // makes the result fail.
    EXPECT_TRUE(logica.grava(&recusa).ok());
    EXPECT_EQ(recusa, QStringLiteral("É necessário definir a nova posição para todos os campos"));
    EXPECT_EQ(guardados(), lista("ABCDE")) << "nothing stored while a field has no place";

    // From ABD this moves B, which leaves AD. The next call moves A and D, so novo becomes CEBAD.
    logica.adiciona({1});
    logica.adiciona({0, 1});
    ASSERT_EQ(logica.novo(), lista("CEBAD"));
    ASSERT_TRUE(logica.grava(&recusa).ok());
    EXPECT_TRUE(recusa.isEmpty());
    EXPECT_EQ(guardados(), lista("CEBAD"));
    EXPECT_EQ(logica.atual(), lista("CEBAD")) << "the lists are read again";
    EXPECT_TRUE(logica.novo().isEmpty());
}

TEST_F(LayoutIntegracaoTest, FalhaAoGravarDeixaAOrdemGuardadaComoEstava)
{
    // All across, A back, then all across again puts A last, so its insert runs last.
    ASSERT_TRUE(logica.adicionaTodos().isEmpty());
    ASSERT_TRUE(logica.retira({0}).mensagem.isEmpty());
    ASSERT_TRUE(logica.adicionaTodos().isEmpty());
    ASSERT_EQ(logica.novo(), lista("BCDEA"));
    // The insert of the last field fails after the delete and four inserts ran.
    ASSERT_TRUE(banco
                    .executa(QStringLiteral(
                        "CREATE TRIGGER recusa BEFORE INSERT ON ConfigIntegracao WHEN NEW.CAMPO = 'A' "
                        "BEGIN SELECT RAISE(ABORT, 'recusado'); END"))
                    .ok());
    QString recusa;
    EXPECT_FALSE(logica.grava(&recusa).ok());
    // ABCDE with contiguous positions means the delete and the four earlier inserts did not stay
    // stored after the failure.
    EXPECT_EQ(guardados(), lista("ABCDE"));
}
