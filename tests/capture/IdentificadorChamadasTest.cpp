/*
 * Tests the caller-ID side of capture: how a raw serial buffer is cut into messages, and how those
 * messages become per-line dialled or caller numbers, panel list entries and stored call rows. A
 * message starts with one frame-start byte, computed as 127 plus the line number, and is followed
 * by a type byte. The helpers below build such messages, so each test describes traffic by line
 * and content. Fixture tests feed bytes through recebe, which stores the reception and runs one
 * Timer1 tick, with the fake clock set by em. Results are then read back from the identifier's
 * lines, the panel lists and the chament and chamsai tables.
 */
#include "capture/IdentificadorChamadas.h"
#include "capture/AgendaIdc.h"
#include "capture/CapturaTeste.h"
#include "capture/MensagemIdc.h"
#include "support/ParPty.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace quelta;
using namespace quelta::captura;
using quelta::teste::ParPty;

namespace {

// Each int becomes one raw byte, so values of 128 and above can be written as plain numbers.
QByteArray bytes(std::initializer_list<int> codigos)
{
    QByteArray b;
    for (const int c : codigos)
        b += char(c);
    return b;
}

char inicio(int linha)
{
    return char(127 + linha);
}

QByteArray discagem(int l)
{
    // A two-byte dialling message, which starts a new dialled number on line l.
    return QByteArray(1, inicio(l)) + char(216);
}
QByteArray digitos(int l, const QByteArray& numero)
{
    QByteArray b;
    for (const char c : numero)
        b += QByteArray(1, inicio(l)) + char(218) + c;
    return b;
}
// Bytes 3 and 4 carry nothing the panel uses; the number is padded to 20.
QByteArray chamador(int l, const QByteArray& numero)
{
    // The message is 1 + 1 + 2 + 20 = 24 bytes, which is why the cutting cases treat 23 bytes as
    // incomplete.
    return QByteArray(1, inicio(l)) + char(194) + "01" + numero.leftJustified(20, ' ');
}
QByteArray evento(int l, int tipo)
{
    // A two-byte event message; the tests use 210 for answered, 211 for not answered and 200 for
    // the end of the call.
    return QByteArray(1, inicio(l)) + char(tipo);
}

} // namespace

// --- Cutting the buffer ---------------------------------------------------

struct CasoCorte
{
    // Label streamed after each expectation so a failing case can be identified.
    const char* descricao;
    QByteArray entrada;
    QList<QByteArray> mensagens;
    // What must remain in the buffer after cutting, i.e. the incomplete tail kept for the next
    // reception.
    QByteArray resta;
};

class CortaMensagensIdc : public ::testing::TestWithParam<CasoCorte>
{
};

TEST_P(CortaMensagensIdc, CutsWholeMessagesAndKeepsAnIncompleteTail)
{
    const CasoCorte& c = GetParam();
    // cortaMensagensIdc takes the buffer by reference and consumes what it cuts, so a copy is
    // passed.
    QByteArray buffer = c.entrada;
    EXPECT_EQ(cortaMensagensIdc(buffer), c.mensagens) << c.descricao;
    EXPECT_EQ(buffer, c.resta) << c.descricao;
}

