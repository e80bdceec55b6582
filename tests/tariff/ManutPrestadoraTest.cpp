/*
 * Checks the carrier maintenance logic against the pricing engine's database fixture from
 * MotorTeste, driving it the way its window does: click a tree node, edit the boxes it returns,
 * then save the frame with grava or change a grid with manutencao. The fixture builds a fresh
 * ManutPrestadora per test and records every message and question in MensagensGravadas, so each
 * case can assert the exact warning, its icon and the box given focus. Helpers read whole tables
 * back as sorted text, so a refused save can be shown to have written nothing. A click must come
 * before any save, and a grid row must be clicked before an update or delete. The last group
 * prices calls with tarifa() to show that edits made here reach the engine.
 */
#include "tariff/ManutPrestadora.h"

#include "data/Banco.h"
#include "data/TrataErro.h"
#include "support/MensagensGravadas.h"
#include "tariff/MotorTeste.h"

#include <QFile>

#include <ostream>

using namespace quelta;
using namespace quelta::tarifa;
using quelta::teste::Domingo;
using quelta::teste::MensagensGravadas;
using quelta::teste::Segunda;
using Modo = ManutPrestadora::Modo;

namespace {

// Turns UTF-8 literals into a QStringList in the same order, so expected texts with accents
// compare directly against QString results. An empty list gives an empty QStringList.
QStringList textos(std::initializer_list<const char*> lista)
{
    QStringList saida;
    for (const char* t : lista)
        saida << QString::fromUtf8(t);
    return saida;
}

// The error shown whenever the carrier or grid row an action targets is no longer in the database.
// It is shared by the stale-carrier, stale-row and no-row-clicked cases.
const QString SemRegistro = QStringLiteral("O registro não mais existe. Verifique !");

// A stored value as the cases write it: prices as four-decimal text.
QString comoTexto(const QVariant& v)
{
    // Null becomes a marker rather than empty text, so a null column stays visible in a joined
    // row; the trailing "<null>" of the expected tarlocal rows depends on this.
    if (v.isNull())
        return QStringLiteral("<null>");
    // Doubles go through Money at four decimals, so a stored 12.5 reads "12.5000" and 0.1001 reads
    // "0.1001". Every other type uses QVariant::toString, so an integer pulse of 180 reads "180".
    if (v.typeId() == QMetaType::Double)
        return Money::fromVariant(v).toString(4);
    return v.toString();
}

// The carriers window's logic on the engine's reference fixture: carriers 15
// (local, conventional), 21 and 23 (conventional), 31 and 41 (differentiated).
class ManutPrestadoraTest : public quelta::teste::MotorTeste
{
protected:
    // Runs the base fixture first and stops if that failed fatally, so abre never builds the logic
    // over a half-made database.
    void SetUp() override
    {
        MotorTeste::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        abre();
    }

    // Builds a new ManutPrestadora on the shared banco and erros and requires carrega to succeed.
    // Tests call it again after editing tarprest with raw SQL, so the tree is reloaded with the
    // changed rows.
    void abre()
    {
        logica = std::make_unique<ManutPrestadora>(banco, erros);
        ASSERT_TRUE(logica->carrega());
    }

    // Finds the carrier by code in the loaded tree and returns its node key, or with a service the
    // key built from its tree position. Carrier 21 sits at index 4, and the tree test expects
    // "local5P21C" for its local node. An unknown code records a failure and returns an empty key,
    // so the test goes on with a key that matches no node.
    QString chave(int codigo, std::optional<Servico> servico = {}) const
    {
        const auto& ps = logica->prestadoras();
        for (int i = 0; i < ps.size(); ++i)
            if (ps.at(i).codigo == codigo)
                return servico ? ManutPrestadora::ChaveServico(*servico, ManutPrestadora::numeroNo(i),
                                                               ps.at(i).chave())
                               : ps.at(i).chave();
        ADD_FAILURE() << "no carrier " << codigo;
        return QString();
    }

    // Every column of a carrier row, by name.
    QHash<QString, QString> linhaPrestadora(int codigo)
    {
        // Column names are upper-cased so expectations can name columns such as "P_NOME" whatever
        // case the schema uses. Unless exactly one row matches, the hash stays empty, which then
        // fails any comparison against a real row.
        Registros r;
        EXPECT_TRUE(
            banco.consulta(QStringLiteral("SELECT * FROM tarprest WHERE P_CODIGO = ?"), {codigo}, &r).ok());
        QHash<QString, QString> saida;
        if (r.contagem() == 1)
            for (int c = 0; c < r.colunas(); ++c)
                saida.insert(r.campos().at(c).toUpper(), comoTexto(r.valor(0, c)));
        return saida;
    }

    // Every row of a table as text, for comparing before and after.
    QStringList tabela(const QString& nome)
    {
        // The table name is spliced into the SQL text, so only the fixed names written in these
        // tests are passed in.
        Registros r;
        EXPECT_TRUE(banco.consulta(QStringLiteral("SELECT * FROM %1").arg(nome), {}, &r).ok());
        QStringList linhas;
        for (int l = 0; l < r.contagem(); ++l) {
            QStringList valores;
            for (const QVariant& v : r.linha(l))
                valores << comoTexto(v);
            linhas << valores.join(QLatin1Char('|'));
        }
        // Sorting makes before-and-after comparisons ignore the order the database returns.
        // Duplicate rows are kept, so an extra or missing copy of an identical row still shows.
        linhas.sort();
        return linhas;
    }

    // Index of the grid row whose shown cells read `celulas`.
    int linhaDaGrade(Grade grade, std::initializer_list<const char*> lista)
    {
        // Only the first celulas.size() columns are compared, so a prefix such as {"1",
        // "AMERICAS"} is enough to find a row. Cells go through comoTexto, so prices must be
        // written as "0.0000". The first matching row wins, and -1 means none matched.
        const QStringList celulas = textos(lista);
        const Registros& r = logica->linhas(grade);
        for (int l = 0; l < r.contagem(); ++l) {
            bool igual = true;
            for (int c = 0; c < celulas.size(); ++c)
                igual = igual && comoTexto(r.valor(l, c)) == celulas.at(c);
            if (igual)
                return l;
        }
        return -1;
    }

