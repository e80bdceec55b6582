/*
 * Checks the call reports against sums taken straight from chamsai and chament. Covered are
 * filtered detail listings, masking of the secret extension, monthly and grouped summaries,
 * incoming answered counts, the extract, period headings, rankings, the empty case and apostrophes
 * in named values. Each test reads bands through faixas and takes counts, durations and costs from
 * fixed cell positions. It compares them with Somas from somasSql or from grouped queries, with
 * costs on both sides passed through unidades. Group header bands are read before their footers to
 * learn which extension or department each footer closes.
 */
#include "reports/RelatorioTeste.h"

#include <QRegularExpression>

using namespace quelta;
using namespace quelta::relatorios;
using quelta::teste::RelatorioTeste;

namespace {

// Count, duration and cost of a set of calls; the defaulted == compares all three fields.
struct Somas
{
    qint64 chamadas = 0;
    qint64 duracao = 0;
    qint64 custo = 0; // ten-thousandths
    bool operator==(const Somas&) const = default;
};

// Lets gtest print both sides of a failed Somas comparison.
std::ostream& operator<<(std::ostream& o, const Somas& s)
{
    return o << "{" << s.chamadas << " chamadas, " << s.duracao << " s, " << s.custo << "}";
}

// First run of digits in a text as an int, so "Ramal: 2010 - CONTAS A PAGAR" gives 2010; a text
// without digits gives 0.
int numeroNoTexto(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("(\\d+)"));
    return re.match(texto).captured(1).toInt();
}

struct CasoFiltro
{
    const char* nome;
    QHash<QString, QString> valores;
    // parametros bind, in order, to the ? placeholders of condicao.
    const char* condicao; // the same selection written apart, on chamsai c
    QVariantList parametros;
};

} // namespace

class RelatoriosChamadasTest : public RelatorioTeste
{
protected:
    Somas somasSql(const QString& tabela, const QString& condicao, const QVariantList& parametros,
                   const QString& extra = QString(), const QVariantList& maisParametros = {})
    {
        Registros r;
        // RAMAL > 0 mirrors the guard used in every query here. COALESCE makes an empty selection
        // give 0 instead of NULL, which keeps the comparison with a report total well defined.
        const QString texto = QStringLiteral("SELECT COUNT(*), COALESCE(SUM(DURACAO), 0), COALESCE(SUM(CUSTO), 0) FROM %1 c"
                                             " WHERE c.RAMAL > 0 AND (%2) %3")
                                  .arg(tabela, condicao, extra);
        // parametros come first because condicao precedes extra in the text, so its placeholders
        // are bound first.
        EXPECT_TRUE(banco.consulta(texto, parametros + maisParametros, &r).ok()) << texto.toStdString();
        return {r.valor(0, 0).toLongLong(), r.valor(0, 1).toLongLong(), unidades(r.valor(0, 2))};
    }
};

