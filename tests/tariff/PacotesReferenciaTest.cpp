/*
 * Checks the reference-package scan: each test writes real dBase files into the fixture's program
 * folder, ticks the scan, then inspects table rows, the recorded message boxes, the log file and
 * the folder of files set aside. A package is only taken on the second tick that finds it
 * unchanged, so most tests tick through duasVezes. Two parameterized suites cover a good load of
 * every package kind and a rollback on a refused row, and single tests cover empty, malformed,
 * growing, truncated and deferred files. The fixed clock of PacotesTeste makes the names of
 * set-aside files predictable.
 */
#include "tariff/PacotesTeste.h"

#include "tariff/Horario.h"
#include "tariff/MotorTarifa.h"

using namespace quelta;
using namespace quelta::teste;
using Situacao = ResultadoPacote::Situacao;

namespace {

// One kind of package as an administrator would drop it: its file name (in
// some letter case), the columns of the dBase file, and the table it fills.
struct Pacote
{
    // Name the file is written under; its mixed letter case checks that the scan matches names
    // without regard to case. It also names each test instance through operator<<.
    const char* arquivo;
    const char* tabela;
    // True when a load replaces the table's rows, false when it appends to them; the test then
    // expects 2 rows or the earlier count plus 2.
    bool substitui;
    const char* colunas;
    // For tarhora, carriers 10 and 20 are inserted first because valor gives H_PRESTADO the values
    // 10 and 20 in the two package rows, so both rows belong to known carriers and are kept.
    const char* antes; // rows already in the database before the load
};

// Lets gtest print the file name when a parameterized case fails.
std::ostream& operator<<(std::ostream& os, const Pacote& p)
{
    return os << p.arquivo;
}

// Nine package kinds, one instance each. The first entry also gives prestadorasCompletas the full
// carrier column list, so its column order matters.
const Pacote Pacotes[] = {
    {"PREST.DBF", "tarprest", true,
     "P_NOME:C30 P_CODIGO:N3 P_DEGRDC:N10.4 P_DEGR01:N10.4 P_DEGR02:N10.4 P_DEGR03:N10.4 P_DEGR04:N10.4 "
     "P_CEL:N10.4 P_PRIMP:N10.4 P_VC2:N10.4 P_VC3:N10.4 P_VC1ESP:N10.4 P_FAZDDI:C1 P_DDD01:N3 P_DDD02:N3 "
     "P_DDD03:N3 P_DDD04:N3 P_DDD05:N3 P_DDD06:N3 P_DDD07:N3 P_DDD08:N3 P_DDD09:N3 P_DDD10:N3 P_DDD11:N3 "
     "P_DDD12:N3 P_DDD13:N3 P_DDD14:N3 P_DDD15:N3 P_PRESTIPO:C1 P_ESTADON:N10.4 P_ESTADOR:N10.4 "
     "P_OESTADOR:N10.4 P_OESTADON:N10.4 P_VC2N:N10.4 P_VC3N:N10.4 P_VC2R:N10.4 P_VC3R:N10.4 P_HORARIOI:C4 "
     "P_HORARIOF:C4 P_SERVICOS:C40 P_DEGRIC:N10.4 P_DEGRRD:N10.4 P_DEGRMR:N10.4",
     "INSERT INTO tarprest (P_CODIGO, P_NOME) VALUES (99, 'ANTIGA');"},
    {"tarhora.dbf", "tarhora", true, "H_PRESTADO:N3 H_TIPO_DIA:N3 H_HINICIO:C4 H_HFIM:C4 H_TAXA:C10",
     "INSERT INTO tarprest (P_CODIGO) VALUES (10), (20);\n"
     "INSERT INTO tarhora (H_PRESTADO, H_TAXA) VALUES (10, 'ANTIGA');"},
    {"TARTAXAS.DBF", "tartaxas", false,
     "TX_DEGRAU:N3 TX_FATOR:N10.4 TX_FATOUT:N10.4 TX_MINUTOS:N10.4 TX_ACRESC:N10.4 TX_TAXA:C10",
     "INSERT INTO tartaxas (TX_DEGRAU, TX_TAXA) VALUES (99, 'ANTIGA');"},
    {"tarlocs.DBF", "tarlocs", true, "CHAVE:C8 DEGRAU:N3 NUML:N5 AREA:C4",
     "INSERT INTO tarlocs (CHAVE, DEGRAU) VALUES ('99', 4);"},
    {"Tarlocal.dbf", "tarlocal", true,
     "L_TIPO:N3 L_HINICIO:C4 L_HFIM:C4 L_PULSO:N5 L_TARIFA:C1 L_DESC:N10.4 L_NOME:C20",
     "INSERT INTO tarlocal (L_TIPO, L_TARIFA) VALUES (9, '1');"},
    {"tareslr.DBF", "tareslr", false, "ESTACAO:N6 NUML:N5 TIPO:C1 DDD_E:N3",
     "INSERT INTO tareslr (ESTACAO, TIPO) VALUES (9999, '1');"},
    {"tarddi.DBF", "tarddi", true,
     "DDI_PRESTA:N3 DDI_DG:N3 DDI_REGIAO:C20 DDI_IDESC:C4 DDI_FDESC:C4 DDI_NPMIN:N10.4 DDI_RPMIN:N10.4 "
     "DDI_NADC:N10.4 DDI_RADC:N10.4",
     "INSERT INTO tarddi (DDI_PRESTA, DDI_DG) VALUES (99, 9);"},
    {"TARCDDI.DBF", "tarcddi", true, "PAIS:C30 AREA:C20 GRUPO:N3 DDI_NUM:N5 CHAVE:C8 GRUPO2:N3",
     "INSERT INTO tarcddi (PAIS, DDI_NUM) VALUES ('ANTIGO', 8999);"},
    {"tarnoml.DBF", "tarnoml", true,
     "NUML:N5 NOME:C40 UF:C2 LATITUDE:C10 LONGITUDE:C10 HEMISFERIO:C1 CAPITAL:C1 REGIAO:C1",
     "INSERT INTO tarnoml (NUML, NOME) VALUES (999, 'ANTIGA');"},
};

// A value for column `i` of package row `linha`: distinct per row, fitting the column.
QVariant valor(const CampoDbase& c, int i, int linha)
{
    // Numbers differ by row and column. With decimals, row 1 column 2 gives 2 + 3/100 = 2.03;
    // without decimals, column 0 gives 10 on row 0 and 20 on row 1. The first column therefore
    // differs between rows, and the test selects rows by it.
    if (c.tipo == 'N')
        return c.decimais > 0 ? QVariant((linha + 1) + (i + 1) / 100.0) : QVariant(10 * (linha + 1) + i);
    // One-character texts are just "1" or "2".
    if (c.largura == 1)
        return QString::number(linha + 1);
    // The name is cut to width minus 2 so the row digit, and the accent on wide columns, still
    // fit. For example "TX_TAXA" at width 10 becomes "TX_TAXA1Ç", 9 characters.
    QString t = c.nome.left(c.largura - 2) + QString::number(linha + 1);
    // Long texts carry an accent, which dBase files hold in Latin-1.
    if (c.largura >= 10)
        t += QStringLiteral("Ç");
    return t;
}

class CargaDePacote : public PacotesTeste, public ::testing::WithParamInterface<Pacote>
{
};

// Writes two rows of every column, checks that the first tick only waits, then checks that the
// second tick loads both rows, deletes the file, shows no message and logs the load.
TEST_P(CargaDePacote, CopiesEveryColumnInOneTickAndDeletesTheFile)
{
    const Pacote& p = GetParam();
    const QString tabela = QString::fromLatin1(p.tabela);
    // Earlier rows, so the count after the load tells replacement from appending.
    ASSERT_TRUE(banco.executaScript(QString::fromLatin1(p.antes)).ok());
    const int antes = conta(tabela);
    const QList<CampoDbase> campos = colunasDbase(p.colunas);
    QList<QVariantList> linhas;
    for (int l = 0; l < 2; ++l) {
        QVariantList v;
        for (int i = 0; i < campos.size(); ++i)
            v << valor(campos.at(i), i, l);
        linhas << v;
    }
    // escreve builds the file under a temporary name and renames it, so the scan never sees a
    // half-written file here.
    escreve(QString::fromLatin1(p.arquivo), campos, linhas);

    // Seen once: it may still be growing.
    const QList<ResultadoPacote> primeiro = pacotes->verifica();
    // One result per file found, and the table is still untouched after this tick.
    ASSERT_EQ(primeiro.size(), 1);
    EXPECT_EQ(primeiro.first().situacao, Situacao::Aguardando);
    EXPECT_EQ(conta(tabela), antes);

    const QList<ResultadoPacote> segundo = pacotes->verifica();
    ASSERT_EQ(segundo.size(), 1);
    EXPECT_EQ(segundo.first().situacao, Situacao::Carregado) << segundo.first().descricao().toStdString();
    EXPECT_EQ(segundo.first().linhas, 2);
    EXPECT_FALSE(existe(QString::fromLatin1(p.arquivo)));
    // gtest evaluates the streamed text only on failure, so ultima() is read only when a message
    // was in fact shown.
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.ultima().texto.toStdString();
    // For a replacing package the earlier rows are gone, leaving only the two new ones.
    EXPECT_EQ(conta(tabela), p.substitui ? 2 : antes + 2);
    // The recorded busy state must be off again once the load ends.
    EXPECT_FALSE(mensagens.ocupadoAgora);

    // Every column of each package row, by name, in the new table row.
    for (const QVariantList& l : linhas) {
        // Column names in package order; the SELECT then returns them in the same order as the row
        // values.
        QStringList nomes;
        for (const CampoDbase& c : campos)
            nomes << c.nome;
        Registros r;
        // Finds the stored row by its first column, which valor made distinct per row; exactly one
        // match is required.
        ASSERT_TRUE(banco
                        .consulta(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(nomes.join(QStringLiteral(", ")), tabela, nomes.first()),
                                  {l.first()}, &r)
                        .ok());
        ASSERT_EQ(r.contagem(), 1) << l.first().toString().toStdString();
        for (int i = 0; i < campos.size(); ++i) {
            const QVariant& lido = r.valor(0, i);
            // Numbers are read back as doubles and compared with a tolerance. Texts must match
            // exactly, including the Ç, so the Latin-1 round trip is checked too.
            if (campos.at(i).tipo == 'N')
                EXPECT_NEAR(lido.toDouble(), l.at(i).toDouble(), 1e-9) << nomes.at(i).toStdString();
            else
                EXPECT_EQ(lido.toString(), l.at(i).toString()) << nomes.at(i).toStdString();
        }
    }
    EXPECT_TRUE(
        log().contains(QStringLiteral("Pacote %1: carregado, 2 linhas").arg(QString::fromLatin1(p.arquivo))))
        << log().toStdString();
}

// Instantiates CargaDePacote once for each entry of Pacotes.
INSTANTIATE_TEST_SUITE_P(Tipos, CargaDePacote, ::testing::ValuesIn(Pacotes));

class PacotesReferenciaTest : public PacotesTeste
{
protected:
    // Only the first six carrier columns: enough for the structure check described in the later
    // test, but short of what the loader copies.
    void prestadoras(const QList<QVariantList>& linhas, const QString& arquivo = QStringLiteral("PREST.DBF"))
    {
        escreve(arquivo,
                colunasDbase(
                    "P_NOME:C30 P_CODIGO:N3 P_DEGRDC:N10.4 P_DEGR01:N10.4 P_DEGR02:N10.4 P_DEGR03:N10.4"),
                linhas);
    }
    // A structure with every column a loader needs is not required to refuse a
    // package: these tests give the carrier loader its whole list.
    void prestadorasCompletas(const QList<int>& codigos, const QString& arquivo = QStringLiteral("PREST.DBF"))
    {
        const QList<CampoDbase> campos = colunasDbase(Pacotes[0].colunas);
        QList<QVariantList> linhas;
        for (int codigo : codigos) {
            // Each row is sized to the full column list; only name and code are set, and the other
            // values stay null.
            QVariantList v(campos.size());
            v[0] = QStringLiteral("PRESTADORA %1").arg(codigo);
            v[1] = codigo;
            linhas << v;
        }
        escreve(arquivo, campos, linhas);
    }
    void horas(const QList<QVariantList>& linhas)
    {
        escreve(QStringLiteral("tarhora.DBF"),
                colunasDbase("H_PRESTADO:N3 H_TIPO_DIA:N3 H_HINICIO:C4 H_HFIM:C4 H_TAXA:C10"), linhas);
    }
    void taxas(const QList<QVariantList>& linhas)
    {
        escreve(
            QStringLiteral("tartaxas.DBF"),
            colunasDbase(
                "TX_DEGRAU:N3 TX_FATOR:N10.4 TX_FATOUT:N10.4 TX_MINUTOS:N10.4 TX_ACRESC:N10.4 TX_TAXA:C10"),
            linhas);
    }
    // Baseline rows that the refusal and empty-package tests expect to survive unchanged.
    void duasPrestadorasAntigas()
    {
        sql(QStringLiteral(
            "INSERT INTO tarprest (P_CODIGO, P_NOME) VALUES (15, 'ANTIGA 15'), (21, 'ANTIGA 21')"));
    }
    QStringList nomesPrestadoras()
    {
        Registros r;
        // Ordered by code so the list compares in a fixed order.
        EXPECT_TRUE(
            banco.consulta(QStringLiteral("SELECT P_NOME FROM tarprest ORDER BY P_CODIGO"), {}, &r).ok());
        QStringList n;
        for (const QVariantList& l : r.linhas())
            n << l.at(0).toString();
        return n;
    }
};

// The malformed carrier file and the text file are both refused. Unlike a failed load, a refusal
// shows no message, puts nothing aside, leaves the old rows and deletes the file.
TEST_F(PacotesReferenciaTest, AWrongStructureIsDeletedWithoutAWordAndTheTableKeepsItsRows)
{
    duasPrestadorasAntigas();
    // The sixth column is not P_DEGR03.
    escreve(QStringLiteral("PREST.DBF"),
            colunasDbase("P_NOME:C30 P_CODIGO:N3 P_DEGRDC:N10.4 P_DEGR01:N10.4 P_DEGR02:N10.4 P_OUTRA:N10.4"),
            {{QStringLiteral("NOVA"), 41, 0.1, 0.2, 0.3, 0.4}});
    // Nor is a text file a package, whatever its name.
    QFile lixo(pasta.filePath(QStringLiteral("tarnoml.dbf")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("isto não é uma tabela");
    lixo.close();

    // Both files are reported on the same tick, one result each.
    const QList<ResultadoPacote> r = duasVezes();
    ASSERT_EQ(r.size(), 2);
    for (const ResultadoPacote& p : r)
        EXPECT_EQ(p.situacao, Situacao::Recusado) << p.descricao().toStdString();
    EXPECT_FALSE(existe(QStringLiteral("PREST.DBF")));
    EXPECT_FALSE(existe(QStringLiteral("tarnoml.dbf")));
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
    EXPECT_EQ(nomesPrestadoras(), (QStringList{QStringLiteral("ANTIGA 15"), QStringLiteral("ANTIGA 21")}));
    EXPECT_TRUE(guardados().isEmpty());
}

// A carrier package with no rows reports Vazio and shows an error box with the administrator
// notice. The file is deleted and the two old carriers stay.
TEST_F(PacotesReferenciaTest, AnEmptyPackageLeavesTheTableAndIsDeleted)
{
    duasPrestadorasAntigas();
    prestadorasCompletas({});
    const QList<ResultadoPacote> r = duasVezes();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().situacao, Situacao::Vazio);
    EXPECT_EQ(r.first().descricao(), QStringLiteral("PREST.DBF: vazio: Não há Prestadoras para atualizar."));
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultima().texto,
              QStringLiteral("Avise administrador do sistema !\nNão há Prestadoras para atualizar."));
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Erro);
    EXPECT_FALSE(existe(QStringLiteral("PREST.DBF")));
    EXPECT_EQ(conta(QStringLiteral("tarprest")), 2);
}

