/*
 * Tests importing dBase files into the database tables: recognising which kind of data a file
 * holds, listing the files of a folder, counting imported, duplicate and invalid rows, keeping to
 * a date range and reading the older product's layouts. The `PastaUtilitarios` fixture supplies
 * the database, the SQL helpers and the message list; `SetUp` installs the template files into a
 * temporary source folder. Each test fills a `PedidoImportacao` with that folder and one file name
 * per `Tipo` slot, then calls `ImportaDados::importa`. It then reads the per-kind
 * `ContagemImportacao` array, the last message and the resulting table rows.
 */
#include "utilities/ImportaDados.h"
#include "data/Dbase.h"
#include "utilities/PastaUtilitarios.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace quelta;
using namespace quelta::backup;
using quelta::teste::PastaUtilitarios;

namespace {

// A dBase file with these columns and rows, in `pasta`.
void criaArquivo(const QString& pasta, const QString& nome, const QList<CampoDbase>& campos,
                 const QList<QVariantList>& linhas)
{
    // A fatal assertion inside this void helper returns only from the helper, so the calling test
    // keeps running after a failed create or append.
    TabelaDbase t;
    ASSERT_TRUE(TabelaDbase::cria(QDir(pasta).filePath(nome), campos, &t).ok());
    for (const QVariantList& l : linhas)
        ASSERT_TRUE(t.acrescenta(l).ok());
}

// The older product's call file: 20 columns, RAMAL first and CUSTO sixth.
QList<CampoDbase> camposChamadaAntiga()
{
    // The twelve named columns come first, in the order the older file uses, with RAMAL first and
    // CUSTO sixth.
    QList<CampoDbase> c = {{QStringLiteral("RAMAL"), 'N', 5, 0},   {QStringLiteral("TELEFONE"), 'C', 15, 0},
                           {QStringLiteral("DATA"), 'D', 8, 0},    {QStringLiteral("HORA"), 'C', 4, 0},
                           {QStringLiteral("DURACAO"), 'N', 6, 0}, {QStringLiteral("CUSTO"), 'N', 12, 4},
                           {QStringLiteral("SETOR"), 'N', 5, 0},   {QStringLiteral("TRONCO"), 'N', 3, 0},
                           {QStringLiteral("NOME"), 'C', 30, 0},   {QStringLiteral("ATENDIDA"), 'C', 1, 0},
                           {QStringLiteral("NUML"), 'N', 4, 0},    {QStringLiteral("TIPO"), 'C', 5, 0}};
    // Pads the list to 20 columns: after the 12 named ones it adds EXTRA12 through EXTRA19.
    for (int i = c.size(); i < 20; ++i)
        c << CampoDbase{QStringLiteral("EXTRA%1").arg(i), 'C', 5, 0};
    return c;
}

// The older product's department file: 22 columns, ITAXA last, flags as letters.
QList<CampoDbase> camposSetorAntigo()
{
    QList<CampoDbase> c = {{QStringLiteral("SETOR"), 'N', 5, 0}, {QStringLiteral("NOME"), 'C', 30, 0}};
    const char* const outros[] = {"CTAXA",    "CVAL_MIN", "CDUR_MIN", "CELULAR",  "LTAXA",
                                  "LVAL_MIN", "LDUR_MIN", "LOCAL",    "DTAXA",    "DVAL_MIN",
                                  "DDUR_MIN", "DDD",      "RTAXA",    "RVAL_MIN", "RDUR_MIN",
                                  "REGIONAL", "IVAL_MIN", "IDUR_MIN", "DDI"};
    for (const char* n : outros) {
        const QString nome = QString::fromLatin1(n);
        // The five flag columns are one-character text fields and the other fourteen are numeric,
        // which makes 2 + 19 + 1 = 22 columns with ITAXA.
        const bool flag = nome == QLatin1String("CELULAR") || nome == QLatin1String("LOCAL") ||
                          nome == QLatin1String("DDD") || nome == QLatin1String("REGIONAL") ||
                          nome == QLatin1String("DDI");
        c << (flag ? CampoDbase{nome, 'C', 1, 0} : CampoDbase{nome, 'N', 10, 2});
    }
    c << CampoDbase{QStringLiteral("ITAXA"), 'N', 10, 2};
    return c;
}

class ImportaDadosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test if the utilities folder could not be prepared, showing its last message.
        ASSERT_TRUE(p.ok) << p.mensagens.ultima().texto.toStdString();
        origem = fonte.path();
        // The templates written here are the four BK*.DBF files that the listing at the end of the
        // first test expects.
        ASSERT_TRUE(instalaModelos(origem).ok());
    }

    PastaUtilitarios p;
    QTemporaryDir fonte;
    QString origem;
};

