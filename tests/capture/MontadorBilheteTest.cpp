#include "capture/MontadorBilhete.h"
#include "capture/BilheteTeste.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace quelta;
using quelta::teste::DestinoGravador;
using quelta::teste::layoutSegundos;
using quelta::teste::registroSegundos;

namespace {

class MontadorBilheteTest : public ::testing::Test
{
protected:
    MontadorBilheteTest() : relogio(QDateTime(QDate(2026, 12, 13), QTime(15, 40, 7)))
    {
        config.layout = layoutSegundos();
    }

    void envia(const QByteArray& bytes)
    {
        for (const char c : bytes)
            montador.RecebeCaracter(c);
    }
    void envia(const QString& texto) { envia(texto.toLatin1()); }

    ConfigAtiva config;
    RelogioFixo relogio;
    DestinoGravador destino;
    MontadorBilhete montador{config, nullptr, destino, relogio};
};

const QString Registro =
    registroSegundos(QStringLiteral("13/12/26"), QStringLiteral("10:15"), QStringLiteral("2001"),
                     QStringLiteral("005"), QStringLiteral("33334444"), QStringLiteral("00125"));

TEST_F(MontadorBilheteTest, LinesAreCutAtEitherEndCodeAndShortOnesDropped)
{
    struct Caso
    {
        const char* nome;
        QByteArray entrada;
        int chamadas;
    };
    const QByteArray reg = Registro.toLatin1();
    const Caso casos[] = {
        {"CR LF CR LF ends one line", reg + "\r\n\r\n", 1},
        {"LF alone ends it too", reg + "\n", 1},
        {"no end code yet", reg, 0},
        {"two lines back to back", reg + "\r\n" + reg + "\r\n", 2},
        {"20 characters are too short", QByteArray(20, 'x') + "\r\n", 0},
        {"29 characters are too short", reg.left(29) + "\r\n", 0},
        {"leading end codes are ignored", "\r\n\n\r" + reg + "\r\n", 1},
    };
    for (const Caso& c : casos) {
        destino.chamadas.clear();
        montador.reinicia();
        envia(c.entrada);
        EXPECT_EQ(destino.chamadas.size(), c.chamadas) << c.nome;
    }
    // A 35-character line of letters is processed (it is not a call, but it is not "short").
    montador.reinicia();
    envia(QByteArray(35, 'A') + "\r\n\r\n");
    EXPECT_NE(montador.ultimoDescarte(), Descarte::LinhaCurta);
    EXPECT_EQ(montador.estado(), MontadorBilhete::Estado::EntreLinhas);
    envia(QByteArray(20, 'A') + "\r\n");
    EXPECT_EQ(montador.ultimoDescarte(), Descarte::LinhaCurta);
}

TEST_F(MontadorBilheteTest, CharacterFilterDropsOrBlanksBytes)
{
    struct Caso
    {
        unsigned char entrada;
        bool aceito;
        unsigned char saida;
    };
    const Caso casos[] = {
        {'A', true, 'A'},  {32, true, 32},  {124, true, 124},  {125, false, 125}, {126, false, 126},
        {9, false, 9},     {0, false, 0},   {13, true, 13},    {10, true, 10},    {160, true, ' '},
        {255, false, 255}, {31, false, 31}, {127, false, 127},
    };
    for (const Caso& c : casos) {
        unsigned char x = c.entrada;
        EXPECT_EQ(MontadorBilhete::CaracterValido(x, 13, 10), c.aceito) << int(c.entrada);
        EXPECT_EQ(x, c.saida) << int(c.entrada);
    }
    // Other end codes take the place of CR and LF.
    unsigned char etx = 3;
    EXPECT_TRUE(MontadorBilhete::CaracterValido(etx, 3, 4));

    // Inside a record: 160 becomes a blank, a tab and a "~" vanish and the line closes up.
    QByteArray comLixo = Registro.toLatin1();
    comLixo.insert(25, "\t~\x7f");
    comLixo[8] = char(160);
    envia(comLixo + "\r\n");
    ASSERT_EQ(destino.chamadas.size(), 1);
    EXPECT_EQ(montador.linha(), Registro.toLatin1());
    EXPECT_EQ(destino.chamadas.at(0).telefone, QStringLiteral("33334444"));
}

TEST_F(MontadorBilheteTest, OtherEndCodesCutLines)
{
    config.caracterFinal1 = 3;
    config.caracterFinal2 = 4;
    envia(Registro.toLatin1() + "\x03\x04");
    EXPECT_EQ(destino.chamadas.size(), 1);
    // CR is now an ordinary refused control character, not an end.
    envia(Registro.toLatin1() + "\r\n");
    EXPECT_EQ(destino.chamadas.size(), 1);
    EXPECT_EQ(montador.estado(), MontadorBilhete::Estado::DentroDaLinha);
}

TEST_F(MontadorBilheteTest, HeaderLinesRaiseTheFlagUntilTheCallerLowersIt)
{
    const QString cabecalhos[] = {
        QStringLiteral("DATA       HORA  RAMAL TRONCO NUMERO          DURACAO"),
        QStringLiteral("data       hora  ramal tronco numero          duracao"),
        QStringLiteral("Relatorio ---------------------------------------------"),
    };
    for (const QString& cab : cabecalhos) {
        destino.chamadas.clear();
        montador.reinicia();
        envia(cab + QStringLiteral("\r\n"));
        EXPECT_TRUE(montador.cabecalho()) << cab.toStdString();
        EXPECT_EQ(montador.ultimoDescarte(), Descarte::Cabecalho);
        // While the flag is up even a good record is left alone...
        envia(Registro + QStringLiteral("\r\n"));
        EXPECT_TRUE(destino.chamadas.isEmpty());
        EXPECT_TRUE(montador.cabecalho());
        // ...and once a caller lowers it records flow again.
        montador.limpaCabecalho();
        envia(Registro + QStringLiteral("\r\n"));
        EXPECT_EQ(destino.chamadas.size(), 1);
        EXPECT_FALSE(montador.cabecalho());
    }
}

TEST_F(MontadorBilheteTest, EmptyOrBlankEliminatedSlotsLeaveRecordsAlone)
{
    config.layout.eliminados = {QString(), QStringLiteral(" "), QStringLiteral("   "), QString(), QString()};
    envia(Registro + QStringLiteral("\r\n"));
    EXPECT_EQ(destino.chamadas.size(), 1);
    EXPECT_FALSE(montador.cabecalho());
}

TEST_F(MontadorBilheteTest, NothingLeaksFromOneRecordToTheNext)
{
    config.layout.senha = {62, 4};
    QString comSenha = Registro;
    comSenha.replace(51, 1, QStringLiteral("E"));
    comSenha += QStringLiteral(" 4321");
    envia(comSenha + QStringLiteral("\r\n"));
    ASSERT_EQ(destino.chamadas.size(), 1);
    EXPECT_EQ(destino.chamadas.at(0).senha, QStringLiteral("4321"));
    EXPECT_EQ(destino.chamadas.at(0).ramal, QStringLiteral("4321"));
    EXPECT_EQ(destino.chamadas.at(0).sentido, QStringLiteral("E"));

    // A record without account code, without extension and without trunk and a
    // duration field that does not parse: each field gets its own neutral value.
    const QString pobre =
        registroSegundos(QStringLiteral("14/12/26"), QStringLiteral("11:00"), QStringLiteral("ab"), QString(),
                         QStringLiteral("33335555"), QStringLiteral("xx"));
    envia(pobre + QStringLiteral("\r\n"));
    ASSERT_EQ(destino.chamadas.size(), 2);
    const ChamadaEmCurso& c = destino.chamadas.at(1);
    EXPECT_EQ(c.senha, QString());
    EXPECT_EQ(c.ramal, QStringLiteral("9999"));
    EXPECT_EQ(c.tronco, QString());
    EXPECT_EQ(c.duracao, 0);
    EXPECT_EQ(c.sentido, QStringLiteral("S"));
    EXPECT_EQ(c.data, QStringLiteral("14/12/26"));
    EXPECT_EQ(c.hora, QStringLiteral("1100"));
}

TEST_F(MontadorBilheteTest, ALayoutReplacedMidLineCutsTheLineWithTheNewOne)
{
    envia(Registro.left(20));
    config.layout.ramal = {16, 2};
    envia(Registro.mid(20) + QStringLiteral("\r\n"));
    ASSERT_EQ(destino.chamadas.size(), 1);
    EXPECT_EQ(destino.chamadas.at(0).ramal, QStringLiteral("20"));
}

} // namespace

