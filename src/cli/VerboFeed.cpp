#include "capture/SessaoCaptura.h"
#include "cli/Sessao.h"
#include "cli/Verbos.h"

#include <QFile>
#include <QSettings>
#include <QTextStream>

namespace quelta::cli {

namespace {

// Calls still refused by the database at the end are retried for this long
// before the verb gives up and says so.
constexpr int SegundosEspera = 30;

int feed(const QStringList& argumentos)
{
    QStringList args = argumentos;
    const bool lote = tiraFlag(args, QStringLiteral("--bulk"));
    Sessao sessao;
    if (!sessao.abre(args))
        return 1;
    QTextStream erro(stderr);
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        erro << "uso: quelta-cli feed --home PASTA [--bulk] ARQUIVO\n";
        return SaidaUso;
    }
    QFile arquivo(args.first());
    if (!arquivo.open(QIODevice::ReadOnly)) {
        erro << "erro: " << args.first() << ": " << arquivo.errorString() << "\n";
        return 1;
    }

    Ambiente& amb = sessao.ambiente();
    QSettings settings;
    captura::BarraStatusMemoria barra;
    captura::SessaoCaptura captura(amb, settings, barra);
    if (ErroBanco e = captura.recarregaLayout()) {
        erro << "erro: " << e.descricao << "\n";
        return 1;
    }
    // Nobody watches a back-load: its lines would only pile up in memory.
    captura.gravador().definePainel(nullptr);
    captura.fila().defineLote(lote ? 5000 : 0);
    if (QString e = captura.log().abre(); !e.isEmpty())
        erro << "aviso: " << captura.log().caminho() << ": " << e << "\n";

    qint64 linhas = 0;
    QByteArray linha;
    const char final1 = char(captura.config().caracterFinal1);
    const char final2 = char(captura.config().caracterFinal2);
    while (!arquivo.atEnd()) {
        // One line with its line end is one received chunk.
        linha = arquivo.readLine(1 << 20);
        if (linha.isEmpty())
            break;
        ++linhas;
        if (arquivo.atEnd() && !linha.endsWith(final1) && !linha.endsWith(final2)) {
            // The file is complete: its last line needs no further line to close it.
            linha += final1;
            if (final2 != final1)
                linha += final2;
        }
        captura.recepcao().recebePabx(linha);
    }
    if (!captura.fila().conclui()) {
        erro << "aviso: banco de dados ocupado, aguardando para gravar " << captura.fila().pendentes()
             << " chamadas...\n"
             << Qt::flush;
        captura.fila().esvazia(SegundosEspera);
    }
    const qint64 gravadas = captura.fila().gravadas();
    QTextStream(stdout) << linhas << " lines, " << gravadas << " stored, "
                        << (linhas - gravadas - captura.fila().pendentes()) << " dropped\n";
    if (captura.fila().pendentes() > 0) {
        erro << "erro: " << captura.fila().pendentes()
             << " chamadas não puderam ser gravadas: " << captura.fila().ultimoErro() << "\n";
        return 1;
    }
    return 0;
}

Registrador
    r({QStringLiteral("feed"),
       QStringLiteral("feed --home PASTA [--bulk] ARQUIVO   alimenta a captura com um arquivo de bilhetes"),
       &feed});

} // namespace

} // namespace quelta::cli