// A row the table refuses undoes the whole package: the old rows stay and the
// file is kept aside, named after the moment it failed.
struct Falha
{
    // Name of the instance, printed by operator<< below.
    const char* caso;
    const char* arquivo;
    const char* colunas;
    QList<QVariantList> linhas;
    const char* tabela;
    // Exact text expected in the single warning box.
    const char* texto;
    // 1-based package row expected to start the reason and to appear in the log.
    int linhaRecusada;
};

std::ostream& operator<<(std::ostream& os, const Falha& f)
{
    return os << f.caso;
}

class FalhaDeCarga : public PacotesTeste, public ::testing::WithParamInterface<Falha>
{
};

// Both tables get two 'VELHA' rows because the cases target either one; after the refused row, the
// count and the smallest name show that none of the new rows stayed.
TEST_P(FalhaDeCarga, RollsBackKeepsTheOldRowsAndPutsTheFileAside)
{
    const Falha& f = GetParam();
    sql(QStringLiteral("INSERT INTO tarnoml (NUML, NOME) VALUES (1, 'VELHA'), (2, 'VELHA')"));
    sql(QStringLiteral("INSERT INTO tarprest (P_CODIGO, P_NOME) VALUES (1, 'VELHA'), (2, 'VELHA')"));
    escreve(QString::fromLatin1(f.arquivo), colunasDbase(f.colunas), f.linhas);
    const QString tabela = QString::fromLatin1(f.tabela);

    const QList<ResultadoPacote> r = duasVezes();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().situacao, Situacao::Falhou);
    EXPECT_TRUE(r.first().motivo.startsWith(QStringLiteral("linha %1 recusada").arg(f.linhaRecusada)))
        << r.first().motivo.toStdString();
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.ultima().texto, QString::fromUtf8(f.texto));
    EXPECT_EQ(mensagens.ultima().icone, Mensagens::Icone::Aviso);

    EXPECT_EQ(conta(tabela), 2);
    QVariant nome;
    ASSERT_TRUE(banco
                    .escalar(QStringLiteral("SELECT MIN(%1) FROM %2")
                                 .arg(tabela == QLatin1String("tarnoml") ? QStringLiteral("NOME")
                                                                         : QStringLiteral("P_NOME"),
                                      tabela),
                             {}, &nome)
                    .ok());
    EXPECT_EQ(nome.toString(), QStringLiteral("VELHA"));

    EXPECT_FALSE(existe(QString::fromLatin1(f.arquivo)));
    // The set-aside copy is prefixed with the fixed clock's moment, so its name is known in
    // advance.
    EXPECT_EQ(guardados(), QStringList{QStringLiteral("20261103-081530-") + QString::fromLatin1(f.arquivo)});
    EXPECT_EQ(r.first().guardadoEm,
              QStringLiteral("pacotes-com-falha/20261103-081530-") + QString::fromLatin1(f.arquivo));
    EXPECT_TRUE(log().contains(QStringLiteral("linha %1 do pacote").arg(f.linhaRecusada)))
        << log().toStdString();
    // Put aside, it is never tried again.
    mensagens.limpa();
    EXPECT_TRUE(duasVezes().isEmpty());
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Linhas, FalhaDeCarga,
    ::testing::Values(
        Falha{"a repeated locality number",
              "tarnoml.DBF",
              "NUML:N5 NOME:C40 UF:C2 LATITUDE:C10 LONGITUDE:C10 HEMISFERIO:C1 CAPITAL:C1 REGIAO:C1",
              {{10, QStringLiteral("NOVA"), QStringLiteral("SP")},
               {11, QStringLiteral("NOVA"), QStringLiteral("SP")},
               {10, QStringLiteral("REPETIDA"), QStringLiteral("SP")}},
              "tarnoml",
              "Erro ao atualizar dados de NOme de cidade.",
              3},
        Falha{
            "a carrier code that is not a number",
            "PREST.DBF",
            "P_NOME:C30 P_CODIGO:C3 P_DEGRDC:N10.4 P_DEGR01:N10.4 P_DEGR02:N10.4 P_DEGR03:N10.4 "
            "P_DEGR04:N10.4 "
            "P_CEL:N10.4 P_PRIMP:N10.4 P_VC2:N10.4 P_VC3:N10.4 P_VC1ESP:N10.4 P_FAZDDI:C1 P_DDD01:N3 "
            "P_DDD02:N3 "
            "P_DDD03:N3 P_DDD04:N3 P_DDD05:N3 P_DDD06:N3 P_DDD07:N3 P_DDD08:N3 P_DDD09:N3 P_DDD10:N3 "
            "P_DDD11:N3 "
            "P_DDD12:N3 P_DDD13:N3 P_DDD14:N3 P_DDD15:N3 P_PRESTIPO:C1 P_ESTADON:N10.4 P_ESTADOR:N10.4 "
            "P_OESTADOR:N10.4 P_OESTADON:N10.4 P_VC2N:N10.4 P_VC3N:N10.4 P_VC2R:N10.4 P_VC3R:N10.4 "
            "P_HORARIOI:C4 "
            "P_HORARIOF:C4 P_SERVICOS:C40 P_DEGRIC:N10.4 P_DEGRRD:N10.4 P_DEGRMR:N10.4",
            {{QStringLiteral("NOVA"), QStringLiteral("15")}, {QStringLiteral("TORTA"), QStringLiteral("XV")}},
            "tarprest",
            "Erro ao atualizar dados da Prestadora.",
            2}));

