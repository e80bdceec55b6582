/*
 * Incoming-call display: a large number label, a name label and a time label, all centred, over an
 * OK button. mostra fills the labels and brings the same window forward each time, opening it
 * non-modally so the caller is not blocked.
 */
#include "capture/ui/visor.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quelta::captura {

visor::visor(QWidget* pai)
    : QDialog(pai), m_numero(new QLabel(this)), m_nome(new QLabel(this)), m_hora(new QLabel(this))
{
    setObjectName(QStringLiteral("visor"));
    setWindowTitle(QStringLiteral("Identificação chamada de entrada"));
    auto* layout = new QVBoxLayout(this);
    m_numero->setObjectName(QStringLiteral("lblNumero"));
    m_numero->setAlignment(Qt::AlignCenter);
    // Number shown bold green on black in a 28-point fixed-width font, like a phone display.
    m_numero->setStyleSheet(QStringLiteral(
        "QLabel { background: black; color: #00ff00; font-weight: bold; padding: 6px 12px; }"));
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(28);
    f.setBold(true);
    m_numero->setFont(f);
    m_nome->setObjectName(QStringLiteral("lblNome"));
    m_nome->setAlignment(Qt::AlignCenter);
    QFont fn = m_nome->font();
    // Name text is set four points above the default font size.
    fn.setPointSize(fn.pointSize() + 4);
    m_nome->setFont(fn);
    m_hora->setObjectName(QStringLiteral("lblHora"));
    m_hora->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_numero);
    layout->addWidget(m_nome);
    layout->addWidget(m_hora);
    auto* botoes = new QDialogButtonBox(this);
    QPushButton* ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(botoes);
}

void visor::mostra(const QString& numero, const QString& nome, const QDateTime& momento)
{
    // Number is cut to 15 characters and the name to 35; a 20-digit number shows only its first 15
    // digits.
    m_numero->setText(numero.left(15));
    m_nome->setText(nome.left(35));
    // Only the time of day is shown, in 24-hour form such as 14:05:09; the date is dropped.
    m_hora->setText(momento.time().toString(QStringLiteral("HH:mm:ss")));
    // Resizes to the new text, then show, raise and activate bring an already open window to the
    // front without a modal loop.
    adjustSize();
    show();
    raise();
    activateWindow();
}

} // namespace quelta::captura
