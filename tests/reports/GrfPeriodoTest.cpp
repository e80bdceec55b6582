/*
 * Drives the period chart window GrfPeriodo through its public fields and gera(), against the
 * chart fixture database, a recorded message sink and a clock fixed at 11/12/2024 15:00. Each test
 * fills the boxes a user would fill (dates, subject, type, bounds, grouping), calls gera() and
 * checks the returned Geracao, the rows and series in dados(), and what reached MensagensGravadas.
 * Questions are answered from mensagens.respostas, so an answer must be queued before any gera()
 * that may ask. The window keeps its fields between calls, so loops reset only what each case
 * changes.
 */
#include "reports/GrfPeriodo.h"
#include "reports/GraficoTeste.h"
#include "support/MensagensGravadas.h"

#include "data/Relogio.h"

using namespace quelta;
using namespace quelta::graficos;
using namespace Qt::StringLiterals;
using quelta::teste::GraficoTeste;
using quelta::teste::MensagensGravadas;

class GrfPeriodoTest : public GraficoTeste
{
protected:
    MensagensGravadas mensagens;
    // The fixed clock is what abre() and the date completion treat as today, which is why
    // 11/12/2024 appears as the default period below.
    RelogioFixo relogio{QDateTime(QDate(2024, 12, 11), QTime(15, 0))};
    // Declared after mensagens and relogio so both are already constructed when the window is
    // built from them; banco comes from the base fixture.
    GrfPeriodo janela{banco, mensagens, relogio};
};

TEST_F(GrfPeriodoTest, OpensOnTodayByDepartment)
{
    // Set before abre() to show that abre() replaces any subject with Setor.
    janela.assunto = u"Ramal"_s;
    janela.abre();
    EXPECT_EQ(janela.dtIni, u"11/12/2024"_s);
    EXPECT_EQ(janela.dtFim, u"11/12/2024"_s);
    EXPECT_EQ(janela.assunto, u"Setor"_s);
    EXPECT_EQ(janela.gera(), GrfPeriodo::Geracao::Gerado);
    // One row spanning the whole period; the two series are the departments with calls that day,
    // department 10 first.
    EXPECT_EQ(janela.dados().linhas, QStringList{u"11/12/2024 à 11/12/2024"_s});
    ASSERT_EQ(janela.dados().series.size(), 2);
    EXPECT_EQ(janela.dados().series[0].rotulo, u"DIRETORIA - 10"_s);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

// Per day, the question depends on the difference between the dates exceeding seven: 09 minus 01
// is 8 and asks, 08 minus 01 is 7 and does not. Grouped never asks, even across 30 days.
TEST_F(GrfPeriodoTest, AsksBeforeMoreThanSevenDaysOneByOne)
{
    const struct
    {
        bool agrupar;
        const char* fim;
        bool pergunta;
    } casos[] = {
        {false, "09/12/2024", true},
        {false, "08/12/2024", false},
        {true, "31/12/2024", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fim);
        mensagens.limpa();
        janela.agrupar = c.agrupar;
        janela.dtIni = u"01/12/2024"_s;
        janela.dtFim = QString::fromUtf8(c.fim);
        // A No is queued so the asking case returns Cancelado without drawing.
        mensagens.respostas = {false};
        const GrfPeriodo::Geracao g = janela.gera();
        ASSERT_EQ(mensagens.perguntas.size(), c.pergunta ? 1 : 0);
        if (c.pergunta) {
            EXPECT_EQ(mensagens.perguntas[0].texto,
                      u"A seleção com mais de 7 dias pode não ficar legível.\r\nConfirma os dados ?"_s);
            EXPECT_EQ(g, GrfPeriodo::Geracao::Cancelado);
        } else {
            EXPECT_EQ(g, GrfPeriodo::Geracao::Gerado);
        }
    }
    // Yes draws the nine days' worth.
    janela.agrupar = false;
    janela.dtFim = u"09/12/2024"_s;
    mensagens.respostas = {true};
    // Answering Yes lets the same nine-day selection through.
    EXPECT_EQ(janela.gera(), GrfPeriodo::Geracao::Gerado);
    EXPECT_EQ(janela.dados().linhas.size(), 6);
}

TEST_F(GrfPeriodoTest, EmptyPeriodPerDaySaysSo)
{
    janela.agrupar = false;
    janela.dtIni = u"13/12/2024"_s;
    janela.dtFim = u"19/12/2024"_s;
    // Per day with no calls the result is SemDados, shown as information, and dados() is left with
    // no rows and no series.
    EXPECT_EQ(janela.gera(), GrfPeriodo::Geracao::SemDados);
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultima().texto, u"Não há dados para esta seleção."_s);
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Informacao);
    EXPECT_TRUE(janela.dados().linhas.isEmpty());
    EXPECT_TRUE(janela.dados().semSeries());

    // Grouped, the period is the row and simply has no subject.
    mensagens.limpa();
    janela.agrupar = true;
    // Grouped, the same empty period still yields Gerado and one period row, with no message.
    EXPECT_EQ(janela.gera(), GrfPeriodo::Geracao::Gerado);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    EXPECT_EQ(janela.dados().linhas, QStringList{u"13/12/2024 à 19/12/2024"_s});
    EXPECT_TRUE(janela.dados().semSeries());
}

