#include "capture/SpoolGravacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta::captura;
using Tipo = SpoolGravacao::Tipo;

namespace {

QList<quint64> numeros(const QList<SpoolGravacao::Registro>& lista)
{
    QList<quint64> n;
    for (const auto& r : lista)
        n << r.numero;
    return n;
}

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

} // namespace

class SpoolGravacaoTest : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    QString caminho = pasta.filePath(QStringLiteral("gravacao.spool"));
    QStringList avisos;

    std::unique_ptr<SpoolGravacao> abre()
    {
        auto s = std::make_unique<SpoolGravacao>(caminho);
        s->aviso = [this](const QString& t) { avisos << t; };
        const QString erro = s->abre();
        EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        return s;
    }
};

// What was not done comes back at the next open, in order, with its bytes
// intact; numbering goes on past it.
TEST_F(SpoolGravacaoTest, UndoneCallsComeBackInOrderAfterAReopen)
{
    const QByteArray binario("\x00\xff\n R 9 P x\r\n", 12);
    {
        auto s = abre();
        EXPECT_EQ(s->acrescenta(Tipo::Pabx, "um"), 1u);
        EXPECT_EQ(s->acrescenta(Tipo::Identificador, binario), 2u);
        EXPECT_EQ(s->acrescenta(Tipo::Pabx, "tres"), 3u);
        s->conclui(1);
        s->conclui(1); // twice is once
        EXPECT_EQ(s->abertos(), 2);
    }
    auto s = abre();
    const auto pendentes = s->tomaPendentes();
    ASSERT_EQ(numeros(pendentes), (QList<quint64>{2, 3}));
    EXPECT_EQ(pendentes.at(0).tipo, Tipo::Identificador);
    EXPECT_EQ(pendentes.at(0).dados, binario);
    EXPECT_EQ(pendentes.at(1).dados, QByteArray("tres"));
    EXPECT_EQ(pendentes.at(1).tentativa, 0);
    EXPECT_TRUE(s->tomaPendentes().isEmpty());
    EXPECT_EQ(s->acrescenta(Tipo::Pabx, "quatro"), 4u);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
}

// A crash mid-write leaves half a line at the end: it is cut off (and told),
// and what is written next reads back whole.
TEST_F(SpoolGravacaoTest, AHalfWrittenLastLineIsCutOffBeforeAppending)
{
    {
        auto s = abre();
        s->acrescenta(Tipo::Pabx, "um");
        s->acrescenta(Tipo::Pabx, "dois");
    }
    const QByteArray inteiro = conteudo(caminho);
    const qsizetype fimPrimeira = inteiro.indexOf('\n') + 1;
    // The second line cut in the middle, and a line of zeros as a lost block reads back.
    for (const QByteArray& estrago : {inteiro.left(inteiro.size() - 3), inteiro.left(fimPrimeira) + QByteArray(40, '\0')}) {
        SCOPED_TRACE(estrago.toStdString());
        grava(caminho, estrago);
        avisos.clear();
        {
            auto s = abre();
            EXPECT_EQ(numeros(s->tomaPendentes()), QList<quint64>{1});
            EXPECT_EQ(QFileInfo(caminho).size(), fimPrimeira);
            ASSERT_EQ(avisos.size(), 1);
            EXPECT_TRUE(avisos.at(0).contains(QStringLiteral("incompletos"))) << avisos.at(0).toStdString();
            EXPECT_EQ(s->acrescenta(Tipo::Pabx, "novo"), 2u);
        }
        auto s = abre();
        const auto pendentes = s->tomaPendentes();
        ASSERT_EQ(numeros(pendentes), (QList<quint64>{1, 2}));
        EXPECT_EQ(pendentes.at(1).dados, QByteArray("novo"));
    }
}

// A damaged line in the middle (a changed byte) is skipped, never read as
// another call or another mark; the lines after it still count.
TEST_F(SpoolGravacaoTest, ADamagedLineInTheMiddleIsSkipped)
{
    {
        auto s = abre();
        s->acrescenta(Tipo::Pabx, "um");
        s->acrescenta(Tipo::Pabx, "dois");
        s->conclui(1);
        s->acrescenta(Tipo::Pabx, "tres");
    }
    QByteArray dados = conteudo(caminho);
    // "D 1" becomes "D 2": the checksum no longer matches, so neither is done.
    const qsizetype marca = dados.indexOf(" D 1\n");
    ASSERT_GT(marca, 0);
    dados[marca + 3] = '2';
    grava(caminho, dados);
    auto s = abre();
    EXPECT_EQ(numeros(s->tomaPendentes()), (QList<quint64>{1, 2, 3}));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.at(0).contains(QStringLiteral("danificadas")));
}

