/*
 * Sets up a new program folder with its database and files, or points an existing folder at
 * another database. cria() validates the folder and refuses one that already has a settings file.
 * It then creates the dados and correio folders and builds the database through Esquema::cria plus
 * demo or national data. Next come the demo collection files, report definitions, mail file and
 * PABX models, with the settings file written last. On a server the transaction is committed only
 * after the files are written; on SQLite the database file is closed before the files and removed
 * again if anything fails.
 */
#include "data/Instalacao.h"

#include "data/Ambiente.h"
#include "data/Banco.h"
#include "data/Demo.h"
#include "data/EnderecoBanco.h"
#include "data/Esquema.h"
#include "reports/DefinicoesPadrao.h"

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

// QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed write
// leaves any earlier file as it was.
ErroBanco gravaArquivo(const QString& arquivo, const QByteArray& conteudo)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size() || !f.commit())
        return falha(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, f.errorString()));
    return {};
}

// Removes the SQLite file together with its write-ahead, shared-memory and journal companions; any
// that are absent are simply not removed.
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

// A server database is taken only when it holds nothing at all.
ErroBanco confereVazio(const Banco& banco)
{
    bool vazio = false;
    if (ErroBanco e = Esquema::vazio(banco, &vazio))
        return e;
    if (vazio)
        return {};
    // The database is not empty, and a positive version means it is a Quelta database, so the
    // message says so; anything else gets the generic refusal.
    if (Esquema::versao(banco) > 0)
        return falha(QStringLiteral("Já existe um banco de dados do Quelta em %1; nada foi alterado.")
                         .arg(banco.arquivo()));
    return falha(QStringLiteral("O banco de dados %1 não está vazio; nada foi alterado.").arg(banco.arquivo()));
}

// Each step runs only while erro is ok, so the first failure stops the rest and is the one
// returned.
ErroBanco criaArquivos(const QString& pasta, bool demo, const QString& correio)
{
    ErroBanco erro;
    if (demo)
        erro = gravaArquivo(pasta + QStringLiteral("/DEMO.BIL"), Demo::arquivoColeta());
    if (demo && erro.ok())
        erro = gravaArquivo(pasta + QStringLiteral("/DEMO.IDC"), Demo::arquivoIdc());
    if (erro.ok()) {
        const QString dados = pasta + QStringLiteral("/dados");
        const QStringList faltam = relatorios::DefinicoesPadrao::nomes();
        // instala must return as many entries as there are default report names, otherwise this
        // counts as a failure.
        if (relatorios::DefinicoesPadrao::instala(dados).size() != faltam.size())
            erro = falha(QStringLiteral("Não foi possível gravar os relatórios em %1.").arg(dados));
    }
    if (erro.ok())
        erro = gravaArquivo(pasta + QLatin1Char('/') + QString::fromLatin1(Ambiente::ArquivoEmail),
                            correio.toUtf8() + '\n');
    // The PABX models go beside the settings file, where the layout window looks for them.
    if (erro.ok()) {
        const QDir modelos(QStringLiteral(":/modelos"));
        for (const QString& nome : modelos.entryList(QDir::Files)) {
            QFile f(modelos.filePath(nome));
            // A model already in the folder is kept as it is, and a resource that cannot be opened
            // is skipped without an error.
            if (!QFileInfo::exists(pasta + QLatin1Char('/') + nome) && f.open(QIODevice::ReadOnly))
                erro = gravaArquivo(pasta + QLatin1Char('/') + nome, f.readAll());
            if (erro)
                break;
        }
    }
    return erro;
}

