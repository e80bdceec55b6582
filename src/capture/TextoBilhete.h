#pragma once

#include "capture/Layout.h"

#include <QString>

#include <array>

namespace quelta {

// Small text rules of record cutting.

// The text with every character outside "0"-"9" removed.
QString SoDigitos(const QString& texto);
// The leading run of digits ("3333-4444" -> "3333"); empty when the text does not begin with one.
QString DigitosIniciais(const QString& texto);
// The field at its position and length, blanks trimmed. Position 0 (or below),
// a negative length or a position beyond the line give the empty text.
QString CortaCampo(const QString& linha, const CampoBilhete& campo);
// The same without trimming.
QString CortaCampoBruto(const QString& linha, const CampoBilhete& campo);
// The whole number the text begins with (blanks skipped, an optional sign,
// digits up to the first other character); 0 when there is none. Values beyond
// the 32-bit range give no number (`ok` false).
qint64 ValorNumerico(const QString& texto, bool* ok = nullptr);
// True when every character is a digit and there is at least one.
bool SoTemDigitos(const QString& texto);
// True when the line contains one of the eliminated texts, letters compared
// without regard to case. A slot that is empty or only blanks never matches.
bool LinhaEliminada(const QString& linha, const std::array<QString, 5>& eliminados);

} // namespace quelta
