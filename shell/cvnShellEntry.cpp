#include "cvnShellEntry.h"

#include "CorvanaControls.h"
#include "cvnCShell.h"
#include "cvnCShellApplication.h"
#include "cvnHost.h"
#include "cvnHostDeviceState.h"
#include "cvnHostProgram.h"
#include "cvnHostShared.h"
#include "cvnHostWindows.h"

#include <QDebug>
#include <QSocketNotifier>
#include <QWidget>

#include <exception>
#include <memory>

std::u16string cvnShellInstanceMutexName()
{
    std::u16string name = cvnHost::ModuleDevicePath();
    if (name.empty())
        name = u"\\HDD\\APP\\cvnShell";
    for (char16_t& unit : name) {
        if (unit == u'\\')
            unit = u'_';
        else if (unit >= u'A' && unit <= u'Z')
            unit = char16_t(unit - u'A' + u'a');
    }
    // Named objects are system-wide on this host; the device root keeps two roots apart.
    const std::size_t root = std::hash<std::string>{}(cvnHost::DeviceRoot());
    return name + u"." + QString::number(qulonglong(root), 16).toStdU16String();
}

int cvnShellRunSingleInstance(const std::function<int()>& body)
{
    const std::u16string name = cvnShellInstanceMutexName();
    std::unique_ptr<cvnHost::NamedMutex> instance = cvnHost::NamedMutex::OpenOrCreate(name);
    // A holder that ended leaves the mutex abandoned, which counts as free.
    if (instance != nullptr && instance->Lock(0) == cvnHost::LockResult::Timeout) {
        instance.reset();
        // The running shell's hidden window hears the request and raises its screens.
        const cvnHost::WindowHandle running = cvnHost::FindWindow(cvnShellWindowMessages::kWaitScreenWindowClass);
        if (running == 0)
            qDebug() << "cvnShell runs already; its window is not found";
        else if (!cvnHost::SetForegroundWindow(running))
            qDebug() << "cvnShell runs already; its window does not come to the front, error" << cvnHost::LastError();
        else
            qDebug() << "cvnShell runs already";
        return 0;
    }
    const int result = body();
    if (instance != nullptr) {
        instance->Unlock();
        cvnHost::NamedMutex::Unlink(name);
    }
    return result;
}

int cvnShellMain(int argc, char** argv)
{
    cvnCShellApplication application(argc, argv);
    auto hidden = std::make_unique<QWidget>();
    try {
        CorvanaControls::SetKeypadNavigation(true);
        application.RegisterHotKeys();
        application.setQuitOnLastWindowClosed(false);
        // The simulated device's state file: battery, power and the user's activity follow it,
        // and power states act (a suspend sleeps until the button).
        cvnHost::OpenDeviceStateFile();
        // Ctrl-C and a stop request end the loop, so the shutdown below runs as after a power-off.
        // Caught before the first window shows: one who sees it may ask the shell to stop.
        std::unique_ptr<QSocketNotifier> stop;
        if (const int fd = cvnHost::StopRequestFd(); fd >= 0) {
            stop = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(stop.get(), &QSocketNotifier::activated, &application, &QCoreApplication::quit);
        }
        cvnCShell* shell = cvnCShell::instance();
        shell->start();
        application.exec();
        application.UnregisterHotKeys();
        cvnCShell::Destroy();
        cvnHost::CloseDeviceStateFile();
    } catch (...) {
        qWarning() << "cvnShell: the event loop ended on an exception";
    }
    hidden.reset();
    return 0;
}
