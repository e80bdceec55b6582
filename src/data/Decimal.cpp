/*
 * Implements the rounding and the text, double and variant conversions of DecimalFixo for the two
 * scales built here, four and nine places. parse splits text into a digit string and a
 * power-of-ten scale, then either multiplies up or divides down through divideParaPar. fromDouble
 * and fromVariant both end in parse, and arredondado and toString round through divideParaPar as
 * well, so every path rounds ties to even.
 */
#include "data/Decimal.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quelta {

Inteiro128 divideParaPar(Inteiro128 num, Inteiro128 den)
{
    // Moving the sign onto the numerator makes C++'s truncating / and % give a remainder with the
    // sign of num, which the tie test below relies on.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    Inteiro128 q = num / den;
    const Inteiro128 r = num % den;
    if (r == 0)
        return q;
    // The magnitude of the remainder, so negative values round symmetrically.
    const Inteiro128 dobro = 2 * (r < 0 ? -r : r);
    // Worked cases: 5/2 gives q 2, r 1, dobro 2 == den and q even, so 2; 7/2 gives q 3 (odd), so
    // 4; -5/2 gives q -2, so -2; 9/4 gives dobro 2 < 4, so 2.
    if (dobro > den || (dobro == den && q % 2 != 0))
        q += num < 0 ? -1 : 1;
    return q;
}

template <int Casas>
DecimalFixo<Casas> DecimalFixo<Casas>::fromDouble(double valor)
{
    if (!std::isfinite(valor))
        return {};
    DecimalFixo d;
    // The shortest round-trip text is tried first; a 17-digit form is tried next, and if the text
    // route still refuses the value it is scaled and rounded directly in floating point.
    if (parse(QString::number(valor, 'g', QLocale::FloatingPointShortest), &d))
        return d;
    if (parse(QString::number(valor, 'g', 17), &d))
        return d;
    return fromUnits(std::int64_t(std::nearbyint(valor * double(Escala))));
}

template <int Casas>
bool DecimalFixo<Casas>::parse(const QString& original, DecimalFixo* saida)
{
    *saida = DecimalFixo();
    QString texto = original.trimmed();
    // A decimal comma is accepted by turning it into a point before matching.
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d{1,4}))?$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return false;
    const QString inteiros = m.captured(2);
    const QString fracao = m.captured(3);
    // Rejects text with no digits at all, such as "", "-", "." or "e5".
    if (inteiros.isEmpty() && fracao.isEmpty())
        return false;
    // value = digits x 10^(escala) units
    QString digitos = inteiros + fracao;
    const int expoente = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    // Worked example at four places: "1.35" gives digitos "135" and escala 0 - 2 + 4 = 2, so 13500
    // units; "0.00005" gives "5" after stripping and escala -1, so 5/10 ties to even and gives 0.
    const int escala = expoente - int(fracao.size()) + Casas;
    // Leading zeros are removed so the digit limits below count only significant digits; one zero
    // is kept so "0" still has a digit.
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    // Up to 36 digits stays below 10^36, inside the 128-bit range.
    if (digitos.size() > 36)
        return false;
    Inteiro128 inteiro = 0;
    for (QChar c : digitos)
        inteiro = inteiro * 10 + (c.unicode() - '0');
    Inteiro128 v = 0;
    if (escala >= 0) {
        // A result with more than 18 digits is refused, which keeps it inside std::int64_t.
        if (digitos.size() + escala > 18)
            return false;
        v = inteiro;
        for (int i = 0; i < escala; ++i)
            v *= 10;
    } else if (-escala > digitos.size()) {
        // Taking this branch also keeps the denominator loop below from building a power of ten
        // beyond 128 bits for exponents such as -9999.
        v = 0; // far below the last place: below half a unit
    } else {
        Inteiro128 den = 1;
        for (int i = 0; i < -escala; ++i)
            den *= 10;
        v = divideParaPar(inteiro, den);
    }
    if (v > INT64_MAX)
        return false;
    *saida = fromUnits(static_cast<std::int64_t>(m.captured(1) == QLatin1String("-") ? -v : v));
    return true;
}

template <int Casas>
DecimalFixo<Casas> DecimalFixo<Casas>::fromVariant(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.typeId()) {
    // Integer kinds go straight to fromInt without any text step.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromInt(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(valor.toDouble());
    default: {
        DecimalFixo d;
        // parse resets d first, so text that is not a number yields zero.
        parse(valor.toString(), &d);
        return d;
    }
    }
}

template <int Casas>
QString DecimalFixo<Casas>::toString(int casas) const
{
    casas = std::clamp(casas, 0, Casas);
    const DecimalFixo r = arredondado(casas);
    // The magnitude is printed and the sign added once, so -5000 units at four places and two
    // decimals prints "-0.50" rather than losing the sign when the whole part is 0.
    const std::int64_t v = r.m_v < 0 ? -r.m_v : r.m_v;
    QString s = QString::number(v / Escala);
    if (casas > 0)
        s += QLatin1Char('.') + QStringLiteral("%1").arg(v % Escala, Casas, 10, QLatin1Char('0')).left(casas);
    if (r.m_v < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

template <int Casas>
QString DecimalFixo<Casas>::toDisplay(int casas) const
{
    QString s = toString(casas);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

template <int Casas>
DecimalFixo<Casas> DecimalFixo<Casas>::arredondado(int casas) const
{
    if (casas >= Casas)
        return *this;
    // At four places and casas 2, passo is 100: 12350 units (1.235) gives 123.5, a tie, so 124 and
    // 1.24; 12250 gives 122.5, so 122 and 1.22.
    const std::int64_t passo = potenciaDez(Casas - std::max(casas, 0));
    return fromUnits(static_cast<std::int64_t>(divideParaPar(m_v, passo)) * passo);
}

template <int Casas>
DecimalFixo<Casas> DecimalFixo<Casas>::vezes(double fator) const
{
    // In long double, then the decimal value rounded, so 0.15 x 3 gives 0.45, not 0.4499999.
    const long double produto = static_cast<long double>(m_v) * static_cast<long double>(fator);
    // Dividing by Escala gives the value in whole units, whose shortest text fromDouble then
    // reads.
    return fromDouble(static_cast<double>(produto / Escala));
}

template <int Casas>
DecimalFixo<Casas> DecimalFixo<Casas>::dividido(double divisor) const
{
    // A zero or non-finite divisor yields zero.
    if (divisor == 0.0 || !std::isfinite(divisor))
        return {};
    return fromDouble(static_cast<double>(static_cast<long double>(m_v) / divisor / Escala));
}

// The two scales built here match the extern declarations in the header; any other scale has no
// definitions of these members.
template class DecimalFixo<4>;
template class DecimalFixo<9>;

} // namespace quelta
