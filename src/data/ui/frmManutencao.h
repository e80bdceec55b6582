#pragma once

#include "data/Manutencao.h"

#include <QHash>
#include <QSize>
#include <QWidget>

class QAction;
class QLabel;
class QTableWidget;

namespace quelta {

class Ambiente;
class OrdemGrade;
class Progresso;

// The maintenance window of every reference and registry table: a frame of
// boxes, the two tool bars and the grid, built from a description and bound
// to the shared maintenance logic. Its object name is the description's
// window name ("frmTARESLR"), and each box carries its control name, so the
// lookup window and the caller-ID panel find them.
class frmManutencao : public QWidget
{
    Q_OBJECT
public:
    // `progresso` shows the loads of the windows that ask for it; may be null.
    frmManutencao(DescricaoManutencao descricao, Ambiente& ambiente, OrdemGrade& ordem,
                  Progresso* progresso = nullptr, QWidget* pai = nullptr);

    Manutencao& logica() { return m_logica; }
    QWidget* controle(const QString& nome) const { return m_controles.value(nome); }
    QTableWidget* grdDados() const { return m_grade; }
    // Tool bar buttons by key: "back", "search", "insert", "update", "delete", "cancel".
    QAction* botao(const QString& chave) const { return m_botoes.value(chave); }
    // The caption of the city code that opens the city lookup, when the window has one.
    QLabel* rotuloLocal() const { return m_rotuloLocal; }

    // Puts a text in a box as if typed (the phone book receives a caller's name and number).
    void preenche(const QString& campo, const QString& texto);
    // The city lookup behind the "Local" caption.
    void consultaLocais();
    // The index in the last load of the record shown on grid row `linha`.
    int registroDaLinha(int linha) const;

    QSize sizeHint() const override { return m_tamanho; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montaFormulario(QWidget* moldura);
    QWidget* criaControle(const CampoManutencao& c, QWidget* pai);
    void montaGrade();
    int larguraMinima(int coluna) const;
    void recarregaGrade();
    // Shows the logic's state: grid, boxes, buttons and, with `comFoco`, the focus.
    void sincroniza(bool comFoco = true);
    void executa(DescricaoManutencao::Operacao operacao);
    void toma(int linha, bool clique);

    Manutencao m_logica;
    Ambiente& m_ambiente;
    OrdemGrade& m_ordem;
    Progresso* m_progresso;
    QHash<QString, QWidget*> m_controles;
    QHash<QString, QAction*> m_botoes;
    QTableWidget* m_grade = nullptr;
    QLabel* m_rotuloLocal = nullptr;
    QSize m_tamanho;
    int m_geracaoGrade = -1;
    bool m_sincronizando = false;
    bool m_carregando = false;
};

} // namespace quelta
