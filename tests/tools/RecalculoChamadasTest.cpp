/*
 * Exercises RecalculoChamadas, which re-prices stored calls chosen by a FiltroRecalculo (period,
 * hours, carrier and call groups), fills a Resultado with read and updated counts, and reports its
 * steps to a Progresso. The ChamadasTeste fixture supplies the database, the tariff engine and
 * helpers: saida stores a call, custo and coluna read it back, sql edits tariff tables and tarifa
 * prices a call as the engine does. Each test stores calls, may change a table, runs recalcula and
 * then checks stored prices, classes and counts; a stored call reads 9.99 until a run prices it
 * again.
 */
#include "capture/FilaGravacao.h"
#include "data/Mensagens.h"
#include "tools/ChamadasTeste.h"
#include "tools/RecalculoChamadas.h"

#include <QSet>

#include <atomic>
#include <functional>
#include <thread>

using namespace quelta;
using namespace Qt::Literals::StringLiterals;

namespace {

// All six groups, the default of filtro, so a run covers every group unless a test narrows the
// list.
const QList<GrupoChamada::Id> Todos = {GrupoChamada::Local, GrupoChamada::Regional, GrupoChamada::Celular,
                                       GrupoChamada::Ddd,   GrupoChamada::Ddi,      GrupoChamada::Especial};

// A progress sink that runs `entre` at every step, where the GUI lets events run.
class ProgressoComGancho : public Progresso
{
public:
    // Only the label is kept; the other two arguments are ignored.
    void inicia(const QString& r, const QString&, int) override { rotulo = r; }
    // Each value is recorded in order so a test can compare the whole sequence, and the hook then
    // runs, letting a test act in the middle of a run.
    void avanca(int valor) override
    {
        valores << valor;
        if (entre)
            entre();
    }
    void termina() override { terminou = true; }

    QString rotulo;
    QList<int> valores;
    bool terminou = false;
    // Empty by default; avanca checks it before calling, so a sink without a hook only records.
    std::function<void()> entre;
};

class Recalculo : public quelta::teste::ChamadasTeste
{
protected:
    // The base fixture must open the database and build the engine first; if it failed fatally,
    // stopping here keeps recalculo from being built on them.
    void SetUp() override
    {
        ChamadasTeste::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        recalculo = std::make_unique<RecalculoChamadas>(banco, *motor);
    }

    // The whole of December 2024 from 0000 to 2359, so by default only the groups narrow the
    // choice; tests change the other fields on the copy afterwards.
    FiltroRecalculo filtro(QList<GrupoChamada::Id> grupos = Todos) const
    {
        FiltroRecalculo f;
        f.inicio = QDate(2024, 12, 1);
        f.fim = QDate(2024, 12, 31);
        f.horaInicio = QStringLiteral("0000");
        f.horaFim = QStringLiteral("2359");
        f.grupos = grupos;
        return f;
    }

    // Each run writes its counts into feito, which the tests read after the call.
    ErroBanco recalcula(const FiltroRecalculo& f, Progresso* p = nullptr)
    {
        return recalculo->recalcula(f, p, &feito);
    }

    // What TarifaChamada gives for a call, as `quelta-cli price` prints it.
    ResultadoTarifa engine(const QString& numero, const QString& data, const QString& hora, qint64 duracao)
    {
        return tarifa(numero, data, hora, duracao);
    }

