#pragma once

#include "reports/GraficoPeriodo.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace quelta::graficos {

// Draws a computed chart with Qt Charts. The chart window shows it and the
// command line renders it offscreen to a picture, so both look the same.
// Needs a QApplication (the command line runs one on the offscreen platform).
namespace DesenhoGrafico {

using AoClicar = std::function<void(const QString& rotulo)>;

// Replaces what `grafico` shows by the series of `dados`: bars or lines over
// the rows (the period, or one per day), or one pie per row. Each subject
// keeps its colour in every style. `aoClicar` gets the label of a clicked series.
void monta(QChart* grafico, const DadosGrafico& dados, Estilo estilo, bool legenda,
           const AoClicar& aoClicar = {});

// The chart with its legend on white, `titulo` above it when not empty.
QImage imagem(const DadosGrafico& dados, Estilo estilo, const QString& titulo, QSize tamanho);
// The same saved as PNG; the file appears whole or not at all.
bool gravaPng(const DadosGrafico& dados, Estilo estilo, const QString& titulo, QSize tamanho,
              const QString& arquivo, QString* erro);

inline constexpr QSize TamanhoPng{1280, 720};

} // namespace DesenhoGrafico
} // namespace quelta::graficos
