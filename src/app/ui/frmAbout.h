#pragma once

#include "app/Acesso.h"
#include "app/Sessao.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace quelta {

class Mensagens;
class RelatorErros;

// The login box at start-up, which is also the About box of the Help menu.
// At start-up with no user at all it offers to create the first one.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    enum class Modo
    {
        Login,
        Sobre
    };

    // `sessao` receives the logged-in user; its port error flag is read.
    // `semFigura` hides the picture (started with "SOBRE" or "AMBOS").
    frmAbout(Modo modo, const ControleAcesso& acesso, Sessao& sessao, Mensagens& mensagens,
             RelatorErros& erros, bool semFigura, QWidget* pai = nullptr);

    Modo modo() const { return m_modo; }
    bool primeiroUsuario() const { return m_primeiroUsuario; }
    // The exit confirmation was accepted from this box: the program must end.
    bool saiu() const { return m_saiu; }
    bool comFigura() const;

    // 7590 x 4300 twips, 1700 twips from the top, centred on `referencia`'s width.
    void posiciona(const QWidget* referencia);

    QLineEdit* txtUsuario() const { return m_usuario; }
    QLineEdit* txtSenha() const { return m_senha; }
    QLineEdit* txtConfirmacao() const { return m_confirmacao; }
    QLineEdit* txtNovaSenha() const { return m_novaSenha; }
    QLineEdit* txtNovaConfirmacao() const { return m_novaConfirmacao; }
    QGroupBox* fraNovaSenha() const { return m_fraNovaSenha; }
    QToolButton* picAlteraSenha() const { return m_alteraSenha; }
    QPushButton* cmdOk() const { return m_ok; }
    QPushButton* cmdSysInfo() const { return m_sysInfo; }

public slots:
    // Enter in any box.
    void entra();
    // Esc or the close box: the new-password frame first, then the exit confirmation.
    void reject() override;
    void pedeAlteracaoSenha();

private:
    void montaCabecalho(bool semFigura);
    void montaLogin();
    void montaSobre();
    void recusa(const Resposta& r);
    void login();
    void alteraSenha();
    void criaPrimeiro();
    QLineEdit* caixaDo(int campo) const;

    Modo m_modo;
    const ControleAcesso& m_acesso;
    Sessao& m_sessao;
    Mensagens& m_mensagens;
    RelatorErros& m_erros;
    bool m_primeiroUsuario = false;
    bool m_saiu = false;

    QLabel* m_figura = nullptr;
    QLineEdit* m_usuario = nullptr;
    QLineEdit* m_senha = nullptr;
    QLineEdit* m_confirmacao = nullptr;
    QLineEdit* m_novaSenha = nullptr;
    QLineEdit* m_novaConfirmacao = nullptr;
    QGroupBox* m_fraNovaSenha = nullptr;
    QToolButton* m_alteraSenha = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_sysInfo = nullptr;
};

} // namespace quelta
