#include "data/Ambiente.h"
#include "data/Esquema.h"
#include "support/BaseTeste.h"
#include "support/MensagensGravadas.h"
#include "support/RodaCli.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta;

namespace {

using Saida = quelta::teste::SaidaCli;

Saida roda(const QStringList& argumentos)
{
    return quelta::teste::rodaCli(argumentos);
}

// Every row of a table with its address, each value as text (a date is its
// ISO text whichever way a back end keeps it; null is apart).
QList<QStringList> linhas(const Banco& b, const QString& tabela)
{
    Registros r;
    EXPECT_TRUE(b.consulta(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(tabela), {}, &r).ok())
        << tabela.toStdString();
    QList<QStringList> saida;
    for (const QVariantList& l : r.linhas()) {
        QStringList textos;
        for (const QVariant& v : l)
            textos << (v.isNull() ? QStringLiteral("<nulo>") : v.toString());
        saida << textos;
    }
    return saida;
}

qint64 conta(const Banco& b, const QString& sql)
{
    QVariant n;
    EXPECT_TRUE(b.escalar(sql, {}, &n).ok()) << sql.toStdString();
    return n.toLongLong();
}

} // namespace

TEST(Migrate, UsageErrorsAndWhatItCannotMove)
{
    QTemporaryDir pasta;
    ASSERT_EQ(roda({QStringLiteral("init"), QStringLiteral("--home"), pasta.path()}).codigo, 0);
    const struct
    {
        QStringList argumentos;
        int codigo;
        const char* mensagem;
    } casos[] = {
        {{QStringLiteral("migrate"), QStringLiteral("--home"), pasta.path()}, 2, "uso: quelta-cli migrate"},
        {{QStringLiteral("migrate"), QStringLiteral("--home"), pasta.path(), QStringLiteral("--to")}, 2, "uso:"},
        {{QStringLiteral("migrate"), QStringLiteral("--home"), pasta.path(), QStringLiteral("--to"),
          QStringLiteral("/tmp/outro.mdb")},
         1,
         "não é um endereço PostgreSQL"},
        {{QStringLiteral("migrate"), QStringLiteral("--home"), pasta.path(), QStringLiteral("--to"),
          QStringLiteral("postgresql://quelta:segredo@servidor/quelta")},
         1,
         "a senha não pode ficar no bilvora.ini"},
        {{QStringLiteral("migrate"), QStringLiteral("--home"), pasta.filePath(QStringLiteral("nada")),
          QStringLiteral("--to"), QStringLiteral("postgresql://quelta@servidor/quelta")},
         1,
         "Arquivo de configuração do sistema não encontrado"},
    };
    const QByteArray ini = [&] {
        QFile f(pasta.filePath(QStringLiteral("bilvora.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const auto& c : casos) {
        const Saida s = roda(c.argumentos);
        EXPECT_EQ(s.codigo, c.codigo) << c.argumentos.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.mensagem))) << s.err.toStdString();
    }
    QFile f(pasta.filePath(QStringLiteral("bilvora.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ini);
}

// Moving folders to the PostgreSQL test server: the PostgreSQL run only.
class MigracaoServidor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        home = pasta.filePath(QStringLiteral("quelta"));
        const Saida init = roda({QStringLiteral("init"), QStringLiteral("--home"), home, QStringLiteral("--demo")});
        ASSERT_EQ(init.codigo, 0) << init.err.toStdString();
        const Saida feed = roda({QStringLiteral("feed"), QStringLiteral("--home"), home,
                                 QDir(home).filePath(QStringLiteral("DEMO.BIL"))});
        ASSERT_EQ(feed.codigo, 0) << feed.err.toStdString();
        arquivo = home + QStringLiteral("/dados/Bilvora.mdb");
        ASSERT_TRUE(origem.abre(arquivo).ok());
        // A counter that has handed out more numbers than its rows show.
        for (const char* nome : {"PRIMEIRO", "SEGUNDO"})
            ASSERT_TRUE(origem.executa(QStringLiteral("INSERT INTO agenda (NOME, FONE) VALUES (?, '33334444')"),
                                       {QString::fromLatin1(nome)})
                            .ok());
        ASSERT_TRUE(origem.executa(QStringLiteral("DELETE FROM agenda WHERE NOME = 'SEGUNDO'")).ok());
        destino = std::make_unique<quelta::teste::BaseTeste>(pasta.path());
        ASSERT_TRUE(destino->erro().isEmpty()) << destino->erro().toStdString();
    }

    QByteArray ini() const
    {
        QFile f(QDir(home).filePath(QStringLiteral("bilvora.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir pasta;
    QString home;
    QString arquivo;
    Banco origem;
    std::unique_ptr<quelta::teste::BaseTeste> destino;
    quelta::teste::MensagensGravadas mensagens;
};

TEST_F(MigracaoServidor, ADemoFolderMovesAcrossWithIdenticalRows)
{
    const Saida s = roda({QStringLiteral("migrate"), QStringLiteral("--home"), home, QStringLiteral("--to"),
                          destino->endereco()});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString() << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("Contagens e somas conferidas"))) << s.out.toStdString();
    const qint64 chamadas = conta(origem, QStringLiteral("SELECT count(*) FROM chamsai"));
    ASSERT_GT(chamadas, 0);
    EXPECT_TRUE(s.out.startsWith(QStringLiteral("chamsai%1  CUSTO=").arg(chamadas, 18))) << s.out.toStdString();
    EXPECT_EQ(Ambiente::primeiraLinha(QDir(home).filePath(QStringLiteral("bilvora.ini"))), destino->endereco());

    Banco servidor;
    ASSERT_TRUE(servidor.abre(destino->endereco()).ok());
    for (const Esquema::Tabela& t : Esquema::tabelas())
        EXPECT_EQ(linhas(servidor, t.nome), linhas(origem, t.nome)) << t.nome.toStdString();
    // The old file is left as it was.
    EXPECT_EQ(conta(origem, QStringLiteral("SELECT count(*) FROM chamsai")), chamadas);

    // The folder now opens on the server; counters and addresses go on from the file's.
    Ambiente a(home, mensagens);
    ASSERT_TRUE(a.AbriConexao()) << mensagens.ultima().texto.toStdString();
    EXPECT_TRUE(a.bancoServidor());
    ASSERT_TRUE(a.banco().executa(QStringLiteral("INSERT INTO agenda (NOME) VALUES ('TERCEIRO')")).ok());
    EXPECT_EQ(conta(a.banco(), QStringLiteral("SELECT CODIGO FROM agenda WHERE NOME = 'TERCEIRO'")),
              conta(origem, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'agenda'")) + 1);
    ASSERT_TRUE(a.banco().executa(QStringLiteral("INSERT INTO chamsai (RAMAL) VALUES (1)")).ok());
    EXPECT_EQ(conta(a.banco(), QStringLiteral("SELECT max(rowid) FROM chamsai")),
              conta(origem, QStringLiteral("SELECT max(rowid) FROM chamsai")) + 1);
    const Saida info = roda({QStringLiteral("info"), QStringLiteral("--home"), home});
    EXPECT_EQ(info.codigo, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("\nchamsai%1").arg(chamadas + 1, 18))) << info.out.toStdString();
}

TEST_F(MigracaoServidor, ADatabaseInUseOrARowThatCannotMoveChangesNothing)
{
    const QByteArray antes = ini();
    {
        Banco b;
        ASSERT_TRUE(b.abre(destino->endereco()).ok());
        ASSERT_TRUE(b.executa(QStringLiteral("CREATE TABLE outra_coisa (x integer)")).ok());
    }
    Saida s = roda({QStringLiteral("migrate"), QStringLiteral("--home"), home, QStringLiteral("--to"),
                    destino->endereco()});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("não está vazio"))) << s.err.toStdString();
    EXPECT_EQ(ini(), antes);

    // A day that does not exist, kept as text by the file, has no place in a date column.
    quelta::teste::BaseTeste vazio(pasta.path());
    ASSERT_TRUE(origem.executa(QStringLiteral("UPDATE chamsai SET DATA = '2026-02-30' WHERE rowid = 7")).ok());
    s = roda({QStringLiteral("migrate"), QStringLiteral("--home"), home, QStringLiteral("--to"), vazio.endereco()});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("chamsai"))) << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("A pasta continua com o banco de dados de antes."))) << s.err.toStdString();
    EXPECT_EQ(ini(), antes);
    Banco b;
    ASSERT_TRUE(b.abre(vazio.endereco()).ok());
    bool nada = false;
    ASSERT_TRUE(Esquema::vazio(b, &nada).ok());
    EXPECT_TRUE(nada);
}
