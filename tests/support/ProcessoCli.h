#pragma once

#include "support/ParPty.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace quelta::teste {

// A quelta-cli process whose error output the test reads as it comes.
class Processo
{
public:
    Processo(const QStringList& argumentos, const QString& configuracao)
    {
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        // The collector's own settings store, away from the user's.
        amb.insert(QStringLiteral("XDG_CONFIG_HOME"), configuracao);
        m_p.setProcessEnvironment(amb);
        m_p.start(QStringLiteral(QUELTA_CLI_PATH), argumentos);
        m_p.waitForStarted();
    }
    ~Processo()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(5000);
        }
    }
    // True once the error output has shown `texto` within `ms`.
    bool mostra(const char* texto, int ms = 15000)
    {
        return ParPty::espera(
            [&] {
                m_erros += m_p.readAllStandardError();
                return m_erros.contains(texto);
            },
            ms);
    }
    // SIGTERM, as a service manager stops the collector; its exit code.
    int encerra()
    {
        m_p.terminate();
        if (!m_p.waitForFinished(60000))
            return -1;
        m_erros += m_p.readAllStandardError();
        return m_p.exitStatus() == QProcess::NormalExit ? m_p.exitCode() : -1;
    }
    int termina()
    {
        if (!m_p.waitForFinished(60000))
            return -1;
        m_erros += m_p.readAllStandardError();
        m_saida += m_p.readAllStandardOutput();
        return m_p.exitStatus() == QProcess::NormalExit ? m_p.exitCode() : -1;
    }
    // SIGKILL: the process gets no chance to finish anything.
    void mata()
    {
        m_p.kill();
        m_p.waitForFinished(10000);
        m_erros += m_p.readAllStandardError();
    }
    bool rodando() const { return m_p.state() == QProcess::Running; }
    const QByteArray& erros() const { return m_erros; }
    const QByteArray& saida() const { return m_saida; }

private:
    QProcess m_p;
    QByteArray m_erros;
    QByteArray m_saida;
};

} // namespace quelta::teste
