// One application for the run: the program's start-up signals through its event loop, and the
// resource manager keeps skin pictures as pixmaps, which need the GUI part (offscreen unless
// the caller chose a platform: the test list is read without the tests' environment).
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
