#pragma once

#include "support/BaseTeste.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace quelta::teste {

// Runs `sql` from another program on the database at `endereco`: the sqlite3
// tool on a file, psql on the server. The bootstrap installs both; a missing
// one fails the test, it is a broken machine and not a case to skip.
inline void comoOutroPrograma(const QString& endereco, const QString& sql)
{
    QProcess p;
    if (BaseTeste::postgres())
        p.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                         QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), endereco,
                                         QStringLiteral("-c"), sql});
    else
        p.start(QStringLiteral("sqlite3"), {endereco, sql});
    ASSERT_TRUE(p.waitForStarted()) << p.program().toStdString() << " is not installed";
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

} // namespace quelta::teste
