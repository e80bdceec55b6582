#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // SQL drivers and settings need an application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QueltaTests"));
    QCoreApplication::setApplicationName(QStringLiteral("QueltaTests"));
    return RUN_ALL_TESTS();
}
