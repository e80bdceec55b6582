#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace quelta {

class ControleAcesso;
class Mensagens;
class RelatorErros;

// "Quelta - Segurança": the exit confirmation. Accepted when a user entitled
// to close the system (not necessarily the logged-in one) confirmed; the
// caller then closes the capture log and ends the program.
class frmLogin : public QDialog
{
    Q_OBJECT
public:
    frmLogin(const ControleAcesso& acesso, Mensagens& mensagens, RelatorErros& erros, QWidget* pai = nullptr);

    QLineEdit* txtUsuario() const { return m_usuario; }
    QLineEdit* txtSenha() const { return m_senha; }
    QPushButton* btnConcordo() const { return m_concordo; }
    QPushButton* btnVoltar() const { return m_voltar; }

    // 5055 x 4605 twips, 1550 twips from the top, centred on `referencia`'s width.
    void posiciona(const QWidget* referencia);

private:
    void concorda();

    const ControleAcesso& m_acesso;
    Mensagens& m_mensagens;
    RelatorErros& m_erros;
    QLineEdit* m_usuario;
    QLineEdit* m_senha;
    QPushButton* m_concordo;
    QPushButton* m_voltar;
};

} // namespace quelta
