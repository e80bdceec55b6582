// Time to load a national-prefix package (tarlocs.DBF) of a real installation's
// size into a database that already holds one: the tick that finds the
// package stable checks it, replaces every row in one transaction and deletes
// the file. The database file lives on disk with the program's own settings.

#include "data/Banco.h"
#include "data/Dbase.h"
#include "data/Esquema.h"
#include "data/TrataErro.h"
#include "tariff/PacotesReferencia.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quelta;

namespace {

class MensagensMudas : public Mensagens
{
public:
    void mostra(const QString&, Icone, const QString&) override { ++mostradas; }
    bool pergunta(const QString&, const QString&) override { return false; }
    int mostradas = 0;
};

// Keys of area code + exchange, as a national table has them.
void escrevePacote(const QString& caminho, int linhas)
{
    TabelaDbase t;
    TabelaDbase::cria(caminho,
                      {{QStringLiteral("CHAVE"), 'C', 8, 0},
                       {QStringLiteral("DEGRAU"), 'N', 2, 0},
                       {QStringLiteral("NUML"), 'N', 5, 0},
                       {QStringLiteral("AREA"), 'C', 4, 0}},
                      &t);
    for (int i = 0; i < linhas; ++i) {
        const int ddd = 11 + i % 89;
        const int estacao = 2000 + i / 89;
        t.acrescenta(
            {QStringLiteral("%1%2").arg(ddd).arg(estacao), 1 + i % 4, 100 + i % 5000, QString::number(ddd)});
    }
}

void BM_CargaTarlocs(benchmark::State& estado)
{
    const int n = int(estado.range(0));
    QTemporaryDir fonte;
    const QString modelo = fonte.filePath(QStringLiteral("modelo.dbf"));
    escrevePacote(modelo, n);
    for (auto _ : estado) {
        estado.PauseTiming();
        QTemporaryDir pasta;
        Banco banco;
        banco.abre(pasta.filePath(QStringLiteral("Bilvora.mdb")), true);
        Esquema::cria(banco);
        MensagensMudas mensagens;
        RelatorErros erros(mensagens, QString());
        PacotesReferencia pacotes(banco, erros, pasta.path());
        // A table full already: the old rows go in the same transaction.
        QFile::copy(modelo, pasta.filePath(QStringLiteral("tarlocs.DBF")));
        pacotes.verifica();
        pacotes.verifica();
        QFile::copy(modelo, pasta.filePath(QStringLiteral("tarlocs.DBF")));
        pacotes.verifica(); // the first sight of the new package only notes it
        estado.ResumeTiming();

        const QList<ResultadoPacote> r = pacotes.verifica();

        estado.PauseTiming();
        if (r.size() != 1 || r.first().situacao != ResultadoPacote::Situacao::Carregado ||
            r.first().linhas != n)
            estado.SkipWithError("pacote não carregado");
        estado.ResumeTiming();
    }
    estado.SetItemsProcessed(estado.iterations() * n);
    estado.counters["linhas/s"] =
        benchmark::Counter(double(n) * double(estado.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_CargaTarlocs)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
