/*
 * Exercises ConsultaGenerica, which runs a PedidoConsulta, a request holding a title, SQL and
 * target fields, through Banco and reports empty results and query failures through RelatorErros
 * into recorded messages. Its static confere matches a cell against typed text in one of three
 * modes, and procura walks a column with it, keeping where the last hit was so that the next
 * search can go on from there. The fixture seeds small tables so that the program's stock requests
 * return known rows.
 */
#include "data/ConsultaGenerica.h"
#include "data/TrataErro.h"
#include "support/BancoTeste.h"
#include "support/MensagensGravadas.h"

using namespace quelta;
using namespace Qt::Literals::StringLiterals;
using quelta::teste::MensagensGravadas;
using Modo = ConsultaGenerica::Modo;

namespace {

class ConsultaGenericaTest : public teste::BancoTeste
{
protected:
    // The rows are added only after the base SetUp, which gives the fresh database its schema.
    void SetUp() override
    {
        BancoTeste::SetUp();
        sql(QStringLiteral("INSERT INTO tarnoml (NUML, NOME, UF) VALUES (1, 'SAO PAULO', 'SP'), "
                           "(2, 'SANTOS', 'SP'), (3, 'CAMPINAS', 'SP')"));
        sql(QStringLiteral("INSERT INTO tarsetor (SETOR, NOME) VALUES (10, 'Vendas'), (20, 'Compras')"));
        // Extension 2041 names setor 77, which tarsetor lacks, so the Ramais join leaves it out.
        sql(QStringLiteral("INSERT INTO tarrams (RAMAL, NOME, SETOR) VALUES (2040, 'Recepção', 10), "
                           "(2041, 'Sem setor', 77)"));
        sql(QStringLiteral("INSERT INTO tarlinha VALUES ('MATRIZ', '1130001000', '1', '1')"));
        // The 0800 row names NUML 99, which tarnoml lacks, so Especiais returns only the 102 row.
        sql(QStringLiteral("INSERT INTO tarespc (TELEFONE, DESCRICAO, VALOR, NUML, COBRANCA, BUSCA) VALUES "
                           "('102', 'AUXILIO', 1.5, 1, 'C', 1), ('0800', 'GRATUITO', 0, 99, 'C', 2)"));
    }

    // Members are built in the order they are declared, so erros is given a constructed mensagens
    // and logica a constructed erros, after the base class has made banco.
    MensagensGravadas mensagens;
    RelatorErros erros{mensagens, QString()};
    ConsultaGenerica logica{banco, erros};
};

TEST_F(ConsultaGenericaTest, TheRequestsOfTheProgramRunWithTheirHeaders)
{
    const struct
    {
        PedidoConsulta pedido;
        QStringList cabecalho;
        int linhas;
    } casos[] = {
        {Consultas::Locais(QStringLiteral("frmTARESLR"), QStringLiteral("txtCodLocal"),
                           QStringLiteral("txtDescLocal")),
         {QStringLiteral("Codigo"), QStringLiteral("Nome da Cidade"), QStringLiteral("Estado")},
         3},
        {Consultas::Setores(QStringLiteral("x"), QStringLiteral("a")),
         {QStringLiteral("Codigo"), QStringLiteral("Descrição do Setor")},
         2},
        // The extension of an unknown department is left out by the join.
        {Consultas::Ramais(QStringLiteral("x"), QStringLiteral("a")),
         {QStringLiteral("Codigo Ramal"), QStringLiteral("Descrição do Ramal"),
          QStringLiteral("Codigo Setor"), QStringLiteral("Descrição do Setor")},
         1},
        {Consultas::Linhas(QStringLiteral("x"), QStringLiteral("a")),
         {QStringLiteral("Assinante"), QStringLiteral("No Linha"), QStringLiteral("No IDC"),
          QStringLiteral("No PABX")},
         1},
        {Consultas::Especiais(QStringLiteral("x"), QStringLiteral("a")),
         {QStringLiteral("Telefone"), QStringLiteral("Descrição"), QStringLiteral("Cod Local"),
          QStringLiteral("Descrição Local")},
         1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido.titulo.toStdString());
        // Each abre replaces the records of the previous request.
        ASSERT_TRUE(logica.abre(c.pedido));
        EXPECT_EQ(logica.registros().campos(), c.cabecalho);
        EXPECT_EQ(logica.registros().contagem(), c.linhas);
    }
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    // The records are still those of the last request, Especiais, whose first cell is the
    // telephone 102.
    EXPECT_EQ(logica.registros().valor(0, 0).toString(), QStringLiteral("102"));
}

TEST_F(ConsultaGenericaTest, CaptionTargetsAndLabelOfARequest)
{
    const PedidoConsulta p = Consultas::Locais(QStringLiteral("frmTARESPC"), QStringLiteral("txtCodLocal"),
                                               QStringLiteral("TxtDescLocal"));
    // legenda puts "Demonstrativo da Tabela de -  " (with two spaces) before the title.
    EXPECT_EQ(ConsultaGenerica::legenda(p.titulo), QStringLiteral("Demonstrativo da Tabela de -  Locais"));
    // The error label is the form name, " - Consulta " and the title.
    EXPECT_EQ(p.rotuloErro(), QStringLiteral("frmTARESPC - Consulta Locais"));
    EXPECT_EQ(p.coluna1, 0);
    EXPECT_EQ(p.alvo2, QStringLiteral("TxtDescLocal"));
    EXPECT_EQ(p.coluna2, 1);
}

TEST_F(ConsultaGenericaTest, NothingFoundAndAFailingQueryAreTold)
{
    sql(QStringLiteral("DELETE FROM tarsetor"));
    // An empty result makes abre fail and shows one error message.
    EXPECT_FALSE(logica.abre(Consultas::Setores(QStringLiteral("frmTARSETOR1"), QStringLiteral("txtSetor"))));
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Não há registro(s) para esta pesquisa."));
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);