// A message ends at the next frame start (128 to 192) or when its type's length is reached,
// whichever comes first. Bytes of 193 and above are data, and bytes before the first frame start
// are discarded.
INSTANTIATE_TEST_SUITE_P(
    Casos, CortaMensagensIdc,
    ::testing::Values(
        CasoCorte{"three messages",
                  bytes({128, 216, 128, 218, '5', 129, 200}),
                  {bytes({128, 216}), bytes({128, 218, '5'}), bytes({129, 200})},
                  {}},
        CasoCorte{"bytes before the first frame start are dropped",
                  bytes({'x', 10, 200, 128, 210}),
                  {bytes({128, 210})},
                  {}},
        CasoCorte{"a lone frame start waits", bytes({128, 216, 129}), {bytes({128, 216})}, bytes({129})},
        CasoCorte{"a digit without its digit waits", bytes({128, 218}), {}, bytes({128, 218})},
        CasoCorte{"a caller number of 23 bytes waits",
                  chamador(1, "1133334444").left(23),
                  {},
                  chamador(1, "1133334444").left(23)},
        CasoCorte{"a caller number of 24 bytes is complete",
                  chamador(1, "1133334444").left(24),
                  {chamador(1, "1133334444").left(24)},
                  {}},
        CasoCorte{"a short message followed by another is taken as it is",
                  bytes({128, 218, 129, 216}),
                  {bytes({128, 218}), bytes({129, 216})},
                  {}},
        CasoCorte{"an unknown type of two bytes is complete", bytes({130, 199}), {bytes({130, 199})}, {}},
        CasoCorte{"codes above 192 are data",
                  bytes({128, 210, 193, 255, 200, 129, 216}),
                  {bytes({128, 210, 193, 255, 200}), bytes({129, 216})},
                  {}},
        CasoCorte{"frame start 192 starts a message",
                  bytes({192, 216, 128, 216}),
                  {bytes({192, 216}), bytes({128, 216})},
                  {}},
        CasoCorte{"nothing but noise", bytes({1, 2, 3}), {}, {}}),
    [](const ::testing::TestParamInfo<CasoCorte>& i) { return "caso" + std::to_string(i.index); });

// --- The caller-ID timer ----------------------------------------------------

