/*
 * Moves a program folder's database into an empty PostgreSQL database and switches the folder to
 * use it. Migracao::migraPasta does the copy and calls back once per table with its row count and
 * sums. These are printed and flushed at once, so progress shows during a long copy. On failure
 * the user is told that the folder still uses its previous database.
 */
#include "cli/Sessao.h"
#include "cli/Verbos.h"
#include "data/Ambiente.h"
#include "data/Migracao.h"

#include <QTextStream>

namespace quelta::cli {

namespace {

int migrate(const QStringList& argumentos)
{
    QStringList args = argumentos;
    MensagensCli mensagens;
    QString home;
    QString destino;
    // A missing or empty --to, an option without a value, or any leftover argument all get the
    // same usage line.
    if (!tiraOpcao(args, QStringLiteral("--home"), &home) || !tiraOpcao(args, QStringLiteral("--to"), &destino) ||
        destino.isEmpty() || !args.isEmpty()) {
        QTextStream(stderr) << "uso: quelta-cli migrate --home PASTA --to postgresql://usuario@servidor/banco\n";
        return SaidaUso;
    }
    const QString pasta = Ambiente::escolhePasta(home);
    QTextStream out(stdout);
    QList<Migracao::Conferencia> conferencia;
    QString antigo;
    const ErroBanco e = Migracao::migraPasta(pasta, destino, &conferencia, &antigo, [&](const auto& c) {
        // Each checked table: name padded to 16 columns, rows right-aligned in 9, then any sums
        // from the check.
        out << c.tabela.leftJustified(16) << QString::number(c.linhas).rightJustified(9);
        if (!c.somas.isEmpty())
            out << "  " << c.somas.join(QStringLiteral("  "));
        out << "\n";
        out.flush();
    });
    if (e) {
        mensagens.mostra(e.descricao, Mensagens::Icone::Erro);
        mensagens.mostra(QStringLiteral("A pasta continua com o banco de dados de antes."),
                         Mensagens::Icone::Erro);
        return 1;
    }
    out << "\nContagens e somas conferidas em todas as tabelas.\n"
        << "bilvora.ini agora aponta para " << destino.trimmed() << "\n"
        << "O arquivo anterior ficou intacto em " << antigo << "\n";
    return 0;
}

const Registrador registro(
    {QStringLiteral("migrate"),
     QStringLiteral("migrate --home PASTA --to URI   copia o banco de dados da pasta para um banco PostgreSQL vazio"
                    " e passa a usá-lo"),
     &migrate});

} // namespace

} // namespace quelta::cli
