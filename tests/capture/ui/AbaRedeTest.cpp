/*
 * Checks the Rede tab of the serial properties window. Choosing a source enables the network boxes
 * that fit it, and a TCP client without an address is refused. Saving stores the network settings
 * through PreferenciasRede in the same QSettings file as the serial settings, which stay as they
 * were. The fixture seeds the serial store and loads it into the port before each window is built.
 */
#include "capture/ui/AbaRede.h"
#include "capture/ui/frmProperties.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta::captura;

class AbaRedeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Serial settings with port 2, read back at the end to show the network save left them
        // alone.
        armazem.grava({QStringLiteral("9600,n,8,1"), QStringLiteral("2"), QStringLiteral("0"), false});
        ASSERT_TRUE(porta.carregaPreferencias(Equipamento::Pabx).isEmpty());
    }
    QTemporaryDir pasta;
    QSettings s{pasta.filePath(QStringLiteral("q.ini")), QSettings::IniFormat};
    ArmazemSerial armazem{s};
    PortaSerial porta{armazem};
};

TEST_F(AbaRedeTest, TheNetworkSourceIsChosenAndSavedBesideThePort)
{
    frmProperties janela(porta, armazem);
    AbaRede* aba = janela.abaRede();
    ASSERT_NE(aba, nullptr);
    EXPECT_EQ(janela.findChild<QTabWidget*>()->tabText(1), QStringLiteral("Rede"));
    // Serial by default: the network boxes wait.
    EXPECT_EQ(aba->cboFonte()->currentIndex(), 0);
    EXPECT_FALSE(aba->txtEndereco()->isEnabled());
    // Index 2 enables the idle-time box. Index 1, stored as a TCP client below, enables the
    // address and disables the idle box again.
    aba->cboFonte()->setCurrentIndex(2);
    EXPECT_TRUE(aba->spnOcioso()->isEnabled());
    aba->cboFonte()->setCurrentIndex(1);
    EXPECT_TRUE(aba->txtEndereco()->isEnabled());
    EXPECT_FALSE(aba->spnOcioso()->isEnabled());

    // A client without the PABX's address is refused, and nothing is stored.
    QString erro;
    janela.mostraErro = [&](const QString& t) { erro = t; };
    aba->spnPortaTcp()->setValue(9100);
    EXPECT_FALSE(janela.salva());
    EXPECT_EQ(erro, QStringLiteral("Endereço da central não informado"));
    // The refused save leaves the stored source at its Serial default.
    EXPECT_EQ(PreferenciasRede::le(s).tipo, TipoFonte::Serial);

    // The surrounding spaces are trimmed when the address is saved.
    aba->txtEndereco()->setText(QStringLiteral(" 10.0.0.5 "));
    ASSERT_TRUE(janela.salva());
    const PreferenciasRede p = PreferenciasRede::le(s);
    EXPECT_EQ(p.tipo, TipoFonte::TcpCliente);
    EXPECT_EQ(p.endereco, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(p.porta, 9100);
    EXPECT_EQ(armazem.le().porta, QStringLiteral("2"));

    // The window opens again on what was saved.
    frmProperties outra(porta, armazem);
    EXPECT_EQ(outra.abaRede()->cboFonte()->currentIndex(), 1);
    EXPECT_EQ(outra.abaRede()->spnPortaTcp()->value(), 9100);
}
