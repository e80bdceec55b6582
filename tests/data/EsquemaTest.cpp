/*
 * Checks the database schema that the BancoTeste fixture opens, on SQLite or PostgreSQL, against
 * the model in Tabelas: every table, column and stored type, and the exact column order where the
 * model demands it. Other tests cover which tables refuse duplicate rows, the agenda code counter,
 * the rows a new database starts with, the short warning for non-numeric values, text with quotes,
 * and the upgrade of older files. Each test works on the fixture's `banco` through its `sql`
 * helper or direct calls, and `conta` counts rows. tipoEsperado turns each model type letter into
 * the type name the running back end reports.
 */
#include "data/Dialeto.h"
#include "data/TrataErro.h"
#include "data/VersaoReferencia.h"
#include "support/BancoTeste.h"
#include "support/MensagensGravadas.h"

#include <QFile>

using namespace quelta;
using quelta::teste::BancoTeste;

namespace {

// Every table and column, with its type: I whole number, R decimal, M money,
// D date, T text (times as HHMM text). Tables marked '=' must keep this exact
// column order: windows read them by position.
const char* const Tabelas[] = {
    "chamsai: RAMAL I, TELEFONE T, DATA D, HORA T, DURACAO I, CUSTO M, SETOR I, TRONCO I, NOME T, ATENDIDA "
    "T, "
    "NUML I, TIPO T, CD_OPERADORA I, SENHA T",
    "chament: RAMAL I, TELEFONE T, DATA D, HORA T, DURACAO I, CUSTO M, SETOR I, TRONCO I, NOME T, ATENDIDA "
    "T, "
    "NUML I, TIPO T, SENHA T",
    "tarsetor: SETOR I, NOME T, CTAXA R, CVAL_MIN R, CDUR_MIN I, CELULAR I, LTAXA R, LVAL_MIN R, LDUR_MIN I, "
    "LOCAL I, DTAXA R, DVAL_MIN R, DDUR_MIN I, DDD I, RTAXA R, RVAL_MIN R, RDUR_MIN I, REGIONAL I, ITAXA R, "
    "IVAL_MIN R, IDUR_MIN I, DDI I",
    "tarrams: RAMAL I, NOME T, SETOR I, SIGILO I, RAM_TAXA R, ram_limite R, ram_apto I, RAM_DESC I",
    "=tarlinha: ASSINANTE T, LINHA T, numidc T, NUMPABX T",
    "=tarusua: NOME T, SENHA T, direitos I, encerra_sistema T, coletor T, visualiza T",
    "=agenda: CODIGO I, NOME T, endereco T, cidade T, CEP T, bairro T, ESTADO T, FONE T, fax T, EMPRESA T, "
    "email T, site T, fonecom T, faxcom T, CELULAR T",
    "empresa: Razao T, NUML I, ESTADO T, PRESTADORA_NACIONAL T",
    "config: FABRIC T, MODELO T, POS_RAMAL I, TAM_RAMAL I, POS_TRONCO I, TAM_TRONCO I, POS_FONE I, TAM_FONE "
    "I, "
    "POS_HORA I, TAM_HORA I, POS_MIN I, TAM_MIN I, AMPMCOL I, AMPMTAM I, POS_DIA I, TAM_DIA I, POS_MES I, "
    "TAM_MES I, POS_ANO I, TAM_ANO I, POS_RMLT I, TAM_RMLT I, DF_HORA_PO I, DF_HORA_TA I, DF_MIN_POS I, "
    "DF_MIN_TAM I, DF_SEG_POS I, DF_SEG_TAM I, DS_SEG_POS I, DS_SEG_TAM I, durform I, CABEC1 T, CABEC2 T, "
    "CABEC3 T, CABEC4 T, CABEC5 T, ID_ENTRADA_POS I, ID_ENTRADA_TAM I, ID_ENTRADA_TEXTO T, senha_pos I, "
    "senha_tam I, TAMDEL I, HORA_INI_POS I, HORA_INI_TAM I, MIN_INI_POS I, MIN_INI_TAM I, SEG_INI_POS I, "
    "SEG_INI_TAM I, HORA_FIM_POS I, HORA_FIM_TAM I, MIN_FIM_POS I, MIN_FIM_TAM I, SEG_FIM_POS I, SEG_FIM_TAM "
    "I, "
    "fimsem I, SADB T, COMANDO T, gera_integr I, char_final_1 I, char_final_2 I, alarme_min I, AREADDD T, "
    "MINTMP I, DDDLOCAL I, nlidc I, EQUIP T",
    "ConfigIntegracao: CAMPO T, posicao I",
    "tarprest: P_CODIGO I, P_NOME T, P_FAZDDI T, P_PRESTIPO T, P_SERVICOS T, P_DDD01 I, P_DDD02 I, P_DDD03 "
    "I, "
    "P_DDD04 I, P_DDD05 I, P_DDD06 I, P_DDD07 I, P_DDD08 I, P_DDD09 I, P_DDD10 I, P_DDD11 I, P_DDD12 I, "
    "P_DDD13 I, P_DDD14 I, P_DDD15 I, P_PRIMP R, P_CEL R, P_VC2 R, P_VC3 R, P_VC1ESP R, P_VC2N R, P_VC3N R, "
    "P_VC2R R, P_VC3R R, P_ESTADON R, P_OESTADON R, P_ESTADOR R, P_OESTADOR R, P_DEGRDC R, P_DEGR01 R, "
    "P_DEGR02 R, P_DEGR03 R, P_DEGR04 R, P_DEGRIC R, P_DEGRRD R, P_DEGRMR R, P_HORARIOI T, P_HORARIOF T",
    "tarlocal: L_TIPO I, L_HINICIO T, L_HFIM T, L_PULSO I, L_DESC R, L_TARIFA T, L_NOME T",
    "tarhora: H_PRESTADO I, h_tipo_dia I, h_hinicio T, h_hfim T, H_TAXA T",
    "tarddi: DDI_PRESTA I, DDI_DG I, DDI_REGIAO T, DDI_IDESC T, DDI_FDESC T, DDI_NPMIN R, DDI_NADC R, "
    "DDI_RPMIN R, DDI_RADC R",
    "tarcddi: PAIS T, AREA T, GRUPO I, GRUPO2 I, CHAVE T, DDI_NUM I",
    "tarlocs: CHAVE T, DEGRAU I, NUML I, AREA T",
    "tareslr: ESTACAO I, NUML I, TIPO T, DDD_E I",
    "tarespc: TELEFONE T, DESCRICAO T, VALOR R, NUML I, COBRANCA T, BUSCA I",
    "=tarnoml: NUML I, NOME T, UF T, CAPITAL T, REGIAO T, LATITUDE T, LONGITUDE T, HEMISFERIO T",
    "tarfer: DIA I, MES I, NOME T",
    "tartaxas: TX_DEGRAU I, TX_TAXA T, TX_FATOR R, TX_FATOUT R, tx_minutos R, tx_acresc R",
    "taresbr: DDD I, ESTACAO I, NUML I, AREA T, UF T, NOME T",
    "tarmat: AREA1 T, AREA2 T, DEGRAU I",
};

// The type each back end stores a kind of column as: money and rates exact on
// PostgreSQL, dates as DATE there and as ISO text in SQLite's STRICT tables.
QString tipoEsperado(const Dialeto& d, const QString& letra)
{
    // Money (M) and rate (R) columns are both REAL on SQLite, and dates (D) are TEXT there. Both
    // tables must keep five rows: the conditional below needs its two operands to be the same
    // array type, or the range-for cannot walk the result.
    const char* const sqlite[][2] = {{"I", "INTEGER"}, {"R", "REAL"}, {"M", "REAL"}, {"D", "TEXT"}, {"T", "TEXT"}};
    const char* const postgres[][2] = {
        {"I", "bigint"}, {"R", "numeric"}, {"M", "numeric(19,4)"}, {"D", "date"}, {"T", "text"}};
    // The back end picks the table, and each pair is compared on its letter.
    for (const auto& par : d.postgres() ? postgres : sqlite)
        if (letra == QLatin1String(par[0]))
            return QString::fromLatin1(par[1]);
    // An unknown letter gives a name no back end reports, so its column fails with the bad letter
    // visible. For example, "X" gives "?X".
    return QStringLiteral("?") + letra;
}

} // namespace

