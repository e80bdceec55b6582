/*
 * Checks that the table of config-row columns in ColunasConfig agrees with the database schema,
 * with the CamposConfig bindings, with the package file's columns, with what ConfPabx loads and
 * saves and with what CargaPabx writes. The fixture's helpers read the single config row in table
 * order (linha), write a value to every column with one UPDATE (poe), and build full rows of
 * defaults (padroes) or of distinct values (distintos). All comparisons are positional, so each
 * helper and test relies on colunas() returning the same order every time.
 */
#include "capture/CamposConfig.h"
#include "capture/CargaPabx.h"
#include "capture/ConfPabx.h"
#include "capture/PacotePabx.h"
#include "data/ColunasConfig.h"
#include "data/TrataErro.h"
#include "support/BancoTeste.h"
#include "support/MensagensGravadas.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

using namespace quelta;

namespace {

// Every column of the config row is found through one table: these tests walk
// that table, so a column missing from the schema, the loaded settings, the
// layout window's save or a package load fails here by name.
class CamposConfigTest : public quelta::teste::BancoTeste
{
protected:
    // Reads row 0 by each column's name, in table order, so the list lines up index by index with
    // padroes and distintos.
    QVariantList linha()
    {
        Registros r;
        EXPECT_TRUE(banco.consulta(QStringLiteral("SELECT * FROM config"), {}, &r).ok());
        QVariantList l;
        for (const ColunasConfig::Coluna& c : ColunasConfig::colunas())
            l << r.valor(0, QString::fromLatin1(c.nome));
        return l;
    }
    // Writes one value per column.
    void poe(const QVariantList& valores)
    {
        QStringList partes;
        for (const ColunasConfig::Coluna& c : ColunasConfig::colunas())
            partes << QString::fromLatin1(c.nome) + QStringLiteral(" = ?");
        // The UPDATE has no WHERE, so every row changes; valores must hold one value per column in
        // colunas() order, bound to the placeholders in turn.
        sql(QStringLiteral("UPDATE config SET ") + partes.join(QStringLiteral(", ")), valores);
    }
    static QVariantList padroes()
    {
        QVariantList l;
        for (const ColunasConfig::Coluna& c : ColunasConfig::colunas())
            l << ColunasConfig::padrao(c);
        return l;
    }
    // A value per column that differs from its default and from every other
    // column's, within what the column accepts.
    static QVariantList distintos()
    {
        // Columns with a narrow accepted range get fixed values; every other column gets 100+i if
        // integer or "T<i>" if text, with i counting from 1 (the third column becomes 103 or
        // "T3").
        const QHash<QString, QVariant> especiais = {
            {QStringLiteral("DURFORM"), 0},       {QStringLiteral("FIMSEM"), 1},
            {QStringLiteral("GERA_INTEGR"), 1},   {QStringLiteral("CHAR_FINAL_1"), 3},
            {QStringLiteral("CHAR_FINAL_2"), 4},  {QStringLiteral("SADB"), QStringLiteral("A")},
            {QStringLiteral("EQUIP"), QStringLiteral("I")},
        };
        QVariantList l;
        int i = 0;
        for (const ColunasConfig::Coluna& c : ColunasConfig::colunas()) {
            // Uppercased, so the upper-case keys above match however the table spells the name.
            const QString nome = QString::fromLatin1(c.nome).toUpper();
            ++i;
            if (especiais.contains(nome))
                l << especiais.value(nome);
            else if (c.tipo == 'I')
                l << 100 + i;
            else
                l << QStringLiteral("T%1").arg(i);
        }
        return l;
    }
    static QString nome(int i) { return QString::fromLatin1(ColunasConfig::colunas().at(i).nome); }

