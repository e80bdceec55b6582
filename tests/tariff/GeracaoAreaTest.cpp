/*
 * Tests area generation. `ProcuraArea` picks a locality; then `GeraArea` or the window logic in
 * `GeradorArea` rebuilds the national prefixes (tarlocs) and the local stations (tareslr) from the
 * stations (taresbr) and the step matrix (tarmat). It also records the chosen area in config and
 * empresa. The fixture runs the station script on top of the engine's database and reads the
 * generated tables back as maps, which parameterised cases compare in full for two localities.
 * Further tests price calls with the generated tables, check that a failing step rolls every table
 * back, cover the window's messages and area search, and check how a carrier MatPrest.dbf is
 * copied. A last test regenerates the demo data set's area.
 */
#include "tariff/GeracaoArea.h"

#include "data/Demo.h"
#include "data/TrataErro.h"
#include "support/MensagensGravadas.h"
#include "tariff/MotorTeste.h"
#include "tariff/PacotesTeste.h"

#include <QMap>
#include <QSet>

#include <vector>

using namespace quelta;
using namespace quelta::teste;

namespace {

// Stations of three areas on top of the engine's reference fixture: São Paulo
// (100) with exchanges of its own and of Guarulhos (102), the mobile prefix 9
// and the classes 8 and 7; Campinas (101) in area 19; Rio (200) in area 21.
// The matrix gives steps from areas 11 and 21; the row "1" shows that the
// longest matching area wins.
const char* const Estacoes = R"SQL(
UPDATE empresa SET NUML = 0, ESTADO = '';
DELETE FROM tarlocs;
DELETE FROM tareslr;
UPDATE config SET AREADDD = '99', DDDLOCAL = 99;
INSERT INTO taresbr (DDD, ESTACAO, NUML, AREA, UF, NOME) VALUES
 (11, 3333, 100, '11', 'SP', 'SAO PAULO'),
 (11, 0, 100, '11', 'SP', 'SAO PAULO'),
 (11, 9, 100, '11', 'SP', 'SAO PAULO'),
 (11, 8, 100, '11', 'SP', 'SAO PAULO'),
 (11, 7, 100, '11', 'SP', 'SAO PAULO'),
 (11, 4444, 102, '11', 'SP', 'GUARULHOS'),
 (19, 0, 101, '19', 'SP', 'CAMPINAS'),
 (19, 9, 101, '19', 'SP', 'CAMPINAS'),
 (19, 5555, 101, '19', 'SP', 'CAMPINAS'),
 (21, 0, 200, '21', 'RJ', 'RIO DE JANEIRO'),
 (21, 9, 200, '21', 'RJ', 'RIO DE JANEIRO'),
 (21, 2125, 200, '21', 'RJ', 'RIO DE JANEIRO'),
 (21, 2717, 201, '21', 'RJ', 'NITEROI');
INSERT INTO tarmat (AREA1, AREA2, DEGRAU) VALUES
 ('11', '11', 1), ('11', '19', 2), ('11', '21', 4), ('11', '1', 3),
 ('21', '21', 1), ('21', '11', 4), ('21', '', 2);
)SQL";

class GeracaoAreaTest : public MotorTeste
{
protected:
    // An ASSERT in the base SetUp only returns from that function, so this check stops here before
    // the script runs on a broken database.
    void SetUp() override
    {
        MotorTeste::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Runs after the base fixture. It empties tarlocs and tareslr and sets area 99 and NUML 0,
        // so every value the generation writes shows up as a change.
        const ErroBanco e = banco.executaScript(QString::fromLatin1(Estacoes));
        ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
    }

    // EXPECT instead of ASSERT because gtest's ASSERT needs a void function. On failure the
    // default-built choice is returned.
    AreaEscolhida procura(const QString& area, int numl)
    {
        AreaEscolhida a;
        EXPECT_TRUE(ProcuraArea(banco, area, numl, &a).ok());
        return a;
    }

    // CHAVE -> "DEGRAU/NUML"
    QMap<QString, QString> nacionais()
    {
        // QMap keys make the comparison independent of row order. A duplicate CHAVE would collapse
        // into one entry, which is why the counts are also compared separately.
        Registros r;
        EXPECT_TRUE(banco.consulta(QStringLiteral("SELECT CHAVE, DEGRAU, NUML FROM tarlocs"), {}, &r).ok());
        QMap<QString, QString> m;
        for (const QVariantList& l : r.linhas())
            m.insert(l.at(0).toString(), QStringLiteral("%1/%2").arg(l.at(1).toInt()).arg(l.at(2).toInt()));
        return m;
    }

