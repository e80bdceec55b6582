#include "tariff/ChamadaPreco.h"

#include "data/Valores.h"

#include <limits>

namespace quelta {

namespace {

// Only ASCII digits, between `minimo` and `maximo` of them: a plain loop, it
// runs for every line of a price run.
bool digitos(const QString& s, qsizetype minimo, qsizetype maximo)
{
    if (s.size() < minimo || s.size() > maximo)
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QString leChamadaPreco(const QStringList& v, ChamadaPreco* c)
{
    if (v.size() != 4)
        return QStringLiteral("esperados NUMERO DATA HHMM SEGUNDOS");
    if (!digitos(v[0], 1, std::numeric_limits<qsizetype>::max()))
        return QStringLiteral("número inválido: %1").arg(v[0]);
    const QDate data = DataDeTexto(v[1]);
    if (!data.isValid())
        return QStringLiteral("data inválida: %1").arg(v[1]);
    const std::optional<Horario> h = Horario::deHHMM(v[2]);
    if (!h)
        return QStringLiteral("hora inválida: %1").arg(v[2]);
    if (!digitos(v[3], 1, 9))
        return QStringLiteral("duração inválida: %1").arg(v[3]);
    *c = {v[0], data, *h, v[3].toLongLong()};
    return QString();
}

} // namespace quelta
