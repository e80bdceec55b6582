/*
 * Tests that CargaPabx loads a dBase package file into the config row. A good package must set its
 * layout columns and leave the others alone. Bad packages must change nothing and raise exactly
 * one message, and a deleted config row must be reported. SetUp first gives several columns the
 * package does not carry non-default values, so any overwrite shows.
 */
#include "capture/CargaPabx.h"
#include "capture/Layout.h"
#include "capture/PacotePabx.h"
#include "data/TrataErro.h"
#include "support/BancoTeste.h"
#include "support/MensagensGravadas.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quelta;
using quelta::teste::MensagensGravadas;

namespace {

class CargaPabxTest : public quelta::teste::BancoTeste
{
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // Settings the package must not touch.
        sql(QStringLiteral(
            "UPDATE config SET TAMDEL = 3, SADB = 'A', COMANDO = 'x@y.com', HORA_INI_POS = 5, "
            "fimsem = 1, char_final_1 = 3, char_final_2 = 4, gera_integr = 1, alarme_min = 30"));
    }

    PacotePabx pacote() const
    {
        // Each layout field is a {position, length} pair; arquivo gives the package's file number.
        PacotePabx p;
        p.arquivo = 7;
        p.layout.fabricante = QStringLiteral("ACME");
        p.layout.modelo = QStringLiteral("X-100");
        p.layout.ramal = {32, 10};
        p.layout.tronco = {12, 4};
        p.layout.fone = {43, 20};
        p.layout.idEntrada = {1, 3};
        p.layout.idEntradaTexto = QStringLiteral("PIN");
        p.layout.senha = {64, 6};
        p.layout.hora = {6, 2};
        p.layout.minuto = {9, 2};
        p.layout.ampm = {70, 2};
        p.layout.dia = {15, 2};
        p.layout.mes = {12, 2};
        p.layout.ano = {18, 4};
        p.layout.ramalTrf = {80, 4};
        p.layout.dfHora = {23, 2};
        p.layout.dfMinuto = {26, 2};
        p.layout.dfSegundo = {29, 2};
        p.layout.dsSegundos = {0, 0};
        p.layout.eliminados = {QStringLiteral("PAGE"), QStringLiteral("CLASS"), QString(), QString(), QString()};
        p.layout.duracaoFormatada = true;
        return p;
    }

    // CargaPabx looks for the package in the temporary folder and reports through erros.
    bool carrega() { return CargaPabx(banco, erros, pasta.path()); }

    MensagensGravadas mensagens;
    RelatorErros erros{mensagens, pasta.filePath(QStringLiteral("Quelta1_4_0.log"))};
};

TEST_F(CargaPabxTest, PackageFillsItsColumnsAndLeavesTheRestAlone)
{
    ASSERT_TRUE(EscrevePacotePabx(pasta.filePath(QStringLiteral("CONFIG.DBF")), pacote()).ok());
    ASSERT_TRUE(carrega());
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    EXPECT_FALSE(mensagens.ocupadoAgora);
    Layout l;
    ASSERT_TRUE(CarregaConfig(banco, &l).ok());
    EXPECT_EQ(l.fabricante, QStringLiteral("ACME"));
    EXPECT_EQ(l.modelo, QStringLiteral("X-100"));
    EXPECT_EQ(l.ramal, (CampoBilhete{32, 10}));
    EXPECT_EQ(l.idEntrada, (CampoBilhete{1, 3}));
    EXPECT_EQ(l.idEntradaTexto, QStringLiteral("PIN"));
    EXPECT_EQ(l.senha, (CampoBilhete{64, 6}));
    EXPECT_EQ(l.ampm, (CampoBilhete{70, 2}));
    EXPECT_EQ(l.ano, (CampoBilhete{18, 4}));
    EXPECT_EQ(l.ramalTrf, (CampoBilhete{80, 4}));
    EXPECT_EQ(l.dfSegundo, (CampoBilhete{29, 2}));
    EXPECT_EQ(l.eliminados[1], QStringLiteral("CLASS"));
    EXPECT_EQ(l.eliminados[2], QString());
    EXPECT_TRUE(l.duracaoFormatada);
    // Untouched.
    EXPECT_EQ(l.deslocamentoFone, 3);
    EXPECT_EQ(l.rotaFixa, QLatin1Char('A'));
    EXPECT_EQ(l.emailAlarme, QStringLiteral("x@y.com"));
    EXPECT_EQ(l.horaIni.pos, 5);
    EXPECT_TRUE(l.horaNoFim);
    EXPECT_EQ(l.alarmeMinutos, 30);
    QVariant v;
    // The three columns are packed into one number: 3*100 + 4*10 + 1 = 341, unchanged from SetUp.
    ASSERT_TRUE(banco
                    .escalar(QStringLiteral(
                                 "SELECT char_final_1 * 100 + char_final_2 * 10 + gera_integr FROM config"),
                             {}, &v)
                    .ok());
    EXPECT_EQ(v.toInt(), 341);
}

