#pragma once

#include "app/Acesso.h"
#include "app/Principal.h"
#include "app/Senha.h"
#include "app/Sessao.h"
#include "capture/LogCaptura.h"
#include "data/ui/Grade.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

class QLabel;
class QMdiArea;
class QMenu;
class QPrinter;
class QToolBar;
class QToolButton;

namespace quelta {

class Ambiente;
class frmProgress;

// The main window: a frame of child windows with the menus, the tool bar
// tbrCTI and the three-panel status bar. It owns the logged-in session, the
// capture log, the shared grid sort direction and the progress window, and
// enables its entries by the user's rights.
//
// Windows of the program join it in one place: registraJanela maps a menu
// entry (or tool bar key) to a factory, registraAcao to a plain action. An
// entry without either stays disabled; tool bar buttons follow the entry they
// stand for.
class mdiPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    using Fabrica = std::function<QWidget*()>;
    using Acao = std::function<void()>;

    explicit mdiPrincipal(Ambiente& ambiente, Senha::Custo custo = Senha::Custo::interativo(),
                          QWidget* pai = nullptr);
    ~mdiPrincipal() override;

    // A QDialog from the factory runs modally and is deleted after; any other
    // widget opens as a child window, one at a time per entry.
    void registraJanela(const QString& entrada, Fabrica fabrica);
    void registraAcao(const QString& entrada, Acao acao);
    // A menu action or tool bar button by its entry name or key.
    QAction* acao(const QString& entrada) const;
    // The menu entry a tool bar key stands for (the key itself when none).
    QString alvo(const QString& entrada) const;
    bool disponivel(const QString& entrada) const;
    // Runs what the entry does, asking for the password first where needed.
    void executa(const QString& entrada);
    // The child window an entry opened and that is still open, else null.
    QWidget* aberta(const QString& entrada) const { return m_abertas.value(alvo(entrada)); }

    // The start-up login box; false when the user chose to leave from it.
    bool login(bool semFigura);
    void aplicaDireitos();
    const Sessao& sessao() const { return m_sessao; }
    void defineErroPorta(bool erro) { m_sessao.erroPorta = erro; }
    // Re-identification before a sensitive operation.
    bool reidentifica();

    // Status bar panels 1 to 3.
    QLabel* painel(int numero) const;
    void definePainel2(const QString& texto);
    void atualizaData();

    Ambiente& ambiente() { return m_ambiente; }
    const ControleAcesso& acesso() const { return m_acesso; }
    QMdiArea* area() const { return m_area; }
    QToolBar* tbrCTI() const { return m_tbrCTI; }
    QToolButton* botao(const QString& chave) const;
    OrdemGrade& ordemGrade() { return m_ordem; }
    frmProgress& progresso();
    QPrinter& impressora();
    // The capture log, the same writer the collector uses.
    captura::LogCaptura& arquivoColeta() { return m_coleta; }
    // Caption the call panel shows while the capture log is open or closed.
    QString legendaPainel() const { return m_coleta.tituloPainel(); }
    bool monitorSerial() const;
    bool monitorVisor() const;
    const DadosEmpresa& empresa() const { return m_empresa; }
    void defineEmpresa(const DadosEmpresa& empresa) { m_empresa = empresa; }


public slots:
    void sair();      // "&Sair": the exit confirmation
    void botaoSair(); // the "sair" button
    void abreColeta();
    void fechaColeta();
    void sobre();

signals:
    // The program must end now; the capture log is already closed.
    void encerrar();
    void sessaoIniciada();
    // The user is neither collector nor viewer: the call panel goes away.
    void descarregaPainel();
    void legendaPainelMudou(const QString& legenda);
    // After the printer set-up the call panel redraws itself.
    void impressoraConfigurada();
    // The status-bar gesture (right click with Shift, Ctrl and Alt): starts or stops the replay.
    void gestoReproducao();

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montaMenus();
    void montaBarra();
    void montaStatus();
    QMenu* submenu(QWidget* pai, const QString& texto, const QString& nome);
    QAction* item(QMenu* menu, const QString& texto, const QString& nome);
    QAction* botaoBarra(const QString& chave, const QString& texto, const QString& imagem,
                        const QString& alvo);
    void abreJanela(const QString& entrada);
    void encerra();
    void configuraImpressora();
    void abreAjuda();
    void preencheJanelas();

    Ambiente& m_ambiente;
    ControleAcesso m_acesso;
    Sessao m_sessao;
    captura::LogCaptura m_coleta;
    OrdemGrade m_ordem;
    DadosEmpresa m_empresa;
    bool m_encerrando = false;

    QMdiArea* m_area;
    QToolBar* m_tbrCTI = nullptr;
    QLabel* m_paineis[3] = {};
    QMenu* m_menuJanelas = nullptr;
    frmProgress* m_progresso = nullptr;
    std::unique_ptr<QPrinter> m_impressora;

    QHash<QString, QAction*> m_acoes;
    QHash<QString, QMenu*> m_submenus;
    QHash<QString, QString> m_alvos;
    QHash<QString, Fabrica> m_fabricas;
    QHash<QString, Acao> m_acoesExtras;
    QHash<QString, QPointer<QWidget>> m_abertas;
    QSet<QString> m_protegidas;
    QSet<QString> m_internas; // entries that work with nothing registered
};

} // namespace quelta
