/*
 * Builds a temporary program folder with a new database and writes bilvora.ini holding the
 * database address. It then opens an Ambiente on that folder, the way the program opens it. Each
 * constructor step can fail. A failure returns early and leaves ok false, and ambiente may be left
 * null, so tests must check ok before using banco(). The helpers run SQL through the Ambiente's
 * connection and report failures through gtest.
 */
#pragma once

#include "data/Ambiente.h"
#include "data/Esquema.h"
#include "support/BaseTeste.h"
#include "support/MensagensGravadas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quelta::teste {

// A program folder with a fresh database, opened as the program opens it.
class PastaUtilitarios
{
public:
    // The schema is created on a separate Banco inside a block, so that object is gone before
    // Ambiente opens its own connection.
    PastaUtilitarios()
    {
        base = std::make_unique<BaseTeste>(pasta.path());
        if (!base->erro().isEmpty())
            return;
        {
            Banco b;
            if (!b.abre(base->endereco(), true).ok() || !Esquema::cria(b).ok())
                return;
        }
        QFile ini(pasta.filePath(QStringLiteral("bilvora.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return;
        // The file's only content is the address followed by CRLF.
        ini.write(base->endereco().toUtf8() + "\r\n");
        ini.close();
        ambiente = std::make_unique<Ambiente>(pasta.path(), mensagens);
        // ok is the only sign of success; a non-null ambiente does not mean the connection opened.
        ok = ambiente->AbriConexao();
    }

    // Dereferences ambiente, which is null if the constructor stopped early.
    Banco& banco() { return ambiente->banco(); }
    QString caminho(const QString& nome) const { return pasta.filePath(nome); }

    void sql(const QString& texto, const QVariantList& p = {})
    {
        const ErroBanco e = banco().executa(texto, p);
        // An ASSERT in a void helper ends only this helper, not the calling test.
        ASSERT_TRUE(e.ok()) << texto.toStdString() << ": " << e.descricao.toStdString();
    }

    // One call; `ramal` null when invalid.
    void chamada(const char* tabela, const QVariant& ramal, const QDate& data, const QString& hora,
                 const QString& telefone = QStringLiteral("33334444"), double custo = 0.25)
    {
        // The table name goes into the text through %1 while the values are bound. The date is
        // stored as ISO text, for example 2026-11-01, and the other columns get fixed values.
        sql(QStringLiteral(
                "INSERT INTO %1 (RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TRONCO, NOME, "
                "ATENDIDA, NUML, TIPO) VALUES (?, ?, ?, ?, 61, ?, 10, 3, 'São Paulo', 'S', 4850, '1')")
                .arg(QLatin1String(tabela)),
            {ramal, telefone, data.toString(Qt::ISODate), hora, custo});
    }

    // Every row of the columns, each value as text, in order.
    QStringList linhas(const QString& sql)
    {
        Registros r;
        const ErroBanco e = banco().consulta(sql, {}, &r);
        EXPECT_TRUE(e.ok()) << sql.toStdString() << ": " << e.descricao.toStdString();
        QStringList saida;
        // Null becomes <nulo>, a double such as 0.25 becomes 0.2500, and dates become ISO text.
        // The columns are joined with '|'.
        for (const QVariantList& l : r.linhas()) {
            QStringList t;
            for (const QVariant& v : l) {
                if (v.isNull())
                    t << QStringLiteral("<nulo>");
                else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                    t << QString::number(v.toDouble(), 'f', 4);
                else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                    t << v.toDate().toString(Qt::ISODate);
                else
                    t << v.toString();
            }
            saida << t.join(QLatin1Char('|'));
        }
        return saida;
    }

    qlonglong conta(const QString& sql)
    {
        QVariant n;
        EXPECT_TRUE(banco().escalar(sql, {}, &n).ok()) << sql.toStdString();
        // If the query fails, n stays invalid and the result is 0.
        return n.toLongLong();
    }

    // pasta is destroyed last, after ambiente and mensagens, which are destroyed in reverse order,
    // so ambiente never outlives the mensagens it was given.
    QTemporaryDir pasta;
    std::unique_ptr<BaseTeste> base;
    MensagensGravadas mensagens;
    std::unique_ptr<Ambiente> ambiente;
    bool ok = false;
};

} // namespace quelta::teste
