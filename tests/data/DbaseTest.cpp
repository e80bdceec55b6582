#include "data/Dbase.h"
#include "data/VerificaPacote.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta;

namespace {

class DbaseTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(pasta.isValid()); }

    // Writes a table with the given column names (all 'C' except those starting with "N_").
    void tabela(const QString& nome, const QStringList& colunas, const QList<QVariantList>& linhas = {})
    {
        QList<CampoDbase> campos;
        for (const QString& c : colunas)
            campos.append({c, c.startsWith(QLatin1String("N_")) ? 'N' : 'C', 10, 0});
        TabelaDbase t;
        ASSERT_TRUE(TabelaDbase::cria(pasta.filePath(nome), campos, &t).ok());
        for (const QVariantList& l : linhas)
            ASSERT_TRUE(t.acrescenta(l).ok());
    }

    void bytes(const QString& nome, const QByteArray& conteudo)
    {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    QTemporaryDir pasta;
};

TEST_F(DbaseTest, WritesAndReadsEveryColumnKind)
{
    const QList<CampoDbase> campos = {
        {QStringLiteral("NOME"), 'C', 20, 0},  {QStringLiteral("QTD"), 'N', 6, 0},
        {QStringLiteral("VALOR"), 'N', 10, 4}, {QStringLiteral("ATIVO"), 'L', 1, 0},
        {QStringLiteral("DIA"), 'D', 8, 0},
    };
    {
        TabelaDbase t;
        ASSERT_TRUE(TabelaDbase::cria(pasta.filePath(QStringLiteral("Teste.DBF")), campos, &t).ok());
        ASSERT_TRUE(
            t.acrescenta({QStringLiteral("São João d'Ávila"), 42, 1.3579, true, QDate(2026, 2, 28)}).ok());
        ASSERT_TRUE(t.acrescenta({QVariant(), QVariant(), QVariant(), false}).ok());
    }
    TabelaDbase t;
    // Found by name in any letter case, with or without the extension.
    ASSERT_TRUE(TabelaDbase::abre(pasta.path(), QStringLiteral("teste"), &t).ok());
    ASSERT_TRUE(TabelaDbase::abre(pasta.path(), QStringLiteral("TESTE.dbf"), &t).ok());
    EXPECT_EQ(t.nomes(), (QStringList{QStringLiteral("NOME"), QStringLiteral("QTD"), QStringLiteral("VALOR"),
                                      QStringLiteral("ATIVO"), QStringLiteral("DIA")}));
    ASSERT_EQ(t.linhas(), 2);
    EXPECT_EQ(t.valor(0, QStringLiteral("nome")).toString(), QStringLiteral("São João d'Ávila"));
    EXPECT_EQ(t.valor(0, QStringLiteral("Qtd")).toLongLong(), 42);
    EXPECT_DOUBLE_EQ(t.valor(0, QStringLiteral("VALOR")).toDouble(), 1.3579);
    EXPECT_EQ(t.valor(0, QStringLiteral("ATIVO")).toBool(), true);
    EXPECT_EQ(t.valor(0, QStringLiteral("DIA")).toDate(), QDate(2026, 2, 28));
    EXPECT_TRUE(t.valor(1, QStringLiteral("QTD")).isNull());
    EXPECT_TRUE(t.valor(1, QStringLiteral("DIA")).isNull());
    EXPECT_EQ(t.valor(1, QStringLiteral("ATIVO")).toBool(), false);
    // Out of range and unknown columns read as null, never crash.
    EXPECT_TRUE(t.valor(5, 0).isNull());
    EXPECT_TRUE(t.valor(0, QStringLiteral("NADA")).isNull());
    const Registros r = t.registros();
    EXPECT_EQ(r.contagem(), 2);
    EXPECT_EQ(r.valor(0, QStringLiteral("qtd")).toLongLong(), 42);
}