TEST_F(ImportaDadosTest, AFileOfTheWrongKindIsRefusedWithItsMessage)
{
    // A file with a single CODIGO column matches no kind, so every check against it is refused.
    criaArquivo(origem, QStringLiteral("OUTRO.DBF"), {{QStringLiteral("CODIGO"), 'N', 5, 0}}, {});
    const struct
    {
        const char* arquivo;
        Tipo tipo;
        bool aceito;
        const char* mensagem;
    } casos[] = {
        {"BKRAMAL.DBF", Tipo::Saida, false, "Este arquivo não é de Chamadas. Verifique !"},
        {"OUTRO.DBF", Tipo::Entrada, false, "Este arquivo não é de Chamada de Entrada. Verifique !"},
        {"BKRAMAL.DBF", Tipo::Setores, false, "Este arquivo não é de Setores. Verifique !"},
        {"BKSAIDA.DBF", Tipo::Ramais, false, "Este arquivo não é de Ramais. Verifique !"},
        {"NADA.DBF", Tipo::Ramais, false, "Este arquivo não é de Ramais. Verifique !"},
        {"BKSAIDA.DBF", Tipo::Entrada, true, ""},
        {"bksetor.dbf", Tipo::Setores, true, ""},
    };
    // Each case checks whether the file is accepted for the kind; refused cases also check the
    // kind's message. NADA.DBF does not exist and is refused, while the lower-case "bksetor.dbf"
    // is still accepted.
    for (const auto& c : casos) {
        EXPECT_EQ(ImportaDados::tipoValido(origem, QString::fromLatin1(c.arquivo), c.tipo), c.aceito)
            << c.arquivo;
        if (!c.aceito) {
            EXPECT_EQ(ImportaDados::mensagemTipoErrado(c.tipo), QString::fromUtf8(c.mensagem)) << c.arquivo;
        }
    }
    // The listing is expected in name order, and the created file is listed with a lower-case
    // extension.
    EXPECT_EQ(ImportaDados::arquivos(origem),
              (QStringList{QStringLiteral("BKENTRAD.DBF"), QStringLiteral("BKRAMAL.DBF"),
                           QStringLiteral("BKSAIDA.DBF"), QStringLiteral("BKSETOR.DBF"),
                           QStringLiteral("OUTRO.dbf")}));
}

