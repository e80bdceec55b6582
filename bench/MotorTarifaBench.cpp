// Calls priced per second by the tariff engine on reference tables of a real
// installation's size, read from an SQLite file, with a realistic mix of calls.

#include "data/Banco.h"
#include "data/Esquema.h"
#include "data/Valores.h"
#include "tariff/MotorTarifa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace quelta;

namespace {

// One call of the priced mix: the number dialled, its date and start time, and a duration drawn
// from 0 to 900.
struct Chamada
{
    QString numero;
    QDate data;
    Horario hora;
    qint64 duracao;
};

// The tables and the calls, built once per process.
struct Cenario
{
    QTemporaryDir pasta;
    Banco banco;
    std::vector<Chamada> chamadas;
    // The national keys written to tarlocs, kept so the mix can dial numbers whose prefix is in
    // the table. They are drawn at random with no check for repeats.
    QStringList chavesNacionais;

    // In a temporary folder, or in the file `arquivo`.
    explicit Cenario(const QString& arquivo = QString())
    {
        // An empty `arquivo` selects a file in the temporary folder. The folder is created either
        // way.
        banco.abre(arquivo.isEmpty() ? pasta.filePath(QStringLiteral("Bilvora.mdb")) : arquivo, true);
        Esquema::cria(banco);
        // The fixed seed makes every run build the same tables and the same call mix.
        std::mt19937 rng(20241216);
        auto sorteia = [&rng](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(rng); };
        // Every reference-table insert up to `confirma` below runs in this one transaction. The
        // call mix built afterwards is held only in memory.
        Transacao t(banco);
        banco.executa(QStringLiteral("UPDATE empresa SET NUML = 1, ESTADO = 'SP'"));
        const char* ufs[] = {"SP", "RJ", "MG", "BA", "PR", "RS", "PE", "CE", "GO", "DF"};
        // 5,000 localities. The state cycles through the ten entries by numl mod 10, every 200th
        // is a capital and the region is numl mod 5. For example, numl 200 gives SP, capital "S",
        // region "0".
        for (int numl = 1; numl <= 5000; ++numl)
            banco.executa(QStringLiteral(
                              "INSERT INTO tarnoml (NUML, NOME, UF, CAPITAL, REGIAO) VALUES (?, ?, ?, ?, ?)"),
                          {numl, QStringLiteral("CIDADE %1").arg(numl), QString::fromLatin1(ufs[numl % 10]),
                           numl % 200 == 0 ? QStringLiteral("S") : QStringLiteral("N"),
                           QString::number(numl % 5)});
        // Ten carriers: eight conventional, two differentiated, each with bands, rates and DDI groups.
        const int codigos[] = {12, 14, 15, 21, 23, 31, 41, 43, 89, 25};
        // Indexes 8 and 9 (codes 89 and 25) are the differentiated carriers, typed "N"; the rest
        // are "C". Even indexes (codes 12, 15, 23, 41, 89) get 0.3317 in P_DEGRIC, odd ones 0.0.
        // Only code 15 lists local and mobile services.
        for (int i = 0; i < 10; ++i) {
            const int c = codigos[i];
            const bool diferenciada = i >= 8;
            banco.executa(
                QStringLiteral(
                    "INSERT INTO tarprest (P_CODIGO, P_NOME, P_PRESTIPO, P_SERVICOS, P_PRIMP, P_CEL, P_VC2,"
                    " P_VC3, P_VC1ESP, P_VC2N, P_VC3N, P_VC2R, P_VC3R, P_ESTADON, P_OESTADON, P_ESTADOR,"
                    " P_OESTADOR, P_DEGRDC, P_DEGR01, P_DEGR02, P_DEGR03, P_DEGR04, P_DEGRIC, P_DEGRRD,"
                    " P_DEGRMR, P_HORARIOI, P_HORARIOF) VALUES (?, ?, ?, ?, 0.1032, 0.0712, 0.0893, 0.1021,"
                    " 0.0699, 0.0712, 0.0733, 0.55, 0.6, 0.21, 0.32, 0.11, 0.16, 0.0871, 0.1134, 0.2217,"
                    " 0.3015, 0.4102, ?, 0.3899, 0.3611, '8', '20')"),
                {c, QStringLiteral("PRESTADORA %1").arg(c),
                 diferenciada ? QStringLiteral("N") : QStringLiteral("C"),
                 c == 15 ? QStringLiteral("LOCAL CELULAR DDD DDI") : QStringLiteral("DDD DDI"),
                 i % 2 ? 0.0 : 0.3317});
            // The eight bands cover 0000–2359 with no gap.
            const char* faixas[][3] = {{"0000", "0559", "SUPER"},  {"0600", "0659", "REDUZIDA"},
                                       {"0700", "0859", "NORMAL"}, {"0900", "1159", "DIFER"},
                                       {"1200", "1359", "NORMAL"}, {"1400", "1759", "DIFER"},
                                       {"1800", "2059", "NORMAL"}, {"2100", "2359", "REDUZIDA"}};
            // Day types 0, 1 and 2 each get all eight bands. Only type 0 keeps each band's own
            // rate; types 1 and 2 are REDUZIDA all day.
            for (int dia = 0; dia < 3; ++dia)
                for (const auto& f : faixas)
                    banco.executa(
                        QStringLiteral(
                            "INSERT INTO tarhora (H_PRESTADO, h_tipo_dia, h_hinicio, h_hfim, H_TAXA)"
                            " VALUES (?, ?, ?, ?, ?)"),
                        {c, dia, QString::fromLatin1(f[0]), QString::fromLatin1(f[1]),
                         QString::fromLatin1(dia == 0 ? f[2] : "REDUZIDA")});
            // Fifteen DDI groups per carrier, with rates rising by group. For g = 1 the four rates
            // are 1.137, 1.011, 0.901 and 0.793.
            for (int g = 1; g <= 15; ++g)
                banco.executa(
                    QStringLiteral("INSERT INTO tarddi (DDI_PRESTA, DDI_DG, DDI_REGIAO, DDI_IDESC, DDI_FDESC,"
                                   " DDI_NPMIN, DDI_NADC, DDI_RPMIN, DDI_RADC) VALUES (?, ?, 'R', '20', '6',"
                                   " ?, ?, ?, ?)"),
                    {c, g, 1.0 + g * 0.137, 0.9 + g * 0.111, 0.8 + g * 0.101, 0.7 + g * 0.093});
        }
        const char* taxas[] = {"SUPER", "REDUZIDA", "NORMAL", "DIFER"};
        // Four rate names times degrau 0 to 4 give 20 rows. The factors scale with the rate name:
        // SUPER 0.25 and 0.3, DIFER 1.0 and 1.2.
        for (int n = 0; n < 4; ++n)
            for (int d = 0; d <= 4; ++d)
                banco.executa(
                    QStringLiteral(
                        "INSERT INTO tartaxas (TX_DEGRAU, TX_TAXA, TX_FATOR, TX_FATOUT) VALUES (?, ?, ?, ?)"),
                    {d, QString::fromLatin1(taxas[n]), 0.25 * (n + 1), 0.3 * (n + 1)});
        const char* locais[][5] = {{"1", "0", "0600", "2359", "240"},  {"1", "0", "0000", "0559", "0"},
                                   {"1", "1", "0000", "1359", "240"},  {"1", "1", "1400", "2359", "0"},
                                   {"1", "2", "0000", "2359", "0"},    {"3", "0", "0000", "2359", "9999"},
                                   {"5", "0", "0000", "2359", "6"},    {"5", "1", "0000", "2359", "6"},
                                   {"5", "2", "0000", "2359", "6"},    {"2", "0", "0000", "2359", "6"},
                                   {"3", "1", "0000", "2359", "9999"}, {"3", "2", "0000", "2359", "9999"}};
        // The string columns are converted: the day type and the pulse go in as integers, the
        // tariff and the times as text.
        for (const auto& l : locais)
            banco.executa(
                QStringLiteral("INSERT INTO tarlocal (L_TARIFA, L_TIPO, L_HINICIO, L_HFIM, L_PULSO, L_DESC)"
                               " VALUES (?, ?, ?, ?, ?, 0)"),
                {QString::fromLatin1(l[0]), QString::fromLatin1(l[1]).toInt(), QString::fromLatin1(l[2]),
                 QString::fromLatin1(l[3]), QString::fromLatin1(l[4]).toInt()});
        // 20,000 national prefixes: area code + up to four exchange digits, mobile keys area + "9".
        const int ddds[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 24, 27, 31, 32, 33, 34,
                            35, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48, 49, 51, 53, 54, 55, 61,
                            62, 63, 64, 65, 66, 67, 68, 69, 71, 73, 74, 75, 77, 79, 81, 82, 83,
                            84, 85, 86, 87, 88, 89, 91, 92, 93, 94, 95, 96, 97, 98, 99};
        // Each of the 66 area codes gets two keys. The bare code has degrau 4; the code followed
        // by "9" has degrau 5 below area 20 and 6 otherwise, e.g. "119" is 5 and "219" is 6.
        for (int ddd : ddds) {
            banco.executa(QStringLiteral("INSERT INTO tarlocs (CHAVE, DEGRAU, NUML) VALUES (?, ?, ?)"),
                          {QString::number(ddd), 4, sorteia(1, 5000)});
            banco.executa(QStringLiteral("INSERT INTO tarlocs (CHAVE, DEGRAU, NUML) VALUES (?, ?, ?)"),
                          {QString::number(ddd) + QLatin1Char('9'), ddd < 20 ? 5 : 6, sorteia(1, 5000)});
        }
        // Each key is an area code followed by four digits from 2000 to 5999, e.g. "11" and "2345"
        // give "112345". Each gets a degrau of 1 to 4.
        while (chavesNacionais.size() < 20000) {
            const QString chave = QString::number(ddds[sorteia(0, int(std::size(ddds)) - 1)]) +
                                  QString::number(sorteia(2000, 5999));
            chavesNacionais << chave;
            banco.executa(QStringLiteral("INSERT INTO tarlocs (CHAVE, DEGRAU, NUML) VALUES (?, ?, ?)"),
                          {chave, sorteia(1, 4), sorteia(1, 5000)});
        }
        // 5,000 local exchanges of the home area.
        for (int e = 0; e < 5000; ++e) {
            const int estacao = 2000 + e;
            // Stations run from 2000 to 6999. From 6000 up (e ≥ 4000) the type is "5". Below that,
            // a multiple of 50 gives "4", then a multiple of 40 gives "3", else "1"; so e = 200
            // gets "4". DDD_E is 240 for every multiple of 40, whatever the type.
            const char* tipo = estacao >= 6000 ? "5" : (e % 50 == 0 ? "4" : (e % 40 == 0 ? "3" : "1"));
            banco.executa(
                QStringLiteral("INSERT INTO tareslr (ESTACAO, NUML, TIPO, DDD_E) VALUES (?, ?, ?, ?)"),
                {estacao, sorteia(1, 5000), QString::fromLatin1(tipo), e % 40 == 0 ? 240 : 0});
        }
        // 300 international keys.
        for (int i = 0; i < 300; ++i)
            banco.executa(QStringLiteral("INSERT INTO tarcddi (PAIS, AREA, GRUPO, GRUPO2, CHAVE, DDI_NUM) "
                                         "VALUES (?, ?, ?, ?, ?, ?)"),
                          {QStringLiteral("PAIS %1").arg(i), QString(), sorteia(1, 15), sorteia(1, 15),
                           QString::number(i < 9 ? i + 1 : 20 + i * 3), 8001 + i});
        // Special numbers are 100, 103, … 217. Charging alternates "C" and "M", and BUSCA is 2
        // when i is a multiple of 3, else 1.
        for (int i = 0; i < 40; ++i)
            banco.executa(
                QStringLiteral("INSERT INTO tarespc (TELEFONE, DESCRICAO, VALOR, NUML, COBRANCA, BUSCA) "
                               "VALUES (?, 'SERVICO', 0.5, 1, ?, ?)"),
                {QString::number(100 + i * 3), i % 2 ? QStringLiteral("M") : QStringLiteral("C"),
                 i % 3 ? 1 : 2});
        // One holiday per month, on day m + 3. December's falls on the 15th, one of the mix's five
        // dates.
        for (int m = 1; m <= 12; ++m)
            banco.executa(QStringLiteral("INSERT INTO tarfer (DIA, MES, NOME) VALUES (?, ?, 'FERIADO')"),
                          {m + 3, m});
        t.confirma();

        // The mix: 40% local, 15% local mobile, 30% national, 10% international, 5% special.
        const char* datas[] = {"16/12/2024", "14/12/2024", "15/12/2024", "17/12/2024", "18/12/2024"};
        for (int i = 0; i < 20000; ++i) {
            // r from 1 to 100 splits the mix 40/15/30/10/5.
            const int r = sorteia(1, 100);
            QString numero;
            // Local numbers start with 2000–5999, the stations of types 1, 3 and 4; local mobiles
            // start with 6000–6999, the type "5" stations. A national number is "0", a carrier
            // code, a key and four digits. In nine of ten draws the key is a stored national key;
            // otherwise it is one of the first 21 area codes plus "9". An international number
            // draws a country key of 20 + 3k (k 9–299) three times in four, else 1–9, matching
            // tarcddi's keys.
            if (r <= 40)
                numero = QString::number(sorteia(2000, 5999)) + QString::number(sorteia(1000, 9999));
            else if (r <= 55)
                numero = QString::number(sorteia(6000, 6999)) + QString::number(sorteia(10000, 99999));
            else if (r <= 85)
                numero = QStringLiteral("0%1").arg(codigos[sorteia(0, 9)]) +
                         (sorteia(0, 9) ? chavesNacionais[sorteia(0, int(chavesNacionais.size()) - 1)]
                                        : QString::number(ddds[sorteia(0, 20)]) + QLatin1Char('9')) +
                         QString::number(sorteia(1000, 9999));
            else if (r <= 95)
                numero = QStringLiteral("00%1%2%3")
                             .arg(codigos[sorteia(0, 9)])
                             .arg(sorteia(0, 3) ? 20 + sorteia(9, 299) * 3 : sorteia(1, 9))
                             .arg(sorteia(1000000, 9999999));
            else
                numero = QString::number(100 + sorteia(0, 39) * 3) +
                         (sorteia(0, 1) ? QStringLiteral("77") : QString());
            // The date is one of the five December 2024 texts; hour and minute are drawn over the
            // whole day.
            chamadas.push_back({numero, DataDeTexto(QString::fromLatin1(datas[sorteia(0, 4)])),
                                Horario::de(sorteia(0, 23), sorteia(0, 59)), sorteia(0, 900)});
        }
    }
};

Cenario& cenario()
{
    // Built on the first call and shared by every benchmark in the process.
    static Cenario c;
    return c;
}

void BM_TarifaChamada(benchmark::State& state)
{
    Cenario& c = cenario();
    MotorTarifa motor(c.banco);
    // Called once, before timing starts, on a fresh engine per benchmark.
    motor.preparaEntradas();
    size_t i = 0;
    for (auto _ : state) {
        // The index wraps, so the 20,000 calls are priced in turn for as many iterations as the
        // library runs.
        const Chamada& ch = c.chamadas[i++ % c.chamadas.size()];
        ResultadoTarifa r;
        motor.TarifaChamada(ch.numero, ch.data, ch.hora, ch.duracao, &r);
        benchmark::DoNotOptimize(r.ValorChamada);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TarifaChamada);

// As the recorder uses it: price, then the destination name (one phone-book query).
void BM_TarifaChamadaComNome(benchmark::State& state)
{
    Cenario& c = cenario();
    MotorTarifa motor(c.banco);
    motor.preparaEntradas();
    size_t i = 0;
    for (auto _ : state) {
        const Chamada& ch = c.chamadas[i++ % c.chamadas.size()];
        ResultadoTarifa r;
        motor.TarifaChamada(ch.numero, ch.data, ch.hora, ch.duracao, &r);
        benchmark::DoNotOptimize(motor.NomeDestinoDaChamada(r, ch.numero, QStringLiteral("S")));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TarifaChamadaComNome);

// The first call after a change to a large table: the copy of that table is read again.
void BM_PrimeiraChamadaAposMudanca(benchmark::State& state)
{
    Cenario& c = cenario();
    MotorTarifa motor(c.banco);
    motor.preparaEntradas();
    // The same call is priced every iteration, so the times differ only by the table reread.
    const Chamada& ch = c.chamadas.front();
    for (auto _ : state) {
        state.PauseTiming();
        // The update rewrites one row with its own value, so the data stays the same while tarlocs
        // is still written. It runs with the timer paused, so only the pricing after it is timed.
        c.banco.executa(QStringLiteral("UPDATE tarlocs SET DEGRAU = DEGRAU WHERE CHAVE = '11'"));
        state.ResumeTiming();
        ResultadoTarifa r;
        motor.TarifaChamada(ch.numero, ch.data, ch.hora, ch.duracao, &r);
    }
}
BENCHMARK(BM_PrimeiraChamadaAposMudanca)->Unit(benchmark::kMillisecond);

// A program folder holding the tables, and `chamadas.txt` with `n` calls of
// the mix, one per line as `quelta-cli price --home DIR -` reads them: the
// whole process can then be timed from outside.
int montaPasta(const QString& destino, qint64 n)
{
    if (!QDir().mkpath(destino))
        return 1;
    const QString arquivo = QDir(destino).filePath(QStringLiteral("Bilvora.mdb"));
    // Any earlier file is removed so the tables are built into a fresh file, not added to old
    // rows.
    QFile::remove(arquivo);
    Cenario c(arquivo);
    QFile ini(QDir(destino).filePath(QStringLiteral("bilvora.ini")));
    QFile saida(QDir(destino).filePath(QStringLiteral("chamadas.txt")));
    if (!ini.open(QIODevice::WriteOnly) || !saida.open(QIODevice::WriteOnly))
        return 1;
    // The settings file holds just the database path and a newline.
    ini.write(arquivo.toUtf8() + "\n");
    for (qint64 i = 0; i < n; ++i) {
        // When `n` exceeds the 20,000 calls of the mix, the lines repeat in the same order.
        const Chamada& ch = c.chamadas[size_t(i) % c.chamadas.size()];
        // Each line is number, date, four-digit time and duration, e.g. "0211123456789 16/12/2024
        // 0930 120". Hour and minute are each padded to two digits with no separator.
        saida.write(QStringLiteral("%1 %2 %3%4 %5\n")
                        .arg(ch.numero, ch.data.toString(QStringLiteral("dd/MM/yyyy")))
                        .arg(ch.hora.hora(), 2, 10, QLatin1Char('0'))
                        .arg(ch.hora.minuto(), 2, 10, QLatin1Char('0'))
                        .arg(ch.duracao)
                        .toLatin1());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The call count comes from the optional third argument and defaults to 200,000. A non-numeric
    // argument reads as 0, which leaves chamadas.txt empty.
    if (argc >= 3 && std::strcmp(argv[1], "--pasta") == 0)
        return montaPasta(QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoll(argv[3]) : 200000);
    benchmark::Initialize(&argc, argv);
    // Builds the scenario before any run, so its setup is not timed inside the first benchmark.
    cenario();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
