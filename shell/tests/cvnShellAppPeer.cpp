// The navigation application's part in the shell's end-to-end tests: the application's real
// shell link (ShellManager) in a process of its own, started by the shell from its start-up
// file. Arguments: the test's IPC name prefix and a log file. When the unit information comes
// it logs "model-number <text>" and reports its start-up done (message 28); it ends when the
// shell asks the application to close (message 35), or on SIGINT/SIGTERM. With two more
// arguments, clean-up flags and a marker file, the first instance to hear the unit information
// (the marker absent) creates the marker and asks the shell to restart it with the flags.
#include "ProviderServices.h"
#include "ShellManager.h"

#include "cvnHost.h"
#include "cvnHostProgram.h"
#include "cvnIpcSupport.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// What the application's main frame would do: closing its windows ends the program.
class QuittingServices : public IProviderServices {
public:
    QString GetBackgroundsFolder() override { return {}; }
    int GetDisplayNightMode() override { return 0; }
    bool IsAutomaticDay() override { return true; }
    bool HasAwardsProvider() override { return false; }
    int GetGeocacheAwardLevel() override { return 0; }
    int GetFirstAwardCounter() override { return 0; }
    bool IsAwardEarned(const QString&) override { return false; }
    QString GetMediaRoot() override { return {}; }
    bool HasActiveWindow() override { return false; }
    bool CloseDemoScreenOnPress() override { return false; }
    bool IsBrightnessPopupOpen() override { return false; }
    bool IsLiteBrightnessPopupOpen() override { return false; }
    void CloseBrightnessPopup() override {}
    void CloseLiteBrightnessPopup() override {}
    void OpenBrightnessPopup() override {}
    void OpenLiteBrightnessPopup(int) override {}
    void ShowInfoPopup(const QString&, const QString&) override {}
    void SaveMainFrameScreenshot() override {}
    void CloseApplicationWindows() override { QCoreApplication::quit(); }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    QCoreApplication app(argc, argv);
    cvnIpcSetNamePrefix(cvnHost::ToUtf16(argv[1]));
    std::ofstream log(argv[2], std::ios::app);

    QuittingServices services;
    SetProviderServices(&services);
    const int stopFd = cvnHost::StopRequestFd();
    std::unique_ptr<QSocketNotifier> stop;
    if (stopFd >= 0) {
        stop = std::make_unique<QSocketNotifier>(stopFd, QSocketNotifier::Read);
        QObject::connect(stop.get(), &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    }

    auto manager = std::make_unique<ShellManager>();
    QObject::connect(manager.get(), &ShellManager::SigModelNumberUpdated, manager.get(), [&](QByteArray text) {
        log << "model-number " << text.toStdString() << std::endl;
        manager->CloseSplash();
        if (argc >= 5 && !std::ifstream(argv[4]).good()) {
            std::ofstream(argv[4]) << "restart\n";
            log << "restart " << argv[3] << std::endl;
            manager->RestartApplication(std::atoi(argv[3]));
        }
    });
    manager->InitPowerLink();
    manager->InitUnitInfoLink();
    log << "connected" << std::endl;
    app.exec();
    manager.reset();
    SetProviderServices(nullptr);
    log << "ended" << std::endl;
    return 0;
}
