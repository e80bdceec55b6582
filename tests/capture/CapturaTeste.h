/*
 * Shared fixture for capture tests: it builds a program folder holding a fresh database with the
 * default layout, one department and two extensions, plus an ini file pointing at it. It then
 * opens the environment through AbriConexao, as the program does, and starts a capture session on
 * it. registroPadrao builds record lines in the default layout; linhas reads a table in insertion
 * order.
 */
#pragma once

#include "capture/SessaoCaptura.h"
#include "data/Ambiente.h"
#include "data/Esquema.h"
#include "support/BaseTeste.h"
#include "support/MensagensGravadas.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace quelta::teste {

// A record line in the default layout: date 1, hour 12, minute 15, extension 19,
// trunk 24, number 28 (20), duration hh:mm:ss at 49, direction at 58.
inline QByteArray registroPadrao(const char* data, const char* hora, const char* ramal, const char* tronco,
                                 const char* numero, const char* duracao, const char* sentido = "S")
{
    // Starts with 58 blanks, and each field is written over them at its 1-based column; poe(12,
    // "09") fills 0-based bytes 11 and 12.
    QByteArray l(58, ' ');
    auto poe = [&](int pos, const char* texto) {
        const QByteArray t(texto);
        l.replace(pos - 1, t.size(), t);
    };
    poe(1, data);
    poe(12, hora);
    poe(19, ramal);
    poe(24, tronco);
    poe(28, numero);
    poe(49, duracao);
    poe(58, sentido);
    // Each record ends with CR LF.
    return l + "\r\n";
}

// A program folder with a fresh database (default layout, a department and
// two extensions) opened as the program opens it, and a capture session on it.
class CapturaTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        base = std::make_unique<BaseTeste>(pasta.path());
        ASSERT_TRUE(base->erro().isEmpty()) << base->erro().toStdString();
        const QString arquivo = base->endereco();
        {
            // Scoped so this Banco is gone before the environment opens the same file.
            Banco b;
            ASSERT_TRUE(b.abre(arquivo, true).ok());
            ASSERT_TRUE(Esquema::cria(b).ok());
            ASSERT_TRUE(
                b
                    .executa(QStringLiteral(
                        "INSERT INTO tarsetor (SETOR, NOME, LOCAL, LDUR_MIN) VALUES (10, 'VENDAS', 1, 12)"))
                    .ok());
            ASSERT_TRUE(b.executa(QStringLiteral("INSERT INTO tarrams (RAMAL, NOME, SETOR, SIGILO) VALUES"
                                                 " (2040, 'ANA', 10, 0), (2021, 'BIA', 10, 1)"))
                            .ok());
        }
        QFile ini(pasta.filePath(QStringLiteral("bilvora.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The ini's first line holds the database path, followed by CR LF.
        ini.write(arquivo.toUtf8() + "\r\n");
        ini.close();
        ambiente = std::make_unique<Ambiente>(pasta.path(), mensagens, relogio);
        // On failure the last recorded message is printed.
        ASSERT_TRUE(ambiente->AbriConexao()) << mensagens.ultima().texto.toStdString();
        captura = std::make_unique<captura::SessaoCaptura>(*ambiente, settings, barra);
    }

    void TearDown() override
    {
        // The session is reset first because it holds a reference to the environment.
        captura.reset();
        ambiente.reset();
    }

    // ORDER BY rowid returns rows in insertion order.
    Registros linhas(const char* tabela)
    {
        Registros r;
        EXPECT_TRUE(
            ambiente->banco()
                .consulta(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(tabela)), {},
                          &r)
                .ok());
        return r;
    }

    // Declared first, so it is destroyed last, after everything that uses files inside it.
    QTemporaryDir pasta;
    std::unique_ptr<BaseTeste> base;
    MensagensGravadas mensagens;
    // A fixed clock makes times taken by the code under test repeatable.
    RelogioFixo relogio{QDateTime(QDate(2026, 12, 13), QTime(9, 0))};
    QSettings settings{pasta.filePath(QStringLiteral("usuario.ini")), QSettings::IniFormat};
    captura::BarraStatusMemoria barra;
    std::unique_ptr<Ambiente> ambiente;
    std::unique_ptr<captura::SessaoCaptura> captura;
};

} // namespace quelta::teste
