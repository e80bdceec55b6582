/*
 * Checks the chart data that GraficoPeriodo computes from the call tables. Values are split by
 * subject (extension, department, carrier or call class) and measured as a count, in hours or in
 * cost, either grouped over the period or split by day. Expected values come from hand counts of
 * the fixture's December 2024 calls or from referencia, which rebuilds a single cell as a plain
 * SQL query. That lets any mix of filters be compared cell by cell. Other tests cover MontaTabela,
 * each table's date span, and the schema update that widens the date indexes.
 */
#include "reports/GraficoPeriodo.h"
#include "reports/GraficoTeste.h"

#include "data/Esquema.h"

#include <QMap>

#include <cmath>

using namespace Qt::StringLiterals;

using namespace quelta;
using namespace quelta::graficos;
using quelta::teste::GraficoTeste;

namespace {

// A date in 2024, in December unless another month is given.
QDate dia(int d, int m = 12)
{
    return QDate(2024, m, d);
}

// Covers 1 to 11 December and defaults to a grouped count.
SelecaoGrafico dezembro(Assunto assunto, Medida medida = Medida::Quantidade, bool agrupar = true)
{
    SelecaoGrafico s;
    s.inicio = dia(1);
    s.fim = dia(11);
    s.assunto = assunto;
    s.medida = medida;
    s.agrupar = agrupar;
    return s;
}

// label -> values, in series order
QList<std::pair<QString, QList<double>>> valores(const DadosGrafico& d)
{
    // Pairs each series label with its values in series order. One comparison then checks order,
    // labels and numbers together.
    QList<std::pair<QString, QList<double>>> r;
    for (const SerieGrafico& s : d.series)
        r.append({s.rotulo, s.valores});
    return r;
}

} // namespace

class GraficoPeriodoTest : public GraficoTeste
{
protected:
    // A failure is reported through the test, and whatever data was filled is still returned.
    DadosGrafico calcula(const SelecaoGrafico& s)
    {
        DadosGrafico d;
        const ErroBanco e = GraficoPeriodo(banco).calcula(s, &d);
        EXPECT_TRUE(e.ok()) << e.descricao.toStdString();
        return d;
    }