TEST_F(ImportaDadosTest, ExistingExtensionsAreSkippedAndCounted)
{
    // Extension 2040 already exists, so the file's 2040 row must count as a duplicate key.
    p.sql(QStringLiteral(
        "INSERT INTO tarrams (RAMAL, NOME, SETOR, SIGILO, RAM_TAXA) VALUES (2040, 'ANA', 10, 0, 0)"));
    // The column names use mixed case and larger widths than the table, yet they are still
    // matched. The five rows give 2040 (already stored), 2050 (new), 2050 again (repeated inside
    // the file), a null extension (invalid) and 2060 (new), so 2 are imported, 2 are duplicates
    // and 1 is invalid.
    criaArquivo(origem, QStringLiteral("RAMAIS.DBF"),
                {{QStringLiteral("Ramal"), 'N', 11, 0},
                 {QStringLiteral("nome"), 'C', 80, 0},
                 {QStringLiteral("sigilo"), 'N', 11, 0},
                 {QStringLiteral("ram_taxa"), 'N', 19, 6},
                 {QStringLiteral("setor"), 'N', 11, 0}},
                {{2040, QStringLiteral("OUTRA"), 1, 9.0, 20},
                 {2050, QStringLiteral("CAIO"), 0, 0.5, 10},
                 {2050, QStringLiteral("CAIO DE NOVO"), 0, 0.5, 10},
                 {QVariant(), QStringLiteral("SEM NÚMERO"), 0, 0.0, 10},
                 {2060, QStringLiteral("DIA"), 0, 0.0, 10}});
    ImportaDados imp(*p.ambiente);
    PedidoImportacao pi;
    pi.pasta = origem;
    pi.arquivos[size_t(Tipo::Ramais)] = QStringLiteral("RAMAIS.DBF");
    std::array<ContagemImportacao, 4> c;
    ASSERT_TRUE(imp.importa(pi, p.mensagens, &c));
    const ContagemImportacao& r = c[size_t(Tipo::Ramais)];
    EXPECT_EQ(r.importadas, 2);
    EXPECT_EQ(r.duplicadas, 2);
    EXPECT_EQ(r.invalidas, 1);
    // The summary adds the two skip counts: 2 + 1 = 3 ignored.
    EXPECT_EQ(p.mensagens.ultima().texto,
              QStringLiteral("Termino normal de importação\n\nArquivo Ramais (RAMAIS.DBF): 2 importado(s), "
                             "3 ignorado(s) (2 com chave já cadastrada, 1 com valor inválido)"));
    // The stored rows keep the earlier names, ANA and the first CAIO, so duplicates never
    // overwrite.
    EXPECT_EQ(p.linhas(QStringLiteral("SELECT RAMAL, NOME, SETOR FROM tarrams ORDER BY RAMAL")),
              (QStringList{QStringLiteral("2040|ANA|10"), QStringLiteral("2050|CAIO|10"),
                           QStringLiteral("2060|DIA|10")}));
}

