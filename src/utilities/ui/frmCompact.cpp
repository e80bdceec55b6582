/*
 * Builds the "Reorganizar Banco de Dados" dialog: a toolbar with Voltar and Reparar above a
 * word-wrapped warning, plus a Reparo object that does the work. Voltar rejects the dialog.
 * Reparar runs the repair and accepts the dialog only when the run reports success, so a failed
 * run leaves it open for another try.
 */
#include "utilities/ui/frmCompact.h"

#include "data/Ambiente.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta {

frmCompact::frmCompact(Ambiente& ambiente, CapturaPausavel* captura,
                       std::function<void(const QString&)> painel2, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ambiente(ambiente),
      m_reparo(ambiente, captura, std::move(painel2), [] { QApplication::processEvents(); })
{
    setObjectName(QStringLiteral("frmCompact"));
    setWindowTitle(QStringLiteral("Reorganizar Banco de Dados"));

    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barra->setIconSize(QSize(24, 24));
    barra->setMovable(false);
    m_voltar = barra->addAction(QIcon(QStringLiteral(":/icones/voltar")), QStringLiteral("    Voltar    "));
    m_voltar->setObjectName(QStringLiteral("back"));
    m_reparar = barra->addAction(QIcon(QStringLiteral(":/icones/gerar")), QStringLiteral("Reparar"));
    m_reparar->setObjectName(QStringLiteral("reparar"));
    connect(m_voltar, &QAction::triggered, this, &QDialog::reject);
    connect(m_reparar, &QAction::triggered, this, [this] { reparar(); });

    auto* atencao = new QGroupBox(QStringLiteral("Atenção"), this);
    auto* texto =
        new QLabel(QStringLiteral("Este processo deixará o Bilvora fora de operação pelo tempo em que a "
                                  "rotina estiver sendo executada. Após o término da execução o sistema "
                                  "voltará a sua execução normal."),
                   atencao);
    texto->setWordWrap(true);
    texto->setMinimumWidth(420);
    auto* la = new QVBoxLayout(atencao);
    la->addWidget(texto);

    auto* l = new QVBoxLayout(this);
    l->setMenuBar(barra);
    l->addWidget(atencao);
}

QAction* frmCompact::botao(const QString& chave) const
{
    // Matches the key against the actions' object names, "back" or "reparar"; any other key gives
    // nullptr.
    return chave == m_voltar->objectName()    ? m_voltar
           : chave == m_reparar->objectName() ? m_reparar
                                              : nullptr;
}

void frmCompact::reparar()
{
    // Reparo reports through the environment's message service, so any failure text is already
    // shown when this returns false.
    if (m_reparo.executa(m_ambiente.mensagens()))
        accept();
}

} // namespace quelta
