/*
 * Prints a summary of a program folder: its paths, the company row, a row count for each table in
 * a fixed list, and the line count of DEMO.BIL when that file can be opened. The session opens the
 * folder from the arguments and must leave none unconsumed. Any database error goes to the
 * environment's error handler and ends the verb with 1.
 */
#include "cli/Sessao.h"
#include "cli/Verbos.h"

#include <QFile>
#include <QTextStream>

namespace quelta::cli {

namespace {

// A table name paired with the Portuguese label printed beside its count.
struct Contagem
{
    const char* tabela;
    const char* descricao;
};

// The tables a newcomer looks at first, in the order of the menus.
const Contagem Tabelas[] = {
    {"chamsai", "ligações de saída"},
    {"chament", "ligações de entrada"},
    {"tarsetor", "setores"},
    {"tarrams", "ramais"},
    {"tarlinha", "linhas"},
    {"tarusua", "usuários"},
    {"agenda", "agenda"},
    {"tarprest", "prestadoras"},
    {"tarlocal", "faixas locais"},
    {"tarhora", "faixas de DDD"},
    {"tarddi", "tarifas DDI"},
    {"tartaxas", "taxas"},
    {"tarlocs", "prefixos nacionais"},
    {"tareslr", "prefixos locais"},
    {"tarcddi", "prefixos internacionais"},
    {"tarespc", "números especiais"},
    {"tarnoml", "cidades"},
    {"tarfer", "feriados"},
};

int info(const QStringList& argumentos)
{
    QStringList args = argumentos;
    Sessao sessao;
    if (!sessao.abre(args))
        return 1;
    // Anything left in args after the session took its options is refused with the usage exit
    // code.
    if (!args.isEmpty()) {
        sessao.mensagens().mostra(QStringLiteral("argumento inesperado: %1").arg(args.first()),
                                  Mensagens::Icone::Erro);
        return SaidaUso;
    }
    Ambiente& a = sessao.ambiente();
    QTextStream out(stdout);
    out << "Pasta do programa: " << a.pastaPrograma() << "\n"
        << "Banco de dados:    " << a.arquivoBanco() << "\n"
        << "Pasta de dados:    " << a.pastaDados() << "\n"
        << "Pasta do correio:  " << (a.pastaEmail().isEmpty() ? QStringLiteral("(nenhuma)") : a.pastaEmail())
        << "\n";
    Registros empresa;
    if (ErroBanco e = a.banco().consulta(
            QStringLiteral("SELECT Razao, NUML, ESTADO, PRESTADORA_NACIONAL FROM empresa"), {}, &empresa)) {
        a.TrataErro(QStringLiteral("quelta-cli - info"), e);
        return 1;
    }
    // Only the first row is printed, its columns by position in the SELECT: 0 Razao, 1 NUML, 2
    // ESTADO, 3 PRESTADORA_NACIONAL. With an empty table the line is left out.
    if (!empresa.vazio())
        out << "Empresa:           " << empresa.valor(0, 0).toString() << " (localidade "
            << empresa.valor(0, 1).toString() << ", " << empresa.valor(0, 2).toString() << ", prestadora "
            << empresa.valor(0, 3).toString() << ")\n";
    out << "\nTabela          Registros\n";
    for (const Contagem& c : Tabelas) {
        QVariant n;
        const QString tabela = QString::fromLatin1(c.tabela);
        // The table name goes into the SQL text itself; it comes only from the fixed Tabelas list.
        if (ErroBanco e = a.banco().escalar(QStringLiteral("SELECT count(*) FROM %1").arg(tabela), {}, &n)) {
            a.TrataErro(QStringLiteral("quelta-cli - info"), e);
            return 1;
        }
        // Name padded to 16 columns on the left, count right-aligned in 9, so the columns line up
        // under the header.
        out << tabela.leftJustified(16) << QString::number(n.toLongLong()).rightJustified(9) << "  "
            << QString::fromUtf8(c.descricao) << "\n";
    }
    QFile coleta(a.arquivoPrograma(QStringLiteral("DEMO.BIL")));
    // A missing or unreadable DEMO.BIL just leaves the section out. Counting '\n' misses a last
    // line that has no line end.
    if (coleta.open(QIODevice::ReadOnly))
        out << "\nArquivo de coleta DEMO.BIL: " << coleta.readAll().count('\n') << " linhas\n";
    return 0;
}

const Registrador registro(
    {QStringLiteral("info"),
     QStringLiteral("info [--home PASTA]          mostra a pasta, o banco e as contagens das tabelas"),
     &info});

} // namespace

} // namespace quelta::cli
