#include "capture/MonitorSerial.h"

#include <gtest/gtest.h>

using namespace quelta::captura;

TEST(MonitorSerial, BackspacesLineEndsAndTheSizeLimit)
{
    struct Caso
    {
        QString atual, bloco, esperado;
    };
    const QChar bs(8);
    const Caso casos[] = {
        {QStringLiteral("AB"), QStringLiteral("CD\r\n"), QStringLiteral("ABCD\r\n")},
        // A lone LF is dropped, a lone CR still breaks the line.
        {QString(), QStringLiteral("X\nY\rZ"), QStringLiteral("XY\r\nZ")},
        {QString(), QStringLiteral("AB") + bs + QStringLiteral("C"), QStringLiteral("AC")},
        // At the start of a chunk it rubs out what is already shown.
        {QStringLiteral("ABC"), QString(bs) + QStringLiteral("D"), QStringLiteral("ABD")},
        {QString(), QString(bs) + bs, QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(acrescentaMonitor(c.atual, c.bloco), c.esperado) << c.bloco.toStdString();

    const QString grande(16001, QLatin1Char('x'));
    EXPECT_EQ(acrescentaMonitor(grande, QStringLiteral("y")).size(), 16001 - 4096 + 1);
    const QString limite(16000, QLatin1Char('x'));
    EXPECT_EQ(acrescentaMonitor(limite, QStringLiteral("y")).size(), 16001);
    EXPECT_EQ(reguaDezenas().size(), reguaUnidades().size());
}
