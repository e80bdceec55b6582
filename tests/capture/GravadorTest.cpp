/*
 * Exercises the call recorder, GravadorChamadas, which takes each finished ChamadaEmCurso through
 * chamadaCompleta, prices it through a Precificador, stores it in chamsai or chament, registers
 * unknown extensions in tarrams and adds lines to a PainelLigacoes. Most cases use
 * PrecificadorFixo, a pricer with canned answers per number that also records which numbers it was
 * asked to price. A parameterised suite lets another program change the registry between two calls
 * and checks that the second call sees the change. A last fixture drives the recorder with the
 * real tariff engine.
 */
#include "capture/Gravador.h"
#include "support/BancoTeste.h"
#include "support/OutroPrograma.h"
#include "tariff/MotorTeste.h"

#include <QHash>

#include <ostream>

using namespace quelta;
using namespace quelta::captura;

namespace {

// The engine's answers fixed per number, so each case says exactly what was priced.
class PrecificadorFixo : public Precificador
{
public:
    // A canned answer. QHash::value returns a default Resposta for a number not in respostas, so
    // an unlisted number prices at zero with an empty type and locality 0.
    struct Resposta
    {
        Money valor;
        QString tipo;
        int numl = 0;
    };
    // Hands the recorder this object's own inputs, so a test can read the origin the recorder
    // filled in before pricing.
    EntradasMotor& entradas() override { return m_entradas; }
    // Each number asked for is appended to tarifados, so an empty list proves the recorder skipped
    // pricing. The local carrier is always copied from prestadoraLocal, whatever the number.
    ResultadoTarifa TarifaChamada(const QString& numero, const QDate&, Horario, qint64) override
    {
        tarifados << numero;
        const Resposta r = respostas.value(numero);
        ResultadoTarifa e;
        e.ValorChamada = r.valor;
        e.TipoChamada = tipoDeLetra(r.tipo);
        e.NumlDestino = r.numl;
        e.PrestadoraLocal = prestadoraLocal;
        return e;
    }
    // The name carries the locality and type of the answer, so a panel line shows which canned
    // answer was used, e.g. "DESTINO 7000 5".
    Destino NomeDestino(const ResultadoTarifa& r, const QString&, const QString&, bool) override
    {
        return {QStringLiteral("DESTINO %1 %2").arg(r.NumlDestino).arg(r.tipo()), r.NumlDestino};
    }

    QHash<QString, Resposta> respostas;
    QStringList tarifados;
    // 15 is the carrier that CarrierCodeFollowsTheDialledPrefix expects on a local call.
    int prestadoraLocal = 15;
    EntradasMotor m_entradas;
};

// Builds a call on the fixed date 13/12/26 at "1030" on trunk 3, with the raw number equal to the
// parsed one; direction "E" marks an incoming call and "S" an outgoing one.
ChamadaEmCurso chamada(const QString& ramal, const QString& telefone, int duracao, bool entrada = false)
{
    ChamadaEmCurso c;
    c.ramal = ramal;
    c.tronco = QStringLiteral("3");
    c.telefone = telefone;
    c.telefoneBruto = telefone;
    c.data = QStringLiteral("13/12/26");
    c.dataValor = QDate(2026, 12, 13);
    c.hora = QStringLiteral("1030");
    c.duracao = duracao;
    c.sentido = entrada ? QStringLiteral("E") : QStringLiteral("S");
    return c;
}

} // namespace

