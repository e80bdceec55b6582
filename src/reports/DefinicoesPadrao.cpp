/*
 * Lists the report definitions embedded under the :/relatorios resource folder and copies each one
 * a data folder lacks into it.
 */
#include "reports/DefinicoesPadrao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quelta::relatorios::DefinicoesPadrao {

QStringList nomes()
{
    return QDir(QStringLiteral(":/relatorios")).entryList(QDir::Files, QDir::Name);
}

QByteArray conteudo(const QString& nome)
{
    QFile f(QStringLiteral(":/relatorios/") + nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList instala(const QString& pastaDados)
{
    QStringList gravados;
    if (pastaDados.isEmpty() || !QFileInfo(pastaDados).isDir())
        return gravados;
    for (const QString& nome : nomes()) {
        const QString destino = pastaDados + QLatin1Char('/') + nome;
        // An existing file is never overwritten. A failed write is skipped without a message and
        // its name is not returned, and QSaveFile leaves no partial file.
        if (QFileInfo::exists(destino))
            continue;
        QSaveFile f(destino);
        const QByteArray b = conteudo(nome);
        if (f.open(QIODevice::WriteOnly) && f.write(b) == b.size() && f.commit())
            gravados << nome;
    }
    return gravados;
}

} // namespace quelta::relatorios::DefinicoesPadrao
