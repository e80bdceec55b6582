// Throughput of the caller-ID replay as `quelta-cli feed --idc` runs it:
// the file read and checked, then each reception at its moment through the
// caller-ID timer, the tariff engine and storage, on the demonstration data.
// With `--arquivo FILE [N]` it writes the replay file of N receptions instead,
// so the whole verb can be timed from outside.
#include "capture/FilaGravacao.h"
#include "capture/ReproducaoIdc.h"
#include "data/Ambiente.h"
#include "data/Demo.h"
#include "data/Esquema.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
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

QByteArray hex(const QByteArray& b)
{
    return b.toHex(' ').toUpper();
}

// A day's traffic, five receptions per call on lines 1 to 63 in turn, a
// second apart: outgoing local, mobile, long-distance and international
// numbers dialled in two receptions; incoming callers answered or not, their
// number split across two receptions.
QByteArray traficoIdc(qint64 recepcoes)
{
    static const QByteArray numeros[] = {"32114455", "987651234", "0212133334444", "0021112125551234",
                                         "0151932224455"};
    QByteArray saida;
    saida.reserve(recepcoes * 48);
    QDateTime momento(QDate(2026, 3, 2), QTime(0, 0));
    qint64 feitas = 0;
    const auto recepcao = [&](const QByteArray& bytes) {
        if (feitas++ >= recepcoes)
            return;
        saida += momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + ' ' + hex(bytes) + '\n';
        momento = momento.addSecs(7);
    };
    for (qint64 chamada = 0; feitas < recepcoes; ++chamada) {
        const char inicio = char(128 + chamada % 63);
        const auto msg = [&](int tipo) { return QByteArray(1, inicio) + char(tipo); };
        if (chamada % 3 != 2) {
            const QByteArray numero = numeros[chamada % 5];
            QByteArray digitos[2];
            for (int i = 0; i < numero.size(); ++i)
                digitos[i < numero.size() / 2 ? 0 : 1] += msg(218) + numero.at(i);
            recepcao(msg(216));
            recepcao(digitos[0]);
            recepcao(digitos[1]);
            recepcao(msg(199));
            recepcao(msg(200));
        } else {
            const QByteArray numero = "11" + QByteArray::number(987000000 + chamada % 1000);
            const QByteArray m = msg(194) + "00" + numero.leftJustified(20, ' ');
            recepcao(m.left(12));
            recepcao(m.mid(12));
            recepcao(msg(210));
            recepcao(msg(199));
            recepcao(chamada % 6 == 5 ? msg(211) : msg(200));
        }
    }
    return saida;
}

long memoriaMaximaKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_FeedIdc(benchmark::State& estado)
{
    const qint64 n = estado.range(0);
    QByteArray arquivo = traficoIdc(n);
    for (auto _ : estado) {
        estado.PauseTiming();
        QTemporaryDir pasta;
        const QString banco = pasta.filePath(QStringLiteral("Bilvora.mdb"));
        {
            Banco b;
            b.abre(banco, true);
            Esquema::cria(b);
            Demo::carrega(b);
            b.executa(QStringLiteral("UPDATE config SET AREADDD = '11', MINTMP = 3"));
        }
        QFile ini(pasta.filePath(QStringLiteral("bilvora.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(banco.toUtf8() + "\n");
        ini.close();
        MensagensMudas mensagens;
        Ambiente ambiente(pasta.path(), mensagens);
        ambiente.AbriConexao();
        captura::FilaGravacao fila(ambiente.banco(), &ambiente.erros());
        fila.defineLote(5000);
        estado.ResumeTiming();

        QBuffer entrada(&arquivo);
        entrada.open(QIODevice::ReadOnly);
        QList<captura::RecepcaoIdc> recepcoes;
        QStringList erros;
        captura::leRecepcoesIdc(entrada, &recepcoes, &erros);
        captura::reproduzRecepcoesIdc(ambiente, recepcoes, fila);

        estado.PauseTiming();
        if (fila.gravadas() == 0 || !erros.isEmpty())
            estado.SkipWithError("nenhuma chamada gravada");
        estado.counters["gravadas"] = double(fila.gravadas());
        estado.ResumeTiming();
    }
    estado.SetItemsProcessed(estado.iterations() * n);
    estado.counters["recepcoes/s"] =
        benchmark::Counter(double(n) * double(estado.iterations()), benchmark::Counter::kIsRate);
    estado.counters["memoria_max_MB"] = double(memoriaMaximaKb()) / 1024.0;
}

BENCHMARK(BM_FeedIdc)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 3 && QByteArray(argv[1]) == "--arquivo") {
        QFile f(QString::fromLocal8Bit(argv[2]));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(traficoIdc(argc >= 4 ? QByteArray(argv[3]).toLongLong() : 100000));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
