#include "tariff/ChamadaPreco.h"

#include "data/Valores.h"

#include <QRegularExpression>

namespace quelta {

QString leChamadaPreco(const QStringList& v, ChamadaPreco* c)
{
    if (v.size() != 4)
        return QStringLiteral("esperados NUMERO DATA HHMM SEGUNDOS");
    static const QRegularExpression numero(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression segundos(QStringLiteral("^[0-9]{1,9}$"));
    if (!numero.match(v[0]).hasMatch())
        return QStringLiteral("número inválido: %1").arg(v[0]);
    const QDate data = DataDeTexto(v[1]);
    if (!data.isValid())
        return QStringLiteral("data inválida: %1").arg(v[1]);
    const std::optional<Horario> h = Horario::deHHMM(v[2]);
    if (!h)
        return QStringLiteral("hora inválida: %1").arg(v[2]);
    if (!segundos.match(v[3]).hasMatch())
        return QStringLiteral("duração inválida: %1").arg(v[3]);
    *c = {v[0], data, *h, v[3].toLongLong()};
    return QString();
}

} // namespace quelta
