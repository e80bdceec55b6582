/*
 * Drives a capture session inside one process over a pseudo-terminal. Records written to the line
 * flow through the assembler, the storage queue and the writer into the chamsai and chament
 * tables, and also into the panel lists, the raw log and the monitor callback. The fixture's
 * abrePty stores the serial settings before calling carrega, because loading reads them to open
 * the port. Other cases cover a header that splits a chunk, a database locked by another
 * connection (with retries driven by manual timer ticks), a missing layout, a port that fails to
 * open, the equipment column and the caller-id buffer limit.
 */
#include "capture/CapturaTeste.h"
#include "support/ParPty.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace quelta;
using namespace quelta::captura;
using quelta::teste::ParPty;
using quelta::teste::registroPadrao;

class SessaoCapturaTest : public teste::CapturaTeste
{
protected:
    // Opens the port on the pty as the panel's load does.
    void abrePty(ParPty& pty)
    {
        ASSERT_TRUE(pty.pronto());
        // The settings hold 9600,n,8,1 framing, the pty's device path, and the remaining two
        // fields as given.
        ArmazemSerial(settings).grava(
            {QStringLiteral("9600,n,8,1"), pty.porta(), QStringLiteral("0"), false});
        ASSERT_TRUE(captura->carrega());
        ASSERT_FALSE(captura->falhaPorta()) << captura->erroPorta().toStdString();
        // Field 2 of the status bar names the port, its open state, its framing and the equipment,
        // which is PABX here.
        EXPECT_EQ(barra.texto(2),
                  QStringLiteral("Serial:") + pty.porta() + QStringLiteral(" Aberta 9600,n,8,1 (PABX)"));
    }
};

TEST_F(SessaoCapturaTest, RecordsFromTheLineAreStoredShownAndLogged)
{
    ParPty pty;
    abrePty(pty);
    // abre returns an empty string on success, so the raw log is open before any record arrives.
    ASSERT_TRUE(captura->log().abre().isEmpty());
    QString monitor;
    // The monitor callback gets the received text as it arrives. It is concatenated here so it can
    // be compared with the log.
    captura->recepcao().monitor = [&](const QString& t) { monitor += t; };

    const QByteArray primeiro = registroPadrao("03/11/26", "08:12", "2040", "001", "30311234", "00:02:10");
    // This is an incoming record: direction E and an empty dialled number.
    const QByteArray entrada = registroPadrao("03/11/26", "08:20", "2021", "002", "", "00:00:45", "E");
    ASSERT_TRUE(pty.escreve(primeiro));
    // Waiting for the first store before writing the second record keeps the two records in
    // separate reads from the line.
    ASSERT_TRUE(ParPty::espera([&] { return captura->fila().gravadas() == 1; }));
    ASSERT_TRUE(pty.escreve(entrada));
    ASSERT_TRUE(ParPty::espera([&] { return captura->fila().gravadas() == 2; }));

    const Registros sai = linhas("chamsai");
    ASSERT_EQ(sai.contagem(), 1);
    EXPECT_EQ(sai.valor(0, QStringLiteral("RAMAL")).toInt(), 2040);
    EXPECT_EQ(sai.valor(0, QStringLiteral("TELEFONE")).toString(), QStringLiteral("30311234"));
    // Date 03/11/26 is read as day/month/two-digit year, giving 2026-11-03. Hour 08:12 loses its
    // colon and becomes 0812. Duration 00:02:10 becomes 2×60+10 = 130 seconds, and trunk 001
    // becomes 1.
    EXPECT_EQ(sai.valor(0, QStringLiteral("DATA")).toString(), QStringLiteral("2026-11-03"));
    EXPECT_EQ(sai.valor(0, QStringLiteral("HORA")).toString(), QStringLiteral("0812"));
    EXPECT_EQ(sai.valor(0, QStringLiteral("DURACAO")).toInt(), 130);
    EXPECT_EQ(sai.valor(0, QStringLiteral("TRONCO")).toInt(), 1);
    EXPECT_EQ(sai.valor(0, QStringLiteral("SETOR")).toInt(), 10);
    const Registros ent = linhas("chament");
    ASSERT_EQ(ent.contagem(), 1);
    // The incoming record's empty number is stored as 0.
    EXPECT_EQ(ent.valor(0, QStringLiteral("TELEFONE")).toString(), QStringLiteral("0"));
    EXPECT_EQ(ent.valor(0, QStringLiteral("TIPO")).toString(), QStringLiteral("E"));

    // Each call appears once: the outgoing call in the Locais list and the incoming one in
    // Recebidas.
    EXPECT_EQ(captura->painel().lista(ListaPainel::Locais).size(), 1);
    EXPECT_EQ(captura->painel().lista(ListaPainel::Recebidas).size(), 1);
    // Nobody with the viewing right has logged in yet: the lines are summaries.
    EXPECT_TRUE(captura->painel().lista(ListaPainel::Recebidas).first().startsWith(
        QStringLiteral("Ligação recebida em ")));
    captura->painel().defineVisualiza(true);
    // The secret extension's incoming line hides the name.
    EXPECT_TRUE(
        captura->painel().lista(ListaPainel::Recebidas).first().endsWith(QStringLiteral("###############")));
    QFile log(captura->log().caminho());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log holds the raw bytes exactly as received, with both records in arrival order.
    EXPECT_EQ(log.readAll(), primeiro + entrada);
    EXPECT_EQ(monitor, QString::fromLatin1(primeiro + entrada));
}

