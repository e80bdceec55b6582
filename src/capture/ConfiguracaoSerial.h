#pragma once

#include <QSerialPort>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace quelta::captura {

// The port settings text ("19200,n,8,1") as the settings window shows it:
// four boxes. Parity is the list word ("Even", "Odd", "None", "Mark", "Space").
struct PartesConfiguracao
{
    QString velocidade;
    QString paridade;
    QString dados;
    QString parada;
};

// The settings window's split: the stop bits may be "1.5", so the text is cut
// from the right by fixed widths. A text too short to cut gives empty boxes.
PartesConfiguracao divideConfiguracao(const QString& texto);
// Trimmed speed, first letter of the parity, data bits and stop bits, comma-separated.
QString juntaConfiguracao(const PartesConfiguracao& partes);

// What the port is given; `interpreta` refuses what no serial line can take.
struct ParametrosSerial
{
    qint32 velocidade = 19200;
    QSerialPort::Parity paridade = QSerialPort::NoParity;
    QSerialPort::DataBits dados = QSerialPort::Data8;
    QSerialPort::StopBits parada = QSerialPort::OneStop;
};
bool interpretaConfiguracao(const QString& texto, ParametrosSerial* saida, QString* erro);

// Flow control numbers of the settings store: 0 "Nenhum", 1 "Xon/Xoff", 2 "RTS", 3 "Xon/RTS".
bool controleFluxo(int numero, QSerialPort::FlowControl* saida, QString* erro);

const QStringList& listaVelocidades();
const QStringList& listaDados();
const QStringList& listaParidades();
const QStringList& listaParadas();
const QStringList& listaFluxos();
const QStringList& listaEco();

// The text of the caller-ID unit, which only speaks this.
inline QString configuracaoIdentificador()
{
    return QStringLiteral("19200,n,8,1");
}

// What the settings store keeps for the port (group "Properties").
struct PreferenciasSerial
{
    QString configuracao; // "Settings"; empty when never saved
    QString porta;        // "CommPort": a number 1-16, or a device path
    QString handshaking;  // "Handshaking"; empty when never saved
    bool eco = false;     // "Echo"
};

// The per-user store of the port settings. The settings object is given so
// tests can point it at a file of their own.
class ArmazemSerial
{
public:
    explicit ArmazemSerial(QSettings& settings) : m_settings(settings) {}

    PreferenciasSerial le() const;
    void grava(const PreferenciasSerial& p);

    // Device of a port: a full path stays as it is; a number n is looked up
    // under "Dispositivos/Com<n>", or is "/dev/ttyS<n-1>".
    QString dispositivo(const QString& porta) const;

    QSettings& settings() const { return m_settings; }

private:
    QSettings& m_settings;
};

} // namespace quelta::captura
