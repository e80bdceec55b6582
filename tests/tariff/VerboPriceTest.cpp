/*
 * Runs the command-line price verb as a separate program against a temporary folder and checks its
 * standard output, standard error and exit code. SetUp builds a database from the schema and the
 * tariff_referencia.sql fixture in a dados subfolder, then writes its path as the single line of
 * bilvora.ini in the folder given with --home. roda runs the program through rodaCli with optional
 * standard input. base gives the verb and folder, and each test adds one call or "-" to read calls
 * from standard input. The tests cover one JSON line per call, usage errors with code 2, two forms
 * of hour limits, answers given line by line while another program changes data, and a missing
 * folder with code 1.
 */
#include "data/Banco.h"
#include "data/Esquema.h"
#include "support/BaseTeste.h"
#include "support/OutroPrograma.h"
#include "support/RodaCli.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace quelta;

namespace {

// Turns literal arguments into a QStringList, reading each one as UTF-8.
QStringList lista(const std::vector<const char*>& textos)
{
    QStringList r;
    for (const char* t : textos)
        r << QString::fromUtf8(t);
    return r;
}

// A program folder whose bilvora.ini names a database holding the tariff fixture.
class VerboPrice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir can fail to create its folder. Everything below needs it.
        ASSERT_TRUE(pasta.isValid());
        const QString dados = pasta.filePath(QStringLiteral("dados"));
        ASSERT_TRUE(QDir().mkpath(dados));
        // BaseTeste prepares the database under dados. A non-empty erro() means it failed, and the
        // text is printed.
        baseTeste = std::make_unique<teste::BaseTeste>(dados);
        ASSERT_TRUE(baseTeste->erro().isEmpty()) << baseTeste->erro().toStdString();
        const QString arquivo = baseTeste->endereco();
        {
            Banco banco;
            // Scoped so this Banco is destroyed before any program is started on the same file.
            ASSERT_TRUE(banco.abre(arquivo, true).ok());
            ASSERT_TRUE(Esquema::cria(banco).ok());
            QFile f(QStringLiteral(QUELTA_SOURCE_DIR "/tests/fixtures/tariff_referencia.sql"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            ASSERT_TRUE(banco.executaScript(QString::fromUtf8(f.readAll())).ok());
        }
        QFile ini(pasta.filePath(QStringLiteral("bilvora.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The ini holds only the database path and a newline. The QFile is closed when SetUp
        // returns.
        ini.write(arquivo.toUtf8() + "\n");
    }

    using Saida = quelta::teste::SaidaCli;

    Saida roda(const QStringList& argumentos, const QByteArray& entrada = {})
    {
        return quelta::teste::rodaCli(argumentos, entrada);
    }

    // Verb and program folder. Tests append the call fields, or "-" for standard input.
    QStringList base() const { return {QStringLiteral("price"), QStringLiteral("--home"), pasta.path()}; }

    // Removed with its contents when the fixture is destroyed, so every test starts from a fresh
    // folder and database.
    QTemporaryDir pasta;
    std::unique_ptr<teste::BaseTeste> baseTeste;
};

TEST_F(VerboPrice, PrintsOneJsonLinePerCall)
{
    // Each case is number, date, HHMM hour and seconds, followed by the exact JSON line expected.
    // The second case also uses a two-digit year, and its name has escaped quotes and a non-ASCII
    // letter.
    const struct
    {
        std::vector<const char*> chamada;
        const char* json;
    } casos[] = {
        {{"0211134567890", "16/12/2024", "1000", "120"},
         R"({"numero":"0211134567890","tipo":"D","numl":101,"valor":"0.6000","prestadora":21,"degrau":2,"tipoDia":0,"nome":"CAMPINAS"})"},
        {{"0211155556666", "14/12/24", "1000", "60"},
         R"({"numero":"0211155556666","tipo":"D","numl":100,"valor":"0.0500","prestadora":21,"degrau":1,"tipoDia":1,"nome":"BAR \"DO ZÉ\""})"},
        {{"33334444", "15/12/2024", "1000", "60"},
         R"({"numero":"33334444","tipo":"1","numl":100,"valor":"1.0000","prestadora":15,"degrau":0,"tipoDia":2,"nome":"SAO PAULO"})"},
        {{"909033334444", "16/12/2024", "1000", "60"},
         R"({"numero":"909033334444","tipo":"C","numl":100,"valor":"0.0000","prestadora":0,"degrau":0,"tipoDia":0,"nome":"SAO PAULO"})"},
        {{"002154111234567", "16/12/2024", "2115", "61"},
         R"({"numero":"002154111234567","tipo":"A","numl":8003,"valor":"1.0800","prestadora":21,"degrau":1,"tipoDia":0,"nome":"BUENOS AIRES - ARGENTINA"})"},
        {{"190", "25/12/2024", "0300", "30"},
         R"({"numero":"190","tipo":"P","numl":100,"valor":"0.0000","prestadora":0,"degrau":0,"tipoDia":2,"nome":"POLICIA"})"},
    };
    QByteArray entrada;
    QString esperado;
    // Each call first runs alone. Its fields joined by spaces are added to entrada and its JSON to
    // esperado, so the standard-input run must give the same lines in the same order.
    for (const auto& c : casos) {
        const Saida s = roda(base() + lista(c.chamada));
        EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
        EXPECT_EQ(s.out, QString::fromUtf8(c.json) + QLatin1Char('\n'));
        EXPECT_TRUE(s.err.isEmpty()) << s.err.toStdString();
        entrada += lista(c.chamada).join(QLatin1Char(' ')).toUtf8() + "\n";
        esperado += QString::fromUtf8(c.json) + QLatin1Char('\n');
    }
    // The same calls from standard input, one line each, in order; blank lines are skipped.
    const Saida s = roda(base() + QStringList{QStringLiteral("-")}, "\n" + entrada + "\n");
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, esperado);
}

TEST_F(VerboPrice, BadArgumentsGiveUsageAndExitTwo)
{
    // Cases, in order: no call, a missing field, 31 February, hour 2400, negative seconds, a
    // letter in the number, and one field too many.
    const std::vector<const char*> casos[] = {
        {},
        {"0211134567890", "16/12/2024", "1000"},
        {"0211134567890", "31/02/2024", "1000", "60"},
        {"0211134567890", "16/12/2024", "2400", "60"},
        {"0211134567890", "16/12/2024", "1000", "-5"},
        {"02111a4567890", "16/12/2024", "1000", "60"},
        {"0211134567890", "16/12/2024", "1000", "60", "extra"},
    };
    for (const auto& c : casos) {
        const Saida s = roda(base() + lista(c));
        EXPECT_EQ(s.codigo, 2) << lista(c).join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(s.out.isEmpty());
        EXPECT_TRUE(s.err.contains(QLatin1String("uso:"))) << s.err.toStdString();
    }
    // --home with no folder after it is also a usage error.
    const Saida semPasta = roda({QStringLiteral("price"), QStringLiteral("--home")});
    EXPECT_EQ(semPasta.codigo, 2);
    // A bad line on standard input stops the run after the lines before it.
    const Saida s =
        roda(base() + QStringList{QStringLiteral("-")},
             "33334444 16/12/2024 1000 60\n33334444 16/12/2024 10:00 60\n33334444 16/12/2024 1000 60\n");
    EXPECT_EQ(s.codigo, 2);
    EXPECT_EQ(s.out.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(s.err.contains(QLatin1String("linha 2"))) << s.err.toStdString();
}

// Hour limits of normal hours and discount windows stored as whole hours or as
// four-digit times price the same; a half hour is honoured to the minute.
TEST_F(VerboPrice, HourLimitsInEitherForm)
{
    // The same limits written as whole hours and as HHMM. Both forms must give the same eight
    // prices.
    const struct
    {
        const char* forma;
        const char* normalIni;
        const char* normalFim;
        const char* descontoIni;
        const char* descontoFim;
    } formas[] = {{"horas inteiras", "8", "20", "20", "6"}, {"HHMM", "0800", "2000", "2000", "0600"}};
    // Each call is one minute either side of a limit: the first four at 0759, 0800, 1959 and 2000,
    // and the DDI number at 0559, 0600, 1959 and 2000.
    const QByteArray chamadas = "0311934567890 16/12/2024 0759 60\n0311934567890 16/12/2024 0800 60\n"
                                "0311934567890 16/12/2024 1959 60\n0311934567890 16/12/2024 2000 60\n"
                                "0021112125551234 16/12/2024 0559 60\n0021112125551234 16/12/2024 0600 60\n"
                                "0021112125551234 16/12/2024 1959 60\n0021112125551234 16/12/2024 2000 60\n";
    // Prices in call order: inside 0800–1959 gives 0.2000 and outside 0.1000. Inside the 2000–0559
    // window gives 1.0000 and outside 1.5000.
    const char* const valores[] = {"0.1000", "0.2000", "0.2000", "0.1000", "1.0000", "1.5000", "1.5000", "1.0000"};
    for (const auto& f : formas) {
        {
            // Scoped so this connection is destroyed before the program reads the file.
            Banco banco;
            ASSERT_TRUE(banco.abre(baseTeste->endereco()).ok());
            ASSERT_TRUE(banco
                            .executa(QStringLiteral("UPDATE tarprest SET P_HORARIOI = ?, P_HORARIOF = ? WHERE P_CODIGO = 31"),
                                     {QString::fromLatin1(f.normalIni), QString::fromLatin1(f.normalFim)})
                            .ok());
            ASSERT_TRUE(banco
                            .executa(QStringLiteral("UPDATE tarddi SET DDI_IDESC = ?, DDI_FDESC = ? WHERE DDI_PRESTA = 21"
                                                    " AND DDI_DG = 1"),
                                     {QString::fromLatin1(f.descontoIni), QString::fromLatin1(f.descontoFim)})
                            .ok());
        }
        const Saida s = roda(base() + QStringList{QStringLiteral("-")}, chamadas);
        ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
        // SkipEmptyParts drops the empty piece after the final newline, so exactly eight lines
        // remain.
        const QStringList linhas = s.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(linhas.size(), 8) << f.forma;
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(linhas[i].contains(QStringLiteral("\"valor\":\"%1\"").arg(QString::fromLatin1(valores[i]))))
                << f.forma << ": " << linhas[i].toStdString();
    }
    {
        Banco banco;
        ASSERT_TRUE(banco.abre(baseTeste->endereco()).ok());
        // Moves the start to half past eight: 0829 must still get 0.1000 and 0830 already 0.2000,
        // so minutes count, not just the hour.
        ASSERT_TRUE(banco.executa(QStringLiteral("UPDATE tarprest SET P_HORARIOI = '0830' WHERE P_CODIGO = 31")).ok());
    }
    const Saida s = roda(base() + QStringList{QStringLiteral("-")},
                         "0311934567890 16/12/2024 0829 60\n0311934567890 16/12/2024 0830 60\n");
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    const QStringList linhas = s.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("\"valor\":\"0.1000\""))) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].contains(QStringLiteral("\"valor\":\"0.2000\""))) << linhas[1].toStdString();
}

