#include "data/Instalacao.h"

#include "data/Ambiente.h"
#include "data/Banco.h"
#include "data/Demo.h"
#include "data/Esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace quelta::Instalacao {

namespace {

ErroBanco falha(const QString& texto)
{
    return ErroBanco::generico(texto);
}

ErroBanco gravaArquivo(const QString& arquivo, const QByteArray& conteudo)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size() || !f.commit())
        return falha(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, f.errorString()));
    return {};
}

void apagaBanco(const QString& arquivo)
{
    for (const char* sufixo : {"", "-wal", "-shm", "-journal"})
        QFile::remove(arquivo + QLatin1String(sufixo));
}

ErroBanco preencheBanco(const Banco& banco, bool demo)
{
    if (ErroBanco e = Esquema::cria(banco))
        return e;
    return demo ? Demo::carrega(banco) : Demo::carregaTabelas(banco, Demo::tabelasNacionais());
}

} // namespace

ErroBanco criaPasta(const QString& pastaInformada, bool demo, QString* arquivoBanco)
{
    if (pastaInformada.trimmed().isEmpty())
        return falha(QStringLiteral("Informe a pasta do programa."));
    const QString pasta = QDir::cleanPath(QDir(pastaInformada).absolutePath());
    if (QFileInfo(pasta).exists() && !QFileInfo(pasta).isDir())
        return falha(QStringLiteral("%1 não é uma pasta.").arg(pasta));
    if (!QDir().mkpath(pasta))
        return falha(QStringLiteral("Não foi possível criar a pasta do programa %1.").arg(pasta));
    {
        // Asking the file system is the only reliable test (permissions, read-only mounts, root).
        QTemporaryFile teste(pasta + QStringLiteral("/.quelta-teste-XXXXXX"));
        if (!teste.open())
            return falha(QStringLiteral("A pasta do programa %1 não permite gravação.").arg(pasta));
    }

    const QString ini = pasta + QLatin1Char('/') + QString::fromLatin1(Ambiente::ArquivoConfiguracao);
    if (QFileInfo::exists(ini))
        return falha(QStringLiteral("Já existe uma instalação em %1 (%2); nada foi alterado.")
                         .arg(pasta, QString::fromLatin1(Ambiente::ArquivoConfiguracao)));
    const QString dados = pasta + QStringLiteral("/dados");
    const QString banco = dados + QLatin1Char('/') + QString::fromLatin1(Ambiente::ArquivoBancoPadrao);
    if (QFileInfo::exists(banco))
        return falha(QStringLiteral("Já existe um banco de dados em %1; nada foi alterado.").arg(banco));
    if (!QDir().mkpath(dados))
        return falha(QStringLiteral("Não foi possível criar a pasta de dados %1.").arg(dados));
    const QString correio = pasta + QStringLiteral("/correio");
    if (!QDir().mkpath(correio))
        return falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(correio));

    ErroBanco erro;
    {
        Banco b;
        erro = b.abre(banco, true);
        if (erro.ok())
            erro = preencheBanco(b, demo);
        b.fecha();
    }
    if (erro.ok() && demo)
        erro = gravaArquivo(pasta + QStringLiteral("/DEMO.BIL"), Demo::arquivoColeta());
    if (erro.ok())
        erro = gravaArquivo(pasta + QLatin1Char('/') + QString::fromLatin1(Ambiente::ArquivoEmail),
                            correio.toUtf8() + '\n');
    // The PABX models go beside the settings file, where the layout window looks for them.
    if (erro.ok()) {
        const QDir modelos(QStringLiteral(":/modelos"));
        for (const QString& nome : modelos.entryList(QDir::Files)) {
            QFile f(modelos.filePath(nome));
            if (!QFileInfo::exists(pasta + QLatin1Char('/') + nome) && f.open(QIODevice::ReadOnly))
                erro = gravaArquivo(pasta + QLatin1Char('/') + nome, f.readAll());
            if (erro)
                break;
        }
    }
    // The settings file comes last: a folder without it is not an installation yet.
    if (erro.ok())
        erro = gravaArquivo(ini, banco.toUtf8() + '\n');
    if (erro) {
        apagaBanco(banco);
        return erro;
    }
    if (arquivoBanco)
        *arquivoBanco = banco;
    return {};
}

} // namespace quelta::Instalacao