// The fixture adds only the row counter to BancoTeste, whose `banco`, `pasta` and `sql` the tests
// use.
class EsquemaTest : public BancoTeste
{
protected:
    // The table name is pasted into the statement, not bound, because a table name cannot be a
    // parameter. If the query fails, the expectation records it and the null value turns into 0.
    int conta(const QString& tabela)
    {
        QVariant n;
        EXPECT_TRUE(banco.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(tabela), {}, &n).ok());
        return n.toInt();
    }
};

// Each definition runs through four checks: the table exists, its declared columns and types
// match, the server's row address column sits last, and `banco.colunas` returns the model's names.
TEST_F(EsquemaTest, EveryTableAndColumnWithItsTypeAndOrder)
{
    const Dialeto& d = banco.dialeto();
    for (const char* definicao : Tabelas) {
        QString texto = QString::fromLatin1(definicao);
        // A leading '=' marks a table read by position. The mark is removed before parsing so it
        // does not become part of the table name.
        const bool ordem = texto.startsWith(QLatin1Char('='));
        if (ordem)
            texto.remove(0, 1);
        // Everything before ':' is the table name, for example "tarlinha".
        const QString tabela = texto.section(QLatin1Char(':'), 0, 0);
        QStringList colunas;
        QStringList tipos;
        // Each comma item is "NAME L". For example, " ATENDIDA T" gives the column "atendida" and
        // the text type of the back end. Names are lowered on both sides, so the case of a column
        // does not matter here.
        for (const QString& c : texto.section(QLatin1Char(':'), 1).split(QLatin1Char(','))) {
            colunas << c.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
            tipos << tipoEsperado(d, c.trimmed().section(QLatin1Char(' '), 1, 1));
        }
        QVariant existe;
        // The dialect's count query takes the table name as its parameter and must find exactly
        // one table.
        ASSERT_TRUE(banco.escalar(d.contaTabela(), {tabela}, &existe).ok());
        ASSERT_EQ(existe.toInt(), 1) << tabela.toStdString();
        Registros r;
        // Each result row holds a column name in field 0 and its declared type in field 1.
        ASSERT_TRUE(banco.consulta(d.colunasDeclaradas(), {tabela}, &r).ok());
        QStringList achadas;
        QStringList tiposAchados;
        for (int i = 0; i < r.contagem(); ++i) {
            achadas << r.valor(i, 0).toString().toLower();
            tiposAchados << r.valor(i, 1).toString();
        }
        // On the server the row address comes last, after every column of the model.
        if (d.postgres()) {
            // This stops the test before takeLast runs on an empty list, which Qt does not allow.
            ASSERT_FALSE(achadas.isEmpty());
            EXPECT_EQ(achadas.takeLast(), Dialeto::colunaLinha()) << tabela.toStdString();
            EXPECT_EQ(tiposAchados.takeLast(), QStringLiteral("bigint")) << tabela.toStdString();
        }
        // Tables read by position must match name for name and type for type, in order.
        if (ordem) {
            EXPECT_EQ(achadas, colunas) << tabela.toStdString();
            EXPECT_EQ(tiposAchados, tipos) << tabela.toStdString();
        } else {
            // Other tables must have the same number of columns. Each model column is found by
            // name, and its type is compared at the position where it was found.
            ASSERT_EQ(achadas.size(), colunas.size()) << tabela.toStdString();
            for (int i = 0; i < colunas.size(); ++i) {
                const int j = int(achadas.indexOf(colunas.at(i)));
                ASSERT_GE(j, 0) << tabela.toStdString() << "." << colunas.at(i).toStdString();
                EXPECT_EQ(tiposAchados.at(j), tipos.at(i))
                    << tabela.toStdString() << "." << colunas.at(i).toStdString();
            }
        }
        // What a query sees is the model's columns, in its spelling, on both back ends.
        QStringList vistas;
        // The query view is compared without lowering case, so the stored spelling counts. Its
        // count must equal the model's even on PostgreSQL, so the row address column must stay
        // hidden from it.
        ASSERT_TRUE(banco.colunas(tabela, &vistas).ok());
        QStringList declaradas;
        for (const QString& c : texto.section(QLatin1Char(':'), 1).split(QLatin1Char(',')))
            declaradas << c.trimmed().section(QLatin1Char(' '), 0, 0);
        if (ordem)
            EXPECT_EQ(vistas, declaradas) << tabela.toStdString();
        else
            EXPECT_EQ(vistas.size(), declaradas.size()) << tabela.toStdString();
    }
}

