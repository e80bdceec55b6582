/*
 * Tests PortaSerial and its settings window against pseudo-terminal pairs from ParPty, with
 * preferences kept by ArmazemSerial in an INI file. PortaSerial loads preferences for a device
 * kind, opens the port, reports a status text and emits dadosRecebidos for incoming bytes.
 * PropriedadesPorta splits the stored setting text into window fields and saves edits back through
 * the same store. A port that fails to open leaves the previous port open and nothing stored.
 */
#include "capture/PortaSerial.h"
#include "capture/PropriedadesPorta.h"
#include "support/ParPty.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta::captura;
using quelta::teste::ParPty;

// Each test gets a new temporary folder and INI file, so stored preferences never carry over. The
// members must stay in this order because settings uses pasta's path and armazem holds settings.
class PortaSerialTest : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    QSettings settings{pasta.filePath(QStringLiteral("q.ini")), QSettings::IniFormat};
    ArmazemSerial armazem{settings};
};

TEST_F(PortaSerialTest, OpensAPtyFromTheStoreAndDeliversChunks)
{
    ParPty pty;
    ASSERT_TRUE(pty.pronto());
    armazem.grava({QStringLiteral("9600,N,8,1"), pty.porta(), QStringLiteral("0"), false});
    PortaSerial porta(armazem);
    ASSERT_TRUE(porta.carregaPreferencias(Equipamento::Pabx).isEmpty());
    EXPECT_EQ(porta.textoStatus(), QStringLiteral("Serial:") + pty.porta() + QStringLiteral(" Fechada "));
    ASSERT_TRUE(porta.abre().isEmpty());
    EXPECT_EQ(porta.textoStatus(),
              QStringLiteral("Serial:") + pty.porta() + QStringLiteral(" Aberta 9600,N,8,1 (PABX)"));
    QByteArray recebido;
    QObject::connect(&porta, &PortaSerial::dadosRecebidos, [&](const QByteArray& b) { recebido += b; });
    ASSERT_TRUE(pty.escreve("0123456789\r\n"));
    // Bytes written into the pty's other end arrive asynchronously; espera polls until all 12
    // bytes of "0123456789\r\n" have been delivered.
    EXPECT_TRUE(ParPty::espera([&] { return recebido.size() == 12; }));
    EXPECT_EQ(recebido, QByteArray("0123456789\r\n"));
    // alterna on an open port closes it and returns an empty error text.
    EXPECT_TRUE(porta.alterna().isEmpty());
    EXPECT_FALSE(porta.aberta());
}

TEST_F(PortaSerialTest, CallerIdModeIgnoresTheStoredSettings)
{
    // The stored 1200,E,7,1 with handshaking "1" must have no effect in caller-id mode, which uses
    // 19200,n,8,1 with no handshaking.
    armazem.grava({QStringLiteral("1200,E,7,1"), QStringLiteral("2"), QStringLiteral("1"), false});
    PortaSerial porta(armazem);
    ASSERT_TRUE(porta.carregaPreferencias(Equipamento::Identificador).isEmpty());
    EXPECT_EQ(porta.configuracao(), QStringLiteral("19200,n,8,1"));
    EXPECT_EQ(porta.handshaking(), 0);
    EXPECT_EQ(porta.dispositivo(), QStringLiteral("/dev/ttyS1"));
}

TEST_F(PortaSerialTest, RefusedValuesStopTheLoadAndAFailedPortChangeRestoresTheOldPort)
{
    // Parity "Q" is refused, so the load returns an error and the port stays at "1" rather than
    // taking the stored "4".
    armazem.grava({QStringLiteral("9600,Q,8,1"), QStringLiteral("4"), QString(), false});
    PortaSerial porta(armazem);
    EXPECT_FALSE(porta.carregaPreferencias(Equipamento::Pabx).isEmpty());
    EXPECT_EQ(porta.porta(), QStringLiteral("1"));

    ParPty pty;
    ASSERT_TRUE(pty.pronto());
    ASSERT_TRUE(porta.definePorta(pty.porta()).isEmpty());
    ASSERT_TRUE(porta.abre().isEmpty());
    // Switching an open port to a device that cannot be opened returns an error, keeps the pty as
    // the port and leaves it open.
    EXPECT_FALSE(porta.definePorta(QStringLiteral("/dev/quelta-nao-existe")).isEmpty());
    EXPECT_EQ(porta.porta(), pty.porta());
    EXPECT_TRUE(porta.aberta());
}

TEST_F(PortaSerialTest, SettingsWindowSplitsLoadsAndSavesThroughTheStore)
{
    ParPty a;
    ParPty b;
    ASSERT_TRUE(a.pronto() && b.pronto());
    // A pty takes neither parity nor 7-bit characters: the values a PABX line may need are
    // covered by the settings-text cases; here the port itself must open.
    armazem.grava({QStringLiteral("1200,N,8,1"), a.porta(), QStringLiteral("1"), true});
    PortaSerial porta(armazem);
    ASSERT_TRUE(porta.carregaPreferencias(Equipamento::Pabx).isEmpty());
    const QString erroAbre = porta.abre();
    ASSERT_TRUE(erroAbre.isEmpty()) << erroAbre.toStdString();
    PropriedadesPorta janela(porta, armazem);
    // Loading splits "1200,N,8,1" into speed, parity shown as "None", data bits and stop bits; the
    // stored handshaking and echo become the flow choice and the echo box.
    EscolhaPorta e = janela.carrega();
    EXPECT_EQ(e.velocidade, QStringLiteral("1200"));
    EXPECT_EQ(e.paridade, QStringLiteral("None"));
    EXPECT_EQ(e.dados, QStringLiteral("8"));
    EXPECT_EQ(e.parada, QStringLiteral("1"));
    EXPECT_EQ(e.fluxo, 1);
    EXPECT_TRUE(e.eco);
    EXPECT_TRUE(janela.listaPortas().contains(a.porta()));
    // The port list starts with the "Com1" label and also offers real device paths such as the
    // pty; portaDoRotulo turns "Com3" back into "3".
    EXPECT_EQ(janela.listaPortas().first(), QStringLiteral("Com1"));

    // A port that does not open: the old one stays open and nothing is stored.
    e.porta = QStringLiteral("/dev/quelta-nao-existe");
    e.velocidade = QStringLiteral("9600");
    // The save fails before anything is stored: the stored text remains 1200,N,8,1.
    EXPECT_FALSE(janela.salva(e).isEmpty());
    EXPECT_TRUE(porta.aberta());
    EXPECT_EQ(porta.porta(), a.porta());
    EXPECT_EQ(armazem.le().configuracao, QStringLiteral("1200,N,8,1"));

    e.porta = b.porta();
    e.paridade = QStringLiteral("None");
    e.eco = false;
    e.fluxo = 0;
    // A save that opens the new port reopens it on b and stores the joined text 9600,N,8,1, with
    // flow 0 written as handshaking "0".
    ASSERT_TRUE(janela.salva(e).isEmpty());
    EXPECT_TRUE(porta.aberta());
    EXPECT_EQ(porta.dispositivo(), b.porta());
    const PreferenciasSerial p = armazem.le();
    EXPECT_EQ(p.configuracao, QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(p.porta, b.porta());
    EXPECT_EQ(p.handshaking, QStringLiteral("0"));
    EXPECT_FALSE(p.eco);
    EXPECT_EQ(PropriedadesPorta::portaDoRotulo(QStringLiteral("Com3")), QStringLiteral("3"));
}
