#include "data/Banco.h"
#include "data/Esquema.h"
#include "support/LeitorPng.h"
#include "support/LeitorXlsx.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quelta;
using namespace Qt::StringLiterals;
using quelta::teste::LeitorPng;
using quelta::teste::LeitorXlsx;

namespace {

QStringList lista(std::initializer_list<const char*> textos)
{
    QStringList r;
    for (const char* t : textos)
        r << QString::fromUtf8(t);
    return r;
}

} // namespace

// A program folder whose database holds the chart fixture.
class VerboChart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        const QString dados = pasta.filePath(u"dados"_s);
        ASSERT_TRUE(QDir().mkpath(dados));
        const QString arquivo = QDir(dados).filePath(u"Bilvora.mdb"_s);
        {
            Banco banco;
            ASSERT_TRUE(banco.abre(arquivo, true).ok());
            ASSERT_TRUE(Esquema::cria(banco).ok());
            QFile f(QStringLiteral(QUELTA_SOURCE_DIR "/tests/fixtures/graficos.sql"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            ASSERT_TRUE(banco.executaScript(QString::fromUtf8(f.readAll())).ok());
        }
        QFile ini(pasta.filePath(u"bilvora.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(arquivo.toUtf8() + "\n");
    }

    struct Saida
    {
        int codigo;
        QString out, err;
    };

    // Runs the verb as on a server: no display, no platform chosen.
    Saida roda(const QStringList& argumentos)
    {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(u"DISPLAY"_s);
        ambiente.remove(u"WAYLAND_DISPLAY"_s);
        ambiente.remove(u"QT_QPA_PLATFORM"_s);
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral(QUELTA_CLI_PATH),
                QStringList{u"chart"_s, u"--home"_s, pasta.path()} + argumentos);
        EXPECT_TRUE(p.waitForStarted());
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QString arquivo(const QString& nome) const { return pasta.filePath(nome); }

    QTemporaryDir pasta;
};

TEST_F(VerboChart, WritesTheTableAsCsv)
{
    const QString csv = arquivo(u"setor.csv"_s);
    const Saida s = roda(lista({"--subject", "setor", "--measure", "custo", "--from", "01/12/2024", "--to",
                                "2024-12-11", "--out"}) +
                         QStringList{csv});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, u"Gráfico gravado: "_s + csv + u"\n"_s);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBFSetor;Nome;Custo\r\n"
                                      "10;DIRETORIA;07,63\r\n20;VENDAS;01,33\r\n30;SUPORTE;06,12\r\n"));

    // Per day and filtered: one column per day with calls, the class name once.
    const Saida t =
        roda(lista({"--subject", "tipo", "--measure", "quantidade", "--from", "01/12/2024", "--to",
                    "03/12/2024", "--per-day", "--class", "ddd", "--ramal", "2001-2002", "--out"}) +
             QStringList{csv});
    ASSERT_EQ(t.codigo, 0) << t.err.toStdString();
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              QByteArray("\xEF\xBB\xBFTipo Chamada;01/12/2024;02/12/2024;03/12/2024\r\nDDD;1;0;0\r\n"));
}

TEST_F(VerboChart, WritesASpreadsheetWithItsChart)
{
    const QString xlsx = arquivo(u"prestadoras.xlsx"_s);
    const Saida s =
        roda(lista({"--subject", "prestadora", "--measure", "quantidade", "--from", "01/12/2024", "--to",
                    "11/12/2024", "--carrier", "21", "--per-day", "--style", "linha", "--out"}) +
             QStringList{xlsx});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    const LeitorXlsx x(xlsx);
    ASSERT_TRUE(x.valido());
    EXPECT_EQ(x.texto(u"A1"_s),
              u"Chamadas de saída - TODAS, Período 01/12/2024 a 11/12/2024, Assunto: Prestadora, "
              u"Totalizado: Quantidade"_s);
    EXPECT_EQ(x.texto(u"B3"_s), u"EMBRATEL"_s);
    EXPECT_EQ(x.texto(u"B4"_s), u"EMBRATEL DDI"_s);
    EXPECT_EQ(x.valor(u"C3"_s), 1); // 01/12
    EXPECT_EQ(x.valor(u"D4"_s), 1); // 02/12, international
    ASSERT_EQ(x.graficos().size(), 1);
    // The style option reaches the chart (Qt must not take it as its own).
    EXPECT_TRUE(x.graficos().first().contains(u"<c:lineChart>"_s));
    EXPECT_EQ(x.graficos().first().count(u"<c:ser>"_s), 2);
}

