/*
 * Tests Backup, which copies outgoing calls, incoming calls, sectors and extensions from the
 * database into DBF files in a chosen folder, and tests ImportaDados as its inverse. The fixture
 * seeds five outgoing calls over three days (one with no extension), one incoming call, two
 * sectors and two extensions, and sets pasta to a "bk" folder that does not exist yet inside a
 * temporary directory. pedido builds a request with the given types ticked, and linhasArquivo
 * counts the rows of a written DBF. Questions are answered from p.mensagens, either by
 * respostaPadrao or by a scripted list, so each test chooses which confirmations are accepted.
 */
#include "utilities/Backup.h"
#include "data/Dbase.h"
#include "utilities/ImportaDados.h"
#include "utilities/PastaUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quelta;
using namespace quelta::backup;
using quelta::teste::PastaUtilitarios;

namespace {

// Consecutive days. Dia2 holds three outgoing calls, at 1000, 1100 and 1130 (the last with no
// extension), plus the only incoming call.
const QDate Dia1(2026, 11, 3), Dia2(2026, 11, 4), Dia3(2026, 11, 5);

class BackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.ok) << p.mensagens.ultima().texto.toStdString();
        ASSERT_TRUE(destino.isValid());
        p.chamada("chamsai", 2040, Dia1, QStringLiteral("0900"));
        p.chamada("chamsai", 2040, Dia2, QStringLiteral("1000"));
        p.chamada("chamsai", 2021, Dia2, QStringLiteral("1100"));
        p.chamada("chamsai", QVariant(), Dia2, QStringLiteral("1130"));
        p.chamada("chamsai", 2040, Dia3, QStringLiteral("1200"));
        p.chamada("chament", 2040, Dia2, QStringLiteral("1300"));
        p.sql(QStringLiteral("INSERT INTO tarsetor (SETOR, NOME, CTAXA, CELULAR, LOCAL, DDD, REGIONAL, DDI) "
                             "VALUES (10, 'VENDAS', 2.5, 1, 0, 1, 0, 1), (20, 'COMPRAS', 0, 0, 1, 0, 1, 0)"));
        p.sql(QStringLiteral("INSERT INTO tarrams (RAMAL, NOME, SETOR, SIGILO, RAM_TAXA) VALUES "
                             "(2040, 'ANA', 10, 0, 1.5), (2021, 'BIA', 20, 1, 0)"));
        // The folder is deliberately not created, so the first backup has to ask before making it.
        pasta = destino.filePath(QStringLiteral("bk"));
    }

    // Only marcado is set; dates, codes and delete flags keep their defaults.
    Pedido pedido(std::initializer_list<Tipo> tipos)
    {
        Pedido r;
        r.pasta = pasta;
        for (Tipo t : tipos)
            r.filtro(t).marcado = true;
        return r;
    }

    // Uses EXPECT rather than ASSERT, so the count is returned even after a failed open and the
    // test goes on.
    int linhasArquivo(const QString& nome)
    {
        TabelaDbase t;
        const ErroBanco e = TabelaDbase::abre(pasta, nome, &t);
        EXPECT_TRUE(e.ok()) << nome.toStdString() << ": " << e.descricao.toStdString();
        return t.linhas();
    }

    PastaUtilitarios p;
    QTemporaryDir destino;
    QString pasta;
};

TEST_F(BackupTest, SecondBackupAppendsAndAFreshStartReplacesTheFile)
{
    Backup b(*p.ambiente);
    p.mensagens.respostaPadrao = true;
    Pedido saida = pedido({Tipo::Saida});
    ASSERT_EQ(b.executa(saida, p.mensagens).fim, Resultado::Fim::Concluido);
    EXPECT_EQ(p.mensagens.ultima().texto, QStringLiteral("Backup efetuado com sucesso !"));
    EXPECT_EQ(linhasArquivo(QStringLiteral("BKSAIDA.DBF")), 4) << "the call without an extension stays out";
    // A second run appends to the existing file: 4 + 4 = 8 rows.
    ASSERT_EQ(b.executa(saida, p.mensagens).fim, Resultado::Fim::Concluido);
    EXPECT_EQ(linhasArquivo(QStringLiteral("BKSAIDA.DBF")), 8);

    // With apagaArquivo the old file is replaced. It keeps only Dia2's two calls that have an
    // extension, after a second confirmation question, and no temporary "_novo" file is left
    // behind. The database is untouched because apagaProducao is not set.
    saida.filtro(Tipo::Saida).apagaArquivo = true;
    saida.filtro(Tipo::Saida).dataInicio = Dia2;
    saida.filtro(Tipo::Saida).dataFim = Dia2;
    p.mensagens.limpa();
    ASSERT_EQ(b.executa(saida, p.mensagens).fim, Resultado::Fim::Concluido);
    EXPECT_TRUE(p.mensagens.perguntas.size() >= 2);
    EXPECT_EQ(p.mensagens.perguntas.at(1).texto,
              QStringLiteral("Confirma deleção dos dados dos arquivos selecionados."));
    EXPECT_EQ(linhasArquivo(QStringLiteral("BKSAIDA.DBF")), 2);
    EXPECT_FALSE(QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("BKSAIDA_novo.DBF"))));
    // Nothing left the database.
    EXPECT_EQ(p.conta(QStringLiteral("SELECT COUNT(*) FROM chamsai")), 5);
}