class IdentificadorTest : public teste::CapturaTeste
{
protected:
    void SetUp() override
    {
        // The base SetUp's ASSERTs only return from that function, so its fatal failures are
        // checked here before going on.
        CapturaTeste::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        QFile f(QStringLiteral(QUELTA_SOURCE_DIR "/tests/fixtures/tariff_referencia.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Loads the reference tariff so outgoing calls can be priced.
        ASSERT_TRUE(ambiente->banco().executaScript(QString::fromUtf8(f.readAll())).ok());
        // AREADDD drives the home-area stripping, MINTMP is the 5-second minimum duration, and
        // EQUIP 'I' selects caller-ID mode.
        ASSERT_TRUE(ambiente->banco()
                        .executa(QStringLiteral("UPDATE config SET AREADDD = '11', MINTMP = 5, EQUIP = 'I'"))
                        .ok());
        ASSERT_TRUE(ambiente->banco()
                        .executa(QStringLiteral(
                            "INSERT INTO agenda (NOME, FONE) VALUES ('CARLA SOUZA', '987654321')"))
                        .ok());
        // Reloads so the capture sees the config just written, not the values it started with.
        ASSERT_TRUE(captura->recarregaLayout().ok());
    }

    // One reception at the current moment, then one tick.
    void recebe(const QByteArray& b)
    {
        captura->recepcao().recebeIdentificador(b);
        captura->identificador().Timer1();
    }
    void em(int h, int m, int s, int dias = 0)
    {
        // Sets the fake clock on the fixed test day, with dias moving to later days for the
        // midnight case.
        relogio.ajusta(QDateTime(QDate(2026, 12, 13).addDays(dias), QTime(h, m, s)));
    }
    QStringList lista(ListaPainel l) { return captura->painel().lista(l); }
    const LinhaIdc& linha(int n) { return captura->identificador().linha(n); }
};

TEST_F(IdentificadorTest, DigitsBuildTheDialledNumberAndNonDigitsCountAsZero)
{
    recebe(discagem(1) + digitos(1, "5"));
    recebe(digitos(1, "1"));
    // Each digit message is appended to the line's number, across receptions.
    EXPECT_EQ(linha(1).numero, QStringLiteral("51"));
    recebe(discagem(2) + digitos(2, "*3#"));
    // '*' and '#' are not digits, so "*3#" becomes "030".
    EXPECT_EQ(linha(2).numero, QStringLiteral("030"));
    // A new dialling clears the line.
    recebe(discagem(1));
    EXPECT_EQ(linha(1).numero, QString());
    EXPECT_TRUE(lista(ListaPainel::Recebidas).isEmpty());
}

TEST_F(IdentificadorTest, AMessageSplitAcrossReceptionsIsDecodedOnceWhenComplete)
{
    const QByteArray msg = chamador(4, "11987654321");
    recebe(discagem(3) + digitos(3, "3") + msg.left(10));
    EXPECT_EQ(linha(3).numero, QStringLiteral("3"));
    EXPECT_TRUE(lista(ListaPainel::Recebidas).isEmpty());
    recebe(msg.mid(10, 5));
    EXPECT_TRUE(lista(ListaPainel::Recebidas).isEmpty());
    // The caller message is now whole. The first two bytes of the next digit message (130, 218)
    // stay in the buffer until the digit itself arrives.
    recebe(msg.mid(15) + digitos(3, "2").left(2));
    EXPECT_EQ(lista(ListaPainel::Recebidas).size(), 1);
    EXPECT_EQ(linha(4).numero, QStringLiteral("0987654321"));
    recebe(QByteArray("2"));
    EXPECT_EQ(linha(3).numero, QStringLiteral("32"));
    EXPECT_EQ(lista(ListaPainel::Recebidas).size(), 1);
}

TEST_F(IdentificadorTest, CallerNumberLosesTheHomeAreaGainsAZeroAndIsNamedFromThePhoneBook)
{
    em(10, 5, 0);
    QStringList visor;
    // The visor callback gets the number, the trimmed name and the time of arrival.
    captura->identificador().visor = [&](const QString& n, const QString& nome, const QDateTime& quando) {
        visor << n << nome << quando.time().toString(QStringLiteral("HH:mm:ss"));
    };
    recebe(chamador(7, "11987654321"));
    // "11987654321" with home area 11 loses "11" and gains a leading zero, giving "0987654321".
    EXPECT_EQ(linha(7).numero, QStringLiteral("0987654321"));
    // The name is padded to 20 characters.
    EXPECT_EQ(linha(7).nome, QStringLiteral("CARLA SOUZA         "));
    EXPECT_EQ(linha(7).local.size(), 15);
    EXPECT_EQ(visor, (QStringList{QStringLiteral("0987654321"), QStringLiteral("CARLA SOUZA"),
                                  QStringLiteral("10:05:00")}));
    const QString l = lista(ListaPainel::Recebidas).value(0);
    EXPECT_TRUE(l.startsWith(QStringLiteral("10:05 L:07 Tel: 0987654321     CARLA SOUZA          ")))
        << l.toStdString();
    EXPECT_TRUE(l.endsWith(QStringLiteral("  CHAMANDO..."))) << l.toStdString();
    // The phone-book keys read these columns.
    const CamposAgendaIdc campos = camposAgendaIdc(l);
    EXPECT_EQ(campos.nome, QStringLiteral("CARLA SOUZA"));
    EXPECT_EQ(campos.numero, QStringLiteral("0987654321"));

    // Another area keeps its digits; short numbers get no zero; unknown callers.
    recebe(chamador(8, "2133334444") + chamador(9, "33334444"));
    // Area 21 is not the home area, so only a zero is prefixed: "02133334444".
    EXPECT_EQ(linha(8).numero, QStringLiteral("02133334444"));
    EXPECT_EQ(linha(8).nome.trimmed(), QStringLiteral("NÃO CADASTRADO"));
    // An eight-digit number is left unchanged.
    EXPECT_EQ(linha(9).numero, QStringLiteral("33334444"));
}

TEST_F(IdentificadorTest, AnAnsweredIncomingCallEndingAfterMidnightIsStoredOnItsFirstDay)
{
    em(23, 59, 30);
    recebe(chamador(2, "11987654321"));
    em(23, 59, 50);
    // The answer event at 23:59:50 starts the duration, not the caller message at 23:59:30.
    recebe(evento(2, 210));
    EXPECT_TRUE(lista(ListaPainel::Recebidas).last().endsWith(QStringLiteral("  ATENDEU")));
    em(0, 0, 10, 1);
    // The call ends 20 s after the answer on the next day, but the row keeps the day and hour of
    // the answer.
    recebe(evento(2, 200));

    const Registros ent = linhas("chament");
    ASSERT_EQ(ent.contagem(), 1);
    EXPECT_EQ(ent.valor(0, QStringLiteral("DURACAO")).toInt(), 20);
    EXPECT_EQ(ent.valor(0, QStringLiteral("DATA")).toString(), QStringLiteral("2026-12-13"));
    EXPECT_EQ(ent.valor(0, QStringLiteral("HORA")).toString(), QStringLiteral("2359"));
    EXPECT_EQ(ent.valor(0, QStringLiteral("TELEFONE")).toString(), QStringLiteral("0987654321"));
    EXPECT_EQ(ent.valor(0, QStringLiteral("TIPO")).toString(), QStringLiteral("E"));
    EXPECT_EQ(ent.valor(0, QStringLiteral("ATENDIDA")).toString(), QStringLiteral("S"));
    EXPECT_EQ(ent.valor(0, QStringLiteral("TRONCO")).toInt(), 2);
    EXPECT_EQ(ent.valor(0, QStringLiteral("RAMAL")).toInt(), 0);
    EXPECT_EQ(ent.valor(0, QStringLiteral("SETOR")).toInt(), 0);
    EXPECT_TRUE(
        ent.valor(0, QStringLiteral("NOME")).toString().startsWith(QStringLiteral("CARLA SOUZA          ")));
    EXPECT_TRUE(linhas("chamsai").vazio());
    EXPECT_TRUE(lista(ListaPainel::Recebidas).last().endsWith(QStringLiteral("  FIM (00020s) ")));
    EXPECT_TRUE(lista(ListaPainel::Atendidas).value(0).endsWith(QStringLiteral("  Dur:00020s")));
    EXPECT_TRUE(
        lista(ListaPainel::Atendidas).value(0).startsWith(QStringLiteral("23:59 L:02 Tel: 0987654321")));
}

TEST_F(IdentificadorTest, AnUnansweredCallIsStoredWithoutDurationOrPrice)
{
    em(14, 30, 0);
    recebe(chamador(5, "11987654321"));
    em(14, 31, 5);
    // An unanswered call is closed by event 211 itself, with no end event, and its HORA is the
    // time of that event (14:31).
    recebe(evento(5, 211));
    EXPECT_TRUE(lista(ListaPainel::Recebidas).last().endsWith(QStringLiteral("  NÃO ATENDEU")));
    const Registros ent = linhas("chament");
    ASSERT_EQ(ent.contagem(), 1);
    EXPECT_EQ(ent.valor(0, QStringLiteral("ATENDIDA")).toString(), QStringLiteral("N"));
    EXPECT_EQ(ent.valor(0, QStringLiteral("DURACAO")).toInt(), 0);
    EXPECT_TRUE(ent.valor(0, QStringLiteral("CUSTO")).isNull());
    EXPECT_EQ(ent.valor(0, QStringLiteral("HORA")).toString(), QStringLiteral("1431"));
    EXPECT_EQ(ent.valor(0, QStringLiteral("DATA")).toString(), QStringLiteral("2026-12-13"));
    EXPECT_EQ(ent.valor(0, QStringLiteral("TRONCO")).toInt(), 5);
}

TEST_F(IdentificadorTest, FinishedOutgoingCallsArePricedByTheEngineAndListedByTheirNumber)
{
    struct Caso
    {
        QByteArray numero;
        ListaPainel lista;
    };
    // One number for each panel list, so each case also checks which list the call is routed to.
    const Caso casos[] = {{"0212133334444", ListaPainel::DDD}, {"33334444", ListaPainel::Locais}};
    int linhaIdc = 10;
    for (const Caso& c : casos) {
        em(9, 0, 0);
        recebe(discagem(linhaIdc) + digitos(linhaIdc, c.numero));
        // The call is ended 2 min 5 s after dialling, so its duration is 125 s.
        em(9, 2, 5);
        recebe(evento(linhaIdc, 200));

        // The expected price comes from running the tariff engine directly with the same number,
        // time and duration.
        MotorTarifa motor(ambiente->banco());
        ASSERT_TRUE(motor.preparaEntradas().ok());
        ResultadoTarifa esperado;
        ASSERT_TRUE(motor
                        .TarifaChamada(QString::fromLatin1(c.numero), QDate(2026, 12, 13), Horario::de(9, 0),
                                       125, &esperado)
                        .ok());
        const Registros sai = linhas("chamsai");
        ASSERT_EQ(sai.contagem(), linhaIdc - 9) << c.numero.constData();
        const int i = sai.contagem() - 1;
        EXPECT_EQ(sai.valor(i, QStringLiteral("TELEFONE")).toString(), QString::fromLatin1(c.numero));
        EXPECT_EQ(sai.valor(i, QStringLiteral("DURACAO")).toInt(), 125);
        EXPECT_EQ(sai.valor(i, QStringLiteral("HORA")).toString(), QStringLiteral("0900"));
        EXPECT_EQ(Money::fromVariant(sai.valor(i, QStringLiteral("CUSTO"))), esperado.ValorChamada);
        EXPECT_GT(esperado.ValorChamada, Money());
        EXPECT_EQ(sai.valor(i, QStringLiteral("TIPO")).toString(), esperado.tipo());
        EXPECT_EQ(sai.valor(i, QStringLiteral("NUML")).toInt(), esperado.NumlDestino);
        EXPECT_EQ(sai.valor(i, QStringLiteral("ATENDIDA")).toString(), QStringLiteral("S"));
        EXPECT_EQ(sai.valor(i, QStringLiteral("TRONCO")).toInt(), linhaIdc);
        EXPECT_TRUE(sai.valor(i, QStringLiteral("CD_OPERADORA")).isNull());
        const QString l = lista(c.lista).value(0);
        EXPECT_TRUE(l.contains(QStringLiteral(" Dur: 00125s $    ") + esperado.ValorChamada.toDisplay(2)))
            << l.toStdString();
        ++linhaIdc;
    }
    EXPECT_TRUE(linhas("chament").vazio());
}

TEST_F(IdentificadorTest, CallsThatAreShortIncompleteOrEmptyLeaveNoRow)
{
    // Below MINTMP (5 s).
    em(9, 0, 0);
    // Ends 4 s after dialling, which is below MINTMP.
    recebe(discagem(1) + digitos(1, "33334444"));
    em(9, 0, 4);
    recebe(evento(1, 200));
    // An incomplete dialled number.
    recebe(discagem(2) + digitos(2, "3333"));
    em(9, 1, 0);
    recebe(evento(2, 200));
    // A line that never dialled.
    recebe(evento(3, 200));
    EXPECT_TRUE(linhas("chamsai").vazio());
    EXPECT_TRUE(linhas("chament").vazio());
    for (int l = 0; l < NumeroListas; ++l)
        EXPECT_TRUE(lista(ListaPainel(l)).isEmpty());
}

TEST_F(IdentificadorTest, InterleavedLinesKeepTheirOwnCalls)
{
    em(8, 0, 0);
    QByteArray b = discagem(1) + chamador(63, "11987654321");
    for (const char c : QByteArray("33334444")) {
        b += digitos(1, QByteArray(1, c));
        b += evento(63, 199); // a message type the panel does not use
    }
    recebe(b);
    em(8, 0, 30);
    recebe(evento(63, 210));
    em(8, 1, 0);
    recebe(evento(1, 200) + evento(63, 200));
    EXPECT_EQ(linhas("chamsai").contagem(), 1);
    EXPECT_EQ(linhas("chamsai").valor(0, QStringLiteral("DURACAO")).toInt(), 60);
    EXPECT_EQ(linhas("chament").contagem(), 1);
    EXPECT_EQ(linhas("chament").valor(0, QStringLiteral("DURACAO")).toInt(), 30);
    EXPECT_EQ(linhas("chament").valor(0, QStringLiteral("TRONCO")).toInt(), 63);
}

TEST_F(IdentificadorTest, FrameStarts191And192AreIgnored)
{
    // 191 and 192 are frame starts for lines beyond those the identifier accepts. Their messages
    // are cut but decoded to nothing, so mensagens() stays at zero.
    recebe(bytes({191, 216, 191, 218, '5', 192}) + QByteArray(1, char(194)) + QByteArray(22, '9') +
           bytes({192, 200, 191, 211}));
    for (int l = 0; l < NumeroListas; ++l)
        EXPECT_TRUE(lista(ListaPainel(l)).isEmpty());
    EXPECT_TRUE(linhas("chament").vazio());
    EXPECT_EQ(captura->identificador().mensagens(), 0);
}

TEST_F(IdentificadorTest, ARefusedWriteIsKeptAndStoredOnALaterTick)
{
    const QString outro = QStringLiteral("outro-programa-idc");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), outro);
        db.setDatabaseName(ambiente->arquivoBanco());
        ASSERT_TRUE(db.open());
        // A second connection takes the SQLite write lock, so the capture's insert cannot be done.
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")));
    }
    em(9, 0, 0);
    recebe(chamador(1, "11987654321"));
    recebe(evento(1, 211));
    // The failed write stays queued instead of being lost.
    captura->temporizador().tique();
    EXPECT_EQ(captura->fila().pendentes(), 1);
    {
        QSqlDatabase db = QSqlDatabase::database(outro);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(outro);
    // With the lock released, the next tick stores the queued row.
    captura->temporizador().tique();
    EXPECT_EQ(captura->fila().pendentes(), 0);
    const Registros ent = linhas("chament");
    ASSERT_EQ(ent.contagem(), 1);
    EXPECT_EQ(ent.valor(0, QStringLiteral("ATENDIDA")).toString(), QStringLiteral("N"));
}

