#pragma once

#include <QFile>
#include <QString>

namespace quelta {

// The raw capture log "arqpabx.log" of the program folder: opened at the main
// window's load and kept open, appended to by the serial receive handler,
// closed from the File menu or when the program ends.
class ArquivoColeta
{
public:
    explicit ArquivoColeta(QString pastaPrograma);

    static QString nomeArquivo() { return QStringLiteral("arqpabx.log"); }
    QString caminho() const;

    // Opens for appending after the last byte; false with `erro` set on failure,
    // and then no log is open.
    bool abre(QString* erro = nullptr);
    void fecha();
    bool aberto() const { return m_arquivo.isOpen(); }
    // Appends and flushes; nothing happens while the log is closed.
    void grava(const QByteArray& dados);

private:
    QString m_pasta;
    QFile m_arquivo;
};

} // namespace quelta
