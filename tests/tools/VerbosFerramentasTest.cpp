/*
 * Runs the quelta-cli verbs recalc, price and compare as child processes against a temporary
 * program folder and checks their exit codes, standard output and the prices left in the database.
 * SetUp builds that folder: a database file with the schema, the tariff and simulator fixtures,
 * ten stored calls of 16 December 2024 priced 9.99, and a bilvora.ini holding the file's path; it
 * also builds the price input for the same calls. The helpers then build argument lists that point
 * each verb at the folder and read the stored prices back through a fresh connection.
 */
#include "data/Banco.h"
#include "data/Esquema.h"
#include "data/Money.h"
#include "data/Registros.h"
#include "support/RodaCli.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace quelta;

namespace {

// The texts are read as UTF-8, so accented arguments arrive intact.
QStringList lista(const std::vector<const char*>& textos)
{
    QStringList r;
    for (const char* t : textos)
        r << QString::fromUtf8(t);
    return r;
}

// A program folder on the tariff and simulator fixtures, with stored calls
// priced 9.99 whatever they cost.
class VerbosFerramentas : public ::testing::Test
{
protected:
    // Everything the child processes need is on disk before a test starts; the connection here is
    // closed when SetUp returns.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        arquivo = pasta.filePath(QStringLiteral("Bilvora.mdb"));
        Banco banco;
        ASSERT_TRUE(banco.abre(arquivo, true).ok());
        ASSERT_TRUE(Esquema::cria(banco).ok());
        for (const char* fixture : {"tariff_referencia.sql", "simulador.sql"}) {
            QFile f(QStringLiteral(QUELTA_SOURCE_DIR "/tests/fixtures/") + QString::fromLatin1(fixture));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            ASSERT_TRUE(banco.executaScript(QString::fromUtf8(f.readAll())).ok());
        }
        const struct
        {
            const char* numero;
            const char* hora;
            int duracao;
            const char* tipo;
            int operadora;
        } chamadas[] = {{"33331234", "1000", 70, "1", 15},       {"98765432", "1000", 10, "5", 15},
                        {"44441234", "0930", 68, "4", 15},       {"55551234", "1000", 121, "3", 15},
                        {"0211934567890", "1000", 61, "D", 21},  {"0317134567890", "2130", 95, "D", 31},
                        {"0217199998888", "1100", 40, "6", 21},  {"0021541199999", "2200", 130, "A", 21},
                        {"1234", "1000", 30, "P", 15},           {"909033334444", "1000", 30, "C", 15}};
        for (const auto& c : chamadas) {
            ASSERT_TRUE(banco
                            .executa(QStringLiteral("INSERT INTO chamsai (RAMAL, TELEFONE, DATA, HORA, DURACAO,"
                                                    " CUSTO, TIPO, CD_OPERADORA) VALUES (2001, ?, '2024-12-16',"
                                                    " ?, ?, 9.99, ?, ?)"),
                                     {QString::fromLatin1(c.numero), QString::fromLatin1(c.hora), c.duracao,
                                      QString::fromLatin1(c.tipo), c.operadora})
                            .ok());
            // Each call also becomes a line "number dd/mm/yyyy hhmm duration" for the price verb,
            // such as "33331234 16/12/2024 1000 70".
            numeros << QString::fromLatin1(c.numero);
            entrada += QStringLiteral("%1 16/12/2024 %2 %3\n")
                           .arg(QString::fromLatin1(c.numero), QString::fromLatin1(c.hora))
                           .arg(c.duracao)
                           .toUtf8();
        }
        QFile ini(pasta.filePath(QStringLiteral("bilvora.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The ini holds the database path on its first line.
        ini.write(arquivo.toUtf8() + "\n");
    }

    using Saida = quelta::teste::SaidaCli;

    Saida roda(const QStringList& argumentos, const QByteArray& stdinTexto = {})
    {
        return quelta::teste::rodaCli(argumentos, stdinTexto);
    }

    // The verb comes first, then --home with the temporary folder; tests append the rest.
    QStringList home(const char* verbo) const { return {QString::fromLatin1(verbo), QStringLiteral("--home"), pasta.path()}; }

    // CUSTO of each stored call, by number.
    QHash<QString, QString> custos() const
    {
        Banco banco;
        EXPECT_TRUE(banco.abre(arquivo).ok());
        Registros r;
        EXPECT_TRUE(banco.consulta(QStringLiteral("SELECT TELEFONE, CUSTO FROM chamsai"), {}, &r).ok());
        QHash<QString, QString> c;
        for (const QVariantList& l : r.linhas())
            c.insert(l.at(0).toString(), Money::fromVariant(l.at(1)).toString(4));
        return c;
    }

    QTemporaryDir pasta;
    QString arquivo;
    QStringList numeros;
    QByteArray entrada;
};

TEST_F(VerbosFerramentas, RecalcGivesEachCallThePriceThatPriceGives)
{
    // The end date is given as "16/12/24" while the start is ISO; both name the same day.
    const Saida r = roda(home("recalc") + lista({"--from", "2024-12-16", "--to", "16/12/24", "--groups",
                                                  "local,regional,celular,ddd,ddi,especial"}));
    ASSERT_EQ(r.codigo, 0) << r.err.toStdString();
    const QStringList linhas = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A header and one line per group: six groups give seven lines.
    ASSERT_EQ(linhas.size(), 7) << r.out.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Tipo Ligação\tValor Original\tValor Calculado"));
    // Local holds 1, 4 and 3 (3 also in Regional), each at 9.99 before.
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("Local\t29.9700\t"))) << linhas[1].toStdString();
    EXPECT_TRUE(linhas[2].startsWith(QStringLiteral("Regional\t9.9900\t0.2400"))) << linhas[2].toStdString();
    // Nine of the ten calls are re-priced: the collect call is in no group.
    EXPECT_TRUE(r.err.contains(QStringLiteral("9 chamada(s) recalculada(s)"))) << r.err.toStdString();

