#pragma once

#include "data/Mensagens.h"
#include "tariff/GeracaoArea.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class QToolBar;

namespace quelta {

class Ambiente;
class OrdemGrade;
struct DadosEmpresa;
class mdiPrincipal;

// "Gerador de Área": search the locality where the program runs, choose it,
// and build the prefix tables of its area. Its logic is GeradorArea; this
// class binds the controls to it. Accepted means the area was generated.
class frmGerArea : public QDialog, private Progresso
{
    Q_OBJECT
public:
    enum class Modo
    {
        // At the first start: leaving without an area ends the program.
        Inicio,
        // From the menu: the installation already has an area, "back" only closes.
        Menu
    };

    frmGerArea(Banco& banco, RelatorErros& erros, const QString& pastaPrograma, OrdemGrade& ordem, Modo modo,
               QWidget* pai = nullptr);

    // Toolbar "search", "gerar" and "back".
    void pesquisa();
    void gera();
    void volta();

    const AreaEscolhida& escolha() const { return m_escolha; }
    QTableWidget* grade() const { return m_grade; }

protected:
    // Esc and the close box are "back".
    void reject() override;
    void showEvent(QShowEvent* evento) override;

private:
    void montaTela();
    void escolhe(int linha);

    // The progress frame paints each step without letting other handlers run:
    // a call priced in the middle would see half-built prefix tables.
    void inicia(const QString& rotulo, const QString& nota, int maximo) override;
    void avanca(int valor) override;
    void termina() override;

    GeradorArea m_logica;
    Mensagens& m_mensagens;
    OrdemGrade& m_ordem;
    Modo m_modo;
    AreaEscolhida m_escolha;
    bool m_posicionada = false;

    QToolBar* m_barra = nullptr;
    QLineEdit* m_area = nullptr;
    QLineEdit* m_cidade = nullptr;
    QTableWidget* m_grade = nullptr;
    QGroupBox* m_quadroProgresso = nullptr;
    QLabel* m_rotuloProgresso = nullptr;
    QProgressBar* m_progresso = nullptr;
};

// The first start: a company row without a locality has never generated its
// area, so the window opens (modal) before anything prices a call, and
// `empresa` is read again afterwards. False when the program must end: the
// user left without an area, or the company could not be read again.
bool GeraAreaNoInicio(Ambiente& ambiente, DadosEmpresa* empresa);

// Hooks "&Gerar Nova Área" of the main window; `aposGerar` runs after a new
// area was generated (the running layout and company data are re-read).
void RegistraGerArea(mdiPrincipal& principal, std::function<void()> aposGerar);

} // namespace quelta
