#pragma once

#include "capture/ConfiguracaoSerial.h"
#include "capture/Equipamento.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

namespace quelta::captura {


// The one serial port of the station. Errors come back as the text the user
// is shown; an empty text is success. Line events and line errors are not
// reported, as nobody at the desk can act on them.
class PortaSerial : public QObject
{
    Q_OBJECT
public:
    explicit PortaSerial(ArmazemSerial& armazem, QObject* pai = nullptr);
    ~PortaSerial() override;

    // The window load's reading of the store: settings, port, flow control and
    // echo; then the equipment's rules (the caller-ID unit forces its own
    // settings). Stops at the first value the port refuses and returns its text.
    QString carregaPreferencias(Equipamento equipamento);

    QString defineConfiguracao(const QString& texto);
    QString defineHandshaking(int numero);
    // A port change while open: closes, changes, reopens; on failure the old
    // port is restored (reopened if it was open) and the error returned.
    QString definePorta(const QString& porta);
    void defineEco(bool eco) { m_eco = eco; }

    QString abre();
    void fecha();
    // Opens when closed, closes when open.
    QString alterna();
    bool aberta() const { return m_porta.isOpen(); }

    // Status panel 2: "Serial:3 Aberta 19200,n,8,1 (PABX)" or "Serial:3 Fechada ".
    QString textoStatus() const;

    const QString& configuracao() const { return m_configuracao; }
    const QString& porta() const { return m_numero; }
    int handshaking() const { return m_handshaking; }
    bool eco() const { return m_eco; }
    Equipamento equipamento() const { return m_equipamento; }
    QString dispositivo() const { return m_armazem.dispositivo(m_numero); }

    // The current values, ready for the store.
    PreferenciasSerial preferencias() const;

signals:
    // One chunk as it arrived (the receive event).
    void dadosRecebidos(const QByteArray& bloco);
    void estadoMudou(bool aberta);

private:
    QString aplicaLinhas();
    void leDados();

    ArmazemSerial& m_armazem;
    QSerialPort m_porta;
    QString m_configuracao = QStringLiteral("9600,n,8,1");
    QString m_numero = QStringLiteral("1");
    int m_handshaking = 0;
    bool m_eco = false;
    Equipamento m_equipamento = Equipamento::Pabx;
};

} // namespace quelta::captura