// The detailed report of outgoing calls against sums taken apart, per filter:
// rows, each extension's footer, each department's footer and the grand total.
TEST_F(RelatoriosChamadasTest, DetalhadoDeSaidaConfereComSomasIndependentes)
{
    // Rows 0 to 3 (15 and 30 Nov) and rows 4 and 5 (10.50 and 20.00) sit exactly on the period and
    // cost bounds, so both ends are tested as inclusive. "10,50" and "10.50" must read the same.
    // Phones run from 20000000 to 99999999 and compare as text, so '3' to '5' takes numbers
    // starting with 3 or 4; '5xxxxxxx' is greater than '5'.
    const QList<CasoFiltro> casos = {
        {"sem filtro", {}, "1 = 1", {}},
        {"ramais 2010 a 2011",
         {{QStringLiteral("RamalIni"), QStringLiteral("2010")}, {QStringLiteral("RamalFim"), QStringLiteral("2011")}},
         "c.RAMAL BETWEEN 2010 AND 2011", {}},
        {"setor 30", {{QStringLiteral("SetorIni"), QStringLiteral("30")}, {QStringLiteral("SetorFim"), QStringLiteral("30")}},
         "c.SETOR = 30", {}},
        {"tronco 2", {{QStringLiteral("TroncoIni"), QStringLiteral("2")}, {QStringLiteral("TroncoFim"), QStringLiteral("2")}},
         "c.TRONCO = 2", {}},
        {"tipo DDD", {{QStringLiteral("TipoLig"), QStringLiteral("D,L,R,6")}, {QStringLiteral("DescLig"), QStringLiteral("DDD")}},
         "c.TIPO IN ('D','L','R','6')", {}},
        {"tipo local inclui o regional", {{QStringLiteral("TipoLig"), QStringLiteral("1,X,4,3")}},
         "c.TIPO IN ('1','X','4','3')", {}},
        {"prestadora 21", {{QStringLiteral("Prestadora"), QStringLiteral("21")}}, "c.CD_OPERADORA = 21", {}},
        // Whole days, both ends included.
        {"período de 15/11 a 30/11",
         {{QStringLiteral("PeriodoI"), QStringLiteral("15/11/2026")}, {QStringLiteral("PeriodoF"), QStringLiteral("30/11/2026")}},
         "c.DATA >= '2026-11-15' AND c.DATA <= '2026-11-30'", {}},
        {"custo 10,50 a 20", {{QStringLiteral("CustoIni"), QStringLiteral("10,50")}, {QStringLiteral("CustoFim"), QStringLiteral("20")}},
         "c.CUSTO >= 10.5 AND c.CUSTO <= 20", {}},
        {"custo com ponto", {{QStringLiteral("CustoIni"), QStringLiteral("10.50")}}, "c.CUSTO >= 10.5", {}},
        {"hora 08:00 a 12:00", {{QStringLiteral("HoraIni"), QStringLiteral("0800")}, {QStringLiteral("HoraFim"), QStringLiteral("1200")}},
         "c.HORA >= '0800' AND c.HORA <= '1200'", {}},
        {"duração 60 a 120", {{QStringLiteral("DuraIni"), QStringLiteral("60")}, {QStringLiteral("DuraFim"), QStringLiteral("120")}},
         "c.DURACAO BETWEEN 60 AND 120", {}},
        {"telefones 3 a 5", {{QStringLiteral("FoneIni"), QStringLiteral("3")}, {QStringLiteral("FoneFim"), QStringLiteral("5")}},
         "c.TELEFONE >= '3' AND c.TELEFONE <= '5'", {}},
        // The window's defaults select everything, even calls past the default bounds.
        {"padrões da janela",
         {{QStringLiteral("RamalIni"), QStringLiteral("0")}, {QStringLiteral("RamalFim"), QStringLiteral("99999")},
          {QStringLiteral("CustoFim"), QStringLiteral("999.99")}, {QStringLiteral("DuraFim"), QStringLiteral("9999")},
          {QStringLiteral("TipoLig"), QStringLiteral("TODOS")}, {QStringLiteral("Prestadora"), QStringLiteral("0")}},
         "1 = 1", {}},
    };
    for (const CasoFiltro& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString condicao = QString::fromUtf8(caso.condicao);
        const QList<Faixa> lista = faixas(QStringLiteral("rp_saida_det_ramal"), caso.valores);
        QMap<int, Somas> porRamal, porSetor;
        Somas geral;
        int detalhes = 0;
        int ramalAtual = -1;
        int setorAtual = -1;
        for (const Faixa& f : lista) {
            if (f.tipo == Faixa::Tipo::CabecalhoGrupo)
                (f.nivel == 0 ? setorAtual : ramalAtual) = numeroNoTexto(f.texto);
            if (f.tipo == Faixa::Tipo::Detalhe)
                ++detalhes;
            if (f.tipo == Faixa::Tipo::RodapeGrupo || f.tipo == Faixa::Tipo::TotalGeral) {
                // The call count is taken from the footer text after "·"; cells 7 and 8 carry
                // duration and cost.
                const Somas s{numeroNoTexto(f.texto.section(QStringLiteral("·"), 1)), f.celulas.at(7).toLongLong(),
                              f.celulas.at(8).toLongLong()};
                if (f.tipo == Faixa::Tipo::TotalGeral)
                    geral = s;
                else if (f.nivel == 1)
                    porRamal.insert(ramalAtual, s);
                else
                    porSetor.insert(setorAtual, s);
            }
        }
        const Somas esperado = somasSql(QStringLiteral("chamsai"), condicao, caso.parametros);
        EXPECT_EQ(detalhes, esperado.chamadas);
        EXPECT_EQ(geral, esperado);
        Registros r;
        ASSERT_TRUE(banco.consulta(QStringLiteral("SELECT RAMAL, COUNT(*), SUM(DURACAO), SUM(CUSTO) FROM chamsai c"
                                                  " WHERE c.RAMAL > 0 AND (%1) GROUP BY RAMAL").arg(condicao),
                                   caso.parametros, &r).ok());
        // Matching sizes plus per-key equality mean the report has one footer per extension that
        // has calls, and no extra ones.
        EXPECT_EQ(porRamal.size(), r.contagem());
        for (int i = 0; i < r.contagem(); ++i)
            EXPECT_EQ(porRamal.value(r.valor(i, 0).toInt()),
                      (Somas{r.valor(i, 1).toLongLong(), r.valor(i, 2).toLongLong(), unidades(r.valor(i, 3))}))
                << "ramal " << r.valor(i, 0).toInt();
        ASSERT_TRUE(banco.consulta(QStringLiteral("SELECT SETOR, COUNT(*), SUM(DURACAO), SUM(CUSTO) FROM chamsai c"
                                                  " WHERE c.RAMAL > 0 AND (%1) GROUP BY SETOR").arg(condicao),
                                   caso.parametros, &r).ok());
        // Grouping by SETOR includes 99999, the department of 2099, so the report must close that
        // department too.
        EXPECT_EQ(porSetor.size(), r.contagem());
        for (int i = 0; i < r.contagem(); ++i)
            EXPECT_EQ(porSetor.value(r.valor(i, 0).toInt()),
                      (Somas{r.valor(i, 1).toLongLong(), r.valor(i, 2).toLongLong(), unidades(r.valor(i, 3))}))
                << "setor " << r.valor(i, 0).toInt();
    }
}