// Big packages go in through several statements: every row must arrive, and
// a refused row deep inside still has its own line number.
TEST_F(PacotesReferenciaTest, ALargePackageArrivesWholeOrNamesTheRefusedLine)
{
    // 121 rows of NUML 1 to 121, with no repeat when repetida is 0. Otherwise row 77 or row 121
    // (the very last) takes NUML 5, clashing with row 5, so the reason must name 77 or 121.
    const QList<CampoDbase> campos =
        colunasDbase("NUML:N5 NOME:C40 UF:C2 LATITUDE:C10 LONGITUDE:C10 HEMISFERIO:C1 CAPITAL:C1 REGIAO:C1");
    for (const int repetida : {0, 77, 121}) {
        // Each round starts from one old row, NUML 9999. It is gone after a good load, since the
        // count is exactly 121, and it is the single row left after a rollback.
        sql(QStringLiteral("DELETE FROM tarnoml"));
        sql(QStringLiteral("INSERT INTO tarnoml (NUML, NOME) VALUES (9999, 'VELHA')"));
        QList<QVariantList> linhas;
        for (int i = 1; i <= 121; ++i)
            linhas << QVariantList{i == repetida ? 5 : i, QStringLiteral("CIDADE %1").arg(i),
                                   QStringLiteral("SP")};
        escreve(QStringLiteral("tarnoml.DBF"), campos, linhas);
        const QList<ResultadoPacote> r = duasVezes();
        ASSERT_EQ(r.size(), 1);
        if (repetida == 0) {
            EXPECT_EQ(r.first().situacao, Situacao::Carregado);
            EXPECT_EQ(conta(QStringLiteral("tarnoml")), 121);
            QVariant nome;
            ASSERT_TRUE(
                banco.escalar(QStringLiteral("SELECT NOME FROM tarnoml WHERE NUML = 121"), {}, &nome).ok());
            EXPECT_EQ(nome.toString(), QStringLiteral("CIDADE 121"));
        } else {
            EXPECT_EQ(r.first().situacao, Situacao::Falhou) << repetida;
            EXPECT_TRUE(r.first().motivo.startsWith(QStringLiteral("linha %1 recusada").arg(repetida)))
                << r.first().motivo.toStdString();
            EXPECT_EQ(conta(QStringLiteral("tarnoml")), 1);
        }
    }
}

