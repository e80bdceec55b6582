/*
 * Shows, in large red digits, how long no call record has arrived, with a "Voltar" action. The
 * label starts from the alarm's current time and is later updated through `mostraTempo` by the
 * alarm's front end. "Voltar" only tells the alarm; the window is closed by the callback the alarm
 * then calls.
 */
#include "utilities/ui/frmAlarme.h"

#include "utilities/Alarme.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta {

frmAlarme::frmAlarme(AlarmeRegistro& alarme, QWidget* pai) : QWidget(pai), m_alarme(alarme)
{
    setObjectName(QStringLiteral("frmAlarme"));
    setWindowTitle(QStringLiteral("Alarme de não recebimento de Bilhete"));
    setWindowIcon(QIcon(QStringLiteral(":/icones/app_warn")));
    auto* geral = new QVBoxLayout(this);

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tbrAlarme"));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction* voltar = barra->addAction(QIcon(QStringLiteral(":/icones/voltar")), QStringLiteral("Voltar"));
    voltar->setObjectName(QStringLiteral("back"));
    connect(voltar, &QAction::triggered, this, &frmAlarme::voltar);
    geral->addWidget(barra);

    auto* aviso = new QLabel(QStringLiteral("O sistema não recebe um bilhete a:"), this);
    aviso->setObjectName(QStringLiteral("lblAviso"));
    QFont f = aviso->font();
    // The warning text is 1.4 times the default size and bold.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    aviso->setFont(f);
    aviso->setAlignment(Qt::AlignCenter);
    geral->addWidget(aviso);

    m_tempo = new QLabel(QStringLiteral("00:00:00"), this);
    m_tempo->setObjectName(QStringLiteral("lblTempo"));
    QFont g = m_tempo->font();
    g.setPointSizeF(g.pointSizeF() * 4);
    g.setBold(true);
    // With a monospace font, the digits keep one width as they change, so the centred time does
    // not shift.
    g.setStyleHint(QFont::Monospace);
    g.setFamily(QStringLiteral("monospace"));
    m_tempo->setFont(g);
    m_tempo->setStyleSheet(QStringLiteral("color: #cc0000;"));
    m_tempo->setAlignment(Qt::AlignCenter);
    geral->addWidget(m_tempo, 1);
    // A window opened partway through a count shows the current time at once, not the placeholder.
    mostraTempo(m_alarme.tempo());
}

void frmAlarme::mostraTempo(const QString& tempo)
{
    m_tempo->setText(tempo);
}

void frmAlarme::voltar()
{
    // The alarm tells its front end, which closes this window.
    m_alarme.fecha();
}

} // namespace quelta
