// Throughput of the capture path fed from a file, as `quelta-cli feed` runs
// it: receive path, assembler, tariff engine, recorder and storage, on the
// demonstration data set and its record layout.
#include "capture/SessaoCaptura.h"
#include "data/Ambiente.h"
#include "data/Demo.h"
#include "data/Esquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace quelta;

namespace {

class MensagensMudas : public Mensagens
{
public:
    void mostra(const QString&, Icone, const QString&) override {}
    bool pergunta(const QString&, const QString&) override { return false; }
};

// The record lines of the demonstration collection file.
QList<QByteArray> registrosDemo()
{
    QList<QByteArray> registros;
    for (QByteArray linha : Demo::arquivoColeta().split('\n')) {
        linha = linha.trimmed();
        if (linha.size() >= 58 && linha.at(2) == '/')
            registros << linha;
    }
    return registros;
}

// `n` records cycling through the demo ones, each at its own minute of its
// own day so every line is a distinct call.
QList<QByteArray> linhas(qint64 n)
{
    static const QList<QByteArray> base = registrosDemo();
    QList<QByteArray> saida;
    saida.reserve(n);
    for (qint64 i = 0; i < n; ++i) {
        QByteArray l = base.at(int(i % base.size()));
        const QDate dia = QDate(2026, 1, 1).addDays((i / 1440) % 365);
        l.replace(0, 8, dia.toString(QStringLiteral("dd/MM/yy")).toLatin1());
        l.replace(11, 5,
                  QTime(0, 0).addSecs(int(i % 1440) * 60).toString(QStringLiteral("HH:mm")).toLatin1());
        saida << l + "\r\n";
    }
    return saida;
}

long memoriaMaximaKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void alimenta(benchmark::State& estado, bool lote)
{
    const qint64 n = estado.range(0);
    const QList<QByteArray> entrada = linhas(n);
    for (auto _ : estado) {
        estado.PauseTiming();
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("Bilvora.mdb"));
        {
            Banco b;
            b.abre(arquivo, true);
            Esquema::cria(b);
            Demo::carrega(b);
        }
        QFile ini(pasta.filePath(QStringLiteral("bilvora.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(arquivo.toUtf8() + "\n");
        ini.close();
        MensagensMudas mensagens;
        Ambiente ambiente(pasta.path(), mensagens);
        ambiente.AbriConexao();
        QSettings settings(pasta.filePath(QStringLiteral("u.ini")), QSettings::IniFormat);
        captura::BarraStatusMemoria barra;
        captura::SessaoCaptura sessao(ambiente, settings, barra);
        sessao.recarregaLayout();
        sessao.gravador().definePainel(nullptr);
        sessao.fila().defineLote(lote ? 5000 : 0);
        sessao.log().abre();
        estado.ResumeTiming();

        for (const QByteArray& l : entrada)
            sessao.recepcao().recebePabx(l);
        sessao.fila().conclui();

        estado.PauseTiming();
        if (sessao.fila().gravadas() == 0)
            estado.SkipWithError("nenhuma chamada gravada");
        estado.counters["gravadas"] = double(sessao.fila().gravadas());
        estado.ResumeTiming();
    }
    estado.SetItemsProcessed(estado.iterations() * n);
    estado.counters["registros/s"] =
        benchmark::Counter(double(n) * double(estado.iterations()), benchmark::Counter::kIsRate);
    estado.counters["memoria_max_MB"] = double(memoriaMaximaKb()) / 1024.0;
}

void BM_FeedLote(benchmark::State& estado)
{
    alimenta(estado, true);
}

void BM_FeedVivo(benchmark::State& estado)
{
    alimenta(estado, false);
}

// Memory flat: the peak after 25,000 records should not grow by the 100,000 run.
BENCHMARK(BM_FeedLote)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
// One durable commit per call: fewer records keep the run short.
BENCHMARK(BM_FeedVivo)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