TEST_F(RelatoriosChamadasTest, RamalSigilosoMascaradoSemMudarOsTotais)
{
    // Runs the detailed report for 2001 to 2002 with impSigilo set to imp. It counts detail rows
    // whose number is masked and keeps the grand total's duration and cost; the call count stays 0
    // because it is not compared.
    auto conta = [&](const QString& imp, int* mascarados, Somas* total) {
        std::unique_ptr<Execucao> e;
        const QList<Faixa> lista =
            faixas(QStringLiteral("rp_saida_det_ramal"),
                   {{QStringLiteral("impSigilo"), imp}, {QStringLiteral("RamalIni"), QStringLiteral("2001")},
                    {QStringLiteral("RamalFim"), QStringLiteral("2002")}},
                   &e);
        *mascarados = 0;
        int ramal = 0;
        for (const Faixa& f : lista) {
            if (f.tipo == Faixa::Tipo::CabecalhoGrupo && f.nivel == 1)
                ramal = numeroNoTexto(f.texto);
            if (f.tipo == Faixa::Tipo::Detalhe) {
                const QString numero = e->textoCelula(f, 2);
                const bool mascara = numero.startsWith(QStringLiteral("****"));
                // Masking applies only when impSigilo is "0", and only to 2001, the one extension
                // with SIGILO 1.
                EXPECT_EQ(mascara, imp == QLatin1String("0") && ramal == 2001) << numero.toStdString();
                // Cell 3 is empty exactly when the number is masked.
                EXPECT_EQ(e->textoCelula(f, 3).isEmpty(), mascara) << "the destination goes with the number";
                *mascarados += mascara;
            }
            if (f.tipo == Faixa::Tipo::TotalGeral)
                *total = {0, f.celulas.at(7).toLongLong(), f.celulas.at(8).toLongLong()};
        }
    };
    int comMascara = 0, semMascara = 0;
    Somas totalOculto, totalAberto;
    conta(QStringLiteral("0"), &comMascara, &totalOculto);
    conta(QStringLiteral("1"), &semMascara, &totalAberto);
    // With masking on, every call of 2001 is hidden, since 2001 falls inside the requested
    // extension range.
    EXPECT_EQ(comMascara, escalar(QStringLiteral("SELECT COUNT(*) FROM chamsai WHERE RAMAL = 2001")).toInt());
    EXPECT_GT(comMascara, 0);
    EXPECT_EQ(semMascara, 0);
    // Masking changes only the text shown, never the totals.
    EXPECT_EQ(totalOculto, totalAberto);
}

