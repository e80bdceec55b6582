/*
 * Prices one call leg from the reference tables held by PrecoTarifa: per-state minute prices,
 * rate-factor bands, local pulses, international groups and special numbers. Every function works
 * only on its arguments and the ReferenciaTarifa it holds, keeping amounts as scaled integers.
 * Products of a price and a count are formed in Inteiro128 before Money::deRazao divides, so they
 * do not overflow qint64. PrecoLocal picks the band or pulse formula from the class's pulse
 * source.
 */
#include "tariff/PrecoTarifa.h"

#include <algorithm>

namespace quelta {

namespace {

// Rate name used when no time band of the carrier and day covers the time.
const QString TaxaPadrao = QStringLiteral("DIFERENCIADA");
// A tarlocal band whose pulse holds this value takes its pulse length from the caller's
// pulsoPrefixo instead.
constexpr qint64 PulsoDoPrefixo = 9999;

// Surrounding spaces and letter case are ignored, so " sp" matches "SP".
bool iguais(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

// Step 4 and every value not listed (0, 7, negatives) fall to degr04.
Money PrecoTarifa::CustoDegrau(const tarifa::Prestadora& p, int degrau)
{
    switch (degrau) {
    case 1:
        return p.degr01;
    case 2:
        return p.degr02;
    case 3:
        return p.degr03;
    case 5:
        return p.vc2;
    case 6:
        return p.vc3;
    default:
        return p.degr04;
    }
}

// A locality missing from cidades counts as the same state.
bool PrecoTarifa::OutroEstado(int numl) const
{
    const auto c = m_ref.cidades.constFind(numl);
    return c != m_ref.cidades.cend() && !iguais(c->uf, m_ref.estadoEmpresa);
}

Money PrecoTarifa::CustoPorEstado(const tarifa::Prestadora& p, int tipoDia, bool outro, int degrau,
                                  qint64 duracao, Horario hora)
{
    const bool movel = degrau >= 5;
    const bool normal = tipoDia != 1 && tipoDia != 2 && hora.minutos >= p.horarioI && hora.minutos < p.horarioF;
    Money minuto;
    if (movel)
        minuto = outro ? (normal ? p.vc3n : p.vc3r) : (normal ? p.vc2n : p.vc2r);
    else
        minuto = outro ? (normal ? p.oestadon : p.oestador) : (normal ? p.estadon : p.estador);
    // Six-second units from the first second, a tenth of the minute each.
    const qint64 unidades = tetoDivisao(std::max<qint64>(0, duracao), 6);
    return Money::deRazao(Inteiro128(unidades) * minuto.units(), 10);
}

// The first band of the carrier and day that covers the time names the rate. The factor is then
// looked up by rate name and step, and stays absent when either lookup misses.
Money PrecoTarifa::CustoFaixaHoraria(int prestadora, int tipoDia, int degrau, qint64 duracao, Horario hora,
                                     Money taxa, ModoFaixa modo, bool outro, Money pulsoLocal) const
{
    QString nomeTaxa = TaxaPadrao;
    for (const tarifa::FaixaHoraria& f : m_ref.faixasHorarias) {
        if (f.prestadora == prestadora && f.tipoDia == tipoDia && f.cobre(hora.minutos)) {
            nomeTaxa = f.taxa;
            break;
        }
    }
    const tarifa::Fator* fator = nullptr;
    const auto porTaxa = m_ref.fatores.constFind(nomeTaxa);
    if (porTaxa != m_ref.fatores.cend()) {
        const auto f = porTaxa->constFind(degrau);
        if (f != porTaxa->cend())
            fator = &f.value();
    }
    duracao = std::max<qint64>(0, duracao);
    if (modo == ModoFaixa::Dc) {
        // The destination lies in the company's own area: the same-state factor.
        const Money minuto =
            fator ? Money::deRazao(Inteiro128(fator->mesmoEstado.units()) * taxa.units(), Taxa::Escala) : taxa;
        // Example: pulsoLocal 0.10 and a minute of 0.20 give a 30 s pulse, so 75 s costs 3 pulses,
        // 0.30. A minute price of zero or less, or a zero-second call, still costs one pulse.
        qint64 pulsos = 1;
        if (minuto.units() > 0) {
            // The pulse length is at least 1 s, so a cheap pulse against a dear minute never
            // divides by zero.
            const qint64 comprimento = std::max<qint64>(
                1, qint64(divideParaPar(Inteiro128(pulsoLocal.units()) * 60, minuto.units())));
            pulsos = std::max<qint64>(1, tetoDivisao(duracao, comprimento));
        }
        return pulsoLocal * pulsos;
    }
    // A whole first minute, then tenths of a minute (6-second units), counted in tenths.
    const qint64 decimos = duracao <= 60 ? 10 : 10 + tetoDivisao(duracao - 60, 6);
    // Without a factor the plain rate applies and the state makes no difference. In Dc mode
    // outroEstado is never read.
    if (!fator)
        return Money::deRazao(Inteiro128(taxa.units()) * decimos, 10);
    const Taxa f = outro ? fator->outroEstado : fator->mesmoEstado;
    return Money::deRazao(Inteiro128(f.units()) * taxa.units() * decimos, Inteiro128(Taxa::Escala) * 10);
}

Money PrecoTarifa::CustoPulsos(TipoChamada classe, int tipoDia, Money taxa, Horario hora, qint64 duracao,
                               qint64 pulsoPrefixo) const
{
    // The class's minimum seconds raise short calls before counting.
    const QString letraClasse = letra(classe);
    const qint64 segundos = std::max({qint64(0), duracao, classeLocal(classe).minimoSegundos});
    const tarifa::FaixaLocal* faixa = nullptr;
    for (const tarifa::FaixaLocal& f : m_ref.faixasLocais) {
        if (f.tarifa == letraClasse && f.tipoDia == tipoDia && f.cobre(hora.minutos)) {
            faixa = &f;
            break;
        }
    }
    // With no band for the class, day and time, the price is a fixed 1.00, whatever the rate.
    if (!faixa)
        return Money::fromInt(1);
    const qint64 c = faixa->pulso == PulsoDoPrefixo ? pulsoPrefixo : faixa->pulso;
    qint64 pulsos = 1;
    // A band pulse of 0, or a prefix pulse that is not positive, leaves a single pulse.
    if (faixa->pulso != 0 && c > 0) {
        // Example with c = 240: 60 s gives 470 / 240 = 1 pulse, and 70 s gives 2.
        if (classe == TipoChamada::Local)
            pulsos = (segundos + c + 170) / c; // one pulse at once, the next at c - 170 s, then every c s
        else
            pulsos = tetoDivisao(segundos, c);
    }
    const Money bruto = taxa * pulsos;
    // The band's discount is a percentage in Taxa scale. With 50, two pulses of 0.10 (0.20) lose
    // half and cost 0.10.
    const Money desconto =
        Money::deRazao(Inteiro128(bruto.units()) * faixa->desconto.units(), Inteiro128(Taxa::Escala) * 100);
    return bruto - desconto;
}

Money PrecoTarifa::CustoInternacional(int prestadora, int tipoDia, int grupo, Horario hora,
                                      qint64 duracao) const
{
    duracao = std::max<qint64>(0, duracao);
    // Only seconds past the first minute count, in 6-second units. For example, 90 s gives 5
    // units, half a further-minute price.
    const qint64 unidades = duracao <= 60 ? 0 : tetoDivisao(duracao - 60, 6);
    // Tenths of a further-minute price.
    const auto adicional = [unidades](Taxa preco) {
        return Money::deRazao(Inteiro128(preco.units()) * unidades, Inteiro128(10) * (Taxa::Escala / Money::Escala));
    };
    Taxa primeiro, seguinte;
    // Until a row matches, primeiro and seguinte follow each row read, so with no match the last
    // row's normal prices are used. After a match, only matching rows change them.
    bool casou = false;
    for (const tarifa::TarifaDdi& t : m_ref.tarifasDdi) {
        if (!casou) {
            primeiro = t.npmin;
            seguinte = t.nadc;
        }
        if (t.prestadora == prestadora && t.grupo == grupo) {
            casou = true;
            primeiro = t.npmin;
            seguinte = t.nadc;
            // Day type 2, or a time at or after the discount start or before its end (a window
            // across midnight), returns the reduced prices of the first matching row that meets
            // it.
            if (tipoDia == 2 || hora.minutos >= t.inicioDesconto || hora.minutos < t.fimDesconto)
                return Money::de(t.rpmin) + adicional(t.radc);
        }
    }
    // A match outside discount hours ends here with the normal prices of the last matching row.
    return Money::de(primeiro) + adicional(seguinte);
}

Money PrecoTarifa::PrecoEspecial(const QString& cobranca, Taxa valor, qint64 duracao)
{
    // Only an exact upper-case "C" after trimming charges the value once per call.
    if (cobranca.trimmed() == QLatin1String("C"))
        return Money::de(valor);
    // Started minutes: 61 s counts 2, and 0 s counts none and costs nothing.
    const qint64 minutos = tetoDivisao(std::max<qint64>(0, duracao), 60);
    return Money::deRazao(Inteiro128(valor.units()) * minutos, Taxa::Escala / Money::Escala);
}

Money PrecoTarifa::PrecoLocal(TipoChamada classe, const tarifa::Prestadora& p, int tipoDia, Horario hora,
                              qint64 duracao, qint64 pulsoPrefixo) const
{
    const ClasseLocal& c = classeLocal(classe);
    // The class's rate column is read from the carrier row through a member pointer.
    const Money taxa = p.*(c.taxa);
    switch (c.pulso) {
    case OrigemPulso::Conurbado:
        // Conurbation calls charge P_PRIMP per pulse and use the rate factor registered for step
        // 0.
        return CustoFaixaHoraria(p.codigo, tipoDia, 0, duracao, hora, taxa, ModoFaixa::Dc, false, p.primp);
    case OrigemPulso::Prefixo:
        return CustoPulsos(classe, tipoDia, taxa, hora, duracao, pulsoPrefixo);
    case OrigemPulso::Faixa:
        break;
    }
    // A Faixa source passes pulse 0, so a band marked to use the prefix pulse gets a single pulse.
    return CustoPulsos(classe, tipoDia, taxa, hora, duracao, 0);
}

} // namespace quelta
