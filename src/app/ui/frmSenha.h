#pragma once

#include "app/Sessao.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace quelta {

class Mensagens;

// "Identificação para operação": the logged-in user's password again before a
// sensitive operation. Accepted only with the right password, in any case.
class frmSenha : public QDialog
{
    Q_OBJECT
public:
    frmSenha(const Sessao& sessao, Mensagens& mensagens, QWidget* pai = nullptr);

    // Shows the box modally; true when the operation may go on.
    static bool confirma(const Sessao& sessao, Mensagens& mensagens, QWidget* pai);

    QLineEdit* txtSenha() const { return m_senha; }
    QPushButton* btnConfirma() const { return m_confirma; }
    QPushButton* btnSair() const { return m_sair; }

private:
    void confere();

    const Sessao& m_sessao;
    Mensagens& m_mensagens;
    QLineEdit* m_senha;
    QPushButton* m_confirma;
    QPushButton* m_sair;
};

} // namespace quelta