    // Records the messages shown and the questions asked, and answers questions from the list a
    // test puts in respostas.
    MensagensGravadas mensagens;
    // Sends errors to mensagens and to a log file in the fixture folder. It is declared after
    // mensagens and before logica because members are built in declaration order and logica is
    // given a reference to erros.
    RelatorErros erros{mensagens, pasta.filePath(QStringLiteral("Quelta1_4_0.log"))};
    // Destroyed first, since members are torn down in reverse order, so the logic never outlives
    // the erros it holds.
    std::unique_ptr<ManutPrestadora> logica;
};

// ---- tree and node clicks ------------------------------------------------------

TEST_F(ManutPrestadoraTest, TreeListsCarriersByNameWithTheirKeysAndServices)
{
    QStringList nomes, chaves;
    for (const PrestadoraArvore& p : logica->prestadoras()) {
        // Entries come in tree order, which is sorted by carrier name, not by code.
        nomes << p.texto();
        chaves << p.chave();
    }
    EXPECT_EQ(nomes, textos({"23 - CAPITAIS VINTE E TRES", "41 - DIFERENCIADA QUARENTA E UM",
                             "31 - DIFERENCIADA TRINTA E UM", "15 - LOCAL QUINZE", "21 - LONGA VINTE E UM"}));
    // A key is "P", the code, then "C" for conventional or "N" for differentiated, matching
    // P_PRESTIPO as the flag test shows.
    EXPECT_EQ(chaves, textos({"P23C", "P41N", "P31N", "P15C", "P21C"}));
    // Service keys carry a number unique to the carrier, then the carrier's key.
    EXPECT_EQ(chave(21, Servico::Local), QStringLiteral("local5P21C"));
    EXPECT_EQ(chave(23, Servico::Celular), QStringLiteral("celular1P23C"));
    EXPECT_EQ(chave(41, Servico::DDD), QStringLiteral("DDD2P41N"));
    EXPECT_EQ(chave(31, Servico::DDI), QStringLiteral("DDI3P31N"));

    // Grey nodes: the services a carrier's P_SERVICOS does not name.
    const PrestadoraArvore& p31 = logica->prestadoras().at(2);
    // Index 2 is carrier 31 because of the name order checked above.
    EXPECT_FALSE(p31.oferece(Servico::Local));
    EXPECT_TRUE(p31.oferece(Servico::Celular));
    EXPECT_TRUE(p31.oferece(Servico::DDD));
    EXPECT_FALSE(p31.oferece(Servico::DDI));

    // The rate names offered in the DDD frame, as the fixture's time bands give them.
    EXPECT_EQ(logica->nomesTaxa(), textos({"NORMAL", "REDUZIDA"}));
}

// One tree click. A missing service means the carrier node itself, a null title skips the title
// check, and a missing grid means the frame shows none.
struct CasoNo
{
    const char* descricao;
    int codigo;
    std::optional<Servico> servico;
    Quadro quadro;
    const char* titulo;
    std::optional<Grade> grade;
    QList<std::pair<const char*, const char*>> caixas; // some boxes the frame fills
};

// Lets googletest print a case by its description when it fails.
std::ostream& operator<<(std::ostream& os, const CasoNo& c)
{
    return os << c.descricao;
}

class CliqueNo : public ManutPrestadoraTest, public ::testing::WithParamInterface<CasoNo>
{
};

TEST_P(CliqueNo, ShowsTheFrameOfTheNode)
{
    const CasoNo& c = GetParam();
    const Selecao s = logica->clicaNo(chave(c.codigo, c.servico));
    EXPECT_EQ(s.quadro, c.quadro);
    if (c.titulo) {
        EXPECT_EQ(s.titulo, QString::fromUtf8(c.titulo));
    }
    EXPECT_EQ(s.grade, c.grade);
    EXPECT_EQ(logica->codigo(), c.codigo);
    // Only the sampled boxes are checked. value() gives an empty string for a box that is absent,
    // so an expected "" also passes when the frame omits that box.
    for (const auto& [caixa, texto] : c.caixas)
        EXPECT_EQ(s.caixas.value(QString::fromLatin1(caixa)), QString::fromUtf8(texto)) << caixa;
    // A valid click shows no message; the empty-grid case below is the one where a message does
    // appear.
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

// Shown values use a decimal comma ("0,12") and hours keep four digits ("0000"). A service the
// carrier does not offer gives the Aviso frame with a title but no grid and no boxes.
const CasoNo Nos[] = {
    {"carrier record",
     21,
     {},
     Quadro::Prestadora,
     "Prestadora (21 - LONGA VINTE E UM)",
     {},
     {{"txtCodAcesso", "21"},
      {"txtPrestNome", "LONGA VINTE E UM"},
      {"cmbPrestDDi", ""},
      {"cmbPrestDif", "Não"},
      {"txtPrestDDD1", ""}}},
    {"differentiated carrier record", 31, {}, Quadro::Prestadora, nullptr, {}, {{"cmbPrestDif", "Sim"}}},
    {"local frame",
     15,
     Servico::Local,
     Quadro::Local,
     "Local (15 - LOCAL QUINZE)",
     Grade::Locais,
     {{"txtVlPulso", "0,12"},
      {"cmbTipoDiaLocais", "Útil"},
      {"txtPulsoLocais", "240"},
      {"cmbTipTarLocais", "1 - Local"}}},
    {"local service not offered", 21, Servico::Local, Quadro::Aviso, "Local (21 - LONGA VINTE E UM)", {}, {}},
    {"conventional mobile",
     15,
     Servico::Celular,
     Quadro::CelularConvencional,
     "Celular (15 - LOCAL QUINZE)",
     Grade::Celular,
     {{"txtCelVc1", "0,06"},
      {"txtcelvc1smp", "0,055"},
      {"cmbTipTarCel", "2 - Celular Concessão"},
      {"txtDescCel", "0"}}},
    {"differentiated mobile",
     31,
     Servico::Celular,
     Quadro::CelularDiferenciada,
     "Celular (31 - DIFERENCIADA TRINTA E UM)",
     {},
     {{"txtMesmoEstHrNormalCel", "0,60"},
      {"txtOutroEstHrRedCel", "0,50"},
      {"txtHrIniCeln", "8"},
      {"txtHrFimceln", "20"}}},
    {"conventional DDD",
     21,
     Servico::DDD,
     Quadro::DDDConvencional,
     "DDD (21 - LONGA VINTE E UM)",
     Grade::DDD,
     {{"txtDegrau1DDD", "0,1001"},
      {"txtDegrauConDDD", "0,09"},
      {"txtp_degric", "0,00"},
      {"cmbTipTaxDDD", "REDUZIDA"},
      {"txtHrIniDDD", "0000"},
      {"txtHrFimDDD", "0759"}}},
    {"differentiated DDD",
     41,
     Servico::DDD,
     Quadro::DDDDiferenciada,
     nullptr,
     {},
     {{"txtMesmoEstHrNormalDDD", "0,20"}, {"txtOutroEstHrRedDDD", "0,15"}, {"txtHrIniDDDn", "0000"}}},
    {"international rates",
     21,
     Servico::DDI,
     Quadro::DDI,
     "DDI (21 - LONGA VINTE E UM)",
     Grade::DDI,
     {{"txtGrupoDDI", "1"},
      {"txtRegiaoDDI", "AMERICAS"},
      {"txtHrIniDDI", "20"},
      {"txtCusMinHrNormal", "1,50"},
      {"txtCusMinAdiHrRed", "0,80"}}},
    {"international not offered", 31, Servico::DDI, Quadro::Aviso, nullptr, {}, {}},
};
INSTANTIATE_TEST_SUITE_P(Nos, CliqueNo, ::testing::ValuesIn(Nos));

TEST_F(ManutPrestadoraTest, RootShowsTheNoticeAndSavesNothing)
{
    // Clicking a carrier first makes the root click responsible for clearing the current code to
    // -1.
    logica->clicaNo(chave(21));
    const Selecao s = logica->clicaNo(ManutPrestadora::ChaveRaiz);
    EXPECT_EQ(s.quadro, Quadro::AvisoInclusao);
    EXPECT_EQ(logica->codigo(), -1);
    const QStringList antes = tabela(QStringLiteral("tarprest"));
    // With no current carrier the record save is refused even with every required box filled, and
    // tarprest is left as it was.
    EXPECT_FALSE(logica
                     ->grava(Quadro::Prestadora, {{QStringLiteral("txtPrestNome"), QStringLiteral("X")},
                                                  {QStringLiteral("cmbPrestDDi"), QStringLiteral("Sim")},
                                                  {QStringLiteral("cmbPrestDif"), QStringLiteral("Não")}})
                     .ok);
    EXPECT_EQ(tabela(QStringLiteral("tarprest")), antes);
}

TEST_F(ManutPrestadoraTest, EmptyGridSaysSoAndCarrierGoneMeanwhile)
{
    // With no DDI rows the frame still opens, but its grid is empty and an error is shown.
    sql(QStringLiteral("DELETE FROM tarddi WHERE DDI_PRESTA = 21"));
    const Selecao s = logica->clicaNo(chave(21, Servico::DDI));
    EXPECT_EQ(s.quadro, Quadro::DDI);
    EXPECT_TRUE(logica->linhas(Grade::DDI).vazio());
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Não há registro(s) para esta pesquisa."));
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);

    // A carrier removed by a package load after the window opened.
    mensagens.limpa();
    // The tree is not reloaded, so chave still finds 23's key, and the click itself must find that
    // the row has gone.
    sql(QStringLiteral("DELETE FROM tarprest WHERE P_CODIGO = 23"));
    EXPECT_EQ(logica->clicaNo(chave(23)).quadro, Quadro::Nenhum);
    EXPECT_EQ(mensagens.ultima().texto, SemRegistro);
}

TEST_F(ManutPrestadoraTest, LocalBandsAreSharedByEveryCarrier)
{
    // Adds LOCAL to carrier 23's services and reopens, so its local node opens a grid instead of
    // the notice.
    sql(QStringLiteral("UPDATE tarprest SET P_SERVICOS = 'LOCAL CELULAR DDD DDI' WHERE P_CODIGO = 23"));
    abre();
    logica->clicaNo(chave(15, Servico::Local));
    const Caixas nova{{QStringLiteral("cmbTipoDiaLocais"), QStringLiteral("Sábado")},
                      {QStringLiteral("txtHrIniLocais"), QStringLiteral("7")},
                      {QStringLiteral("txtHrFimLocais"), QStringLiteral("1959")},
                      {QStringLiteral("txtPulsoLocais"), QStringLiteral("180")},
                      {QStringLiteral("cmbTipTarLocais"), QStringLiteral("3 - Regional")}};
    ASSERT_TRUE(logica->manutencao(Grade::Locais, Modo::Inclui, nova).ok);
    const QList<QVariantList> sob15 = logica->linhas(Grade::Locais).linhas();
    // Three fixture bands plus the one just inserted.
    ASSERT_EQ(sob15.size(), 4);

    logica->clicaNo(chave(23, Servico::Local));
    // Carrier 23 shows exactly the rows inserted under 15, so local bands are not kept per
    // carrier.
    EXPECT_EQ(logica->linhas(Grade::Locais).linhas(), sob15);
    // The mobile grid shows classes 2 and 5 alone, the same under every conventional carrier.
    logica->clicaNo(chave(15, Servico::Celular));
    const QList<QVariantList> celular15 = logica->linhas(Grade::Celular).linhas();
    ASSERT_EQ(celular15.size(), 3);
    for (const QVariantList& l : celular15)
        EXPECT_TRUE(l.at(5).toString() == QLatin1String("2") || l.at(5).toString() == QLatin1String("5"));
    logica->clicaNo(chave(23, Servico::Celular));
    EXPECT_EQ(logica->linhas(Grade::Celular).linhas(), celular15);
}

// ---- carrier frames: checks in order and the columns each one stores --------------

struct CasoQuadro
{
    const char* descricao;
    int codigo;
    std::optional<Servico> servico;
    // The frame the click must open, checked before any save so a wrong frame stops the case
    // early.
    Quadro quadro;
    // Boxes in the order they are checked, with the warning each gives when
    // empty and the value typed at last; optional boxes have no warning.
    QList<std::tuple<const char*, const char*, const char*>> caixas;
    // Every column the save must change, with its stored value.
    QList<std::pair<const char*, const char*>> colunas;
};

std::ostream& operator<<(std::ostream& os, const CasoQuadro& c)
{
    return os << c.descricao;
}

class GravaQuadro : public ManutPrestadoraTest, public ::testing::WithParamInterface<CasoQuadro>
{
};

// Every warned box is blanked first. Then, in list order, a save must fail on that box with its
// warning and the Aviso icon and store nothing, before the box is filled and the next one is
// tried. The list order is therefore the order grava checks its boxes.
TEST_P(GravaQuadro, ChecksInOrderThenStoresItsColumnsAlone)
{
    const CasoQuadro& c = GetParam();
    const Selecao s = logica->clicaNo(chave(c.codigo, c.servico));
    ASSERT_EQ(s.quadro, c.quadro);
    // Starts from the boxes as shown, so every box the case does not touch is saved with its
    // current value.
    Caixas caixas = s.caixas;
    for (const auto& [caixa, aviso, valor] : c.caixas)
        if (aviso)
            caixas[QString::fromLatin1(caixa)] = QString();
    const QHash<QString, QString> antes = linhaPrestadora(c.codigo);
    const QStringList tudoAntes = tabela(QStringLiteral("tarprest"));

    for (const auto& [caixa, aviso, valor] : c.caixas) {
        if (aviso) {
            mensagens.limpa();
            const Resultado r = logica->grava(c.quadro, caixas);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.foco, QString::fromLatin1(caixa));
            ASSERT_EQ(mensagens.mostradas.size(), 1) << caixa;
            EXPECT_EQ(mensagens.ultima().texto, QString::fromUtf8(aviso));
            EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Aviso);
            EXPECT_EQ(tabela(QStringLiteral("tarprest")), tudoAntes) << "nothing is stored after " << caixa;
        }
        caixas[QString::fromLatin1(caixa)] = QString::fromUtf8(valor);
    }
    mensagens.limpa();
    ASSERT_TRUE(logica->grava(c.quadro, caixas).ok);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());

    // The whole expected row is the old row with only the listed columns replaced, so any other
    // column that changes fails the comparison.
    QHash<QString, QString> esperado = antes;
    for (const auto& [coluna, valor] : c.colunas)
        esperado[QString::fromLatin1(coluna)] = QString::fromUtf8(valor);
    EXPECT_EQ(linhaPrestadora(c.codigo), esperado);
    // Each listed column must really change, so a case cannot pass by expecting the value the row
    // already had.
    for (const auto& [coluna, valor] : c.colunas)
        EXPECT_NE(antes.value(QString::fromLatin1(coluna)), QString::fromUtf8(valor))
            << "case changes " << coluna;
    // Other carriers are untouched.
    QStringList outrasAntes = tudoAntes, outrasDepois = tabela(QStringLiteral("tarprest"));
    // Rows of other carriers are told apart by the leading code and separator, which assumes the
    // code is the first column of tarprest; the trailing "|" keeps "2|" from matching "21|".
    const QString prefixo = QString::number(c.codigo) + QLatin1Char('|');
    outrasAntes.removeIf([&](const QString& l) { return l.startsWith(prefixo); });
    outrasDepois.removeIf([&](const QString& l) { return l.startsWith(prefixo); });
    EXPECT_EQ(outrasDepois, outrasAntes);
}

