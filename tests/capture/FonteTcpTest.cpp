/*
 * Tests the TCP side of capture: address parsing, the reconnect delay, saved network settings, and
 * a FonteTcp running as client or listener inside the CapturaTeste fixture. The fixture's helpers
 * configure the source through defineRede and carrega, connect a peer socket, and wait with
 * ParPty::espera while the source under test keeps reading. Each test feeds records r1, r2 and r3
 * and checks what was stored, logged, shown in the status bar or dropped. The cases cover cuts,
 * restarts, garbage, idle peers, replaced peers and refused origins.
 */
#include "capture/CapturaTeste.h"
#include "support/ParPty.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

using namespace quelta;
using namespace quelta::captura;
using quelta::teste::ParPty;
using quelta::teste::registroPadrao;

namespace {

// A free loopback port for a listener about to be opened.
quint16 portaLivre()
{
    // Port 0 asks the system for a free port. The server closes on return, so the port is free
    // only until something else takes it.
    QTcpServer s;
    EXPECT_TRUE(s.listen(QHostAddress::LocalHost, 0));
    return s.serverPort();
}

// Writes without blocking the event loop the source under test runs on.
bool envia(QTcpSocket& s, const QByteArray& dados, int ms = 20000)
{
    // Polls with flush until bytesToWrite reaches 0, and returns false if ms runs out first.
    s.write(dados);
    return ParPty::espera([&] {
        s.flush();
        return s.bytesToWrite() == 0;
    }, ms);
}

} // namespace

TEST(EnderecoTcp, TextsAreReadOrRefused)
{
    struct Caso
    {
        const char* texto;
        bool hostOpcional;
        const char* host; // nullptr: refused
        quint16 porta;
    };
    // hostOpcional true allows a bare port with an empty host, while false requires a host. Ports
    // 1 to 65535 are accepted, surrounding spaces are trimmed, and an IPv6 host needs brackets.
    const Caso casos[] = {
        {"10.0.0.5:9000", false, "10.0.0.5", 9000},
        {" pabx.local:1 ", false, "pabx.local", 1},
        {"[::1]:65535", false, "::1", 65535},
        {"9000", true, "", 9000},
        {"127.0.0.1:9000", true, "127.0.0.1", 9000},
        {"9000", false, nullptr, 0},          // the client needs a host
        {"10.0.0.5:0", false, nullptr, 0},    // port out of range
        {"10.0.0.5:65536", false, nullptr, 0},
        {"10.0.0.5:abc", false, nullptr, 0},
        {"10.0.0.5:", false, nullptr, 0},
        {"::1:9000", false, nullptr, 0},      // ambiguous without brackets
        {"[::1]9000", false, nullptr, 0},
    };
    for (const Caso& c : casos) {
        // Preset to values that no case expects, so a success must write both outputs.
        QString host = QStringLiteral("x");
        quint16 porta = 7;
        const QString erro = interpretaEndereco(QString::fromLatin1(c.texto), c.hostOpcional, &host, &porta);
        if (!c.host) {
            EXPECT_FALSE(erro.isEmpty()) << c.texto;
            continue;
        }
        EXPECT_TRUE(erro.isEmpty()) << c.texto << ": " << erro.toStdString();
        EXPECT_EQ(host, QString::fromLatin1(c.host)) << c.texto;
        EXPECT_EQ(porta, c.porta) << c.texto;
    }
}

TEST(EsperaReconexao, DoublesUpToAMinute)
{
    FonteTcp f;
    // Doubles from 1000 ms; attempt 6 would give 64000 and is capped at 60000.
    const int esperado[] = {1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f.esperaReconexao(i), esperado[i]) << "tentativa " << i;
    // A very large attempt number still yields the cap.
    EXPECT_EQ(f.esperaReconexao(1000), 60000);
}

