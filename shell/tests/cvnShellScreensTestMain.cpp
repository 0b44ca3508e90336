// The main of the shell's screen and entry tests: the shell's own application object on the
// offscreen platform, over a device root of its own (its windows meet no other program's).
#include "cvnCShellApplication.h"
#include "testing/cvnCTestShellClock.h"
#include "cvnHost.h"
#include "cvnShellTestSupport.h"
#include "cvnWidgetTesting.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <gtest/gtest.h>

namespace cvnShellTestSupport {

cvnCTestShellClock& Clock()
{
    static cvnCTestShellClock clock;
    return clock;
}

std::string& Root()
{
    static std::string root;
    return root;
}

}  // namespace cvnShellTestSupport

namespace {

// The wait screen raises itself on every paint, which the offscreen platform answers with a
// line each time.
QtMessageHandler s_defaultHandler = nullptr;
void QuietRaise(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text == QLatin1String("This plugin does not support raise()"))
        return;
    s_defaultHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv)
{
    s_defaultHandler = qInstallMessageHandler(QuietRaise);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    cvnShellTestSupport::Root() = root.path().toStdString();
    qputenv(cvnHost::kDeviceRootVariable, root.path().toLocal8Bit());
    cvnHost::SetDeviceRoot(cvnShellTestSupport::Root());
    QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
    cvnCShellApplication application(argc, argv, &cvnShellTestSupport::Clock());
    if (!cvnWidgetTesting::UseLayoutFont()) {
        std::fprintf(stderr, "The layouts' font (%s) does not load\n", cvnWidgetTesting::kLayoutFamily);
        return 1;
    }
    return RUN_ALL_TESTS();
}
