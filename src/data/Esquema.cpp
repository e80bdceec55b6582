#include "data/Esquema.h"

#include "data/Banco.h"
#include "data/VersaoReferencia.h"

#include <QVariant>

namespace quelta::Esquema {

namespace {

// Column types follow the data rules: money and decimals as REAL (plain decimal
// numbers), dates as ISO text, times as HHMM text. STRICT tables make a value
// of the wrong type an error instead of silently storing text in a number.
const char* const ScriptV1 = R"SQL(
CREATE TABLE chamsai (
  RAMAL INTEGER, TELEFONE TEXT, DATA TEXT, HORA TEXT, DURACAO INTEGER, CUSTO REAL,
  SETOR INTEGER, TRONCO INTEGER, NOME TEXT, ATENDIDA TEXT, NUML INTEGER, TIPO TEXT,
  CD_OPERADORA INTEGER, SENHA TEXT
) STRICT;
CREATE INDEX chamsai_data ON chamsai (DATA);
CREATE INDEX chamsai_ramal ON chamsai (RAMAL, DATA);
CREATE INDEX chamsai_setor ON chamsai (SETOR, DATA);
CREATE INDEX chamsai_telefone ON chamsai (TELEFONE);

CREATE TABLE chament (
  RAMAL INTEGER, TELEFONE TEXT, DATA TEXT, HORA TEXT, DURACAO INTEGER, CUSTO REAL,
  SETOR INTEGER, TRONCO INTEGER, NOME TEXT, ATENDIDA TEXT, NUML INTEGER, TIPO TEXT,
  SENHA TEXT
) STRICT;
CREATE INDEX chament_data ON chament (DATA);
CREATE INDEX chament_ramal ON chament (RAMAL, DATA);
CREATE INDEX chament_telefone ON chament (TELEFONE);

CREATE TABLE tarsetor (
  SETOR INTEGER NOT NULL, NOME TEXT,
  CTAXA REAL, CVAL_MIN REAL, CDUR_MIN INTEGER, CELULAR INTEGER,
  LTAXA REAL, LVAL_MIN REAL, LDUR_MIN INTEGER, LOCAL INTEGER,
  DTAXA REAL, DVAL_MIN REAL, DDUR_MIN INTEGER, DDD INTEGER,
  RTAXA REAL, RVAL_MIN REAL, RDUR_MIN INTEGER, REGIONAL INTEGER,
  ITAXA REAL, IVAL_MIN REAL, IDUR_MIN INTEGER, DDI INTEGER
) STRICT;
CREATE UNIQUE INDEX tarsetor_setor ON tarsetor (SETOR);

CREATE TABLE tarrams (
  RAMAL INTEGER NOT NULL, NOME TEXT, SETOR INTEGER, SIGILO INTEGER, RAM_TAXA REAL,
  ram_limite REAL, ram_apto INTEGER, RAM_DESC INTEGER
) STRICT;
CREATE UNIQUE INDEX tarrams_ramal ON tarrams (RAMAL);
CREATE INDEX tarrams_setor ON tarrams (SETOR);

CREATE TABLE tarlinha (
  ASSINANTE TEXT NOT NULL, LINHA TEXT, numidc TEXT, NUMPABX TEXT
) STRICT;
CREATE UNIQUE INDEX tarlinha_assinante ON tarlinha (ASSINANTE);

CREATE TABLE tarusua (
  NOME TEXT NOT NULL, SENHA TEXT, direitos INTEGER, encerra_sistema TEXT, coletor TEXT, visualiza TEXT
) STRICT;
CREATE UNIQUE INDEX tarusua_nome ON tarusua (NOME);

CREATE TABLE agenda (
  CODIGO INTEGER PRIMARY KEY AUTOINCREMENT, NOME TEXT, endereco TEXT, cidade TEXT, CEP TEXT,
  bairro TEXT, ESTADO TEXT, FONE TEXT, fax TEXT, EMPRESA TEXT, email TEXT, site TEXT,
  fonecom TEXT, faxcom TEXT, CELULAR TEXT
) STRICT;
CREATE INDEX agenda_fone ON agenda (FONE);

CREATE TABLE empresa (
  Razao TEXT, NUML INTEGER, ESTADO TEXT, PRESTADORA_NACIONAL TEXT
) STRICT;

CREATE TABLE config (
  FABRIC TEXT, MODELO TEXT,
  POS_RAMAL INTEGER, TAM_RAMAL INTEGER, POS_TRONCO INTEGER, TAM_TRONCO INTEGER,
  POS_FONE INTEGER, TAM_FONE INTEGER, POS_HORA INTEGER, TAM_HORA INTEGER,
  POS_MIN INTEGER, TAM_MIN INTEGER, AMPMCOL INTEGER, AMPMTAM INTEGER,
  POS_DIA INTEGER, TAM_DIA INTEGER, POS_MES INTEGER, TAM_MES INTEGER,
  POS_ANO INTEGER, TAM_ANO INTEGER, POS_RMLT INTEGER, TAM_RMLT INTEGER,
  DF_HORA_PO INTEGER, DF_HORA_TA INTEGER, DF_MIN_POS INTEGER, DF_MIN_TAM INTEGER,
  DF_SEG_POS INTEGER, DF_SEG_TAM INTEGER, DS_SEG_POS INTEGER, DS_SEG_TAM INTEGER,
  durform INTEGER,
  CABEC1 TEXT, CABEC2 TEXT, CABEC3 TEXT, CABEC4 TEXT, CABEC5 TEXT,
  ID_ENTRADA_POS INTEGER, ID_ENTRADA_TAM INTEGER, ID_ENTRADA_TEXTO TEXT,
  senha_pos INTEGER, senha_tam INTEGER, TAMDEL INTEGER,
  HORA_INI_POS INTEGER, HORA_INI_TAM INTEGER, MIN_INI_POS INTEGER, MIN_INI_TAM INTEGER,
  SEG_INI_POS INTEGER, SEG_INI_TAM INTEGER, HORA_FIM_POS INTEGER, HORA_FIM_TAM INTEGER,
  MIN_FIM_POS INTEGER, MIN_FIM_TAM INTEGER, SEG_FIM_POS INTEGER, SEG_FIM_TAM INTEGER,
  fimsem INTEGER, SADB TEXT, COMANDO TEXT, gera_integr INTEGER,
  char_final_1 INTEGER, char_final_2 INTEGER, alarme_min INTEGER, AREADDD TEXT,
  MINTMP INTEGER, DDDLOCAL INTEGER, nlidc INTEGER, EQUIP TEXT
) STRICT;

CREATE TABLE ConfigIntegracao (
  CAMPO TEXT, posicao INTEGER
) STRICT;

CREATE TABLE tarprest (
  P_CODIGO INTEGER NOT NULL, P_NOME TEXT, P_FAZDDI TEXT, P_PRESTIPO TEXT, P_SERVICOS TEXT,
  P_DDD01 INTEGER, P_DDD02 INTEGER, P_DDD03 INTEGER, P_DDD04 INTEGER, P_DDD05 INTEGER,
  P_DDD06 INTEGER, P_DDD07 INTEGER, P_DDD08 INTEGER, P_DDD09 INTEGER, P_DDD10 INTEGER,
  P_DDD11 INTEGER, P_DDD12 INTEGER, P_DDD13 INTEGER, P_DDD14 INTEGER, P_DDD15 INTEGER,
  P_PRIMP REAL, P_CEL REAL, P_VC2 REAL, P_VC3 REAL, P_VC1ESP REAL, P_VC2N REAL, P_VC3N REAL,
  P_VC2R REAL, P_VC3R REAL, P_ESTADON REAL, P_OESTADON REAL, P_ESTADOR REAL, P_OESTADOR REAL,
  P_DEGRDC REAL, P_DEGR01 REAL, P_DEGR02 REAL, P_DEGR03 REAL, P_DEGR04 REAL,
  P_DEGRIC REAL, P_DEGRRD REAL, P_DEGRMR REAL,
  P_HORARIOI TEXT, P_HORARIOF TEXT
) STRICT;
CREATE UNIQUE INDEX tarprest_codigo ON tarprest (P_CODIGO);

CREATE TABLE tarlocal (
  L_TIPO INTEGER, L_HINICIO TEXT, L_HFIM TEXT, L_PULSO INTEGER, L_DESC REAL, L_TARIFA TEXT, L_NOME TEXT
) STRICT;
CREATE INDEX tarlocal_tipo ON tarlocal (L_TARIFA, L_TIPO);

CREATE TABLE tarhora (
  H_PRESTADO INTEGER, h_tipo_dia INTEGER, h_hinicio TEXT, h_hfim TEXT, H_TAXA TEXT
) STRICT;
CREATE INDEX tarhora_prestadora ON tarhora (H_PRESTADO, h_tipo_dia);

CREATE TABLE tarddi (
  DDI_PRESTA INTEGER, DDI_DG INTEGER, DDI_REGIAO TEXT,
  DDI_IDESC TEXT DEFAULT '0000', DDI_FDESC TEXT DEFAULT '2359',
  DDI_NPMIN REAL, DDI_NADC REAL, DDI_RPMIN REAL, DDI_RADC REAL
) STRICT;
CREATE INDEX tarddi_prestadora ON tarddi (DDI_PRESTA, DDI_DG);

CREATE TABLE tarcddi (
  PAIS TEXT, AREA TEXT, GRUPO INTEGER, GRUPO2 INTEGER, CHAVE TEXT, DDI_NUM INTEGER
) STRICT;
CREATE INDEX tarcddi_chave ON tarcddi (CHAVE);
CREATE INDEX tarcddi_num ON tarcddi (DDI_NUM);

CREATE TABLE tarlocs (
  CHAVE TEXT, DEGRAU INTEGER, NUML INTEGER, AREA TEXT
) STRICT;
CREATE INDEX tarlocs_chave ON tarlocs (CHAVE);
CREATE INDEX tarlocs_numl ON tarlocs (NUML);

CREATE TABLE tareslr (
  ESTACAO INTEGER, NUML INTEGER, TIPO TEXT, DDD_E INTEGER
) STRICT;
CREATE INDEX tareslr_estacao ON tareslr (ESTACAO);

CREATE TABLE tarespc (
  TELEFONE TEXT, DESCRICAO TEXT, VALOR REAL, NUML INTEGER, COBRANCA TEXT, BUSCA INTEGER
) STRICT;
CREATE INDEX tarespc_telefone ON tarespc (TELEFONE);

CREATE TABLE tarnoml (
  NUML INTEGER NOT NULL, NOME TEXT, UF TEXT, CAPITAL TEXT, REGIAO TEXT,
  LATITUDE TEXT, LONGITUDE TEXT, HEMISFERIO TEXT
) STRICT;
CREATE UNIQUE INDEX tarnoml_numl ON tarnoml (NUML);

CREATE TABLE tarfer (
  DIA INTEGER, MES INTEGER, NOME TEXT
) STRICT;
CREATE INDEX tarfer_data ON tarfer (MES, DIA);

CREATE TABLE tartaxas (
  TX_DEGRAU INTEGER, TX_TAXA TEXT, TX_FATOR REAL, TX_FATOUT REAL, tx_minutos REAL, tx_acresc REAL
) STRICT;
CREATE INDEX tartaxas_taxa ON tartaxas (TX_TAXA, TX_DEGRAU);

CREATE TABLE taresbr (
  DDD INTEGER, ESTACAO INTEGER, NUML INTEGER, AREA TEXT, UF TEXT, NOME TEXT
) STRICT;
CREATE INDEX taresbr_ddd ON taresbr (DDD, ESTACAO);

CREATE TABLE tarmat (
  AREA1 TEXT, AREA2 TEXT, DEGRAU INTEGER
) STRICT;
CREATE INDEX tarmat_areas ON tarmat (AREA1, AREA2);
)SQL";

// Version 2: the summary reports total a year of calls per extension,
// department or trunk; indexes that hold every column those totals read let
// them walk the index in group order instead of the whole table.
const char* const ScriptV2 = R"SQL(
DROP INDEX IF EXISTS chamsai_ramal;
CREATE INDEX chamsai_ramal ON chamsai (RAMAL, DATA, TIPO, DURACAO, CUSTO);
DROP INDEX IF EXISTS chamsai_setor;
CREATE INDEX chamsai_setor ON chamsai (SETOR, DATA, TIPO, DURACAO, CUSTO, RAMAL);
CREATE INDEX IF NOT EXISTS chamsai_tronco ON chamsai (TRONCO, DATA, TIPO, DURACAO, CUSTO, RAMAL);
)SQL";