// The warning shared by the price and hour boxes of the differentiated frames and the step frame.
const char* const Valor = "Favor informar o Valor.";

// Expected changes from the carrier record case: the name is trimmed, "Sim" for DDI stores "S",
// and "Sim" for differentiated stores "N" in P_PRESTIPO. DDD boxes 1 and 15 keep what was typed.
QList<std::pair<const char*, const char*>> colunasPrestadora()
{
    QList<std::pair<const char*, const char*>> c{{"P_NOME", "NOVO NOME"},
                                                 {"P_FAZDDI", "S"},
                                                 {"P_PRESTIPO", "N"},
                                                 {"P_DDD01", "11"},
                                                 {"P_DDD15", "999"}};
    static const char* const meio[] = {"P_DDD02", "P_DDD03", "P_DDD04", "P_DDD05", "P_DDD06",
                                       "P_DDD07", "P_DDD08", "P_DDD09", "P_DDD10", "P_DDD11",
                                       "P_DDD12", "P_DDD13", "P_DDD14"};
    for (const char* m : meio)
        c.append(std::pair<const char*, const char*>{m, "0"}); // empty boxes store 0 (they were null)
    return c;
}

// Prices typed with a comma are stored with a point and four decimals, so "0,061" becomes
// "0.0610". Hours are stored as typed, so "08" stays "08" and "7" stays "7". Box names do not
// follow column names (txtcelvc1sme goes to P_VC2N), so these lists define the mapping.
const CasoQuadro Quadros[] = {
    {"carrier record",
     21,
     {},
     Quadro::Prestadora,
     {{"txtPrestNome", "Favor informar o Nome da Prestadora.", "  NOVO NOME "},
      {"cmbPrestDDi", "Favor informar se prestadora efetua DDI.", "Sim"},
      {"cmbPrestDif", "Favor informar se prestadora é diferenciada.", "Sim"},
      {"txtPrestDDD1", nullptr, "11"},
      {"txtPrestDDD15", nullptr, "999"}},
     colunasPrestadora()},
    {"pulse price",
     15,
     Servico::Local,
     Quadro::Local,
     {{"txtVlPulso", "Favor informar o Valor do Pulso.", "0,1234"}},
     {{"P_PRIMP", "0.1234"}}},
    {"conventional mobile",
     15,
     Servico::Celular,
     Quadro::CelularConvencional,
     {{"txtCelVc1", "Favor informar o Valor VC1.", "0,061"},
      {"txtCelVc2", "Favor informar o Valor VC2.", "0,062"},
      {"txtCelVc3", "Favor informar o Valor VC3.", "0,063"},
      {"txtCelEspVc1", "Favor informar o Valor Concessão VC1.", "0,064"},
      {"txtcelvc1sme", "Favor informar o Valor VC1 SME.", "0,065"},
      {"txtcelvc1smp", "Favor informar o Valor VC1 SMP.", "0,066"}},
     {{"P_CEL", "0.0610"},
      {"P_VC2", "0.0620"},
      {"P_VC3", "0.0630"},
      {"P_VC1ESP", "0.0640"},
      {"P_VC2N", "0.0650"},
      {"P_VC3N", "0.0660"}}},
    {"differentiated mobile",
     31,
     Servico::Celular,
     Quadro::CelularDiferenciada,
     {{"txtOutroEstHrNormalCel", Valor, "0,81"},
      {"txtMesmoEstHrNormalCel", Valor, "0,61"},
      {"txtMesmoEstHrRedCel", Valor, "0,41"},
      {"txtOutroEstHrRedCel", Valor, "0,51"},
      {"txtHrIniCeln", Valor, "7"},
      {"txtHrFimceln", Valor, "2100"}},
     {{"P_VC3N", "0.8100"},
      {"P_VC2N", "0.6100"},
      {"P_VC2R", "0.4100"},
      {"P_VC3R", "0.5100"},
      {"P_HORARIOI", "7"},
      {"P_HORARIOF", "2100"}}},
    {"differentiated DDD",
     41,
     Servico::DDD,
     Quadro::DDDDiferenciada,
     {{"txtOutroEstHrNormalDDD", Valor, "0,31"},
      {"txtMesmoEstHrNormalDDD", Valor, "0,21"},
      {"txtMesmoEstHrRedDDD", Valor, "0,11"},
      {"txtOutroEstHrRedDDD", Valor, "0,16"},
      {"txtHrIniDDDn", Valor, "08"},
      {"txtHrFimDDDn", Valor, "20"}},
     {{"P_OESTADON", "0.3100"},
      {"P_ESTADON", "0.2100"},
      {"P_ESTADOR", "0.1100"},
      {"P_OESTADOR", "0.1600"},
      {"P_HORARIOI", "08"},
      {"P_HORARIOF", "20"}}},
    {"conventional DDD",
     21,
     Servico::DDD,
     Quadro::DDDConvencional,
     {{"txtDegrauConDDD", Valor, "0,091"},
      {"txtDegrau1DDD", Valor, "0,11"},
      {"txtDegrau2DDD", Valor, "0,21"},
      {"txtDegrau3DDD", Valor, "0,31"},
      {"txtDegrau4DDD", Valor, "0,41"},
      {"txtp_degric", nullptr, "0,3"},
      {"txtp_degrrd", nullptr, ""},
      {"txtp_degrmr", nullptr, "0,33"}},
     {{"P_DEGRDC", "0.0910"},
      {"P_DEGR01", "0.1100"},
      {"P_DEGR02", "0.2100"},
      {"P_DEGR03", "0.3100"},
      {"P_DEGR04", "0.4100"},
      {"P_DEGRIC", "0.3000"},
      {"P_DEGRMR", "0.3300"}}},
};
INSTANTIATE_TEST_SUITE_P(Quadros, GravaQuadro, ::testing::ValuesIn(Quadros));

