/*
 * Receives PABX records over TCP, either by connecting out to the exchange or by listening for it.
 * The network settings live in the Properties group of QSettings and are checked by valida. abre
 * starts either mode and fecha stops both. Received bytes leave through dadosRecebidos, connection
 * changes through conexaoMudou, and readable notices through the optional aviso callback. Only
 * m_socket is current: every socket handler first checks it is still that socket, so late signals
 * from a dropped socket do nothing. As a client, lost connections are retried with a doubling
 * delay. As a listener, the newest accepted connection replaces the old one.
 */
#include "capture/FonteTcp.h"

#include <algorithm>

namespace quelta::captura {

namespace {

const QString GrupoPropriedades = QStringLiteral("Properties");

// Memory held per connection before the event loop hands the bytes on.
constexpr qint64 BufferLeitura = 64 * 1024;

// Serial falls through to the same text as any value not listed.
QString textoTipo(TipoFonte t)
{
    switch (t) {
    case TipoFonte::TcpCliente:
        return QStringLiteral("TcpClient");
    case TipoFonte::TcpEscuta:
        return QStringLiteral("TcpListen");
    case TipoFonte::Serial:
        break;
    }
    return QStringLiteral("Serial");
}

// IPv6 literals are bracketed so the port stays separable; for example, "::1" and 502 give
// "[::1]:502".
QString hostComPorta(const QString& host, quint16 porta)
{
    return host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(host).arg(porta)
                                           : QStringLiteral("%1:%2").arg(host).arg(porta);
}

} // namespace

PreferenciasRede PreferenciasRede::le(QSettings& settings)
{
    PreferenciasRede p;
    settings.beginGroup(GrupoPropriedades);
    const QString tipo = settings.value(QStringLiteral("Source")).toString().trimmed();
    // An empty or unknown Source leaves the default type.
    if (tipo.compare(QLatin1String("TcpClient"), Qt::CaseInsensitive) == 0)
        p.tipo = TipoFonte::TcpCliente;
    else if (tipo.compare(QLatin1String("TcpListen"), Qt::CaseInsensitive) == 0)
        p.tipo = TipoFonte::TcpEscuta;
    p.endereco = settings.value(QStringLiteral("Host")).toString().trimmed();
    const int porta = settings.value(QStringLiteral("TcpPort")).toInt();
    // A port outside 1 to 65535 becomes 0, which valida then rejects.
    p.porta = porta > 0 && porta <= 65535 ? quint16(porta) : 0;
    p.ociosidade = std::max(0, settings.value(QStringLiteral("IdleTimeout")).toInt());
    p.origem = settings.value(QStringLiteral("AllowedPeer")).toString().trimmed();
    settings.endGroup();
    return p;
}

void PreferenciasRede::grava(QSettings& settings) const
{
    settings.beginGroup(GrupoPropriedades);
    settings.setValue(QStringLiteral("Source"), textoTipo(tipo));
    settings.setValue(QStringLiteral("Host"), endereco);
    settings.setValue(QStringLiteral("TcpPort"), int(porta));
    settings.setValue(QStringLiteral("IdleTimeout"), ociosidade);
    settings.setValue(QStringLiteral("AllowedPeer"), origem);
    settings.endGroup();
    // Forces the values to storage now, not at some later point.
    settings.sync();
}

// An empty text means the settings are usable.
QString PreferenciasRede::valida() const
{
    if (tipo == TipoFonte::Serial)
        return {};
    if (porta == 0)
        return QStringLiteral("Porta TCP não informada");
    // A client address is not parsed as an IP address, so a host name is accepted.
    if (tipo == TipoFonte::TcpCliente) {
        if (endereco.isEmpty())
            return QStringLiteral("Endereço da central não informado");
        return {};
    }
    // A listener may leave its address empty, which means all interfaces.
    if (!endereco.isEmpty() && QHostAddress(endereco).isNull())
        return QStringLiteral("Endereço local inválido: %1").arg(endereco);
    if (!origem.isEmpty() && QHostAddress(origem).isNull())
        return QStringLiteral("Endereço de origem inválido: %1").arg(origem);
    if (ociosidade < 0)
        return QStringLiteral("Tempo ocioso inválido");
    return {};
}

// Accepts "[v6]:port", "host:port", or a bare port when hostOpcional is true. For example,
// "[fe80::1]:4000" gives fe80::1 and 4000, while "fe80::1:4000" is refused because its host part
// still contains a colon. Outputs are written only on success, which returns an empty text.
QString interpretaEndereco(const QString& texto, bool hostOpcional, QString* host, quint16* porta)
{
    const QString t = texto.trimmed();
    QString h;
    QString p;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype fim = t.indexOf(QLatin1String("]:"));
        if (fim < 0)
            return QStringLiteral("Endereço inválido: %1").arg(texto);
        h = t.mid(1, fim - 1);
        p = t.mid(fim + 2);
    } else if (const qsizetype dp = t.lastIndexOf(QLatin1Char(':')); dp >= 0) {
        h = t.left(dp);
        p = t.mid(dp + 1);
        if (h.contains(QLatin1Char(':')))
            return QStringLiteral("Endereço IPv6 deve vir entre colchetes: %1").arg(texto);
    } else {
        p = t;
    }
    if (h.isEmpty() && !hostOpcional)
        return QStringLiteral("Informe o endereço como HOST:PORTA: %1").arg(texto);
    bool ok = false;
    const int n = p.toInt(&ok);
    if (!ok || n < 1 || n > 65535)
        return QStringLiteral("Porta TCP inválida: %1").arg(texto);
    *host = h;
    *porta = quint16(n);
    return {};
}