// Version 3: the period chart totals a month of calls by department,
// extension, class or carrier. The date index holds every column those totals
// read, in group order, so a chart walks the index alone instead of the table.
const char* const ScriptV3 = R"SQL(
DROP INDEX IF EXISTS chamsai_data;
CREATE INDEX chamsai_data ON chamsai (DATA, SETOR, RAMAL, TIPO, CD_OPERADORA, DURACAO, CUSTO);
DROP INDEX IF EXISTS chament_data;
CREATE INDEX chament_data ON chament (DATA, SETOR, RAMAL, TIPO, DURACAO, CUSTO);
)SQL";

// Integration fields in the order a new installation writes them.
const char* const CamposIntegracao[] = {
    "RAMAL",   "TRONCO",     "DIA",      "MES",        "ANO",       "HORA",   "MINUTO", "TELEFONE",
    "DESTINO", "UF_DESTINO", "HORA_DUR", "MINUTO_DUR", "SEGUN_DUR", "CUSTO1", "CUSTO2", "TIPO"};

ErroBanco linhasIniciais(const Banco& banco)
{
    if (ErroBanco e = banco.executa(
            QStringLiteral(
                "INSERT INTO empresa (Razao, NUML, ESTADO, PRESTADORA_NACIONAL) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("EMPRESA"), 0, QStringLiteral("SP"), QStringLiteral("21")}))
        return e;
    // A working default layout: the one-line-per-call format of the demo
    // collection file DEMO.BIL (resources/demo), lines ended by CR LF. Columns:
    //
    //   1-8    date dd/mm/yy           POS_DIA 1/2, POS_MES 4/2, POS_ANO 7/2
    //   12-16  start time hh:mm        POS_HORA 12/2, POS_MIN 15/2 (24-hour clock)
    //   19-22  extension               POS_RAMAL 19/4
    //   24-26  trunk                   POS_TRONCO 24/3
    //   28-47  number, left-aligned    POS_FONE 28/20 (blank: incoming call without number)
    //   49-56  duration hh:mm:ss       durform on, DF_HORA 49/2, DF_MIN 52/2, DF_SEG 55/2
    //   58     direction S or E        ID_ENTRADA 58/1, text "E"
    //
    //   03/11/26   08:12  2040 001 30311234             00:02:10 S
    //
    // Header lines carry one of the five eliminated texts; every slot holds a
    // word no call line can contain, so no slot is left empty. No account code,
    // no transferred extension, the time printed is the start of the call.
    if (ErroBanco e = banco.executa(QStringLiteral(
            "INSERT INTO config (FABRIC, MODELO, POS_RAMAL, TAM_RAMAL, POS_TRONCO, TAM_TRONCO, POS_FONE, "
            "TAM_FONE,"
            " POS_HORA, TAM_HORA, POS_MIN, TAM_MIN, AMPMCOL, AMPMTAM, POS_DIA, TAM_DIA, POS_MES, TAM_MES,"
            " POS_ANO, TAM_ANO, POS_RMLT, TAM_RMLT, DF_HORA_PO, DF_HORA_TA, DF_MIN_POS, DF_MIN_TAM, "
            "DF_SEG_POS,"
            " DF_SEG_TAM, DS_SEG_POS, DS_SEG_TAM, durform, CABEC1, CABEC2, CABEC3, CABEC4, CABEC5,"
            " ID_ENTRADA_POS, ID_ENTRADA_TAM, ID_ENTRADA_TEXTO, senha_pos, senha_tam, TAMDEL,"
            " HORA_INI_POS, HORA_INI_TAM, MIN_INI_POS, MIN_INI_TAM, SEG_INI_POS, SEG_INI_TAM,"
            " HORA_FIM_POS, HORA_FIM_TAM, MIN_FIM_POS, MIN_FIM_TAM, SEG_FIM_POS, SEG_FIM_TAM,"
            " fimsem, SADB, COMANDO, gera_integr, char_final_1, char_final_2, alarme_min, AREADDD,"
            " MINTMP, DDDLOCAL, nlidc, EQUIP) VALUES ("
            " 'QUELTA', 'PADRAO', 19, 4, 24, 3, 28, 20, 12, 2, 15, 2, 0, 0, 1, 2, 4, 2, 7, 2, 0, 0,"
            " 49, 2, 52, 2, 55, 2, 0, 0, -1, 'DATA', 'RAMAL', 'NUMERO', 'DURACAO', 'BILHETAGEM',"
            " 58, 1, 'E', 0, 0, 0,"
            " 0, 0, 0, 0, 0, 0,"
            " 0, 0, 0, 0, 0, 0,"
            " 0, 'N', '', 0, 13, 10, 0, '11',"
            " 10, 11, 4, 'P')")))
        return e;
    int posicao = 1;
    for (const char* campo : CamposIntegracao) {
        if (ErroBanco e =
                banco.executa(QStringLiteral("INSERT INTO ConfigIntegracao (CAMPO, posicao) VALUES (?, ?)"),
                              {QString::fromLatin1(campo), posicao++}))
            return e;
    }
    return {};
}

} // namespace

int versao(const Banco& banco)
{
    QVariant v;
    if (banco.escalar(QStringLiteral("PRAGMA user_version"), {}, &v))
        return -1;
    return v.toInt();
}

ErroBanco cria(const Banco& banco)
{
    Transacao t(banco);
    if (ErroBanco e = banco.executaScript(QString::fromLatin1(ScriptV1)))
        return e;
    if (ErroBanco e = banco.executaScript(QString::fromLatin1(ScriptV2)))
        return e;
    if (ErroBanco e = banco.executaScript(QString::fromLatin1(ScriptV3)))
        return e;
    if (ErroBanco e = VersaoReferencia::cria(banco))
        return e;
    if (ErroBanco e = linhasIniciais(banco))
        return e;
    if (ErroBanco e = banco.executa(QStringLiteral("PRAGMA user_version = %1").arg(VersaoAtual)))
        return e;
    return t.confirma();
}

ErroBanco atualiza(const Banco& banco)
{
    const int v = versao(banco);
    if (v < 0)
        return ErroBanco::generico(QStringLiteral("Não foi possível ler a versão do banco de dados."));
    if (v > VersaoAtual)
        return ErroBanco::generico(
            QStringLiteral("O banco de dados é de uma versão mais nova do Quelta (%1).").arg(v));
    if (v == 0)
        return ErroBanco::generico(QStringLiteral("O arquivo não é um banco de dados do Quelta."));
    // Steps from one version to the next go here as the schema grows.
    if (v < 2) {
        Transacao t(banco);
        if (ErroBanco e = banco.executaScript(QString::fromLatin1(ScriptV2)))
            return e;
        if (ErroBanco e = banco.executa(QStringLiteral("PRAGMA user_version = 2")))
            return e;
        if (ErroBanco e = t.confirma())
            return e;
    }
    if (v < 3) {
        Transacao t(banco);
        if (ErroBanco e = banco.executaScript(QString::fromLatin1(ScriptV3)))
            return e;
        if (ErroBanco e = banco.executa(QStringLiteral("PRAGMA user_version = 3")))
            return e;
        if (ErroBanco e = t.confirma())
            return e;
    }
    // The change marks of the reference tables came after the first files; adding them is idempotent.
    return VersaoReferencia::cria(banco);
}

} // namespace quelta::Esquema
