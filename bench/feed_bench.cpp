// Throughput of the capture path fed from a file, as `quelta-cli feed` runs
// it: receive path, assembler, tariff engine, recorder and storage, on the
// demonstration data set and its record layout.
#include "capture/SessaoCaptura.h"
#include "data/Ambiente.h"
#include "data/Demo.h"
#include "data/Esquema.h"
#include "data/Registros.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <memory>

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

// Record `i` of a run: the demo records in turn, each at its own minute of
// its own day so every line is a distinct call. Made on the fly, so the
// peak memory measures the capture path and not the input.
class Gerador
{
public:
    Gerador() : m_base(registrosDemo())
    {
        for (int d = 0; d < 365; ++d)
            m_dias << QDate(2026, 1, 1).addDays(d).toString(QStringLiteral("dd/MM/yy")).toLatin1();
        for (int m = 0; m < 1440; ++m)
            m_horas << QTime(0, 0).addSecs(m * 60).toString(QStringLiteral("HH:mm")).toLatin1();
    }
    QByteArray linha(qint64 i) const
    {
        QByteArray l = m_base.at(int(i % m_base.size()));
        l.replace(0, 8, m_dias.at(int((i / 1440) % 365)));
        l.replace(11, 5, m_horas.at(int(i % 1440)));
        return l + "\r\n";
    }

private:
    QList<QByteArray> m_base;
    QList<QByteArray> m_dias;
    QList<QByteArray> m_horas;
};

long memoriaMaximaKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The server the PostgreSQL runs use (scripts/run-benchmarks starts one), or empty.
QString servidor()
{
    return qEnvironmentVariable("QUELTA_BENCH_POSTGRES");
}

// A new database for one run on the server: a database of its own, dropped after the run.
class BancoServidor
{
public:
    BancoServidor()
    {
        Banco admin;
        if (!admin.abre(servidor()).ok())
            return;
        admin.executa(QStringLiteral("DROP DATABASE IF EXISTS quelta_bench"));
        m_ok = admin.executa(QStringLiteral("CREATE DATABASE quelta_bench")).ok();
    }
    ~BancoServidor()
    {
        Banco admin;
        if (m_ok && admin.abre(servidor()).ok())
            admin.executa(QStringLiteral("DROP DATABASE IF EXISTS quelta_bench"));
    }
    bool ok() const { return m_ok; }
    // The server's URI with the run's database in place of the one it names.
    static QString endereco()
    {
        QString uri = servidor();
        const qsizetype barra = uri.indexOf(QLatin1Char('/'), uri.indexOf(QLatin1String("://")) + 3);
        const qsizetype fim = uri.indexOf(QLatin1Char('?'), barra);
        return uri.left(barra + 1) + QStringLiteral("quelta_bench") + (fim < 0 ? QString() : uri.mid(fim));
    }

private:
    bool m_ok = false;
};

void alimenta(benchmark::State& estado, bool lote, bool postgres = false)
{
    const qint64 n = estado.range(0);
    const Gerador gerador;
    for (auto _ : estado) {
        estado.PauseTiming();
        QTemporaryDir pasta;
        std::unique_ptr<BancoServidor> noServidor;
        QString arquivo = pasta.filePath(QStringLiteral("Bilvora.mdb"));
        if (postgres) {
            noServidor = std::make_unique<BancoServidor>();
            if (!noServidor->ok()) {
                estado.SkipWithError("servidor PostgreSQL indisponível (QUELTA_BENCH_POSTGRES)");
                break;
            }
            arquivo = BancoServidor::endereco();
        }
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

        for (qint64 i = 0; i < n; ++i)
            sessao.recepcao().recebePabx(gerador.linha(i));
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

// The same on a PostgreSQL server over its local socket, with the server's default durability.
void BM_FeedLotePostgres(benchmark::State& estado)
{
    alimenta(estado, true, true);
}

void BM_FeedVivoPostgres(benchmark::State& estado)
{
    alimenta(estado, false, true);
}

BENCHMARK(BM_FeedLotePostgres)->Arg(25000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FeedVivoPostgres)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A value as an SQL literal of the same storage class.
QString literal(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    default:
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
}

// A folder to time `quelta-cli feed --bulk` from outside against the plain
// SQLite inserts of the very rows it stores:
//   base.mdb       the demo database, copied over dados/Bilvora.mdb before each run
//   bilvora.ini    points at dados/Bilvora.mdb
//   coleta.txt     `n` records
//   insercoes.sql  the rows a run stores, as INSERTs in one transaction, for the sqlite3 tool on a copy of base.mdb
int montaPasta(const QString& destino, qint64 n)
{
    const QDir dir(destino);
    if (!QDir().mkpath(dir.filePath(QStringLiteral("dados"))))
        return 1;
    const QString base = dir.filePath(QStringLiteral("base.mdb"));
    const QString arquivo = dir.filePath(QStringLiteral("dados/Bilvora.mdb"));
    for (const QString& f : {base, arquivo})
        for (const char* fim : {"", "-wal", "-shm"})
            QFile::remove(f + QLatin1String(fim));
    {
        Banco b;
        if (b.abre(base, true) || Esquema::cria(b) || Demo::carrega(b))
            return 1;
        b.executa(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    if (!QFile::copy(base, arquivo))
        return 1;
    QFile ini(dir.filePath(QStringLiteral("bilvora.ini")));
    QFile coleta(dir.filePath(QStringLiteral("coleta.txt")));
    if (!ini.open(QIODevice::WriteOnly) || !coleta.open(QIODevice::WriteOnly))
        return 1;
    ini.write(arquivo.toUtf8() + "\n");
    ini.close();
    const Gerador gerador;
    for (qint64 i = 0; i < n; ++i)
        coleta.write(gerador.linha(i));
    coleta.close();

    // One run in this process gives the rows.
    MensagensMudas mensagens;
    Ambiente ambiente(destino, mensagens);
    if (!ambiente.AbriConexao())
        return 1;
    {
        QSettings settings(dir.filePath(QStringLiteral("u.ini")), QSettings::IniFormat);
        captura::BarraStatusMemoria barra;
        captura::SessaoCaptura sessao(ambiente, settings, barra);
        sessao.recarregaLayout();
        sessao.gravador().definePainel(nullptr);
        sessao.fila().defineLote(5000);
        for (qint64 i = 0; i < n; ++i)
            sessao.recepcao().recebePabx(gerador.linha(i));
        sessao.fila().conclui();
    }
    QFile sql(dir.filePath(QStringLiteral("insercoes.sql")));
    if (!sql.open(QIODevice::WriteOnly))
        return 1;
    sql.write("BEGIN;\n");
    for (const QString& tabela : {QStringLiteral("chamsai"), QStringLiteral("chament")}) {
        Registros r;
        if (ambiente.banco().consulta(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tabela), {}, &r))
            return 1;
        const QString inicio = QStringLiteral("INSERT INTO %1 (%2) VALUES (").arg(tabela, r.campos().join(u','));
        for (const QVariantList& l : r.linhas()) {
            QStringList valores;
            for (const QVariant& v : l)
                valores << literal(v);
            sql.write((inicio + valores.join(u',') + QStringLiteral(");\n")).toUtf8());
        }
    }
    sql.write("COMMIT;\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--pasta") == 0)
        return montaPasta(QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoll(argv[3]) : 100000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
