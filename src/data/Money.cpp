/*
 * Implements the out-of-line conversions of the fixed-point money type, which counts
 * ten-thousandths. parse is the core: it reads decimal text with a point or comma and an optional
 * exponent into units, rounding dropped digits ties-to-even. fromDouble, vezes and dividido all
 * reach parse through the shortest decimal text of a double, so binary noise never decides a
 * rounding. toString rounds through arredondado, which uses the integer ties-to-even division, and
 * then prints a fixed number of places.
 */
#include "data/Money.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace quelta {

// den must not be zero. A negative den is flipped with num, so only num's sign sets the direction.
// Example -7/2: q -3, r -1, twice |r| equals 2 and q is odd, so q becomes -4. Example 5/2: q 2, r
// 1, a tie with even q, so the result stays 2.
std::int64_t divideArredondandoPar(std::int64_t num, std::int64_t den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r == 0)
        return q;
    // Work on the magnitude of the remainder so negative values round symmetrically.
    const std::int64_t dobro = 2 * (r < 0 ? -r : r);
    const int sinal = (num < 0) ? -1 : 1;
    if (dobro > den || (dobro == den && (q % 2 != 0)))
        q += sinal;
    return q;
}

// Non-finite input gives a default Money. Example 1.00005: the shortest text "1.00005" parses to
// 10000.5 units, and the tie goes to even 10000, i.e. 1.0000. The 17-digit text and plain
// nearbyint are used only when the shortest text does not parse.
Money Money::fromDouble(double valor)
{
    if (!std::isfinite(valor))
        return Money();
    // A binary double rarely holds a decimal tie exactly (1.00005 is stored as
    // 1.0000499999...). Going through the shortest decimal text that gives back
    // the same double recovers the value the user or the database meant.
    const QString texto = QString::number(valor, 'g', 17);
    const QString curto = QString::number(valor, 'g', QLocale::FloatingPointShortest);
    Money m;
    if (parse(curto, &m))
        return m;
    if (parse(texto, &m))
        return m;
    return fromUnits(std::int64_t(std::nearbyint(valor * Escala)));
}

// Commas become points before matching, so "1,5" is read as 1.5, while "1.234,56" becomes
// "1.234.56" and is rejected.
bool Money::parse(const QString& textoOriginal, Money* saida)
{
    *saida = Money();
    QString texto = textoOriginal.trimmed();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return false;
    const QString inteiros = m.captured(2);
    const QString fracao = m.captured(3);
    if (inteiros.isEmpty() && fracao.isEmpty())
        return false;
    int expoente = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    // Digits as one integer with a decimal exponent: value = digitos * 10^(exp - fracao.size()).
    QString digitos = inteiros + fracao;
    // Example "12.3456e2": digitos "123456" and escala 2-4+4 = 2, so v = 12345600 units, i.e.
    // 1234.56.
    int escala = expoente - int(fracao.size()) + 4; // power of ten relative to ten-thousandths
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    // Whole-value digits are capped at 18 so toLongLong and the scaling stay within int64 range.
    if (digitos.size() > 30)
        return false;
    // Build the count of ten-thousandths with ties-to-even on the dropped digits.
    if (escala >= 0) {
        if (digitos.size() + escala > 18)
            return false;
        std::int64_t v = digitos.toLongLong();
        for (int i = 0; i < escala; ++i)
            v *= 10;
        *saida = fromUnits(m.captured(1) == QLatin1String("-") ? -v : v);
        return true;
    }
    // When every digit is dropped, mantidos is "0", and the zero-padded caidos still decides
    // rounding. Example "0.00015": digitos "15", escala -1, mantidos "1", caidos "5"; v is odd, so
    // it becomes 2 units (0.0002). For "0.00005", v 0 is even and stays 0.
    const int cortar = -escala;
    QString mantidos = cortar >= digitos.size() ? QStringLiteral("0") : digitos.left(digitos.size() - cortar);
    QString caidos = cortar >= digitos.size()
                         ? QString(cortar - digitos.size(), QLatin1Char('0')) + digitos
                         : digitos.right(cortar);
    if (mantidos.size() > 18)
        return false;
    std::int64_t v = mantidos.toLongLong();
    const QChar primeiro = caidos.at(0);
    bool restoNaoZero = false;
    for (int i = 1; i < caidos.size(); ++i)
        if (caidos.at(i) != QLatin1Char('0'))
            restoNaoZero = true;
    if (primeiro > QLatin1Char('5') || (primeiro == QLatin1Char('5') && (restoNaoZero || (v % 2 != 0))))
        ++v;
    *saida = fromUnits(m.captured(1) == QLatin1String("-") ? -v : v);
    return true;
}

// Integers and floating types are converted numerically, and anything else through its text. Text
// that does not parse gives a default Money, because parse resets *saida before matching.
Money Money::fromVariant(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return Money();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromInt(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(valor.toDouble());
    default: {
        Money m;
        parse(valor.toString(), &m);
        return m;
    }
    }
}

// Example -12345 units with casas 2: arredondado gives -12300, the magnitude prints "1" and "2300"
// truncated to "23", and the sign is added, giving "-1.23". The fraction has four digits, so casas
// above 4 still prints four.
QString Money::toString(int casas) const
{
    const Money r = arredondado(casas);
    const std::int64_t v = r.m_v < 0 ? -r.m_v : r.m_v;
    QString s = QString::number(v / Escala);
    if (casas > 0) {
        QString frac = QStringLiteral("%1").arg(v % Escala, 4, 10, QLatin1Char('0'));
        s += QLatin1Char('.') + frac.left(casas);
    }
    if (r.m_v < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString Money::toDisplay(int casas) const
{
    QString s = toString(casas);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// Rounds to a multiple of 10^(4-casas) units. For casas 2 the step is 100, and 1250 units become
// 1200 by ties-to-even. Negative casas act as 0.
Money Money::arredondado(int casas) const
{
    if (casas >= 4)
        return *this;
    if (casas < 0)
        casas = 0;
    std::int64_t passo = 1;
    for (int i = casas; i < 4; ++i)
        passo *= 10;
    return fromUnits(divideArredondandoPar(m_v, passo) * passo);
}

Money Money::vezes(double fator) const
{
    // Multiply in long double, then round the decimal value, so that
    // 0.15 * 3 gives 0.45 and not 0.4499999.
    const long double produto = static_cast<long double>(m_v) * static_cast<long double>(fator);
    // Example 0.15 * 3: 1500 * 3 = 4500 units, divided by Escala that is 0.45, whose shortest text
    // parses back to exactly 4500.
    return fromDouble(static_cast<double>(produto / Escala));
}

Money Money::dividido(double divisor) const
{
    // Division by zero or a non-finite divisor gives a default Money.
    if (divisor == 0.0 || !std::isfinite(divisor))
        return Money();
    return fromDouble(static_cast<double>(static_cast<long double>(m_v) / divisor / Escala));
}

} // namespace quelta