// The six-column file passes the structure check. The loader then stops at P_DEGR04, the first of
// its columns missing from the file, keeps the two old carriers and puts the file aside.
TEST_F(PacotesReferenciaTest, APackageWithoutAColumnItsLoaderCopiesIsPutAsideUntouched)
{
    duasPrestadorasAntigas();
    // The structure check passes (P_NOME first, P_DEGR03 sixth) but P_SERVICOS and the rest are missing.
    prestadoras({{QStringLiteral("NOVA"), 41, 0.1, 0.2, 0.3, 0.4}});
    const QList<ResultadoPacote> r = duasVezes();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().situacao, Situacao::Falhou);
    EXPECT_EQ(r.first().motivo, QStringLiteral("O pacote não tem a coluna P_DEGR04."));
    // The warning text carries the routine name as well as the reason.
    EXPECT_TRUE(mensagens.ultima().texto.contains(QStringLiteral("CargaPrest - execmanutencao")));
    EXPECT_EQ(conta(QStringLiteral("tarprest")), 2);
    EXPECT_EQ(guardados().size(), 1);
}

// Carrier 21 exists but 99 does not, and the last row has no carrier. So two rows are loaded and
// two are ignored, and the old 'ANTIGA' band of carrier 21 is replaced.
TEST_F(PacotesReferenciaTest, TimeBandsKeepOnlyTheCarriersOfTheCarrierTable)
{
    sql(QStringLiteral("INSERT INTO tarprest (P_CODIGO) VALUES (21)"));
    sql(QStringLiteral("INSERT INTO tarhora (H_PRESTADO, H_TAXA) VALUES (21, 'ANTIGA')"));
    horas({{21, 0, QStringLiteral("0000"), QStringLiteral("0759"), QStringLiteral("REDUZIDA")},
           {99, 0, QStringLiteral("0000"), QStringLiteral("2359"), QStringLiteral("NORMAL")},
           {21, 0, QStringLiteral("0800"), QStringLiteral("2359"), QStringLiteral("NORMAL")},
           {QVariant(), 1, QStringLiteral("0000"), QStringLiteral("2359"), QStringLiteral("SEM")}});
    const QList<ResultadoPacote> r = duasVezes();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().situacao, Situacao::Carregado);
    EXPECT_EQ(r.first().linhas, 2);
    EXPECT_EQ(r.first().ignoradas, 2);
    Registros h;
    // Sorted by start time, so the "0000" REDUZIDA band comes before the "0800" NORMAL one.
    ASSERT_TRUE(
        banco.consulta(QStringLiteral("SELECT H_PRESTADO, H_TAXA FROM tarhora ORDER BY h_hinicio"), {}, &h)
            .ok());
    ASSERT_EQ(h.contagem(), 2);
    EXPECT_EQ(h.valor(0, 1).toString(), QStringLiteral("REDUZIDA"));
    EXPECT_EQ(h.valor(1, 1).toString(), QStringLiteral("NORMAL"));
    EXPECT_EQ(h.valor(1, 0).toInt(), 21);
}

