#pragma once

#include "reports/Definicao.h"

#include <QString>
#include <QVariant>

namespace quelta::relatorios {

// How report values read, whatever the machine's locale: decimal comma,
// dd/mm/yyyy, durations HH:MM:SS.
namespace Formatos {

// Money in ten-thousandths, rounded to cents (ties to even) only here, for
// showing: 12345600 -> "1.234,56". `milhar` false drops the thousands points
// (spreadsheet files).
QString dinheiro(qint64 decimilesimos, bool milhar = true);
QString quantidade(qint64 n, bool milhar = true);
// Call class code -> the name reports use ("Local", "Regional", "DDD", ...).
QString classe(const QString& codigo);
// "2026-12" or a date -> "dez/2026".
QString mes(const QVariant& valor);
// User level -> "0 - Administrador".
QString nivel(const QVariant& valor);

// Cells hold values as the query gave them, except money and percentages,
// which the report engine turns into ten-thousandths (qint64) before summing.
QString celula(const QVariant& valor, Formato formato, bool planilha = false);

// "****" + the number without its first four digits, as the call panel shows
// a secret extension's number.
QString mascaraNumero(const QString& numero);

} // namespace Formatos
} // namespace quelta::relatorios
