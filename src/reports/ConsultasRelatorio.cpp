/*
 * Builds the SQL queries and report-formula lists for three report windows: the extension
 * statement, the most-accessed-numbers ranking and the register reports. Each pesquisa adds
 * optional filters to a base query and keeps a parallel list of positional parameters, so each "?"
 * added to the text gets one value in the same order. Typed dates are turned into database values
 * before binding. After a query, rows are rewritten for display (cost to two places, durations
 * formatted) into a new Registros. The formulas functions turn window values into named report
 * slots through MotorRelatorio, with Titulo always first.
 */
#include "reports/ConsultasRelatorio.h"

#include "data/Banco.h"
#include "data/Money.h"
#include "data/Valores.h"
#include "reports/MotorRelatorio.h"

namespace quelta::relatorios {

namespace {

QString texto(const QString& nome, const QString& valor)
{
    return MotorRelatorio::formulaTexto(nome, valor);
}

// Reads the typed text as a calendar date and converts it to the value bound against the DATA
// columns.
QVariant dataBanco(const QString& data)
{
    return DataParaBanco(DataDeTexto(data));
}

// Rounds first, then formats with two places; used for every cost cell and every cost total.
QString duasCasas(const Money& m)
{
    return m.arredondado(2).toDisplay(2);
}

} // namespace

// With vazioEhInicio, only an empty or blank box selects the start box. Otherwise the text is read
// as a number, so "0" and "000" both select the start box, while "12" selects the end box.
bool preencheInicio(const QString& inicio, bool vazioEhInicio)
{
    if (vazioEhInicio)
        return inicio.trimmed().isEmpty();
    return ConverteNumero(inicio) == 0;
}

// ---- statement ----------------------------------------------------------------

namespace Extrato {

ErroBanco pesquisa(const Banco& banco, const QString& ramal, const QString& nome, const QString& dtIni,
                   const QString& dtFim, Registros* saida)
{
    QString sql = QStringLiteral("SELECT a.RAMAL AS Ramal, b.NOME AS Nome, SUM(a.CUSTO) AS Custo, COUNT(*) AS QTDRAMAL"
                                 " FROM chamsai a LEFT JOIN tarrams b ON a.RAMAL = b.RAMAL"
                                 " WHERE a.RAMAL > 0 AND a.RAMAL IS NOT NULL");
    QVariantList p;
    // The extension filter is added only when the box holds more than spaces, and it binds the
    // converted number, not the text.
    if (!ramal.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND a.RAMAL = ?");
        p << qlonglong(ConverteNumero(ramal));
    }
    // Unlike the extension, the name is not trimmed, so a lone space still adds a LIKE filter.
    if (!nome.isEmpty()) {
        sql += QStringLiteral(" AND b.NOME LIKE ?");
        p << QStringLiteral("%") + nome;
    }
    // Whole days from the start to the end, both included.
    sql += QStringLiteral(" AND a.DATA >= ? AND a.DATA <= ? GROUP BY a.RAMAL, b.NOME ORDER BY b.NOME");
    // The two dates are bound last, matching the two placeholders appended after the optional
    // filters.
    p << dataBanco(dtIni) << dataBanco(dtFim);
    Registros r;
    // On a database error that error is returned and saida is left untouched.
    if (ErroBanco e = banco.consulta(sql, p, &r))
        return e;
    QList<QVariantList> linhas;
    // Each row is rebuilt with the summed cost (column 2) as two-place text; extension, name and
    // call count pass through unchanged.
    for (const QVariantList& l : r.linhas())
        linhas << QVariantList{l.at(0), l.at(1), duasCasas(Money::fromVariant(l.at(2))), l.at(3)};
    *saida = Registros(r.campos(), linhas);
    return {};
}

// Checks stop at the first failure, so a blank start date is reported before an end date that
// falls before the start.
Recusa confere(const QString& ramal, const QString& dtIni, const QString& dtFim)
{
    if (ramal.trimmed().isEmpty())
        return {QStringLiteral("Favor infomar o Ramal."), Campo::Ramal};
    if (dtIni.trimmed().isEmpty())
        return {QStringLiteral("Favor infomar Data Inicial."), Campo::DataInicial};
    if (dtFim.trimmed().isEmpty())
        return {QStringLiteral("Favor infomar Data Final."), Campo::DataFinal};
    // As calendar dates, not as text.
    if (DataDeTexto(dtFim) < DataDeTexto(dtIni))
        return {QStringLiteral("Data final não pode ser menor que a Inicial."), Campo::DataFinal};
    return {};
}

// The five slots go in a fixed order; sigilo becomes the text "1" or "0".
QStringList formulas(const QString& razao, const QString& dtIni, const QString& dtFim, const QString& ramal,
                     bool sigilo)
{
    return {texto(QStringLiteral("Titulo"), razao), texto(QStringLiteral("PeriodoI"), dtIni),
            texto(QStringLiteral("PeriodoF"), dtFim), texto(QStringLiteral("RamalIni"), ramal),
            texto(QStringLiteral("impSigilo"), sigilo ? QStringLiteral("1") : QStringLiteral("0"))};
}

} // namespace Extrato

// ---- ranking --------------------------------------------------------------------

namespace Acessos {

namespace {

struct Tipo
{
    const char* nome;
    const char* codigos;
};
// The index of each entry matches the tipos array in Pesquisa; one entry may hold several
// comma-separated codes, all added to the TIPO filter when its box is ticked.
const Tipo ListaTipos[Tipos] = {{"Local", "1,X,4,3"}, {"Regional", "3"},     {"Celular", "5,7,8"},
                                {"DDD", "D,L,R,6"},   {"DDI", "I,N,A,T"},    {"A Cobrar", "C"},
                                {"Especial", "P"}};

} // namespace

ErroBanco pesquisa(const Banco& banco, const Pesquisa& p, Registros* saida)
{
    // The table name goes into the text through arg, since only values can be bound as parameters.
    const QString tabela = p.saida ? QStringLiteral("chamsai") : QStringLiteral("chament");
    QString sql = p.porRamal ? QStringLiteral("SELECT chamadas.RAMAL, tarrams.NOME AS NOMERAMAL, chamadas.TELEFONE,"
                                              " chamadas.NOME, SUM(chamadas.CUSTO), COUNT(*), SUM(chamadas.DURACAO)")
                             : QStringLiteral("SELECT chamadas.TELEFONE, chamadas.NOME, SUM(chamadas.CUSTO), COUNT(*),"
                                              " SUM(chamadas.DURACAO)");
    // The inner join drops calls whose extension is not in tarrams; COALESCE treats a missing
    // SIGILO as 0, so those calls count as not secret.
    sql += QStringLiteral(" FROM %1 chamadas INNER JOIN tarrams ON chamadas.RAMAL = tarrams.RAMAL"
                          " WHERE COALESCE(tarrams.SIGILO, 0) = ?")
               .arg(tabela);
    // The secrecy value is the first parameter because its placeholder comes first in the WHERE
    // clause.
    QVariantList params{p.sigilosos ? 1 : 0};
    if (!p.ramal.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND chamadas.RAMAL = ?");
        params << qlonglong(ConverteNumero(p.ramal));
    }
    sql += QStringLiteral(" AND chamadas.DATA >= ? AND chamadas.DATA <= ?");
    params << dataBanco(p.dtIni) << dataBanco(p.dtFim);
    // Codes of all ticked types are concatenated; e.g. Local and Celular give 4 + 3 = 7 codes, so
    // " IN (?,?,?,?,?,?,?)" is appended and seven strings are bound.
    QStringList codigos;
    for (int i = 0; i < Tipos; ++i)
        if (p.tipos[i])
            codigos << QString::fromLatin1(ListaTipos[i].codigos).split(QLatin1Char(','));
    // With no type ticked, no TIPO filter is added and calls of every type are counted.
    if (!codigos.isEmpty()) {
        sql += QStringLiteral(" AND chamadas.TIPO IN (%1)").arg(QStringList(codigos.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        for (const QString& c : codigos)
            params << c;
    }
    // ORDER BY uses column positions: with the extension, by extension (1), then calls (6) and
    // cost (5) descending; without it, calls (4) then cost (3) descending.
    sql += p.porRamal ? QStringLiteral(" GROUP BY chamadas.RAMAL, tarrams.NOME, chamadas.TELEFONE, chamadas.NOME"
                                       " ORDER BY 1, 6 DESC, 5 DESC")
                      : QStringLiteral(" GROUP BY chamadas.TELEFONE, chamadas.NOME ORDER BY 4 DESC, 3 DESC");
    Registros r;
    if (ErroBanco e = banco.consulta(sql, params, &r))
        return e;
    // These headings replace the query's column names and must match the SELECT's column count: 7
    // or 5.
    const QStringList campos = p.porRamal
                                   ? QStringList{QStringLiteral("Ramal"), QStringLiteral("Nome Ramal"),
                                                 QStringLiteral("Telefone"), QStringLiteral("Nome Telefone"),
                                                 QStringLiteral("Custo"), QStringLiteral("Ligações"),
                                                 QStringLiteral("Duração")}
                                   : QStringList{QStringLiteral("Telefone"), QStringLiteral("Nome Telefone"),
                                                 QStringLiteral("Custo"), QStringLiteral("Ligações"),
                                                 QStringLiteral("Duração")};
    // c is where cost sits in each row: 4 after the extension columns, 2 without them.
    const int c = p.porRamal ? 4 : 2; // cost, calls, duration follow
    Money custo;
    qint64 chamadas = 0, duracao = 0;
    QList<QVariantList> linhas;
    // Rows are taken by value so their cells can be rewritten; the sums are taken before the cost
    // and duration cells become text.
    for (QVariantList l : r.linhas()) {
        const Money m = Money::fromVariant(l.at(c));
        custo += m;
        chamadas += l.at(c + 1).toLongLong();
        duracao += l.at(c + 2).toLongLong();
        l[c] = duasCasas(m);
        l[c + 2] = FormataDuracao(l.at(c + 2).toLongLong());
        linhas << l;
    }
    // The totals row is added only when there is at least one row; its cells other than label,
    // cost, calls and duration stay null.
    if (!linhas.isEmpty()) {
        QVariantList totais(campos.size());
        totais[0] = QStringLiteral("Totais");
        totais[c] = duasCasas(custo);
        totais[c + 1] = chamadas;
        totais[c + 2] = FormataDuracao(duracao);
        linhas << totais;
    }
    *saida = Registros(campos, linhas);
    return {};
}

// One width per column, seven or five, in the same order as the headings of pesquisa.
QList<int> larguras(bool porRamal)
{
    return porRamal ? QList<int>{645, 2400, 1500, 1500, 945, 945, 945} : QList<int>{2720, 3150, 1140, 930, 960};
}

// With no box ticked, every code of ListaTipos is sent once, in table order.
QString tipoCham(const bool tipos[Tipos])
{
    QStringList l;
    for (int i = 0; i < Tipos; ++i)
        if (tipos[i])
            l << QString::fromLatin1(ListaTipos[i].codigos);
    return l.isEmpty() ? QStringLiteral("1,X,4,3,5,7,8,D,L,R,6,I,N,A,T,C,P") : l.join(QLatin1Char(','));
}

QString filtro(const bool tipos[Tipos])
{
    QStringList l;
    for (int i = 0; i < Tipos; ++i)
        if (tipos[i])
            l << QString::fromLatin1(ListaTipos[i].nome);
    return l.isEmpty() ? QStringLiteral("Todas") : l.join(QLatin1Char(','));
}

// e.g. saida and porRamal give "\rp_acessos_ramal_sai.rpt".
QString arquivo(bool saida, bool porRamal)
{
    return QStringLiteral("\\rp_acessos_%1_%2.rpt")
        .arg(porRamal ? QStringLiteral("ramal") : QStringLiteral("res"), saida ? QStringLiteral("sai") : QStringLiteral("ent"));
}

// Strips formatting by a round trip through a number: "0042" becomes "42".
QString ramalNumerico(const QString& ramal)
{
    return QString::number(qlonglong(ConverteNumero(ramal)));
}

// Unlike the statement, RamalIni gets the normalised extension, not the text as typed.
QStringList formulas(const QString& razao, const Pesquisa& p)
{
    return {texto(QStringLiteral("Titulo"), razao),
            texto(QStringLiteral("PeriodoI"), p.dtIni),
            texto(QStringLiteral("PeriodoF"), p.dtFim),
            texto(QStringLiteral("RamalIni"), ramalNumerico(p.ramal)),
            texto(QStringLiteral("impSigilo"), p.sigilosos ? QStringLiteral("1") : QStringLiteral("0")),
            texto(QStringLiteral("TipoCham"), tipoCham(p.tipos)),
            texto(QStringLiteral("Filtro"), filtro(p.tipos))};
}

} // namespace Acessos

// ---- registers --------------------------------------------------------------------

namespace Cadastros {

const QList<Relatorio>& relatorios()
{
    // Built once on the first call; the first filter of each entry decides which slots formulas
    // emits.
    static const QList<Relatorio> lista = {
        {QStringLiteral("Setores"), QStringLiteral("\\rp_cadSetor.rpt"), {Filtro::Setor}},
        {QStringLiteral("Ramais"), QStringLiteral("\\rp_cadRamal.rpt"), {Filtro::Ramal, Filtro::Setor}},
        {QStringLiteral("Linhas"), QStringLiteral("\\rp_cadLinha.rpt"), {Filtro::Linha}},
        {QStringLiteral("Usuários"), QStringLiteral("\\rp_cadUsuario.rpt"), {Filtro::Usuario}},
        {QStringLiteral("Prefixos Locais"), QStringLiteral("\\rp_TarLocais.rpt"), {Filtro::Locais}},
        {QStringLiteral("Prefixos Especiais"), QStringLiteral("\\rp_TarEspec.rpt"), {Filtro::Especiais}}};
    return lista;
}

// Usuario is the only filter whose range starts at a letter; every other filter starts at "0".
QString padraoInicio(Filtro f)
{
    switch (f) {
    case Filtro::Usuario:
        return QStringLiteral("A");
    default:
        return QStringLiteral("0");
    }
}

// Locais and Especiais fall to the default end value.
QString padraoFim(Filtro f)
{
    switch (f) {
    case Filtro::Setor:
    case Filtro::Ramal:
        return QStringLiteral("99999");
    case Filtro::Linha:
        return QStringLiteral("999999999999999");
    case Filtro::Usuario:
        return QStringLiteral("Z");
    default:
        return QStringLiteral("999999");
    }
}

QStringList formulas(const QString& razao, const Relatorio& relatorio,
                     const QHash<Filtro, QPair<QString, QString>>& valores)
{
    QStringList f{texto(QStringLiteral("Titulo"), razao)};
    // Reads the pair for filtro (empty strings when valores lacks it), trims both, and appends the
    // start slot, then the end slot, as numbers or as texts.
    auto par = [&](Filtro filtro, const char* ini, const char* fim, bool numero) {
        const auto v = valores.value(filtro);
        const QString a = v.first.trimmed(), b = v.second.trimmed();
        if (numero)
            f << MotorRelatorio::formulaNumero(QString::fromLatin1(ini), a)
              << MotorRelatorio::formulaNumero(QString::fromLatin1(fim), b);
        else
            f << texto(QString::fromLatin1(ini), a) << texto(QString::fromLatin1(fim), b);
    };
    // Only the first filter decides the slots, so relatorio.filtros must not be empty; the Ramal
    // report emits the Setor pair before the Ramal pair.
    switch (relatorio.filtros.first()) {
    case Filtro::Setor:
        par(Filtro::Setor, "SetorIni", "SetorFim", true);
        break;
    case Filtro::Ramal:
        par(Filtro::Setor, "SetorIni", "SetorFim", true);
        par(Filtro::Ramal, "RamalIni", "RamalFim", true);
        break;
    case Filtro::Linha:
        par(Filtro::Linha, "LinhaIni", "LinhaFim", false);
        break;
    case Filtro::Usuario:
        par(Filtro::Usuario, "UsuarioIni", "UsuarioFim", false);
        break;
    case Filtro::Locais:
        par(Filtro::Locais, "LocalIni", "LocalFim", false);
        break;
    case Filtro::Especiais:
        par(Filtro::Especiais, "EspecIni", "EspecFim", false);
        break;
    }
    return f;
}

} // namespace Cadastros

} // namespace quelta::relatorios
