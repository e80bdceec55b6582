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

    // A failure injected where the test wants one: every row `evento` ("DELETE",
    // "UPDATE OF coluna") touches on `tabela`, or only those meeting `condicao`
    // (on NEW or OLD), is refused with `texto` until solta().
    void recusa(const QString& nome, const QString& evento, const QString& tabela,
                const QString& condicao = QString(), const QString& texto = QStringLiteral("recusado"))
    {
        if (BaseTeste::postgres()) {
            sql(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$BEGIN RAISE EXCEPTION '%2'; END$$")
                    .arg(nome, texto));
            sql(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION %1()")
                    .arg(nome, evento, tabela,
                         condicao.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(condicao)));
        } else {
            sql(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, '%5'); END")
                    .arg(nome, evento, tabela,
                         condicao.isEmpty() ? QString() : QStringLiteral("WHEN %1").arg(condicao), texto));
        }
    }
    void solta(const QString& nome, const QString& tabela)
    {
        if (BaseTeste::postgres()) {
            sql(QStringLiteral("DROP TRIGGER %1 ON %2").arg(nome, tabela));
            sql(QStringLiteral("DROP FUNCTION %1()").arg(nome));
        } else {
            sql(QStringLiteral("DROP TRIGGER %1").arg(nome));
        }
    }

    QTemporaryDir pasta;
    // Outlives `banco`, which is closed before the test database goes.
    std::unique_ptr<BaseTeste> base;
    // The database's address: a file path or a URI.
    QString arquivo;
    Banco banco;
};

} // namespace quelta::teste
