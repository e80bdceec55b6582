/*
 * Checks that department settings saved through SetoresRamais change how the capture session
 * charges the next call, with both working on the database of a freshly created demo folder. SetUp
 * creates the folder, opens the Ambiente connection, loads the capture layout and opens the
 * departments logic, in that order. Each step ends early at the first assertion that fails. Each
 * test edits a department or extension through the logic and saves it, then feeds a raw record to
 * captura->recebe. It then reads the stored chamsai row back to compare its cost and department.
 */
#include "capture/CapturaTeste.h"
#include "data/Instalacao.h"
#include "registry/SetoresRamais.h"

#include <functional>
#include <optional>

using namespace quelta;
using quelta::teste::registroPadrao;

namespace {

// The demo program folder as `init --demo` lays it out, the capture path on
// it and the departments window's logic on the same database: what a
// supervisor changes in the window is what the next recorded call is charged.
class SetoresGravacaoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        const ErroBanco e = Instalacao::criaPasta(pasta.path(), true);
        // A failed folder creation stops SetUp here and prints the error's description.
        ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
        ambiente = std::make_unique<Ambiente>(pasta.path(), mensagens, relogio);
        // On failure, the last message the environment reported is printed, since AbriConexao
        // returns only a flag.
        ASSERT_TRUE(ambiente->AbriConexao()) << mensagens.ultima().texto.toStdString();
        captura = std::make_unique<captura::SessaoCaptura>(*ambiente, settings, barra);
        // The layout is loaded and checked before any record is fed, so a broken layout fails here
        // instead of showing up later as a missing row.
        ASSERT_TRUE(captura->recarregaLayout().ok());
        logica = std::make_unique<SetoresRamais>(ambiente->banco(), ambiente->erros());
        // The tree has to be built here, or the clica calls in the tests have no nodes to find.
        logica->abre();
    }

    void TearDown() override
    {
        // Teardown runs in reverse order of creation, so the logic and the capture session go
        // before the environment they were built from.
        logica.reset();
        captura.reset();
        ambiente.reset();
    }

    // A local call of 130 s from extension 2040 (department 50) at 08:<minuto>;
    // the demo prices it 0.28. Returns its stored row, or none when it was dropped.
    std::optional<QVariantList> grava(int minuto)
    {
        // Two-digit minute: grava(5) gives "08:05". Each step passes a new minute, so the HORA
        // lookup below can only find that step's call.
        const QByteArray hora = QStringLiteral("08:%1").arg(minuto, 2, 10, QLatin1Char('0')).toLatin1();
        captura->recebe(registroPadrao("03/11/26", hora.constData(), "2040", "001", "30311234", "00:02:10"));
        Registros r;
        // HORA is matched without its colon, so "08:10" is looked up as "0810".
        EXPECT_TRUE(ambiente->banco()
                        .consulta(QStringLiteral("SELECT CUSTO, SETOR FROM chamsai WHERE HORA = ?"),
                                  {QString::fromLatin1(hora).remove(QLatin1Char(':'))}, &r)
                        .ok());
        // A second row for one minute would mean one record was stored twice.
        EXPECT_LE(r.contagem(), 1);
        // An empty result means the recorder dropped the call, for example when it fell below a
        // minimum.
        return r.vazio() ? std::nullopt : std::optional<QVariantList>(r.linha(0));
    }

    QTemporaryDir pasta;
    teste::MensagensGravadas mensagens;
    // A fixed clock, so every run charges the calls against the same instant.
    RelogioFixo relogio{QDateTime(QDate(2026, 11, 3), QTime(9, 0))};
    // User settings live inside the temporary folder, so the test never touches real settings.
    QSettings settings{pasta.filePath(QStringLiteral("usuario.ini")), QSettings::IniFormat};
    captura::BarraStatusMemoria barra;
    std::unique_ptr<Ambiente> ambiente;
    std::unique_ptr<captura::SessaoCaptura> captura;
    std::unique_ptr<SetoresRamais> logica;
};

