#include "capture/ReproducaoColeta.h"

#include <QFileInfo>

namespace quelta::captura {

ReproducaoColeta::Passo ReproducaoColeta::passo()
{
    if (!m_leitura.isOpen()) {
        if (!QFileInfo(m_arquivo).isFile())
            return Passo::SemArquivo;
        m_leitura.setFileName(m_arquivo);
        if (!m_leitura.open(QIODevice::ReadOnly))
            return Passo::SemArquivo;
    }
    QByteArray linha = m_leitura.readLine();
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    if (linha.isEmpty()) {
        fecha();
        return Passo::Terminou;
    }
    m_montador.limpaCabecalho();
    for (const char c : linha)
        m_montador.RecebeCaracter(c);
    m_montador.RecebeCaracter(char(m_config.caracterFinal1));
    if (m_config.caracterFinal2 != m_config.caracterFinal1)
        m_montador.RecebeCaracter(char(m_config.caracterFinal2));
    return Passo::Alimentou;
}

bool temMarcador(const QString& painel2)
{
    return painel2.contains(marcadorReproducao());
}

QString alternaMarcador(const QString& painel2)
{
    const int i = int(painel2.indexOf(marcadorReproducao()));
    if (i < 0)
        return painel2 + marcadorReproducao();
    return painel2.left(i).trimmed();
}

} // namespace quelta::captura
