#include "data/Ambiente.h"

#include "data/Esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quelta {

Ambiente::Ambiente(QString pastaPrograma, Mensagens& mensagens, const Relogio& relogio)
    : m_pastaPrograma(QDir::cleanPath(QDir(pastaPrograma).absolutePath())), m_mensagens(mensagens),
      m_relogio(relogio),
      // The log has no path until the database opened: a failure at start reaches
      // the screen only, and every later one (after compaction too) is logged.
      m_erros(mensagens, QString(), relogio)
{
}

QString Ambiente::escolhePasta(const QString& opcaoHome)
{
    if (!opcaoHome.trimmed().isEmpty())
        return opcaoHome;
    const QString ambiente = qEnvironmentVariable("QUELTA_HOME");
    if (!ambiente.trimmed().isEmpty())
        return ambiente;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString Ambiente::primeiraLinha(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QByteArray linha = f.readLine(64 * 1024);
    if (linha.startsWith("\xEF\xBB\xBF"))
        linha.remove(0, 3);
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return QString::fromUtf8(linha);
}

QString Ambiente::pastaDe(const QString& caminho)
{
    const qsizetype i =
        std::max(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
    return i < 0 ? QString() : caminho.left(i);
}

QString Ambiente::arquivoLog() const
{
    return arquivoPrograma(RelatorErros::nomeArquivoLog());
}

QString Ambiente::arquivoPrograma(const QString& nome) const
{
    return m_pastaPrograma + QLatin1Char('/') + nome;
}

QString Ambiente::arquivoDados(const QString& nome) const
{
    return m_pastaDados + QLatin1Char('/') + nome;
}

bool Ambiente::AbriConexao()
{
    const QString ini = arquivoPrograma(QString::fromLatin1(ArquivoConfiguracao));
    if (!QFileInfo(ini).isFile()) {
        m_mensagens.mostra(QStringLiteral("Arquivo de configuração do sistema não encontrado.\n"
                                          "Entre em contato com o suporte técnico."),
                           Mensagens::Icone::Erro);
        return false;
    }
    QString linha = primeiraLinha(ini).trimmed();
    if (EnderecoBanco::ehUri(linha)) {
        // A database on a server has no folder: the report definitions stay in the program folder's "dados".
        m_arquivoBanco = linha;
        m_pastaDados = arquivoPrograma(QStringLiteral("dados"));
    } else {
        // A relative path is taken from the program folder, so a folder can be moved whole.
        if (!linha.isEmpty() && QDir::isRelativePath(linha))
            linha = QDir(m_pastaPrograma).absoluteFilePath(linha);
        m_arquivoBanco = linha;
        m_pastaDados = pastaDe(linha);
    }
    m_pastaEmail = primeiraLinha(arquivoPrograma(QString::fromLatin1(ArquivoEmail))).trimmed();

    ErroBanco erro = m_banco.abre(m_arquivoBanco);
    if (erro.ok())
        erro = Esquema::atualiza(m_banco);
    if (erro) {
        m_banco.fecha();
        if (erro.descricao.isEmpty())
            erro.descricao = QStringLiteral("Não foi possível abrir o banco de dados.");
        m_erros.TrataErro(QStringLiteral("modPublic - AbriConexão"), erro);
        return false;
    }
    m_erros.defineArquivoLog(arquivoLog());
    return true;
}

} // namespace quelta
