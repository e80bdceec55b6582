/*
 * Checks the logic behind the report filter windows without any window: FiltroChamadas for
 * detailed and summary call reports, Extrato, the Acessos ranking and the Cadastros listings. Pure
 * functions are tested with plain TEST on hand-filled field structs; those that read the database
 * use the RelatorioTeste fixture, whose banco, sql() and escalar() let results be compared with
 * direct SQL over chamsai. Each report is checked through the formula texts it places in numbered
 * slots, the report file it picks, and the RespostaFiltro or Recusa it returns with message, icon
 * and focus.
 */
#include "data/Valores.h"
#include "reports/ConsultasRelatorio.h"
#include "reports/FiltroChamadas.h"
#include "reports/RelatorioTeste.h"

using namespace quelta;
using namespace quelta::relatorios;
using quelta::teste::RelatorioTeste;

// Empty subclass that only gives the database tests their own suite name over RelatorioTeste.
class JanelasLogicaTest : public RelatorioTeste
{
};

// Slot texts of the detailed and summary windows for the cases users hit.
TEST(FiltroChamadasTest, FormulasDosDoisRelatoriosDeChamadas)
{
    CamposChamadas c;
    c.dtIni = QStringLiteral("01/12/2026");
    c.dtFim = QStringLiteral("31/12/2026");
    c.custoIni = QStringLiteral("10,50");
    c.custoFim = QStringLiteral("20");
    c.tipo = QStringLiteral("DDD");
    c.prestadora = 21;
    c.descPrestadora = QStringLiteral("EMBRATEL");
    c.troncoIni = QStringLiteral("2");

    // The list always has SlotsDetalhado entries; the index is the slot, and slots with nothing to
    // send hold empty strings.
    QStringList f = FiltroChamadas::formulasDetalhado(c, QStringLiteral("EMPRESA"));
    ASSERT_EQ(f.size(), FiltroChamadas::SlotsDetalhado);
    EXPECT_EQ(f.at(0), QStringLiteral("Titulo='EMPRESA'"));
    EXPECT_EQ(f.at(1), QStringLiteral("PeriodoI='01/12/2026'"));
    // Outgoing detail turns the decimal comma into a point: "10,50" is sent as '10.50', while "20"
    // passes unchanged.
    EXPECT_EQ(f.at(7), QStringLiteral("CustoIni='10.50'"));
    EXPECT_EQ(f.at(8), QStringLiteral("CustoFim='20'"));
    EXPECT_EQ(f.at(15), QStringLiteral("impSigilo='0'"));
    // Numeric slots go unquoted (Prestadora=21, TroncoIni=2); text slots are wrapped in
    // apostrophes.
    EXPECT_EQ(f.at(16), QStringLiteral("Prestadora=21"));
    EXPECT_EQ(f.at(17), QStringLiteral("DescPrestadora='EMBRATEL'"));
    // The chosen call class is sent twice: as its code list for filtering and as its name for
    // display.
    EXPECT_EQ(f.at(18), QStringLiteral("TipoLig='D,L,R,6'"));
    EXPECT_EQ(f.at(19), QStringLiteral("DescLig='DDD'"));
    EXPECT_EQ(f.at(20), QStringLiteral("TroncoIni=2"));
    // The file name keeps its leading backslash; MotorRelatorio resolves it under the data folder,
    // as its own tests show.
    EXPECT_EQ(FiltroChamadas::arquivoDetalhado(c), QStringLiteral("\\rp_saida_det_ramal.rpt"));

    // Incoming: the cost as typed, no carrier.
    c.saida = false;
    f = FiltroChamadas::formulasDetalhado(c, QStringLiteral("EMPRESA"));
    // Incoming detail sends the cost exactly as typed and leaves the carrier slot empty.
    EXPECT_EQ(f.at(7), QStringLiteral("CustoIni='10,50'"));
    EXPECT_TRUE(f.at(16).isEmpty());
    EXPECT_EQ(FiltroChamadas::arquivoDetalhado(c), QStringLiteral("\\rp_entrada_det_ramal.rpt"));
    // ...and the summary always sends it with a point.
    f = FiltroChamadas::formulasResumido(c, QStringLiteral("EMPRESA"));
    ASSERT_EQ(f.size(), FiltroChamadas::SlotsResumido);
    EXPECT_EQ(f.at(7), QStringLiteral("CustoIni='10.50'"));
    EXPECT_TRUE(f.at(15).isEmpty() && f.at(16).isEmpty()) << "carrier only for outgoing calls";
    EXPECT_EQ(f.at(17), QStringLiteral("TipoLig='D,L,R,6'"));
    EXPECT_EQ(f.at(19), QStringLiteral("TroncoIni=2"));

    // Grouped by month: no type sent; the month file only for outgoing calls.
    c.porMes = true;
    f = FiltroChamadas::formulasDetalhado(c, QStringLiteral("EMPRESA"));
    EXPECT_EQ(f.at(18), QStringLiteral("TipoLig=''"));
    EXPECT_EQ(f.at(19), QStringLiteral("DescLig=''"));
    EXPECT_EQ(FiltroChamadas::arquivoDetalhado(c), QStringLiteral("\\rp_entrada_det_ramal.rpt"));
    c.saida = true;
    EXPECT_EQ(FiltroChamadas::arquivoDetalhado(c), QStringLiteral("\\rp_saida_res_mes.rpt"));

    // The summary file follows direction and grouping, one case per grouping.
    const struct
    {
        bool saida;
        CamposChamadas::Agrupamento a;
        const char* arquivo;
    } resumos[] = {{true, CamposChamadas::Agrupamento::Ramal, "\\rp_saida_res_ramal.rpt"},
                   {true, CamposChamadas::Agrupamento::Tronco, "\\rp_saida_res_tronco.rpt"},
                   {false, CamposChamadas::Agrupamento::Setor, "\\rp_entrada_res_setor.rpt"}};
    for (const auto& r : resumos) {
        c.saida = r.saida;
        c.agrupamento = r.a;
        EXPECT_EQ(FiltroChamadas::arquivoResumido(c), QString::fromLatin1(r.arquivo));
    }
}

