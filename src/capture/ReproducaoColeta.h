#pragma once

#include "capture/ConfigAtiva.h"
#include "capture/MontadorBilhete.h"
#include "data/Relogio.h"

#include <QFile>
#include <QString>

namespace quelta::captura {

// The replay of a collection file ("DEMO.BIL" unless another is chosen): one
// record line per tick through the same assembler as the live port. Started
// and stopped by the user; it stops by itself at the first empty line.
class ReproducaoColeta
{
public:
    enum class Passo
    {
        Alimentou, // one line went to the assembler
        Terminou,  // an empty line or the end of the file: the replay is over
        SemArquivo // nothing to replay
    };

    ReproducaoColeta(QString arquivo, MontadorBilhete& montador, const ConfigAtiva& config,
                     const Relogio& relogio = relogioSistema())
        : m_padrao(std::move(arquivo)), m_arquivo(m_padrao), m_montador(montador), m_config(config),
          m_relogio(relogio)
    {
    }

    // Starts from the top of `arquivo` (the default file when empty). With
    // `dataDeHoje` each record is fed with today's date in the layout's date
    // fields, so a demonstration file shows as today's calls.
    void inicia(const QString& arquivo = QString(), bool dataDeHoje = false);
    void para();
    bool ativa() const { return m_ativa; }

    // Opens the file when needed and feeds its next line, ended by the
    // layout's own end-of-line codes so the line closes whatever the PABX.
    Passo passo();
    void fecha() { m_leitura.close(); }
    bool aberta() const { return m_leitura.isOpen(); }
    const QString& arquivo() const { return m_arquivo; }

    // The line with the layout's day, month and year fields set to `hoje`;
    // a field that does not hold digits (a header line) is left alone.
    static QByteArray comData(QByteArray linha, const Layout& layout, const QDate& hoje);

private:
    QString m_padrao;
    QString m_arquivo;
    MontadorBilhete& m_montador;
    const ConfigAtiva& m_config;
    const Relogio& m_relogio;
    QFile m_leitura;
    bool m_ativa = false;
    bool m_dataDeHoje = false;
};

// The marker at the end of status panel 2 while a replay runs.
inline QString marcadorReproducao()
{
    return QStringLiteral(" - Processando Log - Aguarde...");
}

} // namespace quelta::captura