TEST_F(CargaPabxTest, BadPackagesChangeNothingAndSaySo)
{
    Layout antes;
    ASSERT_TRUE(CarregaConfig(banco, &antes).ok());
    struct Caso
    {
        const char* nome;
        std::function<void()> prepara;
        const char* mensagem; // empty: reported through the error log
    };
    const Caso casos[] = {
        {"no rows",
         [&] {
             TabelaDbase t;
             ASSERT_TRUE(
                 TabelaDbase::cria(pasta.filePath(QStringLiteral("config.dbf")), ColunasPacotePabx(), &t)
                     .ok());
         },
         "Não há dados de configuração do Pabx.\nAvise administrador do sistema !"},
        {"missing account-code columns",
         [&] {
             QList<CampoDbase> campos = ColunasPacotePabx();
             // Removes every column whose name starts with SENHA, and writes one row so the file
             // is not empty.
             campos.removeIf([](const CampoDbase& c) { return c.nome.startsWith(QLatin1String("SENHA")); });
             TabelaDbase t;
             ASSERT_TRUE(TabelaDbase::cria(pasta.filePath(QStringLiteral("config.dbf")), campos, &t).ok());
             ASSERT_TRUE(t.acrescenta({1, QStringLiteral("ACME")}).ok());
         },
         ""},
        {"not a dBase file",
         [&] {
             QFile f(pasta.filePath(QStringLiteral("config.dbf")));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // A semicolon-separated text file where a dBase table is expected.
             f.write("ARQNUM;FABRIC\n1;ACME\n");
         },
         ""},
    };
    for (const Caso& c : casos) {
        // Any previous case's file is removed first, so each case loads only its own.
        QFile::remove(pasta.filePath(QStringLiteral("config.dbf")));
        c.prepara();
        mensagens.limpa();
        EXPECT_FALSE(carrega()) << c.nome;
        ASSERT_EQ(mensagens.mostradas.size(), 1) << c.nome;
        // An empty expected message means the single message must name the CargaPabx error-log
        // origin.
        if (*c.mensagem) {
            EXPECT_EQ(mensagens.ultima().texto, QString::fromUtf8(c.mensagem)) << c.nome;
            EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro) << c.nome;
        } else {
            EXPECT_TRUE(mensagens.ultima().texto.contains(QStringLiteral("CargaPabx - execmanutencao")))
                << c.nome;
        }
        Layout depois;
        ASSERT_TRUE(CarregaConfig(banco, &depois).ok());
        // After every failure, the loaded layout equals the one read before the cases.
        EXPECT_EQ(depois, antes) << c.nome;
    }
}

TEST_F(CargaPabxTest, MissingConfigRowIsReported)
{
    ASSERT_TRUE(EscrevePacotePabx(pasta.filePath(QStringLiteral("config.dbf")), pacote()).ok());
    // With the package in place but no config row, the load fails with one error message.
    sql(QStringLiteral("DELETE FROM config"));
    EXPECT_FALSE(carrega());
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("O registro não mais existe. Verifique !"));
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
}

} // namespace