TEST_F(VerboChart, DrawsAPictureWithoutADisplay)
{
    const QString png = arquivo(u"setor.png"_s);
    const Saida s = roda(lista({"--subject", "setor", "--measure", "quantidade", "--from", "01/12/2024",
                                "--to", "11/12/2024", "--out"}) +
                         QStringList{png});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.err.isEmpty()) << s.err.toStdString();
    const LeitorPng p(png);
    ASSERT_TRUE(p.valido());
    EXPECT_EQ(p.largura(), 1280);
    EXPECT_EQ(p.altura(), 720);
    const QSet<quint32> cores = p.cores();
    EXPECT_GT(cores.size(), 20) << "a blank picture";
    // The first department's bar colour is there.
    EXPECT_TRUE(cores.contains(0x1f77b4));
    EXPECT_EQ(p.pixel(0, 0), 0xffffffu);
}

TEST_F(VerboChart, NothingToDrawWritesNothing)
{
    for (const char* agrupamento : {"--per-day", "--entrada"}) {
        SCOPED_TRACE(agrupamento);
        const QString png = arquivo(u"vazio.png"_s);
        const Saida s = roda(lista({"--subject", "setor", "--measure", "quantidade", "--from", "25/12/2024",
                                    "--to", "31/12/2024", agrupamento, "--out"}) +
                             QStringList{png});
        EXPECT_EQ(s.codigo, 1);
        EXPECT_TRUE(s.err.contains(u"Não há dados para esta seleção."_s)) << s.err.toStdString();
        EXPECT_FALSE(QFile::exists(png));
    }
}

TEST_F(VerboChart, RefusesBadInput)
{
    const QStringList base = lista(
        {"--subject", "setor", "--measure", "quantidade", "--from", "01/12/2024", "--to", "11/12/2024"});
    const QString out = arquivo(u"x.csv"_s);
    const struct
    {
        QStringList argumentos;
        const char* motivo;
    } casos[] = {
        {lista({"--subject", "andar", "--measure", "quantidade", "--from", "01/12/2024", "--to", "11/12/2024",
                "--out", "x.csv"}),
         "assunto desconhecido: andar"},
        {lista({"--subject", "setor", "--measure", "minutos", "--from", "01/12/2024", "--to", "11/12/2024",
                "--out", "x.csv"}),
         "medida desconhecida: minutos"},
        {lista({"--subject", "setor", "--measure", "custo", "--from", "31/02/2024", "--to", "11/12/2024",
                "--out", "x.csv"}),
         "data inválida: 31/02/2024"},
        {lista({"--subject", "setor", "--measure", "custo", "--from", "12/12/2024", "--to", "11/12/2024",
                "--out", "x.csv"}),
         "a data inicial é posterior à final."},
        {lista({"--subject", "setor", "--measure", "custo", "--to", "11/12/2024", "--out", "x.csv"}),
         "informe --from e --to."},
        {base + lista({"--out", "x.pdf"}), "formato de saída desconhecido"},
        {base, "informe --out"},
        {base + lista({"--class", "Interurbano", "--out", "x.csv"}), "classe desconhecida: Interurbano"},
        {base + lista({"--class", "Não Identificada", "--out", "x.csv"}), "só de chamadas de entrada"},
        {base + lista({"--entrada", "--carrier", "21", "--out", "x.csv"}),
         "chamadas de entrada não têm prestadora."},
        {base + lista({"--ramal", "2010-2001", "--out", "x.csv"}), "faixa de ramais inválida: 2010-2001"},
        {base + lista({"--setor", "dez", "--out", "x.csv"}), "faixa de setores inválida: dez"},
        {base + lista({"--carrier", "99", "--out"}) + QStringList{out}, "prestadora 99 não cadastrada."},
        {base + lista({"--style", "3d", "--out", "x.csv"}), "estilo desconhecido: 3d"},
        {base + lista({"--legenda", "--out", "x.csv"}), "argumento desconhecido: --legenda"},
        {base + lista({"--out"}), "--out exige um valor."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo);
        const Saida s = roda(c.argumentos);
        EXPECT_EQ(s.codigo, 2);
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.motivo))) << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(u"uso: quelta-cli chart"_s));
        EXPECT_TRUE(s.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(out));

    // A folder that cannot be written is an error of its own.
    const Saida s = roda(base + QStringList{u"--out"_s, arquivo(u"falta/x.xlsx"_s)});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.startsWith(u"erro: "_s)) << s.err.toStdString();
}
