#pragma once

#include "data/ErroBanco.h"
#include "reports/GraficoPeriodo.h"

#include <QChar>
#include <QString>

namespace quelta {
class Progresso;
}

namespace quelta::graficos {

inline const QString RotuloProgressoExcel = QStringLiteral("Favor, aguarde...");
inline const QString NomePlanilhaGrafico = QStringLiteral("Gráfico");

// Writes a chart's table to a new .xlsx workbook with a native chart over it:
// the title in A1, the column titles in row 2, one row per subject from row 3
// (code and name as text, the totals as numbers), and a chart of `estilo`
// whose series run down the value columns ("C") or along the subjects' rows
// ("L"). A pie shows one series, so a pie chart is drawn per value column.
// The file appears whole or not at all; an existing file is replaced.
ErroBanco suExcelGrafico(const DadosGrafico& dados, const QString& titulo, QChar orientacao, Estilo estilo,
                         const QString& arquivo, Progresso* progresso = nullptr);

} // namespace quelta::graficos
