/*
 * Prepares the call report windows' inputs: it checks the typed dates, checks that the chosen
 * table has rows, reads that table's first and last call date, picks the report file and builds
 * the ordered list of formula slots handed to the engine. The `saida` flag picks the table
 * (chamsai for outgoing, chament for incoming) and the file names. Each formula list starts with
 * the 15 shared slots from `comuns`, then appends the window's own slots, giving 22 for the
 * detailed window and 21 for the summary, as in SlotsDetalhado and SlotsResumido.
 */
#include "reports/FiltroChamadas.h"

#include "data/Banco.h"
#include "data/Valores.h"
#include "reports/MotorRelatorio.h"

namespace quelta::relatorios::FiltroChamadas {

namespace {

QString texto(const QString& nome, const QString& valor)
{
    return MotorRelatorio::formulaTexto(nome, valor);
}

QString numero(const QString& nome, const QString& valor)
{
    return MotorRelatorio::formulaNumero(nome, valor);
}

// "yyyymmdd" of a typed date; empty when it is not one.
QString ordenavel(const QString& data)
{
    // The yyyyMMdd form makes plain string comparison follow calendar order, which `confereDatas`
    // relies on.
    const QDate d = DataDeTexto(data);
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString tabela(bool saida)
{
    return saida ? QStringLiteral("chamsai") : QStringLiteral("chament");
}

// The slots both windows share: 1 to 15.
QStringList comuns(const CamposChamadas& c, const QString& razao, bool custoComoDigitado)
{
    // Costs are copied so the caller's fields stay as typed. When `custoComoDigitado` is false the
    // decimal comma becomes a point, so the default "999,99" is sent as "999.99". The detailed
    // window passes `!c.saida`, so only its incoming report keeps the comma.
    QString ci = c.custoIni, cf = c.custoFim;
    if (!custoComoDigitado) {
        ci.replace(QLatin1Char(','), QLatin1Char('.'));
        cf.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return {texto(QStringLiteral("Titulo"), razao),
            texto(QStringLiteral("PeriodoI"), c.dtIni),
            texto(QStringLiteral("PeriodoF"), c.dtFim),
            texto(QStringLiteral("RamalIni"), c.ramalIni),
            texto(QStringLiteral("RamalFim"), c.ramalFim),
            texto(QStringLiteral("SetorIni"), c.setorIni),
            texto(QStringLiteral("SetorFim"), c.setorFim),
            texto(QStringLiteral("CustoIni"), ci),
            texto(QStringLiteral("CustoFim"), cf),
            texto(QStringLiteral("FoneIni"), c.foneIni),
            texto(QStringLiteral("FoneFim"), c.foneFim),
            texto(QStringLiteral("DuraIni"), c.duracaoIni),
            texto(QStringLiteral("DuraFim"), c.duracaoFim),
            texto(QStringLiteral("HoraIni"), c.horaIni),
            texto(QStringLiteral("HoraFim"), c.horaFim)};
}

} // namespace

QStringList tipos(bool saida)
{
    QStringList t = {QStringLiteral("TODOS"), QStringLiteral("Local"), QStringLiteral("Regional"),
                     QStringLiteral("Celular"), QStringLiteral("DDD"), QStringLiteral("DDI"),
                     QStringLiteral("A Cobrar"), QStringLiteral("Especial")};
    // The entry goes last, so the other positions match for both directions.
    if (!saida)
        t << QStringLiteral("Não Identificada");
    return t;
}

QString codigos(const QString& tipo)
{
    static const QHash<QString, QString> t = {
        {QStringLiteral("TODOS"), QStringLiteral("TODOS")},   {QStringLiteral("Local"), QStringLiteral("1,X,4,3")},
        {QStringLiteral("Regional"), QStringLiteral("3")},    {QStringLiteral("Celular"), QStringLiteral("5,7,8")},
        {QStringLiteral("DDD"), QStringLiteral("D,L,R,6")},   {QStringLiteral("DDI"), QStringLiteral("I,N,A,T")},
        {QStringLiteral("A Cobrar"), QStringLiteral("C")},    {QStringLiteral("Especial"), QStringLiteral("P")},
        {QStringLiteral("Não Identificada"), QStringLiteral("E")}};
    // A name missing from the table yields an empty string.
    return t.value(tipo);
}

ErroBanco periodo(const Banco& banco, bool saida, QString* inicio, QString* fim, bool* achou)
{
    *achou = false;
    Registros r;
    // A failed query returns its error before anything is written, so `achou` stays false and the
    // strings are untouched.
    if (ErroBanco e = banco.consulta(
            QStringLiteral("SELECT MIN(DATA) AS menor, MAX(DATA) AS maior FROM %1").arg(tabela(saida)), {}, &r))
        return e;
    // MIN over an empty table gives one row with NULL, so both checks mean no calls; that is not
    // an error.
    if (r.vazio() || r.valor(0, 0).isNull())
        return {};
    *inicio = DataDoBanco(r.valor(0, 0)).toString(QStringLiteral("dd/MM/yyyy"));
    *fim = DataDoBanco(r.valor(0, 1)).toString(QStringLiteral("dd/MM/yyyy"));
    *achou = true;
    return {};
}

RespostaFiltro confereDatas(const CamposChamadas& c, bool resumido)
{
    // An unparseable date gives an empty key, which skips the order check.
    const QString ini = ordenavel(c.dtIni);
    const QString fim = ordenavel(c.dtFim);
    // The order check runs before the empty-field checks, so a detailed report may leave either
    // date blank.
    if (!ini.isEmpty() && !fim.isEmpty() && ini > fim)
        return {false, QStringLiteral("Data Final não pode ser menor que a Inicial."), Mensagens::Icone::Aviso,
                CampoFiltro::DataFinal, {}};
    if (resumido && c.dtIni.trimmed().isEmpty())
        return {false, QStringLiteral("Favor Informar a Data Inicial"), Mensagens::Icone::Erro,
                CampoFiltro::DataInicial, {}};
    if (resumido && c.dtFim.trimmed().isEmpty())
        return {false, QStringLiteral("Favor Informar a Data Final"), Mensagens::Icone::Erro, CampoFiltro::DataFinal,
                {}};
    return {};
}

RespostaFiltro confereRegistros(const Banco& banco, bool saida)
{
    QVariant n;
    // A query failure gives `ok` false with `erro` set and no message or focus.
    if (ErroBanco e = banco.escalar(QStringLiteral("SELECT COUNT(*) AS numreg FROM %1").arg(tabela(saida)), {}, &n)) {
        RespostaFiltro r;
        r.ok = false;
        r.erro = e;
        return r;
    }
    if (n.toLongLong() == 0)
        return {false, QStringLiteral("Não há registros para imprimir."), Mensagens::Icone::Erro, CampoFiltro::Nenhum, {}};
    return {};
}

QString arquivoDetalhado(const CamposChamadas& c)
{
    // Incoming calls always use one file; `porMes` only matters for outgoing.
    if (!c.saida)
        return QStringLiteral("\\rp_entrada_det_ramal.rpt");
    return c.porMes ? QStringLiteral("\\rp_saida_res_mes.rpt") : QStringLiteral("\\rp_saida_det_ramal.rpt");
}

QString arquivoResumido(const CamposChamadas& c)
{
    // Any grouping other than Ramal or Setor maps to "tronco".
    const QString por = c.agrupamento == CamposChamadas::Agrupamento::Ramal   ? QStringLiteral("ramal")
                        : c.agrupamento == CamposChamadas::Agrupamento::Setor ? QStringLiteral("setor")
                                                                              : QStringLiteral("tronco");
    return (c.saida ? QStringLiteral("\\rp_saida_res_") : QStringLiteral("\\rp_entrada_res_")) + por +
           QStringLiteral(".rpt");
}

QStringList formulasDetalhado(const CamposChamadas& c, const QString& razao)
{
    QStringList f = comuns(c, razao, !c.saida);
    f << texto(QStringLiteral("impSigilo"), c.sigilo ? QStringLiteral("1") : QStringLiteral("0"));
    // An incoming report still gets an empty entry here, keeping the list at 22 slots.
    f << (c.saida ? numero(QStringLiteral("Prestadora"), QString::number(c.prestadora)) : QString());
    f << texto(QStringLiteral("DescPrestadora"), c.descPrestadora);
    // Grouped by month, the report covers every kind of call.
    f << texto(QStringLiteral("TipoLig"), c.porMes ? QString() : codigos(c.tipo));
    f << texto(QStringLiteral("DescLig"), c.porMes ? QString() : c.tipo);
    // Trunk limits go as number formulas, unlike the other limits, which go as text.
    f << numero(QStringLiteral("TroncoIni"), c.troncoIni) << numero(QStringLiteral("TroncoFim"), c.troncoFim);
    return f;
}

QStringList formulasResumido(const CamposChamadas& c, const QString& razao)
{
    QStringList f = comuns(c, razao, false);
    // Incoming summaries get empty strings in both provider slots, keeping the list at 21 slots.
    f << (c.saida ? numero(QStringLiteral("Prestadora"), QString::number(c.prestadora)) : QString());
    f << (c.saida ? texto(QStringLiteral("DescPrestadora"), c.descPrestadora) : QString());
    // Unlike the detailed list, the summary always sends the call kind's codes; it has no monthly
    // grouping.
    f << texto(QStringLiteral("TipoLig"), codigos(c.tipo));
    f << texto(QStringLiteral("DescLig"), c.tipo);
    f << numero(QStringLiteral("TroncoIni"), c.troncoIni) << numero(QStringLiteral("TroncoFim"), c.troncoFim);
    return f;
}

} // namespace quelta::relatorios::FiltroChamadas