// Five decimals, a thousands separator, two commas, minute 60 and hour 25 are each refused with
// the box's own empty-value warning and focus on it.
TEST_F(ManutPrestadoraTest, ValuesThatAreNotPricesOrHoursAreRefused)
{
    struct Caso
    {
        int codigo;
        Servico servico;
        Quadro quadro;
        const char* caixa;
        const char* texto;
        const char* aviso;
    } casos[] = {
        {15, Servico::Local, Quadro::Local, "txtVlPulso", "0,12345", "Favor informar o Valor do Pulso."},
        {15, Servico::Local, Quadro::Local, "txtVlPulso", "1.234,5", "Favor informar o Valor do Pulso."},
        {21, Servico::DDD, Quadro::DDDConvencional, "txtp_degric", "0,3,3", "Favor informar o Valor."},
        {31, Servico::Celular, Quadro::CelularDiferenciada, "txtHrFimceln", "2560",
         "Favor informar o Valor."},
        {41, Servico::DDD, Quadro::DDDDiferenciada, "txtHrIniDDDn", "25", "Favor informar o Valor."},
    };
    const QStringList antes = tabela(QStringLiteral("tarprest"));
    for (const Caso& c : casos) {
        // Each case clicks its node again, so the boxes start from stored values and only one box
        // is wrong.
        Caixas caixas = logica->clicaNo(chave(c.codigo, c.servico)).caixas;
        caixas[QString::fromLatin1(c.caixa)] = QString::fromUtf8(c.texto);
        mensagens.limpa();
        const Resultado r = logica->grava(c.quadro, caixas);
        EXPECT_FALSE(r.ok) << c.texto;
        EXPECT_EQ(r.foco, QString::fromLatin1(c.caixa));
        EXPECT_EQ(mensagens.ultima().texto, QString::fromUtf8(c.aviso)) << c.texto;
    }
    // None of the refused saves may have written anything.
    EXPECT_EQ(tabela(QStringLiteral("tarprest")), antes);
}

