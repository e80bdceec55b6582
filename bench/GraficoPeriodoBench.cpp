// Time to total a period chart over a table of 1,000,000 stored calls, read
// from an SQLite file: a month by department (the common chart), day by day,
// by extension and by carrier; once with the calls spread over a year and once
// with all of them in the charted month.
//
// With --pasta DIR it only writes a program folder holding the year's calls
// (for timing `quelta-cli chart` as a whole) and exits.

#include "data/Banco.h"
#include "data/Esquema.h"
#include "reports/GraficoPeriodo.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

using namespace quelta;
using namespace quelta::graficos;

namespace {

constexpr int Chamadas = 1'000'000;
const QDate Junho(2025, 6, 1);

// 50 departments of 8 extensions, 10 carriers, a mix of classes, stored in
// date order; `mesUnico` puts every call in June 2025, else they spread evenly
// over the year.
bool preenche(Banco& banco, bool mesUnico)
{
    if (Esquema::cria(banco))
        return false;
    std::mt19937 rng(20250601);
    auto sorteia = [&rng](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(rng); };
    Transacao t(banco);
    for (int s = 1; s <= 50; ++s)
        banco.executa(QStringLiteral("INSERT INTO tarsetor (SETOR, NOME) VALUES (?, ?)"),
                      {s * 10, QStringLiteral("SETOR %1").arg(s * 10)});
    for (int r = 0; r < 400; ++r)
        banco.executa(QStringLiteral("INSERT INTO tarrams (RAMAL, NOME, SETOR) VALUES (?, ?, ?)"),
                      {2000 + r, QStringLiteral("RAMAL %1").arg(2000 + r), (r / 8 + 1) * 10});
    const int prestadoras[] = {12, 14, 15, 21, 23, 31, 41, 43, 89, 25};
    for (int p : prestadoras)
        banco.executa(QStringLiteral("INSERT INTO tarprest (P_CODIGO, P_NOME) VALUES (?, ?)"),
                      {p, QStringLiteral("PRESTADORA %1").arg(p)});

    const char* tipos = "111444355578DDDDLR6INATCPX";
    QSqlQuery q(banco.db());
    q.prepare(
        QStringLiteral("INSERT INTO chamsai (RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TRONCO,"
                       " NOME, NUML, TIPO, CD_OPERADORA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate inicio = mesUnico ? Junho : QDate(2025, 1, 1);
    const int dias = mesUnico ? 30 : 365;
    for (int i = 0; i < Chamadas; ++i) {
        const int ramal = sorteia(0, 399);
        const char tipo = tipos[sorteia(0, int(std::strlen(tipos)) - 1)];
        const int p = prestadoras[sorteia(0, 9)];
        QString numero;
        if (tipo == 'I' || tipo == 'N' || tipo == 'A' || tipo == 'T')
            numero = QStringLiteral("00%1%2").arg(p).arg(sorteia(1000000, 9999999));
        else if (tipo == 'D' || tipo == 'L' || tipo == 'R' || tipo == '6' || tipo == '5')
            numero = QStringLiteral("0%1%2").arg(p).arg(sorteia(1100000000, 1999999999));
        else
            numero = QString::number(sorteia(30000000, 39999999));
        q.addBindValue(2000 + ramal);
        q.addBindValue(numero);
        // The recorder appends calls as they happen: in date order.
        q.addBindValue(inicio.addDays(qint64(i) * dias / Chamadas).toString(Qt::ISODate));
        q.addBindValue(QStringLiteral("%1%2")
                           .arg(sorteia(7, 20), 2, 10, QLatin1Char('0'))
                           .arg(sorteia(0, 59), 2, 10, QLatin1Char('0')));
        q.addBindValue(sorteia(12, 1800));
        q.addBindValue(sorteia(0, 50000) / 10000.0);
        q.addBindValue((ramal / 8 + 1) * 10);
        q.addBindValue(sorteia(1, 30));
        q.addBindValue(QStringLiteral("DESTINO"));
        q.addBindValue(sorteia(1, 5000));
        q.addBindValue(QString(QLatin1Char(tipo)));
        q.addBindValue(p);
        if (!q.exec())
            return false;
    }
    q.finish();
    return !t.confirma();
}

struct Cenario
{
    QTemporaryDir pasta;
    Banco banco;
    bool pronto = false;

    explicit Cenario(bool mesUnico)
    {
        pronto =
            !banco.abre(pasta.filePath(QStringLiteral("Bilvora.mdb")), true) && preenche(banco, mesUnico);
    }
};

// Built on first use; closed by main while the application still exists (the
// database connections cannot outlive it).
std::unique_ptr<Cenario> cenarios[2];

Cenario& cenario(bool mesUnico)
{
    auto& x = cenarios[mesUnico ? 1 : 0];
    if (!x)
        x = std::make_unique<Cenario>(mesUnico);
    return *x;
}

void grafico(benchmark::State& estado, bool mesUnico, Assunto assunto, Medida medida, bool agrupar)
{
    Cenario& c = cenario(mesUnico);
    if (!c.pronto) {
        estado.SkipWithError("cenário não foi montado");
        return;
    }
    SelecaoGrafico s;
    s.inicio = Junho;
    s.fim = QDate(2025, 6, 30);
    s.assunto = assunto;
    s.medida = medida;
    s.agrupar = agrupar;
    GraficoPeriodo g(c.banco);
    int series = 0;
    for (auto _ : estado) {
        DadosGrafico d;
        if (g.calcula(s, &d)) {
            estado.SkipWithError("falha na consulta");
            return;
        }
        series = int(d.series.size());
        benchmark::DoNotOptimize(d);
    }
    estado.counters["series"] = series;
}

void registra()
{
    for (bool mesUnico : {false, true}) {
        const std::string onde = mesUnico ? "todas_no_mes/" : "ano/";
        benchmark::RegisterBenchmark((onde + "setor_mes_quantidade").c_str(), grafico, mesUnico,
                                     Assunto::Setor, Medida::Quantidade, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((onde + "setor_mes_custo").c_str(), grafico, mesUnico, Assunto::Setor,
                                     Medida::Custo, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((onde + "setor_por_dia_custo").c_str(), grafico, mesUnico,
                                     Assunto::Setor, Medida::Custo, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((onde + "ramal_por_dia_duracao").c_str(), grafico, mesUnico,
                                     Assunto::Ramal, Medida::Duracao, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((onde + "prestadora_mes_quantidade").c_str(), grafico, mesUnico,
                                     Assunto::Prestadora, Medida::Quantidade, true)
            ->Unit(benchmark::kMillisecond);
    }
}

// A program folder as `quelta-cli init` leaves it, holding the year's calls.
int montaPasta(const QString& destino)
{
    const QString dados = QDir(destino).filePath(QStringLiteral("dados"));
    if (!QDir().mkpath(dados))
        return 1;
    Banco banco;
    const QString arquivo = QDir(dados).filePath(QStringLiteral("Bilvora.mdb"));
    if (banco.abre(arquivo, true) || !preenche(banco, false))
        return 1;
    QFile ini(QDir(destino).filePath(QStringLiteral("bilvora.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write(arquivo.toUtf8() + "\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--pasta") == 0)
        return montaPasta(QString::fromLocal8Bit(argv[2]));
    registra();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& c : cenarios)
        c.reset();
    return 0;
}
