#pragma once

#include <QString>

class QIODevice;

namespace quelta::relatorios {

class Execucao;

// Reports written as their bands come, without pages held in memory.
namespace SaidasArquivo {

// Rich Text: page header and footer (with the page number fields), one table
// whose column header repeats on every page.
bool gravaRtf(Execucao& execucao, QIODevice* destino, QString* erro);
// The rows and totals of each table, ';'-separated, UTF-8, decimal comma:
// one column per group level (its header text), then the report's columns.
bool gravaCsv(Execucao& execucao, QIODevice* destino, QString* erro);

// Text escaped for RTF with the Windows-1252 code page and \u escapes.
QByteArray textoRtf(const QString& texto);

} // namespace SaidasArquivo
} // namespace quelta::relatorios