TEST(FiltroChamadasTest, TiposECodigos)
{
    // The incoming list ends with Não Identificada, which the outgoing list lacks.
    EXPECT_FALSE(FiltroChamadas::tipos(true).contains(QStringLiteral("Não Identificada")));
    EXPECT_EQ(FiltroChamadas::tipos(false).last(), QStringLiteral("Não Identificada"));
    // Each class name maps to its fixed code list, the same lists that reach the TipoLig slot.
    EXPECT_EQ(FiltroChamadas::codigos(QStringLiteral("Local")), QStringLiteral("1,X,4,3"));
    EXPECT_EQ(FiltroChamadas::codigos(QStringLiteral("Celular")), QStringLiteral("5,7,8"));
    EXPECT_EQ(FiltroChamadas::codigos(QStringLiteral("Não Identificada")), QStringLiteral("E"));
}

TEST(FiltroChamadasTest, DatasConferidasAntesDeContar)
{
    CamposChamadas c;
    c.dtIni = QStringLiteral("02/01/2026");
    c.dtFim = QStringLiteral("01/01/2026");
    // An end date before the start is a warning with focus on the end box, whichever window asks.
    RespostaFiltro r = FiltroChamadas::confereDatas(c, false);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("Data Final não pode ser menor que a Inicial."));
    EXPECT_EQ(r.icone, Mensagens::Icone::Aviso);
    EXPECT_EQ(r.foco, CampoFiltro::DataFinal);
    // Compared as dates: 15/01 is before 01/02 although its text is greater.
    c.dtIni = QStringLiteral("15/01/2026");
    c.dtFim = QStringLiteral("01/02/2026");
    EXPECT_TRUE(FiltroChamadas::confereDatas(c, true).ok);

    c.dtIni.clear();
    // The second argument demands both dates: without it empty dates pass, with it each missing
    // date is an error.
    EXPECT_TRUE(FiltroChamadas::confereDatas(c, false).ok) << "the detailed window lets empty dates through";
    r = FiltroChamadas::confereDatas(c, true);
    EXPECT_EQ(r.mensagem, QStringLiteral("Favor Informar a Data Inicial"));
    EXPECT_EQ(r.icone, Mensagens::Icone::Erro);
    c.dtIni = QStringLiteral("01/01/2026");
    c.dtFim.clear();
    EXPECT_EQ(FiltroChamadas::confereDatas(c, true).mensagem, QStringLiteral("Favor Informar a Data Final"));
}

