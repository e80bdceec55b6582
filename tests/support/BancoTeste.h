#pragma once

#include "data/Banco.h"
#include "data/Esquema.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quelta::teste {

// A fresh database with the full schema in a temporary folder, per test.
class BancoTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        arquivo = pasta.filePath(QStringLiteral("Bilvora.mdb"));
        ErroBanco e = banco.abre(arquivo, true);
        ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
        e = Esquema::cria(banco);
        ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
    }

    // Runs a statement that the test needs to succeed.
    void sql(const QString& texto, const QVariantList& parametros = {})
    {
        const ErroBanco e = banco.executa(texto, parametros);
        ASSERT_TRUE(e.ok()) << texto.toStdString() << ": " << e.descricao.toStdString();
    }

    QTemporaryDir pasta;
    QString arquivo;
    Banco banco;
};

} // namespace quelta::teste
