/*
 * Drives the capture session's second timer one tick at a time and checks what each tick does. It
 * replays the demonstration file line by line into the recording queue, keeps the status bar
 * panels current, counts calls the database refuses, reads the mail folder setting and loads a
 * dropped layout package. The CapturaTeste fixture supplies captura, barra, pasta, ambiente and
 * mensagens. escreve puts files into pasta, where the session finds DEMO.BIL, email.ini and
 * CONFIG.DBF. Most tests reload the layout before any record is fed.
 */
#include "capture/CapturaTeste.h"
#include "support/TravaEscrita.h"

using namespace quelta;
using namespace quelta::captura;
using quelta::teste::registroPadrao;

class Temporizador2Test : public teste::CapturaTeste
{
protected:
    // Writes conteudo into a file named nome in the fixture's folder, replacing any earlier file.
    // A failed open makes the ASSERT return from this helper only, marking the test failed. The
    // file is closed when f leaves scope, so a later tick reads it complete.
    void escreve(const char* nome, const QByteArray& conteudo)
    {
        QFile f(pasta.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
};

TEST_F(Temporizador2Test, ReplaysOneLinePerTickWhileTheMarkerIsUp)
{
    // Four parts: a title line, two records, a blank line, and one more record after the blank.
    // The blank is the stop point checked below.
    escreve("DEMO.BIL", "QUELTA - DEMONSTRACAO\r\n" +
                            registroPadrao("03/11/26", "08:12", "2040", "001", "30311234", "00:02:10") +
                            registroPadrao("03/11/26", "08:14", "2040", "001", "30315555", "00:01:00") +
                            "\r\n" +
                            registroPadrao("03/11/26", "08:15", "2040", "001", "30316666", "00:01:00"));
    ASSERT_TRUE(captura->recarregaLayout().ok());
    Temporizador2& t = captura->temporizador();
    // Panel 1 gets a name so the tick can be shown to leave it untouched.
    barra.defineTexto(1, QStringLiteral("ANA"));
    t.tique();
    EXPECT_EQ(barra.texto(1), QStringLiteral("ANA")); // the user's name stays
    // The tick sets panel 3 to the current date, the same date the next test finds replayed
    // records stored under.
    EXPECT_EQ(barra.texto(3), QStringLiteral("13/12/2026"));
    EXPECT_EQ(barra.texto(2), QStringLiteral("Serial:1 Fechada "));
    EXPECT_FALSE(captura->reproducao().aberta());

    // The toggle appends the processing marker to panel 2 at once, before any tick.
    captura->alternaReproducao();
    EXPECT_EQ(barra.texto(2), QStringLiteral("Serial:1 Fechada  - Processando Log - Aguarde..."));
    t.tique(); // the title line: short of a record, fed and dropped
    EXPECT_EQ(captura->fila().gravadas(), 0);
    // Each tick reads one line, so the first record now reaches the queue; gravadas counts stored
    // records.
    t.tique();
    EXPECT_EQ(captura->fila().gravadas(), 1);
    t.tique();
    EXPECT_EQ(captura->fila().gravadas(), 2);
    // The blank line ends the replay: the marker goes, the last record is never read.
    t.tique();
    EXPECT_EQ(barra.texto(2), QStringLiteral("Serial:1 Fechada "));
    EXPECT_FALSE(captura->reproduzindo());
    EXPECT_FALSE(captura->reproducao().aberta());
    // With the replay stopped, a further tick reads nothing.
    t.tique();
    EXPECT_EQ(captura->fila().gravadas(), 2);
    // Started again, the replay begins from the top.
    captura->alternaReproducao();
    // Two ticks read the title line again, then the first record, taking the count from 2 to 3.
    // This shows the file was reread from its start.
    t.tique();
    t.tique();
    EXPECT_EQ(captura->fila().gravadas(), 3);
    // Stopping it closes the file at the next tick.
    captura->alternaReproducao();
    t.tique();
    EXPECT_FALSE(captura->reproducao().aberta());
    EXPECT_EQ(barra.texto(2), QStringLiteral("Serial:1 Fechada "));
}

// The demonstration replays its records as today's calls, whatever date they carry.
TEST_F(Temporizador2Test, TheDemonstrationReplaysAsToday)
{
    // A column header replaces the title line. It yields no record, so two ticks store exactly one
    // call.
    escreve("DEMO.BIL", "DATA       HORA   RAMAL TRO NUMERO               DURACAO  S/E\r\n" +
                            registroPadrao("03/11/26", "08:12", "2040", "001", "30311234", "00:02:10"));
    ASSERT_TRUE(captura->recarregaLayout().ok());
    // The replay is started directly rather than through the toggle; with these arguments it reads
    // DEMO.BIL, as the two ticks below show.
    captura->iniciaReproducao(QString(), true);
    captura->temporizador().tique();
    captura->temporizador().tique();
    ASSERT_EQ(captura->fila().gravadas(), 1);
    // The record says 03/11/26 but is stored under the current date, 2026-12-13.
    EXPECT_EQ(linhas("chamsai").valor(0, QStringLiteral("DATA")).toString(), QStringLiteral("2026-12-13"));
    // Fields given as start and length with 1-based starts: in 03/11/2026 the day is positions
    // 1-2, the month 4-5 and the year 7-10. comData overwrites them with the given date.
    Layout l;
    l.dia = {1, 2};
    l.mes = {4, 2};
    l.ano = {7, 4};
    EXPECT_EQ(ReproducaoColeta::comData("03/11/2026 x", l, QDate(2027, 1, 5)), QByteArray("05/01/2027 x"));
    // A line whose date fields hold no valid date comes back unchanged.
    EXPECT_EQ(ReproducaoColeta::comData("DATA/HORA", l, QDate(2027, 1, 5)), QByteArray("DATA/HORA"));
}

// Calls the database refuses are counted on panel 2 until they are stored.
TEST_F(Temporizador2Test, Panel2ShowsTheCallsWaitingForTheDatabase)
{
    ASSERT_TRUE(captura->recarregaLayout().ok());
    // Sets panel 2 to the port status alone: the baseline both later checks compare against.
    captura->atualizaStatusPorta();
    const QString livre = barra.texto(2);
    {
        // TravaEscrita holds a write lock on the database file for this block. The two records
        // received inside it cannot be stored and stay pending.
        teste::TravaEscrita outro(ambiente->arquivoBanco());
        ASSERT_TRUE(outro.ok());
        captura->recepcao().recebePabx(registroPadrao("03/11/26", "08:12", "2040", "001", "30311234", "00:02:10"));
        captura->recepcao().recebePabx(registroPadrao("03/11/26", "08:13", "2040", "001", "30311235", "00:02:10"));
        // While the lock is held, the tick appends the pending count to panel 2.
        captura->temporizador().tique();
        EXPECT_EQ(barra.texto(2), livre + QStringLiteral(" - 2 chamadas aguardando gravação"));
    }
    // Leaving the block releases the lock; one tick stores both calls and removes the suffix.
    captura->temporizador().tique();
    EXPECT_EQ(captura->fila().pendentes(), 0);
    EXPECT_EQ(barra.texto(2), livre);
}

TEST_F(Temporizador2Test, ReadsTheMailFolderAndRunsTheHooks)
{
    // pacotes and alarme are hooks the timer runs on every tick. Two ticks run each one twice.
    Temporizador2& t = captura->temporizador();
    int pacotes = 0, alarmes = 0;
    t.pacotes = [&] { ++pacotes; };
    t.alarme = [&] { ++alarmes; };
    t.tique();
    // Without email.ini the mail folder stays empty.
    EXPECT_TRUE(t.pastaEmail().isEmpty());
    // Only the first line of email.ini becomes the folder; the second line is ignored.
    escreve("email.ini", "/var/spool/alarme\r\noutra\r\n");
    t.tique();
    EXPECT_EQ(t.pastaEmail(), QStringLiteral("/var/spool/alarme"));
    EXPECT_EQ(pacotes, 2);
    EXPECT_EQ(alarmes, 2);
}

TEST_F(Temporizador2Test, ADroppedLayoutPackageIsLoadedOnceAndDeleted)
{
    ASSERT_TRUE(captura->recarregaLayout().ok());
    // A real layout model, copied in as the package the timer watches for.
    const QString modelo = QStringLiteral(QUELTA_SOURCE_DIR "/resources/models/PANASONIC_KX-TDA.dbf");
    const QString pacote = pasta.filePath(QStringLiteral("CONFIG.DBF"));
    ASSERT_TRUE(QFile::copy(modelo, pacote));
    // The first tick only notes the file: it could still be being copied.
    captura->temporizador().tique();
    EXPECT_TRUE(QFile::exists(pacote));
    EXPECT_EQ(captura->config().layout.modelo, QStringLiteral("PADRAO"));
    captura->temporizador().tique();
    // The second tick loads the package and deletes it. The streamed text is the last message
    // shown, to explain a failure.
    EXPECT_FALSE(QFile::exists(pacote)) << mensagens.ultima().texto.toStdString();
    EXPECT_NE(captura->config().layout.modelo, QStringLiteral("PADRAO"));
    Registros r;
    // Loading also writes the model name to the config table.
    ASSERT_TRUE(ambiente->banco().consulta(QStringLiteral("SELECT MODELO FROM config"), {}, &r).ok());
    EXPECT_EQ(r.valor(0, 0).toString(), captura->config().layout.modelo);

    // A file that is no layout package is deleted without a word; the layout stays.
    const QString modeloCarregado = captura->config().layout.modelo;
    QFile lixo(pacote);
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("nada");
    lixo.close();
    mensagens.limpa();
    // The first tick only notes the new file; the second finds it is no package and deletes it.
    captura->temporizador().tique();
    captura->temporizador().tique();
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    EXPECT_FALSE(QFile::exists(pacote));
    EXPECT_EQ(captura->config().layout.modelo, modeloCarregado);
}