TEST_F(ManutPrestadoraTest, DifferentiatedFlagAndInternationalFlagStoredForms)
{
    Caixas caixas = logica->clicaNo(chave(21)).caixas;
    caixas[QStringLiteral("cmbPrestDDi")] = QStringLiteral("Não");
    caixas[QStringLiteral("cmbPrestDif")] = QStringLiteral("Sim");
    ASSERT_TRUE(logica->grava(Quadro::Prestadora, caixas).ok);
    // "Sim" for differentiated is stored as "N" in P_PRESTIPO, and "Não" for DDI as "N" in
    // P_FAZDDI.
    EXPECT_EQ(linhaPrestadora(21).value(QStringLiteral("P_PRESTIPO")), QStringLiteral("N"));
    EXPECT_EQ(linhaPrestadora(21).value(QStringLiteral("P_FAZDDI")), QStringLiteral("N"));
    // The node follows the new kind at once, and so do its frames.
    EXPECT_EQ(chave(21), QStringLiteral("P21N"));
    EXPECT_EQ(logica->clicaNo(chave(21, Servico::DDD)).quadro, Quadro::DDDDiferenciada);
    EXPECT_EQ(logica->clicaNo(chave(21, Servico::Celular)).quadro, Quadro::Aviso);

    // Reading the boxes back shows the stored letters turned back into "Sim" and "Não".
    caixas = logica->clicaNo(chave(21)).caixas;
    EXPECT_EQ(caixas.value(QStringLiteral("cmbPrestDDi")), QStringLiteral("Não"));
    EXPECT_EQ(caixas.value(QStringLiteral("cmbPrestDif")), QStringLiteral("Sim"));
    caixas[QStringLiteral("cmbPrestDDi")] = QStringLiteral("Sim");
    caixas[QStringLiteral("cmbPrestDif")] = QStringLiteral("Não");
    ASSERT_TRUE(logica->grava(Quadro::Prestadora, caixas).ok);
    // Back to conventional, stored as "C", with DDI on again as "S".
    EXPECT_EQ(linhaPrestadora(21).value(QStringLiteral("P_PRESTIPO")), QStringLiteral("C"));
    EXPECT_EQ(linhaPrestadora(21).value(QStringLiteral("P_FAZDDI")), QStringLiteral("S"));
    EXPECT_EQ(logica->clicaNo(chave(21, Servico::DDD)).quadro, Quadro::DDDConvencional);
}

TEST_F(ManutPrestadoraTest, RefusedWriteShowsTheFrameMessageAndLogsTheReason)
{
    // Another connection holds the write lock: the save is refused, not lost silently.
    banco.defineEspera(50, Banco::Conexao::Principal);
    Banco outro;
    ASSERT_TRUE(outro.abre(arquivo).ok());
    // BEGIN IMMEDIATE and an update that changes nothing leave the other connection holding
    // SQLite's write lock until the rollback.
    ASSERT_TRUE(outro.executa(QStringLiteral("BEGIN IMMEDIATE")).ok());
    ASSERT_TRUE(outro.executa(QStringLiteral("UPDATE empresa SET NUML = NUML")).ok());

    Caixas caixas = logica->clicaNo(chave(21, Servico::DDD)).caixas;
    caixas[QStringLiteral("txtDegrau1DDD")] = QStringLiteral("0,5");
    mensagens.limpa();
    EXPECT_FALSE(logica->grava(Quadro::DDDConvencional, caixas).ok);
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    // The message belongs to the frame that failed, and the icon is a warning, not an error.
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Erro ao atualizar dados de DDD."));
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Aviso);

    mensagens.limpa();
    EXPECT_FALSE(logica->manutencao(Grade::DDD, Modo::Inclui, caixas).ok);
    // The message is expected exactly as shown, even though the grid is DDD.
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Erro ao atualizar dados de tarifa Local"));
    // Released before the log and the row are read, so the final check runs without the lock.
    ASSERT_TRUE(outro.executa(QStringLiteral("ROLLBACK")).ok());

    QFile log(erros.arquivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    // Each refused write logs its own form-and-routine tag, one for the frame save and one for the
    // grid change.
    EXPECT_TRUE(texto.contains(QStringLiteral("frmPrestadora - suGravaDDDc"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("frmPrestadora - execManutDDD"))) << texto.toStdString();
    // The step price keeps its fixture value, so the refused save wrote nothing.
    EXPECT_EQ(linhaPrestadora(21).value(QStringLiteral("P_DEGR01")), QStringLiteral("0.1001"));
}

// ---- band rows ------------------------------------------------------------------

struct CasoFaixa
{
    const char* descricao;
    Grade grade;
    int codigo;
    Servico servico;
    // The table the grid's rows are stored in. Local and mobile bands share tarlocal.
    const char* tabela;
    // Entry boxes in check order: warning when empty, value typed.
    QList<std::tuple<const char*, const char*, const char*>> caixas;
    const char* linhaNova; // the stored row, "|"-joined in table column order
    // A box changed by the update and the row it then stores.
    const char* caixaAlterada;
    const char* valorAlterado;
    const char* linhaAlterada;
    const char* soANova; // an SQL condition that holds for the new row alone
};

std::ostream& operator<<(std::ostream& os, const CasoFaixa& c)
{
    return os << c.descricao;
}

class Faixas : public ManutPrestadoraTest, public ::testing::WithParamInterface<CasoFaixa>
{
protected:
    // Every box of the case present but empty, so the first insert fails on the first warned box.
    Caixas vazias()
    {
        Caixas caixas;
        for (const auto& [caixa, aviso, valor] : GetParam().caixas)
            caixas.insert(QString::fromLatin1(caixa), QString());
        return caixas;
    }
    // Every box filled with its typed value, a complete insert that needs no checks.
    Caixas preenchidas()
    {
        Caixas caixas;
        for (const auto& [caixa, aviso, valor] : GetParam().caixas)
            caixas.insert(QString::fromLatin1(caixa), QString::fromUtf8(valor));
        return caixas;
    }
    // Values are read by column name in the table's own column order, so the grid has to carry
    // every table column, shown or not. Returns -1 when no row joins to the expected text.
    int linhaNova(const char* linha)
    {
        const QString procurada = QString::fromUtf8(linha);
        const Registros& r = logica->linhas(GetParam().grade);
        const DefinicaoGrade& def = definicaoGrade(GetParam().grade);
        QStringList colunasTabela;
        EXPECT_TRUE(banco.colunas(def.tabela, &colunasTabela).ok());
        for (int l = 0; l < r.contagem(); ++l) {
            QStringList valores;
            for (const QString& c : colunasTabela)
                valores << comoTexto(r.valor(l, c));
            if (valores.join(QLatin1Char('|')) == procurada)
                return l;
        }
        return -1;
    }
};

TEST_P(Faixas, InsertChecksInOrderThenUpdateAndDeleteReachTheClickedRow)
{
    const CasoFaixa& c = GetParam();
    const QString tab = QString::fromLatin1(c.tabela);
    logica->clicaNo(chave(c.codigo, c.servico));
    const QStringList antes = tabela(tab);

    Caixas caixas = vazias();
    for (const auto& [caixa, aviso, valor] : c.caixas) {
        if (aviso) {
            mensagens.limpa();
            const Resultado r = logica->manutencao(c.grade, Modo::Inclui, caixas);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.foco, QString::fromLatin1(caixa));
            EXPECT_EQ(mensagens.ultima().texto, QString::fromUtf8(aviso)) << caixa;
            EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Aviso);
        }
        caixas[QString::fromLatin1(caixa)] = QString::fromUtf8(valor);
    }
    // None of the insert attempts that failed a check may have written a row.
    EXPECT_EQ(tabela(tab), antes);

    Caixas primeira;
    // primeira receives the boxes of the row the logic clicked after reloading; they must equal a
    // click on row 0.
    ASSERT_TRUE(logica->manutencao(c.grade, Modo::Inclui, caixas, &primeira).ok);
    QStringList esperado = antes;
    esperado << QString::fromUtf8(c.linhaNova);
    esperado.sort();
    EXPECT_EQ(tabela(tab), esperado);
    // The grid is reloaded and its first row clicked.
    EXPECT_TRUE(logica->temLinhaClicada(c.grade));
    EXPECT_EQ(primeira, logica->clicaLinha(c.grade, 0));

    const int nova = linhaNova(c.linhaNova);
    ASSERT_GE(nova, 0);
    Caixas alteradas = logica->clicaLinha(c.grade, nova);
    alteradas[QString::fromLatin1(c.caixaAlterada)] = QString::fromUtf8(c.valorAlterado);
    // An update replaces the clicked row, so the table must be the original plus only the changed
    // row.
    ASSERT_TRUE(logica->manutencao(c.grade, Modo::Altera, alteradas).ok);
    esperado = antes;
    esperado << QString::fromUtf8(c.linhaAlterada);
    esperado.sort();
    EXPECT_EQ(tabela(tab), esperado);

    const int alterada = linhaNova(c.linhaAlterada);
    ASSERT_GE(alterada, 0);
    logica->clicaLinha(c.grade, alterada);
    // Answering no to the confirmation leaves the delete refused after asking exactly one question
    // and changes nothing.
    mensagens.respostas = {false};
    EXPECT_FALSE(logica->manutencao(c.grade, Modo::Exclui, {}).ok);
    ASSERT_EQ(mensagens.perguntas.size(), 1);
    EXPECT_EQ(mensagens.perguntas.last().texto, QStringLiteral("Deseja excluir o registro ?"));
    EXPECT_EQ(tabela(tab), esperado);
    mensagens.respostas = {true};
    // Answering yes removes the row and puts the table back as it started.
    ASSERT_TRUE(logica->manutencao(c.grade, Modo::Exclui, {}).ok);
    EXPECT_EQ(tabela(tab), antes);
}