class GravadorTest : public teste::BancoTeste
{
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // 7000 is the company's locality: it matches the local answers below and the NUML stored
        // for an unpriced incoming call.
        sql(QStringLiteral("UPDATE empresa SET NUML = 7000"));
        // Department 10: local calls need 12 s and 0.10; mobile calls carry 10 %.
        sql(QStringLiteral(
            "INSERT INTO tarsetor (SETOR, NOME, LTAXA, LVAL_MIN, LDUR_MIN, LOCAL, CTAXA, CVAL_MIN,"
            " CDUR_MIN, CELULAR, DTAXA, DVAL_MIN, DDUR_MIN, DDD, ITAXA, IVAL_MIN, IDUR_MIN, DDI)"
            " VALUES (10, 'VENDAS', 0, 0.10, 12, 1, 10, 0, 0, 1, 0, 0, 30, 0, 0, 0, 0, 1)"));
        // 2001 is an ordinary extension and 2002 a secret one (SIGILO 1), used by the masking
        // test.
        sql(QStringLiteral("INSERT INTO tarrams (RAMAL, NOME, SETOR, SIGILO) VALUES (2001, 'ANA', 10, 0),"
                           " (2002, 'DIRETORIA', 10, 1)"));
        config.prestadoraNacional = QStringLiteral("15");
        // With the viewing right on, panel lines take their detailed form.
        painel.defineVisualiza(true);
        // Amounts are in ten-thousandths: 3500 is 0.35 for a local call (type 1), and 12345 is
        // 1.2345 for a mobile call (type 5).
        motor.respostas.insert(QStringLiteral("33334444"),
                               {Money::fromUnits(3500), QStringLiteral("1"), 7000});
        motor.respostas.insert(QStringLiteral("987654321"),
                               {Money::fromUnits(12345), QStringLiteral("5"), 7000});
        motor.respostas.insert(QStringLiteral("0021551234567"),
                               {Money::fromUnits(45678), QStringLiteral("I"), 8055});
        // A free special-service number: zero value, type "P".
        motor.respostas.insert(QStringLiteral("08001234567"), {Money(), QStringLiteral("P"), 9995});
        motor.respostas.insert(QStringLiteral("0152133334444"),
                               {Money::fromUnits(9999), QStringLiteral("D"), 6001});
    }

    // Rows come back in rowid order, which is the order in which they were stored.
    Registros linhas(const char* tabela)
    {
        Registros r;
        EXPECT_TRUE(
            banco
                .consulta(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(tabela)), {},
                          &r)
                .ok());
        return r;
    }

    // Members are built in declaration order, so gravador, which holds references to all the
    // others, must stay last.
    ConfigAtiva config;
    PrecificadorFixo motor;
    FilaGravacao fila{banco};
    PainelLigacoes painel;
    // The frozen clock gives 10:31:05, the time seen in ultimoRegistro and in the summary lines,
    // as opposed to the call's own "1030".
    RelogioFixo relogio{QDateTime(QDate(2026, 12, 13), QTime(10, 31, 5))};
    GravadorChamadas gravador{banco, config, motor, fila, &painel, relogio};
};

// Department 10 requires 12 s for local calls: 11 s is dropped with no row, no panel line and no
// last-record time, while 12 s is stored; descartadas counts only the dropped call.
TEST_F(GravadorTest, DepartmentMinimumDurationDropsShorterCalls)
{
    gravador.chamadaCompleta(chamada(QStringLiteral("2001"), QStringLiteral("33334444"), 11));
    EXPECT_EQ(linhas("chamsai").contagem(), 0);
    EXPECT_TRUE(painel.lista(ListaPainel::Locais).isEmpty());
    EXPECT_FALSE(gravador.ultimoRegistro().isValid());
    gravador.chamadaCompleta(chamada(QStringLiteral("2001"), QStringLiteral("33334444"), 12));
    EXPECT_EQ(linhas("chamsai").contagem(), 1);
    EXPECT_EQ(painel.lista(ListaPainel::Locais).size(), 1);
    EXPECT_EQ(gravador.descartadas(), 1);
    EXPECT_EQ(gravador.ultimoRegistro(), QTime(10, 31, 5));
}