TEST_F(IdentificadorTest, BytesFromThePortInCallerIdModeArriveIntactAndAreDecoded)
{
    // A pseudo-terminal pair stands in for the serial port, so bytes written to one end are read
    // by the capture.
    ParPty pty;
    ASSERT_TRUE(pty.pronto());
    ArmazemSerial(settings).grava({QStringLiteral("9600,n,8,1"), pty.porta(), QStringLiteral("0"), false});
    ASSERT_TRUE(captura->carrega());
    ASSERT_FALSE(captura->falhaPorta()) << captura->erroPorta().toStdString();
    // The stored speed is 9600, but caller-ID mode opens the port at 19200.
    EXPECT_EQ(barra.texto(2), QStringLiteral("Serial:") + pty.porta() +
                                  QStringLiteral(" Aberta 19200,n,8,1 (IDENTIFICADOR)"));
    // Timer1 runs only while the port is open in caller-ID mode.
    EXPECT_TRUE(captura->timer1().isActive());
    // Trailing bytes 255, 193 and 0 check that no byte value is changed or dropped on the way in.
    const QByteArray enviado = chamador(12, "11987654321") + bytes({255, 193, 0});
    ASSERT_TRUE(pty.escreve(enviado));
    ASSERT_TRUE(
        ParPty::espera([&] { return captura->recepcao().bufferIdentificador().size() == enviado.size(); }));
    EXPECT_EQ(captura->recepcao().bufferIdentificador(), enviado);
    captura->identificador().Timer1();
    EXPECT_EQ(linha(12).numero, QStringLiteral("0987654321"));
    captura->porta().fecha();
    EXPECT_FALSE(captura->timer1().isActive());
}