TEST_F(SessaoCapturaTest, TheRestOfAChunkAfterAHeaderLineIsDropped)
{
    ParPty pty;
    abrePty(pty);
    const QByteArray cabecalho = "DATA       HORA   RAMAL TRO NUMERO               DURACAO  S/E\r\n";
    const QByteArray perdido = registroPadrao("03/11/26", "09:05", "2040", "002", "32114455", "00:07:45");
    const QByteArray seguinte = registroPadrao("03/11/26", "10:02", "2040", "002", "32119999", "00:03:12");
    // The header's end and the start of a record arrive together.
    ASSERT_TRUE(pty.escreve(cabecalho + perdido.left(40)));
    // Waiting for EntreLinhas makes sure the first chunk was fully handled before any more bytes
    // are written.
    ASSERT_TRUE(
        ParPty::espera([&] { return captura->montador().estado() == MontadorBilhete::Estado::EntreLinhas; }));
    // A predicate that never holds turns espera into a plain 200 ms pause, so the next write
    // arrives as a separate chunk.
    ParPty::espera([] { return false; }, 200);
    ASSERT_TRUE(pty.escreve(perdido.mid(40)));
    ASSERT_TRUE(pty.escreve(seguinte));
    // Only one store is expected: the bytes after the header in the first chunk are dropped, so
    // the rest of perdido is not stored and only seguinte (10:02 to 32119999) is.
    ASSERT_TRUE(ParPty::espera([&] { return captura->fila().gravadas() == 1; }));
    const Registros sai = linhas("chamsai");
    ASSERT_EQ(sai.contagem(), 1);
    EXPECT_EQ(sai.valor(0, QStringLiteral("TELEFONE")).toString(), QStringLiteral("32119999"));
    EXPECT_EQ(sai.valor(0, QStringLiteral("HORA")).toString(), QStringLiteral("1002"));
}