TEST_F(GravadorTest, SurchargeIsAppliedThenTruncatedToCents)
{
    struct Caso
    {
        // All three values are in ten-thousandths: 12345 is 1.2345, and 100000 is a 10 % rate.
        qint64 custo, percentual, esperado; // ten-thousandths
    };
    // Each case shows the surcharge applied in full before the cut to cents, e.g. 1.2345 × 1.10 =
    // 1.35795 becomes 1.35; applying 17,5 % to 0.28 gives 0.329, hence 0.32.
    const Caso casos[] = {
        {12345, 100000, 13500},     // 10 %: 1.35795 truncated
        {12399, 0, 12300},          // no surcharge: only the truncation
        {12399, -50000, 12300},     // a negative rate is no surcharge
        {2800, 175000, 3200},       // 17,5 %: 0.329; a whole 18 % would give 0.33
        {10000, 5, 10000},          // 0,0005 %: 1.000005 rounds to 1.0000 at the fourth place
        {999999999, 1000000000, 1000999998900}, // 100000 % of 99999.9999: no overflow
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.percentual);
        EXPECT_EQ(aplicaAcrescimo(Money::fromUnits(c.custo), Money::fromUnits(c.percentual)),
                  Money::fromUnits(c.esperado));
    }
    // A mobile call in department 10, which carries 10 %: 1.2345 is stored as 1.35, and the line
    // goes to the Atendidas list.
    gravador.chamadaCompleta(chamada(QStringLiteral("2001"), QStringLiteral("987654321"), 40));
    const Registros r = linhas("chamsai");
    ASSERT_EQ(r.contagem(), 1);
    EXPECT_DOUBLE_EQ(r.valor(0, QStringLiteral("CUSTO")).toDouble(), 1.35);
    EXPECT_EQ(r.valor(0, QStringLiteral("TIPO")).toString(), QStringLiteral("5"));
    ASSERT_EQ(painel.lista(ListaPainel::Atendidas).size(), 1);
    // The detailed line holds extension, time, trunk as two digits, the padded number, the
    // duration in seconds as five digits, the cost with a decimal comma, and the destination name.
    EXPECT_EQ(
        painel.lista(ListaPainel::Atendidas).first(),
        QStringLiteral("2001  10:30 TRC:03 Tel: 987654321           Dur: 00040s $    1,35 DESTINO 7000 5"));
}

// The number "0" is never priced: the row gets the company's locality 7000, the extension's
// department, zero cost and a null SENHA, and only chament receives it.
TEST_F(GravadorTest, IncomingCallWithoutNumberIsStoredUnpriced)
{
    gravador.chamadaCompleta(chamada(QStringLiteral("2001"), QStringLiteral("0"), 75, true));
    EXPECT_TRUE(motor.tarifados.isEmpty());
    const Registros r = linhas("chament");
    ASSERT_EQ(r.contagem(), 1);
    EXPECT_EQ(r.valor(0, QStringLiteral("TELEFONE")).toString(), QStringLiteral("0"));
    EXPECT_EQ(r.valor(0, QStringLiteral("TIPO")).toString(), QStringLiteral("E"));
    EXPECT_EQ(r.valor(0, QStringLiteral("NUML")).toInt(), 7000);
    EXPECT_EQ(r.valor(0, QStringLiteral("DATA")).toString(), QStringLiteral("2026-12-13"));
    EXPECT_EQ(r.valor(0, QStringLiteral("HORA")).toString(), QStringLiteral("1030"));
    EXPECT_EQ(r.valor(0, QStringLiteral("DURACAO")).toInt(), 75);
    EXPECT_EQ(r.valor(0, QStringLiteral("TRONCO")).toInt(), 3);
    EXPECT_EQ(r.valor(0, QStringLiteral("SETOR")).toInt(), 10);
    EXPECT_DOUBLE_EQ(r.valor(0, QStringLiteral("CUSTO")).toDouble(), 0.0);
    EXPECT_TRUE(r.valor(0, QStringLiteral("SENHA")).isNull());
    EXPECT_EQ(painel.lista(ListaPainel::Recebidas).size(), 1);
    EXPECT_EQ(linhas("chamsai").contagem(), 0);
}

