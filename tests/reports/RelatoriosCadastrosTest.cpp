/*
 * Checks the register reports for extensions, lines, users and departments against selections
 * written separately. It also checks how the secret flag is printed and that stored passwords
 * never reach CSV output. The fixture adds six users to the shared database. coluna runs a report
 * through faixas and keeps one cell's text per detail row, while colunaSql keeps the first column
 * of a query, so each case compares two ordered lists.
 */
#include "reports/RelatorioTeste.h"
#include "reports/SaidasArquivo.h"

#include <QBuffer>

using namespace quelta;
using namespace quelta::relatorios;
using quelta::teste::RelatorioTeste;

namespace {

// One report run: the definition name, the named values passed to prepara, and the query whose
// rows it must match.
struct CasoCadastro
{
    const char* relatorio;
    QHash<QString, QString> valores;
    const char* esperadoSql; // the first column of each row, selected apart
};

} // namespace

class RelatoriosCadastrosTest : public RelatorioTeste
{
protected:
    void SetUp() override
    {
        RelatorioTeste::SetUp();
        // Every user gets the same password-hash-shaped SENHA, so the CSV test can search for
        // recognizable parts of it.
        for (const char* nome : {"ANA", "BRUNO", "MARIA", "MARCOS", "NATALIA", "ZECA"})
            sql(QStringLiteral("INSERT INTO tarusua (NOME, SENHA, direitos, encerra_sistema, coletor, visualiza)"
                               " VALUES (?, ?, 1, 'S', 'N', 'S')"),
                {QString::fromLatin1(nome), QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$SEGREDO")});
    }

    // The texts of column `coluna` of every detail row.
    QStringList coluna(const QString& relatorio, const QHash<QString, QString>& valores, int coluna,
                       std::unique_ptr<Execucao>* guarda = nullptr)
    {
        // Filled by faixas, so textoCelula can still read the bands after they are collected.
        std::unique_ptr<Execucao> e;
        const QList<Faixa> lista = faixas(relatorio, valores, &e);
        QStringList textos;
        for (const Faixa& f : lista)
            if (f.tipo == Faixa::Tipo::Detalhe)
                textos << e->textoCelula(f, coluna);
        if (guarda)
            *guarda = std::move(e);
        return textos;
    }

    QStringList colunaSql(const QString& texto)
    {
        // A failing query is reported and gives an empty list, which then fails the comparison.
        Registros r;
        EXPECT_TRUE(banco.consulta(texto, {}, &r).ok()) << texto.toStdString();
        QStringList textos;
        for (int i = 0; i < r.contagem(); ++i)
            textos << r.valor(i, 0).toString();
        return textos;
    }
};

// Each register report's rows under its filters, against the same selection
// written apart; an end bound takes the names and numbers that begin with it.
TEST_F(RelatoriosCadastrosTest, FaixasDosCadastrosConferemComConsultaIndependente)
{
    // The first case yields 2011, 2020 and 2021: 2010 is below RamalIni and 2099 has no tarrams
    // row. With B to M, users yield BRUNO, MARCOS and MARIA, while ANA sorts before B and NATALIA
    // and ZECA after M. Department 20 alone yields one row per call class, in fixed order.
    const QList<CasoCadastro> casos = {
        {"rp_cadRamal",
         {{QStringLiteral("SetorIni"), QStringLiteral("20")},
          {QStringLiteral("SetorFim"), QStringLiteral("30")},
          {QStringLiteral("RamalIni"), QStringLiteral("2011")},
          {QStringLiteral("RamalFim"), QStringLiteral("2099")}},
         "SELECT RAMAL FROM tarrams WHERE SETOR BETWEEN 20 AND 30 AND RAMAL BETWEEN 2011 AND 2099 ORDER BY SETOR, RAMAL"},
        {"rp_cadRamal", {}, "SELECT RAMAL FROM tarrams ORDER BY SETOR, RAMAL"},
        {"rp_cadLinha",
         {{QStringLiteral("LinhaIni"), QStringLiteral("1131450002")},
          {QStringLiteral("LinhaFim"), QStringLiteral("1131450003")}},
         "SELECT ASSINANTE FROM tarlinha WHERE LINHA IN ('1131450002', '1131450003') ORDER BY ASSINANTE"},
        {"rp_cadUsuario",
         {{QStringLiteral("UsuarioIni"), QStringLiteral("B")}, {QStringLiteral("UsuarioFim"), QStringLiteral("M")}},
         "SELECT NOME FROM tarusua WHERE NOME IN ('BRUNO', 'MARCOS', 'MARIA') ORDER BY NOME"},
        {"rp_cadUsuario", {}, "SELECT NOME FROM tarusua ORDER BY NOME"},
        {"rp_cadSetor",
         {{QStringLiteral("SetorIni"), QStringLiteral("20")}, {QStringLiteral("SetorFim"), QStringLiteral("20")}},
         "SELECT 'Celular' UNION ALL SELECT 'Local' UNION ALL SELECT 'DDD' UNION ALL SELECT 'Regional'"
         " UNION ALL SELECT 'DDI'"},
    };
    for (const CasoCadastro& c : casos) {
        SCOPED_TRACE(c.relatorio);
        const QString nome = QString::fromLatin1(c.relatorio);
        // QStringList equality is ordered, so the report's row order must match the ORDER BY of
        // each query.
        EXPECT_EQ(coluna(nome, c.valores, 0), colunaSql(QString::fromLatin1(c.esperadoSql)));
    }
}

TEST_F(RelatoriosCadastrosTest, RamalSigilosoDitoPorExtensoESenhaNuncaSai)
{
    // Column 2 of the extension register holds the secret flag. 2001 has SIGILO 1 and 2002 has 0,
    // hence "Sim" then "Não".
    const QStringList sigilo = coluna(QStringLiteral("rp_cadRamal"),
                                      {{QStringLiteral("RamalIni"), QStringLiteral("2001")},
                                       {QStringLiteral("RamalFim"), QStringLiteral("2002")}},
                                      2);
    EXPECT_EQ(sigilo, (QStringList{QStringLiteral("Sim"), QStringLiteral("Não")}));

    // Neither the hash nor any part of it in the file a user may hand around.
    auto usuarios = prepara(QStringLiteral("rp_cadUsuario"), {});
    ASSERT_TRUE(usuarios);
    QByteArray csv;
    // The CSV is written to memory, so its bytes can be searched directly.
    QBuffer b(&csv);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    QString erro;
    ASSERT_TRUE(SaidasArquivo::gravaCsv(*usuarios, &b, &erro)) << erro.toStdString();
    // A known user name proves rows were written, so the absence checks below cannot pass on empty
    // output.
    EXPECT_TRUE(csv.contains("NATALIA"));
    EXPECT_FALSE(csv.contains("argon2")) << csv.constData();
    EXPECT_FALSE(csv.contains("SEGREDO"));
}
