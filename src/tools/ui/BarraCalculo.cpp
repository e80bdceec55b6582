/*
 * Builds the bar shared by the call tools: a fixed tool bar with "Voltar" and a calculate action
 * whose text and handler the caller supplies, plus a named combo box with a minimum width.
 */
#include "tools/ui/BarraCalculo.h"

#include "data/ui/Grade.h"

#include <QAction>
#include <QComboBox>
#include <QToolBar>

namespace quelta {

BarraCalculo montaBarraCalculo(QWidget* janela, const QString& textoCalcular, std::function<void()> calcula)
{
    BarraCalculo b;
    b.barra = new QToolBar(janela);
    b.barra->setObjectName(QStringLiteral("tbrCalcula"));
    b.barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b.barra->setIconSize(QSize(24, 24));
    b.barra->setMovable(false);
    b.voltar = b.barra->addAction(QIcon(QStringLiteral(":/icones/voltar")), QStringLiteral("    Voltar    "));
    b.voltar->setObjectName(QStringLiteral("back"));
    b.calcular = b.barra->addAction(QIcon(QStringLiteral(":/icones/palmtop")), textoCalcular);
    b.calcular->setObjectName(QStringLiteral("calcular"));
    // Both connections use the window as their context, so they are dropped with it; Voltar closes
    // the window through FechaForm.
    QObject::connect(b.voltar, &QAction::triggered, janela, [janela] { FechaForm(janela); });
    QObject::connect(b.calcular, &QAction::triggered, janela, std::move(calcula));
    return b;
}

QComboBox* caixaSelecao(QWidget* pai, const QString& nome, int largura)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setMinimumWidth(largura);
    return c;
}

} // namespace quelta
