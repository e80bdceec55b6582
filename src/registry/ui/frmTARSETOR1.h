#pragma once

#include "registry/SetoresRamais.h"

#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeView;

namespace quelta {

class Ambiente;

// "Manutenção de Setores/Ramais": the organisation as a tree on the left, the
// frame of the selected department or extension (or the search) on the
// right. The logic lives in SetoresRamais; this window copies its boxes in
// and out and follows the tree.
class frmTARSETOR1 : public QWidget
{
    Q_OBJECT
public:
    explicit frmTARSETOR1(Ambiente& ambiente, QWidget* pai = nullptr);

    SetoresRamais& logica() { return m_logica; }
    QTreeView* trvSetores() const { return m_arvore; }
    QAction* botao(const QString& chave) const;         // "back", "search", "insert", "update", "delete"
    QAction* botaoPesquisa(const QString& chave) const; // "search", "back"
    QStackedWidget* quadros() const { return m_quadros; }

    // A click on the node with this key, as the mouse gives it.
    void clicaNo(const QString& chave);

    // Toolbar actions.
    void inclui();
    void altera();
    void exclui();
    void mostraPesquisa();
    void pesquisa();
    void escondePesquisa();

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void montaTela();
    QWidget* montaSetor();
    QWidget* montaRamal();
    QWidget* montaProcura();
    QLineEdit* caixa(const QString& nome, int tamanho);
    // What the tree needs to show every node without scrolling sideways.
    int larguraArvore() const;

    // Boxes -> logic, the action, then logic -> boxes and tree.
    void executa(const std::function<SetoresRamais::Retorno()>& acao);
    void le();
    void mostra();
    void aplica(const SetoresRamais::Retorno& r);
    void selecionaNaArvore();
    void focaliza(SetoresRamais::Foco foco);
    void habilitaCelular();
    void trocaTipoPesquisa();

    SetoresRamais m_logica;
    bool m_sincronizando = false;
    bool m_mudouNoClique = false;
    bool m_posicionada = false;
    QSize m_tamanho;

    QTreeView* m_arvore = nullptr;
    QToolBar* m_tbrPrimeira = nullptr;
    QToolBar* m_tbrManutencao = nullptr;
    QToolBar* m_tbrPesquisa = nullptr;
    QSplitter* m_divisao = nullptr;
    QStackedWidget* m_quadros = nullptr;
    QGroupBox* m_fraSetor = nullptr;
    QGroupBox* m_fraRamal = nullptr;
    QGroupBox* m_fraProcura = nullptr;

    QLineEdit* m_txtSetor = nullptr;
    QLineEdit* m_txtNomesetor = nullptr;
    struct CaixasClasse
    {
        QCheckBox* marcada = nullptr;
        QLineEdit* taxa = nullptr;
        QLineEdit* valorMinimo = nullptr;
        QLineEdit* duracaoMinima = nullptr;
    };
    std::array<CaixasClasse, NumeroClassesSetor> m_classes;

    QLineEdit* m_txtRamal = nullptr;
    QLineEdit* m_txtNomeramal = nullptr;
    QCheckBox* m_chkSigilo = nullptr;
    QLineEdit* m_txtTxramal = nullptr;
    QLineEdit* m_txtLimite = nullptr;
    QLineEdit* m_txtApto = nullptr;
    QLabel* m_lblNovoSetor = nullptr;
    QComboBox* m_cmbNovoSetor = nullptr;

    QRadioButton* m_optSetor = nullptr;
    QRadioButton* m_optRamal = nullptr;
    QRadioButton* m_optCodigo = nullptr;
    QRadioButton* m_optDescricao = nullptr;
    QLineEdit* m_txtPesqSetor = nullptr;
    QLineEdit* m_txtPesqNomesetor = nullptr;
    QLineEdit* m_txtPesqRamal = nullptr;
    QLineEdit* m_txtPesqNomeramal = nullptr;
    QCheckBox* m_chkProxima = nullptr;
};

} // namespace quelta
