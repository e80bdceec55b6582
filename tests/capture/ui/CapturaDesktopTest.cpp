/*
 * Runs the capture desktop inside the main window against the demonstration database and checks it
 * end to end. The tests cover the status bar gesture that replays DEMO.BIL onto the panel and the
 * panel's layout following the window width. They also cover how calls the database refuses
 * survive shutdown and restart through the recording spool. The fixture writes the demo collection
 * file and points the serial port at a path that does not exist, so every test runs with the port
 * closed. Each test builds its own CapturaDesktop, and TearDown destroys it before the main window
 * it is built on.
 */
#include "capture/ui/CapturaDesktop.h"
#include "app/Direitos.h"
#include "app/ui/JanelaTeste.h"
#include "app/ui/mdiPrincipal.h"
#include "capture/ui/QueltaIDCMAIN.h"
#include "capture/SpoolGravacao.h"
#include "data/Demo.h"
#include "data/Valores.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace quelta::teste {
namespace {

using namespace captura;

class CapturaDesktopTest : public JanelaTeste
{
protected:
    void SetUp() override
    {
        JanelaTeste::SetUp();
        ASSERT_TRUE(Demo::carrega(ambiente->banco()).ok());
        QFile demo(pasta.filePath(QStringLiteral("DEMO.BIL")));
        ASSERT_TRUE(demo.open(QIODevice::WriteOnly));
        demo.write(Demo::arquivoColeta());
        demo.close();
        // A port that is not there, so no real device of the machine is touched.
        settings.setValue(QStringLiteral("Properties/CommPort"), QStringLiteral("/dev/quelta-sem-porta"));
        principal = std::make_unique<mdiPrincipal>(*ambiente, Senha::Custo::minimo());
        principal->show();
    }
    void TearDown() override
    {
        // The capture desktop is reset first, since it holds a reference to the main window.
        captura.reset();
        principal.reset();
        JanelaTeste::TearDown();
    }

    // Total items over every panel list, taking ListaPainel values by index up to NumeroListas.
    int linhasNoPainel() const
    {
        int n = 0;
        for (int i = 0; i < NumeroListas; ++i)
            n += captura->painel()->lista(ListaPainel(i))->count();
        return n;
    }

