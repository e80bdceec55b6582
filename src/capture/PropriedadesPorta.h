#pragma once

#include "capture/ConfiguracaoSerial.h"
#include "capture/PortaSerial.h"

#include <QString>

namespace quelta::captura {

// What the port settings window shows and saves.
struct EscolhaPorta
{
    QString porta; // "1".."16" or a device path
    QString velocidade;
    QString paridade; // list word
    QString dados;
    QString parada;
    bool eco = false;
    int fluxo = 0;
};

// The port settings window's logic.
class PropriedadesPorta
{
public:
    PropriedadesPorta(PortaSerial& porta, ArmazemSerial& armazem) : m_porta(porta), m_armazem(armazem) {}

    // The current values, the settings text split into its boxes.
    EscolhaPorta carrega() const;
    // Echo; the port (closed, changed and reopened when it was open; on error
    // the old port stays); the settings text and flow control; then the store.
    // Returns the error text shown to the user; empty when saved.
    QString salva(const EscolhaPorta& escolha);

    // "Com1".."Com16", plus the current port when it is a device path.
    QStringList listaPortas() const;
    static QString rotuloPorta(const QString& porta);
    static QString portaDoRotulo(const QString& rotulo);

private:
    PortaSerial& m_porta;
    ArmazemSerial& m_armazem;
};

} // namespace quelta::captura
