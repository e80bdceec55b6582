/*
 * Tests the serial line settings: splitting a "speed,parity,data,stop" text into the four boxes of
 * the settings window and joining it back, turning the text into QSerialPort values, choosing flow
 * control, and storing the preferences in an INI file via QSettings, including the mapping from a
 * port number to a device path.
 */
#include "capture/ConfiguracaoSerial.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta::captura;

// One case gives the input text and the text expected in each of the four boxes; every box is
// expected to be empty when the text cannot be split.
struct CasoDivisao
{
    const char* texto;
    const char* velocidade;
    const char* paridade;
    const char* dados;
    const char* parada;
};

class DivisaoConfiguracao : public ::testing::TestWithParam<CasoDivisao>
{
};

// The round trip is checked only when splitting succeeded, and in upper case, because a lower-case
// parity letter such as "n" comes back as "N" after joining.
TEST_P(DivisaoConfiguracao, SplitsIntoTheFourBoxesAndJoinsBack)
{
    const CasoDivisao& c = GetParam();
    const PartesConfiguracao p = divideConfiguracao(QString::fromLatin1(c.texto));
    EXPECT_EQ(p.velocidade, QString::fromLatin1(c.velocidade));
    EXPECT_EQ(p.paridade, QString::fromLatin1(c.paridade));
    EXPECT_EQ(p.dados, QString::fromLatin1(c.dados));
    EXPECT_EQ(p.parada, QString::fromLatin1(c.parada));
    if (!p.velocidade.isEmpty()) {
        EXPECT_EQ(juntaConfiguracao(p).toUpper(), QString::fromLatin1(c.texto).toUpper());
    }
}

// Parity letters map to names: N None, E Even, O Odd, S Space. Three parts ("N,8,1") or an empty
// text leave every box empty.
INSTANTIATE_TEST_SUITE_P(Textos, DivisaoConfiguracao,
                         ::testing::Values(CasoDivisao{"9600,N,8,1", "9600", "None", "8", "1"},
                                           CasoDivisao{"1200,E,7,1.5", "1200", "Even", "7", "1.5"},
                                           CasoDivisao{"19200,n,8,1", "19200", "None", "8", "1"},
                                           CasoDivisao{"115200,o,7,2", "115200", "Odd", "7", "2"},
                                           CasoDivisao{"110,s,5,1", "110", "Space", "5", "1"},
                                           CasoDivisao{"", "", "", "", ""},
                                           CasoDivisao{"N,8,1", "", "", "", ""}));

// The speed box is trimmed, and the parity name is reduced to its capital initial, so Mark becomes
// M.
TEST(ConfiguracaoSerial, JoinTakesTheParityInitialAndTrims)
{
    EXPECT_EQ(juntaConfiguracao({QStringLiteral(" 4800 "), QStringLiteral("Mark"), QStringLiteral("6"),
                                 QStringLiteral("1.5")}),
              QStringLiteral("4800,M,6,1.5"));
}

TEST(ConfiguracaoSerial, RefusesWhatNoLineCanTake)
{
    ParametrosSerial p;
    QString erro;
    ASSERT_TRUE(interpretaConfiguracao(QStringLiteral("1200,E,7,1.5"), &p, &erro));
    EXPECT_EQ(p.velocidade, 1200);
    EXPECT_EQ(p.paridade, QSerialPort::EvenParity);
    EXPECT_EQ(p.dados, QSerialPort::Data7);
    EXPECT_EQ(p.parada, QSerialPort::OneAndHalfStop);
    // Refused texts: empty, one part, five parts, a speed that is not a positive number, an
    // unknown parity letter, 4 or 9 data bits and 3 stop bits. Every refusal also fills the error
    // text.
    for (const char* ruim : {"", "9600", "abc,n,8,1", "9600,x,8,1", "9600,n,4,1", "9600,n,9,1", "9600,n,8,3",
                             "-5,n,8,1", "9600,n,8,1,1"}) {
        erro.clear();
        EXPECT_FALSE(interpretaConfiguracao(QString::fromLatin1(ruim), &p, &erro)) << ruim;
        EXPECT_FALSE(erro.isEmpty()) << ruim;
    }
    QSerialPort::FlowControl f;
    // Handshake code 1 gives software flow control, and a null error pointer is accepted when
    // there is nothing to report; code 4 is refused.
    EXPECT_TRUE(controleFluxo(1, &f, nullptr));
    EXPECT_EQ(f, QSerialPort::SoftwareControl);
    EXPECT_FALSE(controleFluxo(4, &f, &erro));
}

// The preferences are kept under Properties as four keys, with the echo flag written as "True". A
// fresh file gives an empty configuration.
TEST(ArmazemSerial, KeepsTheFourKeysAndMapsPortsToDevices)
{
    QTemporaryDir pasta;
    QSettings s(pasta.filePath(QStringLiteral("q.ini")), QSettings::IniFormat);
    ArmazemSerial armazem(s);
    EXPECT_TRUE(armazem.le().configuracao.isEmpty());
    armazem.grava({QStringLiteral("1200,E,7,1"), QStringLiteral("3"), QStringLiteral("2"), true});
    EXPECT_EQ(s.value(QStringLiteral("Properties/Settings")).toString(), QStringLiteral("1200,E,7,1"));
    EXPECT_EQ(s.value(QStringLiteral("Properties/CommPort")).toString(), QStringLiteral("3"));
    EXPECT_EQ(s.value(QStringLiteral("Properties/Handshaking")).toString(), QStringLiteral("2"));
    EXPECT_EQ(s.value(QStringLiteral("Properties/Echo")).toString(), QStringLiteral("True"));
    const PreferenciasSerial p = armazem.le();
    EXPECT_EQ(p.porta, QStringLiteral("3"));
    EXPECT_TRUE(p.eco);

    // A bare number n maps to /dev/ttyS(n-1), so port 3 is /dev/ttyS2, and a full device path
    // passes through as it is; a Dispositivos/Com3 key overrides the mapping for port 3.
    EXPECT_EQ(armazem.dispositivo(QStringLiteral("3")), QStringLiteral("/dev/ttyS2"));
    EXPECT_EQ(armazem.dispositivo(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    s.setValue(QStringLiteral("Dispositivos/Com3"), QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(armazem.dispositivo(QStringLiteral("3")), QStringLiteral("/dev/ttyUSB1"));
}
