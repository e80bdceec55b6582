/*
 * Checks that report definition text, split into [relatorio], [valores], [tabela], [consulta] and
 * [colunas] sections, is parsed into a Definicao or refused with a message naming the line. It
 * also checks how typed named values are read, bound and put into the query, and how Formatos
 * renders cells. Minima is the smallest valid definition, and troca derives each faulty case from
 * it by one textual change, so that every error points at a known line.
 */
#include "reports/Definicao.h"
#include "reports/DefinicoesPadrao.h"
#include "reports/Formatos.h"
#include "reports/ValoresNomeados.h"

#include <gtest/gtest.h>

using namespace quelta::relatorios;

namespace {

const char* const Minima = R"(
[relatorio]
titulo = Teste
[valores]
RamalIni = inteiro, 0
[tabela]
[consulta]
SELECT RAMAL FROM chamsai WHERE RAMAL >= :RamalIni
[colunas]
RAMAL | Ramal | 20
)";

// QString::replace changes every occurrence, and each pattern the tests pass appears once in
// Minima, so each case differs in one place only.
QString troca(const char* de, const char* para)
{
    return QString::fromUtf8(Minima).replace(QString::fromUtf8(de), QString::fromUtf8(para));
}

} // namespace

TEST(DefinicaoTest, TodasAsDefinicoesInstaladasSaoValidas)
{
    // There must be 21 built-in definitions, and each must parse and yield at least one part.
    const QStringList nomes = DefinicoesPadrao::nomes();
    EXPECT_EQ(nomes.size(), 21);
    for (const QString& nome : nomes) {
        Definicao d;
        QString erro;
        EXPECT_TRUE(Definicao::interpreta(QString::fromUtf8(DefinicoesPadrao::conteudo(nome)), &d, &erro))
            << nome.toStdString() << ": " << erro.toStdString();
        EXPECT_FALSE(d.partes.isEmpty()) << nome.toStdString();
    }
}

// Each fault names its line and what is wrong, so the message can point the user at it.
TEST(DefinicaoTest, ErrosDizemALinhaEOProblema)
{
    const struct
    {
        QString texto;
        const char* esperado;
    } casos[] = {
        {troca("[tabela]", "[tabelas]"), "linha 6: seção desconhecida [tabelas]"},
        {troca("inteiro, 0", "numero"), "linha 5: tipo de valor desconhecido \"numero\""},
        {troca(":RamalIni", ":RamalFim"), "linha 6: valor nomeado não declarado :RamalFim na consulta"},
        {troca("| Ramal | 20", "| Ramal | vinte"), "linha 10: largura inválida \"vinte\""},
        {troca("| Ramal | 20", "| Ramal | 20 | esquerda | texto | soma"),
         "linha 10: a coluna \"RAMAL\" não é numérica e não pode ser somada"},
        {troca("| Ramal | 20", "| Ramal | 20 | meio"), "linha 10: alinhamento desconhecido \"meio\""},
        {troca("titulo = Teste", "titulo ="), "falta o título em [relatorio]"},
        {troca("[tabela]\n", ""), "linha 6: [consulta] fora de uma [tabela]"},
        {troca("[colunas]\nRAMAL | Ramal | 20\n", ""), "linha 6: a tabela não tem [colunas]"},
        {troca("[relatorio]", "solto\n[relatorio]"), "linha 2: texto fora de uma seção"},
        {troca("RAMAL | Ramal | 20", "RAMAL; DROP | Ramal | 20"), "linha 10: campo de coluna inválido \"RAMAL; DROP\""},
    };
    for (const auto& caso : casos) {
        Definicao d;
        QString erro;
        EXPECT_FALSE(Definicao::interpreta(caso.texto, &d, &erro)) << caso.esperado;
        EXPECT_EQ(erro, QString::fromUtf8(caso.esperado));
    }
}

TEST(DefinicaoTest, MarcasDaConsultaIgnoramTextoEntreAspasEConversoes)
{
    // A mark inside quotes or after the :: cast is skipped. Repeated marks are kept, in the order
    // they appear.
    EXPECT_EQ(Definicao::marcasConsulta(QStringLiteral(
                  "SELECT ':Falso', x::text FROM t WHERE a = :Um AND b IN (:Dois) AND c = '10:30' AND d = :Um")),
              (QStringList{QStringLiteral("Um"), QStringLiteral("Dois"), QStringLiteral("Um")}));
}