    teste::MensagensGravadas mensagens;
    // Errors go to a log file inside the test's temporary folder and are shown through the
    // recorder.
    RelatorErros erros{mensagens, pasta.filePath(QStringLiteral("Quelta1_4_0.log"))};
    ConfigAtiva config;
};

TEST_F(CamposConfigTest, TheSchemaTheNewRowAndTheBindingsFollowTheTable)
{
    Registros r;
    ASSERT_TRUE(banco.consulta(QStringLiteral("SELECT * FROM config"), {}, &r).ok());
    ASSERT_EQ(r.contagem(), 1);
    QStringList declaradas;
    for (const ColunasConfig::Coluna& c : ColunasConfig::colunas())
        declaradas << QString::fromLatin1(c.nome).toUpper();
    QStringList armazenadas;
    for (const QString& c : r.campos())
        armazenadas << c.toUpper();
    // Compared in upper case, the stored columns must match the table's columns in the same order.
    EXPECT_EQ(armazenadas, declaradas);
    // A freshly created row holds each column's default.
    EXPECT_EQ(linha(), padroes());

    const DadosConfPabx vazio;
    for (const ColunasConfig::Coluna& c : ColunasConfig::colunas()) {
        const QString n = QString::fromLatin1(c.nome);
        // An empty DadosConfPabx still yields a valid value for every column, so every column has
        // a binding; an unknown name gives an invalid QVariant.
        EXPECT_TRUE(CamposConfig::valor(vazio, n).isValid()) << "sem ligação: " << c.nome;
        // passo must be 0 to 4; the save test treats 0 as a column the layout window does not
        // write.
        EXPECT_TRUE(c.passo >= 0 && c.passo <= 4) << c.nome;
        EXPECT_TRUE(c.tipo == 'I' || c.tipo == 'T') << c.nome;
    }
    EXPECT_FALSE(CamposConfig::valor(vazio, QStringLiteral("NAO_EXISTE")).isValid());
}

TEST_F(CamposConfigTest, PackageColumnsMatchTheFileFormat)
{
    QHash<QString, char> doArquivo;
    for (const CampoDbase& c : ColunasPacotePabx())
        doArquivo.insert(c.nome, c.tipo);
    QSet<QString> usadas;
    for (const ColunasConfig::Coluna& c : ColunasConfig::colunas()) {
        if (!c.pacote)
            continue;
        const QString p = QString::fromLatin1(c.pacote);
        ASSERT_TRUE(doArquivo.contains(p)) << c.nome << " -> " << c.pacote;
        // Integer columns must be numeric ('N') in the package file and text columns character
        // ('C').
        EXPECT_EQ(doArquivo.value(p), c.tipo == 'I' ? 'N' : 'C') << c.pacote;
        // A column carried by the package must belong to some window step.
        EXPECT_GE(c.passo, 1) << c.nome;
        usadas.insert(p);
    }
    // The file's own columns (number, source, notes) have no place in config.
    const QStringList proprias = {QStringLiteral("ARQNUM"), QStringLiteral("FONTE"), QStringLiteral("OBS")};
    // Every package column either feeds a config column or is one of the file's three own columns.
    for (auto i = doArquivo.cbegin(); i != doArquivo.cend(); ++i) {
        const bool temDestino = usadas.contains(i.key()) || proprias.contains(i.key());
        EXPECT_TRUE(temDestino) << "coluna do pacote sem destino: " << i.key().toStdString();
    }
}

TEST_F(CamposConfigTest, EveryColumnIsLoadedAndTheLayoutWindowSavesItsOwn)
{
    const QVariantList valores = distintos();
    // Distinct values make a column read from the wrong place show up as a mismatch.
    poe(valores);

    // Loading reads every column.
    ConfPabx logica{banco, erros, config, pasta.path()};
    DadosConfPabx d;
    ASSERT_TRUE(logica.carrega(&d));
    Layout ativo;
    ASSERT_TRUE(CarregaConfig(banco, &ativo).ok());
    // The layout read by CarregaConfig must equal the one ConfPabx filled in.
    EXPECT_EQ(ativo, d.layout);
    for (int i = 0; i < valores.size(); ++i)
        EXPECT_EQ(CamposConfig::valor(d, nome(i)), valores.at(i)) << nome(i).toStdString();

    // Saving writes the columns of the window's steps and only those.
    poe(padroes());
    ASSERT_TRUE(logica.grava(d));
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    const QVariantList gravados = linha();
    const QVariantList antes = padroes();
    for (int i = 0; i < valores.size(); ++i) {
        // Columns with passo 0 keep their default after grava; all others take the loaded distinct
        // value.
        const bool daJanela = ColunasConfig::colunas().at(i).passo > 0;
        EXPECT_EQ(gravados.at(i), daJanela ? valores.at(i) : antes.at(i)) << nome(i).toStdString();
    }
}

TEST_F(CamposConfigTest, APackageWritesTheColumnsItCarriesAndNoOther)
{
    QHash<QString, int> numeros;
    int proximo = 1;
    // Integer columns get a number per package name, handed out 1, 2, 3 in the order first asked
    // with repeats reusing theirs; text columns get "X" plus the name.
    const PacotePabx p = PacoteDeColunas(
        [&](const char* n) {
            const QString k = QString::fromLatin1(n);
            if (!numeros.contains(k))
                numeros.insert(k, proximo++);
            return numeros.value(k);
        },
        [](const char* n) { return QStringLiteral("X") + QString::fromLatin1(n); });
    ASSERT_TRUE(EscrevePacotePabx(pasta.filePath(QStringLiteral("config.dbf")), p).ok());

    const QVariantList antes = distintos();
    poe(antes);
    // The load reads config.dbf from the temporary folder and must show no message.
    ASSERT_TRUE(CargaPabx(banco, erros, pasta.path()));
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    const QVariantList depois = linha();
    for (int i = 0; i < depois.size(); ++i) {
        const ColunasConfig::Coluna& c = ColunasConfig::colunas().at(i);
        QVariant esperado = antes.at(i);
        if (c.pacote) {
            const QString pc = QString::fromLatin1(c.pacote);
            if (pc == QLatin1String("DURFORM"))
                esperado = -1; // any non-zero mark is stored as -1
            else
                esperado = c.tipo == 'I' ? QVariant(numeros.value(pc)) : QVariant(QStringLiteral("X") + pc);
        }
        // Columns the package does not carry keep their distinct values.
        EXPECT_EQ(depois.at(i), esperado) << c.nome;
    }
}

} // namespace
