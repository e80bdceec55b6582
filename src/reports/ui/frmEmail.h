#pragma once

#include "reports/MotorRelatorio.h"
#include "utilities/Email.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace quelta {
class Ambiente;
}

namespace quelta::relatorios {

// Who gets an e-mailed report, with its subject and message.
class frmEnviaEmail : public QDialog
{
    Q_OBJECT
public:
    frmEnviaEmail(Ambiente& ambiente, const QString& tituloRelatorio, bool podeConfigurar = true,
                  QWidget* pai = nullptr);
    PedidoEmail pedido() const;

    void accept() override;

private:
    Ambiente& m_ambiente;
    QLineEdit* m_para;
    QLineEdit* m_copia;
    QLineEdit* m_assunto;
    QPlainTextEdit* m_texto;
};

// The SMTP server of the program folder: server, port, security, user,
// password and sender. Saved readable by its owner only.
class frmConfigEmail : public QDialog
{
    Q_OBJECT
public:
    explicit frmConfigEmail(Ambiente& ambiente, QWidget* pai = nullptr);
    ConfiguracaoEmail configuracao() const;

    void accept() override;
    // Sends a short message to the sender address with what is on screen.
    void testa();

private:
    Ambiente& m_ambiente;
    QLineEdit* m_servidor;
    QSpinBox* m_porta;
    QComboBox* m_seguranca;
    QLineEdit* m_usuario;
    QLineEdit* m_senha;
    QLineEdit* m_remetente;
};

} // namespace quelta::relatorios
