#include "support/RodaCli.h"
#include "utilities/PastaUtilitarios.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using namespace quelta;
using quelta::teste::PastaUtilitarios;

namespace {

using Saida = quelta::teste::SaidaCli;

Saida roda(const QStringList& argumentos)
{
    return quelta::teste::rodaCli(argumentos);
}

// A program folder with calls on three days, closed so only the command line has it.
class BackupCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.ok);
        for (int dia = 3; dia <= 5; ++dia) {
            p.chamada("chamsai", 2040, QDate(2026, 11, dia), QStringLiteral("0900"));
            p.chamada("chamsai", 2041, QDate(2026, 11, dia), QStringLiteral("1000"));
        }
        p.sql(QStringLiteral(
            "INSERT INTO tarrams (RAMAL, NOME, SETOR, SIGILO, RAM_TAXA) VALUES (2040, 'ANA', 10, 0, 0)"));
        p.banco().fecha();
        home = p.pasta.path();
        pasta = destino.filePath(QStringLiteral("copia"));
    }

    PastaUtilitarios p;
    QTemporaryDir destino;
    QString home, pasta;
};

TEST_F(BackupCli, BadArgumentsAreRefusedBeforeAnythingIsWritten)
{
    const QString bk = QStringLiteral("backup"), imp = QStringLiteral("import");
    const struct
    {
        QStringList argumentos;
        int codigo;
        const char* mensagem;
    } casos[] = {
        {{bk, QStringLiteral("--home"), home}, 2, "--folder exige uma pasta"},
        {{bk, QStringLiteral("--home"), home, QStringLiteral("--folder"), pasta, QStringLiteral("--start"),
          QStringLiteral("01/11/2026")},
         2,
         "--start e --end vão juntas"},
        {{bk, QStringLiteral("--home"), home, QStringLiteral("--folder"), pasta, QStringLiteral("--start"),
          QStringLiteral("31/02/2026"), QStringLiteral("--end"), QStringLiteral("2026-11-30")},
         2,
         "data inicial inválida: 31/02/2026"},
        {{bk, QStringLiteral("--home"), home, QStringLiteral("--folder"), pasta, QStringLiteral("--start"),
          QStringLiteral("2026-12-01"), QStringLiteral("--end"), QStringLiteral("01/11/2026")},
         2,
         "a data inicial é posterior à final"},
        {{bk, QStringLiteral("--home"), home, QStringLiteral("--folder"), pasta,
          QStringLiteral("--extensions"), QStringLiteral("--delete-backed-up")},
         2,
         "--delete-backed-up vale só para chamadas"},
        {{bk, QStringLiteral("--home"), home, QStringLiteral("--folder"), pasta, QStringLiteral("--tudo")},
         2,
         "argumento inesperado: --tudo"},
        {{imp, QStringLiteral("--home"), home}, 2, "Informar ao menos um arquivo para importação"},
        {{imp, QStringLiteral("--home"), home, QStringLiteral("--calls-out"),
          QStringLiteral("/nao/existe.dbf")},
         1,
         "arquivo não encontrado: /nao/existe.dbf"},
        {{QStringLiteral("compact"), QStringLiteral("--home"), home, QStringLiteral("agora")},
         2,
         "argumento inesperado: agora"},
    };
    for (const auto& c : casos) {
        const Saida s = roda(c.argumentos);
        EXPECT_EQ(s.codigo, c.codigo) << c.argumentos.join(QLatin1Char(' ')).toStdString() << "\n"
                                      << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.mensagem))) << s.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(pasta));
}

TEST_F(BackupCli, BackupDeleteThenImportElsewhere)
{
    Saida s = roda({QStringLiteral("backup"), QStringLiteral("--home"), home, QStringLiteral("--folder"),
                    pasta, QStringLiteral("--calls-out"), QStringLiteral("--extensions"),
                    QStringLiteral("--start"), QStringLiteral("04/11/2026"), QStringLiteral("--end"),
                    QStringLiteral("2026-11-05"), QStringLiteral("--delete-backed-up")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QDir(pasta).filePath(QStringLiteral("BKSAIDA.DBF")) +
                         QStringLiteral("\t4 linha(s) gravada(s), 4 apagada(s) do banco de dados\n") +
                         QDir(pasta).filePath(QStringLiteral("BKRAMAL.DBF")) +
                         QStringLiteral("\t1 linha(s) gravada(s)\n"));
    {
        Banco b;
        ASSERT_TRUE(b.abre(p.base->endereco()).ok());
        QVariant n;
        ASSERT_TRUE(b.escalar(QStringLiteral("SELECT COUNT(*) FROM chamsai"), {}, &n).ok());
        EXPECT_EQ(n.toInt(), 2);
    }

    // A wrong kind is refused with the window's message.
    const QString saida = QDir(pasta).filePath(QStringLiteral("BKSAIDA.DBF"));
    const QString ramais = QDir(pasta).filePath(QStringLiteral("BKRAMAL.DBF"));
    s = roda(
        {QStringLiteral("import"), QStringLiteral("--home"), home, QStringLiteral("--departments"), ramais});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Este arquivo não é de Setores. Verifique !")))
        << s.err.toStdString();

    // Back into the same folder: the calls return, the extension is already there.
    s = roda({QStringLiteral("import"), QStringLiteral("--home"), home, QStringLiteral("--calls-out"), saida,
              QStringLiteral("--extensions"), ramais, QStringLiteral("--start"), QStringLiteral("05/11/2026"),
              QStringLiteral("--end"), QStringLiteral("05/11/2026")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out,
              saida + QStringLiteral("\tchamsai\t2 importada(s), 0 ignorada(s)\n") + ramais +
                  QStringLiteral("\ttarrams\t0 importada(s), 1 ignorada(s) (1 chave já cadastrada, 0 valor "
                                 "inválido)\n"));
}

TEST_F(BackupCli, CompactKeepsEveryRow)
{
    const Saida s = roda({QStringLiteral("compact"), QStringLiteral("--home"), home});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.endsWith(QStringLiteral("\treorganizado\n"))) << s.out.toStdString();
    Banco b;
    ASSERT_TRUE(b.abre(p.base->endereco()).ok());
    QVariant n;
    ASSERT_TRUE(b.escalar(QStringLiteral("SELECT COUNT(*) FROM chamsai"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 6);
}

TEST_F(BackupCli, CompactRefusesWhileAnotherProgramHoldsTheFile)
{
    Banco outro;
    ASSERT_TRUE(outro.abre(p.base->endereco()).ok());
    QVariant n;
    ASSERT_TRUE(outro.escalar(QStringLiteral("SELECT COUNT(*) FROM chamsai"), {}, &n).ok());
    const Saida s = roda({QStringLiteral("compact"), QStringLiteral("--home"), home});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("O banco de dados está sendo utilizado por outros usuários.")))
        << s.err.toStdString();
}

} // namespace