    std::unique_ptr<RecalculoChamadas> recalculo;
    // Read and updated counts of the last run.
    RecalculoChamadas::Resultado feito;
};

// Each call is stored with the class and carrier the engine gives it, so after the run its price
// must equal the engine's ValorChamada to four decimals.
TEST_F(Recalculo, UnchangedTablesGiveEachCallTheEnginesPrice)
{
    // One number of each path, stored with the class the engine gives it and a wrong price.
    const char* numeros[] = {"33331234",      "98765432",      "44441234",       "55551234",
                             "77771234",      "88881234",      "0211934567890",  "0211134567890",
                             "0231934567890", "0317134567890", "0411934567890",  "0217199998888",
                             "00211234567",   "0021541199999", "0021351123456",  "1234",
                             "102345",        "0001234"};
    const char* horas[] = {"0730", "1000", "2130"};
    int i = 0;
    for (const char* n : numeros) {
        const QString hora = QString::fromLatin1(horas[i % 3]);
        // Duration and hour change with i: i = 0 gives 37 s at 0730, i = 1 gives 66 s at 1000, i =
        // 2 gives 95 s at 2130, and i = 3 starts the hours again with 124 s.
        const qint64 duracao = 37 + 29 * i++;
        const ResultadoTarifa r = engine(QString::fromLatin1(n), quelta::teste::Segunda, hora, duracao);
        ChamadasTeste::Chamada c;
        c.telefone = QString::fromLatin1(n);
        c.hora = hora;
        c.duracao = duracao;
        c.tipo = r.tipo();
        c.operadora = r.PrestadoraChamada;
        saida(c);
    }
    ASSERT_TRUE(recalcula(filtro()).ok());
    // All 18 numbers fall in December and in some group, so every one is read.
    EXPECT_EQ(feito.lidas, qint64(std::size(numeros)));
    // Reset so the second loop rebuilds the same hour and duration each call was stored with.
    i = 0;
    for (const char* n : numeros) {
        const QString hora = QString::fromLatin1(horas[i % 3]);
        const qint64 duracao = 37 + 29 * i++;
        const ResultadoTarifa r = engine(QString::fromLatin1(n), quelta::teste::Segunda, hora, duracao);
        EXPECT_EQ(custo(QString::fromLatin1(n)), r.ValorChamada.toString(4)) << n << " " << r.tipo().toStdString();
    }
}

// A period holding no call gives no value at all for any group (not zero), reads nothing and
// leaves the stored 9.99.
TEST_F(Recalculo, EmptyPeriodShowsEmptyTotalsAndChangesNothing)
{
    ChamadasTeste::Chamada c;
    c.telefone = QStringLiteral("33331234");
    c.tipo = QStringLiteral("1");
    saida(c);
    FiltroRecalculo f = filtro();
    // One day, 10 January 2025, with both ends equal, outside the month the call was stored in.
    f.inicio = f.fim = QDate(2025, 1, 10);
    TotaisRecalculo antes, depois;
    ASSERT_TRUE(recalculo->totais(f, &antes).ok());
    ASSERT_TRUE(recalcula(f).ok());
    ASSERT_TRUE(recalculo->totais(f, &depois).ok());
    for (int g = 0; g < GrupoChamada::Quantidade; ++g) {
        EXPECT_FALSE(antes[g].has_value()) << g;
        EXPECT_FALSE(depois[g].has_value()) << g;
    }
    EXPECT_EQ(feito.lidas, 0);
    EXPECT_EQ(custo(QStringLiteral("33331234")), QStringLiteral("9.9900"));
}

TEST_F(Recalculo, NationalCallKeepsItsStoredClassUnderNewSteps)
{
    ChamadasTeste::Chamada c;
    c.telefone = QStringLiteral("0211934567890");
    c.tipo = QStringLiteral("D");
    c.operadora = 21;
    c.numl = 101;
    c.nome = QStringLiteral("CAMPINAS");
    saida(c);
    const FiltroRecalculo f = filtro({GrupoChamada::Ddd});

    // Step 3 of carrier 21 now costs 0.50 a minute (no factor row for NORMAL step 3).
    sql(QStringLiteral("UPDATE tarprest SET P_DEGR03 = 0.5 WHERE P_CODIGO = 21"));
    ASSERT_TRUE(recalcula(f).ok());
    // Only the price of step 3 changed, so the new minute price is the whole cost.
    EXPECT_EQ(custo(c.telefone.toString()), QStringLiteral("0.5000"));

    // The prefix now has no valid step: the engine would call it "L" at step 4 (0.40 x 1.0);
    // the stored call keeps "D", its city and its carrier, and only the price follows.
    sql(QStringLiteral("UPDATE tarlocs SET DEGRAU = 0 WHERE CHAVE = '19'"));
    ASSERT_TRUE(recalcula(f).ok());
    // Class, city and carrier are read from the stored row, not from the engine's new answer,
    // while the price is recomputed.
    EXPECT_EQ(custo(c.telefone.toString()), QStringLiteral("0.4000"));
    EXPECT_EQ(coluna(QStringLiteral("TIPO"), c.telefone.toString()), QVariantList{QStringLiteral("D")});
    EXPECT_EQ(coluna(QStringLiteral("NUML"), c.telefone.toString()).value(0).toInt(), 101);
    EXPECT_EQ(coluna(QStringLiteral("NOME"), c.telefone.toString()), QVariantList{QStringLiteral("CAMPINAS")});
    EXPECT_EQ(coluna(QStringLiteral("CD_OPERADORA"), c.telefone.toString()).value(0).toInt(), 21);
}

TEST_F(Recalculo, SpecialNumberNoLongerSpecialCostsNothing)
{
    ChamadasTeste::Chamada c;
    c.telefone = QStringLiteral("1234");
    c.tipo = QStringLiteral("P");
    c.custo = 0.5;
    saida(c);
    // Removing the number from tarespc leaves a stored "P" call that no special rate matches.
    sql(QStringLiteral("DELETE FROM tarespc WHERE TELEFONE = '1234'"));
    ASSERT_TRUE(recalcula(filtro({GrupoChamada::Especial})).ok());
    EXPECT_EQ(custo(QStringLiteral("1234")), QStringLiteral("0.0000"));
    EXPECT_EQ(coluna(QStringLiteral("TIPO"), QStringLiteral("1234")), QVariantList{QStringLiteral("P")});
}

TEST_F(Recalculo, LocalCallAfterANationalOneUsesTheLocalCarrier)
{
    // Carrier 21 has a dear pulse: a local call priced with it would cost 1.00.
    sql(QStringLiteral("UPDATE tarprest SET P_PRIMP = 0.5 WHERE P_CODIGO = 21"));
    ChamadasTeste::Chamada nacional;
    nacional.telefone = QStringLiteral("0211934567890");
    nacional.tipo = QStringLiteral("D");
    nacional.operadora = 21;
    nacional.hora = QStringLiteral("0900");
    saida(nacional);
    ChamadasTeste::Chamada local;
    local.telefone = QStringLiteral("33331234");
    local.tipo = QStringLiteral("1");
    local.duracao = 70; // two 240-second pulses of carrier 15 at 0.12
    saida(local);
    // Both calls are in the run, so the local one must not reuse the carrier of the national call
    // priced before it.
    ASSERT_TRUE(recalcula(filtro()).ok());
    EXPECT_EQ(custo(QStringLiteral("33331234")), QStringLiteral("0.2400"));
}

// A class "3" call counts in both the Local and Regional totals, yet is read and updated only
// once.
TEST_F(Recalculo, RegionalCallCountsInTwoGroupsAndIsPricedOnce)
{
    ChamadasTeste::Chamada c;
    c.telefone = QStringLiteral("55551234");
    c.tipo = QStringLiteral("3");
    c.duracao = 121; // 120-second pulses from the prefix: 0.24
    saida(c);
    const FiltroRecalculo f = filtro({GrupoChamada::Local, GrupoChamada::Regional});
    TotaisRecalculo antes, depois;
    ASSERT_TRUE(recalculo->totais(f, &antes).ok());
    ASSERT_TRUE(recalcula(f).ok());
    ASSERT_TRUE(recalculo->totais(f, &depois).ok());
    EXPECT_EQ(antes[GrupoChamada::Local]->toString(4), QStringLiteral("9.9900"));
    EXPECT_EQ(antes[GrupoChamada::Regional]->toString(4), QStringLiteral("9.9900"));
    EXPECT_EQ(depois[GrupoChamada::Local]->toString(4), QStringLiteral("0.2400"));
    EXPECT_EQ(depois[GrupoChamada::Regional]->toString(4), QStringLiteral("0.2400"));
    // Ddd has no call but still reads 0.0000, unlike the empty period where every group had no
    // value.
    EXPECT_EQ(depois[GrupoChamada::Ddd]->toString(4), QStringLiteral("0.0000"));
    EXPECT_EQ(feito.lidas, 1);
    EXPECT_EQ(feito.atualizadas, 1);
}

// Calls identical in every key column must each get their own price; the collect call ("C")
// belongs to no group, so lidas is 2, not 3.
TEST_F(Recalculo, EachCallIsWrittenBackByItsOwnRow)
{
    // Three calls alike in carrier, extension, number, date, time and duration: two local ones,
    // selected, and a collect call, never selected, which keeps its price.
    for (const char* tipo : {"1", "1", "C"}) {
        ChamadasTeste::Chamada c;
        c.telefone = QStringLiteral("33331234");
        c.tipo = QString::fromLatin1(tipo);
        saida(c);
    }
    ASSERT_TRUE(recalcula(filtro()).ok());
    EXPECT_EQ(feito.lidas, 2);
    QStringList precos;
    // The expression joins class and price per row, such as "1:0.12"; rows come back in no set
    // order, hence the sort.
    for (const QVariant& v : coluna(QStringLiteral("TIPO || ':' || CAST(CUSTO AS TEXT)"), QStringLiteral("33331234")))
        precos << v.toString();
    precos.sort();
    EXPECT_EQ(precos, (QStringList{u"1:0.12"_s, u"1:0.12"_s, u"C:9.99"_s}));
}

// One set of calls, several filters: an empty hour box means no hour limit, carrier 0 means every
// carrier and an empty group list selects nothing; the call on the 20th is outside 16 to 18 and
// the collect call is never chosen.
TEST_F(Recalculo, SelectsByPeriodHoursCarrierAndGroups)
{
    const struct
    {
        const char* telefone;
        const char* data;
        const char* hora;
        int operadora;
        const char* tipo;
    } chamadas[] = {{"33330001", "2024-12-16", "0800", 15, "1"},    {"33330002", "2024-12-16", "2300", 15, "1"},
                    {"0211934567890", "2024-12-17", "1000", 21, "D"}, {"909033334444", "2024-12-16", "1000", 15, "C"},
                    {"33330003", "2024-12-20", "1000", 15, "1"},    {"0231934567890", "2024-12-17", "1000", 23, "D"}};
    for (const auto& x : chamadas) {
        ChamadasTeste::Chamada c;
        c.telefone = QString::fromLatin1(x.telefone);
        c.data = QString::fromLatin1(x.data);
        c.hora = QString::fromLatin1(x.hora);
        c.operadora = x.operadora;
        c.tipo = QString::fromLatin1(x.tipo);
        saida(c);
    }
    const struct
    {
        const char* descricao;
        QString horaInicio, horaFim;
        int prestadora;
        QList<GrupoChamada::Id> grupos;
        QSet<QString> repricadas;
    } casos[] = {
        {"every group, period 16 to 18", {}, {}, 0, Todos,
         {u"33330001"_s, u"33330002"_s, u"0211934567890"_s, u"0231934567890"_s}},
        {"07:00 to 12:00", u"0700"_s, u"1200"_s, 0, Todos, {u"33330001"_s, u"0211934567890"_s, u"0231934567890"_s}},
        {"carrier 21", {}, {}, 21, Todos, {u"0211934567890"_s}},
        {"DDD only", {}, {}, 0, {GrupoChamada::Ddd}, {u"0211934567890"_s, u"0231934567890"_s}},
        {"Local only", {}, {}, 0, {GrupoChamada::Local}, {u"33330001"_s, u"33330002"_s}},
        {"no group", {}, {}, 0, {}, {}},
    };
    for (const auto& caso : casos) {
        // Every row goes back to 9.99 before each case, so any other price marks a call this case
        // re-priced.
        sql(QStringLiteral("UPDATE chamsai SET CUSTO = 9.99"));
        FiltroRecalculo f = filtro(caso.grupos);
        f.inicio = QDate(2024, 12, 16);
        f.fim = QDate(2024, 12, 18);
        f.horaInicio = caso.horaInicio;
        f.horaFim = caso.horaFim;
        f.prestadora = caso.prestadora;
        ASSERT_TRUE(recalcula(f).ok()) << caso.descricao;
        for (const auto& x : chamadas) {
            const QString t = QString::fromLatin1(x.telefone);
            EXPECT_EQ(custo(t) != QStringLiteral("9.9900"), caso.repricadas.contains(t))
                << caso.descricao << ": " << x.telefone;
        }
    }
}

TEST_F(Recalculo, LiveCallArrivingDuringTheRunIsStored)
{
    // Four calls, on 16 to 19 December, one per day.
    for (int d = 16; d <= 19; ++d) {
        ChamadasTeste::Chamada c;
        c.telefone = QStringLiteral("3333%1").arg(d);
        c.data = QStringLiteral("2024-12-%1").arg(d);
        c.tipo = QStringLiteral("1");
        saida(c);
    }
    // Groups of one call make the run step after each call, so the hook runs between groups.
    recalculo->defineLote(1);
    // The recorder stores on its own connection, between two groups, as the panel does.
    captura::FilaGravacao fila(banco);
    ProgressoComGancho progresso;
    progresso.entre = [&] {
        // Once the queue reports a stored call the hook adds nothing more, which is why exactly
        // one live call is expected.
        if (fila.gravadas() > 0)
            return;
        captura::ChamadaPendente viva;
        viva.valores = {2001, QStringLiteral("2024-12-10"), QStringLiteral("1015"), 45, QStringLiteral("987650000"),
                        1, 10, QStringLiteral("CELULAR"), 0.3, 100, QStringLiteral("5"), QString(), 15};
        fila.acrescenta(viva);
    };
    ASSERT_TRUE(recalcula(filtro(), &progresso).ok());
    EXPECT_EQ(fila.gravadas(), 1);
    EXPECT_EQ(fila.pendentes(), 0);
    EXPECT_EQ(coluna(QStringLiteral("DURACAO"), QStringLiteral("987650000")).size(), 1);
    for (int d = 16; d <= 19; ++d)
        EXPECT_EQ(custo(QStringLiteral("3333%1").arg(d)), QStringLiteral("0.1200")) << d;
    EXPECT_EQ(progresso.rotulo, QStringLiteral("Recalculando, aguarde... "));
    // Four groups of one give 25, 50 and 75; no 100 is reported.
    EXPECT_EQ(progresso.valores, (QList<int>{25, 50, 75}));
    EXPECT_TRUE(progresso.terminou);
}

// 3000 calls spread over 2024 by i % 366, re-priced in groups of 50 while a second thread inserts
// into chament through its own connection; no insert may be refused and the count in chament must
// match the inserts that succeeded.
TEST_F(Recalculo, AnotherProcessKeepsStoringWhileTheRunCommitsInGroups)
{
    // A year of calls, and a collector with its own connection writing all along.
    Transacao t(banco);
    for (int i = 0; i < 3000; ++i) {
        ChamadasTeste::Chamada c;
        c.telefone = QStringLiteral("3333%1").arg(i, 4, 10, QLatin1Char('0'));
        c.data = DataParaBanco(QDate(2024, 1, 1).addDays(i % 366));
        c.tipo = QStringLiteral("1");
        saida(c);
    }
    // All 3000 calls are stored in one transaction before the run starts.
    ASSERT_TRUE(t.confirma().ok());
    recalculo->defineLote(50);
    FiltroRecalculo f = filtro();
    f.inicio = QDate(2024, 1, 1);
    std::atomic<bool> fim{false};
    std::atomic<int> gravadas{0}, recusadas{0};
    std::thread coletor([&] {
        Banco outra;
        if (!outra.abre(arquivo).ok()) {
            ++recusadas;
            return;
        }
        // At most 400 inserts; after the run ends the loop still goes on until more than 20 have
        // been tried.
        for (int i = 0; i < 400 && !(fim && i > 20); ++i) {
            const ErroBanco e = outra.executa(
                QStringLiteral("INSERT INTO chament (RAMAL, TELEFONE, DATA, HORA, DURACAO) VALUES (?, ?, ?, ?, ?)"),
                {2001, QStringLiteral("VIVA%1").arg(i), QStringLiteral("2024-12-20"), QStringLiteral("1000"), 30},
                nullptr, Banco::Conexao::Chamadas);
            e ? ++recusadas : ++gravadas;
        }
    });
    const ErroBanco e = recalcula(f);
    // Set after the run returns so the collector can wind down before join.
    fim = true;
    coletor.join();
    ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
    EXPECT_EQ(recusadas, 0);
    QVariant n;
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT COUNT(*) FROM chament"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), gravadas.load());
    // Every call priced again (0.12 on weekdays and Saturdays, 1.00 where no local band covers Sundays).
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT COUNT(*) FROM chamsai WHERE CUSTO <> 9.99"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 3000);
}

// The middle call has hour "0960", a minute of 60; with groups of one, the first call is already
// written at 0.12 when the run stops, the error names the phone and hour, the later calls keep
// 9.99 and the sink is still closed.
TEST_F(Recalculo, AnErrorStopsAtTheCallAndEarlierCallsKeepTheirNewPrice)
{
    const struct
    {
        const char* telefone;
        const char* data;
        const char* hora;
    } chamadas[] = {{"33330016", "2024-12-16", "1000"}, {"33330017", "2024-12-17", "0960"},
                    {"33330018", "2024-12-18", "1000"}};
    for (const auto& x : chamadas) {
        ChamadasTeste::Chamada c;
        c.telefone = QString::fromLatin1(x.telefone);
        c.data = QString::fromLatin1(x.data);
        c.hora = QString::fromLatin1(x.hora);
        c.tipo = QStringLiteral("1");
        saida(c);
    }
    recalculo->defineLote(1);
    ProgressoComGancho progresso;
    const ErroBanco e = recalcula(filtro(), &progresso);
    ASSERT_FALSE(e.ok());
    EXPECT_TRUE(e.descricao.contains(QStringLiteral("telefone 33330017"))) << e.descricao.toStdString();
    EXPECT_TRUE(e.descricao.contains(QStringLiteral("0960"))) << e.descricao.toStdString();
    EXPECT_EQ(custo(QStringLiteral("33330016")), QStringLiteral("0.1200"));
    EXPECT_EQ(custo(QStringLiteral("33330017")), QStringLiteral("9.9900"));
    EXPECT_EQ(custo(QStringLiteral("33330018")), QStringLiteral("9.9900"));
    EXPECT_TRUE(progresso.terminou);
}

// Accepted: a colon, a one-digit hour, surrounding spaces and three digits (padded to "0800");
// refused: 2400, minute 60, empty text and letters.
TEST(HoraHHMM, ReadsTheTimeBoxes)
{
    const struct
    {
        const char* texto;
        const char* hhmm; // nullptr: refused
    } casos[] = {{"0800", "0800"}, {"08:00", "0800"}, {"8:05", "0805"}, {" 2359 ", "2359"},
                 {"2400", nullptr}, {"0860", nullptr}, {"800", "0800"},  {"", nullptr},
                 {"ab:cd", nullptr}};
    for (const auto& c : casos) {
        const std::optional<QString> h = horaHHMM(QString::fromLatin1(c.texto));
        if (c.hhmm)
            EXPECT_EQ(h.value_or(QStringLiteral("-")), QString::fromLatin1(c.hhmm)) << c.texto;
        else
            EXPECT_FALSE(h.has_value()) << c.texto;
    }
}

} // namespace
