/*
 * Converts database values into Decimal, a count of ninth-decimal units, and rounds quotients to
 * the nearest integer with ties to even. Whole numbers are scaled directly, doubles go through
 * their shortest decimal text, and anything else is parsed as text.
 */
#include "tariff/Decimal.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace quelta::tarifa {

// Truncating division followed by a correction from the remainder. For 7/2: q=3, r=1, doubled
// remainder 2 equals den and q is odd, so the result is 4. For 5/2 it stays 2. For -7/2: q=-3, q
// is odd, so the result moves away from zero to -4.
Inteiro128 divideParaPar(Inteiro128 num, Inteiro128 den)
{
    Inteiro128 q = num / den;
    Inteiro128 r = num % den;
    if (r == 0)
        return q;
    const Inteiro128 dobro = 2 * (r < 0 ? -r : r);
    if (dobro > den || (dobro == den && q % 2 != 0))
        q += num < 0 ? -1 : 1;
    return q;
}

namespace {

// Parses a plain or exponent decimal text into ninth-decimal units, ties to even.
bool leTexto(const QString& bruto, std::int64_t* saida)
{
    QString texto = bruto.trimmed();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    // Not anchored at the end, so trailing characters after the number are ignored. A comma was
    // already turned into a point above.
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?"));
    const auto m = re.match(texto);
    const QString inteiros = m.captured(2);
    const QString fracao = m.captured(3);
    if (inteiros.isEmpty() && fracao.isEmpty())
        return false;
    QString digitos = inteiros + fracao;
    // The exponent of the last digit relative to 1e-9. For "1,5": 0 - 1 + 9 = 8, and 15 times 10^8
    // gives 1500000000. For "2.5e-10": -10 - 1 + 9 = -2, and 25/100 rounds to 0.
    int escala = (m.captured(4).isEmpty() ? 0 : m.captured(4).toInt()) - int(fracao.size()) + 9;
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
        digitos.remove(0, 1);
    Inteiro128 v = 0;
    if (escala >= 0) {
        // 18 digits always fit in qlonglong, so toLongLong cannot overflow here.
        if (digitos.size() + escala > 18)
            return false;
        v = digitos.toLongLong();
        for (int i = 0; i < escala; ++i)
            v *= 10;
    } else {
        if (digitos.size() > 36)
            return false;
        Inteiro128 inteiro = 0;
        for (QChar c : digitos)
            inteiro = inteiro * 10 + (c.unicode() - '0');
        Inteiro128 den = 1;
        for (int i = 0; i < -escala && den < Inteiro128(1) << 100; ++i)
            den *= 10;
        v = divideParaPar(inteiro, den);
    }
    if (v > INT64_MAX)
        return false;
    *saida = static_cast<std::int64_t>(m.captured(1) == QLatin1String("-") ? -v : v);
    return true;
}

} // namespace

Decimal Decimal::de(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    Decimal d;
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        d.v = valor.toLongLong() * Escala;
        return d;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double x = valor.toDouble();
        if (!std::isfinite(x))
            return {};
        // Shortest text makes 0.1 read as exactly 100000000 units rather than the binary value's
        // expansion.
        if (!leTexto(QString::number(x, 'g', QLocale::FloatingPointShortest), &d.v))
            return {};
        return d;
    }
    default:
        if (!leTexto(valor.toString(), &d.v))
            return {};
        return d;
    }
}

Money Decimal::paraMoney() const
{
    // Divides by the ratio of the two scales, rounding ties to even.
    return moneyDe(v, Escala / Money::Escala);
}

} // namespace quelta::tarifa