TEST_F(SetoresGravacaoTest, TheNextRecordedCallSeesTheDepartmentAsTheWindowSavedIt)
{
    struct Passo
    {
        const char* nome;
        std::function<void(DadosSetor::Classe&)> muda;
        std::optional<double> custo; // none: the call is dropped
    };
    // The trailing comments give the exact rate times 0.28, and the expected costs cut that to
    // whole cents: 0.308 is charged 0.30, not 0.31. A minimum duration or value equal to the call
    // (130 s, 0.28) keeps it, and one just above drops it, so both minimums are inclusive.
    const Passo passos[] = {
        {"como veio", nullptr, 0.28},
        {"acrescimo de 10%", [](auto& c) { c.taxa = QStringLiteral("10"); }, 0.30}, // 0.308
        {"acrescimo de 15%", [](auto& c) { c.taxa = QStringLiteral("15"); }, 0.32}, // 0.322
        // The decimal rate is charged as typed: 18 % (its nearest whole) would give 0.33.
        {"acrescimo de 17,5%", [](auto& c) { c.taxa = QStringLiteral("17,5"); }, 0.32}, // 0.329
        {"duracao minima acima", [](auto& c) { c.duracaoMinima = QStringLiteral("131"); }, std::nullopt},
        {"duracao minima igual", [](auto& c) { c.duracaoMinima = QStringLiteral("130"); }, 0.28},
        {"valor minimo acima", [](auto& c) { c.valorMinimo = QStringLiteral("0,29"); }, std::nullopt},
        {"valor minimo igual", [](auto& c) { c.valorMinimo = QStringLiteral("0,28"); }, 0.28},
        {"classe desmarcada",
         [](auto& c) {
             // Rate 9, minimum value 999 and an unchecked box would all change or drop the call if
             // applied, yet it still costs 0.28. The class's values therefore count only while it
             // is checked.
             c = {QStringLiteral("50"), QStringLiteral("9"), QStringLiteral("999"), false};
         },
         0.28},
        {"de volta", nullptr, 0.28},
    };
    // Each step records at a later minute, starting at 08:10.
    int minuto = 10;
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        // Clicking reloads department 50 from the database, so the frame starts from whatever the
        // previous step stored.
        logica->clica(QStringLiteral("S50"));
        DadosSetor::Classe& local = logica->setor().classe(ClasseSetor::Local);
        // Every step first returns the local class to the defaults (no surcharge, no minimum
        // value, 12 s, checked), so each one changes a single setting. The closing "de volta" step
        // restores the 0.28 baseline.
        local = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("12"), true};
        if (p.muda)
            p.muda(local);
        // Any message at all means the save was refused or failed, and the assertion stops the
        // step with that message.
        logica->altera();
        ASSERT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultima().texto.toStdString();

        const std::optional<QVariantList> linha = grava(minuto++);
        // An expected cost of none must match a call that left no row, and any expected cost must
        // match a stored row.
        ASSERT_EQ(linha.has_value(), p.custo.has_value());
        if (linha) {
            EXPECT_EQ(Money::fromVariant(linha->at(0)), Money::fromDouble(*p.custo));
            EXPECT_EQ(linha->at(1).toInt(), 50);
        }
    }
}

TEST_F(SetoresGravacaoTest, AMovedExtensionIsChargedToItsNewDepartmentFromTheNextCall)
{
    // Comercial (30) adds 10 % to long-distance calls; the recorder registers
    // an unknown extension under 99999 with its first call.
    const QByteArray ddd = "0212125551234";
    // The first call comes from an extension unknown to the database, so the recorder files it
    // under 99999 before the window has seen it.
    captura->recebe(registroPadrao("03/11/26", "08:12", "2999", "001", ddd.constData(), "00:02:10"));
    // The tree is reopened so that it contains the node DR2999, which did not exist when SetUp
    // built it.
    logica->abre();
    logica->clica(QStringLiteral("DR2999"));
    ASSERT_TRUE(logica->novoSetorVisivel());
    // novoSetor holds a position in opcoesNovoSetor, not a department code, so the position of
    // code 30 is looked up first.
    int comercial = -1;
    for (int i = 0; i < logica->opcoesNovoSetor().size(); ++i)
        if (logica->opcoesNovoSetor().at(i).codigo == 30)
            comercial = i;
    ASSERT_GE(comercial, 0);
    logica->ramal().nome = QStringLiteral("VENDAS 3");
    logica->ramal().novoSetor = comercial;
    logica->altera();
    ASSERT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultima().texto.toStdString();
    // The same call again after the move, eight minutes later.
    captura->recebe(registroPadrao("03/11/26", "08:20", "2999", "001", ddd.constData(), "00:02:10"));

    Registros r;
    ASSERT_TRUE(ambiente->banco()
                    .consulta(QStringLiteral(
                                  "SELECT HORA, SETOR, CUSTO FROM chamsai WHERE RAMAL = 2999 ORDER BY HORA"),
                              {}, &r)
                    .ok());
    // Both calls are kept, in time order: 0812, then 0820.
    ASSERT_EQ(r.contagem(), 2);
    // The first call keeps the department it was charged to.
    EXPECT_EQ(r.valor(0, 1).toInt(), 99999);
    // The first call was charged under 99999, which adds no surcharge: 0.99.
    EXPECT_EQ(Money::fromVariant(r.valor(0, 2)), Money::fromDouble(0.99));
    EXPECT_EQ(r.valor(1, 1).toInt(), 30);
    EXPECT_EQ(Money::fromVariant(r.valor(1, 2)), Money::fromDouble(1.09)); // 0.9922 + 10 %
}

} // namespace
