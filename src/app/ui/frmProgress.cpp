/*
 * Implements the Progresso interface as a modeless window with two labels and a bar. inicia resets
 * and shows it, avanca moves the bar, and termina hides it. inicia and avanca both let pending
 * events run, so the window repaints during the caller's long loop.
 */
#include "app/ui/frmProgress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quelta {

// CustomizeWindowHint with only WindowTitleHint leaves a title bar without close or minimise
// buttons.
frmProgress::frmProgress(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_rotulo(new QLabel(this)),
      m_nota(new QLabel(this)), m_barra(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Quelta"));
    setModal(false);
    m_rotulo->setObjectName(QStringLiteral("lblMensagem"));
    m_nota->setObjectName(QStringLiteral("lblNota"));
    m_barra->setObjectName(QStringLiteral("prbProgresso"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rotulo);
    layout->addWidget(m_nota);
    layout->addWidget(m_barra);
    setMinimumWidth(360);
}

void frmProgress::inicia(const QString& rotulo, const QString& nota, int maximo)
{
    m_rotulo->setText(rotulo);
    m_nota->setText(nota);
    // A maximum of 0 would make the range 0..0, which QProgressBar shows as a busy indicator.
    // Raising it to 1 keeps a bar starting at 0%.
    m_barra->setRange(0, std::max(1, maximo));
    m_barra->setValue(0);
    show();
    raise();
    QApplication::processEvents();
}

void frmProgress::avanca(int valor)
{
    // QProgressBar ignores values outside the range set by inicia.
    m_barra->setValue(valor);
    QApplication::processEvents();
}

void frmProgress::termina()
{
    // The window is hidden, not closed, so the next inicia can show it again.
    hide();
}

QString frmProgress::rotulo() const
{
    return m_rotulo->text();
}

QString frmProgress::nota() const
{
    return m_nota->text();
}

int frmProgress::valor() const
{
    return m_barra->value();
}

} // namespace quelta
