/*
 * Shows the core's messages and yes/no questions as modal QMessageBox windows over the active
 * window, and drives the wait cursor. Both boxes switch the wait cursor off while they wait and
 * put back the earlier state afterwards, through ocupado. ocupado touches Qt's override-cursor
 * stack only when the flag really changes. The destructor switches the cursor off so that none is
 * left pushed.
 */
#include "app/ui/MensagensGui.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace quelta {

namespace {

QMessageBox::Icon iconeQt(Mensagens::Icone icone)
{
    switch (icone) {
    case Mensagens::Icone::Informacao:
        return QMessageBox::Information;
    case Mensagens::Icone::Aviso:
    // Aviso and Exclamacao share the Warning icon. Nenhum, and any value not listed, falls through
    // to NoIcon.
    case Mensagens::Icone::Exclamacao:
        return QMessageBox::Warning;
    case Mensagens::Icone::Erro:
        return QMessageBox::Critical;
    case Mensagens::Icone::Pergunta:
        return QMessageBox::Question;
    case Mensagens::Icone::Nenhum:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MensagensGui::~MensagensGui()
{
    ocupado(false);
}

void MensagensGui::mostra(const QString& texto, Icone icone, const QString& titulo)
{
    // A message must be readable: the hourglass would hide that the box waits.
    const bool estavaOcupado = m_ocupado;
    ocupado(false);
    QString t = texto;
    // CRLF is replaced before lone CR, so "a\r\nb" becomes a single line break rather than two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox caixa(iconeQt(icone), titulo.isEmpty() ? tituloPadrao() : titulo, t, QMessageBox::Ok,
                      QApplication::activeWindow());
    caixa.exec();
    ocupado(estavaOcupado);
}

bool MensagensGui::pergunta(const QString& texto, const QString& titulo)
{
    const bool estavaOcupado = m_ocupado;
    ocupado(false);
    QMessageBox caixa(QMessageBox::Question, titulo.isEmpty() ? tituloPadrao() : titulo, texto,
                      QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* botaoSim = caixa.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    // Enter must never confirm by accident: the questions guard deletions.
    caixa.setDefaultButton(caixa.addButton(QStringLiteral("&Não"), QMessageBox::NoRole));
    caixa.exec();
    // Only a click on Sim returns true. Any other way out of the box, including closing it, counts
    // as no.
    const bool sim = caixa.clickedButton() == botaoSim;
    ocupado(estavaOcupado);
    return sim;
}

void MensagensGui::ocupado(bool ligado)
{
    // The state is a flag, not a count. Three calls with true push the cursor once, and one call
    // with false restores it, which keeps pushes and restores balanced.
    if (ligado == m_ocupado)
        return;
    m_ocupado = ligado;
    if (ligado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace quelta