TEST_F(RelatoriosChamadasTest, PorMesSomaCadaMesECadaTipoFechaComOTotal)
{
    std::unique_ptr<Execucao> e;
    const QList<Faixa> lista = faixas(QStringLiteral("rp_saida_res_mes"), {}, &e);
    QStringList meses;
    for (const Faixa& f : lista) {
        if (f.tipo == Faixa::Tipo::CabecalhoGrupo)
            meses << f.texto;
        // Cells 2 to 11 hold five (calls, cost) pairs, and cells 12 and 13 hold their totals. The
        // loop steps i = 2, 4, 6, 8, 10, so c sums cells 3, 5, 7, 9 and 11.
        if (f.tipo == Faixa::Tipo::Detalhe || f.tipo == Faixa::Tipo::RodapeGrupo || f.tipo == Faixa::Tipo::TotalGeral) {
            // Local + Celular + DDD + DDI + Outras = Total, calls and cost.
            qint64 q = 0, c = 0;
            for (int i = 2; i <= 11; i += 2) {
                q += f.celulas.at(i).toLongLong();
                c += f.celulas.at(i + 1).toLongLong();
            }
            EXPECT_EQ(q, f.celulas.at(12).toLongLong()) << f.texto.toStdString();
            EXPECT_EQ(c, f.celulas.at(13).toLongLong()) << f.texto.toStdString();
        }
        if (f.tipo == Faixa::Tipo::RodapeGrupo) {
            // The data covers only November and December 2026, so any footer not naming November
            // is December's.
            const QString mes = f.texto.contains(QStringLiteral("nov/2026")) ? QStringLiteral("2026-11") : QStringLiteral("2026-12");
            const Somas s = somasSql(QStringLiteral("chamsai"), QStringLiteral("c.DATA LIKE ?"), {mes + QLatin1Char('%')});
            EXPECT_EQ(f.celulas.at(12).toLongLong(), s.chamadas);
            EXPECT_EQ(f.celulas.at(13).toLongLong(), s.custo);
        }
    }
    // Exactly two months, in date order, because every call date falls between 1 Nov and 31 Dec
    // 2026.
    EXPECT_EQ(meses, (QStringList{QStringLiteral("Mês: nov/2026"), QStringLiteral("Mês: dez/2026")}));
}