TEST_F(DbaseTest, FilesThatAreNotTablesAreRefused)
{
    tabela(QStringLiteral("bom.dbf"), {QStringLiteral("A"), QStringLiteral("N_B")},
           {{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}});
    QFile f(pasta.filePath(QStringLiteral("bom.dbf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bom = f.readAll();
    f.close();

    QByteArray semTerminador = bom;
    semTerminador[32 + 2 * 32] = 'X';
    QByteArray registroCurto = bom;
    registroCurto[10] = 3; // record length smaller than the columns
    QByteArray cabecalhoEnorme = bom;
    cabecalhoEnorme[8] = char(0xFF);
    cabecalhoEnorme[9] = char(0x7F);
    QByteArray tipoEstranho = bom;
    tipoEstranho[32 + 11] = 'Z';
    struct Caso
    {
        const char* nome;
        QByteArray conteudo;
    };
    const Caso casos[] = {
        {"empty file", QByteArray()},
        {"text file", QByteArray("RAMAL;NOME\n200;Recepcao\n")},
        {"short header", bom.left(20)},
        {"header cut in the middle", bom.left(50)},
        {"no terminator", semTerminador},
        {"record shorter than its columns", registroCurto},
        {"header longer than the file", cabecalhoEnorme},
        {"unknown column type", tipoEstranho},
    };
    for (const Caso& c : casos) {
        bytes(QStringLiteral("ruim.dbf"), c.conteudo);
        TabelaDbase t;
        EXPECT_FALSE(TabelaDbase::abre(pasta.path(), QStringLiteral("ruim"), &t).ok()) << c.nome;
        EXPECT_FALSE(t.aberta()) << c.nome;
        EXPECT_FALSE(VerificaPacote(QStringLiteral("ruim.dbf"), QStringLiteral("QUALQUER"), pasta.path()))
            << c.nome;
    }
    // Rows promised by the header but missing from the file are not read.
    bytes(QStringLiteral("cortado.dbf"), bom.left(bom.size() - 12));
    TabelaDbase t;
    ASSERT_TRUE(TabelaDbase::abre(pasta.path(), QStringLiteral("cortado"), &t).ok());
    EXPECT_EQ(t.linhas(), 1);
    EXPECT_EQ(t.valor(0, 0).toString(), QStringLiteral("x"));
}

TEST_F(DbaseTest, PackageKindsAreRecognisedByTheirColumns)
{
    auto nomes = [](std::initializer_list<const char*> l) {
        QStringList r;
        for (const char* n : l)
            r << QString::fromLatin1(n);
        return r;
    };
    auto comTotal = [](QStringList base, int total) {
        while (base.size() < total)
            base << QStringLiteral("X%1").arg(base.size());
        return base;
    };
    struct Caso
    {
        const char* nome;
        QStringList colunas;
        const char* tipo;
        bool aceito;
    };
    const Caso casos[] = {
        {"pabx", nomes({"ARQNUM", "FABRIC", "MODELO", "A", "B", "POS_RAMAL"}), "PABX", true},
        {"pabx lower case", nomes({"arqnum", "fabric", "modelo", "a", "b", "pos_ramal"}), "pabx", true},
        {"pabx sixth wrong", nomes({"ARQNUM", "FABRIC", "MODELO", "A", "POS_RAMAL", "B"}), "PABX", false},
        {"pabx too few columns", nomes({"ARQNUM", "FABRIC"}), "PABX", false},
        {"prest as pabx", nomes({"P_NOME", "B", "C", "D", "E", "P_DEGR03"}), "PABX", false},
        {"prest", nomes({"P_NOME", "B", "C", "D", "E", "P_DEGR03"}), "PREST", true},
        {"hora", nomes({"H_PRESTADO", "B", "C", "D", "H_TAXA"}), "HORA", true},
        {"noml", nomes({"NUML", "B", "C", "D", "E", "F", "G", "REGIAO"}), "NOM", true},
        {"setor exact", comTotal(nomes({"SETOR"}), 21) << QStringLiteral("ITAXA"), "SETOR", true},
        {"setor one more", comTotal(nomes({"SETOR"}), 21) << QStringLiteral("ITAXA") << QStringLiteral("Z"),
         "SETOR", false},
        {"chamada 20", comTotal(nomes({"RAMAL", "B", "C", "D", "E", "CUSTO"}), 20), "CHAMADA", true},
        {"chamada 19", comTotal(nomes({"RAMAL", "B", "C", "D", "E", "CUSTO"}), 19), "ENTRADA", false},
        {"unknown kind", nomes({"QUALQUER"}), "OUTRO", true},
    };
    for (const Caso& c : casos) {
        tabela(QStringLiteral("pacote.dbf"), c.colunas);
        EXPECT_EQ(VerificaPacote(QStringLiteral("pacote.dbf"), QString::fromLatin1(c.tipo), pasta.path()),
                  c.aceito)
            << c.nome;
    }
    EXPECT_FALSE(VerificaPacote(QStringLiteral("nao_existe.dbf"), QStringLiteral("OUTRO"), pasta.path()));
}

} // namespace