// Every insert runs twice. Keyed tables must refuse the second row with ErroChaveDuplicada, and
// the two call tables must accept an identical second call.
TEST_F(EsquemaTest, KeysRefuseDuplicatesAndCallTablesHaveNone)
{
    const struct
    {
        const char* insercao;
        bool chave;
    } casos[] = {
        {"INSERT INTO tarsetor (SETOR, NOME) VALUES (10, 'A')", true},
        {"INSERT INTO tarrams (RAMAL, NOME) VALUES (2001, 'A')", true},
        {"INSERT INTO tarlinha (ASSINANTE) VALUES ('LINHA 1')", true},
        {"INSERT INTO tarusua (NOME) VALUES ('ADMIN')", true},
        {"INSERT INTO agenda (CODIGO, NOME) VALUES (7, 'A')", true},
        {"INSERT INTO tarprest (P_CODIGO) VALUES (21)", true},
        {"INSERT INTO tarnoml (NUML, NOME) VALUES (110, 'SÃO PAULO')", true},
        {"INSERT INTO chamsai (RAMAL, TELEFONE, DATA, HORA, DURACAO) VALUES (2001, '190', '2024-01-01', "
         "'1000', 5)",
         false},
        {"INSERT INTO chament (RAMAL, TELEFONE, DATA, HORA, DURACAO) VALUES (2001, '0', '2024-01-01', "
         "'1000', 5)",
         false},
    };
    for (const auto& c : casos) {
        const QString sql = QString::fromUtf8(c.insercao);
        // The first insert must succeed. Otherwise a refused second insert would prove nothing
        // about the key.
        ASSERT_TRUE(banco.executa(sql).ok()) << c.insercao;
        const ErroBanco e = banco.executa(sql);
        if (c.chave)
            EXPECT_EQ(e.numero, ErroChaveDuplicada) << c.insercao;
        else
            EXPECT_TRUE(e.ok()) << c.insercao;
    }
}