TEST_F(JanelasLogicaTest, PeriodoDaTabelaERegistrosParaImprimir)
{
    QString ini, fim;
    bool achou = false;
    // With true, periodo reads the first and last dates of chamsai and sets achou when rows exist.
    ASSERT_TRUE(FiltroChamadas::periodo(banco, true, &ini, &fim, &achou).ok());
    EXPECT_TRUE(achou);
    EXPECT_EQ(ini, DataDoBanco(escalar(QStringLiteral("SELECT MIN(DATA) FROM chamsai"))).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(fim, DataDoBanco(escalar(QStringLiteral("SELECT MAX(DATA) FROM chamsai"))).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(FiltroChamadas::confereRegistros(banco, true).ok);

    sql(QStringLiteral("DELETE FROM chamsai"));
    ini = QStringLiteral("antes");
    ASSERT_TRUE(FiltroChamadas::periodo(banco, true, &ini, &fim, &achou).ok());
    EXPECT_FALSE(achou);
    // An empty table sets achou false and leaves the passed-in strings untouched.
    EXPECT_EQ(ini, QStringLiteral("antes")) << "an empty table leaves the dates alone";
    // confereRegistros refuses an empty outgoing table with the no-records message; incoming calls
    // are counted separately.
    const RespostaFiltro r = FiltroChamadas::confereRegistros(banco, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("Não há registros para imprimir."));
    EXPECT_TRUE(FiltroChamadas::confereRegistros(banco, false).ok) << "incoming calls are counted apart";
}

TEST_F(JanelasLogicaTest, ExtratoPesquisaEConfere)
{
    Registros r;
    ASSERT_TRUE(Extrato::pesquisa(banco, QString(), QString(), QStringLiteral("15/11/2026"), QStringLiteral("30/11/2026"), &r).ok());
    qint64 chamadas = 0;
    for (const QVariantList& l : r.linhas())
        chamadas += l.at(3).toLongLong();
    EXPECT_EQ(chamadas, escalar(QStringLiteral("SELECT COUNT(*) FROM chamsai WHERE DATA BETWEEN '2026-11-15' AND '2026-11-30'")).toLongLong());
    EXPECT_EQ(r.campos().first(), QStringLiteral("Ramal"));

    ASSERT_TRUE(Extrato::pesquisa(banco, QString(), QStringLiteral("PAGAR"), QStringLiteral("01/11/2026"),
                                  QStringLiteral("31/12/2026"), &r).ok());
    // The name argument selects one extension here; column 2 is its total cost rounded and shown
    // with two decimals.
    ASSERT_EQ(r.contagem(), 1) << "the name matches names that end with what was typed";
    EXPECT_EQ(r.valor(0, 0).toInt(), 2010);
    EXPECT_EQ(r.valor(0, 2).toString(),
              Money::fromVariant(escalar(QStringLiteral("SELECT SUM(CUSTO) FROM chamsai WHERE RAMAL = 2010"))).arredondado(2).toDisplay(2));

    const struct
    {
        const char* ramal;
        const char* ini;
        const char* fim;
        const char* mensagem;
        Extrato::Campo foco;
    } casos[] = {{"", "", "", "Favor infomar o Ramal.", Extrato::Campo::Ramal},
                 {"2010", "", "01/02/2005", "Favor infomar Data Inicial.", Extrato::Campo::DataInicial},
                 {"2010", "01/02/2005", "", "Favor infomar Data Final.", Extrato::Campo::DataFinal},
                 {"2010", "01/02/2005", "15/01/2005", "Data final não pode ser menor que a Inicial.", Extrato::Campo::DataFinal},
                 {"2010", "15/01/2005", "01/02/2005", "", Extrato::Campo::Nenhum}};
    for (const auto& c : casos) {
        const Extrato::Recusa rec = Extrato::confere(QString::fromLatin1(c.ramal), QString::fromLatin1(c.ini), QString::fromLatin1(c.fim));
        EXPECT_EQ(rec.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(rec.foco, c.foco);
    }
    // The last argument true is sent as impSigilo='1'.
    EXPECT_EQ(Extrato::formulas(QStringLiteral("E"), QStringLiteral("15/01/2005"), QStringLiteral("01/02/2005"),
                                QStringLiteral("2010"), true),
              (QStringList{QStringLiteral("Titulo='E'"), QStringLiteral("PeriodoI='15/01/2005'"),
                           QStringLiteral("PeriodoF='01/02/2005'"), QStringLiteral("RamalIni='2010'"),
                           QStringLiteral("impSigilo='1'")}));
}

TEST_F(JanelasLogicaTest, RankingComTotaisDuracoesEFormulas)
{
    // The table is emptied and refilled with five class-P calls on one day so totals can be worked
    // by hand.
    sql(QStringLiteral("DELETE FROM chamsai"));
    for (const auto& c : {std::tuple{2010, "111", 3725, 1.5}, {2010, "222", 100, 0.25}, {2010, "222", 50, 3.0},
                          {2020, "111", 10, 0.0}, {2001, "999", 10, 9.0}})
        sql(QStringLiteral("INSERT INTO chamsai (RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TIPO, NOME)"
                           " VALUES (?, ?, '2026-12-01', '1000', ?, ?, 10, 'P', 'X')"),
            {std::get<0>(c), QString::fromLatin1(std::get<1>(c)), std::get<2>(c), std::get<3>(c)});
    Acessos::Pesquisa p;
    p.dtIni = QStringLiteral("01/12/2026");
    p.dtFim = QStringLiteral("01/12/2026");
    Registros r;
    ASSERT_TRUE(Acessos::pesquisa(banco, p, &r).ok());
    EXPECT_EQ(r.campos(), (QStringList{QStringLiteral("Telefone"), QStringLiteral("Nome Telefone"), QStringLiteral("Custo"),
                                       QStringLiteral("Ligações"), QStringLiteral("Duração")}));
    ASSERT_EQ(r.contagem(), 3);
    // Most calls first, ties by the highest cost.
    EXPECT_EQ(r.linha(0), (QVariantList{QStringLiteral("222"), QStringLiteral("X"), QStringLiteral("3,25"), 2, QStringLiteral("00:02:30")}));
    // 111 joins calls from two extensions: 3725 + 10 = 3735 s = 01:02:15.
    EXPECT_EQ(r.linha(1), (QVariantList{QStringLiteral("111"), QStringLiteral("X"), QStringLiteral("1,50"), 2, QStringLiteral("01:02:15")}));
    // The secret extension's call stays out unless only secret ones are asked for.
    EXPECT_EQ(r.linha(2), (QVariantList{QStringLiteral("Totais"), QVariant(), QStringLiteral("4,75"), qlonglong(4), QStringLiteral("01:04:45")}));

    // Per extension and filtered to DDI only, no inserted call matches, so the result is empty.
    p.porRamal = true;
    p.tipos[4] = true; // DDI: no call of the kind
    ASSERT_TRUE(Acessos::pesquisa(banco, p, &r).ok());
    EXPECT_TRUE(r.vazio());
    // Especial's codes include P, so the calls reappear grouped by extension, 2010 first with its
    // busier number 222.
    p.tipos[6] = true; // and Especial
    ASSERT_TRUE(Acessos::pesquisa(banco, p, &r).ok());
    ASSERT_EQ(r.contagem(), 4);
    EXPECT_EQ(r.valor(0, 0).toInt(), 2010);
    EXPECT_EQ(r.valor(0, 2).toString(), QStringLiteral("222"));
    EXPECT_EQ(r.valor(1, 6).toString(), QStringLiteral("01:02:05")) << "3725 s";
    EXPECT_EQ(r.valor(2, 0).toInt(), 2020);
    // Asking only for secret extensions leaves 2001 alone.
    p.sigilosos = true;
    ASSERT_TRUE(Acessos::pesquisa(banco, p, &r).ok());
    ASSERT_EQ(r.contagem(), 2);
    EXPECT_EQ(r.valor(0, 0).toInt(), 2001);

    // The code list concatenates the codes of the checked classes; the filter text names them.
    EXPECT_EQ(Acessos::tipoCham(p.tipos), QStringLiteral("I,N,A,T,P"));
    EXPECT_EQ(Acessos::filtro(p.tipos), QStringLiteral("DDI,Especial"));
    // With nothing checked every code is sent and the filter reads Todas.
    const bool nenhum[Acessos::Tipos] = {};
    EXPECT_EQ(Acessos::tipoCham(nenhum), QStringLiteral("1,X,4,3,5,7,8,D,L,R,6,I,N,A,T,C,P"));
    EXPECT_EQ(Acessos::filtro(nenhum), QStringLiteral("Todas"));
    // An empty extension is sent as 0.
    EXPECT_EQ(Acessos::ramalNumerico(QString()), QStringLiteral("0"));
    EXPECT_EQ(Acessos::ramalNumerico(QStringLiteral("2040")), QStringLiteral("2040"));
    // The file depends on per-extension versus summary and on direction; the column widths give 7
    // columns per extension and 5 in the summary.
    EXPECT_EQ(Acessos::arquivo(true, true), QStringLiteral("\\rp_acessos_ramal_sai.rpt"));
    EXPECT_EQ(Acessos::arquivo(false, false), QStringLiteral("\\rp_acessos_res_ent.rpt"));
    EXPECT_EQ(Acessos::larguras(true).size(), 7);
    EXPECT_EQ(Acessos::larguras(false), (QList<int>{2720, 3150, 1140, 930, 960}));
    // Seven slots: title, period, extension start, secrecy, code list and filter text.
    const QStringList f = Acessos::formulas(QStringLiteral("E"), p);
    ASSERT_EQ(f.size(), 7);
    EXPECT_EQ(f.at(3), QStringLiteral("RamalIni='0'"));
    EXPECT_EQ(f.at(4), QStringLiteral("impSigilo='1'"));
    EXPECT_EQ(f.at(5), QStringLiteral("TipoCham='I,N,A,T,P'"));
    EXPECT_EQ(f.at(6), QStringLiteral("Filtro='DDI,Especial'"));
}

TEST(CadastrosTest, RelatoriosFiltrosEFormulas)
{
    const auto& lista = Cadastros::relatorios();
    QStringList nomes;
    for (const auto& r : lista)
        nomes << r.nome;
    // Six listings in a fixed order; formulas() indexes this list.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("Setores"), QStringLiteral("Ramais"), QStringLiteral("Linhas"),
                                  QStringLiteral("Usuários"), QStringLiteral("Prefixos Locais"),
                                  QStringLiteral("Prefixos Especiais")}));
    QHash<Cadastros::Filtro, QPair<QString, QString>> v;
    v.insert(Cadastros::Filtro::Setor, {QStringLiteral(" 10 "), QStringLiteral("20")});
    v.insert(Cadastros::Filtro::Ramal, {QStringLiteral("2000"), QStringLiteral(" 2099")});
    v.insert(Cadastros::Filtro::Usuario, {QStringLiteral(" A"), QStringLiteral("M ")});
    // Each listing sends only the filters it uses, values trimmed; the extension listing takes
    // department and extension ranges, numeric and unquoted.
    EXPECT_EQ(Cadastros::formulas(QStringLiteral("E"), lista.at(1), v),
              (QStringList{QStringLiteral("Titulo='E'"), QStringLiteral("SetorIni=10"), QStringLiteral("SetorFim=20"),
                           QStringLiteral("RamalIni=2000"), QStringLiteral("RamalFim=2099")}));
    // The users listing sends only the user range, quoted as text.
    EXPECT_EQ(Cadastros::formulas(QStringLiteral("E"), lista.at(3), v),
              (QStringList{QStringLiteral("Titulo='E'"), QStringLiteral("UsuarioIni='A'"), QStringLiteral("UsuarioFim='M'")}));
    EXPECT_EQ(Cadastros::padraoFim(Cadastros::Filtro::Linha), QStringLiteral("999999999999999"));
    EXPECT_EQ(Cadastros::padraoInicio(Cadastros::Filtro::Usuario), QStringLiteral("A"));

    // An empty or "0" box is treated as unfilled; with the second argument true only an empty box
    // is.
    EXPECT_TRUE(preencheInicio(QStringLiteral("0")));
    EXPECT_TRUE(preencheInicio(QString()));
    EXPECT_FALSE(preencheInicio(QStringLiteral("2010")));
    EXPECT_TRUE(preencheInicio(QString(), true));
    EXPECT_FALSE(preencheInicio(QStringLiteral("0"), true)) << "the line box is filled first only while empty";
}
