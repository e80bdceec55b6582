/*
 * Feeds whole printed records through MontadorBilhete one byte at a time under three layouts:
 * duration in seconds, hours:minutes:seconds with a direction word and account code, and start/end
 * times with AM/PM and the time printed at call end. confere builds a fresh configuration, clock
 * and recorder for each case and checks either that no call was produced or that exactly one was,
 * with every field. The fixed clock of 2026-01-02 supplies the year where a layout prints none.
 */
#include "capture/BilheteTeste.h"
#include "capture/MontadorBilhete.h"

#include <gtest/gtest.h>

using namespace quelta;
using quelta::teste::DestinoGravador;
using quelta::teste::linhaCom;

// Whole records fed one character at a time through three kinds of layout.
namespace {

// Field values expected on the produced call; an empty senha means no account code was read.
struct Esperado
{
    const char* ramal;
    const char* tronco;
    const char* telefone;
    const char* data;
    const char* hora;
    int duracao;
    const char* sentido;
    const char* senha;
};

// When passa is false, the line must yield no call and esperado is left empty and unread.
struct Caso
{
    const char* nome;
    QString linha;
    bool passa;
    Esperado esperado;
};

// Duration in seconds; 24-hour time; marker "E"; fixed route on outgoing calls.
Layout layoutA()
{
    Layout l = quelta::teste::layoutSegundos();
    l.rotaFixa = QLatin1Char('S');
    return l;
}

// "DD.MM.YYYY HH:MM  EXT  TRK  NUMBER            HH:MM:SS  I/O ACCOUNT"
//   1 date(10) 12 time(5) 19 ext(5) 25 trunk(2) 29 number(18) 48 duration(8) 58 dir(3) 62 account(6)
Layout layoutB()
{
    // Each field is {first column, width}, counted from 1 as in the column map above; for example,
    // ano {7, 4} reads "2026" from "05.11.2026".
    Layout l;
    l.dia = {1, 2};
    l.mes = {4, 2};
    l.ano = {7, 4};
    l.hora = {12, 2};
    l.minuto = {15, 2};
    l.ramal = {19, 5};
    l.tronco = {25, 2};
    l.fone = {29, 18};
    // A formatted duration is read from its hour, minute and second fields: "01:02:03" gives
    // 3600+120+3 = 3723 seconds.
    l.duracaoFormatada = true;
    l.dfHora = {48, 2};
    l.dfMinuto = {51, 2};
    l.dfSegundo = {54, 2};
    // The three characters at column 58 are compared with "INC" to mark a call incoming ("E");
    // "OUT" gives "S".
    l.idEntrada = {58, 3};
    l.idEntradaTexto = QStringLiteral("INC");
    l.deslocamentoFone = 1; // incoming numbers are printed one column further right
    // An account code here also replaces the extension: the "555" case expects ramal "555" instead
    // of "301".
    l.senha = {62, 6};
    // Only one eliminated text is set; the header case is printed in capitals and must still be
    // dropped, so matching does not depend on letter case.
    l.eliminados = {QStringLiteral("Station Message"), QString(), QString(), QString(), QString()};
    // With local area 21, an incoming "02133334444" loses "021" and becomes "33334444".
    l.dddLocal = 21;
    return l;
}

// "MM/DD HH:MMPM EXT  CO START    END      NUMBER" with the time printed at the end of the call
//   1 month(2) 4 day(2) 7 hour(2) 10 minute(2) 12 AM/PM(2) 15 ext(4) 20 trunk(2)
//   23 start h/m/s (8) 32 end h/m/s (8) 41 number(16)
Layout layoutC()
{
    // Duration comes from end minus start. For "23:55:00" to "00:10:00" that is 15 minutes, or 900
    // s, across midnight. Because the printed time is the end, the call's own time is moved back
    // by the duration.
    Layout l;
    l.mes = {1, 2};
    l.dia = {4, 2};
    l.hora = {7, 2};
    l.minuto = {10, 2};
    l.ampm = {12, 2};
    l.ramal = {15, 4};
    l.tronco = {20, 2};
    l.duracaoFormatada = true;
    l.horaIni = {23, 2};
    l.minIni = {26, 2};
    l.segIni = {29, 2};
    l.horaFim = {32, 2};
    l.minFim = {35, 2};
    l.segFim = {38, 2};
    l.fone = {41, 16};
    l.horaNoFim = true;
    l.dddLocal = 11;
    return l;
}

// Each case gets its own montador and recorder, so no state passes from one case to the next;
// carrier "15" is inserted into long-distance numbers.
void confere(const Layout& layout, const Caso& c)
{
    ConfigAtiva config;
    config.layout = layout;
    config.prestadoraNacional = QStringLiteral("15");
    RelogioFixo relogio(QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
    DestinoGravador destino;
    MontadorBilhete montador(config, nullptr, destino, relogio);
    for (const char ch : (c.linha + QStringLiteral("\r\n")).toLatin1())
        montador.RecebeCaracter(ch);
    if (!c.passa) {
        EXPECT_TRUE(destino.chamadas.isEmpty()) << c.nome;
        return;
    }
    ASSERT_EQ(destino.chamadas.size(), 1) << c.nome;
    const ChamadaEmCurso& r = destino.chamadas.at(0);
    const Esperado& e = c.esperado;
    EXPECT_EQ(r.ramal, QString::fromLatin1(e.ramal)) << c.nome;
    EXPECT_EQ(r.tronco, QString::fromLatin1(e.tronco)) << c.nome;
    EXPECT_EQ(r.telefone, QString::fromLatin1(e.telefone)) << c.nome;
    EXPECT_EQ(r.data, QString::fromLatin1(e.data)) << c.nome;
    // Besides the text date, the parsed date value must be valid for every call that passes.
    EXPECT_TRUE(r.dataValor.isValid()) << c.nome;
    EXPECT_EQ(r.hora, QString::fromLatin1(e.hora)) << c.nome;
    EXPECT_EQ(r.duracao, e.duracao) << c.nome;
    EXPECT_EQ(r.sentido, QString::fromLatin1(e.sentido)) << c.nome;
    EXPECT_EQ(r.senha, QString::fromLatin1(e.senha)) << c.nome;
    // The stored line is the record as fed, without the CR LF that closed it.
    EXPECT_EQ(r.linha, c.linha) << c.nome;
}

TEST(RegistroCompleto, SecondsLayout)
{
    auto reg = [](const QString& data, const QString& hora, const QString& ramal, const QString& tronco,
                  const QString& numero, const QString& segundos,
                  const QString& marca = QStringLiteral("S")) {
        return quelta::teste::registroSegundos(data, hora, ramal, tronco, numero, segundos, marca);
    };
    // Worked cases: "02133334444" gains carrier 15 after the leading 0, giving "0152133334444".
    // 36000 s is ten hours. An incoming call with no number is kept with telefone "0". An outgoing
    // "5678" is too short and yields no call.
    const Caso casos[] = {
        {"local outgoing",
         reg(QStringLiteral("13/12/26"), QStringLiteral("10:15"), QStringLiteral("2001"),
             QStringLiteral("005"), QStringLiteral("33334444"), QStringLiteral("00125")),
         true,
         {"2001", "005", "33334444", "13/12/26", "1015", 125, "S", ""}},
        {"long distance gets the carrier",
         reg(QStringLiteral("13/12/26"), QStringLiteral("23:59"), QStringLiteral("2002"),
             QStringLiteral("12"), QStringLiteral("02133334444"), QStringLiteral("36000")),
         true,
         {"2002", "12", "0152133334444", "13/12/26", "2359", 36000, "S", ""}},
        {"incoming from another area",
         reg(QStringLiteral("01/01/26"), QStringLiteral("00:01"), QStringLiteral("2003"), QStringLiteral("1"),
             QStringLiteral("02133334444"), QStringLiteral("7"), QStringLiteral("E")),
         true,
         {"2003", "1", "0152133334444", "01/01/26", "0001", 7, "E", ""}},
        {"incoming without number",
         reg(QStringLiteral("01/01/26"), QStringLiteral("00:01"), QStringLiteral("2003"), QStringLiteral("1"),
             QString(), QStringLiteral("7"), QStringLiteral("E")),
         true,
         {"2003", "1", "0", "01/01/26", "0001", 7, "E", ""}},
        {"outgoing too short",
         reg(QStringLiteral("01/01/26"), QStringLiteral("00:01"), QStringLiteral("2003"), QStringLiteral("1"),
             QStringLiteral("5678"), QStringLiteral("7")),
         false,
         {}},
    };
    for (const Caso& c : casos)
        confere(layoutA(), c);
}

TEST(RegistroCompleto, HoursMinutesSecondsLayout)
{
    auto reg = [](const char* data, const char* hora, const char* ramal, const char* tronco,
                  const char* numero, const char* dur, const char* dir, const char* conta) {
        return linhaCom(
            {{1, QString::fromLatin1(data)},
             {12, QString::fromLatin1(hora)},
             {19, QString::fromLatin1(ramal)},
             {25, QString::fromLatin1(tronco)},
             {QString::fromLatin1(dir) == QLatin1String("INC") ? 30 : 29, QString::fromLatin1(numero)},
             {48, QString::fromLatin1(dur)},
             {58, QString::fromLatin1(dir)},
             {62, QString::fromLatin1(conta)}},
            70);
    };
    // "3333-4444" keeps only "3333", because the number stops at the dash.
    const Caso casos[] = {
        {"outgoing with account code",
         reg("05.11.2026", "17:42", "301", "07", "0800123456", "01:02:03", "OUT", "555"),
         true,
         {"555", "07", "0800123456", "05/11/2026", "1742", 3723, "S", "555"}},
        {"ten hours",
         reg("05.11.2026", "08:00", "301", "07", "33334444", "10:00:00", "OUT", ""),
         true,
         {"301", "07", "33334444", "05/11/2026", "0800", 36000, "S", ""}},
        {"incoming, local area stripped",
         reg("05.11.2026", "08:00", "301", "07", "02133334444", "00:00:09", "INC", ""),
         true,
         {"301", "07", "33334444", "05/11/2026", "0800", 9, "E", ""}},
        {"number printed with a dash",
         reg("05.11.2026", "08:00", "301", "07", "3333-4444", "00:00:09", "OUT", ""),
         true,
         {"301", "07", "3333", "05/11/2026", "0800", 9, "S", ""}},
        {"header", QStringLiteral("*** STATION MESSAGE DETAIL RECORDING ***  05.11.2026"), false, {}},
    };
    for (const Caso& c : casos)
        confere(layoutB(), c);
}

TEST(RegistroCompleto, StartEndTimesAmPmAndTimeAtTheEnd)
{
    auto reg = [](const char* mmdd, const char* hora, const char* ramal, const char* inicio, const char* fim,
                  const char* numero) {
        // The trunk is always "03", and no width is given, so linhaCom's default length is used.
        return linhaCom({{1, QString::fromLatin1(mmdd)},
                         {7, QString::fromLatin1(hora)},
                         {15, QString::fromLatin1(ramal)},
                         {20, QStringLiteral("03")},
                         {23, QString::fromLatin1(inicio)},
                         {32, QString::fromLatin1(fim)},
                         {41, QString::fromLatin1(numero)}});
    };
    // "12:10AM" on 01/02, less 900 s, gives 23:55 on 01/01, shown with a four-digit year. At noon,
    // 12:29:30 to 12:30:10 is 40 s and the time shown is the start, 1229. A non-numeric hour "1x"
    // drops the whole record.
    const Caso casos[] = {
        // Printed 12:10 AM (end), 15 minutes: it began at 23:55 the day before.
        {"crosses midnight",
         reg("01/02", "12:10AM", "1201", "23:55:00", "00:10:00", "33334444"),
         true,
         {"1201", "03", "33334444", "01/01/2026", "2355", 900, "S", ""}},
        {"afternoon",
         reg("06/15", "01:30PM", "1202", "13:20:00", "13:30:00", "0114444555566"),
         true,
         {"1202", "03", "0114444555566", "15/06/26", "1320", 600, "S", ""}},
        {"noon",
         reg("06/15", "12:30PM", "1202", "12:29:30", "12:30:10", "33334444"),
         true,
         {"1202", "03", "33334444", "15/06/26", "1229", 40, "S", ""}},
        {"bad hour dropped", reg("06/15", "1x:30PM", "1202", "12:29:30", "12:30:10", "33334444"), false, {}},
    };
    for (const Caso& c : casos)
        confere(layoutC(), c);
}

} // namespace
