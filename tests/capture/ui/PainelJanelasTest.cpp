/*
 * Tests three capture windows without the main window. QueltaIDCMAIN shows a PainelLigacoes's
 * lists and switches layout by width, frmMonitSerial turns received chunks into lines, and
 * frmProperties reads and writes the serial settings ArmazemSerial keeps.
 */
#include "capture/ui/frmMonitSerial.h"
#include "capture/ui/frmProperties.h"
#include "capture/ui/QueltaIDCMAIN.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta::captura;

TEST(QueltaIDCMAIN, ListsFollowThePanelAndTheLayoutFollowsTheMainWindow)
{
    PainelLigacoes painel;
    // Added before the window exists, so the window must take up lines already in the panel.
    painel.acrescenta(ListaPainel::DDD, QStringLiteral("antes"));
    QueltaIDCMAIN janela(painel);
    EXPECT_EQ(janela.moldura(ListaPainel::Atendidas)->title(), QStringLiteral("Móvel"));
    EXPECT_EQ(janela.lista(ListaPainel::DDD)->count(), 1);
    // Lines added later appear at once, and the newest becomes the current item.
    painel.acrescenta(ListaPainel::Locais, QStringLiteral("um"));
    painel.acrescenta(ListaPainel::Locais, QStringLiteral("dois"));
    EXPECT_EQ(janela.lista(ListaPainel::Locais)->count(), 2);
    EXPECT_EQ(janela.lista(ListaPainel::Locais)->currentItem()->text(), QStringLiteral("dois"));
    // The received-calls list alone is drawn black and bold; DDI, like the others, is not bold.
    EXPECT_EQ(janela.lista(ListaPainel::Recebidas)->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_TRUE(janela.lista(ListaPainel::Recebidas)->font().bold());
    EXPECT_FALSE(janela.lista(ListaPainel::DDI)->font().bold());

    // One pixel above pixels(12120) selects the large layout with 11-point lists. Exactly
    // pixels(12120) keeps the small one with 8-point lists and the DDI frame higher.
    janela.adaptaLargura(quelta::pixels(12120) + 1);
    EXPECT_TRUE(janela.layoutGrande());
    EXPECT_EQ(janela.lista(ListaPainel::Locais)->font().pointSize(), 11);
    EXPECT_EQ(janela.moldura(ListaPainel::DDI)->y(), quelta::pixels(7290));
    EXPECT_EQ(janela.width(), quelta::pixels(15270));
    janela.adaptaLargura(quelta::pixels(12120));
    EXPECT_FALSE(janela.layoutGrande());
    EXPECT_EQ(janela.lista(ListaPainel::Locais)->font().pointSize(), 8);
    EXPECT_EQ(janela.moldura(ListaPainel::DDI)->y(), quelta::pixels(5600));

    // Clearing the panel empties the window's lists.
    painel.limpa();
    EXPECT_EQ(janela.lista(ListaPainel::Locais)->count(), 0);
}

TEST(frmMonitSerial, ShowsChunksAsLinesUnderTheRuler)
{
    frmMonitSerial janela;
    // A chunk may end mid-line; the rest of that line arrives in the next chunk.
    janela.acrescenta(QStringLiteral("03/11/26 08:12\r\n03/11"));
    // Character 8, backspace, erases the 6 before it, so the second line reads 03/11/27.
    janela.acrescenta(QStringLiteral("/26") + QChar(8) + QStringLiteral("7\r\n"));
    // Each carriage return and line feed pair becomes one newline.
    EXPECT_EQ(janela.caixa()->toPlainText(), QStringLiteral("03/11/26 08:12\n03/11/27\n"));
    EXPECT_TRUE(janela.caixa()->isReadOnly());
    EXPECT_EQ(janela.caixa()->toolTip(), QStringLiteral("Monitor Porta Serial"));
}

TEST(frmProperties, LoadsTheSplitSettingsAndSavesThemToTheStore)
{
    QTemporaryDir pasta;
    QSettings s(pasta.filePath(QStringLiteral("q.ini")), QSettings::IniFormat);
    ArmazemSerial armazem(s);
    // Configuration string, port 2, handshaking 3 and echo off, in the field order read back at
    // the end.
    armazem.grava({QStringLiteral("1200,E,7,1.5"), QStringLiteral("2"), QStringLiteral("3"), false});
    PortaSerial porta(armazem);
    ASSERT_TRUE(porta.carregaPreferencias(Equipamento::Pabx).isEmpty());
    frmProperties janela(porta, armazem);
    // Each part of the stored string fills its own box: E shows as Even, port 2 as Com2 and
    // handshaking 3 as Xon/RTS.
    EXPECT_EQ(janela.cboPorta()->currentText(), QStringLiteral("Com2"));
    EXPECT_EQ(janela.cboVelocidade()->currentText(), QStringLiteral("1200"));
    EXPECT_EQ(janela.cboParidade()->currentText(), QStringLiteral("Even"));
    EXPECT_EQ(janela.cboDados()->currentText(), QStringLiteral("7"));
    EXPECT_EQ(janela.cboParada()->currentText(), QStringLiteral("1.5"));
    EXPECT_EQ(janela.cboFluxo()->currentText(), QStringLiteral("Xon/RTS"));
    EXPECT_EQ(janela.cboEco()->currentText(), QStringLiteral("Off"));

    janela.cboPorta()->setCurrentText(QStringLiteral("Com5"));
    janela.cboVelocidade()->setCurrentText(QStringLiteral("19200"));
    janela.cboParidade()->setCurrentText(QStringLiteral("None"));
    janela.cboDados()->setCurrentText(QStringLiteral("8"));
    janela.cboParada()->setCurrentText(QStringLiteral("1"));
    // Echo index 1 turns echo on, and flow index 0 stores handshaking 0.
    janela.cboEco()->setCurrentIndex(1);
    janela.cboFluxo()->setCurrentIndex(0);
    ASSERT_TRUE(janela.salva());
    const PreferenciasSerial p = armazem.le();
    // Saving writes the parity as N and the port as its number alone.
    EXPECT_EQ(p.configuracao, QStringLiteral("19200,N,8,1"));
    EXPECT_EQ(p.porta, QStringLiteral("5"));
    EXPECT_EQ(p.handshaking, QStringLiteral("0"));
    EXPECT_TRUE(p.eco);
}
