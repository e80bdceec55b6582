#include "app/Principal.h"
#include "app/ArquivoColeta.h"
#include "support/BancoTeste.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quelta {
namespace {

TEST(Principal, TituloTrazAVersao)
{
    EXPECT_EQ(Principal::titulo(), QStringLiteral("Quelta - Bilvora de Chamadas / Versão - 1.4f"));
}

TEST(Principal, GestoAlternaOMarcadorNoFimDoPainel2)
{
    const QString aberto = QStringLiteral("Serial:1 Aberta 9600,n,8,1 (PABX)");
    const QString marcado = Principal::alternaMarcadorLog(aberto);
    EXPECT_EQ(marcado, aberto + QStringLiteral(" - Processando Log - Aguarde..."));
    EXPECT_TRUE(Principal::temMarcadorLog(marcado));
    EXPECT_EQ(Principal::alternaMarcadorLog(marcado), aberto);
    // A panel with trailing blanks is cut back to the trimmed text.
    EXPECT_EQ(
        Principal::alternaMarcadorLog(Principal::alternaMarcadorLog(QStringLiteral("Serial:1 Fechada "))),
        QStringLiteral("Serial:1 Fechada"));
}

TEST(Principal, BotaoSairSoPerguntaAoColetorComAPortaAberta)
{
    struct
    {
        bool coletor, erroPorta;
        Principal::Saida saida;
    } casos[] = {{true, false, Principal::Saida::Confirmar},
                 {true, true, Principal::Saida::Imediata},
                 {false, false, Principal::Saida::Imediata},
                 {false, true, Principal::Saida::Imediata}};
    for (const auto& c : casos)
        EXPECT_EQ(Principal::botaoSair(c.coletor, c.erroPorta), c.saida) << c.coletor << c.erroPorta;
}

class EmpresaTest : public teste::BancoTeste
{
};

TEST_F(EmpresaTest, PrestadoraNacionalVaziaViraVinteEUm)
{
    struct
    {
        QVariant prestadora;
        QString esperada;
    } casos[] = {{QVariant(), QStringLiteral("21")},
                 {QStringLiteral(""), QStringLiteral("21")},
                 {QStringLiteral("15"), QStringLiteral("15")}};
    for (const auto& c : casos) {
        sql(QStringLiteral("delete from empresa"));
        sql(QStringLiteral(
                "insert into empresa (Razao, NUML, ESTADO, PRESTADORA_NACIONAL) values (?, ?, ?, ?)"),
            {QStringLiteral("ACME"), 123, QStringLiteral("SP"), c.prestadora});
        DadosEmpresa d;
        ASSERT_TRUE(LeEmpresa(banco, &d).ok());
        EXPECT_TRUE(d.existe);
        EXPECT_EQ(d.numl, 123);
        EXPECT_EQ(d.estado, QStringLiteral("SP"));
        EXPECT_EQ(d.prestadoraNacional, c.esperada);
    }
}

TEST(ArquivoColeta, AcrescentaAposOUltimoByteEFalhaSemDeixarNadaAberto)
{
    QTemporaryDir pasta;
    {
        QFile f(pasta.filePath(QStringLiteral("arqpabx.log")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antes\n");
    }
    ArquivoColeta log(pasta.path());
    ASSERT_TRUE(log.abre());
    log.grava("depois\n");
    log.fecha();
    log.grava("perdido\n");
    QFile f(log.caminho());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("antes\ndepois\n"));

    ArquivoColeta semPasta(pasta.filePath(QStringLiteral("nao/existe")));
    QString erro;
    EXPECT_FALSE(semPasta.abre(&erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(semPasta.aberto());
}

} // namespace
} // namespace quelta