TEST(PreferenciasRede, StoredBesideTheSerialSettings)
{
    QTemporaryDir pasta;
    QSettings s(pasta.filePath(QStringLiteral("u.ini")), QSettings::IniFormat);
    // A settings file with no network keys reads as the serial type.
    EXPECT_EQ(PreferenciasRede::le(s).tipo, TipoFonte::Serial);
    ArmazemSerial(s).grava({QStringLiteral("9600,n,8,1"), QStringLiteral("3"), QStringLiteral("0"), false});
    PreferenciasRede p;
    p.tipo = TipoFonte::TcpEscuta;
    p.endereco = QStringLiteral("0.0.0.0");
    p.porta = 9100;
    p.ociosidade = 600;
    p.origem = QStringLiteral("10.0.0.5");
    p.grava(s);
    const PreferenciasRede lida = PreferenciasRede::le(s);
    EXPECT_EQ(lida.tipo, TipoFonte::TcpEscuta);
    EXPECT_EQ(lida.endereco, p.endereco);
    EXPECT_EQ(lida.porta, 9100);
    EXPECT_EQ(lida.ociosidade, 600);
    EXPECT_EQ(lida.origem, p.origem);
    // The serial settings are untouched.
    EXPECT_EQ(ArmazemSerial(s).le().porta, QStringLiteral("3"));
}

class FonteTcpTest : public teste::CapturaTeste
{
protected:
    // r1 and r3 are outgoing calls and r2 is incoming with an empty number, so all three together
    // store two rows in chamsai and one in chament.
    const QByteArray r1 = registroPadrao("03/11/26", "08:12", "2040", "001", "30311234", "00:02:10");
    const QByteArray r2 = registroPadrao("03/11/26", "08:20", "2021", "002", "", "00:00:45", "E");
    const QByteArray r3 = registroPadrao("03/11/26", "10:02", "2040", "002", "32119999", "00:03:12");

    int gravadas() const { return captura->fila().gravadas(); }
    // Counts how often trecho occurs in the capture log; returns 0 when the log cannot be opened.
    int linhasLog(const QString& trecho)
    {
        QFile f(ambiente->arquivoLog());
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return QString::fromUtf8(f.readAll()).count(trecho);
    }
    void escuta(quint16 porta, int ociosoMs = 0, const QString& origem = {})
    {
        PreferenciasRede p;
        p.tipo = TipoFonte::TcpEscuta;
        p.endereco = QStringLiteral("127.0.0.1");
        p.porta = porta;
        p.origem = origem;
        captura->defineRede(p);
        captura->rede().defineOciosidadeMs(ociosoMs);
        ASSERT_TRUE(captura->carrega());
        ASSERT_FALSE(captura->falhaPorta()) << captura->erroPorta().toStdString();
        m_porta = porta;
    }
    // Returns only after the source itself reports the connection, so bytes sent next go to an
    // accepted peer.
    std::unique_ptr<QTcpSocket> conecta()
    {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, m_porta);
        EXPECT_TRUE(s->waitForConnected(5000));
        EXPECT_TRUE(ParPty::espera([&] { return captura->rede().conectada(); }));
        return s;
    }
    // True once the peer socket is unconnected, meaning the source closed it.
    static bool caiu(QTcpSocket& s)
    {
        return ParPty::espera([&] { return s.state() == QAbstractSocket::UnconnectedState; });
    }
    quint16 m_porta = 0;
};

