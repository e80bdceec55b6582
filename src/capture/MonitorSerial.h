#pragma once

#include <QString>

namespace quelta::captura {

// What the serial monitor's box holds after a chunk is appended: kept below
// about 16000 characters by cutting 4096 from the front; backspaces rub out
// (reaching into what is already shown); line feeds dropped and every carriage
// return followed by one, so any PABX line ending shows as one line break.
QString acrescentaMonitor(const QString& atual, const QString& bloco);

// The two ruler lines above the box.
QString reguaDezenas();
QString reguaUnidades();

} // namespace quelta::captura