// The marks of a commit: a commit with one call marked done went through
// whole; one with none marked must be asked of the database; a later commit
// of the same call replaces an earlier one that failed.
TEST_F(SpoolGravacaoTest, CommitMarksTellWhatTheDatabaseMustBeAsked)
{
    {
        auto s = abre();
        for (int i = 0; i < 6; ++i)
            s->acrescenta(Tipo::Pabx, QByteArray::number(i + 1));
        EXPECT_TRUE(s->tentando({1, 2}));
        s->conclui(1); // the process died before marking 2
        EXPECT_TRUE(s->tentando({3, 4}));   // refused by the database...
        EXPECT_TRUE(s->tentando({3, 4, 5})); // ...and tried again, the answer lost with the process
        EXPECT_TRUE(s->tentando({0, 99}));  // unknown numbers write nothing
    }
    auto s = abre();
    const auto pendentes = s->tomaPendentes();
    ASSERT_EQ(numeros(pendentes), (QList<quint64>{3, 4, 5, 6}));
    EXPECT_GT(pendentes.at(0).tentativa, 0);
    EXPECT_EQ(pendentes.at(0).tentativa, pendentes.at(2).tentativa);
    EXPECT_EQ(pendentes.at(3).tentativa, 0);
    EXPECT_FALSE(conteudo(caminho).contains("99"));
}

// A second program on the same folder must not replay the same calls.
TEST_F(SpoolGravacaoTest, OneProgramAtATime)
{
    auto primeiro = abre();
    SpoolGravacao segundo(caminho);
    EXPECT_EQ(segundo.abre(), QStringLiteral("em uso por outro programa nesta pasta"));
    EXPECT_FALSE(segundo.aberto());
    EXPECT_EQ(segundo.acrescenta(Tipo::Pabx, "x"), 0u);
    primeiro.reset();
    EXPECT_TRUE(segundo.abre().isEmpty());

    SpoolGravacao semPasta(pasta.filePath(QStringLiteral("nao/existe/gravacao.spool")));
    EXPECT_FALSE(semPasta.abre().isEmpty());
}

// Once everything is done and the file passed its limit it starts over
// empty; while anything is undone it is kept.
TEST_F(SpoolGravacaoTest, TheFileIsEmptiedOnceEverythingIsDone)
{
    auto s = abre();
    s->limiteCompactacao = 200;
    for (int i = 0; i < 10; ++i)
        s->acrescenta(Tipo::Pabx, QByteArray(30, 'x'));
    for (quint64 n = 1; n <= 9; ++n)
        s->conclui(n);
    EXPECT_GT(QFileInfo(caminho).size(), 200);
    s->conclui(10);
    EXPECT_EQ(QFileInfo(caminho).size(), 0);
    EXPECT_EQ(s->tamanho(), 0);
    EXPECT_EQ(s->acrescenta(Tipo::Pabx, "depois"), 11u);
    s.reset();
    EXPECT_EQ(numeros(abre()->tomaPendentes()), QList<quint64>{11});
}

// A disk that refuses writes: no number is handed out, the failure is told
// once per outage and nothing half-written stays behind.
TEST_F(SpoolGravacaoTest, ARefusedWriteGivesNoNumberAndIsToldOnce)
{
    SpoolGravacao s(QStringLiteral("/dev/full"));
    s.aviso = [this](const QString& t) { avisos << t; };
    ASSERT_TRUE(s.abre().isEmpty());
    EXPECT_EQ(s.acrescenta(Tipo::Pabx, "um"), 0u);
    EXPECT_EQ(s.acrescenta(Tipo::Pabx, "dois"), 0u);
    EXPECT_EQ(s.abertos(), 0);
    EXPECT_FALSE(s.erro().isEmpty());
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.at(0).contains(QStringLiteral("sem gravar"))) << avisos.at(0).toStdString();
}
