// Throughput of the record assembler: PABX lines fed one character at a time,
// cut with a layout and handed on (no database work: no account codes).
#include "capture/MontadorBilhete.h"

#include <QCoreApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

using namespace quelta;

// Counts every call the assembler completes. The total is reported as the "chamadas" counter, so a
// run shows whether the lines were actually cut into calls and not only consumed.
struct Contador : DestinoChamada
{
    qint64 chamadas = 0;
    void chamadaCompleta(const ChamadaEmCurso&) override { ++chamadas; }
};

QByteArray registros(int n)
{
    // Same shape as a 24-hour, seconds-duration PABX printout.
    QByteArray bloco;
    for (int i = 0; i < n; ++i) {
        // Every third line dials the 13-digit long-distance number; the others dial an 8-digit
        // number "33334" plus i mod 1000 padded to three digits.
        const QString numero = i % 3 == 0 ? QStringLiteral("0152133334444")
                                          : QStringLiteral("33334%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
        // Fields land in the columns set in BM_RecebeCaracter (start, width), e.g. date 1–8, hour
        // 10–11, extension 16–19, number left-aligned in 25–44, duration 46–50 and the in/out flag
        // at 52. The flag is "E" when i is a multiple of 7.
        QString linha = QStringLiteral("13/12/26 %1:%2 %3 %4 %5 %6 %7")
                            .arg(i % 24, 2, 10, QLatin1Char('0'))
                            .arg(i % 60, 2, 10, QLatin1Char('0'))
                            .arg(2000 + i % 300, 4)
                            .arg(i % 30, 3, 10, QLatin1Char('0'))
                            .arg(numero, -20)
                            .arg(i % 3600, 5, 10, QLatin1Char('0'))
                            .arg(i % 7 == 0 ? QStringLiteral("E") : QStringLiteral("S"));
        bloco += linha.toLatin1() + "\r\n";
    }
    return bloco;
}

void BM_RecebeCaracter(benchmark::State& estado)
{
    ConfigAtiva config;
    Layout& l = config.layout;
    l.dia = {1, 2};
    l.mes = {4, 2};
    l.ano = {7, 2};
    l.hora = {10, 2};
    l.minuto = {13, 2};
    l.ramal = {16, 4};
    l.tronco = {21, 3};
    l.fone = {25, 20};
    l.dsSegundos = {46, 5};
    l.idEntrada = {52, 1};
    l.idEntradaTexto = QStringLiteral("E");
    l.eliminados = {QStringLiteral("DATA"), QString(), QString(), QString(), QString()};
    l.dddLocal = 11;
    // The fixed clock's date matches the "13/12/26" printed on every line.
    RelogioFixo relogio(QDateTime(QDate(2026, 12, 13), QTime(12, 0)));
    Contador destino;
    MontadorBilhete montador(config, nullptr, destino, relogio);
    // Built once, outside the timed loop. Every iteration feeds the same 1000 lines to the same
    // assembler.
    const QByteArray dados = registros(1000);
    for (auto _ : estado) {
        for (const char c : dados)
            montador.RecebeCaracter(c);
    }
    estado.SetItemsProcessed(estado.iterations() * 1000);
    estado.SetBytesProcessed(estado.iterations() * dados.size());
    // The destination is never reset, so this count covers all iterations together, not one.
    estado.counters["chamadas"] = double(destino.chamadas);
}
BENCHMARK(BM_RecebeCaracter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