TEST_F(BackupTest, OnlyTheTickedFilesAreWritten)
{
    Backup b(*p.ambiente);
    p.mensagens.respostaPadrao = true;
    const struct
    {
        std::initializer_list<Tipo> tipos;
        QStringList arquivos;
    } casos[] = {
        {{Tipo::Ramais}, {QStringLiteral("BKRAMAL.DBF")}},
        {{Tipo::Setores, Tipo::Entrada}, {QStringLiteral("BKENTRAD.DBF"), QStringLiteral("BKSETOR.DBF")}},
    };
    // The folder is removed before each case so only that case's files are listed. The list is
    // sorted by name, which puts BKENTRAD before BKSETOR.
    for (const auto& c : casos) {
        QDir(pasta).removeRecursively();
        const Resultado r = b.executa(pedido(c.tipos), p.mensagens);
        ASSERT_EQ(r.fim, Resultado::Fim::Concluido) << p.mensagens.ultima().texto.toStdString();
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name), c.arquivos);
    }
    // These files come from the last case: two sectors and one incoming call.
    EXPECT_EQ(linhasArquivo(QStringLiteral("BKSETOR.DBF")), 2);
    EXPECT_EQ(linhasArquivo(QStringLiteral("BKENTRAD.DBF")), 1);
    // The folder did not exist: it was asked for and made.
    EXPECT_TRUE(std::any_of(p.mensagens.perguntas.begin(), p.mensagens.perguntas.end(), [](const auto& m) {
        return m.texto == QStringLiteral("Diretório não existe. Deseja cria-lo ?");
    }));
}

TEST_F(BackupTest, DeletingProductionRemovesExactlyTheBackedUpRange)
{
    Backup b(*p.ambiente);
    p.mensagens.respostaPadrao = true;
    // Only the outgoing filter restricts to Dia2 and deletes production. The two calls with an
    // extension are written and then removed, while the 1130 call without an extension was never
    // backed up and stays.
    Pedido pd = pedido({Tipo::Saida, Tipo::Entrada});
    Filtro& f = pd.filtro(Tipo::Saida);
    f.dataInicio = Dia2;
    f.dataFim = Dia2;
    f.apagaProducao = true;
    const Resultado r = b.executa(pd, p.mensagens);
    ASSERT_EQ(r.fim, Resultado::Fim::Concluido) << p.mensagens.ultima().texto.toStdString();
    EXPECT_EQ(r.gravadas[size_t(Tipo::Saida)], 2);
    EXPECT_EQ(r.apagadas[size_t(Tipo::Saida)], 2);
    EXPECT_EQ(p.linhas(QStringLiteral("SELECT RAMAL, HORA FROM chamsai ORDER BY HORA")),
              QStringList(
                  {QStringLiteral("2040|0900"), QStringLiteral("<nulo>|1130"), QStringLiteral("2040|1200")}));
    // Incoming calls were backed up but not asked to leave.
    EXPECT_EQ(p.conta(QStringLiteral("SELECT COUNT(*) FROM chament")), 1);

    // What left the database is what the file holds.
    TabelaDbase t;
    ASSERT_TRUE(TabelaDbase::abre(pasta, QStringLiteral("BKSAIDA.DBF"), &t).ok());
    ASSERT_EQ(t.linhas(), 2);
    // Rows are in hour order, 1000 then 1100. valor accepts field names in lower case as well as
    // upper case.
    EXPECT_EQ(t.valor(0, QStringLiteral("HORA")).toString(), QStringLiteral("1000"));
    EXPECT_EQ(t.valor(1, QStringLiteral("RAMAL")).toLongLong(), 2021);
    EXPECT_EQ(t.valor(1, QStringLiteral("DATA")).toDate(), Dia2);
    EXPECT_DOUBLE_EQ(t.valor(1, QStringLiteral("custo")).toDouble(), 0.25);
    EXPECT_EQ(t.valor(1, QStringLiteral("nome")).toString(), QStringLiteral("São Paulo"));
}