    // ESTACAO -> "TIPO/NUML"
    QMap<int, QString> locais()
    {
        Registros r;
        EXPECT_TRUE(
            banco.consulta(QStringLiteral("SELECT ESTACAO, TIPO, NUML, DDD_E FROM tareslr"), {}, &r).ok());
        QMap<int, QString> m;
        for (const QVariantList& l : r.linhas()) {
            // In every case shown here, generated local rows carry DDD_E 0.
            EXPECT_EQ(l.at(3).toInt(), 0);
            m.insert(l.at(0).toInt(), QStringLiteral("%1/%2").arg(l.at(1).toString()).arg(l.at(2).toInt()));
        }
        return m;
    }

    QVariant escalar(const QString& sqlTexto)
    {
        QVariant v;
        EXPECT_TRUE(banco.escalar(sqlTexto, {}, &v).ok()) << sqlTexto.toStdString();
        return v;
    }
};

// One generation case: the area and locality chosen, the state expected from the search, and the
// full expected contents of tarlocs and tareslr.
struct Geracao
{
    const char* caso;
    const char* area;
    int numl;
    const char* uf;
    std::vector<std::pair<const char*, const char*>> nacionais;
    std::vector<std::pair<int, const char*>> locais;

    QMap<QString, QString> nacionaisEsperados() const
    {
        QMap<QString, QString> m;
        for (const auto& [chave, valor] : nacionais)
            m.insert(QString::fromLatin1(chave), QString::fromLatin1(valor));
        return m;
    }
    QMap<int, QString> locaisEsperados() const
    {
        QMap<int, QString> m;
        for (const auto& [estacao, valor] : locais)
            m.insert(estacao, QString::fromLatin1(valor));
        return m;
    }
};

// Lets gtest print the case name when a parameterised case fails.
std::ostream& operator<<(std::ostream& os, const Geracao& g)
{
    return os << g.caso;
}

class GeracaoDeArea : public GeracaoAreaTest, public ::testing::WithParamInterface<Geracao>
{
};

TEST_P(GeracaoDeArea, BuildsThePrefixTablesAndRecordsTheArea)
{
    const Geracao& g = GetParam();
    // The search must find the locality and return its state, which decides whether a mobile
    // prefix counts as inside or outside the company's state.
    const AreaEscolhida escolha = procura(QString::fromLatin1(g.area), g.numl);
    ASSERT_TRUE(escolha.valida());
    EXPECT_EQ(escolha.uf, QString::fromLatin1(g.uf));
    ResumoGeracao resumo;
    // No progress object is passed; `resumo` receives the prefix counts.
    const ErroBanco e = GeraArea(banco, pasta.path(), escolha, nullptr, &resumo);
    ASSERT_TRUE(e.ok()) << e.descricao.toStdString();

    EXPECT_EQ(nacionais(), g.nacionaisEsperados());
    EXPECT_EQ(locais(), g.locaisEsperados());
    // Counts are checked as well as maps, since a map hides duplicate keys.
    EXPECT_EQ(resumo.prefixosNacionais, int(g.nacionais.size()));
    EXPECT_EQ(resumo.prefixosLocais, int(g.locais.size()));
    // Every tarespc row left after generation belongs to the chosen locality.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM tarespc WHERE NUML <> %1").arg(g.numl)).toInt(),
              0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT AREADDD FROM config")).toString(), QString::fromLatin1(g.area));
    // DDDLOCAL is the area as an integer: "11" gives 11.
    EXPECT_EQ(escalar(QStringLiteral("SELECT DDDLOCAL FROM config")).toInt(),
              QString::fromLatin1(g.area).toInt());
    EXPECT_EQ(escalar(QStringLiteral("SELECT ESTADO FROM empresa")).toString(), QString::fromLatin1(g.uf));
    EXPECT_EQ(escalar(QStringLiteral("SELECT NUML FROM empresa")).toInt(), g.numl);
    // The NUML stored in empresa is recognised as a generated area.
    EXPECT_TRUE(AreaGerada(escalar(QStringLiteral("SELECT NUML FROM empresa")).toInt()));
}