TEST_F(GrfPeriodoTest, DatesAreCompletedAndChecked)
{
    // Completion uses the fixed clock: "01" becomes 01/12/2024 and "1112" becomes 11/12/2024, and
    // gera() writes the completed text back into the fields.
    janela.dtIni = u"01"_s;   // day of the current month and year
    janela.dtFim = u"1112"_s; // day and month of the current year
    EXPECT_EQ(janela.gera(), GrfPeriodo::Geracao::Gerado);
    EXPECT_EQ(janela.dtIni, u"01/12/2024"_s);
    EXPECT_EQ(janela.dtFim, u"11/12/2024"_s);

    // A single digit is not completed, so gera() stops with the invalid-date message and clears
    // the rows.
    janela.dtFim = u"5"_s;
    EXPECT_EQ(janela.gera(), GrfPeriodo::Geracao::DataInvalida);
    EXPECT_EQ(mensagens.ultima().texto, u"Data Invalida."_s);
    EXPECT_TRUE(janela.dados().linhas.isEmpty());

    // An empty box or list stops without a word.
    mensagens.limpa();
    // Pointers to members let each case blank one field of a fresh window, so blanking one field
    // never carries into the next case.
    const struct
    {
        QString GrfPeriodo::*campo;
    } vazios[] = {{&GrfPeriodo::dtFim}, {&GrfPeriodo::assunto}, {&GrfPeriodo::tipo}, {&GrfPeriodo::estilo}};
    for (const auto& v : vazios) {
        GrfPeriodo j(banco, mensagens, relogio);
        j.dtIni = j.dtFim = u"01/12/2024"_s;
        j.*(v.campo) = QString();
        EXPECT_EQ(j.gera(), GrfPeriodo::Geracao::Incompleto);
    }
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

// A bound applies only when both its boxes hold text; one box alone is ignored. Department 10 has
// 6 calls unbounded, 3 from extension 2002 alone and none in 2010 to 2030.
TEST_F(GrfPeriodoTest, BoundsCountOnlyWhenBothBoxesHoldText)
{
    const struct
    {
        const char *ini, *fim;
        double diretoria; // calls of department 10 from 01 to 11/12
    } casos[] = {
        {"", "", 6}, {"2002", "", 6}, {"", "2001", 6}, {"2002", "2002", 3}, {"2010", "2030", 0},
    };
    janela.dtIni = u"01/12/2024"_s;
    janela.dtFim = u"11/12/2024"_s;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ini) + "-" + c.fim);
        janela.ramalIni = QString::fromUtf8(c.ini);
        janela.ramalFim = QString::fromUtf8(c.fim);
        ASSERT_EQ(janela.gera(), GrfPeriodo::Geracao::Gerado);
        // Starts at 0 because the department 10 series is absent when the bounds exclude all its
        // calls.
        double diretoria = 0;
        for (const SerieGrafico& s : janela.dados().series)
            if (s.codigo == u"10"_s)
                diretoria = s.valores[0];
        EXPECT_EQ(diretoria, c.diretoria);
    }
    // The department boxes follow the same rule.
    janela.ramalIni = janela.ramalFim = QString();
    // A start department alone is ignored, leaving all three departments; adding the end narrows
    // to two.
    janela.setorIni = u"20"_s;
    ASSERT_EQ(janela.gera(), GrfPeriodo::Geracao::Gerado);
    EXPECT_EQ(janela.dados().series.size(), 3);
    janela.setorFim = u"30"_s;
    ASSERT_EQ(janela.gera(), GrfPeriodo::Geracao::Gerado);
    EXPECT_EQ(janela.dados().series.size(), 2);
}

