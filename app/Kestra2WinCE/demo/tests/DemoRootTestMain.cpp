// One application for the run: the program's start-up signals through its event loop, the
// resource manager keeps skin pictures as pixmaps and the map shows in its widget, which need
// the widgets part (offscreen unless the caller chose a platform: the test list is read without
// the tests' environment).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