// São Paulo: "19" takes step 2 from the row (11, 19) and "21" takes 4. "11" takes 1 from (11, 11)
// rather than 3 from (11, 1), because the longer area wins. Station 4444 belongs to NUML 102, so
// it keeps step 1 nationally but is type 4 locally. Niterói: "19" has no row from 21, so it gets
// 0, and "219" is in its own state, so it gets 5.
INSTANTIATE_TEST_SUITE_P(
    Areas, GeracaoDeArea,
    ::testing::Values(
        // Prefixes of areas the matrix does not cover keep step 0; mobile
        // prefixes take 5 inside the company's state and 6 outside it.
        Geracao{"Sao Paulo",
                "11",
                100,
                "SP",
                {{"11", "1/100"},
                 {"119", "5/100"},
                 {"118", "1/100"},
                 {"117", "1/100"},
                 {"113333", "1/100"},
                 {"114444", "1/102"},
                 {"19", "2/101"},
                 {"199", "5/101"},
                 {"195555", "2/101"},
                 {"21", "4/200"},
                 {"219", "6/200"},
                 {"212125", "4/200"},
                 {"212717", "4/201"}},
                {{3333, "1/100"}, {4444, "4/102"}, {9, "5/100"}, {8, "8/100"}, {7, "7/100"}}},
        // The empty AREA2 of the matrix covers nothing; area 19 has no row from 21.
        Geracao{"Niteroi",
                "21",
                201,
                "RJ",
                {{"11", "4/100"},
                 {"119", "6/100"},
                 {"118", "4/100"},
                 {"117", "4/100"},
                 {"113333", "4/100"},
                 {"114444", "4/102"},
                 {"19", "0/101"},
                 {"199", "6/101"},
                 {"195555", "0/101"},
                 {"21", "1/200"},
                 {"219", "5/200"},
                 {"212125", "1/200"},
                 {"212717", "1/201"}},
                {{2125, "4/200"}, {2717, "1/201"}, {9, "5/200"}}}));

TEST_F(GeracaoAreaTest, LocalCallsArePricedWithTheGeneratedPrefixes)
{
    // Before generation, empresa holds NUML 0, which is not a generated area.
    EXPECT_FALSE(AreaGerada(escalar(QStringLiteral("SELECT NUML FROM empresa")).toInt()));
    ASSERT_TRUE(GeraArea(banco, pasta.path(), procura(QStringLiteral("11"), 100)).ok());
    // Prepared only after generation, so the prices below come from the generated tables.
    ASSERT_TRUE(motor->preparaEntradas().ok());
    // The same prices the hand-made local prefixes of the fixture gave.
    struct Caso
    {
        const char* numero;
        qint64 segundos;
        const char* tipo;
        const char* valor;
        int numl;
    } casos[] = {
        {"33334444", 70, "1", "0.2400", 100}, {"44441234", 68, "4", "0.2400", 102},
        {"98765432", 31, "5", "0.3600", 100}, {"77771234", 10, "7", "0.2500", 100},
        {"88881234", 10, "8", "1.0000", 100},
    };
    // Eight-digit local numbers. "33334444" falls on station 3333 (type 1, NUML 100), "44441234"
    // on 4444 (type 4, NUML 102), and "98765432" on the mobile prefix 9 (type 5).
    for (const Caso& c : casos) {
        const ResultadoTarifa e =
            tarifa(QString::fromLatin1(c.numero), Segunda, QStringLiteral("1000"), c.segundos);
        EXPECT_EQ(e.tipo(), QString::fromLatin1(c.tipo)) << c.numero;
        EXPECT_EQ(e.ValorChamada.toString(4), QString::fromLatin1(c.valor)) << c.numero;
        EXPECT_EQ(e.NumlDestino, c.numl) << c.numero;
    }
    // A long-distance call to area 19 from area 11: step 2.
    EXPECT_EQ(tarifa(QStringLiteral("0211955551234"), Segunda, QStringLiteral("1000"), 60).DegrauChamada, 2);
}