TEST(ValoresNomeadosTest, CadaTipoLeEVinculaSeuValor)
{
    // Each case gives the raw text, whether it is accepted, the first bound value and the text
    // shown back to the user. Money takes a comma or a dot but refuses a thousands separator,
    // dates are bound as year-month-day, times as four digits ("0" becomes "0000"), and a list
    // binds its first trimmed item and drops the empty trailing item when shown.
    const struct
    {
        TipoValor tipo;
        const char* texto;
        bool valido;
        QVariant vinculo;
        const char* exibicao;
    } casos[] = {
        {TipoValor::Inteiro, "2040", true, QVariant(qlonglong(2040)), "2040"},
        {TipoValor::Inteiro, " 007 ", true, QVariant(qlonglong(7)), "7"},
        {TipoValor::Inteiro, "20a", false, {}, ""},
        {TipoValor::Dinheiro, "10,50", true, QVariant(10.5), "10,50"},
        {TipoValor::Dinheiro, "10.50", true, QVariant(10.5), "10,50"},
        {TipoValor::Dinheiro, "1.234,5", false, {}, ""},
        {TipoValor::Data, "15/01/2005", true, QVariant(QStringLiteral("2005-01-15")), "15/01/2005"},
        {TipoValor::Data, "2005-01-15", true, QVariant(QStringLiteral("2005-01-15")), "15/01/2005"},
        {TipoValor::Data, "31/02/2005", false, {}, ""},
        {TipoValor::Hora, "0830", true, QVariant(QStringLiteral("0830")), "08:30"},
        {TipoValor::Hora, "8:30", true, QVariant(QStringLiteral("0830")), "08:30"},
        {TipoValor::Hora, "0", true, QVariant(QStringLiteral("0000")), "00:00"},
        {TipoValor::Hora, "2460", false, {}, ""},
        {TipoValor::Lista, "1, X ,4,3,", true, QVariant(QStringLiteral("1")), "1,X,4,3"},
        {TipoValor::Texto, "D'Ávila", true, QVariant(QStringLiteral("D'Ávila")), "D'Ávila"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        DeclaracaoValor d;
        d.nome = QStringLiteral("V");
        d.tipo = c.tipo;
        ValorResolvido v;
        // The validity check is fatal for the case, and a refused input skips the value checks.
        ASSERT_EQ(ValoresNomeados::le(d, QString::fromUtf8(c.texto), &v), c.valido);
        if (!c.valido)
            continue;
        EXPECT_EQ(v.vinculo.first(), c.vinculo);
        EXPECT_EQ(v.exibicao, QString::fromUtf8(c.exibicao));
    }
}

TEST(ValoresNomeadosTest, LinhasCondicionaisListasEValoresNuncaColadosNoSql)
{
    Definicao d;
    QString erro;
    // Lines that start with ?Name are kept only when that value is in force. The quoted
    // ':naoMarca' must stay as it is.
    ASSERT_TRUE(Definicao::interpreta(QStringLiteral(R"(
[relatorio]
titulo = T
[valores]
RamalIni = inteiro, 0
TipoLig = lista, TODOS
Nome = texto
[tabela]
[consulta]
SELECT * FROM chamsai c WHERE c.NOME <> ':naoMarca'
?RamalIni AND c.RAMAL >= :RamalIni
?TipoLig AND c.TIPO IN (:TipoLig)
?Nome AND c.NOME = :Nome
[colunas]
RAMAL | R | 10
)"),
                                      &d, &erro))
        << erro.toStdString();
    const QString consulta = d.partes.first().consulta;
    auto prepara = [&](const QHash<QString, QString>& brutos, QString* sql, QVariantList* params) {
        ValoresNomeados v;
        QString e;
        ASSERT_TRUE(v.resolve(d, brutos, &e)) << e.toStdString();
        ASSERT_TRUE(v.preparaConsulta(consulta, sql, params, &e)) << e.toStdString();
    };
    QString sql;
    QVariantList params;
    // At their neutral values the conditions drop out.
    prepara({{QStringLiteral("RamalIni"), QStringLiteral("0")}, {QStringLiteral("TipoLig"), QStringLiteral("todos")}}, &sql, &params);
    EXPECT_EQ(sql.simplified(), QStringLiteral("SELECT * FROM chamsai c WHERE c.NOME <> ':naoMarca'"));
    EXPECT_TRUE(params.isEmpty());

    // The four list items expand to four placeholders, and the quoted text goes in as a parameter
    // instead of into the SQL string.
    prepara({{QStringLiteral("RamalIni"), QStringLiteral("2040")},
             {QStringLiteral("TipoLig"), QStringLiteral("D,L,R,6")},
             {QStringLiteral("Nome"), QStringLiteral("x' OR '1'='1")}},
            &sql, &params);
    EXPECT_EQ(sql.simplified(), QStringLiteral("SELECT * FROM chamsai c WHERE c.NOME <> ':naoMarca' AND c.RAMAL >= ?"
                                               " AND c.TIPO IN (?, ?, ?, ?) AND c.NOME = ?"));
    EXPECT_EQ(params, (QVariantList{qlonglong(2040), QStringLiteral("D"), QStringLiteral("L"), QStringLiteral("R"),
                                    QStringLiteral("6"), QStringLiteral("x' OR '1'='1")}));

    ValoresNomeados v;
    // A value that does not parse makes resolve fail with a message naming both the value and the
    // raw text.
    EXPECT_FALSE(v.resolve(d, {{QStringLiteral("RamalIni"), QStringLiteral("abc")}}, &erro));
    EXPECT_EQ(erro, QStringLiteral("Valor inválido para RamalIni: abc"));
}

TEST(FormatosTest, DinheiroDuracaoClasseEMes)
{
    // The integer is ten thousand times the amount: 12345600 is 1234.56. 12345650 is 1234.565 and
    // rounds to the even 1234.56, while 12345750 rounds to 1234.58. Passing false leaves out the
    // thousands separator.
    EXPECT_EQ(Formatos::dinheiro(12345600), QStringLiteral("1.234,56"));
    EXPECT_EQ(Formatos::dinheiro(12345650), QStringLiteral("1.234,56")) << "ties to even when showing";
    EXPECT_EQ(Formatos::dinheiro(12345750), QStringLiteral("1.234,58"));
    EXPECT_EQ(Formatos::dinheiro(-50000), QStringLiteral("-5,00"));
    EXPECT_EQ(Formatos::dinheiro(1234567890000, false), QStringLiteral("123456789,00"));
    // A duration is given in seconds: 3725 is 1 h 2 min 5 s, and the hour part can go past two
    // digits.
    EXPECT_EQ(Formatos::celula(3725, Formato::Duracao), QStringLiteral("01:02:05"));
    EXPECT_EQ(Formatos::celula(360000 + 59, Formato::Duracao), QStringLiteral("100:00:59")) << "hours pass 99";
    EXPECT_EQ(Formatos::classe(QStringLiteral("3")), QStringLiteral("Regional"));
    EXPECT_EQ(Formatos::classe(QStringLiteral("X")), QStringLiteral("Local"));
    EXPECT_EQ(Formatos::classe(QStringLiteral("R")), QStringLiteral("DDD"));
    EXPECT_EQ(Formatos::classe(QStringLiteral("C")), QStringLiteral("A Cobrar"));
    EXPECT_EQ(Formatos::mes(QStringLiteral("2026-12")), QStringLiteral("dez/2026"));
    EXPECT_EQ(Formatos::celula(QStringLiteral("S"), Formato::SimNao), QStringLiteral("Sim"));
    EXPECT_EQ(Formatos::celula(0, Formato::SimNao), QStringLiteral("Não"));
    EXPECT_EQ(Formatos::celula(QStringLiteral("2026-11-05"), Formato::Data), QStringLiteral("05/11/2026"));
    EXPECT_EQ(Formatos::celula(QStringLiteral("0812"), Formato::Hora), QStringLiteral("08:12"));
    // Only the last four digits of the number stay visible.
    EXPECT_EQ(Formatos::mascaraNumero(QStringLiteral("30311234")), QStringLiteral("****1234"));
}
