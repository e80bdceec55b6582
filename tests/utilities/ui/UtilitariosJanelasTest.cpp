/*
 * Opens utility windows through the main MDI window, the way the menu does. The fixture extends
 * JanelaTeste, writes a comm port setting for a device path that does not exist, and builds and
 * shows mdiPrincipal. One test moves and saves the 16 integration fields with clicks and a
 * double-click. The other advances the test clock and ticks the session timer until the alarm
 * window opens, then closes it with Voltar. TearDown destroys alarme and captura before principal,
 * because both are built on it.
 */
#include "app/Direitos.h"
#include "app/ui/JanelaTeste.h"
#include "app/ui/mdiPrincipal.h"
#include "capture/ui/CapturaDesktop.h"
#include "support/BaseTeste.h"
#include "utilities/Integracao.h"
#include "utilities/ui/AlarmeDesktop.h"
#include "utilities/ui/frmLayoutIntegr.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace quelta::teste {
namespace {

class UtilitariosJanelasTest : public JanelaTeste
{
protected:
    void SetUp() override
    {
        JanelaTeste::SetUp();
        // The setting is written before mdiPrincipal is built.
        settings.setValue(QStringLiteral("Properties/CommPort"), QStringLiteral("/dev/quelta-sem-porta"));
        principal = std::make_unique<mdiPrincipal>(*ambiente, Senha::Custo::minimo());
        principal->show();
    }
    void TearDown() override
    {
        // alarme and captura are built on *principal, so they go first.
        alarme.reset();
        captura.reset();
        principal.reset();
        JanelaTeste::TearDown();
    }

    // Returns the texts of the list's items in order.
    QStringList itens(const QListWidget* l) const
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }

    // usuario.ini sits in the fixture's pasta.
    QSettings settings{pasta.filePath(QStringLiteral("usuario.ini")), QSettings::IniFormat};
    std::unique_ptr<mdiPrincipal> principal;
    std::unique_ptr<captura::CapturaDesktop> captura;
    std::unique_ptr<AlarmeDesktop> alarme;
};

TEST_F(UtilitariosJanelasTest, LayoutDaIntegracaoPeloMenuMoveEGrava)
{
    // The window has to be registered before executa can open its entry.
    RegistraLayoutIntegr(*principal);
    principal->executa(Entrada::ConfIntegracao);
    // The cast gives null if the open window is not a frmLayoutIntegr.
    auto* janela = qobject_cast<frmLayoutIntegr*>(principal->aberta(Entrada::ConfIntegracao));
    ASSERT_NE(janela, nullptr);
    QListWidget* atual = janela->lstAtual();
    QListWidget* novo = janela->lstNovo();
    ASSERT_EQ(atual->count(), 16);
    EXPECT_EQ(atual->item(0)->text(), QStringLiteral("RAMAL"));

    // TIPO and RAMAL, selected in that order, go across in list order.
    atual->item(15)->setSelected(true);
    atual->item(0)->setSelected(true);
    QTest::mouseClick(janela->botao(QStringLiteral(">")), Qt::LeftButton);
    EXPECT_EQ(itens(novo), (QStringList{QStringLiteral("RAMAL"), QStringLiteral("TIPO")}));
    EXPECT_EQ(atual->count(), 14);
    // 16 minus 2 leaves 14, and TIPO was last, so the new last field, CUSTO2, is selected.
    EXPECT_EQ(atual->currentItem()->text(), QStringLiteral("CUSTO2")) << "the new last field is selected";

    // Saving with fields left shows the message and stores nothing.
    janela->findChild<QAction*>(QStringLiteral("save"))->trigger();
    ASSERT_FALSE(mensagens.mostradas.isEmpty());
    EXPECT_EQ(mensagens.ultima().texto,
              QStringLiteral("É necessário definir a nova posição para todos os campos"));
    // posicao 2 still holds TRONCO, so the refused save stored nothing.
    QVariant primeiro;
    ASSERT_TRUE(
        ambiente->banco()
            .escalar(QStringLiteral("SELECT CAMPO FROM ConfigIntegracao WHERE posicao = 2"), {}, &primeiro)
            .ok());
    EXPECT_EQ(primeiro.toString(), QStringLiteral("TRONCO"));

    // A double-click brings RAMAL back to the end of the left list; ">>" takes the rest after TIPO.
    QListWidgetItem* ramal = novo->item(0);
    // The view only takes a double-click on the row it saw pressed.
    QTest::mouseClick(novo->viewport(), Qt::LeftButton, {}, novo->visualItemRect(ramal).center());
    QTest::mouseDClick(novo->viewport(), Qt::LeftButton, {}, novo->visualItemRect(ramal).center());
    EXPECT_EQ(itens(novo), QStringList{QStringLiteral("TIPO")});
    EXPECT_EQ(atual->item(atual->count() - 1)->text(), QStringLiteral("RAMAL"));
    // ">>" moves the 14 fields left after TIPO, in order from TRONCO down to RAMAL at the end.
    QTest::mouseClick(janela->botao(QStringLiteral(">>")), Qt::LeftButton);
    EXPECT_EQ(atual->count(), 0);
    // With the left list empty, ">>" is refused.
    QTest::mouseClick(janela->botao(QStringLiteral(">>")), Qt::LeftButton);
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Não existe mais campos para adicionar."));
    janela->findChild<QAction*>(QStringLiteral("save"))->trigger();
    // After saving, the lists are read again: novo is empty and atual holds all 16 fields in the
    // new order.
    EXPECT_EQ(novo->count(), 0);
    ASSERT_EQ(atual->count(), 16);
    EXPECT_EQ(atual->item(0)->text(), QStringLiteral("TIPO"));
    EXPECT_EQ(atual->item(1)->text(), QStringLiteral("TRONCO"));
    EXPECT_EQ(atual->item(15)->text(), QStringLiteral("RAMAL"));
    ASSERT_TRUE(
        ambiente->banco()
            .escalar(QStringLiteral("SELECT CAMPO FROM ConfigIntegracao WHERE posicao = 16"), {}, &primeiro)
            .ok());
    // RAMAL is now stored at the last position.
    EXPECT_EQ(primeiro.toString(), QStringLiteral("RAMAL"));
}