TEST_P(Faixas, RowGoneMeanwhileIsReportedAndNothingWritten)
{
    const CasoFaixa& c = GetParam();
    const QString tab = QString::fromLatin1(c.tabela);
    logica->clicaNo(chave(c.codigo, c.servico));
    // The case's complete insert, without going through the ordered checks.
    ASSERT_TRUE(logica->manutencao(c.grade, Modo::Inclui, preenchidas()).ok);
    const int nova = linhaNova(c.linhaNova);
    ASSERT_GE(nova, 0);
    const Caixas caixas = logica->clicaLinha(c.grade, nova);

    // Another workstation deletes the row after it was clicked.
    Banco outro;
    ASSERT_TRUE(outro.abre(arquivo).ok());
    int apagadas = 0;
    ASSERT_TRUE(
        outro
            .executa(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tab, QString::fromLatin1(c.soANova)), {},
                     &apagadas)
            .ok());
    // soANova must pick exactly one row, or the case would also remove fixture rows.
    ASSERT_EQ(apagadas, 1);
    const QStringList antes = tabela(tab);
    mensagens.limpa();
    // The update must not recreate the missing row; it reports SemRegistro with the error icon.
    EXPECT_FALSE(logica->manutencao(c.grade, Modo::Altera, caixas).ok);
    EXPECT_EQ(mensagens.ultima().texto, SemRegistro);
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
    mensagens.limpa();
    mensagens.respostas = {true};
    EXPECT_FALSE(logica->manutencao(c.grade, Modo::Exclui, {}).ok);
    EXPECT_EQ(mensagens.ultima().texto, SemRegistro);
    // Neither the update nor the confirmed delete wrote anything.
    EXPECT_EQ(tabela(tab), antes);
}

// The expected rows show how boxes are stored: "7" becomes "0700" in tarlocal, "Sábado" is day 1
// and "Domingo/Feriado" day 2, "3 - Regional" is class 3, and an absent discount is 0.0000.
// tarhora and tarddi rows start with the carrier code, while tarlocal rows have none.
const CasoFaixa CasosFaixa[] = {
    {"local bands",
     Grade::Locais,
     15,
     Servico::Local,
     "tarlocal",
     {{"cmbTipoDiaLocais", "Favor informar o Tipo do Dia.", "Sábado"},
      {"txtHrIniLocais", "Favor informar Hora Inicial.", "7"},
      {"txtHrFimLocais", "Favor informar Hora Final.", "1959"},
      {"txtPulsoLocais", "Favor informar o tempo de Pulso.", "180"},
      {"cmbTipTarLocais", "Favor informar o Tipo de Tarifa.", "3 - Regional"}},
     "1|0700|1959|180|0.0000|3|<null>",
     "txtPulsoLocais",
     "300",
     "1|0700|1959|300|0.0000|3|<null>",
     "L_PULSO = 180"},
    {"mobile bands",
     Grade::Celular,
     15,
     Servico::Celular,
     "tarlocal",
     {{"cmbTipoDiaCel", "Favor informar o Tipo do Dia.", "Domingo/Feriado"},
      {"txtHrIniCel", "Favor informar Hora Inicial.", "0"},
      {"txtHrFimCel", "Favor informar Hora Final.", "2359"},
      {"txtPulsoCel", "Favor informar o tempo de Pulso.", "6"},
      {"txtDescCel", nullptr, "12,5"},
      {"cmbTipTarCel", "Favor informar o Tipo de Tarifa.", "2 - Celular Concessão"}},
     "2|0000|2359|6|12.5000|2|<null>",
     "cmbTipTarCel",
     "5 - Celular",
     "2|0000|2359|6|12.5000|5|<null>",
     "L_DESC = 12.5"},
    {"national time bands",
     Grade::DDD,
     21,
     Servico::DDD,
     "tarhora",
     {{"cmbTipoDiaDDD", "Favor informar o Tipo do Dia.", "Domingo/Feriado"},
      {"txtHrIniDDD", "Favor informar Hora Inicial.", "0000"},
      {"txtHrFimDDD", "Favor informar Hora Final.", "2359"},
      {"cmbTipTaxDDD", "Favor informar o Tipo de Taxa.", "SUPER"}},
     "21|2|0000|2359|SUPER",
     "txtHrFimDDD",
     "1159",
     "21|2|0000|1159|SUPER",
     "H_TAXA = 'SUPER'"},
    {"international rates",
     Grade::DDI,
     21,
     Servico::DDI,
     "tarddi",
     {{"txtGrupoDDI", "Favor informar o Grupo.", "7"},
      {"txtRegiaoDDI", "Favor informar a Região.", "EUROPA"},
      {"txtHrIniDDI", "Favor informar Hora Inicial.", "20"},
      {"txtHrFimDDI", "Favor informar Hora Final.", "0600"},
      {"txtCusMinHrNormal", "Favor informar o Valor.", "3,1"},
      {"txtCusMinAdiHrNormal", "Favor informar o Valor.", "2,2"},
      {"txtCusPriMinHrRed", "Favor informar o Valor.", "1,9"},
      {"txtCusMinAdiHrRed", "Favor informar o Valor.", "1,05"}},
     "21|7|EUROPA|20|0600|3.1000|2.2000|1.9000|1.0500",
     "txtRegiaoDDI",
     "EUROPA OCIDENTAL",
     "21|7|EUROPA OCIDENTAL|20|0600|3.1000|2.2000|1.9000|1.0500",
     "DDI_REGIAO = 'EUROPA'"},
};
INSTANTIATE_TEST_SUITE_P(Grades, Faixas, ::testing::ValuesIn(CasosFaixa));