TEST_F(BackupTest, AFailedBackupLosesNothing)
{
    Backup b(*p.ambiente);
    p.mensagens.respostaPadrao = true;

    // A folder that cannot be made.
    QFile arquivo(destino.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    Pedido pd = pedido({Tipo::Saida});
    pd.filtro(Tipo::Saida).apagaProducao = true;
    pd.pasta = destino.filePath(QStringLiteral("arquivo/bk"));
    EXPECT_EQ(b.executa(pd, p.mensagens).fim, Resultado::Fim::Falhou);
    EXPECT_EQ(p.mensagens.ultima().texto, QStringLiteral("Diretório inválido, ou problemas ao cria-lo."));
    EXPECT_EQ(p.mensagens.ultima().icone, Mensagens::Icone::Erro);

    // A file already there that the rows do not fit: it stays as it was, and so do the calls.
    QDir().mkpath(pasta);
    {
        TabelaDbase t;
        ASSERT_TRUE(TabelaDbase::cria(QDir(pasta).filePath(QStringLiteral("BKSAIDA.DBF")),
                                      {{QStringLiteral("RAMAL"), 'N', 5, 0}}, &t)
                        .ok());
        ASSERT_TRUE(t.acrescenta({7}).ok());
    }
    const QString existente = TabelaDbase::localiza(pasta, QStringLiteral("BKSAIDA.DBF"));
    // The lambda runs at once and captures the file's bytes before the failing run.
    const QByteArray antes = [&] {
        QFile f(existente);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    pd.pasta = pasta;
    p.mensagens.limpa();
    EXPECT_EQ(b.executa(pd, p.mensagens).fim, Resultado::Fim::Falhou);
    EXPECT_TRUE(p.mensagens.ultima().texto.startsWith(QStringLiteral("Erro ao gravar o arquivo ")))
        << p.mensagens.ultima().texto.toStdString();
    QFile depois(existente);
    ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
    EXPECT_EQ(depois.readAll(), antes);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QFileInfo(existente).fileName()});
    EXPECT_EQ(p.conta(QStringLiteral("SELECT COUNT(*) FROM chamsai")), 5);
}

TEST_F(BackupTest, ChecksBeforeWriting)
{
    Backup b(*p.ambiente);
    const QString programa = p.ambiente->pastaPrograma();
    const struct
    {
        const char* nome;
        std::initializer_list<Tipo> tipos;
        QString pasta;
        QList<bool> respostas;
        QString mensagem;
        Resultado::Fim fim;
    } casos[] = {
        {"nada marcado",
         {},
         pasta,
         {},
         QStringLiteral("Nenhum arquivo foi selecionado para Backup. Verifique !"),
         Resultado::Fim::Desistiu},
        {"pergunta negada", {Tipo::Saida}, pasta, {false}, QString(), Resultado::Fim::Desistiu},
        {"pasta vazia",
         {Tipo::Saida},
         QString(),
         {true},
         QStringLiteral("Favor informar o diretório para Backup"),
         Resultado::Fim::FocoPasta},
        {"pasta do programa",
         {Tipo::Saida},
         programa + QLatin1Char('/'),
         {true},
         QStringLiteral("O backup deve ser feito em um diretório diferente da aplicação."),
         Resultado::Fim::FocoPasta},
        {"não cria a pasta", {Tipo::Saida}, pasta, {true, false}, QString(), Resultado::Fim::Desistiu},
    };
    for (const auto& c : casos) {
        p.mensagens.limpa();
        p.mensagens.respostas = c.respostas;
        Pedido pd = pedido(c.tipos);
        pd.pasta = c.pasta;
        EXPECT_EQ(b.executa(pd, p.mensagens).fim, c.fim) << c.nome;
        EXPECT_EQ(p.mensagens.ultima().texto, c.mensagem) << c.nome;
        EXPECT_FALSE(QFileInfo::exists(pasta)) << c.nome;
    }
    EXPECT_EQ(p.conta(QStringLiteral("SELECT COUNT(*) FROM chamsai")), 5);
}

