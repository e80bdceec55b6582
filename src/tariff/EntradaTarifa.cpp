/*
 * Validates what is typed into the tariff boxes and formats stored prices for display. Each parser
 * trims the text and returns no value when it is rejected.
 */
#include "tariff/EntradaTarifa.h"

#include <QRegularExpression>

namespace quelta::tarifa {

namespace {

// An empty string is not digits, so empty boxes are rejected by every caller.
bool soDigitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

std::optional<Money> DinheiroDigitado(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^(\\d*)(?:[,.](\\d*))?$"));
    const QString t = texto.trimmed();
    const auto m = re.match(t);
    // Rejects a lone separator such as "," where both groups are empty.
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return std::nullopt;
    // More decimals than a price holds would be rounded away silently.
    if (m.captured(2).size() > 4)
        return std::nullopt;
    Money valor;
    // The whole trimmed text, separator included, is handed to Money::parse; if it fails there,
    // there is no value.
    if (!Money::parse(t, &valor))
        return std::nullopt;
    return valor;
}

QString TextoDinheiro(const QVariant& valor)
{
    QString t = Money::fromVariant(valor).toDisplay(4);
    // Chops trailing zeros while more than two decimals remain: "12,5000" becomes "12,50", and
    // "0,1280" becomes "0,128".
    while (t.endsWith(QLatin1Char('0')) && t.indexOf(QLatin1Char(',')) < t.size() - 3)
        t.chop(1);
    return t;
}

QVariant DinheiroParaBanco(Money valor)
{
    return valor.toString(4);
}

std::optional<QString> HoraFaixa(const QString& texto)
{
    const QString t = texto.trimmed();
    if (!soDigitos(t) || t.size() > 4)
        return std::nullopt;
    // Up to two digits are a whole hour ("8" becomes "0800"); three or four are zero-padded HHMM
    // ("800" becomes "0800").
    const QString hhmm = t.size() <= 2 ? t.rightJustified(2, QLatin1Char('0')) + QStringLiteral("00")
                                       : t.rightJustified(4, QLatin1Char('0'));
    if (hhmm.left(2).toInt() > 23 || hhmm.mid(2).toInt() > 59)
        return std::nullopt;
    return hhmm;
}

std::optional<QString> HoraLimite(const QString& texto)
{
    const QString t = texto.trimmed();
    if (!soDigitos(t) || t.size() > 4)
        return std::nullopt;
    if (t.size() <= 2)
        return t.toInt() <= 24 ? std::optional<QString>(t) : std::nullopt;
    const int hora = t.left(t.size() - 2).toInt();
    const int minuto = t.right(2).toInt();
    // "2400" passes with hour 24 and minute 0; "2401" and "960" are refused.
    if (minuto > 59 || hora > 24 || (hora == 24 && minuto > 0))
        return std::nullopt;
    // The engine reads 24 or less as a whole hour: "0020" would price as
    // 20:00. Times from 00:01 to 00:24 have no stored form, so they are refused.
    const int valor = t.toInt();
    if (valor >= 1 && valor <= 24)
        return std::nullopt;
    return t;
}

std::optional<qint64> InteiroDigitado(const QString& texto)
{
    const QString t = texto.trimmed();
    // At most nine digits, so the value always fits and is never negative.
    if (!soDigitos(t) || t.size() > 9)
        return std::nullopt;
    return t.toLongLong();
}

} // namespace quelta::tarifa
