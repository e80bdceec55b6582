// Reports over a large call history: a summary of 1,000,000 calls to PDF,
// the detailed report of about 100,000 calls (a month and a bit) to PDF with
// its peak memory, and the first page of that report in the preview.
//
// The program folder is made once in QUELTA_BENCH_HOME (default a folder in
// the temporary directory) and kept, so `quelta-cli report` can be timed on
// the same data: `RelatorioBench --so-prepara` only makes it.
#include "data/Ambiente.h"
#include "data/Banco.h"
#include "data/Instalacao.h"
#include "reports/Documento.h"
#include "reports/MotorRelatorio.h"
#include "reports/desenho/Pintor.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace quelta;
using namespace quelta::relatorios;

namespace {

// Spread evenly over 365 days by preparaPasta: about 2,740 calls a day.
constexpr int Chamadas = 1000000;

// Nothing is ever asked of a user: shown text goes to stderr without icon or title, and every
// question is answered no.
class MensagensMudas : public Mensagens
{
public:
    void mostra(const QString& t, Icone, const QString&) override { fprintf(stderr, "%s\n", qPrintable(t)); }
    bool pergunta(const QString&, const QString&) override { return false; }
};

QString pastaBench()
{
    // Unset and empty both give a fixed folder under the temporary directory.
    const QString p = qEnvironmentVariable("QUELTA_BENCH_HOME");
    return p.isEmpty() ? QDir::tempPath() + QStringLiteral("/quelta-bench-relatorios") : p;
}

// 1,000,000 calls over 2026 from 200 extensions in 20 departments.
bool preparaPasta(const QString& pasta)
{
    // An existing bilvora.ini counts as a finished folder and is not checked; otherwise any
    // leftovers are removed first.
    if (QFile::exists(pasta + QStringLiteral("/bilvora.ini")))
        return true;
    QDir(pasta).removeRecursively();
    QString banco;
    if (ErroBanco e = Instalacao::criaPasta(pasta, true, &banco)) {
        fprintf(stderr, "%s\n", qPrintable(e.descricao));
        return false;
    }
    Banco b;
    if (b.abre(banco))
        return false;
    // One transaction for every insert, committed only by confirma at the end.
    Transacao t(b);
    for (int s = 1; s <= 20; ++s)
        b.executa(QStringLiteral("INSERT INTO tarsetor (SETOR, NOME) VALUES (?, ?)"), {100 + s, QStringLiteral("SETOR %1").arg(s)});
    // Extension 3000 + r is in department 101 + r % 20, the rule each call below also uses; e.g.
    // 3045 is in 106.
    for (int r = 0; r < 200; ++r)
        b.executa(QStringLiteral("INSERT INTO tarrams (RAMAL, NOME, SETOR, SIGILO) VALUES (?, ?, ?, 0)"),
                  {3000 + r, QStringLiteral("RAMAL DE TESTE %1").arg(r), 101 + r % 20});
    // Fixed seed: a rebuilt folder always holds the same calls.
    std::mt19937 sorte(1);
    auto entre = [&](int a, int c) { return std::uniform_int_distribution<int>(a, c)(sorte); };
    // Repeated codes are weighted: "1" is drawn 3 times in 17.
    const char* tipos[] = {"1", "1", "1", "4", "3", "5", "5", "7", "8", "D", "D", "L", "R", "6", "I", "C", "P"};
    ErroBanco erro;
    // The bind calls below must follow the twelve placeholders in order.
    QSqlQuery* q = b.preparada(QStringLiteral("INSERT INTO chamsai (RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR,"
                                              " TRONCO, NOME, NUML, TIPO, CD_OPERADORA) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                               &erro);
    if (!q)
        return false;
    QStringList dias;
    for (int d = 0; d < 365; ++d)
        dias << QDate(2026, 1, 1).addDays(d).toString(Qt::ISODate);
    for (int i = 0; i < Chamadas; ++i) {
        const int r = entre(0, 199);
        q->addBindValue(3000 + r);
        q->addBindValue(QString::number(entre(20000000, 99999999)));
        // Days fill in order; e.g. i = 500,000 gives index 182, which is 2026-07-02, and the
        // product stays below 365,000,000, within int.
        q->addBindValue(dias.at(i * 365 / Chamadas));
        // HHMM with hours 07 to 19, both parts zero-padded, e.g. "0905".
        q->addBindValue(QStringLiteral("%1%2").arg(entre(7, 19), 2, 10, QLatin1Char('0')).arg(entre(0, 59), 2, 10, QLatin1Char('0')));
        q->addBindValue(entre(5, 1800));
        // Whole cents from 0.00 to 30.00.
        q->addBindValue(entre(0, 3000) / 100.0);
        q->addBindValue(101 + r % 20);
        q->addBindValue(entre(1, 30));
        q->addBindValue(QStringLiteral("SÃO PAULO"));
        q->addBindValue(110);
        q->addBindValue(QString::fromLatin1(tipos[entre(0, 16)]));
        q->addBindValue(QList<int>{15, 21, 23, 31}.at(entre(0, 3)));
        if (!q->exec())
            return false;
    }
    return t.confirma().ok();
}

// mensagens is declared before ambiente, which holds a reference to it, so it is destroyed after
// ambiente.
struct Contexto
{
    MensagensMudas mensagens;
    std::unique_ptr<Ambiente> ambiente;
    ApresentacaoArquivos apresentacao;
    QTemporaryDir saida;
};

Contexto& contexto()
{
    static Contexto c;
    // Built on the first call only; later calls share it.
    if (!c.ambiente) {
        c.ambiente = std::make_unique<Ambiente>(pastaBench(), c.mensagens);
        c.ambiente->AbriConexao();
    }
    return c;
}

// Peak resident memory since the last reset, in MB.
void zeraPico()
{
    // On Linux, writing 5 here resets the peak that VmHWM reports; if the file cannot be opened,
    // the peak counts from process start.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double picoMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // VmHWM is in kB: "VmHWM:   204800 kB" gives 204800, which is 200 MB. A missing line or an
    // unreadable file gives 0.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

bool gera(const QString& relatorio, const QStringList& valores, const QString& arquivo, MotorRelatorio::Destino d)
{
    Contexto& c = contexto();
    MotorRelatorio motor(*c.ambiente, c.apresentacao);
    motor.DefineArquivo(relatorio + QStringLiteral(".rpt"));
    int slot = 1;
    // NAME=VALUE, split at the first '='; entries fill formula slots 1, 2, ... in list order.
    for (const QString& v : valores)
        motor.DefineFormula(slot++, MotorRelatorio::formulaTexto(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1)));
    return motor.executa(d, arquivo);
}

// A month and a bit of the year: about 100,000 calls.
const QStringList PeriodoDetalhado = {QStringLiteral("PeriodoI=01/03/2026"), QStringLiteral("PeriodoF=06/04/2026")};

void BM_ResumoPdf1M(benchmark::State& state)
{
    const QString arquivo = contexto().saida.filePath(QStringLiteral("resumo.pdf"));
    // A single iteration, so the time is that of one report over all 1,000,000 calls.
    for (auto _ : state)
        if (!gera(QStringLiteral("rp_saida_res_ramal"), {}, arquivo, MotorRelatorio::Destino::Pdf))
            state.SkipWithError("o relatório não foi gerado");
}
BENCHMARK(BM_ResumoPdf1M)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_DetalhadoPdf100k(benchmark::State& state)
{
    const QString arquivo = contexto().saida.filePath(QStringLiteral("detalhado.pdf"));
    // Reset here so pico_MB leaves out the database load done when the context was made.
    zeraPico();
    for (auto _ : state)
        if (!gera(QStringLiteral("rp_saida_det_ramal"), PeriodoDetalhado, arquivo, MotorRelatorio::Destino::Pdf))
            state.SkipWithError("o relatório não foi gerado");
    state.counters["pico_MB"] = picoMb();
    // PDF size in MiB: bytes / 1,048,576.
    state.counters["MB_arquivo"] = QFile(arquivo).size() / 1048576.0;
}
BENCHMARK(BM_DetalhadoPdf100k)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_PrimeiraPaginaPreview100k(benchmark::State& state)
{
    Contexto& c = contexto();
    int paginas = 0;
    for (auto _ : state) {
        MotorRelatorio motor(*c.ambiente, c.apresentacao);
        motor.DefineArquivo(QStringLiteral("rp_saida_det_ramal.rpt"));
        // DD/MM/YYYY: 1 March to 6 April is 37 days, about 101,000 calls.
        motor.DefineFormula(2, MotorRelatorio::formulaTexto(QStringLiteral("PeriodoI"), QStringLiteral("01/03/2026")));
        motor.DefineFormula(3, MotorRelatorio::formulaTexto(QStringLiteral("PeriodoF"), QStringLiteral("06/04/2026")));
        QString erro;
        auto execucao = motor.prepara(&erro);
        Documento d(*execucao);
        Pagina p;
        // Only page 1 is fetched and rendered; the first failure skips with its message and stops.
        if (!d.prepara(&erro) || !d.pagina(1, &p, &erro)) {
            state.SkipWithError(qPrintable(erro));
            break;
        }
        // DoNotOptimize keeps the rendered image from being dropped as unused.
        benchmark::DoNotOptimize(Pintor::imagem(p, 96));
        // Total page count of the document, reported as paginas.
        paginas = d.paginas();
    }
    state.counters["paginas"] = paginas;
}
BENCHMARK(BM_PrimeiraPaginaPreview100k)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Set before the application exists, so rendering needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Made before benchmark::Initialize and not timed; failure exits with 1.
    if (!preparaPasta(pastaBench())) {
        fprintf(stderr, "não foi possível preparar %s\n", qPrintable(pastaBench()));
        return 1;
    }
    if (app.arguments().contains(QStringLiteral("--so-prepara")))
        return 0;
    // Opened (and its schema brought up to date) before anything is timed.
    contexto();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
