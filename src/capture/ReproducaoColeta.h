#pragma once

#include "capture/ConfigAtiva.h"
#include "capture/MontadorBilhete.h"

#include <QFile>
#include <QString>

namespace quelta::captura {

// The replay of a collection file ("DEMO.BIL"): one record line per tick
// through the same assembler as the live port.
class ReproducaoColeta
{
public:
    enum class Passo
    {
        Alimentou, // one line went to the assembler
        Terminou,  // an empty line or the end of the file: the replay is over
        SemArquivo // nothing to replay
    };

    ReproducaoColeta(QString arquivo, MontadorBilhete& montador, const ConfigAtiva& config)
        : m_arquivo(std::move(arquivo)), m_montador(montador), m_config(config)
    {
    }

    // Opens the file when needed and feeds its next line, ended by the
    // layout's own end-of-line codes so the line closes whatever the PABX.
    Passo passo();
    void fecha() { m_leitura.close(); }
    bool aberta() const { return m_leitura.isOpen(); }
    const QString& arquivo() const { return m_arquivo; }

private:
    QString m_arquivo;
    MontadorBilhete& m_montador;
    const ConfigAtiva& m_config;
    QFile m_leitura;
};

// The marker at the end of status panel 2 while a replay runs.
inline QString marcadorReproducao()
{
    return QStringLiteral(" - Processando Log - Aguarde...");
}
// The status-bar gesture: adds the marker, or takes it away.
QString alternaMarcador(const QString& painel2);
bool temMarcador(const QString& painel2);

} // namespace quelta::captura