TEST_F(ManutPrestadoraTest, LocalBandRowsAreToldApartByTheirClass)
{
    // Classes 1 and 3 both have a weekday band from 0000 to 2359.
    logica->clicaNo(chave(15, Servico::Local));
    // Day 0 is the weekday value, shown as "Útil" in the frame.
    const int regional = linhaDaGrade(Grade::Locais, {"0", "0000", "2359", "9999", "3"});
    ASSERT_GE(regional, 0);
    Caixas caixas = logica->clicaLinha(Grade::Locais, regional);
    EXPECT_EQ(caixas.value(QStringLiteral("cmbTipTarLocais")), QStringLiteral("3 - Regional"));
    caixas[QStringLiteral("txtPulsoLocais")] = QStringLiteral("300");
    ASSERT_TRUE(logica->manutencao(Grade::Locais, Modo::Altera, caixas).ok);
    // The class 1 row with the same day and hours keeps its 240 pulse, so the update matched the
    // clicked row by its class too.
    EXPECT_GE(linhaDaGrade(Grade::Locais, {"0", "0000", "2359", "240", "1"}), 0);
    const int alterada = linhaDaGrade(Grade::Locais, {"0", "0000", "2359", "300", "3"});
    ASSERT_GE(alterada, 0);

    logica->clicaLinha(Grade::Locais, alterada);
    mensagens.respostas = {true};
    ASSERT_TRUE(logica->manutencao(Grade::Locais, Modo::Exclui, {}).ok);
    EXPECT_GE(linhaDaGrade(Grade::Locais, {"0", "0000", "2359", "240", "1"}), 0);
    EXPECT_EQ(linhaDaGrade(Grade::Locais, {"0", "0000", "2359", "300", "3"}), -1);
    // Three fixture rows minus the one deleted.
    EXPECT_EQ(logica->linhas(Grade::Locais).contagem(), 2);
}

