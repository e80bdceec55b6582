/*
 * Builds the serial monitor's text from received chunks, and the two rulers that number its
 * columns.
 */
#include "capture/MonitorSerial.h"

namespace quelta::captura {

QString acrescentaMonitor(const QString& atual, const QString& bloco)
{
    QString texto = atual;
    // Trimming happens before the chunk is added, so the result can pass 16000 characters by up to
    // the chunk's size.
    if (texto.size() > 16000)
        texto.remove(0, 4096);
    QString novo;
    novo.reserve(bloco.size() + 8);
    for (const QChar c : bloco) {
        if (c.unicode() == 8) {
            if (!novo.isEmpty())
                novo.chop(1);
            else if (!texto.isEmpty())
                texto.chop(1);
            continue;
        }
        if (c.unicode() == 10)
            continue;
        novo += c;
        if (c.unicode() == 13)
            novo += QChar(10);
    }
    return texto + novo;
}

// Each tens digit sits at a multiple of ten in the units ruler: the "1" is at column 10.
QString reguaDezenas()
{
    return QStringLiteral("         1         2         3         4         5         6         7");
}

QString reguaUnidades()
{
    return QStringLiteral("1234567890123456789012345678901234567890123456789012345678901234567890");
}

} // namespace quelta::captura
