/*
 * Tests ConfPabx, which loads the PABX record layout and carrier code from the config and empresa
 * tables, saves them back in steps, lists model files from a folder and applies a chosen model to
 * the on-screen data. Each test loads a DadosConfPabx through carrega, changes it, calls grava or
 * escolheModelo, then reads it back three ways: by loading again, by querying the tables directly
 * and by inspecting the ConfigAtiva shared with ConfPabx. Messages are captured by
 * MensagensGravadas rather than shown, so each failure can be checked by text and icon.
 */
#include "capture/ConfPabx.h"
#include "capture/PacotePabx.h"
#include "data/TrataErro.h"
#include "support/BancoTeste.h"
#include "support/MensagensGravadas.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quelta;
using quelta::teste::MensagensGravadas;

namespace {

class ConfPabxTest : public quelta::teste::BancoTeste
{
protected:
    // The carrier code is set to '15' so that a saved value can be told apart from the starting
    // one, and the two end-of-line codes start as 13 and 10 so the save is seen to rewrite the
    // running settings.
    void SetUp() override
    {
        BancoTeste::SetUp();
        sql(QStringLiteral("UPDATE empresa SET PRESTADORA_NACIONAL = '15'"));
        config.caracterFinal1 = 13;
        config.caracterFinal2 = 10;
    }

    // Fails the test but still returns the partly filled data when carrega reports a failure, so
    // callers can keep going.
    DadosConfPabx carregado()
    {
        DadosConfPabx d;
        EXPECT_TRUE(logica.carrega(&d));
        return d;
    }

    // Declaration order matters: mensagens, erros and config are constructed before logica, which
    // is built from them.
    MensagensGravadas mensagens;
    RelatorErros erros{mensagens, pasta.filePath(QStringLiteral("Quelta1_4_0.log"))};
    ConfigAtiva config;
    // The last argument is the folder that modelos lists and escolheModelo reads model files from.
    ConfPabx logica{banco, erros, config, pasta.path()};
};

TEST_F(ConfPabxTest, SavedValuesComeBackAndReachTheRunningSettings)
{
    // After SetUp the carrier code reads back as 15, and the extension field starts at position 19
    // with width 4.
    DadosConfPabx d = carregado();
    EXPECT_EQ(d.prestadora, QStringLiteral("15"));
    EXPECT_EQ(d.layout.ramal, (CampoBilhete{19, 4}));
    d.layout.fabricante = QStringLiteral("ACME");
    d.layout.ramal = {5, 3};
    d.layout.ampm = {0, 0};
    d.layout.idEntradaTexto = QStringLiteral("IN");
    d.layout.deslocamentoFone = 2;
    d.layout.horaIni = {40, 2};
    d.layout.segFim = {50, 2};
    d.layout.eliminados = {QStringLiteral("TOTAL"), QString(), QString(), QString(), QStringLiteral("FIM")};
    d.layout.rotaFixa = LetraRotaFixa(true, true);
    d.layout.emailAlarme = QStringLiteral("ti@empresa.com.br");
    d.layout.alarmeMinutos = 45;
    d.layout.horaNoFim = true;
    d.layout.duracaoFormatada = false;
    // Along with the existing note, the database column is later checked to hold 0 while carrega
    // reports 13.
    d.caracterFinal1 = 0; // stored as 0, used as 13
    d.caracterFinal2 = 3;
    d.geraIntegracao = true;
    d.prestadora = QStringLiteral("31");
    // A successful save shows no message at all.
    ASSERT_TRUE(logica.grava(d));
    EXPECT_TRUE(mensagens.mostradas.isEmpty());

    const DadosConfPabx lido = carregado();
    // Both fixed-route flags set are stored and read back as the letter 'A'.
    EXPECT_EQ(lido.layout.rotaFixa, QLatin1Char('A'));
    d.caracterFinal1 = 13; // the combo shows the code in use for a stored 0
    EXPECT_EQ(lido.layout, d.layout);
    EXPECT_EQ(lido.caracterFinal1, 13);
    EXPECT_EQ(lido.caracterFinal2, 3);
    EXPECT_TRUE(lido.geraIntegracao);
    EXPECT_EQ(lido.prestadora, QStringLiteral("31"));
    QVariant v;
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT char_final_1 FROM config"), {}, &v).ok());
    EXPECT_EQ(v.toInt(), 0);
    // duracaoFormatada false is stored in durform as 0.
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT durform FROM config"), {}, &v).ok());
    EXPECT_EQ(v.toInt(), 0);

    // The running settings follow at once.
    EXPECT_EQ(config.layout, d.layout);
    EXPECT_EQ(config.caracterFinal1, 13);
    EXPECT_EQ(config.caracterFinal2, 3);
    EXPECT_TRUE(config.geraIntegracao);
    EXPECT_EQ(config.prestadoraNacional, QStringLiteral("31"));
}

// Each pair of fixed-route flags maps to one letter in the SADB column (neither N, outgoing S,
// incoming E, both A), and loading again splits that letter back into the same two flags.
TEST_F(ConfPabxTest, FixedRouteLetters)
{
    struct Caso
    {
        bool saida, entrada;
        char letra;
    };
    const Caso casos[] = {{false, false, 'N'}, {true, false, 'S'}, {false, true, 'E'}, {true, true, 'A'}};
    for (const Caso& c : casos) {
        DadosConfPabx d = carregado();
        d.layout.rotaFixa = LetraRotaFixa(c.saida, c.entrada);
        ASSERT_TRUE(logica.grava(d));
        QVariant v;
        ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT SADB FROM config"), {}, &v).ok());
        EXPECT_EQ(v.toString(), QString(QLatin1Char(c.letra)));
        const DadosConfPabx lido = carregado();
        EXPECT_EQ(lido.layout.rotaFixaSaida(), c.saida);
        EXPECT_EQ(lido.layout.rotaFixaEntrada(), c.entrada);
    }
}

// Sets up a refusal of updates to pos_hora on config, so grava stops at the step that writes the
// time and date fields; earlier steps stay saved and later ones never run.
TEST_F(ConfPabxTest, AFailedStepStopsTheLaterOnes)
{
    // Step 3 (time and date fields) refused: steps 4 and the carrier code are skipped.
    recusa(QStringLiteral("recusa_hora"), QStringLiteral("UPDATE OF pos_hora"), QStringLiteral("config"));
    DadosConfPabx d = carregado();
    d.layout.fabricante = QStringLiteral("PASSO2");
    d.layout.hora = {70, 2};
    d.layout.dsSegundos = {77, 4};
    d.prestadora = QStringLiteral("99");
    EXPECT_FALSE(logica.grava(d));
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Erro ao atualizar dados do Bilhete."));
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Exclamacao);
    DadosConfPabx lido = carregado();
    EXPECT_EQ(lido.layout.fabricante, QStringLiteral("PASSO2"));
    EXPECT_NE(lido.layout.hora.pos, 70);
    EXPECT_NE(lido.layout.dsSegundos.pos, 77);
    EXPECT_EQ(lido.prestadora, QStringLiteral("15"));
    // Even though grava failed, the running settings were reloaded from the tables, so they hold
    // the step-2 value.
    EXPECT_EQ(config.layout.fabricante, QStringLiteral("PASSO2")); // reloaded all the same