FonteTcp::FonteTcp(QObject* pai) : QObject(pai)
{
    // Both timers are single-shot: reconnection and idle time are each restarted explicitly.
    m_reconexao.setSingleShot(true);
    connect(&m_reconexao, &QTimer::timeout, this, &FonteTcp::conecta);
    m_ocioso.setSingleShot(true);
    connect(&m_ocioso, &QTimer::timeout, this, [this] {
        solta(QStringLiteral("nenhum dado em %1 s").arg(m_ocioso.interval() / 1000.0));
    });
    connect(&m_servidor, &QTcpServer::newConnection, this, &FonteTcp::aceita);
}

FonteTcp::~FonteTcp()
{
    aviso = nullptr;
    fecha();
}

QString FonteTcp::abre(const PreferenciasRede& p)
{
    // Closing first makes a second abre start clean, with no leftover socket, timer or listener.
    fecha();
    m_pref = p;
    if (p.tipo == TipoFonte::Serial)
        return QStringLiteral("Fonte não é de rede");
    if (QString erro = p.valida(); !erro.isEmpty())
        return erro;
    // Resets the backoff and the outage flag so an earlier outage is not announced as restored.
    m_tentativa = 0;
    m_emQueda = false;
    if (p.tipo == TipoFonte::TcpCliente) {
        m_aberta = true;
        // The connect is asynchronous: success shows up later through conexaoMudou, and failure
        // through a scheduled reconnection.
        conecta();
        return {};
    }
    const QHostAddress endereco = p.endereco.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(p.endereco);
    if (!m_servidor.listen(endereco, p.porta))
        return QStringLiteral("Não foi possível escutar em %1: %2")
            .arg(hostComPorta(p.endereco, p.porta), m_servidor.errorString());
    m_aberta = true;
    return {};
}

void FonteTcp::fecha()
{
    m_aberta = false;
    m_reconexao.stop();
    m_ocioso.stop();
    if (m_socket) {
        QTcpSocket* s = m_socket;
        m_socket = nullptr;
        // Disconnecting this socket from this object first keeps its disconnected and error
        // handlers from running during abort.
        s->disconnect(this);
        // What already arrived is still handed on: it may end a record.
        if (s->state() == QAbstractSocket::ConnectedState && s->bytesAvailable() > 0)
            emit dadosRecebidos(s->readAll());
        s->abort();
        s->deleteLater();
        if (m_ligada) {
            m_ligada = false;
            // conexaoMudou(false) is sent only if a connection had been announced.
            emit conexaoMudou(false);
        }
    }
    // Also runs in client mode, where the server is not listening.
    m_servidor.close();
}

bool FonteTcp::conectada() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

QString FonteTcp::textoStatus() const
{
    if (m_pref.tipo == TipoFonte::TcpEscuta) {
        const QString local = QStringLiteral("TCP %1:%2").arg(m_pref.endereco).arg(m_pref.porta);
        if (!m_aberta)
            return local + QStringLiteral(" Fechada ");
        if (conectada())
            return local + QStringLiteral(" Conectada (%1)").arg(nomePar());
        return local + QStringLiteral(" Aguardando conexão");
    }
    const QString par = QStringLiteral("TCP ") + hostComPorta(m_pref.endereco, m_pref.porta);
    if (!m_aberta)
        return par + QStringLiteral(" Fechada ");
    if (conectada())
        return par + QStringLiteral(" Conectada");
    return par + (m_emQueda ? QStringLiteral(" Sem conexão") : QStringLiteral(" Conectando"));
}

// The delay doubles per attempt up to the cap. With an initial delay E, attempt 3 waits 8E unless
// the cap is lower. The loop stops once the cap is reached, so the value cannot keep growing.
int FonteTcp::esperaReconexao(int tentativa) const
{
    qint64 espera = m_esperaInicial;
    for (int i = 0; i < tentativa && espera < m_esperaMaxima; ++i)
        espera *= 2;
    return int(std::min<qint64>(espera, m_esperaMaxima));
}

