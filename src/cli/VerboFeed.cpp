#include "capture/ReproducaoIdc.h"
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

// Calls still refused at the end: waits, then says how many were not stored.
bool esvaziaFila(captura::FilaGravacao& fila, QTextStream& erro)
{
    if (!fila.conclui()) {
        erro << "aviso: banco de dados ocupado, aguardando para gravar " << fila.pendentes() << " chamadas...\n";
        fila.esvazia(SegundosEspera);
    }
    if (fila.pendentes() > 0) {
        erro << "erro: " << fila.pendentes() << " chamadas não puderam ser gravadas: " << fila.ultimoErro() << "\n";
        return false;
    }
    return true;
}

// The caller-ID unit's traffic replayed: each reception at its own moment,
// one caller-ID tick per reception, on a clock set to that moment.
int feedIdc(Sessao& sessao, const QString& caminho)
{
    QTextStream erro(stderr);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        erro << "erro: " << caminho << ": " << arquivo.errorString() << "\n";
        return 1;
    }
    QList<captura::RecepcaoIdc> recepcoes;
    QStringList falhas;
    if (!captura::leRecepcoesIdc(arquivo, &recepcoes, &falhas)) {
        for (const QString& f : falhas)
            erro << caminho << ": " << f << "\n";
        return SaidaUso;
    }

    Ambiente& amb = sessao.ambiente();
    captura::FilaGravacao fila(amb.banco(), &amb.erros());
    // The rows are the same as live; the commits are grouped.
    fila.defineLote(5000);
    if (ErroBanco e = captura::reproduzRecepcoesIdc(amb, recepcoes, fila)) {
        erro << "erro: " << e.descricao << "\n";
        return 1;
    }
    const bool ok = esvaziaFila(fila, erro);
    QTextStream(stdout) << recepcoes.size() << " receptions, " << fila.gravadas() << " calls stored\n";
    return ok ? 0 : 1;
}

int feed(const QStringList& argumentos)
{
    QStringList args = argumentos;
    const bool lote = tiraFlag(args, QStringLiteral("--bulk"));
    const bool idc = tiraFlag(args, QStringLiteral("--idc"));
    Sessao sessao;
    if (!sessao.abre(args))
        return 1;
    QTextStream erro(stderr);
    if (idc) {
        if (lote || args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
            erro << "uso: quelta-cli feed --idc --home PASTA ARQUIVO\n";
            return SaidaUso;
        }
        return feedIdc(sessao, args.first());
    }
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
       QStringLiteral("feed --home PASTA [--bulk] ARQUIVO   alimenta a captura com um arquivo de bilhetes\n"
                      "  feed --idc --home PASTA ARQUIVO    reproduz recepções do identificador de chamadas"),
       &feed});

} // namespace

} // namespace quelta::cli