TEST_F(RelatoriosChamadasTest, ResumosPorRamalSetorETroncoConferemEFecham100PorCento)
{
    const struct
    {
        const char* relatorio;
        const char* chave;
    } casos[] = {{"rp_saida_res_ramal", "RAMAL"}, {"rp_saida_res_setor", "SETOR"}, {"rp_saida_res_tronco", "TRONCO"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.relatorio);
        std::unique_ptr<Execucao> e;
        // The same type subset goes into the report and the query, so both see the same calls.
        const QList<Faixa> lista = faixas(QString::fromLatin1(caso.relatorio), {{QStringLiteral("TipoLig"), QStringLiteral("5,7,8,D,L,R,6")}}, &e);
        Registros r;
        // ORDER BY the key lets the detail rows be matched against query rows by position.
        ASSERT_TRUE(banco.consulta(QStringLiteral("SELECT %1, COUNT(*), SUM(DURACAO), SUM(CUSTO) FROM chamsai"
                                                  " WHERE RAMAL > 0 AND TIPO IN ('5','7','8','D','L','R','6')"
                                                  " GROUP BY %1 ORDER BY %1").arg(QString::fromLatin1(caso.chave)),
                                   {}, &r).ok());
        int i = 0;
        for (const Faixa& f : lista) {
            if (f.tipo == Faixa::Tipo::Detalhe) {
                // Fatal check, so a report with more detail rows than the query stops before
                // reading past the query rows.
                ASSERT_LT(i, r.contagem());
                EXPECT_EQ(f.celulas.at(0).toInt(), r.valor(i, 0).toInt());
                // Cell 0 is the group key; cells 2, 3 and 4 are count, duration and cost.
                EXPECT_EQ((Somas{f.celulas.at(2).toLongLong(), f.celulas.at(3).toLongLong(), f.celulas.at(4).toLongLong()}),
                          (Somas{r.valor(i, 1).toLongLong(), r.valor(i, 2).toLongLong(), unidades(r.valor(i, 3))}));
                ++i;
            }
            if (f.tipo == Faixa::Tipo::TotalGeral) {
                // The percentage column sums to 100 and prints with a decimal comma.
                EXPECT_EQ(e->textoCelula(f, 5), QStringLiteral("100,00%"));
            }
        }
        EXPECT_EQ(i, r.contagem());
    }
    // The trunk summary names each trunk by its line.
    const QList<Faixa> troncos = faixas(QStringLiteral("rp_saida_res_tronco"), {});
    for (const Faixa& f : troncos) {
        if (f.tipo == Faixa::Tipo::Detalhe) {
            // SetUp names lines "LINHA 1" to "LINHA 3", and trunks are drawn from 1 to 3, so each
            // trunk row shows the name matching its number.
            EXPECT_EQ(f.celulas.at(1).toString(), QStringLiteral("LINHA %1").arg(f.celulas.at(0).toInt()));
        }
    }
}

TEST_F(RelatoriosChamadasTest, EntradaContaAtendidasPorRamalENoResumo)
{
    const QList<Faixa> lista = faixas(QStringLiteral("rp_entrada_det_ramal"), {});
    int ramal = 0;
    int grupos = 0;
    for (const Faixa& f : lista) {
        if (f.tipo == Faixa::Tipo::CabecalhoGrupo && f.nivel == 1)
            ramal = numeroNoTexto(f.texto);
        if (f.tipo == Faixa::Tipo::RodapeGrupo && f.nivel == 1) {
            ++grupos;
            // Cell 6 is the answered count of the extension; only ATENDIDA = 'S' counts, while 'N'
            // and NULL do not.
            EXPECT_EQ(f.celulas.at(6).toLongLong(),
                      escalar(QStringLiteral("SELECT COUNT(*) FROM chament WHERE RAMAL = ? AND ATENDIDA = 'S'"), {ramal}).toLongLong())
                << "ramal " << ramal;
        }
        if (f.tipo == Faixa::Tipo::TotalGeral) {
            EXPECT_EQ(f.celulas.at(6).toLongLong(),
                      escalar(QStringLiteral("SELECT COUNT(*) FROM chament WHERE ATENDIDA = 'S'")).toLongLong());
        }
    }
    // One group per distinct extension in chament, including 2099, which has no tarrams row.
    EXPECT_EQ(grupos, 7);
    std::unique_ptr<Execucao> e;
    for (const Faixa& f : faixas(QStringLiteral("rp_entrada_res_setor"), {}, &e)) {
        if (f.tipo == Faixa::Tipo::TotalGeral) {
            // Cell 2 of the total counts every incoming call, answered or not.
            EXPECT_EQ(f.celulas.at(2).toLongLong(), 120);
            EXPECT_EQ(e->textoCelula(f, 5), QStringLiteral("100,00%"));
        }
    }
}

