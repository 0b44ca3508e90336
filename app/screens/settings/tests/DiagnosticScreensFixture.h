// The diagnostics screens as the settings flow shows them, over the layouts library: an owner
// that records the flow slots the screens call, the system settings holding the user's volume,
// the shell link's requests caught at its sender, the interface clock stepped by hand and a
// sound manager that counts the click sounds.
#pragma once

#include "ISystemSettings.h"
#include "ManualUiClock.h"
#include "ShellManager.h"
#include "cvnCommonPopupFixture.h"
#include "testing/cvnPlainBackground.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QWindow>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace cvnDiagnosticsTesting {

// The flow's side: each slot a screen reaches is one line of the log.
class DiagnosticsOwner : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> log;

public slots:
    void OnDiagnosticBackClicked() { log.push_back("diagnostics back"); }
    void OnVideoTestClicked() { log.push_back("video test"); }
    void OnAudioTestClicked() { log.push_back("audio test"); }
    void OnKeypadTestClicked() { log.push_back("keypad test"); }
    void OnAudioTestBackClicked() { log.push_back("audio back"); }
    void OnKeypadTestBackClicked() { log.push_back("keypad back"); }
    void OnVideoTestBackClicked() { log.push_back("video back"); }
};

// The resource manager's part the audio test uses.
class CountingSounds : public QObject {
    Q_OBJECT
public:
    std::vector<QString> played;

public slots:
    void onPlayWidgetSound(const QString& name) { played.push_back(name); }
};

// Volume and mute as the user set them; everything else answers empty.
class VolumeSettings : public ISystemSettings {
public:
    int volume = 70;
    int mute = 0;

    int GetVolume() override { return volume; }
    void SetVolume(int value) override { volume = value; }
    int GetMute() override { return mute; }
    void SetMute(int value) override { mute = value; }

    int GetBrightness() override { return 0; }
    void SetBrightness(int) override {}
    QStringList GetBacklightTimerNames() override { return {}; }
    int GetBacklightTimer() override { return 0; }
    void SetBacklightTimer(int) override {}
    int GetVibrate() override { return 0; }
    void SetVibrate(int) override {}
    int GetButtonSounds() override { return 0; }
    void SetButtonSounds(int) override {}
    QStringList GetSuspendTimerNames() override { return {}; }
    int GetSuspendTimer() override { return 0; }
    void SetSuspendTimer(int) override {}
    QStringList GetPoweroffTimerNames() override { return {}; }
    int GetPoweroffTimer() override { return 0; }
    void SetPoweroffTimer(int) override {}
    QStringList GetBatteryTypeNames() override { return {}; }
    int GetBatteryType() override { return 0; }
    void SetBatteryType(int) override {}
    int GetUseSdCard() override { return 0; }
    void SetUseSdCard(int) override {}
    int GetScreenCapture() override { return 0; }
    void SetScreenCapture(int) override {}
    QStringList GetGpsOnOffNames() override { return {}; }
    int GetGpsOnOff() override { return 0; }
    void SetGpsOnOff(int) override {}
    bool GetSbasOnOff() override { return false; }
    void SetSbasOnOff(bool) override {}
    double GetLastSetLatitude() override { return 0.0; }
    double GetLastSetLongitude() override { return 0.0; }
    QString GetLastSetZone() override { return {}; }
    void SetLastSetLatitude(double) override {}
    void SetLastSetLongitude(double) override {}
    void SetLastSetZone(const QString&) override {}
    int GetBaseScreenList(QStringList&) override { return -1; }
    void SetBaseScreenPath(const QString&) override {}
    QString GetBaseScreenPath() override { return {}; }
    int GetCompassBkgndList(QStringList&) override { return -1; }
    void SetCompassBkgndPath(const QString&) override {}
    QString GetCompassBkgndPath() override { return {}; }
    QStringList GetConnectionModeNames() override { return {}; }
    int GetConnectionMode() override { return 0; }
    void SetConnectionMode(int) override {}
    QStringList GetNmeaOptionNames() override { return {}; }
    int GetNmeaOption() override { return 0; }
    void SetNmeaOption(int) override {}
    QStringList GetBaudRateNames() override { return {}; }
    int GetBaudRate() override { return 0; }
    void SetBaudRate(int) override {}
    int GetNightMode() override { return 0; }
    void SetNightMode(int) override {}
    int GetJoystickMode() override { return 0; }
    void SetJoystickMode(int) override {}
};

// One request to the shell: its code and the first word of its payload.
using Sent = std::pair<uint32_t, int32_t>;

class DiagnosticScreensTest : public cvnCommonScreensTesting::PopupHostTest {
protected:
    void SetUp() override
    {
        PopupHostTest::SetUp();
        if (HasFatalFailure())
            return;
        cvnUICoreTesting::InstallPlainBackground();
        ShellManager::singleton_t::ResetForTest();
        ShellManager::singleton_t::Instance()->SetSender([this](uint32_t code, const void* payload, uint32_t length) {
            int32_t first = -1;
            if (length >= 4)
                std::memcpy(&first, payload, 4);
            sent_.push_back({code, first});
            return true;
        });
    }
    void TearDown() override
    {
        CorvanaControls::SetSoundManager(nullptr);
        cvnUICoreTesting::RemovePlainBackground();
        // The screens go with the host, before the clock their timers came from.
        PopupHostTest::TearDown();
        ShellManager::singleton_t::ResetForTest();
    }

    // Places a screen over the whole host, as the flow shows it.
    template <typename Screen>
    static Screen* Place(Screen* screen)
    {
        screen->setGeometry(0, 0, 240, 320);
        return screen;
    }
    static void ShowScreen(QWidget* screen)
    {
        screen->show();
        screen->activateWindow();
        QCoreApplication::processEvents();
    }
    // A finger down and up at a point of the host's window.
    void Tap(QPoint at) { QTest::mouseClick(host_->windowHandle(), Qt::LeftButton, Qt::NoModifier, at); }
    void TapOn(QWidget* widget) { Tap(widget->mapTo(host_, widget->rect().center())); }
    void Step(int milliseconds)
    {
        clock_.Advance(milliseconds);
        QCoreApplication::processEvents();
    }
    std::vector<Sent> TakeSent() { return std::exchange(sent_, {}); }

    // Installed first: it outlives the screens' timers.
    cvnUICoreTesting::ManualUiClock clock_;
    DiagnosticsOwner owner_;
    std::vector<Sent> sent_;
};

}  // namespace cvnDiagnosticsTesting
