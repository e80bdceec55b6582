#pragma once

#include <QString>

#include <functional>

class QAction;
class QComboBox;
class QToolBar;
class QWidget;

namespace quelta {

// What the two call tools (batch repricing and the price simulator) share:
// a tool bar of "Voltar" and "Calcular", and their selection boxes.
struct BarraCalculo
{
    QToolBar* barra = nullptr;
    QAction* voltar = nullptr;   // closes the window and, in the main window, its frame
    QAction* calcular = nullptr; // runs `calcula`
};

BarraCalculo montaBarraCalculo(QWidget* janela, const QString& textoCalcular, std::function<void()> calcula);

// A selection box named `nome`, at least `largura` pixels wide.
QComboBox* caixaSelecao(QWidget* pai, const QString& nome, int largura = 200);

} // namespace quelta
