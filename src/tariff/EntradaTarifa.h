#pragma once

#include "data/Money.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace quelta::tarifa {

// Rules for what a user types into the tariff boxes and how stored values
// come back into them. Prices never pass through a floating value between the
// box and the column: the typed text becomes a Money and is written as its
// decimal text.

// A typed price or rate: digits with at most one decimal comma (a point is
// taken too, for pasted text) and at most four decimals. No sign, no
// thousands separators. Empty or anything else gives no value.
std::optional<Money> DinheiroDigitado(const QString& texto);

// A stored price as its box shows it: decimal comma, at least two decimals
// and every significant one up to the fourth (0.128 shows "0,128", so saving
// the box again never rounds the stored price).
QString TextoDinheiro(const QVariant& valor);

// The value bound for a price column: its exact decimal text.
QVariant DinheiroParaBanco(Money valor);

// A band limit of tarlocal or tarhora. The engine reads these as HHMM, so
// they are stored as four digits: "8" and "08"
// are 08:00 (a whole hour), "800" is 08:00, "0830" 08:30. Anything that is
// not a time of day (letters, minute 60, hour 24) gives no value.
std::optional<QString> HoraFaixa(const QString& texto);

// A limit of normal hours (P_HORARIOI/F) or of an international discount
// window (DDI_IDESC/FDESC): a whole hour "0" to "24", or a time HMM/HHMM up
// to "2400". Stored as typed (trimmed): the engine reads a whole hour and an
// HHMM time alike. A time from 00:01 to 00:24 typed as HHMM ("0020") is
// refused: the engine would take it for a whole hour.
std::optional<QString> HoraLimite(const QString& texto);

// A whole number typed into a numeric box (pulse length, group): digits only.
std::optional<qint64> InteiroDigitado(const QString& texto);

} // namespace quelta::tarifa
