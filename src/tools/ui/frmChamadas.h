#pragma once

#include "tools/ManutencaoChamadas.h"

#include <QHash>
#include <QSize>
#include <QWidget>

#include <array>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace quelta {

class Ambiente;
class OrdemGrade;
class Progresso;

// "Manutenção de Chamadas": incoming calls on the first tab, outgoing calls
// on the second, each with its boxes and grid, bound to the call
// maintenance logic. The tool bars act on the tab shown.
class frmChamadas : public QWidget
{
    Q_OBJECT
public:
    using Aba = ManutencaoChamadas::Aba;
    using Campo = ManutencaoChamadas::Campo;

    frmChamadas(Ambiente& ambiente, OrdemGrade& ordem, Progresso* progresso = nullptr, QWidget* pai = nullptr);

    ManutencaoChamadas& logica() { return m_logica; }
    QTabWidget* ssTabChamadas() const { return m_abas; }
    QTableWidget* grdDados(Aba aba) const { return m_grades[aba]; }
    QLineEdit* caixa(Aba aba, Campo campo) const { return m_caixas[aba][campo]; }
    QComboBox* cmbAtendida() const { return m_atendida; }
    // "back", "search", "insert", "update", "delete", "cancel"
    QAction* botao(const QString& chave) const { return m_botoes.value(chave); }
    // The blue captions that open the lookups.
    QLabel* rotuloConsulta(Aba aba, ManutencaoChamadas::Pesquisa pesquisa) const;
    Aba abaAtual() const;

    void consulta(Aba aba, ManutencaoChamadas::Pesquisa pesquisa);
    // The index in the last load of the record shown on grid row `linha`.
    int registroDaLinha(Aba aba, int linha) const;

    QSize sizeHint() const override { return m_tamanho; }

private:
    QWidget* montaAba(Aba aba);
    QLineEdit* criaCaixa(Aba aba, Campo campo, QWidget* pai);
    QLabel* criaRotulo(Aba aba, const QString& texto, ManutencaoChamadas::Pesquisa pesquisa, QWidget* pai);
    void montaGrade(Aba aba, QWidget* pai);
    void recarregaGrade(Aba aba);
    void sincroniza(bool comFoco = true);
    void executa(ManutencaoChamadas::Operacao operacao);
    void toma(Aba aba, int linha, bool clique);

    ManutencaoChamadas m_logica;
    Ambiente& m_ambiente;
    OrdemGrade& m_ordem;
    Progresso* m_progresso;
    QTabWidget* m_abas = nullptr;
    std::array<QTableWidget*, 2> m_grades{};
    std::array<std::array<QLineEdit*, ManutencaoChamadas::NumeroCampos>, 2> m_caixas{};
    std::array<std::array<QLabel*, 3>, 2> m_rotulos{};
    QComboBox* m_atendida = nullptr;
    QHash<QString, QAction*> m_botoes;
    std::array<int, 2> m_geracoes{-1, -1};
    QSize m_tamanho;
    bool m_sincronizando = false;
    bool m_carregando = false;
};

} // namespace quelta