    PedidoConsulta errado = Consultas::Locais(QStringLiteral("frmTARESBR"), QStringLiteral("a"), QString());
    // The SQL is swapped for a failing one; the report then ends with the request's own label.
    errado.sql = QStringLiteral("SELECT nada FROM tabela_inexistente");
    EXPECT_FALSE(logica.abre(errado));
    EXPECT_TRUE(mensagens.ultima().texto.endsWith(QStringLiteral("\rfrmTARESBR - Consulta Locais\r")));
}

// Igual needs the whole cell, Inicio a prefix and QualquerParte any substring, each ignoring case
// and accents; empty text matches only an empty cell in Igual.
TEST_F(ConsultaGenericaTest, PatternsIgnoreCaseAndAccentsAndTakeTheTextLiterally)
{
    const struct
    {
        const char* celula;
        const char* texto;
        Modo modo;
        bool confere;
    } casos[] = {
        {"SAO PAULO", "SAO PAULO", Modo::Igual, true},
        {"SAO PAULO", "SAO", Modo::Igual, false},
        {"SAO PAULO", "SAO", Modo::Inicio, true},
        {"SAO PAULO", "PAULO", Modo::Inicio, false},
        {"SAO PAULO", "PAULO", Modo::QualquerParte, true},
        {"Recepção", "RECEPÇÃO", Modo::Igual, true},
        {"Recepção", "CEP", Modo::QualquerParte, true},
        {"SÃO PAULO", "SAO", Modo::Inicio, true},
        {"SAO PAULO", "SÃO PAULO", Modo::Igual, true},
        {"SÃO PAULO", "SAU", Modo::Inicio, false},
        // Characters that are wildcards elsewhere are plain text here.
        {"AB", "A*", Modo::Inicio, false},
        {"A*B", "A*", Modo::Inicio, true},
        {"A1", "A#", Modo::Igual, false},
        {"100%", "0%", Modo::QualquerParte, true},
        {"", "", Modo::Igual, true},
        {"X", "", Modo::Igual, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConsultaGenerica::confere(QString::fromUtf8(c.celula), QString::fromUtf8(c.texto), c.modo),
                  c.confere)
            << c.celula << " / " << c.texto << " / " << int(c.modo);
}

// With the rows SANTOS, SAO PAULO, CAMPINAS, SAO CARLOS and SAO VICENTE, searching for the prefix
// SAO hits rows 1, 3 and 4 in turn; the next search runs past the end, returns -1 and shows a
// message naming the column.
TEST_F(ConsultaGenericaTest, NextOccurrenceGoesDownAndStartsOverAfterAMiss)
{
    const QStringList coluna = {u"SANTOS"_s, u"SAO PAULO"_s, u"CAMPINAS"_s, u"SAO CARLOS"_s,
                                u"SAO VICENTE"_s};
    auto celula = [&](int l) { return coluna.at(l); };
    const auto procura = [&](bool proxima) {
        return logica.procura(int(coluna.size()), celula, QStringLiteral("SAO"), Modo::Inicio, proxima,
                              QStringLiteral("Nome da Cidade"));
    };

    EXPECT_EQ(procura(false), 1);
    EXPECT_EQ(procura(false), 1); // without the tick every search starts at the top
    EXPECT_EQ(procura(true), 3);
    EXPECT_EQ(procura(true), 4);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());

    EXPECT_EQ(procura(true), -1);
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultima().texto, QStringLiteral("Texto não encontrado em Nome da Cidade"));
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
    // After a miss the next search begins at the first row again.
    EXPECT_EQ(procura(true), 1);

    // Igual needs the whole cell, and no row is exactly SAO, so the result is -1.
    EXPECT_EQ(logica.procura(int(coluna.size()), celula, QStringLiteral("SAO"), Modo::Igual, false,
                             QStringLiteral("Nome da Cidade")),
              -1);
}

} // namespace