ErroBanco cria(const QString& pastaInformada, bool demo, const QString& endereco, QString* arquivoBanco)
{
    if (pastaInformada.trimmed().isEmpty())
        return falha(QStringLiteral("Informe a pasta do programa."));
    const bool servidor = !endereco.isEmpty();
    if (servidor) {
        EnderecoBanco e;
        QString motivo;
        if (!EnderecoBanco::le(endereco, &e, &motivo))
            return falha(motivo);
        // le() accepts any non-URI text as a file path, so this separate check rejects an address
        // without a postgres scheme.
        if (!e.servidor())
            return falha(QStringLiteral("%1 não é um endereço PostgreSQL (postgresql://usuario@servidor/banco).")
                             .arg(endereco));
    }
    // A relative folder is resolved against the current directory and normalised, so messages and
    // the settings file show the full path.
    const QString pasta = QDir::cleanPath(QDir(pastaInformada).absolutePath());
    if (QFileInfo(pasta).exists() && !QFileInfo(pasta).isDir())
        return falha(QStringLiteral("%1 não é uma pasta.").arg(pasta));
    if (!QDir().mkpath(pasta))
        return falha(QStringLiteral("Não foi possível criar a pasta do programa %1.").arg(pasta));
    {
        // Asking the file system is the only reliable test (permissions, read-only mounts, root).
        QTemporaryFile teste(pasta + QStringLiteral("/.quelta-teste-XXXXXX"));
        // The test file is removed when it leaves this scope.
        if (!teste.open())
            return falha(QStringLiteral("A pasta do programa %1 não permite gravação.").arg(pasta));
    }

    const QString ini = pasta + QLatin1Char('/') + QString::fromLatin1(Ambiente::ArquivoConfiguracao);
    if (QFileInfo::exists(ini))
        return falha(QStringLiteral("Já existe uma instalação em %1 (%2); nada foi alterado.")
                         .arg(pasta, QString::fromLatin1(Ambiente::ArquivoConfiguracao)));
    const QString dados = pasta + QStringLiteral("/dados");
    // This text, either the trimmed URI or the SQLite file path, is what the settings file will
    // hold.
    const QString banco =
        servidor ? endereco.trimmed() : dados + QLatin1Char('/') + QString::fromLatin1(Ambiente::ArquivoBancoPadrao);
    // Only a file can be checked by its existence; a server database is checked by confereVazio
    // after connecting.
    if (!servidor && QFileInfo::exists(banco))
        return falha(QStringLiteral("Já existe um banco de dados em %1; nada foi alterado.").arg(banco));
    if (!QDir().mkpath(dados))
        return falha(QStringLiteral("Não foi possível criar a pasta de dados %1.").arg(dados));
    const QString correio = pasta + QStringLiteral("/correio");
    if (!QDir().mkpath(correio))
        return falha(QStringLiteral("Não foi possível criar a pasta %1.").arg(correio));

    ErroBanco erro;
    if (servidor) {
        // The schema and the files come together: the database's transaction is
        // committed only once the files are written, so a failure leaves the
        // database as empty as it was.
        Banco b;
        erro = b.abre(banco);
        if (erro.ok())
            erro = confereVazio(b);
        if (erro)
            return erro;
        Transacao t(b);
        erro = preencheBanco(b, demo);
        if (erro.ok())
            erro = criaArquivos(pasta, demo, correio);
        if (erro.ok())
            erro = t.confirma();
    } else {
        {
            Banco b;
            erro = b.abre(banco, true);
            if (erro.ok())
                erro = preencheBanco(b, demo);
            // Closed before the other files are written and before apagaBanco may remove it.
            b.fecha();
        }
        if (erro.ok())
            erro = criaArquivos(pasta, demo, correio);
    }
    // The settings file comes last: a folder without it is not an installation yet.
    if (erro.ok())
        erro = gravaArquivo(ini, banco.toUtf8() + '\n');
    // Only the SQLite file is removed on failure; folders and files already written stay behind.
    if (erro) {
        if (!servidor)
            apagaBanco(banco);
        return erro;
    }
    if (arquivoBanco)
        *arquivoBanco = banco;
    return {};
}

} // namespace

ErroBanco criaPasta(const QString& pasta, bool demo, QString* arquivoBanco)
{
    return cria(pasta, demo, QString(), arquivoBanco);
}

ErroBanco criaPasta(const QString& pasta, bool demo, const QString& endereco, QString* arquivoBanco)
{
    if (endereco.trimmed().isEmpty())
        return falha(QStringLiteral("Informe o endereço do banco de dados."));
    return cria(pasta, demo, endereco, arquivoBanco);
}

// Replaces the database address on the first line of the settings file and writes the file back
// through gravaArquivo.
ErroBanco apontaBanco(const QString& pasta, const QString& endereco)
{
    const QString ini = QDir(pasta).filePath(QString::fromLatin1(Ambiente::ArquivoConfiguracao));
    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly))
        return falha(QStringLiteral("Não foi possível ler %1: %2").arg(ini, f.errorString()));
    QByteArray conteudo = f.readAll();
    f.close();
    // Only the first line changes; its line end and whatever follows stay as they were.
    qsizetype fim = conteudo.indexOf('\n');
    // Example: "a.db\r\nX" gives fim 4, so the "\r\n" and the "X" line survive; a file with no
    // line break is replaced whole.
    if (fim < 0)
        fim = conteudo.size();
    else if (fim > 0 && conteudo.at(fim - 1) == '\r')
        --fim;
    // A leading UTF-8 byte-order mark stays in front of the new address.
    qsizetype inicio = conteudo.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    conteudo.replace(inicio, fim - inicio, endereco.toUtf8());
    // A file that had no line break gets one at the end, as cria() writes it.
    if (!conteudo.contains('\n'))
        conteudo += '\n';
    return gravaArquivo(ini, conteudo);
}

} // namespace quelta::Instalacao
