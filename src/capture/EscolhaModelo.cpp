/*
 * Lists the model files in a folder and applies a chosen one to the layout being edited. The
 * package check decides first whether the file is a PABX configuration. The result of reading the
 * package is then mapped to one of the three outcomes the window acts on, each refusal being shown
 * through Mensagens.
 */
#include "capture/EscolhaModelo.h"

#include "capture/PacotePabx.h"
#include "data/Mensagens.h"
#include "data/VerificaPacote.h"

#include <QDir>

namespace quelta {

QStringList ModelosDaPasta(const QString& pasta)
{
    QStringList r;
    const QDir dir(pasta);
    // Regular files only, matched on a case-insensitive .dbf suffix, in the unsorted order the
    // directory gives.
    for (const QString& n : dir.entryList(QDir::Files, QDir::Unsorted))
        if (n.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
            r << n;
    return r;
}

EscolhaModelo EscolheModelo(const QString& pasta, const QString& arquivo, Mensagens& msg, Layout* layout)
{
    const QString recusa = QStringLiteral("Este arquivo não é de configuração de PABX. Verifique !");
    // A file that fails the package check is refused before anything is read from it.
    if (!VerificaPacote(arquivo, QStringLiteral("PABX"), pasta)) {
        msg.mostra(recusa, Mensagens::Icone::Aviso);
        return EscolhaModelo::Recusado;
    }
    PacotePabx p;
    switch (LePacotePabx(pasta, arquivo, false, &p)) {
    case LeituraPacote::Ok:
        AplicaModelo(p, layout);
        return EscolhaModelo::Aplicado;
    case LeituraPacote::SemLinhas:
        msg.mostra(QStringLiteral("Não há dados de configuração do Pabx.\nAvise administrador do sistema !"),
                   Mensagens::Icone::Erro);
        return EscolhaModelo::FechaJanela;
    // Both read failures end in the same refusal message as a failed package check.
    case LeituraPacote::Invalido:
    case LeituraPacote::ColunaAusente:
        break;
    }
    // A file that passes the name check but lacks the columns a model carries.
    msg.mostra(recusa, Mensagens::Icone::Aviso);
    return EscolhaModelo::Recusado;
}

} // namespace quelta
