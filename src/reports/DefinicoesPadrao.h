#pragma once

#include <QString>
#include <QStringList>

namespace quelta::relatorios {

// The report definitions the program ships. A data folder gets each one it
// lacks; one already there is the user's and is never replaced.
namespace DefinicoesPadrao {

// Names of the shipped definitions ("rp_saida_det_ramal.rpt", ...).
QStringList nomes();
// The shipped text of one definition; empty when there is none by that name.
QByteArray conteudo(const QString& nome);
// Writes the missing definitions into `pastaDados`; returns the names
// written. Failures are left for the run that needs the file to report.
QStringList instala(const QString& pastaDados);

} // namespace DefinicoesPadrao
} // namespace quelta::relatorios
