#include "app/ArquivoColeta.h"

#include <QDir>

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
    m_arquivo.write(dados);
    m_arquivo.flush();
}

} // namespace quelta
