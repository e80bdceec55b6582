#pragma once

#include "tariff/Horario.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace quelta {

// One call to price as it is typed or read from a line: number, date, start
// time and duration.
struct ChamadaPreco
{
    QString numero;
    QDate data;
    Horario hora;
    qint64 segundos = 0;
};

// Reads "NUMERO DATA HHMM SEGUNDOS" (digits; dd/mm/yyyy or dd/mm/yy; a valid
// HHMM; 0 to 999999999 seconds). Returns the reason when they are not a call.
QString leChamadaPreco(const QStringList& valores, ChamadaPreco* saida);

} // namespace quelta