TEST_F(RelatoriosChamadasTest, ExtratoTotaisPorTipoFechamComOPeriodo)
{
    // No RamalFim is given, and the expected sums below take only 2010, so the extract reads
    // RamalIni as a single extension.
    const QHash<QString, QString> valores = {{QStringLiteral("PeriodoI"), QStringLiteral("01/11/2026")},
                                             {QStringLiteral("PeriodoF"), QStringLiteral("30/11/2026")},
                                             {QStringLiteral("RamalIni"), QStringLiteral("2010")}};
    const QList<Faixa> lista = faixas(QStringLiteral("rp_det_extrat"), valores);
    ASSERT_FALSE(lista.isEmpty());
    EXPECT_EQ(lista.first().tipo, Faixa::Tipo::Quadro);
    EXPECT_EQ(lista.first().linhas,
              (QStringList{QStringLiteral("Ramal: 2010 - CONTAS A PAGAR"), QStringLiteral("Setor: 20 - FINANCEIRO"),
                           QStringLiteral("Período: 01/11/2026 a 30/11/2026")}));
    QList<Somas> totais;
    qint64 somaClasses = 0;
    for (const Faixa& f : lista) {
        // Part 1's total keeps duration and cost in cells 5 and 6, and part 2's in cells 2 and 3.
        // Both must agree with each other and with the query.
        if (f.tipo == Faixa::Tipo::TotalGeral)
            totais << (f.parte == 1 ? Somas{0, f.celulas.at(5).toLongLong(), f.celulas.at(6).toLongLong()}
                                    : Somas{0, f.celulas.at(2).toLongLong(), f.celulas.at(3).toLongLong()});
        // Part 2's detail rows split the cost by call class; cell 3 is that cost, and the classes
        // must add up to the period's total.
        if (f.tipo == Faixa::Tipo::Detalhe && f.parte == 2)
            somaClasses += f.celulas.at(3).toLongLong();
    }
    ASSERT_EQ(totais.size(), 2);
    EXPECT_EQ(totais.at(0), totais.at(1));
    const Somas s = somasSql(QStringLiteral("chamsai"),
                             QStringLiteral("c.RAMAL = 2010 AND c.DATA BETWEEN '2026-11-01' AND '2026-11-30'"), {});
    EXPECT_EQ(totais.at(0), (Somas{0, s.duracao, s.custo}));
    EXPECT_EQ(somaClasses, s.custo);
    EXPECT_EQ(lista.last().tipo, Faixa::Tipo::Assinatura);
    EXPECT_EQ(lista.last().linhas, QStringList{QStringLiteral("Responsável")});
}

