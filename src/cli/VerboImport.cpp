// quelta-cli import: the "Importa Base de Dados Versão anterior" window from
// the command line, printing per file how many rows went in and how many were
// skipped, and why.

#include "cli/DataComando.h"
#include "cli/Sessao.h"
#include "cli/Verbos.h"
#include "data/Ambiente.h"
#include "utilities/ImportaDados.h"

#include <QFileInfo>
#include <QTextStream>

namespace quelta::cli {
namespace {

// Usage synopsis shared by the error message and the registry entry, so both show the same text.
const char* const Uso =
    "import --home DIR [--calls-out ARQUIVO] [--calls-in ARQUIVO] [--departments ARQUIVO] "
    "[--extensions ARQUIVO] [--start DATA --end DATA] [--replace-calls]";

// Prints the reason, the synopsis and the notes on file and date formats to standard error. It
// returns SaidaUso so every parse failure ends the verb with the usage exit code.
int usoErrado(const QString& motivo)
{
    QTextStream(stderr) << "quelta-cli import: " << motivo << "\n"
                        << "uso: quelta-cli " << Uso << "\n"
                        << "  ARQUIVO um .dbf de chamadas, setores ou ramais; DATA dd/mm/aaaa, dd/mm/aa ou\n"
                        << "  aaaa-mm-dd (só chamadas; sem datas, todas); --replace-calls esvazia a tabela\n"
                        << "  de chamadas antes de importar o arquivo dela.\n";
    return SaidaUso;
}

int executa(const QStringList& argumentosOriginais)
{
    using backup::Tipo;
    QStringList argumentos = argumentosOriginais;
    // resto is consumed by the parsing below, while argumentos stays whole because Sessao::abre
    // reads --home from it later.
    QStringList resto = argumentos;
    QString home, inicio, fim;
    backup::PedidoImportacao pedido;
    // Indexed by int(t) for each Tipo in backup::Tipos, so this order must match the enumeration,
    // as must nomes further down.
    const char* const opcoes[] = {"--calls-out", "--calls-in", "--departments", "--extensions"};
    // The && chain stops at the first option that tiraOpcao refuses (given without a value). The
    // loop below keeps ok false once it fails.
    bool ok = tiraOpcao(resto, QStringLiteral("--home"), &home) &&
              tiraOpcao(resto, QStringLiteral("--start"), &inicio) &&
              tiraOpcao(resto, QStringLiteral("--end"), &fim);
    for (Tipo t : backup::Tipos)
        ok = ok && tiraOpcao(resto, QString::fromLatin1(opcoes[int(t)]), &pedido.arquivos[size_t(t)]);
    if (!ok)
        return usoErrado(QStringLiteral("opção sem valor"));
    const bool substitui = tiraFlag(resto, QStringLiteral("--replace-calls"));
    if (!resto.isEmpty())
        return usoErrado(QStringLiteral("argumento inesperado: %1").arg(resto.first()));
    // At least one of the four file options must name a file; --start, --end and --replace-calls
    // alone import nothing.
    bool algum = false;
    for (const QString& a : pedido.arquivos)
        algum = algum || !a.isEmpty();
    if (!algum)
        return usoErrado(QStringLiteral("Informar ao menos um arquivo para importação"));
    // The dates come both or neither; with neither, pedido keeps its default range, which the
    // usage text calls all calls.
    if (inicio.isEmpty() != fim.isEmpty())
        return usoErrado(QStringLiteral("--start e --end vão juntas"));
    if (!inicio.isEmpty()) {
        const QDate de = LeDataComando(inicio), ate = LeDataComando(fim);
        if (!de.isValid())
            return usoErrado(QStringLiteral("data inicial inválida: %1").arg(inicio));
        if (!ate.isValid())
            return usoErrado(QStringLiteral("data final inválida: %1").arg(fim));
        if (de > ate)
            return usoErrado(QStringLiteral("a data inicial é posterior à final"));
        // Both members of each pair receive the same value; apagaAntes below is filled the same
        // way from --replace-calls.
        pedido.inicio = {de, de};
        pedido.fim = {ate, ate};
    }
    pedido.apagaAntes = {substitui, substitui};
    // Every file is checked before anything is imported.
    for (Tipo t : backup::Tipos) {
        QString& a = pedido.arquivos[size_t(t)];
        if (a.isEmpty())
            continue;
        const QFileInfo info(a);
        if (!info.isFile()) {
            QTextStream(stderr) << "quelta-cli import: arquivo não encontrado: " << a << "\n";
            return 1;
        }
        // The path is made absolute before tipoValido splits it into folder and file name.
        a = info.absoluteFilePath();
        // A file of the wrong kind stops the verb here, before the folder is opened, so no other
        // file gets imported either.
        if (!backup::ImportaDados::tipoValido(info.absolutePath(), info.fileName(), t)) {
            QTextStream(stderr) << "quelta-cli import: " << a << ": "
                                << backup::ImportaDados::mensagemTipoErrado(t) << "\n";
            return 1;
        }
    }

    // The folder is opened only after every argument and file passed, so bad input never touches
    // the database.
    Sessao sessao;
    if (!sessao.abre(argumentos))
        return 1;
    backup::ImportaDados importa(sessao.ambiente());
    int codigo = 0;
    QTextStream out(stdout);
    const char* const nomes[] = {"chamsai", "chament", "tarsetor", "tarrams"};
    for (Tipo t : backup::Tipos) {
        if (pedido.arquivos[size_t(t)].isEmpty())
            continue;
        // A file that fails sets the exit code to 1 but does not stop the remaining files from
        // being imported.
        const backup::ContagemImportacao c = importa.importaArquivo(pedido, t);
        out << c.arquivo << '\t' << nomes[int(t)] << '\t';
        if (!c.erro.isEmpty()) {
            out << "não importado: " << c.erro << '\n';
            codigo = 1;
            continue;
        }
        // Skipped rows are split into duplicates of an existing key and rows with an invalid
        // value, printed only when some were skipped.
        out << c.importadas << " importada(s), " << c.ignoradas() << " ignorada(s)";
        if (c.ignoradas() > 0)
            out << " (" << c.duplicadas << " chave já cadastrada, " << c.invalidas << " valor inválido)";
        out << '\n';
    }
    // 0 only when every requested file was imported without error.
    return codigo;
}

Registrador registro({QStringLiteral("import"), QString::fromLatin1(Uso), &executa});

} // namespace
} // namespace quelta::cli
