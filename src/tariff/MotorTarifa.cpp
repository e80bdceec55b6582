#include "tariff/MotorTarifa.h"

#include "data/Banco.h"
#include "data/Valores.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace quelta {

using tarifa::Decimal;
using tarifa::moneyDe;
using tarifa::tetoDivisao;

namespace {

const QString TaxaPadrao = QStringLiteral("DIFERENCIADA");
constexpr int DegrauPadrao = 4;
constexpr int DegrauMaximo = 6;
constexpr int NumlNacionalNaoEncontrado = 9995;
constexpr int NumlInternacionalNaoEncontrado = 9997;
constexpr int NumlServico000 = 9998;
constexpr int GrupoMaximo = 15;
constexpr int LimiteLocalidade = 8001;
constexpr int PrestadoraLocalPadrao = 15;
constexpr qint64 PulsoDoPrefixo = 9999;
constexpr qint64 MinimoCelular = 30;

// The number at the start of a text, as the stored band limits and hours are compared.
double numeroDe(const QString& texto)
{
    return ConverteNumero(texto);
}

// The hour of an HHMM time: its first two characters as a number.
double horaDe(const QString& hora)
{
    return numeroDe(hora.left(2));
}

bool soDigitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    return std::all_of(s.begin(), s.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

bool iguais(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString naoCadastrado(int numl)
{
    // The number is written with the blank a positive number gets in front of it.
    return QStringLiteral("N/C: ") + (numl >= 0 ? QStringLiteral(" ") : QString()) + QString::number(numl);
}

} // namespace

MotorTarifa::MotorTarifa(Banco& banco) : m_banco(banco) {}

ErroBanco MotorTarifa::atualiza()
{
    ErroBanco e = m_ref.atualiza(m_banco);
    m_atualizada = e.ok();
    return e;
}

ErroBanco MotorTarifa::preparaEntradas()
{
    if (ErroBanco e = atualiza())
        return e;
    QVariant ddd;
    if (ErroBanco e = m_banco.escalar(QStringLiteral("SELECT DDDLOCAL FROM config"), {}, &ddd))
        return e;
    m_entradas.DDDLocal =
        ddd.isNull() || ddd.toString().trimmed().isEmpty() ? QStringLiteral("11") : ddd.toString().trimmed();
    const auto it = m_ref.cidades.constFind(m_ref.numlEmpresa);
    m_entradas.CapitalOrigem = it == m_ref.cidades.cend() ? QStringLiteral("N") : it->capital;
    m_entradas.RegiaoOrigem = it == m_ref.cidades.cend() ? QStringLiteral("2") : it->regiao;
    return {};
}

ErroBanco MotorTarifa::TarifaChamada(const QString& numero, const QString& data, const QString& hora,
                                     qint64 duracaoInformada)
{
    if (ErroBanco e = atualiza())
        return e;
    const qint64 duracao = std::max<qint64>(0, duracaoInformada);
    m_estado.PrestadoraLocal =
        m_ref.prestadoraLocal >= 0 ? m_ref.prestadoras[m_ref.prestadoraLocal].codigo : PrestadoraLocalPadrao;
    if (ErroBanco e = tipoDoDia(data))
        return e;
    if (numeroEspecial(numero, duracao)) {
        m_estado.TipoChamada = QStringLiteral("P");
    } else if (numero.startsWith(QLatin1String("00"))) {
        internacional(numero, hora, duracao);
    } else if (!numero.startsWith(QLatin1Char('0'))) {
        if (numero.startsWith(QLatin1String("90")))
            chamadaCobrar(numero);
        else
            chamadaLocal(numero, hora, duracao);
    } else {
        interurbano(numero, hora, duracao);
    }
    return {};
}

// --- classification steps, public entries -------------------------------------------------------

ErroBanco MotorTarifa::TipoDoDia(const QString& data)
{
    if (ErroBanco e = atualiza())
        return e;
    return tipoDoDia(data);
}

ErroBanco MotorTarifa::NumeroEspecial(const QString& numero, qint64 duracao, bool* achou)
{
    if (ErroBanco e = atualiza())
        return e;
    const bool r = numeroEspecial(numero, std::max<qint64>(0, duracao));
    if (achou)
        *achou = r;
    return {};
}

ErroBanco MotorTarifa::Internacional(const QString& numero, const QString& hora, qint64 duracao)
{
    if (ErroBanco e = atualiza())
        return e;
    internacional(numero, hora, std::max<qint64>(0, duracao));
    return {};
}

ErroBanco MotorTarifa::Interurbano(const QString& numero, const QString& hora, qint64 duracao)
{
    if (ErroBanco e = atualiza())
        return e;
    interurbano(numero, hora, std::max<qint64>(0, duracao));
    return {};
}

ErroBanco MotorTarifa::ChamadaLocal(const QString& numero, const QString& hora, qint64 duracao)
{
    if (ErroBanco e = atualiza())
        return e;
    m_estado.PrestadoraLocal =
        m_ref.prestadoraLocal >= 0 ? m_ref.prestadoras[m_ref.prestadoraLocal].codigo : PrestadoraLocalPadrao;
    chamadaLocal(numero, hora, std::max<qint64>(0, duracao));
    return {};
}

ErroBanco MotorTarifa::ChamadaCobrar(const QString& numero)
{
    if (ErroBanco e = atualiza())
        return e;
    chamadaCobrar(numero);
    return {};
}

ErroBanco MotorTarifa::PrecoLocal(const QString& tipo, const QString& numero, const QString& hora,
                                  qint64 duracao)
{
    if (ErroBanco e = atualiza())
        return e;
    m_estado.PrestadoraLocal =
        m_ref.prestadoraLocal >= 0 ? m_ref.prestadoras[m_ref.prestadoraLocal].codigo : PrestadoraLocalPadrao;
    usaPrestadora(prestadoraOuPrimeira(m_estado.PrestadoraLocal));
    qint64 pulso = 0;
    if (tipo == QLatin1String("3"))
        if (const tarifa::PrefixoLocal* p = prefixoLocal(numero))
            pulso = p->dddE;
    if (m_estado.temPrestadora)
        m_estado.ValorChamada = precoLocalTipo(tipo, pulso, hora, std::max<qint64>(0, duracao));
    return {};
}

// --- classification steps ------------------------------------------------------------------------

ErroBanco MotorTarifa::tipoDoDia(const QString& data)
{
    const QDate d = DataDeTexto(data);
    if (!d.isValid()) {
        m_estado.TipoDia = 0;
        return ErroBanco::generico(QStringLiteral("Data inválida: %1").arg(data));
    }
    if (d.dayOfWeek() == Qt::Sunday)
        m_estado.TipoDia = 2;
    else if (m_ref.feriados.contains(d.month() * 100 + d.day()))
        m_estado.TipoDia = 2;
    else
        m_estado.TipoDia = d.dayOfWeek() == Qt::Saturday ? 1 : 0;
    return {};
}

bool MotorTarifa::numeroEspecial(const QString& numero, qint64 duracao)
{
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
    m_estado.ValorChamada = PrecoEspecial(e.cobranca, e.valor, duracao);
    m_estado.NumlDestino = e.numl;
    m_estado.DescricaoEspecial = e.descricao;
    return true;
}

void MotorTarifa::internacional(const QString& numero, const QString& hora, qint64 duracao)
{
    if (numero.startsWith(QLatin1String("000"))) {
        m_estado.TipoChamada = QStringLiteral("T");
        m_estado.NumlDestino = NumlServico000;
        m_estado.ValorChamada = Money();
        return;
    }
    const tarifa::Prestadora* p = selecionaPrestadora(int(numeroDe(numero.mid(2, 2))));
    m_estado.PrestadoraChamada = p ? p->codigo : 0;
    const bool convencional = p ? p->tipo == QLatin1String("C") : true;
    m_estado.NumeroSemPrestadora = QStringLiteral("00") + numero.mid(4, 20);
    m_estado.TipoChamada = QStringLiteral("I");
    const QString discado = m_estado.NumeroSemPrestadora.mid(2);
    int achado = -1;
    for (int n = 6; n >= 0 && achado < 0; --n)
        achado = m_ref.paisPorChave.value(discado.left(n), -1);
    if (achado >= 0) {
        const tarifa::PaisDdi& pais = m_ref.paises[achado];
        m_estado.DegrauChamada = convencional ? pais.grupo : pais.grupo2;
        m_estado.NumlDestino = pais.ddiNum;
        // The key read as a length: the number must end right after it to stay "I".
        const QString chave = pais.chave.trimmed();
        const qint64 k = std::clamp<qint64>(qint64(numeroDe(chave)), 0, 1000);
        if (discado.left(int(k)) != chave)
            m_estado.TipoChamada = QStringLiteral("A");
    } else {
        m_estado.TipoChamada = QStringLiteral("N");
        m_estado.NumlDestino = NumlInternacionalNaoEncontrado;
        m_estado.DegrauChamada = GrupoMaximo;
    }
    if (m_estado.DegrauChamada <= 0 || m_estado.DegrauChamada > GrupoMaximo)
        m_estado.DegrauChamada = GrupoMaximo;
    if (p)
        m_estado.ValorChamada = CustoInternacional(m_estado.DegrauChamada, hora, duracao, 0);
}

void MotorTarifa::interurbano(const QString& numero, const QString& hora, qint64 duracao)
{
    usaPrestadora(selecionaPrestadora(int(numeroDe(numero.mid(1, 2)))));
    m_estado.NumeroSemPrestadora = QStringLiteral("0") + numero.mid(3, 20);
    m_estado.TipoChamada = QStringLiteral("D");
    const QString digitos = m_estado.NumeroSemPrestadora.mid(1);
    int achado = -1;
    for (int n = 6; n >= 1 && achado < 0; --n) {
        const QString sonda = digitos.left(n);
        // A probe shorter than n can only equal a whole key of its own length.
        achado = sonda.size() == n ? m_ref.nacionalPorInicio[n].value(sonda, -1)
                                   : m_ref.nacionalPorChave.value(sonda, -1);
    }
    if (achado < 0) {
        m_estado.TipoChamada = QStringLiteral("L");
        m_estado.DegrauChamada = DegrauPadrao;
        m_estado.NumlDestino = NumlNacionalNaoEncontrado;
        m_estado.CapitalDestino = QStringLiteral("N");
        m_estado.RegiaoDestino = QStringLiteral("2");
    } else {
        const tarifa::PrefixoNacional& l = m_ref.prefixosNacionais[achado];
        m_estado.DegrauChamada = l.degrau;
        m_estado.NumlDestino = l.numl;
        const auto c = m_ref.cidades.constFind(l.numl);
        m_estado.CapitalDestino = c == m_ref.cidades.cend() ? QStringLiteral("N") : c->capital;
        m_estado.RegiaoDestino = c == m_ref.cidades.cend() ? QStringLiteral("2") : c->regiao;
        if (l.degrau < 1 || l.degrau > DegrauMaximo) {
            m_estado.TipoChamada = QStringLiteral("L");
            m_estado.DegrauChamada = DegrauPadrao;
            m_estado.NumlDestino = NumlNacionalNaoEncontrado;
        }
    }
    if (m_estado.temPrestadora)
        precoNacional(duracao, hora);
}

void MotorTarifa::chamadaLocal(const QString& numero, const QString& hora, qint64 duracao)
{
    usaPrestadora(prestadoraOuPrimeira(m_estado.PrestadoraLocal));
    m_estado.TipoChamada = QStringLiteral("X");
    m_estado.NumlDestino = m_ref.numlEmpresa;
    qint64 pulso = 0;
    if (const tarifa::PrefixoLocal* p = prefixoLocal(numero)) {
        m_estado.TipoChamada = p->tipo;
        m_estado.NumlDestino = p->numl;
        pulso = p->dddE;
    }
    static const QStringList conhecidos = {QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("8"),
                                           QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("3")};
    if (!conhecidos.contains(m_estado.TipoChamada))
        m_estado.TipoChamada = QStringLiteral("1");
    if (m_estado.temPrestadora)
        m_estado.ValorChamada = precoLocalTipo(m_estado.TipoChamada, pulso, hora, duracao);
}

void MotorTarifa::chamadaCobrar(const QString& numero)
{
    const QString digitos =
        numero.startsWith(QLatin1String("9090")) ? m_entradas.DDDLocal + numero.mid(4) : numero.mid(4);
    m_estado.TipoChamada = QStringLiteral("C");
    int achado = -1;
    for (int n = 5; n >= 1 && achado < 0; --n)
        achado = m_ref.nacionalPorChave.value(digitos.left(n), -1);
    m_estado.NumlDestino = achado >= 0 ? m_ref.prefixosNacionais[achado].numl : NumlNacionalNaoEncontrado;
}

const tarifa::PrefixoLocal* MotorTarifa::prefixoLocal(const QString& numero) const
{
    for (int n = 4; n >= 1; --n) {
        const QString inicio = numero.left(n);
        // Only digits make an exchange number; anything else finds no prefix.
        if (!soDigitos(inicio))
            continue;
        const auto it = m_ref.prefixosLocais.constFind(inicio.toLongLong());
        if (it != m_ref.prefixosLocais.cend())
            return &it.value();
    }
    return nullptr;
}

// --- carrier selection ---------------------------------------------------------------------------

const tarifa::Prestadora* MotorTarifa::selecionaPrestadora(int codigo) const
{
    if (m_ref.prestadoras.empty())
        return nullptr;
    auto it = m_ref.prestadoraPorCodigo.constFind(codigo);
    if (it == m_ref.prestadoraPorCodigo.cend())
        it = m_ref.prestadoraPorCodigo.constFind(m_entradas.PrestadoraPadrao);
    return &m_ref.prestadoras[it == m_ref.prestadoraPorCodigo.cend() ? 0 : it.value()];
}

const tarifa::Prestadora* MotorTarifa::prestadoraOuPrimeira(int codigo) const
{
    if (m_ref.prestadoras.empty())
        return nullptr;
    const auto it = m_ref.prestadoraPorCodigo.constFind(codigo);
    return &m_ref.prestadoras[it == m_ref.prestadoraPorCodigo.cend() ? 0 : it.value()];
}

void MotorTarifa::usaPrestadora(const tarifa::Prestadora* p)
{
    m_estado.temPrestadora = p != nullptr;
    m_estado.prestadora = p ? *p : tarifa::Prestadora{};
    if (!p)
        m_estado.prestadora.tipo = QStringLiteral("C");
    m_estado.PrestadoraChamada = p ? p->codigo : 0;
}

bool MotorTarifa::CarregaPrestadora(int codigo)
{
    usaPrestadora(selecionaPrestadora(codigo));
    return m_estado.temPrestadora;
}

// --- pricing -------------------------------------------------------------------------------------

Money MotorTarifa::CustoDegrau(int degrau) const
{
    const tarifa::Prestadora& p = m_estado.prestadora;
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

QString MotorTarifa::OutroEstado(int numl) const
{
    const auto c = m_ref.cidades.constFind(numl);
    if (c == m_ref.cidades.cend())
        return QStringLiteral("N");
    return iguais(c->uf, m_ref.estadoEmpresa) ? QStringLiteral("N") : QStringLiteral("S");
}

void MotorTarifa::precoNacional(qint64 duracao, const QString& hora)
{
    const tarifa::Prestadora& p = m_estado.prestadora;
    const int degrau = m_estado.DegrauChamada;
    Money taxa = CustoDegrau(degrau);
    m_estado.OutroEstado = OutroEstado(m_estado.NumlDestino);
    if (!p.degric.isZero()) {
        if (iguais(m_estado.CapitalDestino, QStringLiteral("S")) &&
            iguais(m_entradas.CapitalOrigem, QStringLiteral("S")))
            taxa = p.degric;
        else if (m_estado.OutroEstado == QLatin1String("S") && degrau < 5)
            taxa = iguais(m_estado.RegiaoDestino, m_entradas.RegiaoOrigem) ? p.degrmr : p.degrrd;
    }
    if (p.tipo != QLatin1String("C")) {
        m_estado.ValorChamada = CustoPorEstado(degrau, duracao, hora);
    } else if (degrau < 5) {
        m_estado.ValorChamada = CustoFaixaHoraria(degrau, duracao, hora, taxa, QStringLiteral("DDD"));
    } else {
        m_estado.ValorChamada = CustoPulsos(QStringLiteral("5"), taxa, hora, duracao, 0);
        m_estado.TipoChamada = QStringLiteral("6");
    }
}

Money MotorTarifa::CustoPorEstado(int degrau, qint64 duracao, const QString& hora)
{
    const tarifa::Prestadora& p = m_estado.prestadora;
    const bool movel = degrau >= 5;
    const double h = horaDe(hora);
    const bool normal = m_estado.TipoDia != 1 && m_estado.TipoDia != 2 && h >= numeroDe(p.horarioI) &&
                        h < numeroDe(p.horarioF);
    m_estado.OutroEstado = OutroEstado(m_estado.NumlDestino);
    const bool outro = m_estado.OutroEstado == QLatin1String("S");
    Money minuto;
    if (movel)
        minuto = outro ? (normal ? p.vc3n : p.vc3r) : (normal ? p.vc2n : p.vc2r);
    else
        minuto = outro ? (normal ? p.oestadon : p.oestador) : (normal ? p.estadon : p.estador);
    // Six-second units from the first second, a tenth of the minute each.
    const qint64 unidades = tetoDivisao(std::max<qint64>(0, duracao), 6);
    return moneyDe(tarifa::Inteiro128(unidades) * minuto.units(), 10);
}

Money MotorTarifa::CustoFaixaHoraria(int degrau, qint64 duracao, const QString& hora, Money taxa,
                                     const QString& modo) const
{
    QString nomeTaxa = TaxaPadrao;
    for (const tarifa::FaixaHoraria& f : m_ref.faixasHorarias) {
        if (f.prestadora == m_estado.PrestadoraChamada && f.tipoDia == m_estado.TipoDia && f.inicio <= hora &&
            f.fim >= hora) {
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
    if (modo == QLatin1String("DC")) {
        // The destination lies in the company's own area: the same-state factor.
        const Money minuto =
            fator ? moneyDe(tarifa::Inteiro128(fator->mesmoEstado.v) * taxa.units(), Decimal::Escala) : taxa;
        const Money pulsoPreco = m_estado.prestadora.primp;
        qint64 pulsos = 1;
        if (minuto.units() > 0) {
            qint64 comprimento =
                qint64(tarifa::divideParaPar(tarifa::Inteiro128(pulsoPreco.units()) * 60, minuto.units()));
            comprimento = std::max<qint64>(1, comprimento);
            pulsos = std::max<qint64>(1, tetoDivisao(duracao, comprimento));
        }
        return pulsoPreco * pulsos;
    }
    // A whole first minute, then tenths of a minute (6-second units), counted in tenths.
    const qint64 decimos = duracao <= 60 ? 10 : 10 + tetoDivisao(duracao - 60, 6);
    if (!fator)
        return moneyDe(tarifa::Inteiro128(taxa.units()) * decimos, 10);
    const Decimal f = m_estado.OutroEstado == QLatin1String("S") ? fator->outroEstado : fator->mesmoEstado;
    return moneyDe(tarifa::Inteiro128(f.v) * taxa.units() * decimos,
                   tarifa::Inteiro128(Decimal::Escala) * 10);
}

Money MotorTarifa::CustoPulsos(const QString& classe, Money taxa, const QString& hora, qint64 duracao,
                               qint64 pulsoPrefixo) const
{
    qint64 segundos = std::max<qint64>(0, duracao);
    if (classe == QLatin1String("5") || classe == QLatin1String("7") || classe == QLatin1String("8") ||
        classe == QLatin1String("2"))
        segundos = std::max(segundos, MinimoCelular);
    const tarifa::FaixaLocal* faixa = nullptr;
    for (const tarifa::FaixaLocal& f : m_ref.faixasLocais) {
        if (f.tarifa == classe && f.tipoDia == m_estado.TipoDia && f.inicio <= hora && hora <= f.fim) {
            faixa = &f;
            break;
        }
    }
    if (!faixa)
        return Money::fromInt(1);
    const qint64 c = faixa->pulso == PulsoDoPrefixo ? pulsoPrefixo : faixa->pulso;
    qint64 pulsos = 1;
    if (faixa->pulso != 0 && c > 0) {
        if (classe == QLatin1String("1"))
            pulsos = (segundos + c + 170) / c; // one pulse at once, the next at c - 170 s, then every c s
        else
            pulsos = tetoDivisao(segundos, c);
    }
    const Money bruto = taxa * pulsos;
    const Money desconto = moneyDe(tarifa::Inteiro128(bruto.units()) * faixa->desconto.v,
                                   tarifa::Inteiro128(Decimal::Escala) * 100);
    return bruto - desconto;
}

Money MotorTarifa::CustoInternacional(int grupo, const QString& hora, qint64 duracao, int prestadora) const
{
    duracao = std::max<qint64>(0, duracao);
    const qint64 unidades = duracao <= 60 ? 0 : tetoDivisao(duracao - 60, 6);
    const double h = horaDe(hora);
    const int codigo = prestadora == 0 ? m_estado.PrestadoraChamada : prestadora;
    // Tenths of a further-minute price, from ninth-decimal units to ten-thousandths.
    const auto adicional = [unidades](Decimal preco) {
        return moneyDe(tarifa::Inteiro128(preco.v) * unidades, tarifa::Inteiro128(10) * 100000);
    };
    Decimal primeiro, seguinte;
    bool casou = false;
    for (const tarifa::TarifaDdi& t : m_ref.tarifasDdi) {
        if (!casou) {
            primeiro = t.npmin;
            seguinte = t.nadc;
        }
        if (t.prestadora == codigo && t.grupo == grupo) {
            casou = true;
            primeiro = t.npmin;
            seguinte = t.nadc;
            if (m_estado.TipoDia == 2 || h >= t.inicioDesconto || h < t.fimDesconto)
                return t.rpmin.paraMoney() + adicional(t.radc);
        }
    }
    return primeiro.paraMoney() + adicional(seguinte);
}

Money MotorTarifa::PrecoEspecial(const QString& cobranca, Decimal valor, qint64 duracao)
{
    if (cobranca.trimmed() == QLatin1String("C"))
        return valor.paraMoney();
    const qint64 minutos = tetoDivisao(std::max<qint64>(0, duracao), 60);
    return moneyDe(tarifa::Inteiro128(valor.v) * minutos, Decimal::Escala / Money::Escala);
}

Money MotorTarifa::precoLocalTipo(const QString& tipo, qint64 pulsoPrefixo, const QString& hora,
                                  qint64 duracao) const
{
    const tarifa::Prestadora& p = m_estado.prestadora;
    if (tipo == QLatin1String("4"))
        return CustoFaixaHoraria(0, duracao, hora, p.degrdc, QStringLiteral("DC"));
    Money taxa = p.primp;
    qint64 pulso = 0;
    if (tipo == QLatin1String("5"))
        taxa = p.cel;
    else if (tipo == QLatin1String("7"))
        taxa = p.vc2n;
    else if (tipo == QLatin1String("8"))
        taxa = p.vc3n;
    else if (tipo == QLatin1String("2"))
        taxa = p.vc1esp;
    else if (tipo == QLatin1String("3"))
        pulso = pulsoPrefixo;
    return CustoPulsos(tipo, taxa, hora, duracao, pulso);
}

// --- names ---------------------------------------------------------------------------------------

QString MotorTarifa::NomeDestino(int numl, const QString& tipo, const QString& numero, const QString& sentido,
                                 ErroBanco* erro)
{
    if (erro)
        *erro = {};
    if (ErroBanco e = atualiza()) {
        if (erro)
            *erro = e;
        return QString();
    }
    return nomeDestino(numl, tipo, numero, sentido, erro);
}

QString MotorTarifa::NomeDestinoDaChamada(int numl, const QString& tipo, const QString& numero,
                                          const QString& sentido, ErroBanco* erro)
{
    if (!m_atualizada)
        return NomeDestino(numl, tipo, numero, sentido, erro);
    if (erro)
        *erro = {};
    return nomeDestino(numl, tipo, numero, sentido, erro);
}

QString MotorTarifa::nomeDestino(int numl, const QString& tipo, const QString& numero, const QString& sentido,
                                 ErroBanco* erro)
{
    if (tipo == QLatin1String("P"))
        return m_estado.DescricaoEspecial;
    if (!numero.trimmed().isEmpty()) {
        QString nome = numero;
        if (sentido == QLatin1String("E") && nome.contains(QLatin1Char('-')))
            nome = nome.section(QLatin1Char('-'), 0, 0);
        if (nome.startsWith(QLatin1Char('0')))
            nome = nome.mid(3);
        // Nothing left to look up ("0" of a call without number): a contact without a phone must not match.
        if (!nome.trimmed().isEmpty()) {
            ErroBanco e;
            QSqlQuery* q = m_banco.preparada(QStringLiteral("SELECT NOME FROM agenda WHERE FONE = ?"), &e);
            if (!q) {
                if (erro)
                    *erro = e;
                return QString();
            }
            q->addBindValue(nome.trimmed());
            if (!q->exec()) {
                if (erro)
                    *erro = ErroBanco::de(q->lastError());
                return QString();
            }
            if (q->next()) {
                const QString achado = q->value(0).toString().trimmed();
                q->finish();
                return achado;
            }
            q->finish();
        }
    }
    if (sentido == QLatin1String("E")) {
        m_estado.NumlDestino = m_ref.numlEmpresa;
        numl = m_estado.NumlDestino;
        if (numero.size() > 5 || numero.startsWith(QLatin1Char('1')))
            return nomeNumero(numero);
    }
    if (numl < LimiteLocalidade) {
        const auto c = m_ref.cidades.constFind(numl);
        if (c != m_ref.cidades.cend())
            return c->nome;
    } else {
        const auto p = m_ref.paisPorNumero.constFind(numl);
        if (p != m_ref.paisPorNumero.cend()) {
            const tarifa::PaisDdi& pais = m_ref.paises[p.value()];
            return pais.area.trimmed() + QStringLiteral(" - ") + pais.pais.trimmed();
        }
    }
    return naoCadastrado(numl);
}

QString MotorTarifa::NomeNumero(const QString& numero, ErroBanco* erro)
{
    const ErroBanco e = atualiza();
    if (erro)
        *erro = e;
    return e ? QString() : nomeNumero(numero);
}

QString MotorTarifa::nomeNumero(const QString& numero)
{
    m_estado.NumlDestino = 0;
    if (numero.startsWith(QLatin1String("00"))) {
        for (int n = 6; n >= 1; --n) {
            const int i = m_ref.paisPorChave.value(numero.mid(2, n), -1);
            if (i >= 0) {
                m_estado.NumlDestino = m_ref.paises[i].ddiNum;
                return m_ref.paises[i].pais;
            }
        }
        m_estado.NumlDestino = NumlInternacionalNaoEncontrado;
        return QStringLiteral("Cod DDI N/C: ") + numero;
    }
    if (!numero.startsWith(QLatin1Char('0'))) {
        if (const tarifa::PrefixoLocal* p = prefixoLocal(numero))
            m_estado.NumlDestino = p->numl;
    } else {
        for (int n = 5; n >= 1; --n) {
            const int i = m_ref.nacionalPorChave.value(numero.mid(1, n), -1);
            if (i >= 0) {
                m_estado.NumlDestino = m_ref.prefixosNacionais[i].numl;
                break;
            }
        }
    }
    if (m_estado.NumlDestino != 0) {
        const auto c = m_ref.cidades.constFind(m_estado.NumlDestino);
        return c != m_ref.cidades.cend() ? c->nome : naoCadastrado(m_estado.NumlDestino);
    }
    m_estado.NumlDestino = NumlNacionalNaoEncontrado;
    return QStringLiteral("N/C: ") + numero;
}

QString MotorTarifa::NumeroCompleto(const QString& numero)
{
    QString n = numero;
    while (!n.isEmpty() && n.back().isSpace())
        n.chop(1);
    const qsizetype l = n.size();
    bool completo;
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
