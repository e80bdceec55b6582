#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace quelta::captura {

// Where the call records come from.
enum class TipoFonte
{
    Serial,
    TcpCliente, // we connect to the PABX's call-record port
    TcpEscuta   // the PABX connects to us
};

// The network source's settings, kept beside the serial ones (group "Properties").
struct PreferenciasRede
{
    TipoFonte tipo = TipoFonte::Serial;
    QString endereco;   // "Host": the PABX (client) or the local address to listen on (empty: all)
    quint16 porta = 0;  // "TcpPort"
    int ociosidade = 0; // "IdleTimeout", seconds; listening only; 0 keeps a silent peer
    QString origem;     // "AllowedPeer": when set, only this address may connect (listening)

    static PreferenciasRede le(QSettings& settings);
    void grava(QSettings& settings) const;
    // The text shown when these settings cannot start a source; empty when they can
    // (a serial source needs nothing here).
    QString valida() const;
    bool operator==(const PreferenciasRede&) const = default;
};

// "HOST:PORT", "[v6]:PORT" or, when the host may be left out, "PORT". Returns
// the error text, empty on success.
QString interpretaEndereco(const QString& texto, bool hostOpcional, QString* host, quint16* porta);

// A TCP/IP source of PABX bytes, handing on every chunk as the serial port
// does. Client mode reconnects on its own with growing waits; listening mode
// serves one connection at a time. Bytes are never held here: the assembler
// behind bounds the line length.
class FonteTcp : public QObject
{
    Q_OBJECT
public:
    explicit FonteTcp(QObject* pai = nullptr);
    ~FonteTcp() override;

    // Starts the source; the error text (empty on success). A client that
    // cannot reach the PABX is not an error: it keeps trying.
    QString abre(const PreferenciasRede& p);
    void fecha();
    bool aberta() const { return m_aberta; }
    bool conectada() const;
    const PreferenciasRede& preferencias() const { return m_pref; }
    // The listening port actually bound (useful with port 0).
    quint16 portaLocal() const { return m_servidor.serverPort(); }

    // Status panel 2: "TCP 10.0.0.5:9000 Conectada", "TCP :9000 Aguardando conexão", ...
    QString textoStatus() const;

    // The wait before reconnect attempt n (0-based): doubling from the first
    // wait up to the ceiling.
    int esperaReconexao(int tentativa) const;
    // First wait and ceiling in ms (1 s and 60 s; tests shorten them).
    void defineEsperas(int inicialMs, int maximaMs)
    {
        m_esperaInicial = inicialMs;
        m_esperaMaxima = maximaMs;
    }
    // Idle timeout in ms instead of the seconds of the settings (tests).
    void defineOciosidadeMs(int ms) { m_ociosidadeMs = ms; }

    // The program log: an outage is told once, and so is its end.
    std::function<void(const QString&)> aviso;

signals:
    void dadosRecebidos(const QByteArray& bloco);
    // A connection began or ended: the assembler drops any half line.
    void conexaoMudou(bool conectada);

private:
    void conecta();
    void agendaReconexao(const QString& motivo);
    void aceita();
    void adota(QTcpSocket* socket);
    void solta(const QString& motivo);
    void le();
    QString nomePar() const;
    void avisa(const QString& texto);

    PreferenciasRede m_pref;
    bool m_aberta = false;
    QTcpServer m_servidor;
    QPointer<QTcpSocket> m_socket;
    QTimer m_reconexao;
    QTimer m_ocioso;
    int m_tentativa = 0;
    bool m_emQueda = false;
    bool m_ligada = false;
    int m_esperaInicial = 1000;
    int m_esperaMaxima = 60000;
    int m_ociosidadeMs = -1;
};

} // namespace quelta::captura