TEST_F(SessaoCapturaTest, ACallRefusedByALockedDatabaseIsStoredOnALaterTick)
{
    ParPty pty;
    abrePty(pty);
    const QString outro = QStringLiteral("outro-programa");
    {
        // A second named SQLite connection opens the same database file, and BEGIN IMMEDIATE takes
        // the write lock. The lock stays held after the handle leaves scope, because the named
        // connection stays registered.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), outro);
        db.setDatabaseName(ambiente->arquivoBanco());
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")));
    }
    ASSERT_TRUE(pty.escreve(registroPadrao("03/11/26", "08:12", "3999", "001", "30311234", "00:02:10")));
    // Once received, the call waits. The tick below tries to store it, the lock refuses it, and it
    // stays pending with nothing on the panel.
    ASSERT_TRUE(ParPty::espera([&] { return captura->gravador().recebidas() == 1; }));
    captura->temporizador().tique();
    EXPECT_EQ(captura->fila().pendentes(), 1);
    EXPECT_TRUE(captura->painel().lista(ListaPainel::Locais).isEmpty());
    {
        QSqlDatabase db = QSqlDatabase::database(outro);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    // removeDatabase is called after the handle's scope has closed, as Qt requires that no
    // QSqlDatabase object still uses the connection.
    QSqlDatabase::removeDatabase(outro);
    // With the lock released, a second tick stores the pending call.
    captura->temporizador().tique();
    EXPECT_EQ(captura->fila().pendentes(), 0);
    const Registros sai = linhas("chamsai");
    ASSERT_EQ(sai.contagem(), 1);
    EXPECT_EQ(sai.valor(0, QStringLiteral("SETOR")).toInt(), 99999);
    EXPECT_EQ(captura->painel().lista(ListaPainel::Locais).size(), 1);
    QFile log(ambiente->arquivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // A single newline means the call was logged once and not logged again on the retry.
    EXPECT_EQ(log.readAll().count('\n'), 1);
    // The refused attempt showed no message to the user.
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST_F(SessaoCapturaTest, WithoutALayoutThePanelCloses)
{
    // Deleting every config row leaves no layout, so carrega fails and shows an error message.
    ASSERT_TRUE(ambiente->banco().executa(QStringLiteral("DELETE FROM config")).ok());
    EXPECT_FALSE(captura->carrega());
    EXPECT_EQ(mensagens.ultima().texto,
              QStringLiteral("Não há dados de configuração do Pabx.\nAvise administrador do sistema !"));
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
}

TEST_F(SessaoCapturaTest, AStoredPortThatDoesNotOpenOnlyRaisesTheFailureFlag)
{
    ArmazemSerial(settings).grava(
        {QStringLiteral("9600,n,8,1"), QStringLiteral("/dev/quelta-sem-porta"), QStringLiteral("0"), false});
    // A port that fails to open still lets loading succeed. Only the failure flag is raised,
    // without a message, and the status bar shows the port as closed.
    ASSERT_TRUE(captura->carrega());
    EXPECT_TRUE(captura->falhaPorta());
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    EXPECT_EQ(barra.texto(2), QStringLiteral("Serial:/dev/quelta-sem-porta Fechada "));
    // Toggling the port by hand then reports the failure once, as a warning.
    captura->alternaPorta();
    EXPECT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Aviso);
}

// EQUIP "p", blank or null is the PABX: the port opens in text mode for records.
TEST_F(SessaoCapturaTest, EquipmentColumnReadOneWay)
{
    // Each value is written to EQUIP, and nullptr becomes a null QVariant, so the column is SQL
    // NULL. A new pty and a reload then check that the value is read as PABX on both the opened
    // port and the loaded layout. Closing the port at the end lets the next iteration open its own
    // pty.
    for (const char* valor : std::initializer_list<const char*>{"p", " ", nullptr}) {
        ASSERT_TRUE(ambiente->banco()
                        .executa(QStringLiteral("UPDATE config SET EQUIP = ?"),
                                 {valor ? QVariant(QString::fromLatin1(valor)) : QVariant()})
                        .ok());
        ParPty pty;
        abrePty(pty);
        EXPECT_EQ(captura->porta().equipamento(), captura::Equipamento::Pabx) << (valor ? valor : "null");
        EXPECT_EQ(captura->config().layout.equipamento, captura::Equipamento::Pabx);
        captura->porta().fecha();
    }
}

TEST_F(SessaoCapturaTest, CallerIdBufferKeepsOnlyTheNewestBytes)
{
    RecepcaoSerial& r = captura->recepcao();
    const QByteArray bloco(10000, 'a');
    for (int i = 0; i < 10; ++i)
        r.recebeIdentificador(bloco);
    r.recebeIdentificador("fim");
    EXPECT_EQ(r.bufferIdentificador().size(), RecepcaoSerial::LimiteIdentificador);
    EXPECT_TRUE(r.bufferIdentificador().endsWith("aaafim"));
}
