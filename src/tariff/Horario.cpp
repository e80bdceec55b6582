/*
 * Reads stored times of day and band limits from text into minutes since midnight, and writes a
 * Horario back as four zero-padded digits.
 */
#include "tariff/Horario.h"

#include "data/Valores.h"

#include <cmath>

namespace quelta {

namespace {

bool digitos(const QString& t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !t.isEmpty();
}

} // namespace

// Exactly four digits split as HH and MM: "2359" gives 23*60+59 = 1439, while "2400" or "1260"
// fail the range check.
std::optional<Horario> Horario::deHHMM(const QString& texto)
{
    if (texto.size() != 4 || !digitos(texto))
        return std::nullopt;
    const int h = texto.left(2).toInt();
    const int m = texto.mid(2).toInt();
    if (h > 23 || m > 59)
        return std::nullopt;
    return de(h, m);
}

QString Horario::hhmm() const
{
    return QStringLiteral("%1%2").arg(hora(), 2, 10, QLatin1Char('0')).arg(minuto(), 2, 10, QLatin1Char('0'));
}

// Empty, non-digit or over-six-digit text gives nothing; "0759" gives 7*60+59 = 479.
std::optional<int> limiteFaixa(const QString& texto)
{
    const QString t = texto.trimmed();
    if (!digitos(t) || t.size() > 6)
        return std::nullopt;
    const int v = t.toInt();
    return v / 100 * 60 + v % 100;
}

int limiteHorario(const QString& texto)
{
    const double v = ConverteNumero(texto);
    if (!std::isfinite(v) || v <= 0)
        return 0;
    // An hour count: "8" gives 8*60 = 480.
    if (v <= 24)
        return int(std::lround(v * 60));
    // Beyond any day: the limit is never reached.
    if (v >= 1e6)
        return 24 * 60;
    // "0800" reads as 800, giving 8*60+0 = 480.
    const int hhmm = int(v);
    return hhmm / 100 * 60 + hhmm % 100;
}

} // namespace quelta
