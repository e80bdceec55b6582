#pragma once

#include "data/Relogio.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace quelta::captura {

// The raw capture log "arqpabx.log" in the program folder: every received
// chunk appended as it came, so a day's records can be fed again later (it is
// the source to recover calls from). It stays open between chunks; errors are
// never shown once it is open. The desktop program and the collector both
// write it through this class.
//
// A write that fails keeps what it could not write (up to LimitePendente
// bytes, the oldest given up first) and tries again with the next chunk and
// at every tick; the program log is told when writing stops and when it comes
// back. Only an access error (the file or its folder gone, the file made
// read-only) closes the log and keeps what the file held in a dated copy
// "arqlogDDMMHHMM.log". A log deleted or renamed while open (cleaned up by
// hand, rotated) is opened anew under its name before the next chunk, so no
// chunk goes to a file nobody can read.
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

    // Appends a chunk when open (after whatever still waits).
    void escreve(const QByteArray& bloco);
    // Tries again what a failed write left (the one-second tick).
    void tenta();
    // Bytes waiting for a write that failed.
    qsizetype pendentes() const { return m_pendente.size(); }
    static constexpr qsizetype LimitePendente = 4 * 1024 * 1024;

    QString caminho() const;
    // The dated copy's name for the given moment.
    static QString nomeCopia(const QDateTime& momento);
    // The call panel's caption for the log's state.
    QString tituloPainel() const;

    // Where failures and recoveries are told (the program log).
    std::function<void(const QString&)> aviso;

private:
    bool erroDeAcesso() const;
    bool arquivoTrocado() const;
    QString abreArquivo();
    void diz(const QString& texto);

    QString m_pasta;
    const Relogio& m_relogio;
    std::unique_ptr<QIODevice> m_dispositivo;
    QByteArray m_pendente;
    bool m_emFalha = false;
    // The open file's identity (device, inode) when this class opened it.
    std::optional<std::pair<quint64, quint64>> m_identidade;
    qint64 m_perdidos = 0; // bytes given up while the log could not be written
};

} // namespace quelta::captura