    // The last step refused: the carrier code is still saved.
    solta(QStringLiteral("recusa_hora"), QStringLiteral("config"));
    recusa(QStringLiteral("recusa_seg"), QStringLiteral("UPDATE OF ds_seg_pos"), QStringLiteral("config"));
    mensagens.limpa();
    EXPECT_FALSE(logica.grava(d));
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Erro ao atualizar dados do Bilhete."));
    lido = carregado();
    EXPECT_EQ(lido.layout.hora.pos, 70);
    // The carrier code is written even though the last layout step failed, and the running
    // settings follow it.
    EXPECT_EQ(lido.prestadora, QStringLiteral("99"));
    EXPECT_EQ(config.prestadoraNacional, QStringLiteral("99"));
}

// With config emptied, grava reports the record as gone and carrega reports no PABX data; once
// empresa is emptied too, the last message from carrega names empresa instead, shown with the
// error icon.
TEST_F(ConfPabxTest, MissingRowsCloseTheWindowOrStopTheSave)
{
    DadosConfPabx d = carregado();
    sql(QStringLiteral("DELETE FROM config"));
    EXPECT_FALSE(logica.grava(d));
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("O registro não mais existe. Verifique !"));
    EXPECT_FALSE(logica.carrega(&d));
    EXPECT_EQ(mensagens.ultima().texto,
              QStringLiteral("Não há dados de configuração do Pabx.\nAvise administrador do sistema !"));
    sql(QStringLiteral("DELETE FROM empresa"));
    EXPECT_FALSE(logica.carrega(&d));
    EXPECT_EQ(mensagens.ultima().texto,
              QStringLiteral("Não há dados da Empresa.\nAvise administrador do sistema !"));
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
}

