/*
 * Checks three pieces of main-window logic without showing any window: the title text, the case in
 * which the exit button asks for confirmation, and how LeEmpresa reads the company row.
 */
#include "app/Principal.h"
#include "support/BancoTeste.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quelta {
namespace {

TEST(Principal, TituloTrazAVersao)
{
    EXPECT_EQ(Principal::titulo(), QStringLiteral("Quelta - Bilvora de Chamadas / Versão - 1.4f"));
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
    // Only a collector whose port opened (coletor true, erroPorta false) gets Confirmar; the other
    // three combinations leave at once.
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
        // Emptied before each insert so LeEmpresa sees exactly one row. A null or empty
        // PRESTADORA_NACIONAL reads as "21", and any other value is kept as stored.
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

} // namespace
} // namespace quelta