TEST_F(GeracaoAreaTest, AFailingStepLeavesEveryTableAsItWas)
{
    // A national prefix already present must survive the failed generation.
    sql(QStringLiteral("INSERT INTO tarlocs (CHAVE, DEGRAU, NUML) VALUES ('99', 4, 999)"));
    // Inserting station 4444 into tareslr fails with "prefixo recusado" partway through the
    // generation.
    recusa(QStringLiteral("recusa_local"), QStringLiteral("INSERT"), QStringLiteral("tareslr"),
           QStringLiteral("NEW.ESTACAO = 4444"), QStringLiteral("prefixo recusado"));
    MensagensGravadas mensagens;
    RelatorErros erros(mensagens, pasta.filePath(QStringLiteral("Quelta.log")));
    GeradorArea gerador(banco, erros, pasta.path());

    // Records each progress call so the test can see how far the generation got.
    class ProgressoGravado : public Progresso
    {
    public:
        void inicia(const QString& r, const QString&, int m) override
        {
            rotulo = r;
            maximo = m;
        }
        void avanca(int v) override { passos << v; }
        void termina() override { terminou = true; }
        QString rotulo;
        int maximo = 0;
        QList<int> passos;
        bool terminou = false;
    } progresso;

    // The run stops at the fourth of ten steps, and `termina` is still called after the failure.
    EXPECT_FALSE(gerador.gera(procura(QStringLiteral("11"), 100), &progresso));
    EXPECT_EQ(progresso.rotulo, QStringLiteral("Preparando dados..."));
    EXPECT_EQ(progresso.maximo, 10);
    EXPECT_EQ(progresso.passos, (QList<int>{1, 2, 3, 4}));
    EXPECT_TRUE(progresso.terminou);
    // Exactly one message, naming the failing step and carrying the database's own text.
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_TRUE(mensagens.ultima().texto.contains(QStringLiteral("frmGerArea - execManutencao")));
    EXPECT_TRUE(mensagens.ultima().texto.contains(QStringLiteral("prefixo recusado")));
    // tarlocs still holds only the seeded row, so the deletes and inserts made before the failure
    // were undone.
    EXPECT_EQ(nacionais(), (QMap<QString, QString>{{QStringLiteral("99"), QStringLiteral("4/999")}}));
    EXPECT_TRUE(locais().isEmpty());
    EXPECT_EQ(escalar(QStringLiteral("SELECT NUML FROM empresa")).toInt(), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT AREADDD FROM config")).toString(), QStringLiteral("99"));
    // The tarespc count for NUML 100 is still the one the fixture had.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM tarespc WHERE NUML = 100")).toInt(), 4);
}

TEST_F(GeracaoAreaTest, TheWindowLogicAsksForAChoiceAndReportsSuccess)
{
    MensagensGravadas mensagens;
    RelatorErros erros(mensagens, QString());
    GeradorArea gerador(banco, erros, pasta.path());
    // With no area chosen, a warning is shown and no table is touched.
    EXPECT_FALSE(gerador.gera(AreaEscolhida{}));
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Favor selecionar uma area para a geração."));
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Aviso);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM tarlocs")).toInt(), 0);

    EXPECT_TRUE(gerador.gera(procura(QStringLiteral("11"), 100)));
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Geração de Área concluída com sucesso"));
    // The busy state is turned off again after a successful run.
    EXPECT_FALSE(mensagens.ocupadoAgora);

    // Answers are used in order: the first question gets "no" and returns false, the second gets
    // "yes" and returns true.
    mensagens.respostas = {false, true};
    EXPECT_FALSE(gerador.confirmaSaida());
    EXPECT_TRUE(gerador.confirmaSaida());
    EXPECT_EQ(mensagens.perguntas.last().texto,
              QStringLiteral("O sistema não poderá ser iniciado, confirma a saída ?\n"
                             "Atenção o sistema não executou a geração de área."));
}

