/*
 * Prices one minute of a call with each carrier, for each requested hour band, and then ranks a
 * band's prices. compara refreshes the engine with atualiza and finds the origin city's first
 * station. It turns the destination into digits: the area code plus the exchange (or "9" for a
 * mobile), or the tarcddi country key. It keeps the tarprest carriers that serve the destination
 * and, for each hour, calls precoInternacional, precoLocal or precoInterurbano. Those read the
 * engine's reference tables and reach its formulas through precoFaixa and precoPulsos. ordena and
 * economia are static and work only on a finished band.
 */
#include "tools/SimuladorChamada.h"

#include "data/Banco.h"
#include "data/Registros.h"

#include <QSet>

#include <algorithm>

namespace quelta {

namespace {

// The duration handed to every formula, so each price is for a single minute.
constexpr qint64 Minuto = 60;
// The step used when the national key is not found or gives a step outside 1 to 6.
constexpr int DegrauPadrao = 4;
// The international group used when the country is not found or its group lies outside 1 to 15.
constexpr int GrupoMaximo = 15;
// Pulses of the simulator: the mobile minimum for classes 5 and 2 only, no early local pulse.
constexpr ContagemPulsos PulsosSimulador{false, false};

// Trimmed and case-insensitive, so " s" matches "S"; used for capital flags, regions and states
// alike.
bool iguais(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool capital(const QString& c)
{
    return iguais(c, QStringLiteral("S"));
}

} // namespace

// The hour is padded to two digits: hora 8 gives "08:00 - 08:59".
QString FaixaSimulada::texto() const
{
    const QString h = QStringLiteral("%1").arg(hora, 2, 10, QLatin1Char('0'));
    return h + QStringLiteral(":00 - ") + h + QStringLiteral(":59");
}

// The engine reads the same database; compara refreshes its tables with atualiza before any price
// is taken.
SimuladorChamada::SimuladorChamada(Banco& banco) : m_banco(banco), m_motor(banco) {}

// ---- the formulas -------------------------------------------------------------------------------

Money SimuladorChamada::precoFaixa(const tarifa::Prestadora& p, int tipoDia, int degrau, Horario hora,
                                   Money taxa, bool outroEstado) const
{
    // Inter-capital steps on: the rate is the minute's price, no band factor.
    if (!p.degric.isZero())
        return taxa;
    // Band formula in DDD mode for one minute from `hora`; the local conurbation class reaches it
    // with step 0.
    return m_motor.precos().CustoFaixaHoraria(p.codigo, tipoDia, degrau, Minuto, hora, taxa, ModoFaixa::Ddd,
                                              outroEstado, p.primp);
}

Money SimuladorChamada::precoPulsos(TipoChamada classe, Money taxa, int tipoDia, Horario hora,
                                    qint64 pulsoPrefixo) const
{
    // PulsosSimulador selects the simulator's pulse counting described at its definition.
    return m_motor.precos().CustoPulsos(classe, tipoDia, taxa, hora, Minuto, pulsoPrefixo, PulsosSimulador);
}

Money SimuladorChamada::precoLocal(const tarifa::Prestadora& p, const QString& digitosLocais, int tipoDia,
                                   Horario hora, bool outroEstado) const
{
    // Without a matching local prefix, the call stays an ordinary local call with no prefix pulse.
    TipoChamada classe = TipoChamada::Local;
    qint64 pulso = 0;
    // The prefix is looked up by the digits after the area code.
    if (const tarifa::PrefixoLocal* prefixo = m_motor.referencia().prefixoLocal(digitosLocais)) {
        const TipoChamada t = tipoDeLetra(prefixo->tipo);
        // Classes 7 and 8 (and any unknown one) are priced as an ordinary local call.
        if (t == TipoChamada::Celular || t == TipoChamada::CelularConcessao || t == TipoChamada::Conurbado ||
            t == TipoChamada::Regional)
            classe = t;
        // Only a regional prefix carries its own pulse count (dddE) into the pulse formula.
        if (classe == TipoChamada::Regional)
            pulso = prefixo->dddE;
    }
    // The rate field is chosen per class through a member pointer from classeLocal.
    const Money taxa = p.*(classeLocal(classe).taxa);
    // A carrier whose type is not "C" is priced from its per-state table; the rate taken above is
    // not used there.
    if (p.tipo != QLatin1String("C")) {
        // The class number stands for the step: 5 is a mobile.
        const int degrau = QString(QChar(char16_t(classe))).toInt();
        return PrecoTarifa::CustoPorEstado(p, tipoDia, outroEstado, degrau, Minuto, hora);
    }
    // Conurbation is priced by the band formula with step 0; every other local class is priced by
    // pulses.
    if (classe == TipoChamada::Conurbado)
        return precoFaixa(p, tipoDia, 0, hora, taxa, outroEstado);
    return precoPulsos(classe, taxa, tipoDia, hora, pulso);
}

Money SimuladorChamada::precoInterurbano(const tarifa::Prestadora& p, const QString& digitos, int tipoDia,
                                         Horario hora, const OrigemSimulada& origem, const QString& ufDestino) const
{
    const tarifa::ReferenciaTarifa& ref = m_motor.referencia();
    int degrau = DegrauPadrao;
    QString capitalDestino = QStringLiteral("N"), regiaoDestino = QStringLiteral("2");
    // The destination's step, capital flag and region come from the national key; a miss keeps
    // step 4, not a capital and region "2".
    if (const tarifa::PrefixoNacional* l = ref.chaveNacional(digitos)) {
        degrau = l->degrau;
        const auto c = ref.cidades.constFind(l->numl);
        if (c != ref.cidades.cend()) {
            capitalDestino = c->capital;
            regiaoDestino = c->regiao;
        }
    }
    // An out-of-range step from the table falls back to the default as well.
    if (degrau < 1 || degrau > 6)
        degrau = DegrauPadrao;
    // The origin city gets the same defaults when it is not in the table.
    const auto o = ref.cidades.constFind(origem.numl);
    const QString capitalOrigem = o == ref.cidades.cend() ? QStringLiteral("N") : o->capital;
    const QString regiaoOrigem = o == ref.cidades.cend() ? QStringLiteral("2") : o->regiao;
    const bool outroEstado = !iguais(ufDestino, origem.uf);

    // The step's own rate is the base; it is replaced only when the carrier has inter-capital
    // steps.
    Money taxa = PrecoTarifa::CustoDegrau(p, degrau);
    // Example: both cities are capitals, so P_DEGRIC wins; else another state in the same region
    // takes P_DEGRMR, and a different region takes P_DEGRRD. Within one state the step rate stays.
    if (!p.degric.isZero()) {
        if (capital(capitalDestino) && capital(capitalOrigem))
            taxa = p.degric;
        else if (outroEstado) // for every step
            taxa = iguais(regiaoDestino, regiaoOrigem) ? p.degrmr : p.degrrd;
    }
    if (p.tipo != QLatin1String("C"))
        return PrecoTarifa::CustoPorEstado(p, tipoDia, outroEstado, degrau, Minuto, hora);
    // Steps 1 to 4 use the band formula; steps 5 and 6 are priced as mobile pulses with no prefix
    // pulse.
    if (degrau < 5)
        return precoFaixa(p, tipoDia, degrau, hora, taxa, outroEstado);
    return precoPulsos(TipoChamada::Celular, taxa, tipoDia, hora, 0);
}

Money SimuladorChamada::precoInternacional(const tarifa::Prestadora& p, const QString& chave, int tipoDia,
                                           Horario hora) const
{
    int grupo = GrupoMaximo;
    // Conventional ("C") carriers read the country's grupo, the others its grupo2.
    if (const tarifa::PaisDdi* pais = m_motor.referencia().paisDoInicio(chave.trimmed()))
        grupo = p.tipo == QLatin1String("C") ? pais->grupo : pais->grupo2;
    if (grupo <= 0 || grupo > GrupoMaximo)
        grupo = GrupoMaximo;
    return m_motor.precos().CustoInternacional(p.codigo, tipoDia, grupo, hora, Minuto);
}

// ---- the comparison -----------------------------------------------------------------------------

ErroBanco SimuladorChamada::estacao(int numl, QString* ddd, QString* estacao) const
{
    // Cleared first so that a city with no station leaves both outputs empty.
    ddd->clear();
    estacao->clear();
    Registros r;
    // The ordering makes the lowest area code and exchange the "first" station.
    if (ErroBanco e = m_banco.consulta(
            QStringLiteral("SELECT DDD, ESTACAO FROM taresbr WHERE NUML = ? ORDER BY DDD, ESTACAO"), {numl}, &r))
        return e;
    if (!r.vazio()) {
        *ddd = r.valor(0, 0).toString().trimmed();
        *estacao = r.valor(0, 1).toString().trimmed();
    }
    return {};
}

ErroBanco SimuladorChamada::compara(const OrigemSimulada& origem, const DestinoSimulado& destino, int tipoDia,
                                   const QList<int>& horas, QList<FaixaSimulada>* saida)
{
    // Cleared first, so every early return below leaves an empty result.
    saida->clear();
    if (ErroBanco e = m_motor.atualiza())
        return e;

    QString dddOrigem, estacaoOrigem;
    if (ErroBanco e = estacao(origem.numl, &dddOrigem, &estacaoOrigem))
        return e;
    // An origin without a station yields no bands and no error.
    if (dddOrigem.isEmpty())
        return {};
    const QString digitosOrigem = dddOrigem + estacaoOrigem;

    QString digitos;  // national: area code and exchange; international: the country key
    QString area;     // tariff area of a national destination
    if (destino.internacional) {
        Registros r;
        // The lowest key of the DDI_NUM is the one priced.
        if (ErroBanco e = m_banco.consulta(
                QStringLiteral("SELECT DISTINCT CHAVE FROM tarcddi WHERE DDI_NUM = ? ORDER BY CHAVE"),
                {destino.ddiNum}, &r))
            return e;
        if (r.vazio())
            return {};
        digitos = r.valor(0, 0).toString().trimmed();
    } else {
        QString ddd, est;
        if (ErroBanco e = estacao(destino.numl, &ddd, &est))
            return e;
        if (ddd.isEmpty())
            return {};
        // Example: area code "31" to a mobile gives "319"; to a fixed line it gives "31" plus the
        // exchange.
        digitos = ddd + (destino.celular ? QStringLiteral("9") : est);
        QVariant a;
        // Same ordering as estacao, so the area belongs to the station whose digits were just
        // taken.
        if (ErroBanco e = m_banco.escalar(
                QStringLiteral("SELECT AREA FROM taresbr WHERE NUML = ? ORDER BY DDD, ESTACAO"), {destino.numl}, &a))
            return e;
        area = a.toString().trimmed();
    }

    // Carriers that serve the destination, in code order.
    Registros r;
    if (ErroBanco e = m_banco.consulta(
            QStringLiteral("SELECT P_CODIGO, P_SERVICOS, P_DDD01, P_DDD02, P_DDD03, P_DDD04, P_DDD05, P_DDD06,"
                           " P_DDD07, P_DDD08, P_DDD09, P_DDD10, P_DDD11, P_DDD12, P_DDD13, P_DDD14, P_DDD15"
                           " FROM tarprest ORDER BY P_CODIGO"),
            {}, &r))
        return e;
    // An area of operation holds either the first character of the tariff area or the whole area code.
    QSet<qlonglong> areas;
    // Example: area "31" adds 3 and 31; an empty or non-numeric area adds nothing, so no carrier
    // matches it.
    bool ok = false;
    if (const qlonglong primeiro = area.left(1).toLongLong(&ok); ok)
        areas.insert(primeiro);
    if (const qlonglong inteira = area.toLongLong(&ok); ok)
        areas.insert(inteira);
    const tarifa::ReferenciaTarifa& ref = m_motor.referencia();
    QList<const tarifa::Prestadora*> prestadoras;
    // Columns 2 to 16 are P_DDD01 to P_DDD15, and null columns are skipped. A carrier the engine
    // does not know is dropped even when it serves.
    for (const QVariantList& l : r.linhas()) {
        bool serve = false;
        if (destino.internacional) {
            serve = l.at(1).toString().contains(QLatin1String("DDI"), Qt::CaseInsensitive);
        } else {
            for (int i = 2; i < l.size() && !serve; ++i)
                serve = !l.at(i).isNull() && areas.contains(l.at(i).toLongLong());
        }
        const auto p = ref.prestadoraPorCodigo.constFind(l.at(0).toInt());
        if (serve && p != ref.prestadoraPorCodigo.cend())
            prestadoras << &ref.prestadoras[p.value()];
    }
    if (prestadoras.isEmpty())
        return {};

    // The same area code as the company's: a local call, whatever the city.
    const bool local = !destino.internacional && digitos.left(2) == digitosOrigem.left(2);
    // Compares the two chosen states, not the states of the localities.
    const bool outroEstado = !iguais(destino.uf, origem.uf);
    for (int h : horas) {
        FaixaSimulada f;
        f.hora = h;
        // Each band is priced from its first minute, hh:00.
        const Horario inicio = Horario::de(h, 0);
        for (const tarifa::Prestadora* p : prestadoras) {
            Money valor;
            if (destino.internacional)
                valor = precoInternacional(*p, digitos, tipoDia, inicio);
            else if (local)
                valor = precoLocal(*p, digitos.mid(2), tipoDia, inicio, outroEstado);
            else
                valor = precoInterurbano(*p, digitos, tipoDia, inicio, origem, destino.uf);
            // The index is taken before the append, so it names the new entry. The strict "<"
            // keeps the earlier carrier on a tie.
            if (f.melhor < 0 || valor < f.precos.at(f.melhor).valor)
                f.melhor = int(f.precos.size());
            f.precos.append({p->codigo, p->nome, valor});
        }
        saida->append(std::move(f));
    }
    return {};
}

// Example: maior 2.00 and valor 1.60 give 0.40 x 10000 / 1.60 = 2500 hundredths, stored as the
// Money 25.00.
std::optional<Money> SimuladorChamada::economia(Money maior, Money valor)
{
    // Both zero is a saving of 0; a free carrier against a paid one has no saving.
    if (valor.isZero())
        return maior.isZero() ? std::optional<Money>(Money()) : std::nullopt;
    // (maior / valor - 1) x 100, in hundredths of a percent, rounded once.
    const Inteiro128 centesimos = divideParaPar(Inteiro128(maior.units() - valor.units()) * 10000, valor.units());
    return Money::fromUnits(std::int64_t(centesimos) * (Money::Escala / 100));
}

QList<LinhaComparacao> SimuladorChamada::ordena(const FaixaSimulada& faixa)
{
    QList<LinhaComparacao> linhas;
    Money maior;
    for (const PrecoSimulado& p : faixa.precos) {
        linhas.append({p, std::nullopt, false});
        maior = std::max(maior, p.valor);
    }
    // The stable sort keeps the carrier order on ties, so the first row is the same carrier that
    // compara marks as melhor.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaComparacao& a, const LinhaComparacao& b) { return a.preco.valor < b.preco.valor; });
    for (LinhaComparacao& l : linhas)
        l.economia = economia(maior, l.preco.valor);
    if (!linhas.isEmpty())
        linhas.first().melhor = true;
    return linhas;
}

} // namespace quelta
