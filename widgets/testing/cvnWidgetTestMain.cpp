// The main of the widget test programs: an application on the offscreen platform with the
// layouts' font, then the tests.
#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

#include "cvnWidgetTesting.h"

int main(int argc, char** argv)
{
    // CTest sets the platform; a program run by hand needs no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    if (!cvnWidgetTesting::UseLayoutFont()) {
        std::fprintf(stderr, "The layouts' font (%s) does not load\n", cvnWidgetTesting::kLayoutFamily);
        return 1;
    }
    return RUN_ALL_TESTS();
}