TEST_F(GeracaoAreaTest, SearchByCityWinsOverArea)
{
    struct Caso
    {
        const char* caso;
        const char* area;
        const char* cidade;
        // Expected rows in order, sorted by area and then by name.
        std::vector<const char*> linhas; // "AREA NOME UF NUML"
    } casos[] = {
        {"city in any case, anywhere in the name", "", "paulo", {"11 SAO PAULO SP 100"}},
        {"area", "11", "", {"11 GUARULHOS SP 102", "11 SAO PAULO SP 100"}},
        {"both: the city alone", "11", "campinas", {"19 CAMPINAS SP 101"}},
        {"neither: every locality with stations, by area",
         "",
         "",
         {"11 GUARULHOS SP 102", "11 SAO PAULO SP 100", "19 CAMPINAS SP 101", "21 NITEROI RJ 201",
          "21 RIO DE JANEIRO RJ 200"}},
        {"a typed % is a character, not a wildcard", "", "%", {}},
    };
    for (const Caso& c : casos) {
        Registros r;
        ASSERT_TRUE(PesquisaAreas(banco, QString::fromLatin1(c.area), QString::fromLatin1(c.cidade), &r).ok())
            << c.caso;
        QStringList linhas;
        for (const QVariantList& l : r.linhas())
            linhas << QStringLiteral("%1 %2 %3 %4")
                          .arg(l.at(0).toString(), l.at(1).toString(), l.at(2).toString(),
                               l.at(3).toString());
        QStringList esperadas;
        for (const char* l : c.linhas)
            esperadas << QString::fromLatin1(l);
        EXPECT_EQ(linhas, esperadas) << c.caso;
    }

    MensagensGravadas mensagens;
    RelatorErros erros(mensagens, QString());
    GeradorArea gerador(banco, erros, pasta.path());
    Registros r;
    // A search with no matches returns false and shows an error message.
    EXPECT_FALSE(gerador.pesquisa(QString(), QStringLiteral("MANAUS"), &r));
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Não há registro(s) para esta pesquisa."));
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
    ASSERT_TRUE(gerador.pesquisa(QStringLiteral("21"), QString(), &r));
    // Row 1 is the second row of area 21's results. Niterói sorts before Rio, so the row picked is
    // Rio de Janeiro, NUML 200.
    const AreaEscolhida e = GeradorArea::escolha(r, 1);
    EXPECT_EQ(e.area, QStringLiteral("21"));
    EXPECT_EQ(e.cidade, QStringLiteral("RIO DE JANEIRO"));
    EXPECT_EQ(e.uf, QStringLiteral("RJ"));
    EXPECT_EQ(e.numl, 200);
    // Area 19 has no locality 100, so the choice is not valid.
    EXPECT_FALSE(procura(QStringLiteral("19"), 100).valida());
}

class MatprestTest : public PacotesTeste
{
};

TEST_F(MatprestTest, AValidCarrierPackageOfTheAreaIsHandedToTheScan)
{
    sql(QStringLiteral("INSERT INTO tarnoml (NUML, NOME, UF) VALUES (110, 'SAO PAULO', 'SP')"));
    sql(QStringLiteral("INSERT INTO taresbr (DDD, ESTACAO, NUML, AREA, UF) VALUES (11, 0, 110, '11', 'SP')"));
    // Each column is written as "NAME:TypeLength", the dBase field layout of a carrier package.
    const QList<CampoDbase> campos = colunasDbase(
        "P_NOME:C30 P_CODIGO:N3 P_DEGRDC:N10.4 P_DEGR01:N10.4 P_DEGR02:N10.4 P_DEGR03:N10.4 P_DEGR04:N10.4 "
        "P_CEL:N10.4 P_PRIMP:N10.4 P_VC2:N10.4 P_VC3:N10.4 P_VC1ESP:N10.4 P_FAZDDI:C1 P_DDD01:N3 P_DDD02:N3 "
        "P_DDD03:N3 P_DDD04:N3 P_DDD05:N3 P_DDD06:N3 P_DDD07:N3 P_DDD08:N3 P_DDD09:N3 P_DDD10:N3 P_DDD11:N3 "
        "P_DDD12:N3 P_DDD13:N3 P_DDD14:N3 P_DDD15:N3 P_PRESTIPO:C1 P_ESTADON:N10.4 P_ESTADOR:N10.4 "
        "P_OESTADOR:N10.4 P_OESTADON:N10.4 P_VC2N:N10.4 P_VC3N:N10.4 P_VC2R:N10.4 P_VC3R:N10.4 P_HORARIOI:C4 "
        "P_HORARIOF:C4 P_SERVICOS:C40 P_DEGRIC:N10.4 P_DEGRRD:N10.4 P_DEGRMR:N10.4");
    // Only P_NOME and P_CODIGO are filled in the single row.
    escreve(QStringLiteral("MatPrest.dbf"), campos, {{QStringLiteral("TELEFÔNICA"), 15}});
    // A stale carrier package of another name case is replaced, not doubled.
    escreve(QStringLiteral("prest.dbf"), campos, {{QStringLiteral("VELHA"), 99}});

    ResumoGeracao resumo;
    AreaEscolhida escolha;
    ASSERT_TRUE(ProcuraArea(banco, QStringLiteral("11"), 110, &escolha).ok());
    ASSERT_TRUE(GeraArea(banco, pasta.path(), escolha, nullptr, &resumo).ok());
    // The package is copied as PREST.DBF, and the stale lowercase prest.dbf is gone.
    EXPECT_TRUE(resumo.copiouMatprest);
    EXPECT_TRUE(existe(QStringLiteral("MatPrest.dbf")));
    EXPECT_TRUE(existe(QStringLiteral("PREST.DBF")));
    EXPECT_FALSE(existe(QStringLiteral("prest.dbf")));

    // The scan yields a single package, loaded into tarprest under code 15 with its accented name
    // intact.
    const QList<ResultadoPacote> r = duasVezes();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().situacao, ResultadoPacote::Situacao::Carregado);
    QVariant nome;
    ASSERT_TRUE(
        banco.escalar(QStringLiteral("SELECT P_NOME FROM tarprest WHERE P_CODIGO = 15"), {}, &nome).ok());
    EXPECT_EQ(nome.toString(), QStringLiteral("TELEFÔNICA"));
    // The source MatPrest.dbf is still there after the scan.
    EXPECT_TRUE(existe(QStringLiteral("MatPrest.dbf")));
}