    QSettings settings{pasta.filePath(QStringLiteral("usuario.ini")), QSettings::IniFormat};
    std::unique_ptr<mdiPrincipal> principal;
    std::unique_ptr<CapturaDesktop> captura;
};

TEST_F(CapturaDesktopTest, TheStatusBarGestureReplaysTheDemoFileOntoThePanelWithPrices)
{
    captura = std::make_unique<CapturaDesktop>(*principal, &settings);
    ASSERT_TRUE(captura->carrega());
    ASSERT_NE(captura->painel(), nullptr);
    // The missing device leaves the session marking a port error and the open-port action
    // unchecked.
    EXPECT_TRUE(principal->sessao().erroPorta);
    EXPECT_FALSE(principal->acao(Entrada::AbrirPorta)->isChecked());
    EXPECT_EQ(principal->painel(2)->text(), QStringLiteral("Serial:/dev/quelta-sem-porta Fechada "));

    // A right click on panel 2 with Shift, Ctrl and Alt is the gesture that starts the demo
    // replay.
    QTest::mouseClick(principal->painel(2), Qt::RightButton,
                      Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(captura->sessao().reproduzindo());
    EXPECT_TRUE(principal->painel(2)->text().endsWith(QStringLiteral(" - Processando Log - Aguarde...")));
    EXPECT_TRUE(principal->acao(Entrada::ReproduzirColeta)->isChecked());
    // Ticks until the replay ends, capped at 200 so a replay that never stops fails the test
    // instead of hanging it.
    for (int i = 0; i < 200 && captura->sessao().reproduzindo(); ++i)
        captura->sessao().temporizador().tique();
    EXPECT_FALSE(captura->sessao().reproduzindo());
    EXPECT_FALSE(principal->painel(2)->text().contains(QStringLiteral("Processando")));
    EXPECT_FALSE(principal->acao(Entrada::ReproduzirColeta)->isChecked());
    const qint64 gravadas = captura->sessao().fila().gravadas();
    // The demo file yields more than 20 stored records, and every one appears as one panel line.
    EXPECT_GT(gravadas, 20);
    EXPECT_EQ(linhasNoPainel(), gravadas);
    bool comPreco = false;
    // At least one long-distance line must show a price other than zero, so the replay went
    // through pricing.
    for (int i = 0; i < captura->painel()->lista(ListaPainel::DDD)->count(); ++i)
        comPreco = comPreco || !captura->painel()
                                    ->lista(ListaPainel::DDD)
                                    ->item(i)
                                    ->text()
                                    .contains(QStringLiteral("$    0,00"));
    EXPECT_TRUE(comPreco);
    // The capture log got nothing: replayed records never came through the port.
    EXPECT_EQ(QFileInfo(principal->arquivoColeta().caminho()).size(), 0);

    // On the records' day the refresh rebuilds the same number of lines from the database.
    Registros dia;
    // MIN(DATA) is the day the replayed records were stored under. Moving the clock to 18:00 that
    // day makes the refresh select it.
    ASSERT_TRUE(ambiente->banco().consulta(QStringLiteral("SELECT MIN(DATA) FROM chamsai"), {}, &dia).ok());
    relogio.ajusta(QDateTime(DataDoBanco(dia.valor(0, 0)), QTime(18, 0)));
    Registros contagem;
    ASSERT_TRUE(ambiente->banco()
                    .consulta(QStringLiteral("SELECT (SELECT COUNT(*) FROM chamsai WHERE DATA = ?) +"
                                             " (SELECT COUNT(*) FROM chament WHERE DATA = ?)"),
                              {dia.valor(0, 0), dia.valor(0, 0)}, &contagem)
                    .ok());
    // The refresh rebuilds the lists from chamsai and chament for the current day. The line total
    // therefore equals both tables' counts for that day.
    captura->AtualizaPainel();
    EXPECT_EQ(linhasNoPainel(), contagem.valor(0, 0).toInt());
}

TEST_F(CapturaDesktopTest, ThePanelFollowsTheMainWindowWidth)
{
    captura = std::make_unique<CapturaDesktop>(*principal, &settings);
    ASSERT_TRUE(captura->carrega());
    // The width built from 15000 lies above the point where the panel switches to its large
    // layout, and 11000 below it. processEvents lets each resize reach the panel.
    principal->resize(pixels(15000), 700);
    QApplication::processEvents();
    EXPECT_TRUE(captura->painel()->layoutGrande());
    principal->resize(pixels(11000), 700);
    QApplication::processEvents();
    EXPECT_FALSE(captura->painel()->layoutGrande());
}

} // namespace
} // namespace quelta::teste

