#pragma once

#include "capture/FonteTcp.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace quelta::captura {

// The port settings window's "Rede" tab: where the records come from (the serial
// port or the network) and the network source's address, port and limits.
class AbaRede : public QWidget
{
    Q_OBJECT
public:
    explicit AbaRede(const PreferenciasRede& atual, QWidget* pai = nullptr);

    // What the boxes say now.
    PreferenciasRede preferencias() const;

    QComboBox* cboFonte() const { return m_fonte; }
    QLineEdit* txtEndereco() const { return m_endereco; }
    QSpinBox* spnPortaTcp() const { return m_porta; }
    QSpinBox* spnOcioso() const { return m_ocioso; }
    QLineEdit* txtOrigem() const { return m_origem; }

private:
    void habilita();

    QComboBox* m_fonte;
    QLineEdit* m_endereco;
    QSpinBox* m_porta;
    QSpinBox* m_ocioso;
    QLineEdit* m_origem;
};

} // namespace quelta::captura
