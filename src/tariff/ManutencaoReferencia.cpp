/*
 * Builds the descriptions that drive the shared maintenance window for each tariff reference
 * table: local, national, international and special prefixes, cities, holidays and rate factors.
 * Each builder fills one DescricaoManutencao with the table, the input boxes tied to columns, the
 * grid headers, the SELECT that feeds the grid, the filter boxes, the key columns and the warning
 * for each box left empty. The charging list of the special numbers comes from one table, so its
 * texts and codes stay paired by position. The holiday builder adds a check that runs on the box
 * values and reads the clock passed in.
 */
#include "tariff/ManutencaoReferencia.h"

#include "data/Relogio.h"

#include <QDate>

namespace quelta::ManutencaoReferencia {

using namespace Qt::Literals::StringLiterals;
using namespace Campos;
using F = FiltroManutencao::Tipo;
constexpr auto Livre = CampoManutencao::Digitacao::Livre;
constexpr auto Maiusculas = CampoManutencao::Digitacao::Maiusculas;

namespace {

// List codes as stored values.
QVariantList valores(const QStringList& textos)
{
    // Each text becomes a string QVariant, in the same order, so position i of the result pairs
    // with position i of the input.
    QVariantList v;
    for (const QString& t : textos)
        v << t;
    return v;
}

// Both ends are included: numeros(1, 3) gives {1, 2, 3}; when de is greater than ate the list is
// empty.
QVariantList numeros(int de, int ate)
{
    QVariantList v;
    for (int n = de; n <= ate; ++n)
        v << n;
    return v;
}

// Converts list values back to display texts, so the day and month lists show the same numbers
// they store.
QStringList textos(const QVariantList& valores)
{
    QStringList t;
    for (const QVariant& v : valores)
        t << v.toString();
    return t;
}

} // namespace

namespace {

// Charging codes of the special numbers in list order: text shown, code stored.
const struct
{
    // Shown in the charging list and read by textosCobranca.
    const char* texto;
    // Stored in COBRANCA and read by codigosCobranca; an entry's position is the same in both
    // lists, e.g. "Degrau 2" at position 7 stores "D2".
    const char* codigo;
} Cobrancas[] = {{"Minuto", "M"},
                 {"Chamada", "C"},
                 {"Local", "L1"},
                 {"Regional", "L3"},
                 {"Conurbado", "L4"},
                 {"Celular", "L5"},
                 {"Degrau 1", "D1"},
                 {"Degrau 2", "D2"},
                 {"Degrau 3", "D3"},
                 {"Degrau 4", "D4"},
                 {"Grupo Internacional 1", "I1"},
                 {"Grupo Internacional 2", "I2"},
                 {"Grupo Internacional 3", "I3"},
                 {"Grupo Internacional 4", "I4"},
                 {"Grupo Internacional 5", "I5"},
                 {"Grupo Internacional 6", "I6"},
                 {"Grupo Internacional 7", "I7"},
                 {"Grupo Internacional 8", "I8"}};

} // namespace

// The static is built once, on the first call, so later calls return the same list.
const QStringList& textosCobranca()
{
    static const QStringList t = [] {
        QStringList l;
        for (const auto& c : Cobrancas)
            l << QString::fromLatin1(c.texto);
        return l;
    }();
    return t;
}

// Built in the same loop order as textosCobranca, which keeps each text at the index of its code.
const QStringList& codigosCobranca()
{
    static const QStringList t = [] {
        QStringList l;
        for (const auto& c : Cobrancas)
            l << QString::fromLatin1(c.codigo);
        return l;
    }();
    return t;
}

DescricaoManutencao frmTARESLR()
{
    DescricaoManutencao d;
    d.janela = u"frmTARESLR"_s;
    d.titulo = u"Manutenção Prefixos Locais"_s;
    d.moldura = u"Dados do Prefixo Local"_s;
    d.tabela = u"tareslr"_s;
    // The last number of each box is its position in the SELECT below: NUML is 1 for a.NUML, and
    // the city name box is 2 for b.NOME.
    d.campos = {inteiro(u"txtPrefixo"_s, u"Prefixo"_s, 4, u"ESTACAO"_s, 0),
                inteiro(u"txtCodLocal"_s, u"Local"_s, 4, u"NUML"_s, 1), nomeLocal(u"txtDescLocal"_s, 2),
                texto(u"txtTipo"_s, u"Tipo"_s, 1, u"TIPO"_s, 3, Livre, u"0"_s),
                inteiro(u"txtDDDConurbado"_s, u"DDD Conurbado"_s, 4, u"DDD_E"_s, 4)};
    d.grade = {{u"Prefixo"_s, 1100},
               {u"Local"_s, 1000},
               {u"Descrição Local"_s, 2100},
               {u"Tipo"_s, 600},
               {u"DDD Conurbado"_s, 800}};
    // The LEFT JOIN keeps prefixes whose NUML has no row in tarnoml; their description column
    // comes back null.
    d.consulta = u"SELECT a.ESTACAO, a.NUML, b.NOME, a.TIPO, a.DDD_E"
                 " FROM tareslr a LEFT JOIN tarnoml b ON a.NUML = b.NUML"_s;
    d.filtros = {{u"txtPrefixo"_s, u"a.ESTACAO"_s, F::ContemNumero}};
    d.ordem = u" ORDER BY a.ESTACAO"_s;
    // A row is found again by ESTACAO alone, read from grid column 0.
    d.chave = {{u"ESTACAO"_s, 0}};
    d.avisos = {{u"txtPrefixo"_s, u"Favor informar o Prefixo."_s},
                {u"txtCodLocal"_s, u"Favor informar o Local."_s},
                {u"txtTipo"_s, u"Favor informar o Tipo."_s}};
    d.notaProgresso = u"Carregando Prefixos locais selecionados..."_s;
    // These two boxes name the local code box and the box that shows its city name.
    d.campoCodigoLocal = u"txtCodLocal"_s;
    d.campoNomeLocal = u"txtDescLocal"_s;
    return d;
}

DescricaoManutencao frmTARESBR()
{
    DescricaoManutencao d;
    d.janela = u"frmTARESBR"_s;
    d.titulo = u"Manutençao de Prefixos Nacionais"_s;
    d.moldura = u"Dados do Prefixo Nacional"_s;
    d.tabela = u"tarlocs"_s;
    d.campos = {texto(u"txtPrefixo"_s, u"Prefixo chave"_s, 6, u"CHAVE"_s, 0),
                inteiro(u"txtDegrau"_s, u"Degrau"_s, 1, u"DEGRAU"_s, 1),
                inteiro(u"txtCodLocal"_s, u"Local"_s, 4, u"NUML"_s, 2), nomeLocal(u"txtDescLocal"_s, 3)};
    d.grade = {{u"Prefixo"_s, 1100}, {u"Degrau"_s, 1000}, {u"Local"_s, 800}, {u"Descrição Local"_s, 3100}};
    d.consulta =
        u"SELECT a.CHAVE, a.DEGRAU, a.NUML, b.NOME FROM tarlocs a LEFT JOIN tarnoml b ON a.NUML = b.NUML"_s;
    d.filtros = {{u"txtPrefixo"_s, u"a.CHAVE"_s}};
    d.ordem = u" ORDER BY a.CHAVE"_s;
    // The key takes three columns, so the same CHAVE can appear with different DEGRAU or NUML
    // values as separate rows.
    d.chave = {{u"CHAVE"_s, 0}, {u"DEGRAU"_s, 1}, {u"NUML"_s, 2}};
    d.avisos = {{u"txtPrefixo"_s, u"Favor informar o Prefixo."_s},
                {u"txtDegrau"_s, u"Favor informar o Degrau."_s},
                {u"txtCodLocal"_s, u"Favor informar o Local."_s}};
    d.notaProgresso = u"Carregando prefixos selecionados..."_s;
    d.campoCodigoLocal = u"txtCodLocal"_s;
    d.campoNomeLocal = u"txtDescLocal"_s;
    return d;
}

DescricaoManutencao frmTARCDDI()
{
    DescricaoManutencao d;
    d.janela = u"frmTARCDDI"_s;
    d.titulo = u"Manutenção de Prefixos Internacionais"_s;
    d.moldura = u"Dados do Prefixo Internacional"_s;
    d.tabela = u"tarcddi"_s;
    d.colunasFormulario = 2;
    // The local box is the DDI_NUM column and, unlike the other windows, it has no city name box.
    d.campos = {texto(u"txtPais"_s, u"País"_s, 25, u"PAIS"_s, 0),
                texto(u"txtArea"_s, u"Área"_s, 25, u"AREA"_s, 1),
                inteiro(u"txtGrupo"_s, u"Grupo"_s, 2, u"GRUPO"_s, 2),
                texto(u"txtPrefixo"_s, u"Prefixo"_s, 9, u"CHAVE"_s, 3),
                inteiro(u"txtGrupo2"_s, u"Grupo 2"_s, 2, u"GRUPO2"_s, 4),
                inteiro(u"TxtChave"_s, u"Local"_s, 9, u"DDI_NUM"_s, 5)};
    d.grade = {{u"País"_s, 2200},   {u"Área"_s, 2150},   {u"Grupo"_s, 700},
               {u"Prefixo"_s, 800}, {u"Grupo 2"_s, 700}, {u"Local"_s, 800}};
    d.consulta = u"SELECT a.PAIS, a.AREA, a.GRUPO, a.CHAVE, a.GRUPO2, a.DDI_NUM FROM tarcddi a"_s;
    d.filtros = {{u"txtPais"_s, u"a.PAIS"_s}};
    d.ordem = u" ORDER BY a.PAIS, a.AREA"_s;
    // Rows are identified only by DDI_NUM, column 5, so two countries may share a prefix as long
    // as DDI_NUM differs.
    d.chave = {{u"DDI_NUM"_s, 5}};
    d.avisos = {{u"txtPais"_s, u"Favor informar o País."_s},
                {u"txtArea"_s, u"Favor informar a Área."_s},
                {u"txtGrupo"_s, u"Favor informar o Grupo."_s},
                {u"txtPrefixo"_s, u"Favor informar o Prefixo."_s},
                {u"txtGrupo2"_s, u"Favor informar o Grupo 2."_s}};
    d.notaProgresso = u"Carregando Prefixos internacionais selecionados..."_s;
    return d;
}

DescricaoManutencao frmTARESPC()
{
    DescricaoManutencao d;
    d.janela = u"frmTARESPC"_s;
    d.titulo = u"Manutenção de Prefixos Especiais"_s;
    d.moldura = u"Dados do Prefixo Especial"_s;
    d.tabela = u"tarespc"_s;
    d.colunasFormulario = 2;
    // The three search ways are stored as 1, 2 and 3, in this order.
    const QStringList buscas = {u"Identico"_s, u"Inicio do telefone"_s, u"Sem o ddd"_s};
    d.campos = {texto(u"txtTelefone"_s, u"Telefone"_s, 15, u"TELEFONE"_s, 0),
                texto(u"txtDescricao"_s, u"Descrição"_s, 25, u"DESCRICAO"_s, 1),
                decimal(u"txtValor"_s, u"Valor"_s, 9, u"VALOR"_s, 2),
                inteiro(u"txtCodLocal"_s, u"Local"_s, 4, u"NUML"_s, 3),
                nomeLocal(u"TxtDescLocal"_s, 4),
                lista(u"cmbCobranca"_s, u"Cobrança"_s, u"COBRANCA"_s, 5, textosCobranca(),
                      valores(codigosCobranca())),
                lista(u"cmbBusca"_s, u"Busca"_s, u"BUSCA"_s, 6, buscas, numeros(1, 3))};
    // Index 2 is txtValor, the decimal price box.
    d.campos[2].direita = true;
    d.grade = {{u"Telefone"_s, 1300}, {u"Descrição"_s, 2000},       {u"Valor"_s, 1000, true, true},
               {u"Local"_s, 800},     {u"Descrição Local"_s, 1500}, {u"Cobrança"_s, 800},
               {u"Busca"_s, 800}};
    d.consulta = u"SELECT a.TELEFONE, a.DESCRICAO, a.VALOR, a.NUML, b.NOME, a.COBRANCA, a.BUSCA"
                 " FROM tarespc a LEFT JOIN tarnoml b ON a.NUML = b.NUML"_s;
    d.filtros = {{u"txtTelefone"_s, u"a.TELEFONE"_s}};
    d.ordem = u" ORDER BY a.TELEFONE"_s;
    d.chave = {{u"TELEFONE"_s, 0}};
    d.avisos = {{u"txtTelefone"_s, u"Favor informar o Telefone."_s},
                {u"txtDescricao"_s, u"Favor informar a Descrição."_s},
                {u"txtCodLocal"_s, u"Favor informar o Local."_s},
                {u"cmbCobranca"_s, u"Favor informar Tipo Cobrança."_s},
                {u"cmbBusca"_s, u"Favor informar Busca."_s}};
    d.campoCodigoLocal = u"txtCodLocal"_s;
    d.campoNomeLocal = u"TxtDescLocal"_s;
    return d;
}

DescricaoManutencao frmTARNOML()
{
    DescricaoManutencao d;
    d.janela = u"frmTARNOML"_s;
    d.titulo = u"Manutenção de Cidades"_s;
    d.moldura = u"Dados da Cidade"_s;
    d.tabela = u"tarnoml"_s;
    // Name and state are typed in capitals.
    d.campos = {inteiro(u"txtCodigo"_s, u"Código"_s, 4, u"NUML"_s, 0),
                texto(u"txtCidade"_s, u"Nome"_s, 40, u"NOME"_s, 1, Maiusculas),
                texto(u"txtUF"_s, u"UF"_s, 2, u"UF"_s, 2, Maiusculas)};
    d.grade = {{u"Código"_s, 700}, {u"Nome da Cidade"_s, 4300}, {u"UF"_s, 710}};
    d.consulta = u"SELECT NUML, NOME, UF FROM tarnoml"_s;
    d.filtros = {{u"txtCidade"_s, u"NOME"_s}};
    d.ordem = u" ORDER BY NOME"_s;
    d.chave = {{u"NUML"_s, 0}};
    d.avisos = {{u"txtCodigo"_s, u"Favor informar o código da Cidade."_s},
                {u"txtCidade"_s, u"Favor informar o nome da Cidade."_s},
                {u"txtUF"_s, u"Favor informar o Estado."_s}};
    d.notaProgresso = u"Carregando cidades selecionadas..."_s;
    return d;
}

DescricaoManutencao frmTARFER(const Relogio& relogio)
{
    DescricaoManutencao d;
    d.janela = u"frmTARFER"_s;
    d.titulo = u"Manutenção de Feriados"_s;
    d.moldura = u"Dados do Feriado"_s;
    d.tabela = u"tarfer"_s;
    // Each list shows and stores the numbers 1 to 31 or 1 to 12.
    d.campos = {lista(u"cmbDia"_s, u"Dia"_s, u"DIA"_s, 0, textos(numeros(1, 31)), numeros(1, 31), 0),
                lista(u"cmbMes"_s, u"Mês"_s, u"MES"_s, 1, textos(numeros(1, 12)), numeros(1, 12), 0),
                texto(u"txtNome"_s, u"Descrição"_s, 30, u"NOME"_s, 2)};
    d.grade = {{u"Dia"_s, 700}, {u"Mês"_s, 700}, {u"Descrição"_s, 4000}};
    d.consulta = u"SELECT DIA, MES, NOME FROM tarfer"_s;
    d.filtros = {{u"txtNome"_s, u"NOME"_s}};
    d.ordem = u" ORDER BY NOME"_s;
    // A holiday is keyed by day and month together, so a day and month can hold one row only.
    d.chave = {{u"DIA"_s, 0}, {u"MES"_s, 1}};
    d.avisos = {{u"txtNome"_s, u"Favor informar a Descrição do Feriado."_s},
                {u"cmbDia"_s, u"Favor selecionar um Dia."_s},
                {u"cmbMes"_s, u"Favor selecionar o Mês."_s}};
    // The date must exist in the current year, so 29/2 only in a leap year.
    d.verificaDepois = [&relogio](const Manutencao& m, DescricaoManutencao::Operacao) {
        if (QDate(relogio.hoje().year(), m.item(u"cmbMes"_s) + 1, m.item(u"cmbDia"_s) + 1).isValid())
            return Recusa();
        return Recusa{u"Dia/Mês inválido verifique !"_s, Mensagens::Icone::Aviso, u"cmbDia"_s};
    };
    d.limpaAposExcluir = true;
    return d;
}

DescricaoManutencao frmTaxas()
{
    DescricaoManutencao d;
    d.janela = u"frmTaxas"_s;
    d.titulo = u"Manutenção de Taxas"_s;
    d.moldura = u"Dados da Taxa"_s;
    d.tabela = u"tartaxas"_s;
    // A factor row is identified by its step and rate name together.
    d.campos = {inteiro(u"txtDegrau"_s, u"Degrau"_s, 4, u"TX_DEGRAU"_s, 0),
                texto(u"txtNome"_s, u"Nome Taxa"_s, 17, u"TX_TAXA"_s, 1),
                decimal(u"txtMesmoEst"_s, u"Fator no mesmo estado"_s, 8, u"TX_FATOR"_s, 2),
                decimal(u"txtOutroEst"_s, u"Fator em outro estado"_s, 8, u"TX_FATOUT"_s, 3)};
    d.grade = {{u"Degrau"_s, 900},
               {u"Nome"_s, 2000},
               {u"Fator mesmo Estado"_s, 1500},
               {u"Fator outro Estado"_s, 1500}};
    d.consulta = u"SELECT a.TX_DEGRAU, a.TX_TAXA, a.TX_FATOR, a.TX_FATOUT FROM tartaxas a"_s;
    // The step is matched as a number; both conditions together narrow the list.
    d.filtros = {{u"txtDegrau"_s, u"a.TX_DEGRAU"_s, F::Igual}, {u"txtNome"_s, u"a.TX_TAXA"_s}};
    d.ordem = u" ORDER BY a.TX_DEGRAU, a.TX_TAXA"_s;
    d.chave = {{u"TX_DEGRAU"_s, 0}, {u"TX_TAXA"_s, 1}};
    d.avisos = {{u"txtDegrau"_s, u"Favor informar o Degrau."_s},
                {u"txtNome"_s, u"Favor informar o Nome da taxa."_s},
                {u"txtMesmoEst"_s, u"Favor informar o Fator para mesmo estado."_s},
                {u"txtOutroEst"_s, u"Favor informar o Fator para outro estado."_s}};
    return d;
}

} // namespace quelta::ManutencaoReferencia
