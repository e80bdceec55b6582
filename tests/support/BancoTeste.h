#pragma once

#include "data/Banco.h"
#include "data/Esquema.h"
#include "support/BaseTeste.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quelta::teste {

// A fresh database with the full schema, per test: a file in a temporary
// folder, or a database on the PostgreSQL test server (see BaseTeste).
class BancoTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        base = std::make_unique<BaseTeste>(pasta.path());
        ASSERT_TRUE(base->erro().isEmpty()) << base->erro().toStdString();
        arquivo = base->endereco();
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
    // Outlives `banco`, which is closed before the test database goes.
    std::unique_ptr<BaseTeste> base;
    // The database's address: a file path or a URI.
    QString arquivo;
    Banco banco;
};

} // namespace quelta::teste
