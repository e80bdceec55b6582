/*
 * Builds the serial monitor window: a toolbar whose back key closes it and whose other two keys
 * call whatever callbacks the opener has set, then two ruler labels and a read-only green-on-black
 * box, all in one fixed-width font so received characters line up under the ruler columns. Each
 * chunk goes through acrescenta, which merges it into m_texto with acrescentaMonitor and then
 * redraws the whole box from that text.
 */
#include "capture/ui/frmMonitSerial.h"

#include "capture/MonitorSerial.h"

#include <QAction>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelta::captura {

frmMonitSerial::frmMonitSerial(QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("frmMonitSerial"));
    setWindowTitle(QStringLiteral("Monitorando Porta Serial"));
    auto* layout = new QVBoxLayout(this);
    m_barra = new QToolBar(this);
    m_barra->setObjectName(QStringLiteral("tbrMonitor"));
    auto* voltar = m_barra->addAction(QIcon(QStringLiteral(":/icones/voltar")), QStringLiteral("Voltar"));
    voltar->setObjectName(QStringLiteral("back"));
    connect(voltar, &QAction::triggered, this, &QWidget::close);
    auto* propriedades = m_barra->addAction(QIcon(QStringLiteral(":/icones/serial")),
                                            QStringLiteral("Configurar porta Serial"));
    propriedades->setObjectName(QStringLiteral("properties"));
    // The callback is checked at click time, so the opener may set it after construction; while it
    // is unset the key does nothing.
    connect(propriedades, &QAction::triggered, this, [this] {
        if (abrePropriedades)
            abrePropriedades();
    });
    auto* layoutPabx =
        m_barra->addAction(QIcon(QStringLiteral(":/icones/comm")), QStringLiteral("Configurar bilhete"));
    layoutPabx->setObjectName(QStringLiteral("confbil"));
    connect(layoutPabx, &QAction::triggered, this, [this] {
        if (abreLayout)
            abreLayout();
    });
    layout->addWidget(m_barra);

    auto* moldura = new QGroupBox(QStringLiteral("Monitor da Porta Serial"), this);
    auto* interno = new QVBoxLayout(moldura);
    // The rulers and the box share this monospace font; with a proportional font the received
    // columns would drift away from the ruler marks.
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::TypeWriter);
    fixa.setPointSizeF(8.25);
    // The two ruler lines are stacked above the box in the order listed, so each character
    // position of a record can be read off them.
    for (const QString& r : {reguaDezenas(), reguaUnidades()}) {
        auto* regua = new QLabel(r, moldura);
        regua->setFont(fixa);
        interno->addWidget(regua);
    }
    m_caixa = new QPlainTextEdit(moldura);
    m_caixa->setObjectName(QStringLiteral("txtMonitor"));
    m_caixa->setReadOnly(true);
    m_caixa->setFont(fixa);
    m_caixa->setToolTip(QStringLiteral("Monitor Porta Serial"));
    // Without wrapping a long record stays on one line, and each character keeps the column the
    // ruler gives it.
    m_caixa->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette p = m_caixa->palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, QColor(0, 255, 0));
    m_caixa->setPalette(p);
    interno->addWidget(m_caixa);
    layout->addWidget(moldura);
    resize(620, 360);
}

void frmMonitSerial::acrescenta(const QString& bloco)
{
    // m_texto keeps the CR LF line ends that texto() returns; only the copy placed in the box is
    // turned into LF.
    m_texto = acrescentaMonitor(m_texto, bloco);
    QString visivel = m_texto;
    visivel.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_caixa->setPlainText(visivel);
    // The whole text is replaced on every chunk, so the cursor is moved to the end to keep the
    // newest data in view.
    m_caixa->moveCursor(QTextCursor::End);
}

} // namespace quelta::captura
