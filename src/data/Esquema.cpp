#include "data/Esquema.h"

#include "data/Banco.h"
#include "data/ColunasConfig.h"
#include "data/Dialeto.h"
#include "data/VersaoReferencia.h"

#include <QHash>
#include <QVariant>

namespace quelta::Esquema {

namespace {

// The tables of the data model, one entry per table: its columns in stored
// order as "NAME TYPE" (I whole number, T text, R decimal, M money, D date,
// C counter; "!" not null; "=literal" a default), then its indexes as
// "name(columns)", "+" in front of a unique one. Dialeto writes them out for
// each back end; on SQLite they are STRICT tables, so a value of the wrong
// type is an error instead of text silently stored in a number.
struct Declaracao
{
    const char* nome;
    const char* colunas;
    const char* indices;
};

const Declaracao Declaracoes[] = {
    {"chamsai",
     "RAMAL I, TELEFONE T, DATA D, HORA T, DURACAO I, CUSTO M, SETOR I, TRONCO I, NOME T, "
     "ATENDIDA T, NUML I, TIPO T, CD_OPERADORA I, SENHA T",
     // Wide indexes: the period chart walks the date index alone, the summary
     // reports walk the extension, department and trunk ones in group order.
     "chamsai_data(DATA,SETOR,RAMAL,TIPO,CD_OPERADORA,DURACAO,CUSTO) "
     "chamsai_ramal(RAMAL,DATA,TIPO,DURACAO,CUSTO) chamsai_setor(SETOR,DATA,TIPO,DURACAO,CUSTO,RAMAL) "
     "chamsai_tronco(TRONCO,DATA,TIPO,DURACAO,CUSTO,RAMAL) chamsai_telefone(TELEFONE)"},
    {"chament",
     "RAMAL I, TELEFONE T, DATA D, HORA T, DURACAO I, CUSTO M, SETOR I, TRONCO I, NOME T, "
     "ATENDIDA T, NUML I, TIPO T, SENHA T",
     "chament_data(DATA,SETOR,RAMAL,TIPO,DURACAO,CUSTO) chament_ramal(RAMAL,DATA) chament_telefone(TELEFONE)"},
    {"tarsetor",
     "SETOR I!, NOME T, CTAXA R, CVAL_MIN R, CDUR_MIN I, CELULAR I, LTAXA R, LVAL_MIN R, "
     "LDUR_MIN I, LOCAL I, DTAXA R, DVAL_MIN R, DDUR_MIN I, DDD I, RTAXA R, RVAL_MIN R, "
     "RDUR_MIN I, REGIONAL I, ITAXA R, IVAL_MIN R, IDUR_MIN I, DDI I",
     "+tarsetor_setor(SETOR)"},
    {"tarrams", "RAMAL I!, NOME T, SETOR I, SIGILO I, RAM_TAXA R, ram_limite R, ram_apto I, RAM_DESC I",
     "+tarrams_ramal(RAMAL) tarrams_setor(SETOR)"},
    {"tarlinha", "ASSINANTE T!, LINHA T, numidc T, NUMPABX T", "+tarlinha_assinante(ASSINANTE)"},
    {"tarusua", "NOME T!, SENHA T, direitos I, encerra_sistema T, coletor T, visualiza T",
     "+tarusua_nome(NOME)"},
    {"agenda",
     "CODIGO C, NOME T, endereco T, cidade T, CEP T, bairro T, ESTADO T, FONE T, fax T, "
     "EMPRESA T, email T, site T, fonecom T, faxcom T, CELULAR T",
     "agenda_fone(FONE)"},
    {"empresa", "Razao T, NUML I, ESTADO T, PRESTADORA_NACIONAL T", ""},
    // The config row is described column by column in ColunasConfig.
    {"config", nullptr, ""},
    {"ConfigIntegracao", "CAMPO T, posicao I", ""},
    {"tarprest",
     "P_CODIGO I!, P_NOME T, P_FAZDDI T, P_PRESTIPO T, P_SERVICOS T, P_DDD01 I, P_DDD02 I, "
     "P_DDD03 I, P_DDD04 I, P_DDD05 I, P_DDD06 I, P_DDD07 I, P_DDD08 I, P_DDD09 I, P_DDD10 I, "
     "P_DDD11 I, P_DDD12 I, P_DDD13 I, P_DDD14 I, P_DDD15 I, P_PRIMP R, P_CEL R, P_VC2 R, "
     "P_VC3 R, P_VC1ESP R, P_VC2N R, P_VC3N R, P_VC2R R, P_VC3R R, P_ESTADON R, P_OESTADON R, "
     "P_ESTADOR R, P_OESTADOR R, P_DEGRDC R, P_DEGR01 R, P_DEGR02 R, P_DEGR03 R, P_DEGR04 R, "
     "P_DEGRIC R, P_DEGRRD R, P_DEGRMR R, P_HORARIOI T, P_HORARIOF T",
     "+tarprest_codigo(P_CODIGO)"},
    {"tarlocal", "L_TIPO I, L_HINICIO T, L_HFIM T, L_PULSO I, L_DESC R, L_TARIFA T, L_NOME T",
     "tarlocal_tipo(L_TARIFA,L_TIPO)"},
    {"tarhora", "H_PRESTADO I, h_tipo_dia I, h_hinicio T, h_hfim T, H_TAXA T",
     "tarhora_prestadora(H_PRESTADO,h_tipo_dia)"},
    {"tarddi",
     "DDI_PRESTA I, DDI_DG I, DDI_REGIAO T, DDI_IDESC T='0000', DDI_FDESC T='2359', DDI_NPMIN R, "
     "DDI_NADC R, DDI_RPMIN R, DDI_RADC R",
     "tarddi_prestadora(DDI_PRESTA,DDI_DG)"},
    {"tarcddi", "PAIS T, AREA T, GRUPO I, GRUPO2 I, CHAVE T, DDI_NUM I", "tarcddi_chave(CHAVE) tarcddi_num(DDI_NUM)"},
    {"tarlocs", "CHAVE T, DEGRAU I, NUML I, AREA T", "tarlocs_chave(CHAVE) tarlocs_numl(NUML)"},
    {"tareslr", "ESTACAO I, NUML I, TIPO T, DDD_E I", "tareslr_estacao(ESTACAO)"},
    {"tarespc", "TELEFONE T, DESCRICAO T, VALOR R, NUML I, COBRANCA T, BUSCA I", "tarespc_telefone(TELEFONE)"},
    {"tarnoml", "NUML I!, NOME T, UF T, CAPITAL T, REGIAO T, LATITUDE T, LONGITUDE T, HEMISFERIO T",
     "+tarnoml_numl(NUML)"},
    {"tarfer", "DIA I, MES I, NOME T", "tarfer_data(MES,DIA)"},
    {"tartaxas", "TX_DEGRAU I, TX_TAXA T, TX_FATOR R, TX_FATOUT R, tx_minutos R, tx_acresc R",
     "tartaxas_taxa(TX_TAXA,TX_DEGRAU)"},
    {"taresbr", "DDD I, ESTACAO I, NUML I, AREA T, UF T, NOME T", "taresbr_ddd(DDD,ESTACAO)"},
    {"tarmat", "AREA1 T, AREA2 T, DEGRAU I", "tarmat_areas(AREA1,AREA2)"},
};

TipoColuna tipoDe(QChar letra)
{
    switch (letra.toLatin1()) {
    case 'I':
        return TipoColuna::Inteiro;
    case 'R':
        return TipoColuna::Decimal;
    case 'M':
        return TipoColuna::Dinheiro;
    case 'D':
        return TipoColuna::Data;
    case 'C':
        return TipoColuna::Contador;
    default:
        return TipoColuna::Texto;
    }
}

Tabela le(const Declaracao& d)
{
    Tabela t;
    t.nome = QString::fromLatin1(d.nome);
    const QString colunas = d.colunas ? QString::fromLatin1(d.colunas) : ColunasConfig::declaracao();
    for (const QString& parte : colunas.split(QLatin1Char(','))) {
        const QString texto = parte.trimmed();
        Coluna c;
        c.nome = texto.section(QLatin1Char(' '), 0, 0);
        QString tipo = texto.section(QLatin1Char(' '), 1);
        if (const qsizetype igual = tipo.indexOf(QLatin1Char('=')); igual >= 0) {
            c.padrao = tipo.mid(igual + 1);
            tipo.truncate(igual);
        }
        c.obrigatoria = tipo.contains(QLatin1Char('!'));
        c.tipo = tipoDe(tipo.at(0));
        t.colunas.append(c);
    }
    for (const QString& texto : QString::fromLatin1(d.indices).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Indice i;
        i.unico = texto.startsWith(QLatin1Char('+'));
        const QString resto = i.unico ? texto.mid(1) : texto;
        i.nome = resto.section(QLatin1Char('('), 0, 0);
        i.colunas = resto.section(QLatin1Char('('), 1).chopped(1).split(QLatin1Char(','));
        t.indices.append(i);
    }
    return t;
}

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
// extension, class or carrier from the date index alone.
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
    // A working default layout (that of the demo collection file DEMO.BIL).
    QStringList nomes, marcas;
    QVariantList valores;
    for (const ColunasConfig::Coluna& c : ColunasConfig::colunas()) {
        nomes << QString::fromLatin1(c.nome);
        marcas << QStringLiteral("?");
        valores << ColunasConfig::padrao(c);
    }
    if (ErroBanco e = banco.executa(QStringLiteral("INSERT INTO config (%1) VALUES (%2)")
                                        .arg(nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                                    valores))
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

ErroBanco criaTabelas(const Banco& banco)
{
    const Dialeto& d = banco.dialeto();
    for (const Tabela& t : tabelas()) {
        if (ErroBanco e = banco.executa(d.criaTabela(t))) {
            e.descricao = t.nome + QStringLiteral(": ") + e.descricao;
            return e;
        }
        for (const Indice& i : t.indices)
            if (ErroBanco e = banco.executa(d.criaIndice(t.nome, i)))
                return e;
    }
    for (const QString& sql : d.criaControleVersao())
        if (ErroBanco e = banco.executa(sql))
            return e;
    if (ErroBanco e = VersaoReferencia::cria(banco))
        return e;
    return banco.executa(d.gravaVersao(VersaoAtual));
}

} // namespace

const Coluna* Tabela::coluna(const QString& nome) const
{
    for (const Coluna& c : colunas)
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const QList<Tabela>& tabelas()
{
    static const QList<Tabela> lista = [] {
        QList<Tabela> l;
        for (const Declaracao& d : Declaracoes)
            l.append(le(d));
        return l;
    }();
    return lista;
}

const Tabela* tabela(const QString& nome)
{
    for (const Tabela& t : tabelas())
        if (t.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString grafia(const QString& nome)
{
    static const QHash<QString, QString> nomes = [] {
        QHash<QString, QString> h;
        for (const Tabela& t : tabelas())
            for (const Coluna& c : t.colunas)
                h.insert(c.nome.toLower(), c.nome);
        return h;
    }();
    return nomes.value(nome.toLower(), nome);
}

int versao(const Banco& banco)
{
    const Dialeto& d = banco.dialeto();
    if (d.postgres()) {
        // A database without the version row is not ours: version 0, as on SQLite.
        QVariant existe;
        if (banco.escalar(d.contaTabela(), {QStringLiteral("esquema_versao")}, &existe))
            return -1;
        if (existe.toInt() == 0)
            return 0;
    }
    QVariant v;
    if (banco.escalar(d.leVersao(), {}, &v))
        return -1;
    return v.toInt();
}

ErroBanco cria(const Banco& banco)
{
    Transacao t(banco);
    if (ErroBanco e = criaTabelas(banco))
        return e;
    if (ErroBanco e = linhasIniciais(banco))
        return e;
    return t.iniciada() ? t.confirma() : ErroBanco{};
}

ErroBanco criaEstrutura(const Banco& banco)
{
    Transacao t(banco);
    if (ErroBanco e = criaTabelas(banco))
        return e;
    return t.iniciada() ? t.confirma() : ErroBanco{};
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
        return ErroBanco::generico(banco.dialeto().postgres()
                                       ? QStringLiteral("O banco de dados não é um banco de dados do Quelta.")
                                       : QStringLiteral("O arquivo não é um banco de dados do Quelta."));
    // Steps from one version to the next, each in its own transaction.
    const struct
    {
        int versao;
        const char* script;
    } passos[] = {{2, ScriptV2}, {3, ScriptV3}};
    for (const auto& p : passos) {
        if (v >= p.versao)
            continue;
        Transacao t(banco);
        if (ErroBanco e = banco.executaScript(QString::fromLatin1(p.script)))
            return e;
        if (ErroBanco e = banco.executa(banco.dialeto().gravaVersao(p.versao)))
            return e;
        if (t.iniciada())
            if (ErroBanco e = t.confirma())
                return e;
    }
    // The change marks of the reference tables came after the first files:
    // they are added when missing, and only then is anything written.
    bool presentes = false;
    if (ErroBanco e = VersaoReferencia::presentes(banco, &presentes))
        return e;
    return presentes ? ErroBanco{} : VersaoReferencia::cria(banco);
}

ErroBanco vazio(const Banco& banco, bool* saida)
{
    *saida = false;
    QVariant n;
    if (ErroBanco e = banco.escalar(banco.dialeto().contaObjetos(), {}, &n))
        return e;
    *saida = n.toLongLong() == 0;
    return {};
}

} // namespace quelta::Esquema