TEST_F(IdentificadorTest, TheEquipmentSwitchStoresEquipAndReopensThePortWithItsRules)
{
    ParPty pty;
    ASSERT_TRUE(pty.pronto());
    ArmazemSerial(settings).grava({QStringLiteral("9600,n,8,1"), pty.porta(), QStringLiteral("0"), false});
    ASSERT_TRUE(captura->carrega());
    // Switching equipment writes EQUIP to config and reopens the port under the new mode's rules.
    ASSERT_TRUE(captura->trocaEquipamento(Equipamento::Pabx).ok());
    QVariant equip;
    ASSERT_TRUE(ambiente->banco().escalar(QStringLiteral("SELECT EQUIP FROM config"), {}, &equip).ok());
    EXPECT_EQ(equip.toString(), QStringLiteral("P"));
    EXPECT_EQ(barra.texto(2),
              QStringLiteral("Serial:") + pty.porta() + QStringLiteral(" Aberta 9600,n,8,1 (PABX)"));
    EXPECT_FALSE(captura->timer1().isActive());
    ASSERT_TRUE(captura->trocaEquipamento(Equipamento::Identificador).ok());
    ASSERT_TRUE(ambiente->banco().escalar(QStringLiteral("SELECT EQUIP FROM config"), {}, &equip).ok());
    EXPECT_EQ(equip.toString(), QStringLiteral("I"));
    EXPECT_EQ(barra.texto(2), QStringLiteral("Serial:") + pty.porta() +
                                  QStringLiteral(" Aberta 19200,n,8,1 (IDENTIFICADOR)"));
    EXPECT_TRUE(captura->timer1().isActive());
    EXPECT_TRUE(mensagens.mostradas.isEmpty());

    // With no config row, the switch shows a message and leaves the equipment as it was.
    ASSERT_TRUE(ambiente->banco().executa(QStringLiteral("DELETE FROM config")).ok());
    ASSERT_TRUE(captura->trocaEquipamento(Equipamento::Pabx).ok());
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("O registro não mais existe. Verifique !"));
    EXPECT_EQ(captura->equipamento(), Equipamento::Identificador);
}