    // "-" makes price read the lines built in SetUp from standard input, one JSON object per call.
    const Saida precos = roda(home("price") + QStringList{QStringLiteral("-")}, entrada);
    ASSERT_EQ(precos.codigo, 0) << precos.err.toStdString();
    const QStringList json = precos.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(json.size(), numeros.size());
    const QHash<QString, QString> guardados = custos();
    for (const QString& linha : json) {
        const QJsonObject o = QJsonDocument::fromJson(linha.toUtf8()).object();
        const QString numero = o.value(QStringLiteral("numero")).toString();
        // A collect call belongs to no group and is left as it was.
        const QString esperado =
            o.value(QStringLiteral("tipo")).toString() == QLatin1String("C") ? QStringLiteral("9.9900")
                                                                              : o.value(QStringLiteral("valor")).toString();
        EXPECT_EQ(guardados.value(numero), esperado) << numero.toStdString();
    }
}

// Missing --groups, an unknown group, an empty group list, an impossible date, a missing --to, an
// hour with no range, minute 60, a letter for carrier and an extra argument each end with code 2
// and the usage text, and no stored price changes.
TEST_F(VerbosFerramentas, RecalcRefusesBadArgumentsWithoutTouchingTheCalls)
{
    const std::vector<const char*> ruins[] = {
        {"--from", "2024-12-16", "--to", "2024-12-16"},
        {"--from", "2024-12-16", "--to", "2024-12-16", "--groups", "local,interurbano"},
        {"--from", "2024-12-16", "--to", "2024-12-16", "--groups", ","},
        {"--from", "31/02/2024", "--to", "2024-12-16", "--groups", "local"},
        {"--from", "2024-12-16", "--groups", "local"},
        {"--from", "2024-12-16", "--to", "2024-12-16", "--groups", "local", "--hours", "0800"},
        {"--from", "2024-12-16", "--to", "2024-12-16", "--groups", "local", "--hours", "0800-2460"},
        {"--from", "2024-12-16", "--to", "2024-12-16", "--groups", "local", "--carrier", "x"},
        {"--from", "2024-12-16", "--to", "2024-12-16", "--groups", "local", "extra"},
    };
    for (const auto& argumentos : ruins) {
        const Saida r = roda(home("recalc") + lista(argumentos));
        EXPECT_EQ(r.codigo, 2) << lista(argumentos).join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("uso: quelta-cli recalc")));
    }
    for (const QString& c : custos())
        EXPECT_EQ(c, QStringLiteral("9.9900"));
}

