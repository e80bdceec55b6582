/*
 * Gathers what Qt reports about the running machine into text and shows it in a read-only window.
 * TextoInfoSistema builds one line per item through a lambda that drops every entry whose value is
 * blank, so the whole text can come out empty. MostraInfoSistema then shows a plain message
 * instead of an empty window.
 */
#include "app/ui/InfoSistema.h"

#include "data/Mensagens.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <QVBoxLayout>

namespace quelta {

QString TextoInfoSistema()
{
    QStringList linhas;
    // A value of only spaces counts as blank. If the kernel type and version are both empty, the
    // value is " ", which trims to nothing, so no "Núcleo" line is written.
    auto linha = [&](const QString& nome, const QString& valor) {
        if (!valor.trimmed().isEmpty())
            linhas << nome + QStringLiteral(": ") + valor;
    };
    linha(QStringLiteral("Sistema operacional"), QSysInfo::prettyProductName());
    linha(QStringLiteral("Núcleo"), QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion());
    linha(QStringLiteral("Arquitetura"), QSysInfo::currentCpuArchitecture());
    linha(QStringLiteral("Processadores"), QString::number(QThread::idealThreadCount()));
    linha(QStringLiteral("Computador"), QSysInfo::machineHostName());
    linha(QStringLiteral("Biblioteca Qt"), QString::fromLatin1(qVersion()));
    linha(QStringLiteral("Plataforma gráfica"), QGuiApplication::platformName());
    const QList<QScreen*> telas = QGuiApplication::screens();
    // Screens are numbered from 1 in Qt's order. A second screen of 1920 by 1080 at 96 logical dpi
    // gives the line "Tela 2: 1920 x 1080, 96 dpi".
    for (int i = 0; i < telas.size(); ++i) {
        const QRect g = telas.at(i)->geometry();
        linha(QStringLiteral("Tela %1").arg(i + 1), QStringLiteral("%1 x %2, %3 dpi")
                                                        .arg(g.width())
                                                        .arg(g.height())
                                                        .arg(qRound(telas.at(i)->logicalDotsPerInch())));
    }
    return linhas.join(QLatin1Char('\n'));
}

void MostraInfoSistema(Mensagens& mensagens, QWidget* pai)
{
    const QString texto = TextoInfoSistema();
    if (texto.isEmpty()) {
        mensagens.mostra(QStringLiteral("Informações de Sistema não disponíveis"),
                         Mensagens::Icone::Informacao);
        return;
    }
    // The dialog lives on the stack and exec blocks until Ok or close. The text box, buttons and
    // layout are its children, so they go with it when the function returns.
    QDialog janela(pai);
    janela.setObjectName(QStringLiteral("frmInfoSistema"));
    janela.setWindowTitle(QStringLiteral("Informações de Sistema"));
    auto* caixa = new QPlainTextEdit(texto, &janela);
    caixa->setReadOnly(true);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok, &janela);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Ok"));
    QObject::connect(botoes, &QDialogButtonBox::accepted, &janela, &QDialog::accept);
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(caixa);
    layout->addWidget(botoes);
    janela.resize(480, 300);
    janela.exec();
}

} // namespace quelta