TEST_F(GrfPeriodoTest, DirectionSetsThePeriodAndTheClassList)
{
    janela.abre();
    janela.chamada = u"DDD"_s;
    janela.prestadora = 21;
    janela.assunto = u"Prestadora"_s;
    // Incoming: the period becomes the fixture's span of incoming calls, the carrier is cleared
    // and the subject Prestadora falls back to Setor, while a class valid for both directions is
    // kept.
    ASSERT_TRUE(janela.escolheSentido(true).ok());
    EXPECT_EQ(janela.dtIni, u"02/12/2024"_s);
    EXPECT_EQ(janela.dtFim, u"20/12/2024"_s);
    EXPECT_EQ(janela.chamada, u"DDD"_s);
    // No carrier on incoming calls.
    EXPECT_EQ(janela.prestadora, 0);
    EXPECT_EQ(janela.assunto, u"Setor"_s);
    EXPECT_TRUE(ItensChamada(true).contains(u"Não Identificada"_s));

    janela.chamada = u"Não Identificada"_s;
    // Outgoing has no Não Identificada class, so the choice falls back to TODAS and the period
    // becomes the span of outgoing calls.
    ASSERT_TRUE(janela.escolheSentido(false).ok());
    EXPECT_EQ(janela.chamada, u"TODAS"_s);
    EXPECT_EQ(janela.dtIni, u"30/11/2024"_s);
    EXPECT_EQ(janela.dtFim, u"12/12/2024"_s);
    EXPECT_FALSE(ItensChamada(false).contains(u"Não Identificada"_s));

    // An empty table leaves the period alone.
    sql(u"DELETE FROM chament"_s);
    // With no incoming calls the direction change still succeeds but keeps the previous dates.
    ASSERT_TRUE(janela.escolheSentido(true).ok());
    EXPECT_EQ(janela.dtIni, u"30/11/2024"_s);
}

TEST_F(GrfPeriodoTest, SpreadsheetTitleAndOrientationFollowTheChartShown)
{
    janela.dtIni = u"01/12/2024"_s;
    janela.dtFim = u"08/12/2024"_s;
    janela.tipo = u"Duração"_s;
    ASSERT_EQ(janela.gera(), GrfPeriodo::Geracao::Gerado);
    EXPECT_EQ(
        janela.tituloExcel(),
        u"Chamadas de saída - TODAS, Período 01/12/2024 a 08/12/2024, Assunto: Setor, Totalizado: Duração"_s);
    // The orientation letter also follows the chart last drawn: 'C' here, 'L' for the per-day
    // 31-day chart below.
    EXPECT_EQ(janela.orientacao(), QLatin1Char('C'));

    janela.entrada = true;
    janela.chamada = u"Não Identificada"_s;
    janela.assunto = u"Tipo Chamada"_s;
    janela.tipo = u"Quantidade"_s;
    janela.agrupar = false;
    janela.dtFim = u"31/12/2024"_s;
    // Yes is queued because a per-day span of 30 days asks first.
    mensagens.respostas = {true};
    ASSERT_EQ(janela.gera(), GrfPeriodo::Geracao::Gerado);
    // Changing a box afterwards does not change what is exported.
    janela.tipo = u"Custo"_s;
    EXPECT_EQ(janela.tituloExcel(),
              u"Chamadas de entrada - Não Identificada, Período 01/12/2024 a 31/12/2024, "
              u"Assunto: Tipo Chamada, Totalizado: Quantidade"_s);
    EXPECT_EQ(janela.orientacao(), QLatin1Char('L'));
}

TEST_F(GrfPeriodoTest, DatabaseFailureShowsTheChartMessage)
{
    // Without tarsetor the query fails, so gera() reports Falhou with the chart message, keeps the
    // error in erro(), leaves no series and restores the busy pointer.
    sql(u"DROP TABLE tarsetor"_s);
    janela.dtIni = u"01/12/2024"_s;
    janela.dtFim = u"11/12/2024"_s;
    EXPECT_EQ(janela.gera(), GrfPeriodo::Geracao::Falhou);
    EXPECT_EQ(mensagens.ultima().texto, u"O gráfico não pode ser impresso"_s);
    EXPECT_FALSE(janela.erro().ok());
    EXPECT_TRUE(janela.dados().semSeries());
    EXPECT_FALSE(mensagens.ocupadoAgora);
}

TEST_F(GrfPeriodoTest, CarrierListAndLookupTarget)
{
    QList<std::pair<int, QString>> itens;
    ASSERT_TRUE(janela.prestadoras(&itens).ok());
    // TODAS with code 0 comes first, then the fixture's carriers ordered by name rather than by
    // code (21, 15, 41).
    EXPECT_EQ(itens, (QList<std::pair<int, QString>>{
                         {0, u"TODAS"_s}, {21, u"EMBRATEL"_s}, {15, u"TELEFONICA"_s}, {41, u"TIM"_s}}));

    // Empty, "0" and a blank all count as no start value; a real extension does not.
    for (const char* t : {"", "0", " "})
        EXPECT_TRUE(GrfPeriodo::vaiParaInicio(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(GrfPeriodo::vaiParaInicio(u"2001"_s));
}
