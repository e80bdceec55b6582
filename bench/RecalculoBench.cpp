// Batch repricing of stored outgoing calls, as the "Recalcular Chamadas"
// window and `quelta-cli recalc` run it: every group ticked, every carrier,
// a year of calls made from the demonstration collection file.
//
//   RecalculoBench                     times the run in-process (100,000 and 1,000,000 calls)
//   RecalculoBench --prepara DIR N     writes a program folder with N stored calls, for
//                                      timing `quelta-cli recalc --home DIR ...` from outside
#include "capture/SessaoCaptura.h"
#include "data/Ambiente.h"
#include "data/Demo.h"
#include "data/Esquema.h"
#include "data/Registros.h"
#include "tariff/MotorTarifa.h"
#include "tools/RecalculoChamadas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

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

long memoriaMaximaKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

FiltroRecalculo todoOAno()
{
    FiltroRecalculo f;
    f.inicio = QDate(2026, 1, 1);
    f.fim = QDate(2026, 12, 31);
    for (int g = 0; g < GrupoChamada::Quantidade; ++g)
        f.grupos << GrupoChamada::Id(g);
    return f;
}

// A program folder holding `n` outgoing calls: the demo records as the
// recorder stores them, then copied over the 365 days of 2026 and the minutes
// of each day until there are `n`.
bool preparaPasta(const QString& pasta, qint64 n, QString* erro)
{
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("Bilvora.mdb"));
    {
        Banco b;
        if (ErroBanco e = b.abre(arquivo, true); !e.ok() || !Esquema::cria(b).ok() || !Demo::carrega(b).ok()) {
            *erro = QStringLiteral("banco não criado: %1").arg(e.descricao);
            return false;
        }
    }
    QFile ini(QDir(pasta).filePath(QStringLiteral("bilvora.ini")));
    if (!ini.open(QIODevice::WriteOnly)) {
        *erro = QStringLiteral("bilvora.ini não criado");
        return false;
    }
    ini.write(arquivo.toUtf8() + "\n");
    ini.close();

    MensagensMudas mensagens;
    Ambiente ambiente(pasta, mensagens);
    if (!ambiente.AbriConexao()) {
        *erro = QStringLiteral("pasta não abre");
        return false;
    }
    Banco& banco = ambiente.banco();
    {
        QSettings settings(QDir(pasta).filePath(QStringLiteral("u.ini")), QSettings::IniFormat);
        captura::BarraStatusMemoria barra;
        captura::SessaoCaptura sessao(ambiente, settings, barra);
        sessao.recarregaLayout();
        sessao.gravador().definePainel(nullptr);
        sessao.fila().defineLote(5000);
        sessao.log().abre();
        // Each line ended as the exchange ends it, whatever the file's own line ends.
        for (const QByteArray& linha : Demo::arquivoColeta().split('\n'))
            sessao.recepcao().recebePabx(linha.trimmed() + "\r\n");
        sessao.fila().conclui();
    }
    Registros modelos;
    if (ErroBanco e = banco.consulta(QStringLiteral("SELECT RAMAL, TELEFONE, DURACAO, CUSTO, SETOR, TRONCO, NOME,"
                                                    " NUML, TIPO, CD_OPERADORA FROM chamsai ORDER BY DATA, HORA"),
                                     {}, &modelos)) {
        *erro = e.descricao;
        return false;
    }
    if (modelos.vazio()) {
        *erro = QStringLiteral("nenhuma chamada de demonstração gravada");
        return false;
    }
    Transacao t(banco);
    if (!banco.executa(QStringLiteral("DELETE FROM chamsai"), {}).ok()) {
        *erro = QStringLiteral("chamsai não esvaziada");
        return false;
    }
    QSqlQuery* q = banco.preparada(QStringLiteral(
        "INSERT INTO chamsai (RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TRONCO, NOME, NUML, TIPO,"
        " CD_OPERADORA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const qint64 porDia = (n + 364) / 365;
    for (qint64 i = 0; i < n; ++i) {
        const QVariantList& m = modelos.linhas().at(int(i % modelos.contagem()));
        const QDate dia = QDate(2026, 1, 1).addDays(i / porDia);
        const int minuto = int((i % porDia) * 1440 / porDia);
        q->addBindValue(m.at(0));
        q->addBindValue(m.at(1));
        q->addBindValue(dia.toString(Qt::ISODate));
        q->addBindValue(QStringLiteral("%1%2").arg(minuto / 60, 2, 10, QLatin1Char('0')).arg(minuto % 60, 2, 10,
                                                                                            QLatin1Char('0')));
        for (int c = 2; c < m.size(); ++c)
            q->addBindValue(m.at(c));
        if (!q->exec()) {
            *erro = q->lastError().text();
            return false;
        }
    }
    q->finish();
    if (ErroBanco e = t.confirma()) {
        *erro = e.descricao;
        return false;
    }
    return true;
}

void BM_Recalcula(benchmark::State& estado)
{
    const qint64 n = estado.range(0);
    for (auto _ : estado) {
        estado.PauseTiming();
        QTemporaryDir pasta;
        QString erro;
        if (!preparaPasta(pasta.path(), n, &erro)) {
            estado.SkipWithError(erro.toStdString().c_str());
            return;
        }
        MensagensMudas mensagens;
        Ambiente ambiente(pasta.path(), mensagens);
        ambiente.AbriConexao();
        MotorTarifa motor(ambiente.banco());
        RecalculoChamadas recalculo(ambiente.banco(), motor);
        RecalculoChamadas::Resultado feito;
        estado.ResumeTiming();

        const ErroBanco e = recalculo.recalcula(todoOAno(), nullptr, &feito);

        // Collect calls belong to no group: every other call is priced again.
        if (e || feito.lidas == 0) {
            estado.SkipWithError(e ? e.descricao.toStdString().c_str() : "nenhuma chamada recalculada");
            return;
        }
        estado.counters["recalculadas"] = double(feito.lidas);
    }
    estado.counters["chamadas/s"] =
        benchmark::Counter(double(n) * double(estado.iterations()), benchmark::Counter::kIsRate);
    // Memory flat: the peak of the million-call run stays that of the smaller one.
    estado.counters["memoria_max_MB"] = double(memoriaMaximaKb()) / 1024.0;
}

BENCHMARK(BM_Recalcula)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--prepara")) {
        QDir().mkpath(args.at(2));
        QString erro;
        if (!preparaPasta(args.at(2), args.at(3).toLongLong(), &erro)) {
            QTextStream(stderr) << "RecalculoBench: " << erro << "\n";
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
