/*
 * Wraps one QSerialPort. The stored preferences are loaded into the settings text, port number,
 * flow-control code and echo. Each setter validates its value and, when the port is open, applies
 * it at once, and opening reapplies every field through aplicaLinhas. Received bytes leave through
 * dadosRecebidos. Every open and close, including a vanished device, is announced through
 * estadoMudou so listeners can react. The equipment chosen at load decides which modem lines are
 * raised after each open.
 */
#include "capture/PortaSerial.h"

namespace quelta::captura {

PortaSerial::PortaSerial(ArmazemSerial& armazem, QObject* pai) : QObject(pai), m_armazem(armazem)
{
    // Each readyRead drains the whole port buffer into one chunk; see leDados.
    connect(&m_porta, &QSerialPort::readyRead, this, &PortaSerial::leDados);
    connect(&m_porta, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // A vanished device (USB adapter pulled) leaves nothing to read from: close
        // so the status bar tells the truth.
        if (e == QSerialPort::ResourceError && m_porta.isOpen()) {
            m_porta.close();
            emit estadoMudou(false);
        }
    });
}

PortaSerial::~PortaSerial()
{
    if (m_porta.isOpen())
        m_porta.close();
}

QString PortaSerial::carregaPreferencias(Equipamento equipamento)
{
    m_equipamento = equipamento;
    // Each stored value is applied only when non-blank, so a blank one keeps the member's current
    // value. The first refused value ends the load with its text, and the later values are not
    // read.
    const PreferenciasSerial p = m_armazem.le();
    // Nothing stored: the default, not what the other equipment left behind.
    if (p.configuracao.trimmed().isEmpty())
        m_configuracao = QStringLiteral("9600,n,8,1");
    if (!p.configuracao.trimmed().isEmpty())
        if (QString erro = defineConfiguracao(p.configuracao.trimmed()); !erro.isEmpty())
            return erro;
    if (!p.porta.trimmed().isEmpty())
        m_numero = p.porta.trimmed();
    if (!p.handshaking.trimmed().isEmpty()) {
        bool ok = false;
        const int n = p.handshaking.trimmed().toInt(&ok);
        // A non-numeric code such as "x" is refused here; a numeric one still has to pass
        // controleFluxo inside defineHandshaking.
        if (!ok)
            return QStringLiteral("Controle de fluxo inválido: %1").arg(p.handshaking);
        if (QString erro = defineHandshaking(n); !erro.isEmpty())
            return erro;
    }
    m_eco = p.eco;
    if (equipamento == Equipamento::Identificador) {
        // The unit speaks only this; the stored settings are for a PABX.
        m_configuracao = configuracaoIdentificador();
        m_handshaking = 0;
        // Only an open port needs the forced settings written now; a closed one gets them from
        // aplicaLinhas on its next abre.
        if (m_porta.isOpen())
            return aplicaLinhas();
    }
    return QString();
}

QString PortaSerial::defineConfiguracao(const QString& texto)
{
    ParametrosSerial p;
    QString erro;
    if (!interpretaConfiguracao(texto, &p, &erro))
        return erro;
    if (m_porta.isOpen()) {
        // The four line settings are tried in order and the first refusal stops the rest.
        // m_configuracao is changed only when every one was accepted, or when the port is closed.
        if (!m_porta.setBaudRate(p.velocidade) || !m_porta.setParity(p.paridade) ||
            !m_porta.setDataBits(p.dados) || !m_porta.setStopBits(p.parada))
            return m_porta.errorString();
    }
    m_configuracao = texto;
    return QString();
}

QString PortaSerial::defineHandshaking(int numero)
{
    QSerialPort::FlowControl f;
    QString erro;
    if (!controleFluxo(numero, &f, &erro))
        return erro;
    if (m_porta.isOpen() && !m_porta.setFlowControl(f))
        return m_porta.errorString();
    m_handshaking = numero;
    return QString();
}

QString PortaSerial::definePorta(const QString& porta)
{
    // Example: port "2" is open and the change to "5" fails to open. Then "5" is dropped, "2" is
    // reopened and the open error of "5" is returned. A closed port only takes the new name.
    const QString anterior = m_numero;
    const bool estavaAberta = m_porta.isOpen();
    if (estavaAberta)
        fecha();
    m_numero = porta.trimmed();
    if (!estavaAberta)
        return QString();
    if (QString erro = abre(); !erro.isEmpty()) {
        m_numero = anterior;
        abre();
        return erro;
    }
    return QString();
}

QString PortaSerial::aplicaLinhas()
{
    ParametrosSerial p;
    QString erro;
    // The settings text is parsed again on each call, so m_configuracao is the single record of
    // the line settings.
    if (!interpretaConfiguracao(m_configuracao, &p, &erro))
        return erro;
    QSerialPort::FlowControl f = QSerialPort::NoFlowControl;
    if (!controleFluxo(m_handshaking, &f, &erro))
        return erro;
    if (!m_porta.setBaudRate(p.velocidade) || !m_porta.setParity(p.paridade) ||
        !m_porta.setDataBits(p.dados) || !m_porta.setStopBits(p.parada) || !m_porta.setFlowControl(f))
        return m_porta.errorString();
    // The PABX wants RTS up; the caller-ID unit wants DTR up and RTS down. With
    // hardware flow control the driver owns RTS, so it is left alone then.
    if (m_equipamento == Equipamento::Pabx) {
        if (f != QSerialPort::HardwareControl)
            m_porta.setRequestToSend(true);
    } else {
        m_porta.setDataTerminalReady(true);
        if (f != QSerialPort::HardwareControl)
            m_porta.setRequestToSend(false);
    }
    return QString();
}

QString PortaSerial::abre()
{
    if (m_porta.isOpen())
        return QString();
    m_porta.setPortName(dispositivo());
    // The error text is copied before clearError, because clearing resets the port's error state
    // and its text.
    if (!m_porta.open(QIODevice::ReadWrite)) {
        const QString erro = m_porta.errorString();
        m_porta.clearError();
        return erro;
    }
    // A port whose line settings are refused is closed again without emitting estadoMudou(true),
    // so listeners see an open port only with its settings applied.
    if (QString erro = aplicaLinhas(); !erro.isEmpty()) {
        m_porta.close();
        return erro;
    }
    emit estadoMudou(true);
    return QString();
}

void PortaSerial::fecha()
{
    if (!m_porta.isOpen())
        return;
    m_porta.close();
    emit estadoMudou(false);
}

QString PortaSerial::alterna()
{
    if (m_porta.isOpen()) {
        fecha();
        return QString();
    }
    return abre();
}

QString PortaSerial::textoStatus() const
{
    if (!m_porta.isOpen())
        return QStringLiteral("Serial:") + m_numero + QStringLiteral(" Fechada ");
    return QStringLiteral("Serial:") + m_numero + QStringLiteral(" Aberta ") + m_configuracao +
           (m_equipamento == Equipamento::Pabx ? QStringLiteral(" (PABX)")
                                               : QStringLiteral(" (IDENTIFICADOR)"));
}

PreferenciasSerial PortaSerial::preferencias() const
{
    // Flow control goes out as its number in text, the form carregaPreferencias reads back with
    // toInt.
    return {m_configuracao, m_numero, QString::number(m_handshaking), m_eco};
}

void PortaSerial::leDados()
{
    const QByteArray bloco = m_porta.readAll();
    // An empty read emits nothing.
    if (!bloco.isEmpty())
        emit dadosRecebidos(bloco);
}

} // namespace quelta::captura
