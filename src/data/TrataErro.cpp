/*
 * Turns a database error into a message for the user and, for any error other than the two known
 * warnings, a timestamped line appended to the log file. Every report ends by clearing the front
 * end's busy state, and the log lines are stamped with the injected Relogio.
 */
#include "data/TrataErro.h"

#include <QFile>

namespace quelta {

RelatorErros::RelatorErros(Mensagens& mensagens, QString arquivoLog, const Relogio& relogio)
    : m_mensagens(mensagens), m_arquivoLog(std::move(arquivoLog)), m_relogio(relogio)
{
}

QString RelatorErros::nomeArquivoLog()
{
    // The three version macros come from the build and each `arg` fills the next placeholder, so
    // major 1, minor 4, patch 0 give "Quelta1_4_0.log".
    return QStringLiteral("Quelta%1_%2_%3.log").arg(QUELTA_VERSION_MAJOR).arg(QUELTA_VERSION_MINOR).arg(QUELTA_VERSION_PATCH);
}

void RelatorErros::TrataErro(const QString& rotulo, const ErroBanco& erro)
{
    if (erro.numero == ErroChaveDuplicada) {
        m_mensagens.mostra(QStringLiteral("Tentativa de gravar um regitro já esta cadastrado."), Mensagens::Icone::Aviso);
    } else if (erro.numero == ErroTipoInvalido) {
        m_mensagens.mostra(QStringLiteral("Tentativa de gravar um campo com dado invalido."), Mensagens::Icone::Aviso);
    } else {
        // Lines are separated with "\r"; the error number, its description and the caller's label
        // all go into both the message and the log line.
        const QString texto = QStringLiteral("Ocorreu um erro no aplicativo. Favor informar seu supervisor.\r") +
                              QStringLiteral("Erro - ") + QString::number(erro.numero) + QStringLiteral(": ") +
                              erro.descricao + QLatin1Char('\r') + rotulo + QLatin1Char('\r');
        m_mensagens.mostra(texto, Mensagens::Icone::Erro);
        GravaLog(texto);
    }
    // Runs after all three branches, so the busy indicator is released whatever the error.
    m_mensagens.ocupado(false);
}

void RelatorErros::GravaLog(const QString& texto)
{
    // An empty path turns logging off.
    if (m_arquivoLog.isEmpty())
        return;
    QFile arquivo(m_arquivoLog);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString linha =
        m_relogio.agora().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) + QStringLiteral(": ") + texto + QLatin1Char('\n');
    // UTF-8, one line per call; the file is closed when `arquivo` goes out of scope.
    arquivo.write(linha.toUtf8());
}

} // namespace quelta