    // An independent reading of one cell: a plain filtered sum over the call
    // table, with the subject written as SQLite reads it (CAST of a prefix is
    // the number at its start).
    double referencia(const SelecaoGrafico& s, const SerieGrafico& serie, QDate de, QDate ate)
    {
        // Incoming selections read chament, and the others read chamsai. The date bounds are
        // inclusive ISO strings, so a single day has de equal to ate.
        const QString tab = s.entrada ? QStringLiteral("chament") : QStringLiteral("chamsai");
        QString where = QStringLiteral(" WHERE DATA BETWEEN ? AND ?");
        QVariantList p{de.toString(Qt::ISODate), ate.toString(Qt::ISODate)};
        if (s.ramais) {
            where += QStringLiteral(" AND RAMAL BETWEEN ? AND ?");
            p << s.ramais->inicio << s.ramais->fim;
        }
        if (s.setores) {
            where += QStringLiteral(" AND SETOR BETWEEN ? AND ?");
            p << s.setores->inicio << s.setores->fim;
        }
        if (s.prestadora) {
            where += QStringLiteral(" AND CD_OPERADORA = ?");
            p << s.prestadora;
        }
        // A series named with the " DDI" suffix is a carrier's international part. It ignores the
        // class filter and takes the carrier from the first four characters of the number instead
        // of three. For example, a number starting "021" gives CAST('021' AS INTEGER) = 21 over
        // three characters.
        const bool ddi = serie.nome.endsWith(QStringLiteral(" DDI"));
        const QStringList grupo = CodigosClasse(s.classe);
        // The class filter is added only when CodigosClasse returns codes. An empty list leaves
        // the type unfiltered.
        if (!grupo.isEmpty() && !ddi)
            where += QStringLiteral(" AND TIPO IN ('%1')").arg(grupo.join(QStringLiteral("','")));
        switch (s.assunto) {
        case Assunto::Ramal:
            where +=
                QStringLiteral(" AND RAMAL = %1 AND RAMAL IN (SELECT RAMAL FROM tarrams)").arg(serie.codigo);
            break;
        case Assunto::Setor:
            where +=
                QStringLiteral(" AND SETOR = %1 AND SETOR IN (SELECT SETOR FROM tarsetor)").arg(serie.codigo);
            break;
        case Assunto::Prestadora:
            where +=
                QStringLiteral(" AND CD_OPERADORA = %1 AND CAST(SUBSTR(TELEFONE, 1, %2) AS INTEGER) = %1")
                    .arg(serie.codigo)
                    .arg(ddi ? 4 : 3);
            break;
        case Assunto::TipoChamada: {
            // The unidentified series takes calls with no TIPO or a TIPO outside the listed codes.
            // Any other series is matched to its class through NomeSerieClasse and filtered by
            // that class's codes.
            if (serie.codigo == QStringLiteral("NÃO IDENTIFICADA")) {
                where +=
                    QStringLiteral(" AND (TIPO IS NULL OR TIPO NOT IN "
                                   "('1','X','4','3','5','7','8','D','L','R','6','I','N','A','T','C','P'))");
                break;
            }
            for (ClasseChamada c :
                 {ClasseChamada::Local, ClasseChamada::Regional, ClasseChamada::Celular, ClasseChamada::Ddd,
                  ClasseChamada::Ddi, ClasseChamada::ACobrar, ClasseChamada::Especial})
                if (NomeSerieClasse(c) == serie.codigo)
                    where += QStringLiteral(" AND TIPO IN ('%1')")
                                 .arg(CodigosClasse(c).join(QStringLiteral("','")));
            break;
        }
        }
        // Duration is summed in seconds and turned into hours. TOTAL returns 0.0 rather than NULL
        // when no row matches, so an empty cell reads as 0.
        const QString medida = s.medida == Medida::Quantidade ? QStringLiteral("COUNT(*)")
                               : s.medida == Medida::Duracao  ? QStringLiteral("TOTAL(DURACAO) / 3600.0")
                                                              : QStringLiteral("TOTAL(CUSTO)");
        QVariant v;
        const ErroBanco e =
            banco.escalar(QStringLiteral("SELECT %1 FROM %2").arg(medida, tab) + where, p, &v);
        EXPECT_TRUE(e.ok()) << e.descricao.toStdString();
        return v.toDouble();
    }
};

