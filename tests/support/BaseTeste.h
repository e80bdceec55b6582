#pragma once

#include "data/Banco.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace quelta::teste {

// The database a test works on. Tests run twice: on SQLite files, and with
// QUELTA_TESTE_POSTGRES set to a server's URI (the PostgreSQL run CTest
// starts its own server for) on that server. There each database is a schema
// of its own, made fresh for the test and dropped after it: to the program it
// is an empty database, reached through the URI in endereco().
class BaseTeste
{
public:
    // A new, empty database; on SQLite the file `nome` in `pasta` (not created yet).
    explicit BaseTeste(const QString& pasta, const QString& nome = QStringLiteral("Bilvora.mdb"))
    {
        if (!postgres()) {
            m_endereco = QDir(pasta).filePath(nome);
            return;
        }
        static QAtomicInt contador;
        m_esquema = QStringLiteral("teste_%1_%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(contador.fetchAndAddOrdered(1));
        const QString servidor = qEnvironmentVariable("QUELTA_TESTE_POSTGRES");
        m_endereco = servidor + (servidor.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
                     QStringLiteral("options=") +
                     QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("-csearch_path=") + m_esquema));
        Banco admin;
        const ErroBanco e = admin.abre(servidor);
        if (e.ok())
            m_erro = admin.executa(QStringLiteral("CREATE SCHEMA %1").arg(m_esquema)).descricao;
        else
            m_erro = e.descricao;
    }

    ~BaseTeste()
    {
        if (m_esquema.isEmpty())
            return;
        Banco admin;
        if (admin.abre(qEnvironmentVariable("QUELTA_TESTE_POSTGRES")).ok())
            admin.executa(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_esquema));
    }

    BaseTeste(const BaseTeste&) = delete;
    BaseTeste& operator=(const BaseTeste&) = delete;

    // What bilvora.ini names: a file path or a URI.
    const QString& endereco() const { return m_endereco; }
    // Empty when the database is ready.
    const QString& erro() const { return m_erro; }

    // True in the PostgreSQL run.
    static bool postgres() { return !qEnvironmentVariableIsEmpty("QUELTA_TESTE_POSTGRES"); }

private:
    QString m_endereco;
    QString m_esquema;
    QString m_erro;
};

} // namespace quelta::teste
