/*
 * Creates a new program folder and its database, either in a file or in the PostgreSQL database
 * named by --database, optionally with demonstration data. Every argument is parsed before
 * anything is written. Then the folder is created, the backup templates installed, and a summary
 * printed telling the user what comes next.
 */
#include "cli/Sessao.h"
#include "cli/Verbos.h"
#include "data/Ambiente.h"
#include "data/Instalacao.h"
#include "utilities/ArquivosBackup.h"

#include <QTextStream>

namespace quelta::cli {

namespace {

int init(const QStringList& argumentos)
{
    QStringList args = argumentos;
    // Messages go straight to MensagensCli: no Sessao is opened, since the folder does not exist
    // yet.
    MensagensCli mensagens;
    QString home;
    if (!tiraOpcao(args, QStringLiteral("--home"), &home)) {
        mensagens.mostra(QStringLiteral("--home exige uma pasta."), Mensagens::Icone::Erro);
        return SaidaUso;
    }
    QString endereco;
    if (!tiraOpcao(args, QStringLiteral("--database"), &endereco)) {
        mensagens.mostra(QStringLiteral("--database exige um endereço (postgresql://usuario@servidor/banco)."),
                         Mensagens::Icone::Erro);
        return SaidaUso;
    }
    const bool demo = tiraFlag(args, QStringLiteral("--demo"));
    if (!args.isEmpty()) {
        mensagens.mostra(QStringLiteral("argumento inesperado: %1").arg(args.first()),
                         Mensagens::Icone::Erro);
        return SaidaUso;
    }
    const QString pasta = Ambiente::escolhePasta(home);
    QString banco;
    // With no --database the file-backed overload is chosen; both report the database they created
    // through banco.
    const ErroBanco erro = endereco.isEmpty() ? Instalacao::criaPasta(pasta, demo, &banco)
                                              : Instalacao::criaPasta(pasta, demo, endereco, &banco);
    if (erro) {
        mensagens.mostra(erro.descricao, Mensagens::Icone::Erro);
        return 1;
    }
    // The backup window copies its empty files from here.
    if (const ErroBanco e = backup::instalaModelos(pasta))
        mensagens.mostra(e.descricao, Mensagens::Icone::Aviso);
    // A failure to install the backup templates was only a warning above, so the verb still
    // reports success.
    QTextStream out(stdout);
    out << "Pasta do programa criada: " << pasta << "\n"
        << "Banco de dados: " << banco << "\n"
        << "Nenhum usuário cadastrado: o primeiro acesso ao programa cria o usuário de nível 0.\n";
    // The demo hint prints the exact feed command for DEMO.IDC inside the new folder.
    if (demo)
        out << "Dados de demonstração carregados; arquivo de coleta DEMO.BIL na pasta do programa.\n"
            << "Tráfego do identificador de chamadas: quelta-cli feed --idc --home " << pasta << " " << pasta
            << "/DEMO.IDC\n";
    else
        out << "Área da empresa ainda não gerada: o programa abre o Gerador de Área no primeiro início "
               "(ou use quelta-cli generate-area).\n";
    return 0;
}

const Registrador registro(
    {QStringLiteral("init"),
     QStringLiteral("init --home PASTA [--database URI] [--demo]   cria uma pasta do programa e o banco de dados"
                    " (num arquivo, ou no banco PostgreSQL vazio do URI)"),
     &init});

} // namespace

} // namespace quelta::cli