namespace quelta::teste {
namespace {

// Calls the database still refuses when the program ends are tried for a
// while, then named to the user with where they can be found; calls received
// before the panel went away are still stored afterwards.
TEST_F(CapturaDesktopTest, NoCallIsGivenUpSilently)
{
    captura = std::make_unique<CapturaDesktop>(*principal, &settings);
    ASSERT_TRUE(captura->carrega());
    ASSERT_TRUE(captura->sessao().recarregaLayout().ok());
    const QByteArray registro = "03/11/26   08:12  2040 001 30311234             00:02:10 S\r\n";
    Banco outro;
    ASSERT_TRUE(outro.abre(ambiente->arquivoBanco()).ok());
    // BEGIN IMMEDIATE on a second connection holds the write lock, so the received record cannot
    // be stored and stays pending.
    ASSERT_TRUE(outro.executa(QStringLiteral("BEGIN IMMEDIATE")).ok());
    captura->sessao().recepcao().recebePabx(registro);
    ASSERT_EQ(captura->sessao().fila().pendentes(), 1);
    mensagens.limpa();
    // With the lock still held, encerra(1) fails and shows a single message. The message says how
    // many calls were not stored, names the log, and says they stay in the spool.
    EXPECT_FALSE(captura->encerra(1));
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_TRUE(mensagens.ultima().texto.startsWith(QStringLiteral("1 chamadas não puderam ser gravadas")))
        << mensagens.ultima().texto.toStdString();
    EXPECT_TRUE(mensagens.ultima().texto.contains(QStringLiteral("arqpabx.log")));
    EXPECT_TRUE(mensagens.ultima().texto.contains(QStringLiteral("ficam no spool de gravação")));

    // The panel goes away (a user who neither collects nor views): the call still gets stored.
    emit principal->descarregaPainel();
    // Releasing the lock lets the pending call be stored. The loop waits up to 50 times 100 ms
    // while the event loop runs.
    ASSERT_TRUE(outro.executa(QStringLiteral("ROLLBACK")).ok());
    for (int i = 0; i < 50 && captura->sessao().fila().pendentes() > 0; ++i)
        QTest::qWait(100);
    EXPECT_EQ(captura->sessao().fila().pendentes(), 0);
    // Nothing is pending any more, so shutdown now succeeds.
    EXPECT_TRUE(captura->encerra(1));
}

// A call the program could not store before it closed is stored when the
// panel opens again, and shown there; a spool another program holds is told.
TEST_F(CapturaDesktopTest, TheNextStartStoresWhatTheLastRunLeft)
{
    const QByteArray registro = "03/11/26   08:12  2040 001 30311234             00:02:10 S\r\n";
    // Counts calls to the test number in chamsai: the check of whether the record was stored.
    auto conta = [&] {
        QVariant n;
        EXPECT_TRUE(ambiente->banco().escalar(QStringLiteral("SELECT count(*) FROM chamsai WHERE TELEFONE = '30311234'"),
                                              {}, &n).ok());
        return n.toInt();
    };
    {
        captura = std::make_unique<CapturaDesktop>(*principal, &settings);
        ASSERT_TRUE(captura->carrega());
        Banco outro;
        ASSERT_TRUE(outro.abre(ambiente->arquivoBanco()).ok());
        ASSERT_TRUE(outro.executa(QStringLiteral("BEGIN IMMEDIATE")).ok());
        captura->sessao().recepcao().recebePabx(registro);
        ASSERT_EQ(captura->sessao().fila().pendentes(), 1);
        // Destroying the desktop while the lock is held leaves the record out of the table, as
        // conta confirms after the rollback.
        captura.reset();
        ASSERT_TRUE(outro.executa(QStringLiteral("ROLLBACK")).ok());
    }
    ASSERT_EQ(conta(), 0);
    mensagens.limpa();
    captura = std::make_unique<CapturaDesktop>(*principal, &settings);
    // Loading again stores the call left from the last run and shows it on the panel without any
    // message.
    ASSERT_TRUE(captura->carrega());
    EXPECT_EQ(conta(), 1);
    EXPECT_EQ(linhasNoPainel(), 1);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());

    // A collector on the same folder holds the spool: the panel works without it, and says so.
    captura.reset();
    // The test opens the spool itself, so the next desktop cannot take it and reports that once.
    SpoolGravacao coletor(ambiente->arquivoPrograma(QStringLiteral("gravacao.spool")));
    ASSERT_TRUE(coletor.abre().isEmpty());
    captura = std::make_unique<CapturaDesktop>(*principal, &settings);
    ASSERT_TRUE(captura->carrega());
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_TRUE(mensagens.ultima().texto.contains(QStringLiteral("não pode ser usado: em uso por outro programa")))
        << mensagens.ultima().texto.toStdString();
    captura->sessao().recepcao().recebePabx(registro);
    // Without the spool the received call is stored at once, making two.
    EXPECT_EQ(conta(), 2);
}

} // namespace
} // namespace quelta::teste
