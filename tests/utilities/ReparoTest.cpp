/*
 * Tests Reparo, which compacts the database while a capture source is paused. CapturaFalsa records
 * each fecha, abre and bancoReaberto call in passos, and it can be set to fail closing or
 * reopening. The fixture fills chamsai with 200 calls and builds a new Reparo for each use, with
 * the fake source and a lambda that collects the lines sent to the panel. The tests check the Fim
 * result and the order of steps. They also check the last message, the panel lines, and that the
 * connection still works afterwards, including when a second connection holds the file.
 */
#include "utilities/Reparo.h"
#include "utilities/PastaUtilitarios.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quelta;
using quelta::teste::PastaUtilitarios;

namespace {

// A capture source that remembers what the repair did with it.
class CapturaFalsa : public CapturaPausavel
{
public:
    bool aberta() const override { return m_aberta; }
    QString fecha() override
    {
        passos << QStringLiteral("fecha");
        // A non-empty erroFecha is returned as the failure, and the source stays open.
        if (!erroFecha.isEmpty())
            return erroFecha;
        m_aberta = false;
        return {};
    }
    QString abre() override
    {
        passos << QStringLiteral("abre");
        // A non-empty erroAbre leaves the source closed, which textoStatus then reports.
        if (!erroAbre.isEmpty())
            return erroAbre;
        m_aberta = true;
        return {};
    }
    // Only records that it was told the database was reopened.
    void bancoReaberto() override { passos << QStringLiteral("banco"); }
    QString textoStatus() const override
    {
        // The tests compare the panel's last line with one of these two texts.
        return m_aberta ? QStringLiteral("Serial:1 Aberta 9600,n,8,1 (PABX)")
                        : QStringLiteral("Serial:1 Fechada ");
    }

    bool m_aberta = true;
    QString erroFecha, erroAbre;
    QStringList passos;
};

class ReparoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.ok) << p.mensagens.ultima().texto.toStdString();
        // This gives 200 rows with RAMAL 2000 to 2199 and days cycling through 1 to 28.
        for (int i = 0; i < 200; ++i)
            p.chamada("chamsai", 2000 + i, QDate(2026, 11, 1 + i % 28), QStringLiteral("0900"));
    }

    Reparo reparo()
    {
        // The lambda captures this, so every panel line lands in painel.
        return Reparo(*p.ambiente, &captura, [this](const QString& t) { painel << t; });
    }

    PastaUtilitarios p;
    CapturaFalsa captura;
    QStringList painel;
};

TEST_F(ReparoTest, CompactsWithTheSourceClosedAndOpensItAgain)
{
    // Space to reclaim.
    p.sql(QStringLiteral("DELETE FROM chamsai WHERE RAMAL >= 2100"));
    const QString arquivo = p.ambiente->arquivoBanco();
    // Size before compaction, compared below for SQLite files.
    const qint64 antes = QFileInfo(arquivo).size();
    // Starts at a different value, so the check proves executa set fim.
    Reparo::Fim fim = Reparo::Fim::Falhou;
    EXPECT_TRUE(reparo().executa(p.mensagens, &fim));
    EXPECT_EQ(fim, Reparo::Fim::Reorganizado);
    // Close the source, reopen the database, then open the source again.
    EXPECT_EQ(captura.passos,
              (QStringList{QStringLiteral("fecha"), QStringLiteral("banco"), QStringLiteral("abre")}));
    EXPECT_EQ(p.mensagens.ultima().texto, QStringLiteral(" Banco de dados reorganizado com sucesso."));
    // A progress line, the success line, an empty line, then the source's status text.
    EXPECT_EQ(painel, (QStringList{QStringLiteral(" Compactando banco de dados..."),
                                   QStringLiteral(" Banco de dados reorganizado com sucesso."), QString(),
                                   QStringLiteral("Serial:1 Aberta 9600,n,8,1 (PABX)")}));
    // File size and the temporary file are only checked when the database is not PostgreSQL.
    if (!teste::BaseTeste::postgres()) {
        EXPECT_LT(QFileInfo(arquivo).size(), antes);
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(arquivo).dir().filePath(QStringLiteral("new.mdb"))));
    }
    // The connections serve again, on the same rows.
    ASSERT_TRUE(p.banco().aberto());
    // 200 rows minus RAMAL 2100 to 2199 leaves 100.
    EXPECT_EQ(p.conta(QStringLiteral("SELECT COUNT(*) FROM chamsai")), 100);
    p.chamada("chamsai", 3000, QDate(2026, 12, 1), QStringLiteral("1000"));
    EXPECT_EQ(p.conta(QStringLiteral("SELECT COUNT(*) FROM chamsai")), 101);
}

