/*
 * Keeps the raw capture log open for appending and gets each received chunk into it across passing
 * failures. escreve appends to a pending buffer capped at LimitePendente and calls tenta, which
 * writes what it can, reopens the file when its device and inode no longer match the path, and on
 * an access error closes the log and saves a dated copy. m_emFalha makes the failure and recovery
 * notices go out once each through aviso, and m_perdidos counts the bytes dropped in between.
 */
#include "capture/LogCaptura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace quelta::captura {

namespace {
const QString NomeLog = QStringLiteral("arqpabx.log");
const QString Legenda = QStringLiteral("ZUMBREL - Quelta/IDC PC -");

std::optional<std::pair<quint64, quint64>> identidade(const QString& caminho)
{
    struct stat st;
    // Device and inode identify the file itself, so a file deleted or renamed and replaced under
    // the same name gives a different pair; a path that cannot be stat'ed gives none.
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return std::nullopt;
    return std::make_pair(quint64(st.st_dev), quint64(st.st_ino));
}
} // namespace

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
    return abreArquivo();
}

QString LogCaptura::abreArquivo()
{
    auto arquivo = std::make_unique<QFile>(caminho());
    // Unbuffered: a chunk is on disk when escreve returns, and a failing disk
    // is noticed at the chunk that failed.
    if (!arquivo->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        const QString erro = arquivo->errorString();
        fecha();
        return erro.isEmpty() ? QStringLiteral("Não foi possível abrir %1").arg(caminho()) : erro;
    }
    abre(std::move(arquivo));
    // The identity is taken after abre(device), which resets it; a device handed in by a caller
    // never gets one and is never checked for replacement.
    m_identidade = identidade(caminho());
    return QString();
}

QString LogCaptura::abre(std::unique_ptr<QIODevice> dispositivo)
{
    fecha();
    m_dispositivo = std::move(dispositivo);
    m_identidade.reset();
    return QString();
}

void LogCaptura::fecha()
{
    if (!m_dispositivo)
        return;
    // What could not be written stays unwritten: the log is closed on purpose.
    m_pendente.clear();
    m_emFalha = false;
    m_dispositivo->close();
    m_dispositivo.reset();
}

QString LogCaptura::nomeCopia(const QDateTime& momento)
{
    return QStringLiteral("arqlog") + momento.toString(QStringLiteral("ddMMhhmm")) + QStringLiteral(".log");
}

void LogCaptura::diz(const QString& texto)
{
    if (aviso)
        aviso(texto);
}

bool LogCaptura::erroDeAcesso() const
{
    // The file or its folder went away (a removed share, a deleted folder), or
    // the file was made read-only: no retry can succeed.
    const QFileInfo arquivo(caminho());
    return !QFileInfo(m_pasta).isDir() || !arquivo.isFile() || !(arquivo.permissions() & QFileDevice::WriteOwner);
}

void LogCaptura::escreve(const QByteArray& bloco)
{
    if (!m_dispositivo || bloco.isEmpty())
        return;
    m_pendente += bloco;
    // The oldest bytes go first: with the buffer full, a 1000-byte chunk drops the first 1000
    // waiting bytes and adds 1000 to the lost count.
    if (m_pendente.size() > LimitePendente) {
        const qsizetype excesso = m_pendente.size() - LimitePendente;
        m_pendente.remove(0, excesso);
        m_perdidos += excesso;
    }
    tenta();
}

bool LogCaptura::arquivoTrocado() const
{
    return m_identidade && identidade(caminho()) != m_identidade;
}

void LogCaptura::tenta()
{
    if (!m_dispositivo || m_pendente.isEmpty())
        return;
    if (arquivoTrocado()) {
        // Writing on would feed a removed file: start a new one under the name,
        // keeping what waits and the failure state across the reopening.
        QByteArray pendente = std::move(m_pendente);
        const bool emFalha = m_emFalha;
        const QString erro = abreArquivo();
        m_pendente = std::move(pendente);
        m_emFalha = emFalha;
        if (!erro.isEmpty()) {
            diz(QStringLiteral("Arquivo de captura %1 fechado: %2").arg(caminho(), erro));
            m_pendente.clear();
            return;
        }
        diz(QStringLiteral("Arquivo de captura %1 foi apagado ou renomeado; um novo foi aberto.").arg(caminho()));
    }
    const qint64 escritos = m_dispositivo->write(m_pendente);
    // A partial write removes just what reached the device; the rest waits for the next chunk or
    // tick.
    if (escritos > 0)
        m_pendente.remove(0, escritos);
    if (m_pendente.isEmpty()) {
        if (m_emFalha) {
            diz(m_perdidos > 0 ? QStringLiteral("Arquivo de captura %1 voltou a ser gravado; %2 bytes recebidos "
                                                "durante a falha não puderam ser guardados.")
                                     .arg(caminho())
                                     .arg(m_perdidos)
                               : QStringLiteral("Arquivo de captura %1 voltou a ser gravado.").arg(caminho()));
            m_emFalha = false;
            m_perdidos = 0;
        }
        return;
    }
    const QString erro = m_dispositivo->errorString();
    if (erroDeAcesso()) {
        diz(QStringLiteral("Arquivo de captura %1 fechado: %2").arg(caminho(), erro));
        fecha();
        const QString copia = QDir(m_pasta).filePath(nomeCopia(m_relogio.agora()));
        // The copy is made only when the log file still exists and no copy for that minute does,
        // so repeated failures within one minute keep the first copy.
        if (QFileInfo::exists(caminho()) && !QFileInfo::exists(copia))
            QFile::copy(caminho(), copia);
        return;
    }
    // Only the first failure is announced; later failed attempts stay quiet until a recovery.
    if (!m_emFalha)
        diz(QStringLiteral("Falha ao gravar o arquivo de captura %1 (será repetida): %2").arg(caminho(), erro));
    m_emFalha = true;
}

QString LogCaptura::tituloPainel() const
{
    if (!m_dispositivo)
        return Legenda;
    return Legenda + QLatin1Char(' ') + NomeLog;
}

} // namespace quelta::captura
