#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace quelta::teste {

// What a finished run left: its exit code (-1 when it crashed or hung) and both outputs.
struct SaidaCli
{
    int codigo = -1;
    QString out;
    QString err;
};

// The system environment without variables that would point a run at the user's own folder.
inline QProcessEnvironment ambienteSem(std::initializer_list<const char*> variaveis)
{
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    for (const char* v : variaveis)
        amb.remove(QString::fromLatin1(v));
    return amb;
}

// Runs quelta-cli (or `programa`) to its end with `entrada` on its standard input.
inline SaidaCli rodaCli(const QStringList& argumentos, const QByteArray& entrada = {},
                        const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment(),
                        const QString& programa = QStringLiteral(QUELTA_CLI_PATH), int ms = 180000)
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(programa, argumentos);
    if (!p.waitForStarted())
        return {};
    if (!entrada.isEmpty())
        p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace quelta::teste