TEST_F(GraficoPeriodoTest, TotalsByHandForEachSubject)
{
    // Each case was counted by hand from the fixture's 1–11 December calls. Per day the columns
    // are the seven days with calls: DIRETORIA's 2+0+1+1+0+0+2 = 6 matches its grouped total.
    const struct
    {
        const char* caso;
        SelecaoGrafico selecao;
        QList<std::pair<QString, QList<double>>> esperado;
    } casos[] = {
        {"departments; 99999 has no department row",
         dezembro(Assunto::Setor),
         {{u"DIRETORIA - 10"_s, {6}}, {u"VENDAS - 20"_s, {3}}, {u"SUPORTE - 30"_s, {2}}}},
        {"extensions; 2999 is not registered",
         dezembro(Assunto::Ramal),
         {{u"PRESIDENCIA - 2001"_s, {3}},
          {u"SECRETARIA - 2002"_s, {3}},
          {u"VENDAS 1 - 2010"_s, {3}},
          {u"SUPORTE - 2030"_s, {2}}}},
        {"carriers: national by the first three characters, DDI by the first four",
         dezembro(Assunto::Prestadora),
         {{u"TELEFONICA - 15"_s, {2}},
          {u"EMBRATEL - 21"_s, {2}},
          {u"EMBRATEL DDI - 21"_s, {1}},
          {u"TIM - 41"_s, {1}},
          {u"TIM DDI - 41"_s, {1}}}},
        {"classes in list order; code 3 is Local and Regional",
         dezembro(Assunto::TipoChamada),
         {{u"LOCAL"_s, {3}},
          {u"REGIONAL"_s, {1}},
          {u"CELULAR"_s, {2}},
          {u"DDD"_s, {3}},
          {u"DDI"_s, {2}},
          {u"A COBRAR"_s, {1}},
          {u"ESPECIAL"_s, {1}}}},
        {"per day: one row per day with any call, zeros where a subject has none",
         dezembro(Assunto::Setor, Medida::Quantidade, false),
         {{u"DIRETORIA - 10"_s, {2, 0, 1, 1, 0, 0, 2}},
          {u"VENDAS - 20"_s, {1, 1, 0, 0, 0, 0, 1}},
          {u"SUPORTE - 30"_s, {0, 1, 0, 0, 0, 1, 0}}}},
        {"cost summed exactly",
         dezembro(Assunto::Setor, Medida::Custo),
         {{u"DIRETORIA - 10"_s, {7.6345}}, {u"VENDAS - 20"_s, {1.3332}}, {u"SUPORTE - 30"_s, {6.1234}}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(valores(calcula(c.selecao)), c.esperado);
    }
}

TEST_F(GraficoPeriodoTest, CarrierChosenLimitsBothPartsAndClassOnlyTheNationalOne)
{
    // Choosing carrier 21 limits both of its parts, while the class narrows only the national
    // part. With DDD the national part keeps 2 and DDI keeps 1. With Celular the national part has
    // no calls and is dropped, but DDI still counts its 1.
    SelecaoGrafico s = dezembro(Assunto::Prestadora);
    s.prestadora = 21;
    s.classe = ClasseChamada::Ddd;
    EXPECT_EQ(valores(calcula(s)), (QList<std::pair<QString, QList<double>>>{{u"EMBRATEL - 21"_s, {2}},
                                                                             {u"EMBRATEL DDI - 21"_s, {1}}}));
    s.classe = ClasseChamada::Celular;
    EXPECT_EQ(valores(calcula(s)), (QList<std::pair<QString, QList<double>>>{{u"EMBRATEL DDI - 21"_s, {1}}}));
}

TEST_F(GraficoPeriodoTest, DurationIsInHours)
{
    SelecaoGrafico s = dezembro(Assunto::Ramal, Medida::Duracao);
    // On 1 December the DDD calls of one extension last 5400 seconds: 5400 / 3600 = 1.5 hours,
    // shown as "01,50".
    s.inicio = s.fim = dia(1);
    s.classe = ClasseChamada::Ddd;
    const DadosGrafico d = calcula(s);
    ASSERT_EQ(d.series.size(), 1);
    EXPECT_EQ(d.series[0].totais, QList<qint64>{5400});
    EXPECT_DOUBLE_EQ(d.series[0].valores[0], 1.5);
    EXPECT_EQ(d.textoValor(0, 0), QStringLiteral("01,50"));
}

TEST_F(GraficoPeriodoTest, RowsAreThePeriodOrTheDaysWithCalls)
{
    DadosGrafico d = calcula(dezembro(Assunto::Setor));
    // Grouped data has a single row labelled with the whole period and no list of days.
    EXPECT_EQ(d.linhas, QStringList{QStringLiteral("01/12/2024 à 11/12/2024")});
    EXPECT_TRUE(d.dias.isEmpty());

    // 05/12 holds only the unregistered extension's call: still a row, all zeros.
    d = calcula(dezembro(Assunto::Setor, Medida::Quantidade, false));
    EXPECT_EQ(d.linhas, (QStringList{u"01/12/2024"_s, u"02/12/2024"_s, u"03/12/2024"_s, u"04/12/2024"_s,
                                     u"05/12/2024"_s, u"09/12/2024"_s, u"11/12/2024"_s}));
    EXPECT_EQ(d.dias.first(), dia(1));

    // A period with no calls yields neither rows nor series.
    SelecaoGrafico vazio = dezembro(Assunto::Setor, Medida::Quantidade, false);
    vazio.inicio = dia(13);
    vazio.fim = dia(31);
    d = calcula(vazio);
    EXPECT_TRUE(d.linhas.isEmpty());
    EXPECT_TRUE(d.semSeries());
}

TEST_F(GraficoPeriodoTest, IncomingCalls)
{
    SelecaoGrafico s = dezembro(Assunto::Setor);
    s.entrada = true;
    s.fim = dia(31);
    s.classe = ClasseChamada::NaoIdentificada; // narrows nothing
    EXPECT_EQ(valores(calcula(s)),
              (QList<std::pair<QString, QList<double>>>{
                  {u"DIRETORIA - 10"_s, {1}}, {u"VENDAS - 20"_s, {2}}, {u"SUPORTE - 30"_s, {1}}}));

    s.assunto = Assunto::TipoChamada;
    EXPECT_EQ(valores(calcula(s)),
              (QList<std::pair<QString, QList<double>>>{{QStringLiteral("NÃO IDENTIFICADA"), {3}}}));
    s.classe = ClasseChamada::Todas;
    EXPECT_EQ(valores(calcula(s)),
              (QList<std::pair<QString, QList<double>>>{{u"LOCAL"_s, {1}}, {u"NÃO IDENTIFICADA"_s, {3}}}));

    // Incoming calls carry no carrier.
    for (auto muda : {+[](SelecaoGrafico& x) { x.assunto = Assunto::Prestadora; },
                      +[](SelecaoGrafico& x) { x.prestadora = 21; }}) {
        SelecaoGrafico errada = s;
        muda(errada);
        DadosGrafico d;
        EXPECT_FALSE(GraficoPeriodo(banco).calcula(errada, &d).ok());
        EXPECT_TRUE(d.semSeries());
    }
}

// Every subject, measure and layout against a plain sum per cell, under each filter.
TEST_F(GraficoPeriodoTest, EveryCellMatchesAnIndependentSum)
{
    // Each filter is applied on top of a fresh December selection for every subject, measure and
    // layout.
    const struct
    {
        const char* caso;
        void (*ajusta)(SelecaoGrafico&);
    } filtros[] = {
        {"no filter", [](SelecaoGrafico&) {}},
        {"extensions 2001-2010",
         [](SelecaoGrafico& s) {
             s.ramais = FaixaCodigos{2001, 2010};
         }},
        {"departments 20-30",
         [](SelecaoGrafico& s) {
             s.setores = FaixaCodigos{20, 30};
         }},
        {"carrier 41", [](SelecaoGrafico& s) { s.prestadora = 41; }},
        {"class Local", [](SelecaoGrafico& s) { s.classe = ClasseChamada::Local; }},
        {"class DDI", [](SelecaoGrafico& s) { s.classe = ClasseChamada::Ddi; }},
        {"incoming, whole month",
         [](SelecaoGrafico& s) {
             s.entrada = true;
             s.fim = QDate(2024, 12, 31);
         }},
        {"incoming, unidentified",
         [](SelecaoGrafico& s) {
             s.entrada = true;
             s.fim = QDate(2024, 12, 31);
             s.classe = ClasseChamada::NaoIdentificada;
         }},
    };
    for (const auto& f : filtros) {
        for (Assunto a : {Assunto::Ramal, Assunto::Setor, Assunto::Prestadora, Assunto::TipoChamada}) {
            for (Medida m : {Medida::Quantidade, Medida::Duracao, Medida::Custo}) {
                for (bool agrupar : {true, false}) {
                    SelecaoGrafico s = dezembro(a, m, agrupar);
                    f.ajusta(s);
                    // Carrier charts of incoming calls are skipped here, because IncomingCalls
                    // shows that they fail.
                    if (s.entrada && a == Assunto::Prestadora)
                        continue;
                    SCOPED_TRACE(std::string(f.caso) + " / " + TextoAssunto(a).toStdString() + " / " +
                                 TextoMedida(m).toStdString() + (agrupar ? " / grouped" : " / per day"));
                    const DadosGrafico d = calcula(s);
                    // Grouped data has one row. Per day there is one row for each entry in dias.
                    ASSERT_EQ(d.linhas.size(), agrupar ? 1 : d.dias.size());
                    double soma = 0;
                    for (const SerieGrafico& serie : d.series) {
                        double total = 0;
                        for (int k = 0; k < d.linhas.size(); ++k) {
                            const QDate de = agrupar ? s.inicio : d.dias[k];
                            const QDate ate = agrupar ? s.fim : d.dias[k];
                            // Each cell must match referencia within 1e-9. The reference runs over
                            // the whole period when grouped, or over the cell's own day otherwise.
                            EXPECT_NEAR(serie.valores[k], referencia(s, serie, de, ate), 1e-9)
                                << serie.rotulo.toStdString() << " row " << k;
                            total += serie.valores[k];
                        }
                        // A subject is listed only when it has calls.
                        SelecaoGrafico contagem = s;
                        // The count uses the same filters with Quantidade, so a subject whose cost
                        // or duration sums to 0 still passes when it has calls.
                        contagem.medida = Medida::Quantidade;
                        EXPECT_GT(referencia(contagem, serie, s.inicio, s.fim), 0)
                            << serie.rotulo.toStdString();
                        soma += total;
                    }
                    // Per day and grouped give the same totals.
                    if (!agrupar) {
                        SelecaoGrafico g = s;
                        g.agrupar = true;
                        // All series summed across every day must equal the grouped values summed,
                        // within 1e-9.
                        double somaAgrupada = 0;
                        for (const SerieGrafico& serie : calcula(g).series)
                            somaAgrupada += serie.valores[0];
                        EXPECT_NEAR(soma, somaAgrupada, 1e-9);
                    }
                }
            }
        }
    }
}

TEST_F(GraficoPeriodoTest, EveryRegisteredSubjectWithCallsIsListed)
{
    // Subjects with calls in the period, by a plain query, against the chart's series.
    const struct
    {
        Assunto assunto;
        const char* consulta;
    } casos[] = {
        {Assunto::Ramal, "SELECT DISTINCT c.RAMAL FROM chamsai c, tarrams t WHERE c.RAMAL = t.RAMAL AND "
                         "c.DATA BETWEEN '2024-12-01' AND '2024-12-11' ORDER BY 1"},
        {Assunto::Setor, "SELECT DISTINCT c.SETOR FROM chamsai c, tarsetor t WHERE c.SETOR = t.SETOR AND "
                         "c.DATA BETWEEN '2024-12-01' AND '2024-12-11' ORDER BY 1"},
    };
    for (const auto& c : casos) {
        Registros r;
        // The query orders by code. So the series must list every registered subject with calls,
        // in ascending code order.
        ASSERT_TRUE(banco.consulta(QString::fromUtf8(c.consulta), {}, &r).ok());
        QStringList esperado, obtido;
        for (const QVariantList& l : r.linhas())
            esperado << l.at(0).toString();
        for (const SerieGrafico& s : calcula(dezembro(c.assunto)).series)
            obtido << s.codigo;
        EXPECT_EQ(obtido, esperado);
    }
}

TEST_F(GraficoPeriodoTest, TableForTheGridSpreadsheetAndCsv)
{
    // Grouped tables have code, name and one measure column. Values have two decimals with a
    // comma, so 7.6345 becomes "07,63".
    TabelaGrafico t = MontaTabela(calcula(dezembro(Assunto::Setor, Medida::Custo)));
    EXPECT_EQ(t.cabecalho, (QStringList{u"Setor"_s, u"Nome"_s, u"Custo"_s}));
    EXPECT_FALSE(t.nomeOculto);
    EXPECT_EQ(t.linhas, (QList<QStringList>{{u"10"_s, u"DIRETORIA"_s, u"07,63"_s},
                                            {u"20"_s, u"VENDAS"_s, u"01,33"_s},
                                            {u"30"_s, u"SUPORTE"_s, u"06,12"_s}}));

    // Per day, each day with any call gets a column, even where this carrier has only zeros.
    SelecaoGrafico s = dezembro(Assunto::Prestadora, Medida::Quantidade, false);
    s.prestadora = 15;
    t = MontaTabela(calcula(s));
    EXPECT_EQ(t.cabecalho,
              (QStringList{u"Operadora"_s, u"Nome"_s, u"01/12/2024"_s, u"02/12/2024"_s, u"03/12/2024"_s,
                           u"04/12/2024"_s, u"05/12/2024"_s, u"09/12/2024"_s, u"11/12/2024"_s}));
    EXPECT_EQ(t.linhas, (QList<QStringList>{{u"15"_s, u"TELEFONICA"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s,
                                             u"0"_s, u"1"_s}}));

    t = MontaTabela(calcula(dezembro(Assunto::TipoChamada, Medida::Duracao)));
    // For call classes the name column is hidden, and the class name fills both cells.
    EXPECT_TRUE(t.nomeOculto);
    EXPECT_EQ(t.cabecalho.first(), QStringLiteral("Tipo Chamada"));
    // 60 + 120 + 20 seconds of local calls.
    EXPECT_EQ(t.linhas.first(), (QStringList{u"LOCAL"_s, u"LOCAL"_s, u"00,06"_s}));
}

TEST_F(GraficoPeriodoTest, PeriodOfEachTable)
{
    GraficoPeriodo g(banco);
    QDate a, b;
    // periodoTabela gives each table's first and last call date: outgoing runs from 30/11 to
    // 12/12, incoming from 2/12 to 20/12.
    ASSERT_TRUE(g.periodoTabela(false, &a, &b).ok());
    EXPECT_EQ(a, dia(30, 11));
    EXPECT_EQ(b, dia(12));
    ASSERT_TRUE(g.periodoTabela(true, &a, &b).ok());
    EXPECT_EQ(a, dia(2));
    EXPECT_EQ(b, dia(20));
    sql(QStringLiteral("DELETE FROM chament"));
    // An empty table still succeeds, but both dates come back invalid.
    ASSERT_TRUE(g.periodoTabela(true, &a, &b).ok());
    EXPECT_FALSE(a.isValid());
    EXPECT_FALSE(b.isValid());
}

// A database of the first version gets the wide date index the chart reads,
// keeping its calls.
TEST_F(GraficoPeriodoTest, OlderDatabaseGetsTheChartIndex)
{
    // Rebuilds both date indexes on DATA alone and sets user_version to 1, the state that
    // Esquema::atualiza must bring up to VersaoAtual.
    sql(u"DROP INDEX chamsai_data"_s);
    sql(u"CREATE INDEX chamsai_data ON chamsai (DATA)"_s);
    sql(u"DROP INDEX chament_data"_s);
    sql(u"CREATE INDEX chament_data ON chament (DATA)"_s);
    sql(u"PRAGMA user_version = 1"_s);
    const auto antes = valores(calcula(dezembro(Assunto::Ramal, Medida::Custo, false)));

    ASSERT_TRUE(Esquema::atualiza(banco).ok());
    EXPECT_EQ(Esquema::versao(banco), Esquema::VersaoAtual);
    const struct
    {
        const char* indice;
        QStringList colunas;
    } casos[] = {
        {"chamsai_data",
         {u"DATA"_s, u"SETOR"_s, u"RAMAL"_s, u"TIPO"_s, u"CD_OPERADORA"_s, u"DURACAO"_s, u"CUSTO"_s}},
        {"chament_data", {u"DATA"_s, u"SETOR"_s, u"RAMAL"_s, u"TIPO"_s, u"DURACAO"_s, u"CUSTO"_s}},
    };
    for (const auto& c : casos) {
        Registros r;
        ASSERT_TRUE(banco.consulta(u"PRAGMA index_info(%1)"_s.arg(QString::fromUtf8(c.indice)), {}, &r).ok());
        QStringList colunas;
        for (const QVariantList& l : r.linhas())
            colunas << l.at(2).toString();
        EXPECT_EQ(colunas, c.colunas) << c.indice;
    }
    // The per-day cost chart must be unchanged after the update, showing the calls survive the
    // rebuilt indexes.
    EXPECT_EQ(valores(calcula(dezembro(Assunto::Ramal, Medida::Custo, false))), antes);
    // Running it again changes nothing.
    EXPECT_TRUE(Esquema::atualiza(banco).ok());
}

// A number too short to tell the two apart ("21") reads as the carrier's code
// in its first three characters and in its first four: it counts in both.
TEST_F(GraficoPeriodoTest, ShortNumberCountsInBothCarrierParts)
{
    // The number "21" is shorter than three characters, so both prefixes read as 21. Its cost of
    // 0.25 therefore adds to both of EMBRATEL's parts.
    sql(u"INSERT INTO chamsai (DATA, RAMAL, SETOR, TIPO, TELEFONE, CD_OPERADORA, DURACAO, CUSTO) "
        "VALUES ('2024-12-10', 2001, 10, 'D', '21', 21, 30, 0.25)"_s);
    SelecaoGrafico s = dezembro(Assunto::Prestadora, Medida::Custo);
    s.prestadora = 21;
    EXPECT_EQ(valores(calcula(s)), (QList<std::pair<QString, QList<double>>>{
                                       {u"EMBRATEL - 21"_s, {3.9845}}, {u"EMBRATEL DDI - 21"_s, {5.3734}}}));
}