TEST_F(MatprestTest, AMatprestOfAnotherKindIsNotCopied)
{
    sql(QStringLiteral("INSERT INTO taresbr (DDD, ESTACAO, NUML, AREA, UF) VALUES (11, 0, 110, '11', 'SP')"));
    sql(QStringLiteral("INSERT INTO tarnoml (NUML, NOME, UF) VALUES (110, 'SAO PAULO', 'SP')"));
    // A MATPREST.DBF with a different column layout is not taken for a carrier package.
    escreve(QStringLiteral("MATPREST.DBF"), colunasDbase("CHAVE:C8 DEGRAU:N3 NUML:N5 AREA:C4"),
            {{QStringLiteral("11")}});
    ResumoGeracao resumo;
    AreaEscolhida escolha;
    ASSERT_TRUE(ProcuraArea(banco, QStringLiteral("11"), 110, &escolha).ok());
    ASSERT_TRUE(GeraArea(banco, pasta.path(), escolha, nullptr, &resumo).ok());
    EXPECT_FALSE(resumo.copiouMatprest);
    EXPECT_FALSE(existe(QStringLiteral("PREST.DBF")));
}

// The demonstration data set ships its own stations and matrix: generating
// its area gives back the local prefixes it ships and the steps of its areas.
TEST(GeracaoAreaDemo, GeneratingTheDemoAreaGivesBackItsPrefixTables)
{
    // Runs without the fixture, on a new database with the schema and demo data loaded.
    QTemporaryDir pasta;
    Banco banco;
    ASSERT_TRUE(banco.abre(pasta.filePath(QStringLiteral("Bilvora.mdb")), true).ok());
    ASSERT_TRUE(Esquema::cria(banco).ok());
    ASSERT_TRUE(Demo::carrega(banco).ok());
    // Rows become "a/b/c" strings in a set, so order does not matter and duplicates collapse.
    auto conjunto = [&](const QString& sqlTexto) {
        Registros r;
        EXPECT_TRUE(banco.consulta(sqlTexto, {}, &r).ok());
        QSet<QString> s;
        for (const QVariantList& l : r.linhas()) {
            QStringList partes;
            for (const QVariant& v : l)
                partes << v.toString();
            s.insert(partes.join(QLatin1Char('/')));
        }
        return s;
    };
    const QString locais = QStringLiteral("SELECT ESTACAO, NUML, TIPO, DDD_E FROM tareslr");
    // Bare area codes and mobile prefixes (area 97's mobile prefix is the one the matrix leaves out).
    const QString areas = QStringLiteral("SELECT CHAVE, DEGRAU, NUML FROM tarlocs WHERE LENGTH(CHAVE) = 2 "
                                         "OR (LENGTH(CHAVE) = 3 AND CHAVE LIKE '%9' AND CHAVE <> '979')");
    // Snapshots taken before generation; they must match the tables rebuilt afterwards.
    const QSet<QString> locaisAntes = conjunto(locais);
    const QSet<QString> areasAntes = conjunto(areas);

    AreaEscolhida escolha;
    ASSERT_TRUE(ProcuraArea(banco, QStringLiteral("11"), 110, &escolha).ok());
    ASSERT_TRUE(escolha.valida());
    // The demo locality's name keeps its accent.
    EXPECT_EQ(escolha.cidade, QStringLiteral("SÃO PAULO"));
    ASSERT_TRUE(GeraArea(banco, pasta.path(), escolha).ok());
    EXPECT_EQ(conjunto(locais), locaisAntes);
    EXPECT_EQ(conjunto(areas), areasAntes);
}

} // namespace
