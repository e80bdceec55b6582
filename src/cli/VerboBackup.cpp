// quelta-cli backup: the "Backup Arquivos" window from the command line. The
// options are the user's answers: the folder is created when missing and the
// backed-up calls leave the database only with --delete-backed-up.

#include "cli/DataComando.h"
#include "cli/Sessao.h"
#include "cli/Verbos.h"
#include "data/Ambiente.h"
#include "data/Valores.h"
#include "utilities/Backup.h"

#include <QDir>
#include <QTextStream>

namespace quelta::cli {
namespace {

const char* const Uso =
    "backup --home DIR --folder PASTA [--start DATA --end DATA] [--calls-out] [--calls-in] "
    "[--departments] [--extensions] [--delete-backed-up]";

int usoErrado(const QString& motivo)
{
    QTextStream(stderr)
        << "quelta-cli backup: " << motivo << "\n"
        << "uso: quelta-cli " << Uso << "\n"
        << "  DATA dd/mm/aaaa, dd/mm/aa ou aaaa-mm-dd; sem datas, todas as chamadas;\n"
        << "  sem --calls-out, --calls-in, --departments ou --extensions, os quatro arquivos.\n";
    return SaidaUso;
}

// Questions are answered by the options; everything shown goes on to the terminal.
class MensagensOpcoes : public Mensagens
{
public:
    // Forwards every shown message to the terminal and answers yes to every question. The backup's
    // prompts are thus accepted, while the options alone decide what runs.
    explicit MensagensOpcoes(Mensagens& saida) : m_saida(saida) {}
    void mostra(const QString& texto, Icone icone, const QString& titulo) override
    {
        m_saida.mostra(texto, icone, titulo);
    }
    bool pergunta(const QString&, const QString&) override { return true; }

private:
    Mensagens& m_saida;
};

int executa(const QStringList& argumentosOriginais)
{
    // `argumentos` keeps every word for Sessao::abre, which removes only --home. `resto` loses
    // each recognised option so that leftovers can be reported.
    QStringList argumentos = argumentosOriginais;
    QStringList resto = argumentos;
    QString home, pasta, inicio, fim;
    if (!tiraOpcao(resto, QStringLiteral("--home"), &home) ||
        !tiraOpcao(resto, QStringLiteral("--folder"), &pasta) ||
        !tiraOpcao(resto, QStringLiteral("--start"), &inicio) ||
        !tiraOpcao(resto, QStringLiteral("--end"), &fim))
        return usoErrado(QStringLiteral("opção sem valor"));
    using backup::Tipo;
    backup::Pedido pedido;
    // A file is marked only when its flag is given; the loop below widens an empty choice to all
    // four.
    pedido.filtro(Tipo::Saida).marcado = tiraFlag(resto, QStringLiteral("--calls-out"));
    pedido.filtro(Tipo::Entrada).marcado = tiraFlag(resto, QStringLiteral("--calls-in"));
    pedido.filtro(Tipo::Setores).marcado = tiraFlag(resto, QStringLiteral("--departments"));
    pedido.filtro(Tipo::Ramais).marcado = tiraFlag(resto, QStringLiteral("--extensions"));
    const bool apaga = tiraFlag(resto, QStringLiteral("--delete-backed-up"));
    if (!resto.isEmpty())
        return usoErrado(QStringLiteral("argumento inesperado: %1").arg(resto.first()));
    if (pasta.trimmed().isEmpty())
        return usoErrado(QStringLiteral("--folder exige uma pasta"));
    // A single date is a usage error: both or neither.
    if (inicio.isEmpty() != fim.isEmpty())
        return usoErrado(QStringLiteral("--start e --end vão juntas"));
    std::optional<QDate> de, ate;
    if (!inicio.isEmpty()) {
        de = LeDataComando(inicio);
        ate = LeDataComando(fim);
        // LeDataComando's result is checked with isValid, so unparseable text is reported here
        // with the value the user typed.
        if (!de->isValid())
            return usoErrado(QStringLiteral("data inicial inválida: %1").arg(inicio));
        if (!ate->isValid())
            return usoErrado(QStringLiteral("data final inválida: %1").arg(fim));
        if (*de > *ate)
            return usoErrado(QStringLiteral("a data inicial é posterior à final"));
    }
    // `algum` is true when any file flag was given. When none was, every filter is marked below:
    // "--calls-in" alone marks only Entrada, and no flag marks all four.
    bool algum = false;
    for (const backup::Filtro& f : pedido.filtros)
        algum = algum || f.marcado;
    for (Tipo t : backup::Tipos) {
        backup::Filtro& f = pedido.filtro(t);
        f.marcado = f.marcado || !algum;
        // The period and the deletion apply only to the call files; the department and extension
        // files carry no dates.
        if (backup::ehChamada(t)) {
            f.dataInicio = de;
            f.dataFim = ate;
            f.apagaProducao = apaga;
        }
    }
    // Example: "--departments --delete-backed-up" marks no call file and is refused. With no file
    // flags every file is marked, so deletion is allowed.
    if (apaga && !pedido.filtro(Tipo::Saida).marcado && !pedido.filtro(Tipo::Entrada).marcado)
        return usoErrado(QStringLiteral("--delete-backed-up vale só para chamadas"));

    Sessao sessao;
    if (!sessao.abre(argumentos))
        return 1;
    backup::Backup b(sessao.ambiente());
    // The folder is normalised by the backup before execution, and the normalised path is also
    // used for the report lines below.
    pedido.pasta = b.normalizaPasta(pasta);
    MensagensOpcoes mensagens(sessao.mensagens());
    const backup::Resultado r = b.executa(pedido, mensagens);
    // Any end other than Concluido gives 1; the reason was already shown through `mensagens`.
    if (r.fim != backup::Resultado::Fim::Concluido)
        return 1;
    QTextStream out(stdout);
    // One line per marked file: its path, a tab, the lines written and, when deletion was asked,
    // the rows deleted.
    for (Tipo t : backup::Tipos) {
        if (!pedido.filtro(t).marcado)
            continue;
        out << QDir(pedido.pasta).filePath(QString::fromLatin1(backup::arquivo(t).nome)) << '\t'
            << r.gravadas[size_t(t)] << " linha(s) gravada(s)";
        if (pedido.filtro(t).apagaProducao)
            out << ", " << r.apagadas[size_t(t)] << " apagada(s) do banco de dados";
        out << '\n';
    }
    return 0;
}

Registrador registro({QStringLiteral("backup"), QString::fromLatin1(Uso), &executa});

} // namespace
} // namespace quelta::cli
