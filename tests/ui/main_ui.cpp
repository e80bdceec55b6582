/*
 * Runs every registered GoogleTest inside a QApplication, using the offscreen platform unless
 * QT_QPA_PLATFORM is already set, so no display is needed.
 */
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs this program outside ctest's environment too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QueltaTests"));
    QCoreApplication::setApplicationName(QStringLiteral("QueltaTests"));
    return RUN_ALL_TESTS();
}
