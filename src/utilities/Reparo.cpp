/*
 * Compacts the database while the capture is paused. `executa` first closes the capture source if
 * it is open; it stops there when the source will not close. It then compacts either on the server
 * or by closing the connection and reorganising the file through a temporary file in the same
 * folder. Next it reopens the connection and tells the capture about it. It reports the outcome
 * through `Mensagens` and `Fim`, and finally opens the capture source.
 */
#include "utilities/Reparo.h"

#include "data/Ambiente.h"
#include "data/Reorganizacao.h"

#include <QDir>

namespace quelta {

Reparo::Reparo(Ambiente& ambiente, CapturaPausavel* captura, std::function<void(const QString&)> painel2,
               std::function<void()> eventos)
    : m_ambiente(ambiente), m_captura(captura), m_painel2(std::move(painel2)), m_eventos(std::move(eventos))
{
}

QString Reparo::mensagemEmUso()
{
    return QStringLiteral(
        "Compactação não executada!!!\rO banco de dados está sendo utilizado por outros usuários.");
}

void Reparo::painel(const QString& texto)
{
    if (m_painel2)
        m_painel2(texto);
}

bool Reparo::executa(Mensagens& m, Fim* fim)
{
    Fim resultado = Fim::Reorganizado;
    m.ocupado(true);
    // When the close fails, nothing else is done: the busy state is cleared, the outcome is
    // `PortaNaoFechou`, and false is returned.
    if (m_captura && m_captura->aberta()) {
        if (const QString erro = m_captura->fecha(); !erro.isEmpty()) {
            m.ocupado(false);
            m.mostra(erro, Mensagens::Icone::Aviso);
            if (fim)
                *fim = Fim::PortaNaoFechou;
            return false;
        }
    }
    painel(QStringLiteral(" Compactando banco de dados..."));
    // Lets the status text appear before the long compaction runs.
    if (m_eventos)
        m_eventos();

    ErroBanco erro;
    if (m_ambiente.bancoServidor()) {
        // The server keeps its own files: nothing to close or swap.
        erro = reorganizaServidor(m_ambiente.banco());
    } else {
        m_ambiente.banco().fecha();
        const QString arquivo = m_ambiente.arquivoBanco();
        erro = reorganizaArquivo(
            arquivo, QDir(Ambiente::pastaDe(arquivo)).filePath(QString::fromLatin1(ArquivoTemporario)));
    }
    // When the connection is still open, as in the server case, `AbriConexao` is not called.
    bool reaberto = m_ambiente.banco().aberto() || m_ambiente.AbriConexao();
    if (reaberto && m_captura)
        m_captura->bancoReaberto();
    m.ocupado(false);
    if (erro) {
        // Either error number means another program holds the database: the user gets an
        // information message, not the error handler.
        if (erro.numero == ErroArquivoEmUso || erro.numero == ErroArquivoEmUso2) {
            resultado = Fim::EmUso;
            m.mostra(mensagemEmUso(), Mensagens::Icone::Informacao);
        } else {
            resultado = Fim::Falhou;
            m_ambiente.TrataErro(QStringLiteral("suRepara"), erro);
        }
    } else if (reaberto) {
        painel(QStringLiteral(" Banco de dados reorganizado com sucesso."));
        m.mostra(QStringLiteral(" Banco de dados reorganizado com sucesso."), Mensagens::Icone::Informacao);
        painel(QString());
    }
    // A compaction without error but without a reopened connection still counts as `Falhou`, and
    // no success message is shown.
    if (!reaberto && resultado == Fim::Reorganizado)
        resultado = Fim::Falhou;
    if (fim)
        *fim = resultado;

    // The source is opened whatever the compaction's outcome. If it fails to open, the warning is
    // shown and false is returned.
    if (m_captura) {
        if (const QString e = m_captura->abre(); !e.isEmpty()) {
            m.mostra(e, Mensagens::Icone::Aviso);
            painel(m_captura->textoStatus());
            return false;
        }
        painel(m_captura->textoStatus());
    }
    return true;
}

} // namespace quelta