// Codes come from a counter that keeps its high mark after a delete. A, B and C get 1, 2 and 3. C
// (3) is deleted, and D then gets 4 rather than 3.
TEST_F(EsquemaTest, AgendaCodeIsACounterThatNeverReusesANumber)
{
    for (const char* nome : {"A", "B", "C"})
        sql(QStringLiteral("INSERT INTO agenda (NOME) VALUES (?)"), {QString::fromLatin1(nome)});
    sql(QStringLiteral("DELETE FROM agenda WHERE NOME = 'C'"));
    sql(QStringLiteral("INSERT INTO agenda (NOME) VALUES ('D')"));
    Registros r;
    ASSERT_TRUE(
        banco.consulta(QStringLiteral("SELECT CODIGO, NOME FROM agenda ORDER BY CODIGO"), {}, &r).ok());
    // Three rows remain, A, B and D, with codes 1, 2 and 4.
    ASSERT_EQ(r.contagem(), 3);
    EXPECT_EQ(r.valor(0, 0).toInt(), 1);
    EXPECT_EQ(r.valor(1, 0).toInt(), 2);
    EXPECT_EQ(r.valor(2, 0).toInt(), 4);
    EXPECT_EQ(r.valor(2, 1).toString(), QStringLiteral("D"));
}

// A new database must hold one company row and one layout row, plus the integration fields in
// position order.
TEST_F(EsquemaTest, NewDatabaseHasOneCompanyOneLayoutAndTheIntegrationFields)
{
    EXPECT_EQ(conta(QStringLiteral("empresa")), 1);
    EXPECT_EQ(conta(QStringLiteral("config")), 1);
    Registros r;
    ASSERT_TRUE(
        banco
            .consulta(QStringLiteral("SELECT char_final_1, char_final_2, durform, CABEC1, CABEC2, CABEC3, "
                                     "CABEC4, CABEC5, EQUIP FROM config"),
                      {}, &r)
            .ok());
    // The test pins the seeded end-of-line values, which are read by number.
    EXPECT_EQ(r.valor(0, 0).toInt(), 13);
    EXPECT_EQ(r.valor(0, 1).toInt(), 10);
    // The duration format must be set, meaning any non-zero value.
    EXPECT_NE(r.valor(0, 2).toInt(), 0);
    // No empty eliminated text: an empty one would be found in every line.
    for (int i = 3; i <= 7; ++i)
        EXPECT_FALSE(r.valor(0, i).toString().trimmed().isEmpty()) << "CABEC" << i - 2;
    // The equipment column starts as "P".
    EXPECT_EQ(r.valor(0, 8).toString(), QStringLiteral("P"));
    ASSERT_TRUE(
        banco.consulta(QStringLiteral("SELECT CAMPO, posicao FROM ConfigIntegracao ORDER BY posicao"), {}, &r)
            .ok());
    QStringList campos;
    for (int i = 0; i < r.contagem(); ++i) {
        campos << r.valor(i, 0).toString();
        // The rows are read in posicao order, so this proves positions run 1, 2, 3 and so on with
        // no gap or repeat.
        EXPECT_EQ(r.valor(i, 1).toInt(), i + 1);
    }
    // Sixteen fields are expected, in this exact order.
    EXPECT_EQ(
        campos.join(QLatin1Char(',')),
        QStringLiteral("RAMAL,TRONCO,DIA,MES,ANO,HORA,MINUTO,TELEFONE,DESTINO,UF_DESTINO,HORA_DUR,MINUTO_DUR,"
                       "SEGUN_DUR,CUSTO1,CUSTO2,TIPO"));
}