TEST_F(BackupTest, PreviewFollowsTheFilters)
{
    Backup b(*p.ambiente);
    QList<QDate> datas;
    // The dates come back distinct and in ascending order, and the extension codes in ascending
    // order.
    ASSERT_TRUE(b.datas(Tipo::Saida, &datas).ok());
    EXPECT_EQ(datas, (QList<QDate>{Dia1, Dia2, Dia3}));
    QList<qlonglong> codigos;
    ASSERT_TRUE(b.codigos(Tipo::Ramais, &codigos).ok());
    EXPECT_EQ(codigos, (QList<qlonglong>{2021, 2040}));

    Filtro f;
    f.dataInicio = Dia2;
    f.dataFim = Dia3;
    Registros r;
    // Dia2 to Dia3 holds four outgoing calls, but the one without an extension is left out, which
    // leaves 3. codigoInicio 15 keeps only sector 20.
    ASSERT_TRUE(b.previa(Tipo::Saida, f, &r).ok());
    EXPECT_EQ(r.contagem(), 3);
    Filtro setor;
    setor.codigoInicio = 15;
    ASSERT_TRUE(b.previa(Tipo::Setores, setor, &r).ok());
    ASSERT_EQ(r.contagem(), 1);
    EXPECT_EQ(r.valor(0, QStringLiteral("NOME")).toString(), QStringLiteral("COMPRAS"));
}

// Backup and import are each other's inverse: a fresh folder gets the same rows.
TEST_F(BackupTest, RoundTripIntoAFreshFolderGivesTheSameRows)
{
    Backup b(*p.ambiente);
    p.mensagens.respostaPadrao = true;
    ASSERT_EQ(b.executa(pedido({Tipo::Saida, Tipo::Entrada, Tipo::Setores, Tipo::Ramais}), p.mensagens).fim,
              Resultado::Fim::Concluido);

    PastaUtilitarios novo;
    ASSERT_TRUE(novo.ok);
    ImportaDados imp(*novo.ambiente);
    PedidoImportacao pi;
    pi.pasta = pasta;
    // Tipos covers every type, and arquivo(t).nome gives the file name the backup wrote for each.
    // tipoValido confirms each file is of its type before importing.
    for (Tipo t : Tipos) {
        pi.arquivos[size_t(t)] = QString::fromLatin1(arquivo(t).nome);
        ASSERT_TRUE(ImportaDados::tipoValido(pasta, pi.arquivos[size_t(t)], t)) << arquivo(t).nome;
    }
    std::array<ContagemImportacao, 4> c;
    ASSERT_TRUE(imp.importa(pi, novo.mensagens, &c));
    EXPECT_TRUE(novo.mensagens.ultima().texto.startsWith(QStringLiteral("Termino normal de importação")));
    for (Tipo t : Tipos)
        EXPECT_TRUE(c[size_t(t)].erro.isEmpty()) << c[size_t(t)].erro.toStdString();

    // RAMAL IS NOT NULL leaves out the call without an extension, since the backup never wrote it;
    // both databases are then compared row for row.
    const QString chamadas =
        QStringLiteral("SELECT RAMAL, TELEFONE, DATA, HORA, DURACAO, CUSTO, SETOR, TRONCO, NOME, "
                       "ATENDIDA, NUML, TIPO FROM %1 WHERE RAMAL IS NOT NULL "
                       "ORDER BY DATA, HORA");
    const QString consultas[] = {
        chamadas.arg(QStringLiteral("chamsai")), chamadas.arg(QStringLiteral("chament")),
        QStringLiteral(
            "SELECT SETOR, NOME, CTAXA, CVAL_MIN, CDUR_MIN, CELULAR, LTAXA, LVAL_MIN, LDUR_MIN, LOCAL, "
            "DTAXA, DVAL_MIN, DDUR_MIN, DDD, RTAXA, RVAL_MIN, RDUR_MIN, REGIONAL, ITAXA, IVAL_MIN, "
            "IDUR_MIN, DDI FROM tarsetor ORDER BY SETOR"),
        QStringLiteral("SELECT RAMAL, NOME, SIGILO, RAM_TAXA, SETOR FROM tarrams ORDER BY RAMAL")};
    for (const QString& sql : consultas) {
        const QStringList origem = p.linhas(sql);
        EXPECT_FALSE(origem.isEmpty());
        EXPECT_EQ(novo.linhas(sql), origem) << sql.toStdString();
    }
}

} // namespace
