/*
 * Provides the fixture for window tests. Each test gets a temporary folder holding a newly created
 * database and a bilvora.ini whose first line is that database's path. It also gets an Ambiente
 * opened on that folder with recorded messages and a fixed clock. Helpers seed users with hashed
 * passwords and act on the next modal box from a timer.
 */
#pragma once

#include "app/Senha.h"
#include "data/Ambiente.h"
#include "data/Esquema.h"
#include "support/MensagensGravadas.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quelta::teste {

// A program folder with a fresh database, recorded messages and a fixed
// clock, for the window tests.
class JanelaTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        const QString arquivo = pasta.filePath(QStringLiteral("Bilvora.mdb"));
        {
            // The inner scope ends novo's life before Ambiente opens the same file.
            Banco novo;
            ASSERT_TRUE(novo.abre(arquivo, true).ok());
            ASSERT_TRUE(Esquema::cria(novo).ok());
        }
        QFile ini(pasta.filePath(QStringLiteral("bilvora.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The database path followed by CRLF is the whole ini; AbriConexao must then open it
        // through Ambiente.
        ini.write(arquivo.toUtf8() + "\r\n");
        ini.close();
        ambiente = std::make_unique<Ambiente>(pasta.path(), mensagens, relogio);
        ASSERT_TRUE(ambiente->AbriConexao());
    }

    // Ambiente is dropped here, before the fixture members it was given.
    void TearDown() override { ambiente.reset(); }

    void usuario(const QString& nome, const QString& senha, int nivel,
                 const QString& encerra = QStringLiteral("S"), const QString& coletor = QStringLiteral("S"),
                 const QString& visualiza = QStringLiteral("S"))
    {
        // The password is hashed at minimum cost before the insert; the three flags default to
        // "S".
        const ErroBanco e = ambiente->banco().executa(
            QStringLiteral("insert into tarusua values (?, ?, ?, ?, ?, ?)"),
            {nome, Senha::cifra(senha, Senha::Custo::minimo()), nivel, encerra, coletor, visualiza});
        ASSERT_TRUE(e.ok()) << e.descricao.toStdString();
    }

    // Runs `acao` on the next modal box that opens (the code under test then
    // sits in exec()).
    static void quandoModal(std::function<void(QWidget*)> acao, int tentativas = 300)
    {
        // Polls every 10 ms. When a modal widget is active the action runs once; otherwise the
        // call reschedules itself with one try fewer. By default it gives up after 300 retries
        // (about 3 s) without running the action.
        QTimer::singleShot(10, [acao, tentativas]() mutable {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                acao(modal);
                return;
            }
            if (tentativas > 0)
                quandoModal(std::move(acao), tentativas - 1);
        });
    }

    QTemporaryDir pasta;
    MensagensGravadas mensagens;
    RelogioFixo relogio{QDateTime(QDate(2024, 3, 5), QTime(10, 30))};
    std::unique_ptr<Ambiente> ambiente;
};

} // namespace quelta::teste