// Non-numeric text in any kind of numeric column must fail with ErroTipoInvalido and store
// nothing. RelatorErros shows that error as the short warning, which is not logged. Text full of
// SQL marks must be stored unchanged when bound as a parameter.
TEST_F(EsquemaTest, BadValuesGiveTheShortWarningAndQuotesAreStoredIntact)
{
    // Non-numeric text for a numeric column of several kinds.
    const struct
    {
        const char* sql;
    } casos[] = {
        {"INSERT INTO chamsai (RAMAL, DURACAO) VALUES (2001, ?)"},
        {"INSERT INTO tarprest (P_CODIGO, P_CEL) VALUES (15, ?)"},
        {"INSERT INTO tarrams (RAMAL) VALUES (?)"},
        {"INSERT INTO tarespc (TELEFONE, VALOR) VALUES ('190', ?)"},
    };
    teste::MensagensGravadas mensagens;
    // The log sits in the test's temporary folder, under the same name the error reporter uses.
    const QString log = pasta.filePath(QStringLiteral("Quelta1_4_0.log"));
    RelatorErros relator(mensagens, log);
    for (const auto& c : casos) {
        // The value "12abc" is bound, so the database itself must refuse it rather than keep its
        // leading digits.
        const ErroBanco e = banco.executa(QString::fromLatin1(c.sql), {QStringLiteral("12abc")});
        EXPECT_EQ(e.numero, ErroTipoInvalido) << c.sql;
        // The recorder is cleared before each report, so ultima() is this call's message.
        mensagens.limpa();
        relator.TrataErro(QStringLiteral("frmTESTE - execManutencao"), e);
        EXPECT_EQ(mensagens.ultima().texto,
                  QStringLiteral("Tentativa de gravar um campo com dado invalido."));
    }
    // A short warning must never create the log file.
    EXPECT_FALSE(QFile::exists(log));
    for (const QString& tabela : {QStringLiteral("chamsai"), QStringLiteral("tarprest"),
                                  QStringLiteral("tarrams"), QStringLiteral("tarespc")})
        EXPECT_EQ(conta(tabela), 0) << tabela.toStdString();

    // Quotes, semicolons and comment marks in every text column of a row stay as typed.
    const QString texto = QStringLiteral("O'Brien \"Zé\"; DELETE FROM agenda; --");
    // The same text is bound to three text columns, so every one of them must keep the quotes,
    // semicolon and comment marks.
    sql(QStringLiteral("INSERT INTO agenda (NOME, endereco, EMPRESA) VALUES (?, ?, ?)"),
        {texto, texto, texto});
    // A second plain row is added, and the final count of two shows that the DELETE inside the
    // text never ran.
    sql(QStringLiteral("INSERT INTO agenda (NOME) VALUES ('segunda')"));
    Registros r;
    ASSERT_TRUE(banco
                    .consulta(QStringLiteral("SELECT NOME, endereco, EMPRESA FROM agenda WHERE NOME = ?"),
                              {texto}, &r)
                    .ok());
    // The equality search finds exactly one row, so the bound text matches what was stored,
    // character for character.
    ASSERT_EQ(r.contagem(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r.valor(0, i).toString(), texto);
    EXPECT_EQ(conta(QStringLiteral("agenda")), 2);
}

// A first-version file gets the report indexes on opening, its calls kept.
TEST_F(EsquemaTest, VersaoUmGanhaOsIndicesDosResumos)
{
    // One call is stored before the downgrade, so the test can check that the upgrade keeps
    // existing rows.
    sql(QStringLiteral("INSERT INTO chamsai (RAMAL, DATA, TIPO, DURACAO, CUSTO, SETOR, TRONCO)"
                       " VALUES (2040, '2026-12-01', '1', 60, 0.5, 10, 1)"));
    // These steps rebuild a first-version index layout in SQLite syntax. The trunk index is gone,
    // and the extension index covers only RAMAL and DATA.
    sql(QStringLiteral("DROP INDEX chamsai_tronco"));
    sql(QStringLiteral("DROP INDEX chamsai_ramal"));
    sql(QStringLiteral("CREATE INDEX chamsai_ramal ON chamsai (RAMAL, DATA)"));
    // SQLite's user_version is set to 1, which is how the test presents the file as first-version.
    sql(QStringLiteral("PRAGMA user_version = 1"));
    // The upgrade must succeed and leave the file at the current version.
    ASSERT_TRUE(Esquema::atualiza(banco).ok());
    EXPECT_EQ(Esquema::versao(banco), Esquema::VersaoAtual);
    // Each index must start with its grouping column, then DATA, then the columns the reports
    // read.
    const struct
    {
        const char* indice;
        const char* colunas;
    } esperados[] = {
        {"chamsai_ramal", "RAMAL,DATA,TIPO,DURACAO,CUSTO"},
        {"chamsai_setor", "SETOR,DATA,TIPO,DURACAO,CUSTO,RAMAL"},
        {"chamsai_tronco", "TRONCO,DATA,TIPO,DURACAO,CUSTO,RAMAL"},
    };
    for (const auto& e : esperados) {
        Registros r;
        ASSERT_TRUE(banco.consulta(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                                   {QString::fromLatin1(e.indice)}, &r).ok());
        QStringList colunas;
        for (const QVariantList& l : r.linhas())
            colunas << l.at(0).toString();
        EXPECT_EQ(colunas.join(QLatin1Char(',')), QString::fromLatin1(e.colunas)) << e.indice;
    }
    QVariant n;
    // Rebuilding the indexes must keep the one call stored earlier.
    ASSERT_TRUE(banco.escalar(QStringLiteral("SELECT COUNT(*) FROM chamsai"), {}, &n).ok());
    EXPECT_EQ(n.toInt(), 1);
}

namespace {

// A database made before the phone book and the registry tables had change
// marks gets their columns and triggers when it is opened, and only then do
// changes to them move the marks.
TEST_F(EsquemaTest, AnOlderDatabaseGetsTheRegistryMarks)
{
    // These four tables lose their change triggers and their mark columns in tarversao, which
    // makes the database look older.
    const QStringList novas = {QStringLiteral("agenda"), QStringLiteral("tarrams"), QStringLiteral("tarsetor"),
                               QStringLiteral("config")};
    for (const QString& t : novas) {
        // PostgreSQL has one trigger per table, dropped with ON. SQLite has one per event (insert,
        // update and delete), named with the suffix i, u or d.
        if (teste::BaseTeste::postgres()) {
            sql(QStringLiteral("DROP TRIGGER %1_versao ON %1").arg(t));
        } else {
            for (const char* ev : {"i", "u", "d"})
                sql(QStringLiteral("DROP TRIGGER %1_versao_%2").arg(t, QLatin1String(ev)));
        }
        // The table's mark column is dropped from tarversao.
        sql(QStringLiteral("ALTER TABLE tarversao DROP COLUMN %1").arg(t));
    }
    bool presentes = true;
    // The flag starts true, so the call must actively report the marks as missing.
    ASSERT_TRUE(VersaoReferencia::presentes(banco, &presentes).ok());
    ASSERT_FALSE(presentes);
    // Opening through the upgrade must add the columns and triggers back.
    ASSERT_TRUE(Esquema::atualiza(banco).ok());
    ASSERT_TRUE(VersaoReferencia::presentes(banco, &presentes).ok());
    EXPECT_TRUE(presentes);

    QString antes;
    ASSERT_TRUE(VersaoReferencia::le(banco, &antes).ok());
    // The marks text has one comma-separated field per table listed by
    // VersaoReferencia::tabelas(), plus one more field.
    ASSERT_EQ(antes.split(QLatin1Char(',')).size(), VersaoReferencia::tabelas().size() + 1) << antes.toStdString();
    const char* const mudancas[] = {
        "INSERT INTO agenda (NOME, FONE) VALUES ('A', '1')",
        "INSERT INTO tarrams (RAMAL, NOME, SETOR, SIGILO) VALUES (7, 'R', 1, 0)",
        "INSERT INTO tarsetor (SETOR, NOME) VALUES (1, 'S')",
        "UPDATE config SET DDDLOCAL = '21'",
    };
    // Each change is compared with the marks after the previous change. This way the trigger of
    // every one of the four tables is tested on its own.
    for (const char* m : mudancas) {
        sql(QString::fromLatin1(m));
        QString depois;
        ASSERT_TRUE(VersaoReferencia::le(banco, &depois).ok());
        EXPECT_NE(depois, antes) << m;
        antes = depois;
    }
}

} // namespace