TEST_F(UtilitariosJanelasTest, AlarmeAbreNaJanelaPrincipalEVoltarFecha)
{
    // The alarm threshold is 30 minutes.
    ASSERT_TRUE(ambiente->banco().executa(QStringLiteral("UPDATE config SET alarme_min = 30")).ok());
    captura = std::make_unique<captura::CapturaDesktop>(*principal, &settings);
    ASSERT_TRUE(captura->carrega());
    alarme = std::make_unique<AlarmeDesktop>(*principal, captura->sessao());
    // 05/03/2024 is a Tuesday; the count started when the panel loaded at 10:30.
    relogio.avancaSegundos(30 * 60);
    captura->sessao().temporizador().tique();
    // At exactly 30 minutes no window opens.
    EXPECT_EQ(alarme->janela(), nullptr);
    relogio.avancaSegundos(5);
    captura->sessao().temporizador().tique();
    // Five seconds past the threshold the window opens and shows the elapsed time.
    frmAlarme* janela = alarme->janela();
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->lblTempo()->text(), QStringLiteral("00:30:05"));
    relogio.avancaSegundos(60);
    captura->sessao().temporizador().tique();
    // Another tick reuses the same window and updates its time.
    EXPECT_EQ(alarme->janela(), janela) << "one window, brought forward";
    EXPECT_EQ(janela->lblTempo()->text(), QStringLiteral("00:31:05"));

    // QPointer becomes null once the window is deleted.
    QPointer<frmAlarme> vigia = janela;
    janela->findChild<QAction*>(QStringLiteral("back"))->trigger();
    QCoreApplication::processEvents();
    // Delivers pending deferred deletes so that a window closed with deleteLater is gone before
    // the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigia.isNull()) << "Voltar closes the window";
    // After Voltar the recorder's last record equals the clock's current time.
    EXPECT_EQ(captura->sessao().gravador().ultimoRegistro(), relogio.agora().time());
    EXPECT_TRUE(principal->area()->subWindowList().size() == 1) << "only the panel is left";
}

} // namespace
} // namespace quelta::teste