TEST_F(ManutPrestadoraTest, IdenticalRowsLoseOrChangeOnlyOne)
{
    // Two identical rows, which no column can tell apart.
    sql(QStringLiteral("INSERT INTO tarhora (H_PRESTADO, h_tipo_dia, h_hinicio, h_hfim, H_TAXA) VALUES "
                       "(21, 2, '0000', '2359', 'DOBRADA'), (21, 2, '0000', '2359', 'DOBRADA')"));
    logica->clicaNo(chave(21, Servico::DDD));
    const int dobrada = linhaDaGrade(Grade::DDD, {"2", "0000", "2359", "DOBRADA"});
    ASSERT_GE(dobrada, 0);
    Caixas caixas = logica->clicaLinha(Grade::DDD, dobrada);
    caixas[QStringLiteral("cmbTipTaxDDD")] = QStringLiteral("UNICA");
    // Changing one of the twins must leave one "DOBRADA" and one "UNICA", not two of either.
    ASSERT_TRUE(logica->manutencao(Grade::DDD, Modo::Altera, caixas).ok);
    QVariant n;
    ASSERT_TRUE(
        banco.escalar(QStringLiteral("SELECT COUNT(*) FROM tarhora WHERE H_TAXA = 'DOBRADA'"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 1);
    ASSERT_TRUE(
        banco.escalar(QStringLiteral("SELECT COUNT(*) FROM tarhora WHERE H_TAXA = 'UNICA'"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 1);

    // A third copy is added so there are again two "DOBRADA" rows, and the delete must remove only
    // one of them.
    sql(QStringLiteral("INSERT INTO tarhora (H_PRESTADO, h_tipo_dia, h_hinicio, h_hfim, H_TAXA) VALUES "
                       "(21, 2, '0000', '2359', 'DOBRADA')"));
    logica->clicaNo(chave(21, Servico::DDD));
    logica->clicaLinha(Grade::DDD, linhaDaGrade(Grade::DDD, {"2", "0000", "2359", "DOBRADA"}));
    mensagens.respostas = {true};
    ASSERT_TRUE(logica->manutencao(Grade::DDD, Modo::Exclui, {}).ok);
    ASSERT_TRUE(
        banco.escalar(QStringLiteral("SELECT COUNT(*) FROM tarhora WHERE H_TAXA = 'DOBRADA'"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 1);
    // A new rate name joins the list.
    EXPECT_TRUE(logica->nomesTaxa().contains(QStringLiteral("UNICA")));
}

TEST_F(ManutPrestadoraTest, UpdateOrDeleteWithNoRowClicked)
{
    // With carrier 23's bands removed, no row can be clicked.
    sql(QStringLiteral("DELETE FROM tarhora WHERE H_PRESTADO = 23"));
    logica->clicaNo(chave(23, Servico::DDD));
    EXPECT_FALSE(logica->temLinhaClicada(Grade::DDD));
    const Caixas caixas{{QStringLiteral("cmbTipoDiaDDD"), QStringLiteral("Útil")},
                        {QStringLiteral("txtHrIniDDD"), QStringLiteral("0800")},
                        {QStringLiteral("txtHrFimDDD"), QStringLiteral("1759")},
                        {QStringLiteral("cmbTipTaxDDD"), QStringLiteral("NORMAL")}};
    mensagens.limpa();
    // An update with no clicked row reports the row as gone instead of writing.
    EXPECT_FALSE(logica->manutencao(Grade::DDD, Modo::Altera, caixas).ok);
    EXPECT_EQ(mensagens.ultima().texto, SemRegistro);
    // A band inserted under one carrier belongs to that carrier alone.
    ASSERT_TRUE(logica->manutencao(Grade::DDD, Modo::Inclui, caixas).ok);
    QVariant n;
    ASSERT_TRUE(banco
                    .escalar(QStringLiteral("SELECT COUNT(*) FROM tarhora WHERE H_PRESTADO = 23 AND "
                                            "h_hinicio = '0800' AND h_hfim = '1759'"),
                             {}, &n)
                    .ok());
    EXPECT_EQ(n.toInt(), 1);
    logica->clicaNo(chave(21, Servico::DDD));
    // The band does not appear under carrier 21.
    EXPECT_EQ(linhaDaGrade(Grade::DDD, {"0", "0800", "1759", "NORMAL"}), -1);
}

// A band that ends before it starts would price no call, and a discount
// above 100 % would price one below zero: both are refused, on insert and
// on update, before anything is written.
TEST_F(ManutPrestadoraTest, InvertedBandAndDiscountAbove100AreRefused)
{
    // These messages are what case.aviso refers to, so they are declared before casos and outlive
    // it.
    const QString Invertida = QStringLiteral("A Hora Final deve ser igual ou posterior à Hora Inicial.");
    const QString Desconto = QStringLiteral("Favor informar o Desconto, de 0 a 100.");
    struct Caso
    {
        int codigo;
        Servico servico;
        Grade grade;
        std::initializer_list<const char*> linha; // the row clicked before changing it
        std::initializer_list<std::pair<const char*, const char*>> digitado;
        const char* foco;
        const QString& aviso;
    } casos[] = {
        {15,
         Servico::Local,
         Grade::Locais,
         {"0", "0000", "2359", "240", "1"},
         {{"txtHrIniLocais", "21"}, {"txtHrFimLocais", "0659"}},
         "txtHrFimLocais",
         Invertida},
        {15,
         Servico::Celular,
         Grade::Celular,
         {"0", "0000", "2359", "6", "0.0000", "2"},
         {{"txtHrIniCel", "22"}, {"txtHrFimCel", "0600"}},
         "txtHrFimCel",
         Invertida},
        {15,
         Servico::Celular,
         Grade::Celular,
         {"0", "0000", "2359", "6", "0.0000", "2"},
         {{"txtDescCel", "100,01"}},
         "txtDescCel",
         Desconto},
        {21,
         Servico::DDD,
         Grade::DDD,
         {"0", "0800", "1959", "NORMAL"},
         {{"txtHrFimDDD", "0759"}},
         "txtHrFimDDD",
         Invertida},
    };
    const QStringList locais = tabela(QStringLiteral("tarlocal"));
    const QStringList horas = tabela(QStringLiteral("tarhora"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.foco);
        logica->clicaNo(chave(c.codigo, c.servico));
        // The row is clicked first so that Altera has a target; Inclui is tried with the same
        // boxes.
        const int linha = linhaDaGrade(c.grade, c.linha);
        ASSERT_GE(linha, 0);
        Caixas caixas = logica->clicaLinha(c.grade, linha);
        for (const auto& [caixa, texto] : c.digitado)
            caixas[QString::fromLatin1(caixa)] = QString::fromUtf8(texto);
        // Both modes must refuse before writing, with the same focus and warning.
        for (Modo modo : {Modo::Inclui, Modo::Altera}) {
            mensagens.limpa();
            const Resultado r = logica->manutencao(c.grade, modo, caixas);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.foco, QString::fromLatin1(c.foco));
            EXPECT_EQ(mensagens.ultima().texto, c.aviso);
            EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Aviso);
        }
    }
    EXPECT_EQ(tabela(QStringLiteral("tarlocal")), locais);
    EXPECT_EQ(tabela(QStringLiteral("tarhora")), horas);

    // A one-minute band and a whole discount are fine.
    logica->clicaNo(chave(15, Servico::Celular));
    Caixas caixas = logica->clicaLinha(
        Grade::Celular, linhaDaGrade(Grade::Celular, {"0", "0000", "2359", "6", "0.0000", "2"}));
    // End equal to start is accepted, and so is a discount of exactly 100, while 100,01 above was
    // refused.
    caixas[QStringLiteral("txtHrFimCel")] = QStringLiteral("0000");
    caixas[QStringLiteral("txtDescCel")] = QStringLiteral("100");
    ASSERT_TRUE(logica->manutencao(Grade::Celular, Modo::Altera, caixas).ok);
    EXPECT_GE(linhaDaGrade(Grade::Celular, {"0", "0000", "0000", "6", "100.0000", "2"}), 0);
}

// ---- what the engine prices with ------------------------------------------------------

TEST_F(ManutPrestadoraTest, EngineSeesAStepPriceChangedHere)
{
    // A step 1 call through carrier 21 on a weekday morning: one minute at P_DEGR01.
    EXPECT_EQ(
        tarifa(QStringLiteral("0211122223333"), Segunda, QStringLiteral("1000"), 60).ValorChamada.toString(4),
        QStringLiteral("0.1001"));
    // A new step 1 price is saved through the frame, with no reload of the engine between the two
    // calls.
    Caixas caixas = logica->clicaNo(chave(21, Servico::DDD)).caixas;
    caixas[QStringLiteral("txtDegrau1DDD")] = QStringLiteral("0,2537");
    ASSERT_TRUE(logica->grava(Quadro::DDDConvencional, caixas).ok);
    const ResultadoTarifa e = tarifa(QStringLiteral("0211122223333"), Segunda, QStringLiteral("1000"), 60);
    // The call is still priced as type "D" at step 1, so only the price changed.
    EXPECT_EQ(e.tipo(), QStringLiteral("D"));
    EXPECT_EQ(e.DegrauChamada, 1);
    EXPECT_EQ(e.ValorChamada.toString(4), QStringLiteral("0.2537"));
}

TEST_F(ManutPrestadoraTest, EngineSeesAPulsePriceAndABandChangedHere)
{
    // A local call of 60 s: one pulse (weekday band, 240 s) at P_PRIMP.
    EXPECT_EQ(
        tarifa(QStringLiteral("33334444"), Segunda, QStringLiteral("1000"), 60).ValorChamada.toString(4),
        QStringLiteral("0.1200"));
    Caixas caixas = logica->clicaNo(chave(15, Servico::Local)).caixas;
    caixas[QStringLiteral("txtVlPulso")] = QStringLiteral("0,1375");
    // One pulse now costs the new price.
    ASSERT_TRUE(logica->grava(Quadro::Local, caixas).ok);
    EXPECT_EQ(
        tarifa(QStringLiteral("33334444"), Segunda, QStringLiteral("1000"), 60).ValorChamada.toString(4),
        QStringLiteral("0.1375"));
    // With a 120-second pulse the second pulse is due at once (120 - 170 s): two pulses.
    caixas =
        logica->clicaLinha(Grade::Locais, linhaDaGrade(Grade::Locais, {"0", "0000", "2359", "240", "1"}));
    caixas[QStringLiteral("txtPulsoLocais")] = QStringLiteral("120");
    ASSERT_TRUE(logica->manutencao(Grade::Locais, Modo::Altera, caixas).ok);
    EXPECT_EQ(
        tarifa(QStringLiteral("33334444"), Segunda, QStringLiteral("1000"), 60).ValorChamada.toString(4),
        QStringLiteral("0.2750"));
}

// Hours typed as whole hours or as HHMM price alike.
struct CasoHora
{
    const char* descricao;
    const char *inicio, *fim;                 // normal hours 08:00 to 20:00
    const char *inicioDesconto, *fimDesconto; // discount from 20:00 to 06:00
};

std::ostream& operator<<(std::ostream& os, const CasoHora& c)
{
    return os << c.descricao;
}

class HorasDigitadas : public ManutPrestadoraTest, public ::testing::WithParamInterface<CasoHora>
{
};

// Carrier 31's DDD normal hours are set in either typed form.
TEST_P(HorasDigitadas, NormalHoursOfADifferentiatedCarrier)
{
    Caixas caixas = logica->clicaNo(chave(31, Servico::DDD)).caixas;
    caixas[QStringLiteral("txtHrIniDDDn")] = QString::fromLatin1(GetParam().inicio);
    caixas[QStringLiteral("txtHrFimDDDn")] = QString::fromLatin1(GetParam().fim);
    ASSERT_TRUE(logica->grava(Quadro::DDDDiferenciada, caixas).ok);
    const struct
    {
        const char* hora;
        const char* valor;
    } chamadas[] = {{"0759", "0.1000"}, {"0800", "0.2000"}, {"1959", "0.2000"}, {"2000", "0.1000"}};
    for (const auto& c : chamadas)
        EXPECT_EQ(tarifa(QStringLiteral("0311934567890"), Segunda, QString::fromLatin1(c.hora), 60)
                      .ValorChamada.toString(4),
                  QString::fromLatin1(c.valor))
            << c.hora;
}

TEST_P(HorasDigitadas, DiscountWindowOfInternationalRates)
{
    logica->clicaNo(chave(21, Servico::DDI));
    // Group 1 AMERICAS is the fixture row that the call to this number falls in.
    const int grupo1 = linhaDaGrade(Grade::DDI, {"1", "AMERICAS"});
    ASSERT_GE(grupo1, 0);
    Caixas caixas = logica->clicaLinha(Grade::DDI, grupo1);
    caixas[QStringLiteral("txtHrIniDDI")] = QString::fromLatin1(GetParam().inicioDesconto);
    caixas[QStringLiteral("txtHrFimDDI")] = QString::fromLatin1(GetParam().fimDesconto);
    ASSERT_TRUE(logica->manutencao(Grade::DDI, Modo::Altera, caixas).ok);
    const struct
    {
        const char* hora;
        QString data;
        const char* valor;
    } chamadas[] = {{"1400", Segunda, "1.5000"},
                    {"2115", Segunda, "1.0000"},
                    {"0530", Segunda, "1.0000"},
                    {"0600", Segunda, "1.5000"},
                    {"1400", Domingo, "1.0000"}};
    for (const auto& c : chamadas)
        EXPECT_EQ(tarifa(QStringLiteral("0021112125551234"), c.data, QString::fromLatin1(c.hora), 60)
                      .ValorChamada.toString(4),
                  QString::fromLatin1(c.valor))
            << c.hora;
}

// Each form runs both tests, so whole hours and HHMM must price alike.
const CasoHora Horas[] = {
    {"whole hours", "8", "20", "20", "6"},
    {"four digits", "0800", "2000", "2000", "0600"},
};
INSTANTIATE_TEST_SUITE_P(Formas, HorasDigitadas, ::testing::ValuesIn(Horas));

} // namespace
