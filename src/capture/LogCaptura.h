#pragma once

#include "data/Relogio.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

namespace quelta::captura {

// The raw capture log "arqpabx.log" in the program folder: every received
// chunk appended as it came, so a day's records can be fed again later. It
// stays open between chunks; errors are never shown once it is open.
class LogCaptura
{
public:
    LogCaptura(QString pastaPrograma, const Relogio& relogio = relogioSistema());
    ~LogCaptura();
    LogCaptura(const LogCaptura&) = delete;
    LogCaptura& operator=(const LogCaptura&) = delete;

    // Opens for appending; returns the error text (empty on success).
    QString abre();
    // Same, on a device the caller opened (a failing device in tests).
    QString abre(std::unique_ptr<QIODevice> dispositivo);
    void fecha();
    bool aberto() const { return m_dispositivo != nullptr; }

    // Appends a chunk when open. A failed write closes the log and keeps what
    // it held in a dated copy "arqlogDDMMHHMM.log", so capture goes on and
    // nothing already logged is overwritten by a later reopen.
    void escreve(const QByteArray& bloco);

    QString caminho() const;
    // The dated copy's name for the given moment.
    static QString nomeCopia(const QDateTime& momento);
    // The panel window's caption for the log's state.
    QString tituloPainel() const;

private:
    QString m_pasta;
    const Relogio& m_relogio;
    std::unique_ptr<QIODevice> m_dispositivo;
};

} // namespace quelta::captura