// The six-digit number is not priced at all (tarifados ends with two entries). Both eight-digit
// calls are priced, yet the cost is stored only once rotaFixa is set: row 1 has 0.00 and row 2 has
// 0.35.
TEST_F(GravadorTest, IncomingCallsArePricedOnlyWhenLongAndCostOnlyUnderAFixedRoute)
{
    gravador.chamadaCompleta(chamada(QStringLiteral("2001"), QStringLiteral("333444"), 60, true));
    EXPECT_TRUE(motor.tarifados.isEmpty());
    gravador.chamadaCompleta(chamada(QStringLiteral("2001"), QStringLiteral("33334444"), 60, true));
    config.layout.rotaFixa = QLatin1Char('A');
    gravador.chamadaCompleta(chamada(QStringLiteral("2001"), QStringLiteral("33334444"), 60, true));
    EXPECT_EQ(motor.tarifados.size(), 2);
    const Registros r = linhas("chament");
    ASSERT_EQ(r.contagem(), 3);
    EXPECT_DOUBLE_EQ(r.valor(1, QStringLiteral("CUSTO")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(r.valor(2, QStringLiteral("CUSTO")).toDouble(), 0.35);
    // The panel shows the price either way.
    EXPECT_TRUE(painel.lista(ListaPainel::Recebidas).at(1).contains(QStringLiteral("$    0,35")));
}

// 3050 is not in tarrams. Both calls are stored under department 99999 even though they last 5 s
// and 6 s, below department 10's 12 s, and the extension is inserted once however many of its
// calls arrive.
TEST_F(GravadorTest, UnregisteredExtensionIsStoredUnder99999AndRegistered)
{
    gravador.chamadaCompleta(chamada(QStringLiteral("3050"), QStringLiteral("33334444"), 5));
    gravador.chamadaCompleta(chamada(QStringLiteral("3050"), QStringLiteral("33334444"), 6));
    const Registros r = linhas("chamsai");
    ASSERT_EQ(r.contagem(), 2);
    EXPECT_EQ(r.valor(0, QStringLiteral("SETOR")).toInt(), 99999);
    Registros ram;
    ASSERT_TRUE(
        banco.consulta(QStringLiteral("SELECT NOME, SETOR FROM tarrams WHERE RAMAL = 3050"), {}, &ram).ok());
    ASSERT_EQ(ram.contagem(), 1);
    EXPECT_EQ(ram.valor(0, QStringLiteral("NOME")).toString(), QStringLiteral("Ramal não Cadastrado"));
    EXPECT_EQ(ram.valor(0, QStringLiteral("SETOR")).toInt(), 99999);
}

// The live line for secret extension 2002 shows only the last four digits and ends with # signs
// instead of the destination. The same call reloaded from the database by AtualizaPainel shows in
// full.
TEST_F(GravadorTest, SecretExtensionIsMaskedLiveButNotOnRefresh)
{
    gravador.chamadaCompleta(chamada(QStringLiteral("2002"), QStringLiteral("33334444"), 60));
    ASSERT_EQ(painel.lista(ListaPainel::Locais).size(), 1);
    const QString ao_vivo = painel.lista(ListaPainel::Locais).first();
    EXPECT_TRUE(ao_vivo.contains(QStringLiteral("Tel: ****4444            Dur:"))) << ao_vivo.toStdString();
    EXPECT_TRUE(ao_vivo.endsWith(QStringLiteral(" ###############")));

    ASSERT_TRUE(painel.AtualizaPainel(banco, QDate(2026, 12, 13)).ok());
    ASSERT_EQ(painel.lista(ListaPainel::Locais).size(), 1);
    const QString depois = painel.lista(ListaPainel::Locais).first();
    EXPECT_EQ(
        depois,
        QStringLiteral("2002  10:30 TRC:03 Tel: 33334444            Dur: 00060s $    0,35 DESTINO 7000 1"));
}

// The carrier comes from the dialled number: 00 21 … gives 21, a trunk-prefixed 015 … gives 15,
// the 0800 call takes the configured national carrier, and the local call takes the engine's local
// carrier.
TEST_F(GravadorTest, CarrierCodeFollowsTheDialledPrefix)
{
    struct Caso
    {
        const char* numero;
        int operadora;
        ListaPainel lista;
    };
    const Caso casos[] = {
        {"0021551234567", 21, ListaPainel::DDI},
        {"08001234567", 15, ListaPainel::DDD}, // special service: the national carrier
        {"0152133334444", 15, ListaPainel::DDD},
        {"33334444", 15, ListaPainel::Locais}, // local: the engine's local carrier
    };
    // 31 differs from the engine's 15, so the rows show which source each code came from.
    config.prestadoraNacional = QStringLiteral("31");
    for (const Caso& c : casos)
        gravador.chamadaCompleta(chamada(QStringLiteral("2001"), QString::fromLatin1(c.numero), 60));
    const Registros r = linhas("chamsai");
    ASSERT_EQ(r.contagem(), 4);
    EXPECT_EQ(r.valor(0, QStringLiteral("CD_OPERADORA")).toInt(), 21);
    EXPECT_EQ(r.valor(1, QStringLiteral("CD_OPERADORA")).toInt(), 31);
    EXPECT_EQ(r.valor(2, QStringLiteral("CD_OPERADORA")).toInt(), 15);
    EXPECT_EQ(r.valor(3, QStringLiteral("CD_OPERADORA")).toInt(), 15);
    EXPECT_EQ(painel.lista(ListaPainel::DDI).size(), 1);
    EXPECT_EQ(painel.lista(ListaPainel::DDD).size(), 2);
}

// Without the viewing right a line only names the kind of call and the clock's date and time.
TEST_F(GravadorTest, SummaryLinesWithoutTheViewingRight)
{
    painel.defineVisualiza(false);
    gravador.chamadaCompleta(chamada(QStringLiteral("2001"), QStringLiteral("0021551234567"), 60));
    gravador.chamadaCompleta(chamada(QStringLiteral("2001"), QStringLiteral("0"), 60, true));
    EXPECT_EQ(painel.lista(ListaPainel::DDI).value(0),
              QStringLiteral("Ligação DDI efetuada em 13/12/2026 as 10:31:05"));
    EXPECT_EQ(painel.lista(ListaPainel::Recebidas).value(0),
              QStringLiteral("Ligação recebida em 13/12/2026 as 10:31:05"));
}

// Lines already shown change form with the user: a user without the viewing
// right never sees the details of calls recorded before the login.
TEST_F(GravadorTest, ShownLinesAreRedrawnWhenTheViewingRightChanges)
{
    // defineVisualiza redraws the shown lines and emits listasRedesenhadas only when the right
    // actually changes: the second false adds no redraw. A line added as a plain string has one
    // form and stays as it is.
    gravador.chamadaCompleta(chamada(QStringLiteral("2001"), QStringLiteral("33334444"), 60));
    ASSERT_TRUE(painel.lista(ListaPainel::Locais).value(0).startsWith(QStringLiteral("2001  10:30")));
    int redesenhos = 0;
    QObject::connect(&painel, &PainelLigacoes::listasRedesenhadas, [&] { ++redesenhos; });
    painel.defineVisualiza(false);
    EXPECT_EQ(painel.lista(ListaPainel::Locais).value(0),
              QStringLiteral("Ligação Local efetuada em 13/12/2026 as 10:31:05"));
    painel.defineVisualiza(false);
    EXPECT_EQ(redesenhos, 1);
    // A refreshed line has one form, shown to whoever may refresh.
    painel.acrescenta(ListaPainel::DDD, QStringLiteral("linha do banco"));
    painel.defineVisualiza(true);
    EXPECT_EQ(painel.lista(ListaPainel::Locais).value(0).left(11), QStringLiteral("2001  10:30"));
    EXPECT_EQ(painel.lista(ListaPainel::DDD).value(0), QStringLiteral("linha do banco"));
    EXPECT_EQ(redesenhos, 2);
}

// A new panel starts without the viewing right, so a LinhaPainel pair of detail and summary shows
// its summary.
TEST(PainelLigacoesTest, StartsWithSummaryLines)
{
    PainelLigacoes p;
    EXPECT_FALSE(p.visualiza());
    p.acrescenta(ListaPainel::Locais, LinhaPainel{QStringLiteral("detalhe"), QStringLiteral("resumo")});
    EXPECT_EQ(p.lista(ListaPainel::Locais).value(0), QStringLiteral("resumo"));
}

// Worked categories: "0055…" is 3, "011…" is 2, an eight-digit number is 1, "987654321" is 5,
// empty is 1, "7123" is 5.
TEST(PainelTextos, CategoryAndNumberTexts)
{
    struct Caso
    {
        const char* bruto;
        int categoria;
    };
    for (const Caso& c : {Caso{"0055119999", 3}, Caso{"01133334444", 2}, Caso{"33334444", 1},
                          Caso{"987654321", 5}, Caso{"", 1}, Caso{"7123", 5}})
        EXPECT_EQ(categoriaPainel(QString::fromLatin1(c.bruto)), c.categoria) << c.bruto;
    // Unmasked, a 25-digit number is cut to its first 19 characters. Masked, the first four are
    // replaced by **** and the next 19 follow, while "190" masked becomes **** and 15 spaces.
    EXPECT_EQ(textoNumeroPainel(QStringLiteral("1234567890123456789012345"), false),
              QStringLiteral("1234567890123456789"));
    EXPECT_EQ(textoNumeroPainel(QStringLiteral("1234567890123456789012345"), true),
              QStringLiteral("****5678901234567890123"));
    EXPECT_EQ(textoNumeroPainel(QStringLiteral("190"), true), QStringLiteral("****               "));
}

// The first call sees the fixture's defaults N, 2 and 11. After the company's locality 7000 gets a
// tarnoml row and DDDLOCAL changes, the very next call sees S, 1 and 19, so the origin is not
// cached between calls.
TEST_F(GravadorTest, TheOriginIsReadFromTheCompanyLocalityBeforeEachCall)
{
    gravador.chamadaCompleta(chamada(QStringLiteral("2001"), QStringLiteral("33334444"), 60));
    EXPECT_EQ(motor.m_entradas.CapitalOrigem, QStringLiteral("N"));
    EXPECT_EQ(motor.m_entradas.RegiaoOrigem, QStringLiteral("2"));
    EXPECT_EQ(motor.m_entradas.DDDLocal, QStringLiteral("11"));
    sql(QStringLiteral(
        "INSERT INTO tarnoml (NUML, NOME, UF, CAPITAL, REGIAO) VALUES (7000, 'CAMPINAS', 'SP', 'S', '1')"));
    sql(QStringLiteral("UPDATE config SET DDDLOCAL = 19"));
    gravador.chamadaCompleta(chamada(QStringLiteral("2001"), QStringLiteral("33334444"), 60));
    EXPECT_EQ(motor.m_entradas.CapitalOrigem, QStringLiteral("S"));
    EXPECT_EQ(motor.m_entradas.RegiaoOrigem, QStringLiteral("1"));
    EXPECT_EQ(motor.m_entradas.DDDLocal, QStringLiteral("19"));
}

// A registry change made by another program between two calls, and what the
// second call shows of it.
struct MudancaCadastro
{
    const char* nome;
    const char* sql;
    const char* ramal;
    // Each expectation field is checked only when it applies: setor when 0 or more, custo when not
    // null, and the panel check only when two rows exist.
    int linhas;           // chamsai rows after the second call
    int setor;            // SETOR of the second row, -1 when none
    const char* custo;    // CUSTO of the second row, null when none
    bool sigilo;          // the second panel line masks the number
    const char* dddLocal; // the origin the engine was given
    const char* capital;
};

// Lets gtest print a parameter by its name instead of its bytes.
std::ostream& operator<<(std::ostream& os, const MudancaCadastro& m)
{
    return os << m.nome;
}

// Worked rows: "minimo" raises the minimum to 100 s, so the 60 s second call is dropped and one
// row remains; "acrescimo" sets 10 % on local calls, 0.35 × 1.10 = 0.385, stored as 0.38;
// "ramal_novo" gives the second call an extension the other program registered, so it is stored
// under 10 and not 99999.
const MudancaCadastro MudancasCadastro[] = {
    {"minimo", "UPDATE tarsetor SET LDUR_MIN = 100 WHERE SETOR = 10", "2001", 1, -1, nullptr, false, "11", "N"},
    {"acrescimo", "UPDATE tarsetor SET LTAXA = 10 WHERE SETOR = 10", "2001", 2, 10, "0.38", false, "11", "N"},
    {"ramal_movido", "UPDATE tarrams SET SETOR = 30 WHERE RAMAL = 2001", "2001", 2, 30, "0.35", false, "11", "N"},
    {"ramal_novo", "INSERT INTO tarrams (RAMAL, NOME, SETOR, SIGILO) VALUES (2005, 'NOVO', 10, 0)", "2005", 2, 10,
     "0.35", false, "11", "N"},
    {"sigilo", "UPDATE tarrams SET SIGILO = 1 WHERE RAMAL = 2001", "2001", 2, 10, "0.35", true, "11", "N"},
    {"ddd_local", "UPDATE config SET DDDLOCAL = '19'", "2001", 2, 10, "0.35", false, "19", "N"},
    {"origem", "INSERT INTO tarnoml (NUML, NOME, UF, CAPITAL, REGIAO) VALUES (7000, 'CAMPINAS', 'SP', 'S', '1')",
     "2001", 2, 10, "0.35", false, "11", "S"},
};

class MudancaDeCadastro : public GravadorTest, public ::testing::WithParamInterface<MudancaCadastro>
{
};

// The recorder keeps the registry tables in memory; a change made by another
// program reaches the very next call. The first call loads the copies, so a
// copy that missed the change shows it.
TEST_P(MudancaDeCadastro, ReachesTheNextCall)
{
    // The first call loads the recorder's copies of the registry before the change is made, so the
    // second call reveals any copy that was not refreshed.
    const MudancaCadastro& m = GetParam();
    gravador.chamadaCompleta(chamada(QStringLiteral("2001"), QStringLiteral("33334444"), 60));
    ASSERT_EQ(linhas("chamsai").contagem(), 1);
    // Counted after the first call, so only changes made after it are compared.
    const int ramais = linhas("tarrams").contagem();
    // The change goes through another connection on the database file, not through banco.
    teste::comoOutroPrograma(arquivo, QString::fromLatin1(m.sql));
    gravador.chamadaCompleta(chamada(QString::fromLatin1(m.ramal), QStringLiteral("33334444"), 60));
    const Registros r = linhas("chamsai");
    ASSERT_EQ(r.contagem(), m.linhas);
    if (m.setor >= 0) {
        EXPECT_EQ(r.valor(1, QStringLiteral("SETOR")).toInt(), m.setor);
    }
    if (m.custo) {
        EXPECT_EQ(Money::fromVariant(r.valor(1, QStringLiteral("CUSTO"))).toString(2), QString::fromLatin1(m.custo));
    }
    if (m.linhas == 2) {
        ASSERT_EQ(painel.lista(ListaPainel::Locais).size(), 2);
        EXPECT_EQ(painel.lista(ListaPainel::Locais).last().contains(QStringLiteral("Tel: ****4444")), m.sigilo);
    }
    EXPECT_EQ(motor.m_entradas.DDDLocal, QString::fromLatin1(m.dddLocal));
    EXPECT_EQ(motor.m_entradas.CapitalOrigem, QString::fromLatin1(m.capital));
    // A registered extension is never registered again by the recorder.
    EXPECT_EQ(linhas("tarrams").contagem(), ramais + (QByteArray(m.nome) == "ramal_novo" ? 1 : 0));
}

// Each instance is named after its nome.
INSTANTIATE_TEST_SUITE_P(Casos, MudancaDeCadastro, ::testing::ValuesIn(MudancasCadastro),
                         [](const auto& info) { return std::string(info.param.nome); });

// The recorder on the real engine and the tariff fixture.
class GravadorComMotorTest : public teste::MotorTeste
{
protected:
    // Columns 0, 1 and 2 are TELEFONE, NOME and NUML of chament in storage order.
    Registros entradas()
    {
        Registros r;
        EXPECT_TRUE(banco.consulta(QStringLiteral("SELECT TELEFONE, NOME, NUML FROM chament ORDER BY rowid"), {}, &r)
                        .ok());
        return r;
    }

    ConfigAtiva config;
    FilaGravacao fila{banco};
    PainelLigacoes painel;
    // There is no recorder member here: each test builds its own on a PrecificadorMotor over the
    // fixture's engine.
    RelogioFixo relogio{QDateTime(QDate(2024, 12, 16), QTime(10, 31, 5))};
};

// Naming an incoming call may move its locality; the row keeps the locality its name stands for.
TEST_F(GravadorComMotorTest, IncomingCallStoresTheLocalityOfItsName)
{
    // In each case the stored locality follows the stored name: an unknown local number is named
    // "N/C: …" with 9995, and a number too short to price falls back to the company's locality.
    PrecificadorMotor precificador(*motor);
    GravadorChamadas gravador(banco, config, precificador, fila, &painel, relogio);
    const struct
    {
        const char* numero;
        const char* nome;
        int numl;
    } casos[] = {
        {"31234567", "N/C: 31234567", 9995}, // priced as local (the company's locality), named unknown
        {"01934567890", "CAMPINAS", 101},
        {"3333", "SAO PAULO", 100}, // too short to price: the company's own locality
    };
    for (const auto& c : casos) {
        ChamadaEmCurso ch = chamada(QStringLiteral("2001"), QString::fromLatin1(c.numero), 60, true);
        // The pricing date is moved to 2024-12-16, the fixture clock's date, in place of the
        // builder's 2026 date.
        ch.dataValor = QDate(2024, 12, 16);
        gravador.chamadaCompleta(ch);
    }
    const Registros r = entradas();
    ASSERT_EQ(r.contagem(), int(std::size(casos)));
    for (int i = 0; i < r.contagem(); ++i) {
        EXPECT_EQ(r.valor(i, 1).toString(), QString::fromLatin1(casos[i].nome)) << casos[i].numero;
        EXPECT_EQ(r.valor(i, 2).toInt(), casos[i].numl) << casos[i].numero;
    }
}

// An outgoing call whose number the PABX masked is stored without number,
// priced as the engine prices an empty number (a local call).
TEST_F(GravadorComMotorTest, OutgoingCallWithoutNumberIsStoredAndPriced)
{
    // Here the parsed number is empty while the raw one keeps the PABX's dots. The row stores an
    // empty TELEFONE, type 1 and 0.12, the engine's price for an empty number at 10:30.
    PrecificadorMotor precificador(*motor);
    GravadorChamadas gravador(banco, config, precificador, fila, &painel, relogio);
    ChamadaEmCurso ch = chamada(QStringLiteral("2001"), QString(), 60);
    ch.telefoneBruto = QStringLiteral("........86629144");
    ch.dataValor = QDate(2024, 12, 16);
    // horario is set here because the builder leaves it alone, and the engine prices by time of
    // day.
    ch.horario = Horario::de(10, 30);
    gravador.chamadaCompleta(ch);
    Registros r;
    ASSERT_TRUE(banco.consulta(QStringLiteral("SELECT TELEFONE, TIPO, CUSTO, RAMAL FROM chamsai"), {}, &r).ok());
    ASSERT_EQ(r.contagem(), 1);
    EXPECT_EQ(r.valor(0, 0).toString(), QString());
    EXPECT_EQ(r.valor(0, 1).toString(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(r.valor(0, 2).toDouble(), 0.12);
    EXPECT_EQ(r.valor(0, 3).toInt(), 2001);
}
