#pragma once

#include "capture/PropriedadesPorta.h"

#include <QDialog>

#include <functional>

class QComboBox;

namespace quelta::captura {

class AbaRede;

// "Configuração da Porta Serial": the port, its settings text in four boxes,
// echo and flow control, saved to the settings store.
class frmProperties : public QDialog
{
    Q_OBJECT
public:
    frmProperties(PortaSerial& porta, ArmazemSerial& armazem, QWidget* pai = nullptr);

    QComboBox* cboPorta() const { return m_porta; }
    QComboBox* cboVelocidade() const { return m_velocidade; }
    QComboBox* cboParidade() const { return m_paridade; }
    QComboBox* cboDados() const { return m_dados; }
    QComboBox* cboParada() const { return m_parada; }
    QComboBox* cboEco() const { return m_eco; }
    QComboBox* cboFluxo() const { return m_fluxo; }
    AbaRede* abaRede() const { return m_rede; }

    // Tool bar key "save": true when saved (the window then closes).
    bool salva();
    // Shows an error text; the GUI's message box by default.
    std::function<void(const QString&)> mostraErro;

private:
    PropriedadesPorta m_logica;
    QSettings& m_settings;
    AbaRede* m_rede;
    QComboBox* m_porta;
    QComboBox* m_velocidade;
    QComboBox* m_paridade;
    QComboBox* m_dados;
    QComboBox* m_parada;
    QComboBox* m_eco;
    QComboBox* m_fluxo;
};

} // namespace quelta::captura
