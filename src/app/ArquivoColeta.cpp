#include "app/ArquivoColeta.h"

#include "capture/LogCaptura.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace quelta {

ArquivoColeta::ArquivoColeta(QString pastaPrograma) : m_pasta(std::move(pastaPrograma)) {}

QString ArquivoColeta::caminho() const
{
    return QDir(m_pasta).filePath(nomeArquivo());
}

bool ArquivoColeta::abre(QString* erro)
{
    if (m_arquivo.isOpen())
        return true;
    m_arquivo.setFileName(caminho());
    if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (erro)
            *erro = m_arquivo.errorString();
        return false;
    }
    return true;
}

void ArquivoColeta::fecha()
{
    if (m_arquivo.isOpen())
        m_arquivo.close();
}

void ArquivoColeta::grava(const QByteArray& dados)
{
    if (!m_arquivo.isOpen())
        return;
    if (m_arquivo.write(dados) == dados.size() && m_arquivo.flush())
        return;
    // A log that cannot be written is closed, and what it held is kept in a
    // dated copy so a later reopening cannot lose it.
    m_arquivo.close();
    const QString copia = QDir(m_pasta).filePath(captura::LogCaptura::nomeCopia(QDateTime::currentDateTime()));
    if (QFileInfo::exists(caminho()) && !QFileInfo::exists(copia))
        QFile::copy(caminho(), copia);
}

} // namespace quelta