// With an empty carrier table every band is ignored. The result is Vazio with its notice, and the
// old band row stays.
TEST_F(PacotesReferenciaTest, TimeBandsWithoutAnyCarrierAreNothingToLoad)
{
    sql(QStringLiteral("INSERT INTO tarhora (H_PRESTADO, H_TAXA) VALUES (21, 'ANTIGA')"));
    horas({{21, 0, QStringLiteral("0000"), QStringLiteral("2359"), QStringLiteral("NORMAL")}});
    const QList<ResultadoPacote> r = duasVezes();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().situacao, Situacao::Vazio);
    EXPECT_EQ(mensagens.ultima().texto,
              QStringLiteral("Avise administrador do sistema !\nNão há Horas para atualizar."));
    EXPECT_EQ(conta(QStringLiteral("tarhora")), 1);
}

// Both files land before the same ticks. The carrier result comes first, and band 31 is kept, so
// bands are checked against carriers loaded in that same tick.
TEST_F(PacotesReferenciaTest, CarriersLoadBeforeTheTimeBandsDroppedWithThem)
{
    prestadorasCompletas({31});
    horas({{31, 0, QStringLiteral("0000"), QStringLiteral("2359"), QStringLiteral("NORMAL")}});
    const QList<ResultadoPacote> r = duasVezes();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.at(0).arquivo, QStringLiteral("PREST.DBF"));
    EXPECT_EQ(r.at(1).situacao, Situacao::Carregado) << r.at(1).descricao().toStdString();
    EXPECT_EQ(conta(QStringLiteral("tarhora")), 1);
}