TEST_F(ImportaDadosTest, OlderProductFilesWithTheirDateRangeAndFlags)
{
    const QDate d1(2024, 5, 2), d2(2024, 5, 3), d3(2024, 5, 6);
    // Row by row: in range; in range; extension 0; a five-letter call class; and a date after the
    // end of the range.
    criaArquivo(origem, QStringLiteral("CHAMADAS.DBF"), camposChamadaAntiga(),
                {{2040, QStringLiteral("33334444"), d1, QStringLiteral("0900"), 30, 0.1234, 10, 1,
                  QStringLiteral("LOCAL"), QStringLiteral("S"), 4850, QStringLiteral("1")},
                 {2040, QStringLiteral("33334445"), d2, QStringLiteral("0901"), 31, 1.5, 10, 1,
                  QStringLiteral("LOCAL"), QStringLiteral("S"), 4850, QStringLiteral("1")},
                 {0, QStringLiteral("33334446"), d2, QStringLiteral("0902"), 32, 1.5, 10, 1,
                  QStringLiteral("X"), QStringLiteral("S"), 4850, QStringLiteral("1")},
                 {2041, QStringLiteral("33334447"), d2, QStringLiteral("0903"), 33, 1.5, 10, 1,
                  QStringLiteral("X"), QStringLiteral("S"), 4850, QStringLiteral("LONGO")},
                 {2040, QStringLiteral("33334448"), d3, QStringLiteral("0904"), 34, 1.5, 10, 1,
                  QStringLiteral("LOCAL"), QStringLiteral("S"), 4850, QStringLiteral("1")}});
    QVariantList setor = {77, QStringLiteral("VENDAS")};
    // CTAXA .. DDI (19 columns) then ITAXA: flags as letters, the older way.
    const QVariantList resto = {1.5,
                                0.0,
                                0,
                                QStringLiteral("S"),
                                0.0,
                                0.0,
                                0,
                                QStringLiteral("N"),
                                0.0,
                                0.0,
                                0,
                                QStringLiteral("T"),
                                0.0,
                                0.0,
                                0,
                                QStringLiteral("F"),
                                0.0,
                                0,
                                QStringLiteral("1"),
                                2.25};
    setor << resto;
    criaArquivo(origem, QStringLiteral("SETORES.DBF"), camposSetorAntigo(), {setor});
    ASSERT_TRUE(ImportaDados::tipoValido(origem, QStringLiteral("CHAMADAS.DBF"), Tipo::Saida));
    ASSERT_TRUE(ImportaDados::tipoValido(origem, QStringLiteral("SETORES.DBF"), Tipo::Setores));

    QList<QDate> datas;
    ASSERT_TRUE(ImportaDados::datas(origem, QStringLiteral("CHAMADAS.DBF"), &datas).ok());
    // Three rows share d2, yet it is listed once, and the dates come back in order.
    EXPECT_EQ(datas, (QList<QDate>{d1, d2, d3})) << "an extension 0 is not a call";

    // An existing call on another date is removed by `apagaAntes`, so only the imported rows
    // remain.
    p.chamada("chamsai", 1, QDate(2020, 1, 1), QStringLiteral("0000"));
    ImportaDados imp(*p.ambiente);
    PedidoImportacao pi;
    pi.pasta = origem;
    pi.arquivos[size_t(Tipo::Saida)] = QStringLiteral("CHAMADAS.DBF");
    pi.arquivos[size_t(Tipo::Setores)] = QStringLiteral("SETORES.DBF");
    // The date range and the delete flag at index 0 apply to the call file, whose counts are read
    // from `c[0]` below.
    pi.inicio[0] = d1;
    pi.fim[0] = d2;
    pi.apagaAntes[0] = true;
    std::array<ContagemImportacao, 4> c;
    ASSERT_TRUE(imp.importa(pi, p.mensagens, &c));
    // Of the five rows, the two in range are imported, the five-letter class is counted invalid,
    // and the extension-0 row and the out-of-range row appear in neither count.
    EXPECT_EQ(c[0].importadas, 2);
    EXPECT_EQ(c[0].invalidas, 1) << "a call class of five letters";
    EXPECT_EQ(c[size_t(Tipo::Setores)].importadas, 1);
    // The table was emptied first, in the same transaction.
    EXPECT_EQ(p.linhas(QStringLiteral("SELECT RAMAL, HORA, DURACAO FROM chamsai ORDER BY HORA")),
              (QStringList{QStringLiteral("2040|0900|30"), QStringLiteral("2040|0901|31")}));
    // The letters S, T and "1" become 1, while N and F become 0, so CELULAR, LOCAL, DDD, REGIONAL
    // and DDI read 1|0|1|0|1.
    EXPECT_EQ(
        p.linhas(QStringLiteral("SELECT CELULAR, LOCAL, DDD, REGIONAL, DDI FROM tarsetor WHERE SETOR = 77")),
        QStringList{QStringLiteral("1|0|1|0|1")});
}

TEST_F(ImportaDadosTest, NothingChosenAndAnUnreadableFile)
{
    ImportaDados imp(*p.ambiente);
    PedidoImportacao pi;
    pi.pasta = origem;
    std::array<ContagemImportacao, 4> c;
    // With no file chosen in any slot, `importa` returns false and leaves this message.
    EXPECT_FALSE(imp.importa(pi, p.mensagens, &c));
    EXPECT_EQ(p.mensagens.ultima().texto, QStringLiteral("Informar ao menos um arquivo para importação"));

    QFile lixo(QDir(origem).filePath(QStringLiteral("LIXO.DBF")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    // Text that is not dBase makes that file fail on its own, while the import still returns true.
    lixo.write("isto não é dBase");
    lixo.close();
    pi.arquivos[size_t(Tipo::Ramais)] = QStringLiteral("LIXO.DBF");
    pi.arquivos[size_t(Tipo::Setores)] = QStringLiteral("BKSETOR.DBF");
    // The setor template is imported even though the ramais file fails, and the summary reports
    // the failed file as not imported.
    ASSERT_TRUE(imp.importa(pi, p.mensagens, &c));
    EXPECT_FALSE(c[size_t(Tipo::Ramais)].erro.isEmpty());
    EXPECT_TRUE(c[size_t(Tipo::Setores)].erro.isEmpty());
    EXPECT_TRUE(p.mensagens.ultima().texto.startsWith(QStringLiteral("Termino normal de importação")));
    EXPECT_TRUE(
        p.mensagens.ultima().texto.contains(QStringLiteral("Arquivo Ramais (LIXO.DBF): não importado")));
}

} // namespace
