/*
 * Tests the fixed-width integration line built from one call, and the writing of those lines to
 * integra.txt. `Integracao::linha` places each field named in an order list, and the whole line
 * must reach exactly 105 characters of fields. If it does, the line is padded to 146 characters;
 * if not, an empty string is returned and nothing is written. `ArquivoIntegracao::aoGravar`
 * appends each line with CR LF, and only when the `geraIntegracao` flag is on and the call is
 * outgoing. It reads the order from ConfigIntegracao and the destination's state from tarnoml at
 * each call. The last test runs the command-line program on a file of call records and checks the
 * file it produces.
 */
#include "utilities/Integracao.h"
#include "capture/CapturaTeste.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace quelta;
using quelta::teste::registroPadrao;

namespace {

// The sixteen field names in the standard order; tests change a copy of the list, never this one.
const QStringList Ordem = {
    QStringLiteral("RAMAL"),      QStringLiteral("TRONCO"),   QStringLiteral("DIA"),
    QStringLiteral("MES"),        QStringLiteral("ANO"),      QStringLiteral("HORA"),
    QStringLiteral("MINUTO"),     QStringLiteral("TELEFONE"), QStringLiteral("DESTINO"),
    QStringLiteral("UF_DESTINO"), QStringLiteral("HORA_DUR"), QStringLiteral("MINUTO_DUR"),
    QStringLiteral("SEGUN_DUR"),  QStringLiteral("CUSTO1"),   QStringLiteral("CUSTO2"),
    QStringLiteral("TIPO")};

// A long-distance call of 1h02m05s from extension 1234 on trunk 5.
ChamadaIntegracao exemplo()
{
    ChamadaIntegracao c;
    c.ramal = 1234;
    c.tronco = 5;
    c.data = QDate(2026, 12, 11);
    c.hora = QStringLiteral("0905");
    c.telefone = QStringLiteral("02133334444");
    c.destino = QStringLiteral("RIO DE JANEIRO");
    c.uf = QStringLiteral("RJ");
    // 3725 seconds is 1 h 2 min 5 s, which the line shows as "01 02 05".
    c.duracao = 3725;
    // 15000 units print as "1,50", and 12345678900 units print as "1234567,89" in the cost test
    // below.
    c.custo = Money::fromUnits(15000);
    c.tipo = QStringLiteral("D");
    return c;
}

QString brancos(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

TEST(IntegracaoTest, LinhaDoExemploByteAByte)
{
    // Field widths are 8 extension, 4 trunk, 17 date and time, 6 blanks, 12 phone, 16 destination,
    // 3 state, 10 duration, 13 and 13 for the two costs, and 3 type; they sum to 105. That places
    // the duration at offset 66, the costs at 76 and the type at 102.
    const QString esperada =
        QStringLiteral("1234") + brancos(4) + QStringLiteral("  5 ") + QStringLiteral("11 12 2026 09 05 ") +
        brancos(6) + QStringLiteral("02133334444 ") + QStringLiteral("  RIO DE JANEIRO") +
        QStringLiteral("RJ ") + QStringLiteral("01 02 05  ") + brancos(7) + QStringLiteral("1,50  ") +
        brancos(7) + QStringLiteral("1,50  ") + QStringLiteral("DDD");
    ASSERT_EQ(esperada.size(), 105);
    // The line is padded with 41 blanks, for 105 + 41 = 146 characters.
    EXPECT_EQ(Integracao::linha(Ordem, exemplo()), esperada + brancos(41));
}

TEST(IntegracaoTest, LinhasQueNaoTemOsCentoECincoCaracteresNaoSaem)
{
    const struct
    {
        const char* caso;
        std::function<void(ChamadaIntegracao&, QStringList&)> muda;
        bool sai;
    } casos[] = {
        {"extension 12 loses its leading blanks", [](ChamadaIntegracao& c, QStringList&) { c.ramal = 12; },
         false},
        {"extension of five digits does not fit", [](ChamadaIntegracao& c, QStringList&) { c.ramal = 12345; },
         false},
        {"state missing in last place",
         [](ChamadaIntegracao& c, QStringList& o) {
             // The state is emptied and moved from index 9 to the last place, so the line is short
             // at its end and is dropped.
             c.uf = QVariant();
             o.move(9, 15);
         },
         false},
        {"state missing in the middle: 3 blanks",
         [](ChamadaIntegracao& c, QStringList&) { c.uf = QVariant(); }, true},
        {"unknown call type", [](ChamadaIntegracao& c, QStringList&) { c.tipo = QStringLiteral("E"); },
         false},
        {"a field repeated", [](ChamadaIntegracao&, QStringList& o) { o << QStringLiteral("DIA"); }, false},
        {"a field missing", [](ChamadaIntegracao&, QStringList& o) { o.removeAt(3); }, false},
        {"an unknown name adds nothing",
         [](ChamadaIntegracao&, QStringList& o) { o.insert(4, QStringLiteral("X")); }, true},
        {"the month spelled with its accent",
         [](ChamadaIntegracao&, QStringList& o) { o[3] = QStringLiteral("MÊS"); }, true},
        {"a trunk of four digits keeps its last three",
         [](ChamadaIntegracao& c, QStringList&) { c.tronco = 1005; }, true},
        {"a duration of 100 hours does not fit",
         [](ChamadaIntegracao& c, QStringList&) { c.duracao = 360000; }, false},
    };
    for (const auto& caso : casos) {
        ChamadaIntegracao c = exemplo();
        QStringList ordem = Ordem;
        caso.muda(c, ordem);
        const QString l = Integracao::linha(ordem, c);
        // A line is either empty or exactly 146 characters long; no other length is accepted.
        EXPECT_EQ(!l.isEmpty(), caso.sai) << caso.caso << ": [" << l.toStdString() << "]";
        if (!l.isEmpty()) {
            EXPECT_EQ(l.size(), 146) << caso.caso;
        }
    }
}

TEST(IntegracaoTest, CustoZeroOuNegativoDaTrezeBrancosEmCadaCampo)
{
    for (qint64 unidades : {qint64(0), qint64(-100)}) {
        ChamadaIntegracao c = exemplo();
        c.custo = Money::fromUnits(unidades);
        const QString l = Integracao::linha(Ordem, c);
        ASSERT_EQ(l.size(), 146) << unidades;
        // Both cost fields are blank: 13 + 13 = 26 characters from offset 76, while the type still
        // sits at 102.
        EXPECT_EQ(l.mid(76, 26), brancos(26)) << unidades;
        EXPECT_EQ(l.mid(105 - 3, 3), QStringLiteral("DDD"));
    }
    // Cents stay exact and a large cost keeps its digits.
    ChamadaIntegracao c = exemplo();
    c.custo = Money::fromUnits(12345678900);
    // The cost field is 13 characters wide and right-justified; "1234567,89  " is 12 characters
    // long, so one blank goes in front.
    EXPECT_EQ(Integracao::campo(QStringLiteral("CUSTO1"), c),
              QStringLiteral("1234567,89  ").rightJustified(13));
}

TEST(IntegracaoTest, CodigosDeClasse)
{
    const struct
    {
        const char* tipos;
        const char* codigo;
    } casos[] = {{"INAT", "DDI"}, {"1X43", "LOC"}, {"P", "ESP"}, {"DLR6", "DDD"},
                 {"5", "CEL"},    {"C", "DDC"},    {"78E0", ""}};
    // Every letter of a case string maps to the same code; 7, 8, E and 0 give an empty code.
    for (const auto& caso : casos)
        for (QChar t : QString::fromLatin1(caso.tipos))
            EXPECT_EQ(Integracao::codigoClasse(QString(t)), QString::fromLatin1(caso.codigo))
                << QString(t).toStdString();
    // An empty type and a two-letter type both give an empty code.
    EXPECT_EQ(Integracao::codigoClasse(QString()), QString());
    EXPECT_EQ(Integracao::codigoClasse(QStringLiteral("DD")), QString());
}

// The recorder's path: the line is written after the call is stored, in the
// order the table holds, with the destination's state read from tarnoml.
class ArquivoIntegracaoTest : public teste::CapturaTeste
{
protected:
    QByteArray conteudo()
    {
        QFile f(pasta.filePath(QStringLiteral("integra.txt")));
        // Returns an empty array when the file is missing or cannot be opened.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    captura::ChamadaRegistrada registrada()
    {
        captura::ChamadaRegistrada r;
        // The extension and trunk are stored with leading zeros, yet the line must show 1234 and
        // trunk 5, just as in `exemplo()`.
        r.chamada.ramal = QStringLiteral("01234");
        r.chamada.tronco = QStringLiteral("005");
        r.chamada.dataValor = QDate(2026, 12, 11);
        r.chamada.hora = QStringLiteral("0905");
        r.chamada.telefone = QStringLiteral("02133334444");
        r.chamada.duracao = 3725;
        r.nome = QStringLiteral("RIO DE JANEIRO");
        // NUML 7001 points to the tarnoml row inserted by the test, which supplies the state RJ.
        r.numl = 7001;
        r.custoGravado = Money::fromUnits(15000);
        r.tipo = QStringLiteral("D");
        return r;
    }
};

TEST_F(ArquivoIntegracaoTest, AcrescentaALinhaComCrLfSoComAChaveLigadaESoDeSaida)
{
    ASSERT_TRUE(ambiente->banco()
                    .executa(QStringLiteral(
                        "INSERT INTO tarnoml (NUML, NOME, UF) VALUES (7001, 'RIO DE JANEIRO', 'RJ')"))
                    .ok());
    ConfigAtiva config;
    ArquivoIntegracao arquivo(ambiente->banco(), config, pasta.path(), &ambiente->erros());
    // With the flag off nothing is written, and the file is not even created.
    EXPECT_FALSE(arquivo.aoGravar(registrada())) << "the flag is off";
    EXPECT_FALSE(QFile::exists(arquivo.arquivo()));

    config.geraIntegracao = true;
    captura::ChamadaRegistrada entrada = registrada();
    entrada.chamada.sentido = QStringLiteral("E");
    EXPECT_FALSE(arquivo.aoGravar(entrada)) << "an incoming call is never exported";
    ASSERT_TRUE(arquivo.aoGravar(registrada()));
    ASSERT_TRUE(arquivo.aoGravar(registrada()));
    const QByteArray linha = Integracao::linha(Ordem, exemplo()).toLatin1() + "\r\n";
    // Two calls give two identical lines, each ending in CR LF.
    EXPECT_EQ(conteudo(), linha + linha) << "appended, the extension as stored (no leading zero)";

    // A new order takes effect with the next call.
    ASSERT_TRUE(ambiente->banco()
                    .executa(QStringLiteral("UPDATE ConfigIntegracao SET posicao = 0 WHERE CAMPO = 'TIPO'"))
                    .ok());
    ASSERT_TRUE(
        ambiente->banco()
            .executa(QStringLiteral("UPDATE ConfigIntegracao SET posicao = 99 WHERE CAMPO = 'DESTINO'"))
            .ok());
    ASSERT_TRUE(arquivo.aoGravar(registrada()));
    const QList<QByteArray> linhas = conteudo().split('\n');
    // Splitting three CR LF lines at '\n' gives four parts, the last one empty; each line then has
    // 146 characters plus the CR, so 147.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_TRUE(linhas.at(2).startsWith("DDD1234    ")) << linhas.at(2).toStdString();
    EXPECT_EQ(linhas.at(2).size(), 147);
    // The 16-character destination field now ends at offset 105, so its text starts at 91.
    EXPECT_EQ(linhas.at(2).mid(105 - 14, 14), QByteArray("RIO DE JANEIRO"));
}

TEST_F(ArquivoIntegracaoTest, ArquivoQueNaoGravaFicaNoLogUmaVezENaoPerdeAChamada)
{
    // integra.txt is a folder: it can never be opened for appending.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("integra.txt")));
    // The layout is reloaded before records are received, and the flag is then set on the
    // capture's own config.
    ASSERT_TRUE(captura->recarregaLayout().ok());
    captura->config().geraIntegracao = true;
    for (const char* hora : {"08:12", "08:14", "08:16"})
        captura->recepcao().recebePabx(
            registroPadrao("03/11/26", hora, "2040", "001", "30311234", "00:02:10"));
    EXPECT_EQ(linhas("chamsai").contagem(), 3) << "every call is stored";
    QFile log(ambiente->arquivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray texto = log.readAll();
    // Three failed writes, yet the file name appears in the log only once.
    EXPECT_EQ(texto.count("integra.txt"), 1) << texto.toStdString();
}

TEST(IntegracaoColetaTest, FeedGravaUmaLinhaPorChamadaDeSaidaGravada)
{
    QTemporaryDir pasta;
    const teste::BaseTeste base(pasta.path());
    ASSERT_TRUE(base.erro().isEmpty()) << base.erro().toStdString();
    {
        Banco b;
        ASSERT_TRUE(b.abre(base.endereco(), true).ok());
        ASSERT_TRUE(Esquema::cria(b).ok());
        // Turns on integration in the stored config, and the ini file in the home folder records
        // the database address for the command-line program.
        ASSERT_TRUE(b.executa(QStringLiteral("UPDATE config SET gera_integr = 1")).ok());
        QFile ini(pasta.filePath(QStringLiteral("bilvora.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(base.endereco().toUtf8() + "\n");
    }
    QByteArray bilhetes = registroPadrao("03/11/26", "08:12", "2040", "001", "30311234", "00:02:10");
    // The "E" record is an incoming call and must produce no line.
    bilhetes += registroPadrao("03/11/26", "08:16", "2040", "003", "01133334444", "00:00:30", "E");
    bilhetes += registroPadrao("03/11/26", "08:20", "3050", "002", "30311235", "01:00:05");
    const QString fonte = pasta.filePath(QStringLiteral("coleta.bil"));
    {
        QFile f(fonte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bilhetes);
    }
    QProcess p;
    p.start(QStringLiteral(QUELTA_CLI_PATH), {QStringLiteral("feed"), QStringLiteral("--home"), pasta.path(), fonte});
    // Waits up to 120000 ms for the program to finish.
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile f(pasta.filePath(QStringLiteral("integra.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 3) << "two outgoing calls, the incoming one left out";
    // Trunk "001" is printed right-aligned as "  1 " after the extension and its four blanks.
    EXPECT_TRUE(linhas.at(0).startsWith("2040      1 03 11 2026 08 12 ")) << linhas.at(0).toStdString();
    EXPECT_TRUE(linhas.at(1).startsWith("3050      2 03 11 2026 08 20 ")) << linhas.at(1).toStdString();
    // The one-hour call shows its duration as "01 00 05" at offset 66.
    EXPECT_EQ(linhas.at(1).mid(66, 10), QByteArray("01 00 05  "));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(linhas.at(i).size(), 147) << "146 characters and CR";
    EXPECT_TRUE(linhas.at(2).isEmpty());
}