// tartaxas appends: 1 earlier row plus 2 from each load gives 5, and the degree-2 row with
// TX_FATOUT 2 appears twice.
TEST_F(PacotesReferenciaTest, RateFactorsLoadedTwiceAreAddedTwice)
{
    sql(QStringLiteral("INSERT INTO tartaxas (TX_DEGRAU, TX_TAXA, TX_FATOR) VALUES (1, 'NORMAL', 1)"));
    const QList<QVariantList> linhas = {{2, 1.5, 2.0, 1.0, 0.0, QStringLiteral("NORMAL")},
                                        {3, 0.5, 0.75, 1.0, 0.0, QStringLiteral("REDUZIDA")}};
    taxas(linhas);
    ASSERT_EQ(duasVezes().first().situacao, Situacao::Carregado);
    taxas(linhas);
    ASSERT_EQ(duasVezes().first().situacao, Situacao::Carregado);
    EXPECT_EQ(conta(QStringLiteral("tartaxas")), 5);
    QVariant n;
    ASSERT_TRUE(
        banco
            .escalar(QStringLiteral("SELECT COUNT(*) FROM tartaxas WHERE TX_DEGRAU = 2 AND TX_FATOUT = 2"),
                     {}, &n)
            .ok());
    EXPECT_EQ(n.toInt(), 2);
}