// Sets up four files in the folder: a real model package, a non-table file with an upper-case
// extension, an empty table with the model columns and a table with unrelated columns.
TEST_F(ConfPabxTest, ChoosingAModelFillsTheGridsOnly)
{
    PacotePabx m;
    m.layout.fabricante = QStringLiteral("NEC");
    m.layout.modelo = QStringLiteral("SL1100");
    m.layout.ramal = {32, 10};
    m.layout.fone = {43, 20};
    m.layout.hora = {6, 2};
    m.layout.idEntrada = {1, 3}; // a model's marker is not taken
    m.layout.dfMinuto = {26, 2};
    m.layout.eliminados = {QStringLiteral("PAGE"), QString(), QString(), QString(), QString()};
    m.layout.duracaoFormatada = true;
    ASSERT_TRUE(EscrevePacotePabx(pasta.filePath(QStringLiteral("NEC.dbf")), m).ok());
    QFile lixo(pasta.filePath(QStringLiteral("lixo.DBF")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("nada disso");
    lixo.close();
    TabelaDbase vazio;
    ASSERT_TRUE(
        TabelaDbase::cria(pasta.filePath(QStringLiteral("vazio.dbf")), ColunasPacotePabx(), &vazio).ok());
    vazio.fecha();
    TabelaDbase outro;
    ASSERT_TRUE(TabelaDbase::cria(pasta.filePath(QStringLiteral("prest.dbf")),
                                  {{QStringLiteral("P_NOME"), 'C', 10, 0}}, &outro)
                    .ok());
    outro.fecha();

    // modelos lists every .dbf file whatever its content or the case of its extension; the list is
    // sorted here because the test does not rely on its order.
    QStringList lista = logica.modelos();
    lista.sort();
    EXPECT_EQ(lista, (QStringList{QStringLiteral("NEC.dbf"), QStringLiteral("lixo.DBF"),
                                  QStringLiteral("prest.dbf"), QStringLiteral("vazio.dbf")}));

    DadosConfPabx d = carregado();
    d.layout.idEntrada = {58, 1};
    d.layout.idEntradaTexto = QStringLiteral("E");
    d.layout.senha = {70, 4};
    d.layout.deslocamentoFone = 2;
    d.layout.horaIni = {10, 2};
    d.layout.alarmeMinutos = 20;
    d.caracterFinal1 = 3;
    const DadosConfPabx antes = d;
    // Applying a model replaces every grid field with the model's value, including zeros, so
    // tronco and horaIni become {0, 0}; the incoming marker, account code, number offset, alarm
    // minutes and end-of-line code keep what the user had.
    ASSERT_EQ(logica.escolheModelo(QStringLiteral("NEC.dbf"), &d), ConfPabx::Escolha::Aplicado);
    EXPECT_EQ(d.layout.fabricante, QStringLiteral("NEC"));
    EXPECT_EQ(d.layout.ramal, (CampoBilhete{32, 10}));
    EXPECT_EQ(d.layout.tronco, (CampoBilhete{0, 0}));
    EXPECT_EQ(d.layout.dfMinuto, (CampoBilhete{26, 2}));
    EXPECT_EQ(d.layout.horaIni, (CampoBilhete{0, 0}));
    EXPECT_TRUE(d.layout.duracaoFormatada);
    EXPECT_EQ(d.layout.eliminados[0], QStringLiteral("PAGE"));
    EXPECT_EQ(d.layout.idEntrada, antes.layout.idEntrada);
    EXPECT_EQ(d.layout.idEntradaTexto, antes.layout.idEntradaTexto);
    EXPECT_EQ(d.layout.senha, antes.layout.senha);
    EXPECT_EQ(d.layout.deslocamentoFone, 2);
    EXPECT_EQ(d.layout.alarmeMinutos, 20);
    EXPECT_EQ(d.caracterFinal1, 3);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    // Nothing reaches the database until a save.
    Layout noBanco;
    // Reads the layout straight from the tables to show that escolheModelo saved nothing; the
    // fabricante is still the one loaded at startup.
    ASSERT_TRUE(CarregaConfig(banco, &noBanco).ok());
    EXPECT_EQ(noBanco.fabricante, QStringLiteral("QUELTA"));

    struct Caso
    {
        const char* arquivo;
        ConfPabx::Escolha esperado;
        const char* texto;
    };
    const Caso casos[] = {
        {"lixo.DBF", ConfPabx::Escolha::Recusado, "Este arquivo não é de configuração de PABX. Verifique !"},
        {"prest.dbf", ConfPabx::Escolha::Recusado, "Este arquivo não é de configuração de PABX. Verifique !"},
        {"sumiu.dbf", ConfPabx::Escolha::Recusado, "Este arquivo não é de configuração de PABX. Verifique !"},
        {"vazio.dbf", ConfPabx::Escolha::FechaJanela,
         "Não há dados de configuração do Pabx.\nAvise administrador do sistema !"},
    };
    // Each rejected file leaves the layout exactly as it was; a missing file is refused like a
    // foreign one, and an empty model table asks for the window to close.
    for (const Caso& c : casos) {
        DadosConfPabx x = d;
        EXPECT_EQ(logica.escolheModelo(QString::fromLatin1(c.arquivo), &x), c.esperado) << c.arquivo;
        EXPECT_EQ(mensagens.ultima().texto, QString::fromUtf8(c.texto)) << c.arquivo;
        EXPECT_EQ(x.layout, d.layout) << c.arquivo;
    }
}

} // namespace
