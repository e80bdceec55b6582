#pragma once

#include "data/Valores.h"

#include <QDate>
#include <QString>

namespace quelta::cli {

// A date option: "dd/mm/aaaa" (or "dd/mm/aa") as `price` takes it, or ISO "aaaa-mm-dd".
inline QDate LeDataComando(const QString& texto)
{
    const QDate iso = QDate::fromString(texto.trimmed(), Qt::ISODate);
    return iso.isValid() ? iso : DataDeTexto(texto.trimmed());
}

} // namespace quelta::cli