TEST_F(PacotesReferenciaTest, AFileStillBeingCopiedWaitsUntilItStopsChanging)
{
    const QList<CampoDbase> campos = colunasDbase(
        "TX_DEGRAU:N3 TX_FATOR:N10.4 TX_FATOUT:N10.4 TX_MINUTOS:N10.4 TX_ACRESC:N10.4 TX_TAXA:C10");
    const QString arquivo = pasta.filePath(QStringLiteral("tartaxas.dbf"));
    {
        TabelaDbase t;
        ASSERT_TRUE(TabelaDbase::cria(arquivo, campos, &t).ok());
        ASSERT_TRUE(t.acrescenta({1, 1.0, 1.0, 0, 0, QStringLiteral("A")}).ok());
    }
    // First sight: waiting.
    EXPECT_EQ(pacotes->verifica().first().situacao, Situacao::Aguardando);
    // The copy goes on between two ticks: a row more.
    {
        TabelaDbase t;
        ASSERT_TRUE(TabelaDbase::abreArquivo(arquivo, &t, true).ok());
        ASSERT_TRUE(t.acrescenta({2, 1.0, 1.0, 0, 0, QStringLiteral("B")}).ok());
    }
    // The file grew since the last tick, so it waits again and nothing is loaded.
    EXPECT_EQ(pacotes->verifica().first().situacao, Situacao::Aguardando);
    EXPECT_EQ(conta(QStringLiteral("tartaxas")), 0);
    // A third tick finds the file unchanged and loads both rows.
    const QList<ResultadoPacote> r = pacotes->verifica();
    EXPECT_EQ(r.first().situacao, Situacao::Carregado);
    EXPECT_EQ(conta(QStringLiteral("tartaxas")), 2);
}

TEST_F(PacotesReferenciaTest, AFileShorterThanItsHeaderSaysIsNeverLoaded)
{
    taxas({{1, 1.0, 1.0, 0, 0, QStringLiteral("A")}, {2, 1.0, 1.0, 0, 0, QStringLiteral("B")}});
    QFile f(pasta.filePath(QStringLiteral("tartaxas.DBF")));
    // The file is now shorter than its header's row count implies; four ticks keep it waiting,
    // with no message, no rows and no deletion.
    ASSERT_TRUE(f.resize(f.size() - 20)); // the last row only half there
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pacotes->verifica().first().situacao, Situacao::Aguardando);
    EXPECT_TRUE(existe(QStringLiteral("tartaxas.DBF")));
    EXPECT_EQ(conta(QStringLiteral("tartaxas")), 0);
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

TEST_F(PacotesReferenciaTest, APackageWaitsWhileAnotherBatchHoldsTheDatabase)
{
    taxas({{1, 1.0, 1.0, 0, 0, QStringLiteral("A")}});
    // First tick, so the next unchanged sighting would load the file.
    pacotes->verifica();
    {
        // Area generation, for one, runs in a transaction of the same connection.
        Transacao outra(banco);
        ASSERT_TRUE(outra.iniciada());
        const QList<ResultadoPacote> r = pacotes->verifica();
        // A transaction already open on the connection defers the load and keeps the file.
        EXPECT_EQ(r.first().situacao, Situacao::Adiado);
        EXPECT_TRUE(existe(QStringLiteral("tartaxas.DBF")));
    }
    // Once the transaction's scope ends, the very next tick loads the file without a fresh waiting
    // tick.
    EXPECT_EQ(pacotes->verifica().first().situacao, Situacao::Carregado);
    EXPECT_EQ(conta(QStringLiteral("tartaxas")), 1);
}

// The panel's timer keeps ticking while a message box of the scan is open.
class MensagensQueTicam : public MensagensGravadas
{
public:
    // Set after the scan is built; while it is null, mostra only records.
    PacotesReferencia* pacotes = nullptr;
    // Total results returned by ticks made from inside a message box.
    int aninhadas = 0;
    // Records the box, then ticks the same scan again while the box is still "open".
    void mostra(const QString& texto, Icone icone, const QString& titulo) override
    {
        MensagensGravadas::mostra(texto, icone, titulo);
        if (pacotes)
            aninhadas += int(pacotes->verifica().size());
    }
};

