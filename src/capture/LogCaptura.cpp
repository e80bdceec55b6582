#include "capture/LogCaptura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quelta::captura {

namespace {
const QString NomeLog = QStringLiteral("arqpabx.log");
}

LogCaptura::LogCaptura(QString pastaPrograma, const Relogio& relogio)
    : m_pasta(std::move(pastaPrograma)), m_relogio(relogio)
{
}

LogCaptura::~LogCaptura()
{
    fecha();
}

QString LogCaptura::caminho() const
{
    return QDir(m_pasta).filePath(NomeLog);
}

QString LogCaptura::abre()
{
    auto arquivo = std::make_unique<QFile>(caminho());
    // Unbuffered: a chunk is on disk when escreve returns, and a failing disk
    // is noticed at the chunk that failed.
    if (!arquivo->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        const QString erro = arquivo->errorString();
        fecha();
        return erro.isEmpty() ? QStringLiteral("Não foi possível abrir %1").arg(caminho()) : erro;
    }
    return abre(std::move(arquivo));
}

QString LogCaptura::abre(std::unique_ptr<QIODevice> dispositivo)
{
    fecha();
    m_dispositivo = std::move(dispositivo);
    return QString();
}

void LogCaptura::fecha()
{
    if (!m_dispositivo)
        return;
    m_dispositivo->close();
    m_dispositivo.reset();
}

QString LogCaptura::nomeCopia(const QDateTime& momento)
{
    return QStringLiteral("arqlog") + momento.toString(QStringLiteral("ddMMhhmm")) + QStringLiteral(".log");
}

void LogCaptura::escreve(const QByteArray& bloco)
{
    if (!m_dispositivo || bloco.isEmpty())
        return;
    if (m_dispositivo->write(bloco) == bloco.size())
        return;
    fecha();
    const QString copia = QDir(m_pasta).filePath(nomeCopia(m_relogio.agora()));
    if (QFileInfo::exists(caminho()) && !QFileInfo::exists(copia))
        QFile::copy(caminho(), copia);
}

QString LogCaptura::tituloPainel() const
{
    if (!m_dispositivo)
        return QStringLiteral("ZUMBREL - Quelta/IDC PC -");
    return QStringLiteral("ZUMBREL - Quelta/IDC PC - ") + NomeLog;
}

} // namespace quelta::captura