TEST_F(IdentificadorTest, PhoneBookKeysSearchByTheEndOfTheNameAndInsertTheLine)
{
    em(11, 0, 0);
    recebe(chamador(3, "2133334444"));
    const CamposAgendaIdc campos = camposAgendaIdc(lista(ListaPainel::Recebidas).value(0));
    EXPECT_EQ(campos.numero, QStringLiteral("02133334444"));
    EXPECT_EQ(campos.nome, QStringLiteral("NÃO CADASTRADO"));
    bool achou = true;
    // No phone-book name matches "NÃO CADASTRADO".
    ASSERT_TRUE(procuraNaAgenda(ambiente->banco(), campos.nome, &achou).ok());
    EXPECT_FALSE(achou);
    // "SOUZA" finds "CARLA SOUZA", because the search matches the end of the name.
    ASSERT_TRUE(procuraNaAgenda(ambiente->banco(), QStringLiteral("SOUZA"), &achou).ok());
    EXPECT_TRUE(achou);
    // A quote in a name is data, not SQL.
    const QString nome = QStringLiteral("D'ÁVILA");
    ASSERT_TRUE(insereNaAgenda(ambiente->banco(), nome, campos.numero).ok());
    ASSERT_TRUE(procuraNaAgenda(ambiente->banco(), nome, &achou).ok());
    EXPECT_TRUE(achou);
    // The next call from that number is named.
    recebe(chamador(3, "2133334444"));
    EXPECT_EQ(linha(3).nome.trimmed(), nome);
}
