/*
 * Classifies a dialed number and prices the call from reference tables that m_ref reloads from the
 * database at the start of each public entry. TarifaChamada resets the result, finds the day type
 * and then tries, in order, the special numbers, the international, local and collect prefixes,
 * and last the long-distance one; each step writes the call type, the destination NumlDestino and,
 * when a carrier is known, the value into the same ResultadoTarifa. The carrier chosen by
 * usaPrestadora is kept in the result and drives national and local pricing through m_precos.
 * preparaEntradas fills the local DDD and the origin city's capital and region flags that collect
 * calls and national pricing read from m_entradas. m_atualizada records whether the last reload
 * succeeded, so naming a call just priced can skip another reload.
 */
#include "tariff/MotorTarifa.h"

#include "data/Banco.h"
#include "data/Valores.h"

#include <algorithm>

namespace quelta {

namespace {

constexpr int DegrauPadrao = 4;
constexpr int DegrauMaximo = 6;
// NumlDestino values written when no national row, no country row, or a "000" number is found.
constexpr int NumlNacionalNaoEncontrado = 9995;
constexpr int NumlInternacionalNaoEncontrado = 9997;
constexpr int NumlServico000 = 9998;
// Highest international group and also the group used when no valid one is found.
constexpr int GrupoMaximo = 15;
// Local carrier code used when the reference names none.
constexpr int PrestadoraLocalPadrao = 15;

// The number at the start of a text (carrier codes, CHAVE read as a length).
double numeroDe(const QString& texto)
{
    return ConverteNumero(texto);
}

bool iguais(const QString& a, const QString& b)
{
    // Surrounding spaces and case are ignored, so " s" equals "S".
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

qint64 naoNegativa(qint64 duracao)
{
    // A negative duration prices as zero seconds.
    return std::max<qint64>(0, duracao);
}

} // namespace

MotorTarifa::MotorTarifa(Banco& banco) : m_banco(banco), m_nomes(banco, m_ref) {}

ErroBanco MotorTarifa::atualiza()
{
    // m_atualizada follows the last reload only, so a failure makes NomeDestinoDaChamada reload
    // again.
    ErroBanco e = m_ref.atualiza(m_banco);
    m_atualizada = e.ok();
    return e;
}

int MotorTarifa::prestadoraLocal() const
{
    // An index of -1 means the reference has no local carrier.
    return m_ref.prestadoraLocal >= 0 ? m_ref.prestadoras[m_ref.prestadoraLocal].codigo : PrestadoraLocalPadrao;
}

ErroBanco MotorTarifa::preparaEntradas()
{
    if (ErroBanco e = atualiza())
        return e;
    QVariant ddd;
    if (ErroBanco e = m_banco.escalar(QStringLiteral("SELECT DDDLOCAL FROM config"), {}, &ddd))
        return e;
    // A null or blank DDDLOCAL falls back to DddLocalPadrao; otherwise the trimmed text is used.
    m_entradas.DDDLocal =
        ddd.isNull() || ddd.toString().trimmed().isEmpty() ? DddLocalPadrao : ddd.toString().trimmed();
    // When the company's city is missing the origin counts as not a capital ("N") in region "2",
    // the same defaults used for an unknown destination.
    const auto it = m_ref.cidades.constFind(m_ref.numlEmpresa);
    m_entradas.CapitalOrigem = it == m_ref.cidades.cend() ? QStringLiteral("N") : it->capital;
    m_entradas.RegiaoOrigem = it == m_ref.cidades.cend() ? QStringLiteral("2") : it->regiao;
    return {};
}

ErroBanco MotorTarifa::TarifaChamada(const QString& numero, const QDate& data, Horario hora,
                                     qint64 duracaoInformada, ResultadoTarifa* resultado)
{
    *resultado = ResultadoTarifa{};
    if (ErroBanco e = atualiza())
        return e;
    ResultadoTarifa& r = *resultado;
    const qint64 duracao = naoNegativa(duracaoInformada);
    r.PrestadoraLocal = prestadoraLocal();
    r.TipoDia = tipoDoDia(data);
    // An invalid date stops pricing with TipoDia set to 0 and an error.
    if (r.TipoDia < 0) {
        r.TipoDia = 0;
        return ErroBanco::generico(QStringLiteral("Data inválida: %1").arg(data.toString(Qt::ISODate)));
    }
    // Special numbers are tried before any prefix rule, so a listed number starting with "0" is
    // never priced as long distance. Otherwise "00…" is international, "90…" is collect, other
    // numbers not starting with "0" are local and the rest are long distance.
    if (numeroEspecial(numero, duracao, r)) {
        r.TipoChamada = TipoChamada::Especial;
    } else if (numero.startsWith(QLatin1String("00"))) {
        internacional(numero, hora, duracao, r);
    } else if (!numero.startsWith(QLatin1Char('0'))) {
        if (numero.startsWith(QLatin1String("90")))
            chamadaCobrar(numero, r);
        else
            chamadaLocal(numero, hora, duracao, r);
    } else {
        interurbano(numero, hora, duracao, r);
    }
    return {};
}

// --- classification steps, public entries -------------------------------------------------------

ErroBanco MotorTarifa::TipoDoDia(const QDate& data, ResultadoTarifa* r)
{
    if (ErroBanco e = atualiza())
        return e;
    const int t = tipoDoDia(data);
    // The type is clamped to 0 but the invalid date is still reported.
    r->TipoDia = std::max(t, 0);
    if (t < 0)
        return ErroBanco::generico(QStringLiteral("Data inválida: %1").arg(data.toString(Qt::ISODate)));
    return {};
}

ErroBanco MotorTarifa::NumeroEspecial(const QString& numero, qint64 duracao, ResultadoTarifa* r, bool* achou)
{
    if (ErroBanco e = atualiza())
        return e;
    const bool a = numeroEspecial(numero, naoNegativa(duracao), *r);
    if (a)
        r->TipoChamada = TipoChamada::Especial;
    if (achou)
        *achou = a;
    return {};
}

ErroBanco MotorTarifa::Internacional(const QString& numero, Horario hora, qint64 duracao, ResultadoTarifa* r)
{
    if (ErroBanco e = atualiza())
        return e;
    internacional(numero, hora, naoNegativa(duracao), *r);
    return {};
}

ErroBanco MotorTarifa::Interurbano(const QString& numero, Horario hora, qint64 duracao, ResultadoTarifa* r)
{
    if (ErroBanco e = atualiza())
        return e;
    interurbano(numero, hora, naoNegativa(duracao), *r);
    return {};
}

ErroBanco MotorTarifa::ChamadaLocal(const QString& numero, Horario hora, qint64 duracao, ResultadoTarifa* r)
{
    if (ErroBanco e = atualiza())
        return e;
    // chamadaLocal reads PrestadoraLocal, so it is set before the call.
    r->PrestadoraLocal = prestadoraLocal();
    chamadaLocal(numero, hora, naoNegativa(duracao), *r);
    return {};
}

ErroBanco MotorTarifa::ChamadaCobrar(const QString& numero, ResultadoTarifa* r)
{
    if (ErroBanco e = atualiza())
        return e;
    chamadaCobrar(numero, *r);
    return {};
}

ErroBanco MotorTarifa::PrecoLocal(TipoChamada tipo, const QString& numero, Horario hora, qint64 duracao,
                                  ResultadoTarifa* r)
{
    if (ErroBanco e = atualiza())
        return e;
    r->PrestadoraLocal = prestadoraLocal();
    usaPrestadora(prestadoraOuPrimeira(r->PrestadoraLocal), *r);
    qint64 pulso = 0;
    // The pulse comes from the prefix row only for a local class whose pulse source is the prefix;
    // otherwise it stays 0.
    if (classeLocal(tipo).pulso == OrigemPulso::Prefixo && ehClasseLocal(tipo))
        if (const tarifa::PrefixoLocal* p = m_ref.prefixoLocal(numero))
            pulso = p->dddE;
    if (r->temPrestadora)
        r->ValorChamada =
            m_precos.PrecoLocal(tipo, r->prestadora, r->TipoDia, hora, naoNegativa(duracao), pulso);
    return {};
}

// --- classification steps ------------------------------------------------------------------------

int MotorTarifa::tipoDoDia(const QDate& d) const
{
    if (!d.isValid())
        return -1;
    if (d.dayOfWeek() == Qt::Sunday)
        return 2;
    // Holidays are keyed month*100 + day, e.g. 25 December is 1225; a holiday on a Saturday
    // returns 2 since this test comes first.
    if (m_ref.feriados.contains(d.month() * 100 + d.day()))
        return 2;
    return d.dayOfWeek() == Qt::Saturday ? 1 : 0;
}

bool MotorTarifa::numeroEspecial(const QString& numero, qint64 duracao, ResultadoTarifa& r) const
{
    // A call without number (digits masked by the PABX) is no special number, even against an empty row.
    if (numero.isEmpty())
        return false;
    // An exact match wins; otherwise the rows are tried in the order of especiaisPorInicio and the
    // first whose number starts the dialed one is taken.
    int achado = m_ref.especialExato.value(numero, -1);
    if (achado < 0) {
        for (int i : m_ref.especiaisPorInicio) {
            const QString& telefone = m_ref.especiais[i].inicio;
            // A row without a number would match every call; it names no special number.
            if (!telefone.isEmpty() && numero.startsWith(telefone)) {
                achado = i;
                break;
            }
        }
    }
    if (achado < 0)
        return false;
    const tarifa::NumeroEspecial& e = m_ref.especiais[achado];
    r.ValorChamada = PrecoTarifa::PrecoEspecial(e.cobranca, e.valor, duracao);
    r.NumlDestino = e.numl;
    r.DescricaoEspecial = e.descricao;
    return true;
}

void MotorTarifa::internacional(const QString& numero, Horario hora, qint64 duracao, ResultadoTarifa& r) const
{
    // Numbers starting with "000" get type Ddi000, code NumlServico000 and a default Money, with
    // no carrier lookup.
    if (numero.startsWith(QLatin1String("000"))) {
        r.TipoChamada = TipoChamada::Ddi000;
        r.NumlDestino = NumlServico000;
        r.ValorChamada = Money();
        return;
    }
    // Digits 2 and 3 name the carrier: "0021…" reads carrier 21, and NumeroSemPrestadora keeps
    // "00" plus the digits from index 4.
    const tarifa::Prestadora* p = CarregaPrestadora(int(numeroDe(numero.mid(2, 2))));
    r.PrestadoraChamada = p ? p->codigo : 0;
    // Without a carrier the call counts as conventional and takes the country's grupo.
    const bool convencional = p ? p->tipo == QLatin1String("C") : true;
    r.NumeroSemPrestadora = QStringLiteral("00") + numero.mid(4, 20);
    r.TipoChamada = TipoChamada::Ddi;
    const QString discado = r.NumeroSemPrestadora.mid(2);
    int achado = -1;
    // The longest country key wins: prefixes of 6 digits down to 0 are tried and the loop stops at
    // the first hit.
    for (int n = 6; n >= 0 && achado < 0; --n)
        achado = m_ref.paisPorChave.value(discado.left(n), -1);
    if (achado >= 0) {
        const tarifa::PaisDdi& pais = m_ref.paises[achado];
        r.DegrauChamada = convencional ? pais.grupo : pais.grupo2;
        r.NumlDestino = pais.ddiNum;
        // The key read as a length: the number must end right after it to stay "I".
        const QString chave = pais.chave.trimmed();
        // Example: key "351" gives k = 351, so left(351) is the whole dialed text, and the type
        // stays Ddi only when the dialed digits are exactly "351".
        const qint64 k = std::clamp<qint64>(qint64(numeroDe(chave)), 0, 1000);
        if (discado.left(int(k)) != chave)
            r.TipoChamada = TipoChamada::DdiChave;
    } else {
        r.TipoChamada = TipoChamada::DdiNaoEncontrado;
        r.NumlDestino = NumlInternacionalNaoEncontrado;
        r.DegrauChamada = GrupoMaximo;
    }
    // A group outside 1..15 is priced as group 15.
    if (r.DegrauChamada <= 0 || r.DegrauChamada > GrupoMaximo)
        r.DegrauChamada = GrupoMaximo;
    if (p)
        r.ValorChamada = m_precos.CustoInternacional(r.PrestadoraChamada, r.TipoDia, r.DegrauChamada, hora, duracao);
}

void MotorTarifa::interurbano(const QString& numero, Horario hora, qint64 duracao, ResultadoTarifa& r) const
{
    // Digits 1 and 2 name the carrier: "021…" reads carrier 21, and NumeroSemPrestadora is "0"
    // followed by the digits from index 3.
    usaPrestadora(CarregaPrestadora(int(numeroDe(numero.mid(1, 2)))), r);
    r.NumeroSemPrestadora = QStringLiteral("0") + numero.mid(3, 20);
    r.TipoChamada = TipoChamada::Ddd;
    const QString digitos = r.NumeroSemPrestadora.mid(1);
    int achado = -1;
    // Probes run from 6 digits down to 1 and stop at the first match, so the longest national
    // prefix wins.
    for (int n = 6; n >= 1 && achado < 0; --n) {
        const QString sonda = digitos.left(n);
        // A probe shorter than n can only equal a whole key of its own length.
        achado = sonda.size() == n ? m_ref.nacionalPorInicio[n].value(sonda, -1)
                                   : m_ref.nacionalPorChave.value(sonda, -1);
    }
    if (achado < 0) {
        r.TipoChamada = TipoChamada::DddNaoEncontrado;
        r.DegrauChamada = DegrauPadrao;
        r.NumlDestino = NumlNacionalNaoEncontrado;
        r.CapitalDestino = QStringLiteral("N");
        r.RegiaoDestino = QStringLiteral("2");
    } else {
        const tarifa::PrefixoNacional& l = m_ref.prefixosNacionais[achado];
        r.DegrauChamada = l.degrau;
        r.NumlDestino = l.numl;
        const auto c = m_ref.cidades.constFind(l.numl);
        r.CapitalDestino = c == m_ref.cidades.cend() ? QStringLiteral("N") : c->capital;
        r.RegiaoDestino = c == m_ref.cidades.cend() ? QStringLiteral("2") : c->regiao;
        // A row whose degree is outside 1..6 is treated as not found, though the capital and
        // region read from its city stay.
        if (l.degrau < 1 || l.degrau > DegrauMaximo) {
            r.TipoChamada = TipoChamada::DddNaoEncontrado;
            r.DegrauChamada = DegrauPadrao;
            r.NumlDestino = NumlNacionalNaoEncontrado;
        }
    }
    if (r.temPrestadora)
        precoNacional(duracao, hora, r);
}

void MotorTarifa::chamadaLocal(const QString& numero, Horario hora, qint64 duracao, ResultadoTarifa& r) const
{
    // Local calls use the local carrier, or the first carrier when its code is not in the
    // reference.
    usaPrestadora(prestadoraOuPrimeira(r.PrestadoraLocal), r);
    // Without a local prefix row the call stays LocalTransitorio to the company's own city.
    r.TipoChamada = TipoChamada::LocalTransitorio;
    r.NumlDestino = m_ref.numlEmpresa;
    qint64 pulso = 0;
    if (const tarifa::PrefixoLocal* p = m_ref.prefixoLocal(numero)) {
        r.TipoChamada = tipoDeLetra(p->tipo);
        r.NumlDestino = p->numl;
        pulso = p->dddE;
    }
    // Only the classes of the table keep their letter; any other prices as an ordinary local call.
    if (!ehClasseLocal(r.TipoChamada) || !classeLocal(r.TipoChamada).doPrefixo)
        r.TipoChamada = TipoChamada::Local;
    // A prefix pulse is kept only for classes that take their pulse from the prefix.
    if (classeLocal(r.TipoChamada).pulso != OrigemPulso::Prefixo)
        pulso = 0;
    if (r.temPrestadora)
        r.ValorChamada = m_precos.PrecoLocal(r.TipoChamada, r.prestadora, r.TipoDia, hora, duracao, pulso);
}

void MotorTarifa::chamadaCobrar(const QString& numero, ResultadoTarifa& r) const
{
    // "9090…" puts the local DDD in front of the digits after the first four; e.g. DDD "11" and
    // "909033334444" give "1133334444". Otherwise the digits from index 4 are used.
    const QString digitos =
        numero.startsWith(QLatin1String("9090")) ? m_entradas.DDDLocal + numero.mid(4) : numero.mid(4);
    r.TipoChamada = TipoChamada::Cobrar;
    int achado = -1;
    // Keys of 5 digits down to 1 are probed and the first hit gives the destination.
    for (int n = 5; n >= 1 && achado < 0; --n)
        achado = m_ref.nacionalPorChave.value(digitos.left(n), -1);
    r.NumlDestino = achado >= 0 ? m_ref.prefixosNacionais[achado].numl : NumlNacionalNaoEncontrado;
}

// --- carrier selection ---------------------------------------------------------------------------

const tarifa::Prestadora* MotorTarifa::CarregaPrestadora(int codigo) const
{
    // Fallback order: the code asked for, then m_entradas.PrestadoraPadrao, then the first
    // carrier; null only when there are no carriers.
    if (m_ref.prestadoras.empty())
        return nullptr;
    auto it = m_ref.prestadoraPorCodigo.constFind(codigo);
    if (it == m_ref.prestadoraPorCodigo.cend())
        it = m_ref.prestadoraPorCodigo.constFind(m_entradas.PrestadoraPadrao);
    return &m_ref.prestadoras[it == m_ref.prestadoraPorCodigo.cend() ? 0 : it.value()];
}

const tarifa::Prestadora* MotorTarifa::prestadoraOuPrimeira(int codigo) const
{
    // Like CarregaPrestadora but without the default carrier step.
    if (m_ref.prestadoras.empty())
        return nullptr;
    const auto it = m_ref.prestadoraPorCodigo.constFind(codigo);
    return &m_ref.prestadoras[it == m_ref.prestadoraPorCodigo.cend() ? 0 : it.value()];
}

void MotorTarifa::usaPrestadora(const tarifa::Prestadora* p, ResultadoTarifa& r)
{
    // temPrestadora false stops every later pricing step, and the empty carrier is marked "C" so
    // type checks treat it as conventional.
    r.temPrestadora = p != nullptr;
    r.prestadora = p ? *p : tarifa::Prestadora{};
    if (!p)
        r.prestadora.tipo = QStringLiteral("C");
    r.PrestadoraChamada = p ? p->codigo : 0;
}

// --- national pricing ----------------------------------------------------------------------------

void MotorTarifa::precoNacional(qint64 duracao, Horario hora, ResultadoTarifa& r) const
{
    const tarifa::Prestadora& p = r.prestadora;
    const int degrau = r.DegrauChamada;
    // The base rate comes from the degree; a nonzero degric can replace it: both cities capitals
    // take degric, and another state below degree 5 takes degrmr for the same region or degrrd
    // otherwise.
    Money taxa = PrecoTarifa::CustoDegrau(p, degrau);
    r.OutroEstado = m_precos.OutroEstado(r.NumlDestino);
    if (!p.degric.isZero()) {
        if (iguais(r.CapitalDestino, QStringLiteral("S")) && iguais(m_entradas.CapitalOrigem, QStringLiteral("S")))
            taxa = p.degric;
        else if (r.OutroEstado && degrau < 5)
            taxa = iguais(r.RegiaoDestino, m_entradas.RegiaoOrigem) ? p.degrmr : p.degrrd;
    }
    // Carriers not of type "C" price by state; conventional ones use the time bands for degrees 1
    // to 4 and pulses for higher degrees.
    if (p.tipo != QLatin1String("C")) {
        r.ValorChamada = PrecoTarifa::CustoPorEstado(p, r.TipoDia, r.OutroEstado, degrau, duracao, hora);
    } else if (degrau < 5) {
        r.ValorChamada = m_precos.CustoFaixaHoraria(r.PrestadoraChamada, r.TipoDia, degrau, duracao, hora, taxa,
                                                    ModoFaixa::Ddd, r.OutroEstado, p.primp);
    } else {
        // Degrees 5 and up are priced as cellular pulses and the call is marked DddCelular.
        r.ValorChamada = m_precos.CustoPulsos(TipoChamada::Celular, r.TipoDia, taxa, hora, duracao, 0);
        r.TipoChamada = TipoChamada::DddCelular;
    }
}

// --- names ---------------------------------------------------------------------------------------

Destino MotorTarifa::NomeDestino(int numl, TipoChamada tipo, const QString& numero, const QString& sentido,
                                 const QString& descricaoEspecial, ErroBanco* erro)
{
    // When the reload fails the error is handed back and the destination carries only the code,
    // with an empty name.
    if (ErroBanco e = atualiza()) {
        if (erro)
            *erro = e;
        return {QString(), numl};
    }
    return m_nomes.nomeia(numl, tipo, numero, sentido, descricaoEspecial, erro);
}

Destino MotorTarifa::NomeDestinoDaChamada(const ResultadoTarifa& r, const QString& numero, const QString& sentido,
                                          ErroBanco* erro)
{
    // A successful last reload lets the names come from the tables already loaded.
    if (!m_atualizada)
        return NomeDestino(r.NumlDestino, r.TipoChamada, numero, sentido, r.DescricaoEspecial, erro);
    return m_nomes.nomeia(r.NumlDestino, r.TipoChamada, numero, sentido, r.DescricaoEspecial, erro);
}

Destino MotorTarifa::NomeNumero(const QString& numero, ErroBanco* erro)
{
    const ErroBanco e = atualiza();
    if (erro)
        *erro = e;
    // The error is always written when asked for; on failure the result is an empty Destino.
    return e ? Destino{} : m_nomes.NomeNumero(numero);
}

QString MotorTarifa::NumeroCompleto(const QString& numero)
{
    QString n = numero;
    // Only trailing blanks are dropped; leading ones stay and change which rule below applies.
    while (!n.isEmpty() && n.back().isSpace())
        n.chop(1);
    const qsizetype l = n.size();
    bool completo;
    // "00" needs more than 7 characters; "0" needs more than 7 and either a '1' at index 5 or more
    // than 11; "1" needs more than 2; any other needs more than 6. The length test runs first, so
    // at(5) is only read on a text of at least 8.
    if (n.startsWith(QLatin1String("00")))
        completo = l > 7;
    else if (n.startsWith(QLatin1Char('0')))
        completo = l > 7 && (n.at(5) == QLatin1Char('1') || l > 11);
    else if (n.startsWith(QLatin1Char('1')))
        completo = l > 2;
    else
        completo = l > 6;
    return completo ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace quelta