// The empty carrier package opens one box, and the tick made inside it returns nothing. The outer
// tick still loads the rate file and reports both files.
TEST_F(PacotesReferenciaTest, ATickDuringAMessageOfTheScanDoesNothing)
{
    MensagensQueTicam caixa;
    // A scan of its own on the same folder, reporting through the ticking box rather than the
    // fixture's recorder.
    RelatorErros relator(caixa, QString(), relogio);
    PacotesReferencia p(banco, relator, pasta.path(), relogio);
    caixa.pacotes = &p;
    // Written before the first tick, so this scan sees both files twice.
    prestadorasCompletas({});
    taxas({{1, 1.0, 1.0, 0, 0, QStringLiteral("A")}});
    p.verifica();
    const QList<ResultadoPacote> r = p.verifica();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(caixa.mostradas.size(), 1);
    EXPECT_EQ(caixa.aninhadas, 0);
    EXPECT_EQ(conta(QStringLiteral("tartaxas")), 1);
}

TEST_F(PacotesReferenciaTest, TheEngineSeesANewPrefixTableAtItsNextCall)
{
    sql(QStringLiteral(
        "INSERT INTO tarprest (P_CODIGO, P_NOME, P_DEGR01, P_DEGR04) VALUES (21, 'X', 0.1, 0.4)"));
    sql(QStringLiteral("INSERT INTO tarlocs (CHAVE, DEGRAU, NUML) VALUES ('21', 1, 210)"));
    MotorTarifa motor(banco);
    // Prices one call with the same engine object each time, so the second result shows that the
    // engine reads the newly loaded table without being rebuilt.
    auto degrau = [&] {
        ResultadoTarifa r;
        EXPECT_TRUE(motor
                        .TarifaChamada(QStringLiteral("0212125551234"), QDate(2024, 12, 16),
                                       Horario::deHHMM(QStringLiteral("1000")).value_or(Horario{}), 60, &r)
                        .ok());
        return r.DegrauChamada;
    };
    // Prefix '21' maps to degree 1 before the package and to degree 4 after it.
    EXPECT_EQ(degrau(), 1);
    escreve(QStringLiteral("tarlocs.DBF"), colunasDbase("CHAVE:C8 DEGRAU:N3 NUML:N5 AREA:C4"),
            {{QStringLiteral("21"), 4, 210, QStringLiteral("21")}});
    ASSERT_EQ(duasVezes().first().situacao, Situacao::Carregado);
    EXPECT_EQ(degrau(), 4);
}

TEST_F(PacotesReferenciaTest, TheLayoutPackageIsOneChangeAndOnlyWithItsLoader)
{
    // Without a loader for it the layout package is left to whoever owns one.
    escreve(QStringLiteral("CONFIG.DBF"), colunasDbase("ARQNUM:N3 A:C1 B:C1 C:C1 D:C1 POS_RAMAL:N3"), {{1}});
    EXPECT_TRUE(duasVezes().isEmpty());
    EXPECT_TRUE(existe(QStringLiteral("CONFIG.DBF")));

    // A loader that writes part of the row and then fails: nothing of it stays.
    int recarregado = 0;
    // This loader writes one column and shows a message before it fails. The test expects the
    // write undone, the message text used as the reason, no reload callback and the file set
    // aside.
    pacotes->cargaPabx = [this](RelatorErros& relator) {
        EXPECT_TRUE(banco.executa(QStringLiteral("UPDATE config SET FABRIC = 'METADE'")).ok());
        relator.mensagens().mostra(QStringLiteral("Erro ao atualizar dados do Bilhete."),
                                   Mensagens::Icone::Exclamacao);
        return false;
    };
    // Counts reload notifications; only a load that succeeds may raise one.
    pacotes->layoutCarregado = [&] { ++recarregado; };
    const QList<ResultadoPacote> r = duasVezes();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().situacao, Situacao::Falhou);
    EXPECT_EQ(r.first().motivo, QStringLiteral("Erro ao atualizar dados do Bilhete."));
    QVariant fabricante;
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT FABRIC FROM config"), {}, &fabricante).ok());
    // The value from before the failed load, so the partial update was rolled back.
    EXPECT_EQ(fabricante.toString(), QStringLiteral("QUELTA"));
    EXPECT_EQ(recarregado, 0);
    EXPECT_EQ(guardados().size(), 1);

    // Lower-case name this time, with a loader that succeeds: one reload notification and the file
    // deleted.
    escreve(QStringLiteral("config.dbf"), colunasDbase("ARQNUM:N3 A:C1 B:C1 C:C1 D:C1 POS_RAMAL:N3"), {{1}});
    pacotes->cargaPabx = [this](RelatorErros&) {
        return banco.executa(QStringLiteral("UPDATE config SET FABRIC = 'INTEIRO'")).ok();
    };
    EXPECT_EQ(duasVezes().first().situacao, Situacao::Carregado);
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT FABRIC FROM config"), {}, &fabricante).ok());
    EXPECT_EQ(fabricante.toString(), QStringLiteral("INTEIRO"));
    EXPECT_EQ(recarregado, 1);
    EXPECT_FALSE(existe(QStringLiteral("config.dbf")));
}

} // namespace