// A script that writes one call and waits gets its line before it writes the
// next (the output is not held back for a full buffer), and a change another
// program makes meanwhile reaches the next call of the same run.
TEST_F(VerboPrice, AnswersEachCallBeforeTheNextOneIsWritten)
{
    // Started with QProcess directly, not rodaCli, so the test can write and read while the
    // program is still running.
    QProcess p;
    p.start(QStringLiteral(QUELTA_CLI_PATH), base() + QStringList{QStringLiteral("-")});
    ASSERT_TRUE(p.waitForStarted());
    // Writes one line, then reads until a newline arrives or 20 seconds pass without data. Output
    // held back until the program exits would leave this with no complete answer.
    auto pergunta = [&p](const QByteArray& chamada) {
        p.write(chamada + "\n");
        QByteArray resposta;
        while (!resposta.endsWith('\n') && p.waitForReadyRead(20000))
            resposta += p.readAllStandardOutput();
        return QString::fromUtf8(resposta);
    };
    const QString antes = pergunta("0211934567890 16/12/2024 1000 60");
    EXPECT_TRUE(antes.contains(QStringLiteral("\"valor\":\"0.3000\""))) << antes.toStdString();
    // Made while the same process is still waiting for its next line.
    teste::comoOutroPrograma(baseTeste->endereco(), QStringLiteral("UPDATE tarprest SET P_DEGR03 = 0.45 WHERE P_CODIGO = 21"));
    const QString depois = pergunta("0211934567890 16/12/2024 1000 60");
    EXPECT_TRUE(depois.contains(QStringLiteral("\"valor\":\"0.4500\""))) << depois.toStdString();
    // A bad line still ends the run with the usage error.
    p.write("0211934567890 99/99/2024 1000 60\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
    // Earlier answers were already read by pergunta, so anything left here would come from the bad
    // line.
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}

TEST_F(VerboPrice, MissingProgramFolderIsAnError)
{
    // The nada subfolder is never created. Its code 1 differs from the usage code 2.
    const Saida s = roda({QStringLiteral("price"), QStringLiteral("--home"),
                          pasta.filePath(QStringLiteral("nada")), QStringLiteral("33334444"),
                          QStringLiteral("16/12/2024"), QStringLiteral("1000"), QStringLiteral("60")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.out.isEmpty());
    EXPECT_FALSE(s.err.isEmpty());
}

} // namespace