// The period heads every report, even with one end or both left empty.
TEST_F(RelatoriosChamadasTest, PeriodoSempreNoCabecalhoMesmoSemUmaDasPontas)
{
    const struct
    {
        const char* inicio;
        const char* fim;
        const char* texto;
    } casos[] = {{"01/11/2026", "30/11/2026", "Período: 01/11/2026 a 30/11/2026"},
                 {"01/11/2026", "", "Período: a partir de 01/11/2026"},
                 {"", "30/11/2026", "Período: até 30/11/2026"},
                 {"", "", "Período: todas as datas"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Empty strings are passed, not left out, so the heading must handle a present but empty
        // value for each end.
        const QHash<QString, QString> valores = {{QStringLiteral("PeriodoI"), QString::fromLatin1(c.inicio)},
                                                 {QStringLiteral("PeriodoF"), QString::fromLatin1(c.fim)},
                                                 {QStringLiteral("RamalIni"), QStringLiteral("2010")}};
        for (const char* relatorio : {"rp_saida_res_ramal", "rp_det_extrat"}) {
            auto e = prepara(QString::fromLatin1(relatorio), valores);
            ASSERT_TRUE(e);
            const QStringList filtros = e->filtros();
            // The period is the first filter line, ahead of any other.
            ASSERT_FALSE(filtros.isEmpty());
            EXPECT_EQ(filtros.first(), QString::fromUtf8(c.texto)) << relatorio;
        }
        const QList<Faixa> extrato = faixas(QStringLiteral("rp_det_extrat"), valores);
        ASSERT_FALSE(extrato.isEmpty());
        // In the extract, the period is the third line of the opening Quadro band.
        EXPECT_EQ(extrato.first().linhas.value(2), QString::fromUtf8(c.texto));
    }
}

TEST_F(RelatoriosChamadasTest, RankingOrdenaPorChamadasECustoENumeraPorRamal)
{
    for (const char* nome : {"rp_acessos_res_sai", "rp_acessos_ramal_sai"}) {
        SCOPED_TRACE(nome);
        const bool porRamal = QString::fromLatin1(nome).contains(QStringLiteral("ramal"));
        qint64 anteriorQtd = -1, anteriorCusto = -1;
        qint64 esperada = 0;
        qint64 soma = 0;
        // Every call type is requested, so the ranking's counts can be checked against all calls.
        for (const Faixa& f : faixas(QString::fromLatin1(nome), {{QStringLiteral("TipoCham"), QStringLiteral("1,X,4,3,5,7,8,D,L,R,6,I,N,A,T,C,P")}})) {
            if (f.tipo == Faixa::Tipo::CabecalhoGrupo) {
                // Positions and ordering restart at each group header.
                esperada = 0;
                anteriorQtd = anteriorCusto = -1;
            }
            if (f.tipo != Faixa::Tipo::Detalhe)
                continue;
            EXPECT_EQ(f.celulas.at(0).toLongLong(), ++esperada) << "positions restart with each extension";
            const qint64 qtd = f.celulas.at(3).toLongLong();
            const qint64 custo = f.celulas.at(5).toLongLong();
            if (anteriorQtd >= 0) {
                // Rows go by call count descending, and ties go by cost descending.
                EXPECT_TRUE(qtd < anteriorQtd || (qtd == anteriorQtd && custo <= anteriorCusto));
            }
            anteriorQtd = qtd;
            anteriorCusto = custo;
            soma += qtd;
        }
        // The ranking lists only the extensions that are not secret, as its search does.
        EXPECT_EQ(soma, escalar(QStringLiteral("SELECT COUNT(*) FROM chamsai c JOIN tarrams r ON r.RAMAL = c.RAMAL"
                                               " WHERE r.SIGILO = 0")).toLongLong());
        EXPECT_EQ(esperada > 0, true);
        Q_UNUSED(porRamal);
    }
}

TEST_F(RelatoriosChamadasTest, SemChamadasNoPeriodoUmaLinhaDizendoIsso)
{
    // No call falls in 2030, so the report has nothing to list.
    const QList<Faixa> lista = faixas(QStringLiteral("rp_saida_det_ramal"),
                                      {{QStringLiteral("PeriodoI"), QStringLiteral("01/01/2030")},
                                       {QStringLiteral("PeriodoF"), QStringLiteral("31/01/2030")}});
    int vazias = 0;
    for (const Faixa& f : lista) {
        EXPECT_NE(f.tipo, Faixa::Tipo::Detalhe);
        EXPECT_NE(f.tipo, Faixa::Tipo::TotalGeral);
        if (f.tipo == Faixa::Tipo::SemRegistros) {
            ++vazias;
            EXPECT_EQ(f.texto, QStringLiteral("Não há registros para os filtros informados."));
        }
    }
    // Exactly one band says there is nothing, and no detail or total band appears.
    EXPECT_EQ(vazias, 1);
}

TEST_F(RelatoriosChamadasTest, ApostrofoNumValorNomeadoEhDadoNaoSql)
{
    sql(QStringLiteral("INSERT INTO tarusua (NOME, SENHA, direitos, encerra_sistema, coletor, visualiza)"
                       " VALUES ('O''BRIEN', 'x', 1, 'S', 'N', 'S')"));
    std::unique_ptr<Execucao> e;
    // Each value contains an apostrophe. If these were spliced into SQL text they would break the
    // statement, so the expected results show they are bound as data.
    const QList<Faixa> lista = faixas(QStringLiteral("rp_cadUsuario"),
                                      {{QStringLiteral("Titulo"), QStringLiteral("D'ÁVILA & CIA")},
                                       {QStringLiteral("UsuarioIni"), QStringLiteral("O'B")},
                                       {QStringLiteral("UsuarioFim"), QStringLiteral("O'C")}},
                                      &e);
    EXPECT_EQ(e->tituloEmpresa(), QStringLiteral("D'ÁVILA & CIA"));
    QStringList usuarios;
    for (const Faixa& f : lista)
        if (f.tipo == Faixa::Tipo::Detalhe)
            usuarios << f.celulas.at(0).toString();
    // Only O'BRIEN falls between "O'B" and "O'C", and the end bound takes names that begin with
    // it.
    EXPECT_EQ(usuarios, QStringList{QStringLiteral("O'BRIEN")});
}
