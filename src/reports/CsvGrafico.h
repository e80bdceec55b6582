#pragma once

#include "data/ErroBanco.h"
#include "reports/GraficoPeriodo.h"

#include <QByteArray>
#include <QString>

namespace quelta::graficos {

// The chart's table as text for spreadsheets: UTF-8 with a byte-order mark,
// ";" between fields, CR LF line ends, the column titles first, values as the
// table shows them (decimal comma). The repeated class name column is left out.
QByteArray TextoCsvGrafico(const DadosGrafico& dados);
// Writes it to `arquivo`, whole or not at all.
ErroBanco GravaCsvGrafico(const DadosGrafico& dados, const QString& arquivo);

} // namespace quelta::graficos