TEST_F(ReparoTest, ASourceClosedBeforeIsOpenedAtTheEnd)
{
    // A source that is already closed is not closed again, but it is still opened at the end.
    captura.m_aberta = false;
    EXPECT_TRUE(reparo().executa(p.mensagens));
    EXPECT_EQ(captura.passos, (QStringList{QStringLiteral("banco"), QStringLiteral("abre")}));
    EXPECT_TRUE(captura.aberta());
}

TEST_F(ReparoTest, ASourceThatWillNotCloseStopsEverything)
{
    captura.erroFecha = QStringLiteral("Porta ocupada");
    Reparo::Fim fim = Reparo::Fim::Reorganizado;
    // Failing to close stops the repair before anything reaches the panel or the database.
    EXPECT_FALSE(reparo().executa(p.mensagens, &fim));
    EXPECT_EQ(fim, Reparo::Fim::PortaNaoFechou);
    EXPECT_EQ(p.mensagens.ultima().texto, QStringLiteral("Porta ocupada"));
    EXPECT_EQ(p.mensagens.ultima().icone, Mensagens::Icone::Aviso);
    EXPECT_TRUE(painel.isEmpty());
    EXPECT_TRUE(p.banco().aberto());
}

TEST_F(ReparoTest, ASourceThatWillNotReopenKeepsTheWindowAndSaysClosed)
{
    captura.erroAbre = QStringLiteral("Porta não encontrada");
    EXPECT_FALSE(reparo().executa(p.mensagens));
    EXPECT_EQ(p.mensagens.ultima().texto, QStringLiteral("Porta não encontrada"));
    // The panel ends with the closed status, since abre failed.
    EXPECT_EQ(painel.last(), QStringLiteral("Serial:1 Fechada "));
    EXPECT_TRUE(p.banco().aberto());
}

// SQLite files only: another program with the file open.
TEST_F(ReparoTest, AnotherConnectionHoldingTheFileLeavesItUntouched)
{
    // A second connection stays open on the same file throughout the repair.
    Banco outro;
    ASSERT_TRUE(outro.abre(p.ambiente->arquivoBanco()).ok());
    QVariant n;
    ASSERT_TRUE(outro.escalar(QStringLiteral("SELECT COUNT(*) FROM chamsai"), {}, &n).ok());
    const QFileInfo antes(p.ambiente->arquivoBanco());
    // The stat result is unchecked; s starts zeroed. The same inode afterwards means the file was
    // not replaced.
    const auto inode = [](const QString& f) {
        struct stat s
        {
        };
        ::stat(QFile::encodeName(f).constData(), &s);
        return s.st_ino;
    };
    const auto nascimento = inode(antes.filePath());
    const qint64 tamanho = antes.size();

    Reparo::Fim fim = Reparo::Fim::Reorganizado;
    // The file in use gives EmUso, yet executa still returns true with an informational message.
    EXPECT_TRUE(reparo().executa(p.mensagens, &fim));
    EXPECT_EQ(fim, Reparo::Fim::EmUso);
    EXPECT_EQ(
        p.mensagens.ultima().texto,
        QStringLiteral(
            "Compactação não executada!!!\rO banco de dados está sendo utilizado por outros usuários."));
    EXPECT_EQ(p.mensagens.ultima().icone, Mensagens::Icone::Informacao);
    EXPECT_EQ(QFileInfo(p.ambiente->arquivoBanco()).size(), tamanho);
    EXPECT_EQ(inode(antes.filePath()), nascimento);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(antes).dir().filePath(QStringLiteral("new.mdb"))));
    // Capture resumed and both programs still work on the one file.
    EXPECT_TRUE(captura.aberta());
    p.chamada("chamsai", 3000, QDate(2026, 12, 1), QStringLiteral("1000"));
    ASSERT_TRUE(outro.escalar(QStringLiteral("SELECT COUNT(*) FROM chamsai"), {}, &n).ok());
    // The 200 original rows plus the one inserted through p give 201, seen through the other
    // connection.
    EXPECT_EQ(n.toInt(), 201);
}

} // namespace
