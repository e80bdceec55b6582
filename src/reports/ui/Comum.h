#pragma once

#include "app/Sessao.h"
#include "reports/MotorRelatorio.h"

#include <QString>

#include <functional>

class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolBar;
class QWidget;

namespace quelta {
class Ambiente;
class Mensagens;
class OrdemGrade;
class Relogio;
} // namespace quelta

namespace quelta::relatorios {

// The lookup window opened from a blue caption: `titulo` ("Ramais",
// "Setores", ...) fills the box named `caixa` of `janela` with the first
// column of the row picked.
using Consulta = std::function<void(QWidget* janela, const QString& titulo, const QString& caixa)>;

// What every report window is built with.
struct ContextoJanela
{
    Ambiente& ambiente;
    ApresentacaoRelatorio& apresentacao;
    const Sessao& sessao;
    OrdemGrade& ordem;
    Consulta consulta; // empty: the captions open nothing
};

namespace ui {

QAction* botao(QToolBar* barra, const char* chave, const char* icone, const QString& texto);
// Closes a window and, inside the main window, the frame around it.
void fecha(QWidget* janela);
// A report window's tool bar named `nome` (32-pixel icons, text under them),
// starting with "Voltar", which closes the window (fecha).
QToolBar* barra(QWidget* janela, const char* nome);
// Places the window (PosicionaForm) every time it is shown.
void posicionaAoMostrar(QWidget* janela);
// The first and last day of the outgoing calls into two date boxes; a failed
// query goes to TrataErro under `rotulo` and leaves the boxes alone.
void periodoChamadas(Ambiente& ambiente, QLineEdit* inicio, QLineEdit* fim, const QString& rotulo);

struct Faixa
{
    QLabel* rotulo = nullptr;
    QLineEdit* inicio = nullptr;
    QLineEdit* fim = nullptr;
};

// A range row of a filter grid: caption, start box, "até", end box. With
// `consulta`, the caption is blue and underlined and opens the lookup.
Faixa faixa(QGridLayout* grade, int linha, const QString& rotulo, const char* nomeInicio, const char* nomeFim,
            bool consulta = false);
// A caption that looks like a link while it can open a lookup.
void rotuloConsulta(QLabel* rotulo, bool ativo);

// Date boxes: digits and backspace only, "/" dropped on entry, completed and
// checked when left.
void ligaData(QLineEdit* caixa, Mensagens& mensagens, const Relogio& relogio);
// What every button does first: a box holding a valid date gets it complete.
void completaData(QLineEdit* caixa, const Relogio& relogio);

// Runs the engine with the given slot texts (empty ones are left empty).
bool executa(ContextoJanela& c, const QString& arquivo, int quantas, const QStringList& formulas,
             MotorRelatorio::Destino destino);

// The company name heading every report.
QString razao(Ambiente& ambiente);

} // namespace ui
} // namespace quelta::relatorios