TEST_F(FonteTcpTest, ClientStoresLogsAndReconnectsAfterThePeerRestarts)
{
    const quint16 porta = portaLivre();
    QTcpServer pabx;
    ASSERT_TRUE(pabx.listen(QHostAddress::LocalHost, porta));
    PreferenciasRede p;
    p.tipo = TipoFonte::TcpCliente;
    p.endereco = QStringLiteral("127.0.0.1");
    p.porta = porta;
    captura->defineRede(p);
    captura->rede().defineEsperas(30, 200);
    ASSERT_TRUE(captura->log().abre().isEmpty());
    QString monitor;
    // monitor collects every received text so it can be compared with the raw bytes.
    captura->recepcao().monitor = [&](const QString& t) { monitor += t; };
    ASSERT_TRUE(captura->carrega());
    ASSERT_FALSE(captura->falhaPorta());
    EXPECT_TRUE(captura->usaRede());

    ASSERT_TRUE(ParPty::espera([&] { return pabx.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> lado(pabx.nextPendingConnection());
    ASSERT_TRUE(ParPty::espera([&] { return captura->rede().conectada(); }));
    EXPECT_EQ(barra.texto(2), QStringLiteral("TCP 127.0.0.1:%1 Conectada").arg(porta));
    // r2 is split after 30 bytes across two sends, so the source must join the pieces into one
    // record.
    ASSERT_TRUE(envia(*lado, r1 + r2.left(30)));
    ASSERT_TRUE(envia(*lado, r2.mid(30)));
    ASSERT_TRUE(ParPty::espera([&] { return gravadas() == 2; }));

    // The PABX restarts: its port is gone for several attempts, then back.
    lado->close();
    pabx.close();
    ASSERT_TRUE(ParPty::espera([&] { return !captura->rede().conectada(); }));
    // Waits 700 ms on a condition that never holds, so several reconnect attempts fail while the
    // port is closed.
    ParPty::espera([] { return false; }, 700); // several failed attempts
    EXPECT_EQ(barra.texto(2), QStringLiteral("TCP 127.0.0.1:%1 Sem conexão").arg(porta));
    ASSERT_TRUE(pabx.listen(QHostAddress::LocalHost, porta));
    ASSERT_TRUE(ParPty::espera([&] { return pabx.hasPendingConnections(); }));
    lado.reset(pabx.nextPendingConnection());
    ASSERT_TRUE(ParPty::espera([&] { return captura->rede().conectada(); }));
    ASSERT_TRUE(envia(*lado, r3));
    // After the reconnect r3 is stored, making 3 calls in all.
    ASSERT_TRUE(ParPty::espera([&] { return gravadas() == 3; }));

    EXPECT_EQ(linhas("chamsai").contagem(), 2);
    EXPECT_EQ(linhas("chament").contagem(), 1);
    // One line for the whole outage, one for its end.
    EXPECT_EQ(linhasLog(QStringLiteral("Sem conexão com a central")), 1);
    EXPECT_EQ(linhasLog(QStringLiteral("restabelecida")), 1);
    // The network bytes go where serial bytes go.
    QFile log(captura->log().caminho());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The capture log holds exactly the bytes received, the split r2 included.
    EXPECT_EQ(log.readAll(), r1 + r2 + r3);
    EXPECT_EQ(monitor, QString::fromLatin1(r1 + r2 + r3));
    // Only r2 is incoming, hence one entry in the received list.
    EXPECT_EQ(captura->painel().lista(ListaPainel::Recebidas).size(), 1);
}

TEST_F(FonteTcpTest, ClientWithNoPabxKeepsTryingWithoutError)
{
    PreferenciasRede p;
    p.tipo = TipoFonte::TcpCliente;
    p.endereco = QStringLiteral("127.0.0.1");
    // A free port that nobody listens on, so every connection attempt is refused.
    p.porta = portaLivre();
    captura->defineRede(p);
    captura->rede().defineEsperas(20, 40);
    ASSERT_TRUE(captura->carrega());
    EXPECT_FALSE(captura->falhaPorta());
    ParPty::espera([] { return false; }, 400);
    // Refused attempts leave the source open and still trying, and the outage is logged only once.
    EXPECT_TRUE(captura->rede().aberta());
    EXPECT_EQ(linhasLog(QStringLiteral("Sem conexão com a central")), 1);
    // Closing from the panel stops the attempts.
    captura->alternaPorta();
    EXPECT_FALSE(captura->rede().aberta());
    EXPECT_TRUE(barra.texto(2).startsWith(QStringLiteral("TCP 127.0.0.1:%1 Fechada").arg(p.porta)));
}

TEST_F(FonteTcpTest, ListenerStoresEachRecordOnceAcrossACutConnection)
{
    escuta(portaLivre());
    EXPECT_EQ(barra.texto(2), QStringLiteral("TCP 127.0.0.1:%1 Aguardando conexão").arg(m_porta));
    auto a = conecta();
    // The connection drops in the middle of the second record...
    ASSERT_TRUE(envia(*a, r1 + r2.left(40)));
    ASSERT_TRUE(ParPty::espera([&] { return gravadas() == 1; }));
    a->disconnectFromHost();
    ASSERT_TRUE(ParPty::espera([&] { return !captura->rede().conectada(); }));
    // ...and the PABX sends it again whole on the next one: its tail is not
    // glued to the half that came before.
    auto b = conecta();
    ASSERT_TRUE(envia(*b, r2 + r3));
    ASSERT_TRUE(ParPty::espera([&] { return gravadas() == 3; }));
    ParPty::espera([] { return false; }, 200);
    // Still 3 after another 200 ms, so the dropped half of r2 produced no extra call.
    EXPECT_EQ(gravadas(), 3);
    EXPECT_EQ(linhas("chamsai").contagem(), 2);
    EXPECT_EQ(linhas("chament").contagem(), 1);
    EXPECT_EQ(captura->montador().ultimoDescarte(), Descarte::Nenhum);
}

TEST_F(FonteTcpTest, ListenerSurvivesGarbageAndAnEndlessLine)
{
    escuta(portaLivre());
    auto a = conecta();
    QByteArray lixo;
    for (int i = 0; i < 4096; ++i)
        lixo += char(i * 37 % 256);
    ASSERT_TRUE(envia(*a, lixo + "\r\n"));
    // 10 MB without a line end: the line stops growing at the assembler's limit.
    const QByteArray longa(10 * 1024 * 1024, 'x');
    // Under the sanitizers on a busy machine the 10 MB drain slowly: generous waits.
    ASSERT_TRUE(envia(*a, longa, 120000));
    ASSERT_TRUE(ParPty::espera([&] { return captura->rede().conectada() && a->bytesToWrite() == 0; }, 120000));
    ParPty::espera([] { return false; }, 200);
    // The kept line never grows past limiteLinha, however much arrived.
    EXPECT_LE(captura->montador().linha().size(), captura->montador().limiteLinha());
    EXPECT_EQ(gravadas(), 0);
    a->disconnectFromHost();
    // Under the sanitizers the 10 MB still takes a while to go through the assembler.
    ASSERT_TRUE(ParPty::espera([&] { return !captura->rede().conectada(); }, 120000));
    auto b = conecta();
    // A fresh connection after the garbage stores r1 as usual.
    ASSERT_TRUE(envia(*b, r1));
    ASSERT_TRUE(ParPty::espera([&] { return gravadas() == 1; }));
    EXPECT_EQ(linhas("chamsai").contagem(), 1);
}

TEST_F(FonteTcpTest, ASilentPeerIsDroppedAfterTheIdleTimeout)
{
    // Idle timeout of 150 ms.
    escuta(portaLivre(), 150);
    auto mudo = conecta();
    ASSERT_TRUE(caiu(*mudo));
    EXPECT_FALSE(captura->rede().conectada());
    EXPECT_EQ(linhasLog(QStringLiteral("nenhum dado em")), 1);
    // A peer that keeps talking is kept past the timeout.
    auto b = conecta();
    // A record every 100 ms or so, under the 150 ms timeout, keeps the connection open.
    for (const QByteArray& r : {r1, r2, r3}) {
        ParPty::espera([] { return false; }, 100);
        ASSERT_TRUE(envia(*b, r));
    }
    ASSERT_TRUE(ParPty::espera([&] { return gravadas() == 3; }));
    EXPECT_TRUE(captura->rede().conectada());
}

TEST_F(FonteTcpTest, OneConnectionAtATimeTheNewestWins)
{
    escuta(portaLivre());
    auto velha = conecta();
    // The first peer leaves a partial r1 behind.
    ASSERT_TRUE(envia(*velha, r1.left(20)));
    auto nova = std::make_unique<QTcpSocket>();
    nova->connectToHost(QHostAddress::LocalHost, m_porta);
    ASSERT_TRUE(nova->waitForConnected(5000));
    // The new connection replaces the old one, which the source closes.
    ASSERT_TRUE(caiu(*velha));
    ASSERT_TRUE(envia(*nova, r1));
    ASSERT_TRUE(ParPty::espera([&] { return gravadas() == 1; }));
    // Late bytes from the replaced peer go nowhere.
    EXPECT_EQ(linhas("chamsai").contagem(), 1);
    EXPECT_EQ(linhasLog(QStringLiteral("substituída")), 1);
}

TEST_F(FonteTcpTest, APeerFromAnotherAddressIsRefused)
{
    escuta(portaLivre(), 0, QStringLiteral("127.0.0.2"));
    QTcpSocket intruso;
    intruso.connectToHost(QHostAddress::LocalHost, m_porta);
    ASSERT_TRUE(intruso.waitForConnected(5000));
    intruso.write(r1);
    ASSERT_TRUE(caiu(intruso));
    EXPECT_EQ(gravadas(), 0);
    EXPECT_EQ(linhasLog(QStringLiteral("origem não autorizada")), 1);

    QTcpSocket pabx;
    ASSERT_TRUE(pabx.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    pabx.connectToHost(QHostAddress::LocalHost, m_porta);
    ASSERT_TRUE(pabx.waitForConnected(5000));
    ASSERT_TRUE(envia(pabx, r1));
    ASSERT_TRUE(ParPty::espera([&] { return gravadas() == 1; }));
}

TEST_F(FonteTcpTest, AnOccupiedPortFailsTheLoad)
{
    QTcpServer outro;
    ASSERT_TRUE(outro.listen(QHostAddress::LocalHost, 0));
    PreferenciasRede p;
    p.tipo = TipoFonte::TcpEscuta;
    p.endereco = QStringLiteral("127.0.0.1");
    // outro holds the port, so the listener cannot bind to it.
    p.porta = outro.serverPort();
    captura->defineRede(p);
    // carrega still succeeds. The failure shows only through falhaPorta and erroPorta, with no
    // message to the user.
    ASSERT_TRUE(captura->carrega());
    EXPECT_TRUE(captura->falhaPorta());
    EXPECT_TRUE(captura->erroPorta().startsWith(QStringLiteral("Não foi possível escutar em 127.0.0.1:")))
        << captura->erroPorta().toStdString();
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST_F(FonteTcpTest, SavedSettingsSwitchTheRunningSource)
{
    // A serial port that does not exist, so the serial source cannot open.
    ArmazemSerial(settings).grava({QStringLiteral("9600,n,8,1"), QStringLiteral("/nao/existe"), QStringLiteral("0"), false});
    ASSERT_TRUE(captura->carrega());
    EXPECT_FALSE(captura->usaRede());
    PreferenciasRede p;
    p.tipo = TipoFonte::TcpEscuta;
    p.endereco = QStringLiteral("127.0.0.1");
    p.porta = portaLivre();
    p.grava(settings);
    // releFonte rereads the saved settings and switches the running source to the listener.
    captura->releFonte();
    ASSERT_TRUE(captura->usaRede());
    EXPECT_TRUE(captura->fonteAberta());
    m_porta = p.porta;
    auto pabx = conecta();
    ASSERT_TRUE(envia(*pabx, r1));
    ASSERT_TRUE(ParPty::espera([&] { return gravadas() == 1; }));
    // Unchanged settings leave the connection alone.
    captura->releFonte();
    EXPECT_TRUE(captura->rede().conectada());
    // Back to the serial port: the listener closes, and the port that does not open is told.
    PreferenciasRede{}.grava(settings);
    const auto antes = mensagens.mostradas.size();
    captura->releFonte();
    EXPECT_FALSE(captura->usaRede());
    EXPECT_FALSE(captura->rede().aberta());
    EXPECT_TRUE(caiu(*pabx));
    // Exactly one message is shown, for the serial port that fails to open.
    EXPECT_EQ(mensagens.mostradas.size(), antes + 1);
}
