/*
 * Tests RelatorErros, which reports a database error through the Mensagens interface and appends a
 * timestamped line to a log file. The fixture builds the reporter from a temporary folder, a
 * message recorder and a fixed clock, so log lines can be compared byte for byte. Duplicate-key
 * and invalid-type errors are shown as short warnings and never logged. Other errors are shown
 * with the error icon and logged one line each. A log that cannot be written loses the line with
 * no extra message.
 */
#include "data/TrataErro.h"
#include "support/MensagensGravadas.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta;
using quelta::teste::MensagensGravadas;

namespace {

// A missing or unreadable file gives an empty array, so it compares equal to an empty log.
QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Members are built in declaration order. The reporter comes last because it takes the recorder,
// the log path and the clock, and the log path itself needs the folder.
class TrataErroTest : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    QString log = pasta.filePath(QStringLiteral("Quelta1_4_0.log"));
    MensagensGravadas mensagens;
    RelogioFixo relogio{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    RelatorErros relator{mensagens, log, relogio};
};

// The shown text has the notice, "Erro - number: text" and the origin, each ending in '\r'. The
// icon is the error icon, the busy state is switched once, and it is off after the call.
TEST_F(TrataErroTest, OtherErrorsAreShownAndLoggedOneLineEach)
{
    relator.TrataErro(QStringLiteral("frmTARUSUA - execManutencao"),
                      ErroBanco{3, QStringLiteral("disco cheio")});
    const QString texto = QStringLiteral("Ocorreu um erro no aplicativo. Favor informar seu supervisor.\r"
                                         "Erro - 3: disco cheio\rfrmTARUSUA - execManutencao\r");
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultima().texto, texto);
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
    EXPECT_EQ(mensagens.trocasOcupado, 1);
    EXPECT_FALSE(mensagens.ocupadoAgora);

    // The clock is moved, so the second log line must carry the new stamp.
    relogio.ajusta(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)));
    relator.TrataErro(QStringLiteral("modPublic - AbriConexão"), ErroBanco{-1, QStringLiteral("x")});
    // Each log line is the stamp "yyyy/MM/dd HH:mm:ss: ", then the shown text in UTF-8 with its
    // '\r' separators, then "\n". Lines are appended in call order, and a negative error number
    // keeps its sign.
    const QByteArray esperado =
        QByteArray("2024/03/05 14:07:09: ") + texto.toUtf8() + "\n" + QByteArray("2024/12/31 23:59:59: ") +
        QStringLiteral("Ocorreu um erro no aplicativo. Favor informar seu supervisor.\r"
                       "Erro - -1: x\rmodPublic - AbriConexão\r")
            .toUtf8() +
        "\n";
    EXPECT_EQ(conteudo(log), esperado);
}

// Both short warnings use the warning icon and their own fixed text, whatever the driver text
// says.
TEST_F(TrataErroTest, TheTwoShortWarningsAreShownButNotLogged)
{
    const struct
    {
        int numero;
        const char* texto;
    } casos[] = {
        {ErroChaveDuplicada, "Tentativa de gravar um regitro já esta cadastrado."},
        {ErroTipoInvalido, "Tentativa de gravar um campo com dado invalido."},
    };
    for (const auto& c : casos) {
        mensagens.limpa();
        relator.TrataErro(QStringLiteral("frmTARSETOR1 - execManutencao"),
                          ErroBanco{c.numero, QStringLiteral("d")});
        ASSERT_EQ(mensagens.mostradas.size(), 1);
        EXPECT_EQ(mensagens.ultima().texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Aviso);
    }
    // The busy state changes once for each of the two reports.
    EXPECT_EQ(mensagens.trocasOcupado, 2);
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(TrataErroTest, ALogThatCannotBeWrittenLosesTheLineSilently)
{
    QFile arquivo(pasta.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // A path under a regular file cannot exist, even for root; a folder cannot be appended to.
    for (const QString& caminho :
         {pasta.filePath(QStringLiteral("arquivo/Quelta1_4_0.log")), pasta.path(), QString()}) {
        mensagens.limpa();
        RelatorErros r(mensagens, caminho, relogio);
        r.TrataErro(QStringLiteral("frmX - y"), ErroBanco{5, QStringLiteral("z")});
        r.GravaLog(QStringLiteral("direto"));
        // Only the error message itself is shown, with no second message about the log.
        EXPECT_EQ(mensagens.mostradas.size(), 1) << caminho.toStdString();
    }
    // The regular file under which the log was attempted must still be empty.
    EXPECT_EQ(conteudo(arquivo.fileName()), QByteArray());
}

TEST(TrataErroNome, LogFileNameCarriesTheVersion)
{
    // The name must equal the log name the other tests use.
    EXPECT_EQ(RelatorErros::nomeArquivoLog(), QStringLiteral("Quelta1_4_0.log"));
}
