#include "data/EnderecoBanco.h"

#include <gtest/gtest.h>

using namespace quelta;

TEST(EnderecoBanco, FilePathsAndServerUrisAreReadIntoTheirParts)
{
    const struct
    {
        const char* texto;
        bool servidor;
        const char* host;
        int porta;
        const char* usuario;
        const char* banco;
        const char* opcoes;
    } casos[] = {
        {"/srv/quelta/dados/Bilvora.mdb", false, "", -1, "", "", ""},
        {"C:\\Quelta\\Bilvora.mdb", false, "", -1, "", "", ""},
        {"postgresql://quelta@db.empresa.local:5433/bilhetes", true, "db.empresa.local", 5433, "quelta", "bilhetes",
         ""},
        {"postgres://quelta@servidor/bilhetes", true, "servidor", -1, "quelta", "bilhetes", ""},
        {"POSTGRESQL://quelta@servidor/bilhetes", true, "servidor", -1, "quelta", "bilhetes", ""},
        // A socket folder, in the query or percent-encoded in the host.
        {"postgresql://quelta@/bilhetes?host=/var/run/postgresql", true, "/var/run/postgresql", -1, "quelta",
         "bilhetes", ""},
        {"postgresql://quelta@%2Ftmp%2Fpg/bilhetes", true, "/tmp/pg", -1, "quelta", "bilhetes", ""},
        {"postgresql://[::1]:6000/bilhetes?user=coletor&sslmode=require", true, "::1", 6000, "coletor", "bilhetes",
         "sslmode='require'"},
        {"postgresql:///bilhetes?options=-csearch_path%3Dquelta&application_name=sala%20de%20TI", true, "", -1, "",
         "bilhetes", "options='-csearch_path=quelta' application_name='sala de TI'"},
        {"postgresql://qu%40elta@servidor/banco%20novo?application_name=o'brien", true, "servidor", -1, "qu@elta",
         "banco novo", "application_name='o\\'brien'"},
    };
    for (const auto& c : casos) {
        EnderecoBanco e;
        QString erro;
        ASSERT_TRUE(EnderecoBanco::le(QString::fromUtf8(c.texto), &e, &erro)) << c.texto << ": " << erro.toStdString();
        EXPECT_EQ(e.servidor(), c.servidor) << c.texto;
        EXPECT_EQ(e.texto(), QString::fromUtf8(c.texto));
        EXPECT_EQ(e.host(), QString::fromUtf8(c.host)) << c.texto;
        EXPECT_EQ(e.porta(), c.porta) << c.texto;
        EXPECT_EQ(e.usuario(), QString::fromUtf8(c.usuario)) << c.texto;
        EXPECT_EQ(e.nomeBanco(), QString::fromUtf8(c.banco)) << c.texto;
        EXPECT_EQ(e.opcoesConexao(), QString::fromUtf8(c.opcoes)) << c.texto;
    }
}

// Nothing secret and nothing unchecked goes from bilvora.ini to the connection.
TEST(EnderecoBanco, PasswordsUnknownParametersAndMalformedUrisAreRefused)
{
    const struct
    {
        const char* texto;
        const char* motivo;
    } casos[] = {
        {"postgresql://quelta:segredo@servidor/bilhetes", "a senha não pode ficar no bilvora.ini"},
        {"postgresql://quelta@servidor/bilhetes?password=segredo", "a senha não pode ficar no bilvora.ini"},
        {"postgresql://quelta@servidor/bilhetes?sslmode=require&service=x", "parâmetro desconhecido \"service\""},
        {"postgresql://quelta@servidor", "falta o nome do banco de dados"},
        {"postgresql://quelta@servidor/", "falta o nome do banco de dados"},
        {"postgresql://quelta@servidor/a/b", "falta o nome do banco de dados"},
        {"postgresql://quelta@servidor:porta/bilhetes", "porta inválida \"porta\""},
        {"postgresql://quelta@servidor:70000/bilhetes", "porta inválida \"70000\""},
        {"postgresql://quelta@[::1/bilhetes", "IPv6"},
        // The driver splits its options at ';': a value cannot smuggle in another setting.
        {"postgresql://quelta@servidor/bilhetes?application_name=a%3Bsslmode%3Ddisable", "valor inválido"},
        {"postgresql://quelta@servidor/bilhetes%3Bx", "caractere inválido"},
    };
    for (const auto& c : casos) {
        EnderecoBanco e;
        QString erro;
        EXPECT_FALSE(EnderecoBanco::le(QString::fromUtf8(c.texto), &e, &erro)) << c.texto;
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << c.texto << ": " << erro.toStdString();
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Endereço do banco de dados inválido"))) << erro.toStdString();
    }
}
