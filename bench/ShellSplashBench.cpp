// The shell's start: a new process to its splash painted (the application object, the controller
// and the splash with its compiled-in pictures), against a bare Qt program that shows one
// 240 x 320 picture. Each iteration starts this program again in one of the two child modes,
// on the offscreen platform over a device root of its own. Prints the ratio. Not run by the tests.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include "cvnCShell.h"
#include "cvnCShellApplication.h"
#include "cvnShellStartupScreen.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>
#include <string>

namespace {

const char* g_self = nullptr;

// Ends the loop once the watched window has painted.
class PaintedQuit : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_done) {
            m_done = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

int ShellChild(int argc, char** argv)
{
    cvnCShellApplication application(argc, argv);
    cvnCShell::instance()->CreateStartupScreen();
    StartupScreen* splash = cvnCShell::instance()->Splash();
    if (splash == nullptr)
        return 1;
    PaintedQuit painted;
    splash->installEventFilter(&painted);
    splash->update();
    application.exec();
    cvnCShell::Destroy();
    return 0;
}

int BareChild(int argc, char** argv)
{
    QApplication application(argc, argv);
    QPixmap picture(240, 320);
    {
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QColor(30, 90, 150));
    }
    QLabel label;
    label.setPixmap(picture);
    label.setGeometry(0, 0, 240, 320);
    PaintedQuit painted;
    label.installEventFilter(&painted);
    label.show();
    application.exec();
    return 0;
}

void RunChild(benchmark::State& state, const char* mode)
{
    QTemporaryDir root;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("CVN_DEVICE_ROOT"), root.path());
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(CVN_PLUGIN_DIR));
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setStandardOutputFile(QProcess::nullDevice());
        child.start(QString::fromLocal8Bit(g_self), {QString::fromLatin1(mode)});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not paint");
            return;
        }
    }
}

void BM_ShellStartToSplashPainted(benchmark::State& state)
{
    RunChild(state, "--shell-child");
}
BENCHMARK(BM_ShellStartToSplashPainted)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BareQtStartToPicturePainted(benchmark::State& state)
{
    RunChild(state, "--bare-child");
}
BENCHMARK(BM_BareQtStartToPicturePainted)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    g_self = argv[0];
    if (argc == 2 && std::strcmp(argv[1], "--shell-child") == 0)
        return ShellChild(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--bare-child") == 0)
        return BareChild(argc, argv);
    QCoreApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv,
        {{"shell start to splash painted / bare Qt start to picture painted", "BM_ShellStartToSplashPainted",
          "BM_BareQtStartToPicturePainted"}});
}