void FonteTcp::conecta()
{
    // Also covers a reconnection timer that fires after fecha, or while a socket is still pending.
    if (!m_aberta || m_socket)
        return;
    auto* s = new QTcpSocket(this);
    s->setReadBufferSize(BufferLeitura);
    m_socket = s;
    connect(s, &QTcpSocket::connected, this, [this, s] {
        if (m_socket != s)
            return;
        s->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        m_tentativa = 0;
        // The restored notice appears only after a loss was announced.
        if (m_emQueda)
            avisa(QStringLiteral("Conexão com a central %1 restabelecida").arg(nomePar()));
        m_emQueda = false;
        m_ligada = true;
        emit conexaoMudou(true);
    });
    connect(s, &QTcpSocket::readyRead, this, [this, s] {
        if (m_socket == s)
            le();
    });
    // Both disconnected and errorOccurred can fire for one loss. The first clears m_socket, so the
    // second returns at the guard.
    auto perdeu = [this, s] {
        if (m_socket != s)
            return;
        // Bytes still buffered are handed on before the socket goes.
        if (s->bytesAvailable() > 0)
            le();
        const QString motivo = s->errorString();
        m_socket = nullptr;
        s->disconnect(this);
        s->abort();
        s->deleteLater();
        // The outage is on record before anyone asks for the status.
        agendaReconexao(motivo);
        if (m_ligada) {
            m_ligada = false;
            emit conexaoMudou(false);
        }
    };
    connect(s, &QTcpSocket::disconnected, this, perdeu);
    connect(s, &QTcpSocket::errorOccurred, this, perdeu);
    s->connectToHost(m_pref.endereco, m_pref.porta);
}

void FonteTcp::agendaReconexao(const QString& motivo)
{
    if (!m_aberta)
        return;
    // One notice per outage; every failed attempt still lengthens the next wait.
    if (!m_emQueda) {
        m_emQueda = true;
        avisa(QStringLiteral("Sem conexão com a central %1: %2; tentando novamente")
                  .arg(hostComPorta(m_pref.endereco, m_pref.porta), motivo));
    }
    m_reconexao.start(esperaReconexao(m_tentativa++));
}

void FonteTcp::aceita()
{
    // Drains every pending connection. TolerantConversion lets an IPv4-mapped IPv6 peer match an
    // allowed plain IPv4 address.
    while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
        if (!m_pref.origem.isEmpty()
            && !QHostAddress(m_pref.origem).isEqual(s->peerAddress(), QHostAddress::TolerantConversion)) {
            avisa(QStringLiteral("Conexão recusada de %1: origem não autorizada").arg(s->peerAddress().toString()));
            s->abort();
            s->deleteLater();
            continue;
        }
        // The newest connection wins: a PABX that restarted leaves its old
        // connection half open, and nothing more will come on it.
        if (m_socket)
            solta(QStringLiteral("substituída por nova conexão"));
        adota(s);
    }
}

void FonteTcp::adota(QTcpSocket* s)
{
    m_socket = s;
    s->setReadBufferSize(BufferLeitura);
    s->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    connect(s, &QTcpSocket::readyRead, this, [this, s] {
        if (m_socket == s)
            le();
    });
    connect(s, &QTcpSocket::disconnected, this, [this, s] {
        if (m_socket == s)
            solta(QString());
    });
    // A non-negative m_ociosidadeMs overrides the configured seconds. A result of 0 turns the idle
    // check off.
    const int ms = m_ociosidadeMs >= 0 ? m_ociosidadeMs : m_pref.ociosidade * 1000;
    if (ms > 0)
        m_ocioso.start(ms);
    // Some PABXs connect for each record: normal comings and goings are not logged.
    m_ligada = true;
    emit conexaoMudou(true);
    // Bytes that arrived before adoption would otherwise wait for a readyRead that may not come.
    if (s->bytesAvailable() > 0)
        le();
}

void FonteTcp::solta(const QString& motivo)
{
    QTcpSocket* s = m_socket;
    if (!s)
        return;
    if (s->bytesAvailable() > 0)
        le();
    // Taken while m_socket still points at the socket, since nomePar reads its peer.
    const QString par = nomePar();
    m_socket = nullptr;
    m_ocioso.stop();
    s->disconnect(this);
    s->abort();
    s->deleteLater();
    // An empty reason, an ordinary disconnect by the peer, raises no notice.
    if (!motivo.isEmpty())
        avisa(QStringLiteral("Conexão da central %1 encerrada: %2").arg(par, motivo));
    m_ligada = false;
    emit conexaoMudou(false);
}

void FonteTcp::le()
{
    QTcpSocket* s = m_socket;
    if (!s)
        return;
    const QByteArray bloco = s->readAll();
    if (bloco.isEmpty())
        return;
    // Restarted only when running, so a disabled idle check stays off.
    if (m_ocioso.isActive())
        m_ocioso.start();
    emit dadosRecebidos(bloco);
}

QString FonteTcp::nomePar() const
{
    if (!m_socket)
        return hostComPorta(m_pref.endereco, m_pref.porta);
    // A client shows the configured host rather than the resolved peer.
    if (m_pref.tipo == TipoFonte::TcpCliente)
        return hostComPorta(m_pref.endereco, m_pref.porta);
    QHostAddress a = m_socket->peerAddress();
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    if (v4)
        a = QHostAddress(ip4);
    return hostComPorta(a.toString(), m_socket->peerPort());
}

void FonteTcp::avisa(const QString& texto)
{
    if (aviso)
        aviso(texto);
}

} // namespace quelta::captura