TEST_F(VerbosFerramentas, RecalcByHoursAndCarrier)
{
    // The hour range mixes "09:00" and "1030"; only calls from 09:00 to 10:30 by carrier 21 are
    // chosen.
    const Saida r = roda(home("recalc") + lista({"--from", "16/12/2024", "--to", "16/12/2024", "--hours",
                                                  "09:00-1030", "--carrier", "21", "--groups", "ddd,ddi,local"}));
    ASSERT_EQ(r.codigo, 0) << r.err.toStdString();
    const QHash<QString, QString> c = custos();
    EXPECT_EQ(c.value(QStringLiteral("0211934567890")), QStringLiteral("0.3300"));
    EXPECT_EQ(c.value(QStringLiteral("0217199998888")), QStringLiteral("9.9900")); // 11:00
    EXPECT_EQ(c.value(QStringLiteral("33331234")), QStringLiteral("9.9900"));      // carrier 15
}

TEST_F(VerbosFerramentas, CompareWritesOneJsonLinePerBandAndCarrier)
{
    // Rio at 10h on a weekday: one line per carrier, cheapest first, the saving against the
    // dearest and only the first marked best.
    Saida r = roda(home("compare") + lista({"--numl", "200", "--day", "util", "--hour", "10"}));
    ASSERT_EQ(r.codigo, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{
                  QStringLiteral(R"({"faixa":"10:00 - 10:59","prestadora":23,"nome":"CAPITAIS VINTE E TRES","valor":"0.2500","economia":"76.00","melhor":true})"),
                  QStringLiteral(R"({"faixa":"10:00 - 10:59","prestadora":31,"nome":"DIFERENCIADA TRINTA E UM","valor":"0.3000","economia":"46.67","melhor":false})"),
                  QStringLiteral(R"({"faixa":"10:00 - 10:59","prestadora":21,"nome":"LONGA VINTE E UM","valor":"0.4400","economia":"0.00","melhor":false})")}));

    // Country and area are matched regardless of letter case, and --all-hours gives 24 bands of
    // three carriers each.
    r = roda(home("compare") + lista({"--country", "argentina", "--area", "Buenos Aires", "--day", "feriado",
                                      "--all-hours"}));
    ASSERT_EQ(r.codigo, 0) << r.err.toStdString();
    const QStringList linhas = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 24 * 3);
    QHash<QString, int> melhores;
    for (const QString& l : linhas) {
        const QJsonObject o = QJsonDocument::fromJson(l.toUtf8()).object();
        ASSERT_FALSE(o.isEmpty()) << l.toStdString();
        if (o.value(QStringLiteral("melhor")).toBool())
            ++melhores[o.value(QStringLiteral("faixa")).toString()];
    }
    // Each band must have exactly one carrier marked best.
    EXPECT_EQ(melhores.size(), 24);
    for (int n : melhores)
        EXPECT_EQ(n, 1);
    // A holiday is reduced all day: 23 (0.90) beats 21 (1.00).
    EXPECT_TRUE(linhas.first().contains(QStringLiteral("\"prestadora\":23,"))) << linhas.first().toStdString();
    EXPECT_TRUE(linhas.first().contains(QStringLiteral("\"valor\":\"0.9000\"")));

    // A city without stations: no result, not an error.
    r = roda(home("compare") + lista({"--numl", "201", "--hour", "10"}));
    EXPECT_EQ(r.codigo, 0);
    EXPECT_TRUE(r.out.isEmpty());
}

// Usage errors end with code 2, and an unknown country or area with 1; nothing is written to
// standard output in either case.
TEST_F(VerbosFerramentas, CompareRefusesBadArguments)
{
    const struct
    {
        std::vector<const char*> argumentos;
        int codigo;
    } casos[] = {{{"--hour", "10"}, 2},
                 {{"--numl", "200", "--country", "ARGENTINA"}, 2},
                 {{"--numl", "abc"}, 2},
                 {{"--numl", "200", "--hour", "24"}, 2},
                 {{"--numl", "200", "--hour", "10", "--all-hours"}, 2},
                 {{"--numl", "200", "--day", "segunda"}, 2},
                 {{"--country", "ARGENTINA", "--mobile"}, 2},
                 {{"--numl", "200", "--area", "X"}, 2},
                 {{"--country", "ATLANTIDA"}, 1},
                 {{"--country", "ARGENTINA", "--area", "CORDOBA"}, 1}};
    for (const auto& c : casos) {
        const Saida r = roda(home("compare") + lista(c.argumentos));
        EXPECT_EQ(r.codigo, c.codigo) << lista(c.argumentos).join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

} // namespace
