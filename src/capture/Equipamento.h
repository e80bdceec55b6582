#pragma once

#include <QString>
#include <QVariant>

namespace quelta::captura {

// What the serial port serves, from config.EQUIP.
enum class Equipamento
{
    Pabx,
    Identificador
};

// The one reading of EQUIP: "P" in any case, empty or null is the PABX; any
// other value ("I" as the program stores it) is the caller-ID unit.
inline Equipamento equipamentoDe(const QVariant& valor)
{
    const QString t = valor.isNull() ? QString() : valor.toString().trimmed();
    return t.isEmpty() || t.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0 ? Equipamento::Pabx
                                                                                  : Equipamento::Identificador;
}

// The letter the program stores for each.
inline QString letraEquipamento(Equipamento e)
{
    return e == Equipamento::Pabx ? QStringLiteral("P") : QStringLiteral("I");
}

} // namespace quelta::captura
