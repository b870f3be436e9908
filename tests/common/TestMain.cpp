// SPDX-License-Identifier: Apache-2.0
// A repeatable test main: fixed locale and style, one QApplication for all tests.
// Linked into every test binary, so its one test checks each binary's printer.
#include <QApplication>
#include <QLocale>
#include <QStyleFactory>
#include <gtest/gtest.h>

// No #include "Impresion.h" here on purpose: CMake forces it into every file of
// the test binaries. Without that, a failed check would print a QString as
// { 2-byte object <39-00> } instead of the text.
TEST(Impresion, UnTextoFallidoSeImprimeComoTexto)
{
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("Año 9")), "\"Año 9\"");
    EXPECT_EQ(::testing::PrintToString(QByteArray("a\r\nb")), "\"a\\r\\nb\"");
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
