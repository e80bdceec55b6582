/*
 * Tests the PABX model packages shipped under resources/models. It checks that each shipped ".dbf"
 * is exactly what GeraModelosPabx regenerates from modelos.txt, and that a program folder made by
 * Instalacao::criaPasta gets byte-identical copies that VerificaPacote accepts. It also checks
 * that malformed text sources are refused. Finally, each model is applied with AplicaModelo, a
 * printed record is fed through MontadorBilhete one byte at a time, and the fields that come out
 * are compared with what the model should cut. All tests read the models from the source tree
 * through PastaModelos.
 */
#include "capture/ModelosPabx.h"
#include "capture/BilheteTeste.h"
#include "capture/MontadorBilhete.h"
#include "capture/PacotePabx.h"
#include "data/Instalacao.h"
#include "data/VerificaPacote.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta;
using quelta::teste::DestinoGravador;
using quelta::teste::linhaCom;

namespace {

// QUELTA_SOURCE_DIR is pasted in as a string literal, so the tests compare against the files in
// the source tree rather than against an installed copy.
const QString PastaModelos = QStringLiteral(QUELTA_SOURCE_DIR "/resources/models");

// Reads a whole file into memory; a file that cannot be opened yields an empty array instead of
// stopping the test.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ModelosPabx, ShippedFilesAreTheirTextSourceRegenerated)
{
    QTemporaryDir tmp;
    QStringList gerados;
    // The generated files go into the temporary folder, and their paths are collected in gerados;
    // on failure, descricao carries the message shown by the assertion.
    const ErroBanco e = GeraModelosPabx(PastaModelos + QStringLiteral("/modelos.txt"), tmp.path(), &gerados);
    ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
    // At least four models are expected, matching the four distinct model files exercised by the
    // record-cutting cases below.
    ASSERT_GE(gerados.size(), 4);
    for (const QString& g : gerados) {
        const QString nome = QFileInfo(g).fileName();
        // A byte-for-byte match with the shipped file of the same name means the committed ".dbf"
        // has not drifted from modelos.txt.
        EXPECT_EQ(conteudo(g), conteudo(PastaModelos + QLatin1Char('/') + nome)) << nome.toStdString();
        PacotePabx p;
        // Each regenerated package must also read back cleanly and carry a non-empty text source
        // and manufacturer.
        ASSERT_EQ(LePacotePabx(PastaModelos, nome, true, &p), LeituraPacote::Ok) << nome.toStdString();
        EXPECT_FALSE(p.fonte.isEmpty()) << nome.toStdString();
        EXPECT_FALSE(p.layout.fabricante.isEmpty()) << nome.toStdString();
    }
    // Every shipped ".dbf" comes from the text source.
    const QStringList noRepositorio = QDir(PastaModelos).entryList({QStringLiteral("*.dbf")}, QDir::Files);
    // The loop already proves that each generated name exists in the repository; equal counts add
    // that no shipped ".dbf" is missing from the text source.
    EXPECT_EQ(noRepositorio.size(), gerados.size());
}

TEST(ModelosPabx, ANewProgramFolderGetsTheModels)
{
    QTemporaryDir tmp;
    const QString pasta = tmp.filePath(QStringLiteral("programa"));
    // Creating a fresh program folder is the step that must copy every model in; no models are
    // copied by the test itself.
    ASSERT_TRUE(Instalacao::criaPasta(pasta, false).ok());
    const QStringList enviados = QDir(PastaModelos).entryList({QStringLiteral("*.dbf")}, QDir::Files);
    ASSERT_GE(enviados.size(), 4);
    for (const QString& nome : enviados) {
        EXPECT_EQ(conteudo(pasta + QLatin1Char('/') + nome), conteudo(PastaModelos + QLatin1Char('/') + nome))
            << nome.toStdString();
        // Each copied file must pass the package check under the "PABX" kind inside the new
        // folder.
        EXPECT_TRUE(VerificaPacote(nome, QStringLiteral("PABX"), pasta)) << nome.toStdString();
    }
}

TEST(ModelosPabx, TextSourceErrorsAreReported)
{
    // Each text holds exactly one fault, and LeModelosPabx must return a non-ok error for each
    // one; the unlabelled case is a line with no equals sign.
    const char* ruins[] = {
        "POS_RAMAL = 3\n",                // before any block
        "[a.dbf]\nPOS_RAMAL = tres\n",    // not a number
        "[a.dbf]\nCOLUNA_NOVA = 1\n",     // unknown column
        "[a.dbf]\nsem sinal de igual\n",  //
        "[../fora.dbf]\nPOS_RAMAL = 3\n", // a path, not a name
    };
    for (const char* texto : ruins) {
        QList<ModeloPabx> m;
        EXPECT_FALSE(LeModelosPabx(QString::fromLatin1(texto), &m).ok()) << texto;
    }
}

// One record written the way each manual lays it out, cut with its model.
TEST(ModelosPabx, EachModelCutsARecordLaidOutAsItsManualSays)
{
    // A case pairs a model file and a line laid out as its manual prints it with the two settings
    // an installer sets by hand (time at end, phone offset) and the fields expected after cutting.
    struct Caso
    {
        const char* modelo;
        QString linha;
        bool horaNoFim;
        int deslocamento;
        const char* ramal;
        const char* tronco;
        const char* telefone;
        const char* data;
        const char* hora;
        int duracao;
        const char* sentido;
    };
    // Worked cases: NEC duration "00:03:25" gives 3×60+25 = 205 s. "PIN" with "1133334444" loses
    // local area 11 and gives 33334444. KX-TDA "02:15PM" is 14:15, and minus 3'25 it gives "1411".
    // "12:02AM" minus 5 minutes falls on the previous day as 12/12/2026 at 2357, with the "<I>"
    // prefix skipped by the offset 3.
    const Caso casos[] = {
        {"NEC_SL1100.dbf",
         linhaCom({{1, QStringLiteral("POT")},
                   {6, QStringLiteral("14:05")},
                   {12, QStringLiteral("022")},
                   {23, QStringLiteral("00:03:25")},
                   {32, QStringLiteral("201")},
                   {43, QStringLiteral("0152133334444")}},
                  80),
         false, 0, "201", "022", "0152133334444", "13/12/26", "1405", 205, "S"},
        {"NEC_SL1100.dbf",
         linhaCom({{1, QStringLiteral("PIN")},
                   {6, QStringLiteral("09:00")},
                   {12, QStringLiteral("003")},
                   {23, QStringLiteral("00:00:40")},
                   {32, QStringLiteral("202")},
                   {43, QStringLiteral("1133334444")}},
                  80),
         false, 0, "202", "003", "33334444", "13/12/26", "0900", 40, "E"},
        {"NEC_ELECTRA_ELITE_IPKII.dbf",
         linhaCom({{1, QStringLiteral("POT")},
                   {6, QStringLiteral("14:05")},
                   {12, QStringLiteral("11/30")},
                   {18, QStringLiteral("022")},
                   {23, QStringLiteral("01:00:00")},
                   {32, QStringLiteral("201")},
                   {43, QStringLiteral("33334444")}},
                  80),
         false, 0, "201", "022", "33334444", "30/11/26", "1405", 3600, "S"},
        {"PANASONIC_DBS824.dbf",
         linhaCom({{1, QStringLiteral("O")},
                   {3, QStringLiteral("12/13")},
                   {9, QStringLiteral("14:05:09")},
                   {18, QStringLiteral("00:03.25")},
                   {27, QStringLiteral("201")},
                   {31, QStringLiteral("0152133334444")},
                   {60, QStringLiteral("1234567890")},
                   {77, QStringLiteral("07")}},
                  78),
         false, 0, "201", "07", "0152133334444", "13/12/26", "1405", 205, "S"},
        {"PANASONIC_DBS824.dbf",
         linhaCom({{1, QStringLiteral("I")},
                   {3, QStringLiteral("12/13")},
                   {9, QStringLiteral("08:00:00")},
                   {18, QStringLiteral("00:01.00")},
                   {27, QStringLiteral("205")},
                   {31, QStringLiteral("11987654321")},
                   {77, QStringLiteral("02")}},
                  78),
         false, 0, "205", "02", "987654321", "13/12/26", "0800", 60, "E"},
        {"PANASONIC_KX-TDA.dbf",
         linhaCom({{1, QStringLiteral("13/12/26")},
                   {10, QStringLiteral("02:15PM")},
                   {18, QStringLiteral("1200")},
                   {24, QStringLiteral("01")},
                   {27, QStringLiteral("0152133334444")},
                   {53, QStringLiteral("0'05")},
                   {58, QStringLiteral("00:03'25")}},
                  80),
         true, 3, "1200", "01", "0152133334444", "13/12/26", "1411", 205, "S"},
        {"PANASONIC_KX-TDA.dbf",
         linhaCom({{1, QStringLiteral("13/12/26")},
                   {10, QStringLiteral("12:02AM")},
                   {18, QStringLiteral("1201")},
                   {24, QStringLiteral("02")},
                   {27, QStringLiteral("<I>1133334444")},
                   {58, QStringLiteral("00:05'00")}},
                  80),
         true, 3, "1201", "02", "33334444", "12/12/2026", "2357", 300, "E"},
    };
    for (const Caso& c : casos) {
        const QString nome = QString::fromLatin1(c.modelo);
        PacotePabx p;
        ASSERT_EQ(LePacotePabx(PastaModelos, nome, true, &p), LeituraPacote::Ok) << c.modelo;
        ConfigAtiva config;
        // The model's layout is copied into the active configuration, replacing whatever default
        // layout ConfigAtiva had.
        AplicaModelo(p, &config.layout);
        // What the model's notes ask the installer to set in the window.
        config.layout.idEntrada = p.layout.idEntrada;
        config.layout.idEntradaTexto = p.layout.idEntradaTexto;
        // These two are set per case because only the KX-TDA model prints the time at the end of
        // the call and shifts incoming numbers right by three columns.
        config.layout.horaNoFim = c.horaNoFim;
        config.layout.deslocamentoFone = c.deslocamento;
        // Local area 11 is what strips "11" from incoming numbers, and carrier "15" is the
        // long-distance carrier the active configuration is given.
        config.layout.dddLocal = 11;
        config.prestadoraNacional = QStringLiteral("15");
        // The fixed clock supplies the year 2026 for layouts that print no year, as the expected
        // dates show.
        RelogioFixo relogio(QDateTime(QDate(2026, 12, 13), QTime(15, 0)));
        DestinoGravador destino;
        MontadorBilhete montador(config, nullptr, destino, relogio);
        // Appending CR LF closes the line; without it MontadorBilhete would keep waiting and
        // produce no call.
        for (const char ch : (c.linha + QStringLiteral("\r\n")).toLatin1())
            montador.RecebeCaracter(ch);
        ASSERT_EQ(destino.chamadas.size(), 1) << c.modelo << " " << c.linha.toStdString();
        const ChamadaEmCurso& r = destino.chamadas.at(0);
        EXPECT_EQ(r.ramal, QString::fromLatin1(c.ramal)) << c.modelo;
        EXPECT_EQ(r.tronco, QString::fromLatin1(c.tronco)) << c.modelo;
        EXPECT_EQ(r.telefone, QString::fromLatin1(c.telefone)) << c.modelo;
        EXPECT_EQ(r.data, QString::fromLatin1(c.data)) << c.modelo;
        EXPECT_EQ(r.hora, QString::fromLatin1(c.hora)) << c.modelo;
        EXPECT_EQ(r.duracao, c.duracao) << c.modelo;
        EXPECT_EQ(r.sentido, QString::fromLatin1(c.sentido)) << c.modelo;
    }
}

TEST(ModelosPabx, HeaderLinesOfTheNecModelsAreEliminated)
{
    PacotePabx p;
    // The mixed-case name "nec_sl1100.DBF" must still read Ok, so the lookup does not depend on
    // letter case.
    ASSERT_EQ(LePacotePabx(PastaModelos, QStringLiteral("nec_sl1100.DBF"), false, &p), LeituraPacote::Ok);
    ConfigAtiva config;
    AplicaModelo(p, &config.layout);
    DestinoGravador destino;
    RelogioFixo relogio(QDateTime(QDate(2026, 12, 13), QTime(15, 0)));
    MontadorBilhete montador(config, nullptr, destino, relogio);
    // An NEC page header ("date PAGE nnn" near column 61) must raise the header flag through the
    // model's eliminated texts rather than be read as a call.
    const QString cabecalho = linhaCom({{61, QStringLiteral("12/13/2026 PAGE 001")}}, 80);
    for (const char ch : (cabecalho + QStringLiteral("\r\n")).toLatin1())
        montador.RecebeCaracter(ch);
    EXPECT_TRUE(montador.cabecalho());
}

} // namespace
