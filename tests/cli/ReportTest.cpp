#include "support/RodaCli.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Saida = quelta::teste::SaidaCli;

// A server without a screen: no X, no Wayland.
Saida roda(const QString& programa, const QStringList& argumentos)
{
    return quelta::teste::rodaCli(argumentos, {},
                          quelta::teste::ambienteSem({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QUELTA_HOME"}),
                          programa);
}

Saida cli(const QStringList& argumentos)
{
    return roda(QStringLiteral(QUELTA_CLI_PATH), argumentos);
}

} // namespace

class ReportVerbTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        raiz = new QTemporaryDir;
        home = raiz->filePath(QStringLiteral("demo"));
        ASSERT_EQ(cli({QStringLiteral("init"), QStringLiteral("--home"), home, QStringLiteral("--demo")}).codigo, 0);
        ASSERT_EQ(cli({QStringLiteral("feed"), QStringLiteral("--home"), home, home + QStringLiteral("/DEMO.BIL")}).codigo, 0);
    }
    static void TearDownTestSuite() { delete raiz; }

    static Saida relatorio(const QString& nome, const QString& saida, const QStringList& valores = {})
    {
        QStringList args{QStringLiteral("report"), QStringLiteral("--home"), home, nome};
        for (const QString& v : valores)
            args << QStringLiteral("--set") << v;
        args << QStringLiteral("--out") << saida;
        return cli(args);
    }

    static QString textoPdf(const QString& pdf)
    {
        const Saida s = roda(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_EQ(s.codigo, 0) << "pdftotext is installed by scripts/bootstrap: " << s.err.toStdString();
        return s.out;
    }

    static inline QTemporaryDir* raiz = nullptr;
    static inline QString home;
};

TEST_F(ReportVerbTest, PdfSemTelaComTextoTotaisEPaginas)
{
    const QString pdf = raiz->filePath(QStringLiteral("det.pdf"));
    const Saida s = relatorio(QStringLiteral("rp_saida_det_ramal"), pdf,
                              {QStringLiteral("PeriodoI=01/11/2026"), QStringLiteral("PeriodoF=30/11/2026"),
                               QStringLiteral("Titulo=D'Ávila & Filhos")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.err.isEmpty()) << s.err.toStdString();
    const QString texto = textoPdf(pdf);
    for (const char* esperado : {"D'Ávila & Filhos", "Chamadas de Saída - Detalhado por Ramal",
                                 "Período: 01/11/2026 a 30/11/2026", "Total geral", "Página 1 de"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    const Saida info = roda(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.out.contains(QStringLiteral("Page size:       595 x 842 pts (A4)"))) << info.out.toStdString();
}

TEST_F(ReportVerbTest, RtfECsvPelaExtensaoDoArquivo)
{
    const QString rtf = raiz->filePath(QStringLiteral("setores.rtf"));
    ASSERT_EQ(relatorio(QStringLiteral("rp_saida_res_setor"), rtf).codigo, 0);
    const Saida texto = roda(QStringLiteral("unrtf"), {QStringLiteral("--text"), rtf});
    ASSERT_EQ(texto.codigo, 0);
    EXPECT_TRUE(texto.out.contains(QStringLiteral("Total geral")));

    const QString csv = raiz->filePath(QStringLiteral("setores.csv"));
    ASSERT_EQ(relatorio(QStringLiteral("rp_saida_res_setor.rpt"), csv).codigo, 0);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString conteudo = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(conteudo.contains(QStringLiteral("Setor;Nome;Chamadas;Duração;Custo R$;% do custo;")));
    EXPECT_TRUE(conteudo.contains(QStringLiteral("Total geral;")));
}

TEST_F(ReportVerbTest, ErrosDeUsoEDeRelatorio)
{
    const QString saida = raiz->filePath(QStringLiteral("nada.pdf"));
    const struct
    {
        QStringList args;
        int codigo;
        const char* erro;
    } casos[] = {
        {{QStringLiteral("report"), QStringLiteral("--home"), home, QStringLiteral("rp_nao_existe"), QStringLiteral("--out"), saida},
         1, "O relatório não exite. Avise responsavel pelo sistema."},
        {{QStringLiteral("report"), QStringLiteral("--home"), home, QStringLiteral("rp_cadSetor"), QStringLiteral("--set"),
          QStringLiteral("SetorIni=abc"), QStringLiteral("--out"), saida},
         1, "Valor inválido para SetorIni: abc"},
        {{QStringLiteral("report"), QStringLiteral("--home"), home, QStringLiteral("../../etc/passwd"), QStringLiteral("--out"), saida},
         2, "nome de relatório inválido"},
        {{QStringLiteral("report"), QStringLiteral("--home"), home, QStringLiteral("rp_cadSetor"), QStringLiteral("--out"),
          raiz->filePath(QStringLiteral("x.doc"))},
         2, "formato de saída desconhecido"},
        {{QStringLiteral("report"), QStringLiteral("--home"), home, QStringLiteral("rp_cadSetor")}, 2, "--out exige"},
        {{QStringLiteral("report"), QStringLiteral("--home"), home, QStringLiteral("rp_cadSetor"), QStringLiteral("--set"),
          QStringLiteral("semigual"), QStringLiteral("--out"), saida},
         2, "--set exige Nome=Valor"},
    };
    for (const auto& c : casos) {
        const Saida s = cli(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << c.erro << "\n" << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.erro))) << s.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(saida));

    // A value the report does not use is most likely a typo.
    const Saida aviso = relatorio(QStringLiteral("rp_cadSetor"), raiz->filePath(QStringLiteral("s.csv")),
                                  {QStringLiteral("SetoIni=10")});
    EXPECT_EQ(aviso.codigo, 0);
    EXPECT_TRUE(aviso.err.contains(QStringLiteral("aviso: o relatório rp_cadSetor não usa o valor SetoIni.")));
}