namespace {

// A wrong end-of-line setting makes the stream one endless line: it stops
// growing at the limit, is dropped when a line end finally comes, and is told
// once for the whole run; the next good line is a call again.
TEST_F(MontadorBilheteTest, OverlongLinesAreCappedDroppedAndToldOnce)
{
    QStringList avisos;
    montador.aviso = [&](const QString& t) { avisos << t; };
    EXPECT_EQ(montador.limiteLinha(), MontadorBilhete::TamanhoMinimoLimite);
    for (int i = 0; i < 3; ++i) {
        envia(QByteArray(200000, 'x'));
        EXPECT_LE(montador.linha().size(), montador.limiteLinha());
        envia(QByteArray("\r\n"));
        EXPECT_EQ(montador.ultimoDescarte(), Descarte::LinhaLonga);
    }
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_TRUE(destino.chamadas.isEmpty());
    envia(Registro + QStringLiteral("\r\n"));
    ASSERT_EQ(destino.chamadas.size(), 1);
    // A new run after a good line is told again.
    envia(QByteArray(5000, 'y') + "\r\n");
    EXPECT_EQ(avisos.size(), 2);
    // A layout reading further than the floor keeps lines that long.
    config.layout.tronco = {3000, 3};
    EXPECT_EQ(montador.limiteLinha(), 3002);
}

} // namespace
