// The diagnostics screens as the settings flow shows them, over the layouts library: an owner
// that records the flow slots the screens call, the system settings holding the user's volume,
// the shell link's requests caught at its sender, the interface clock stepped by hand and a
// sound manager that counts the click sounds.
#pragma once

#include "ManualUiClock.h"
#include "SettingsScreensFixture.h"
#include "ShellManager.h"
#include "testing/cvnPlainBackground.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QWindow>

#include <cstdint>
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
class VolumeSettings : public cvnSettingsTesting::EmptySystemSettings {
public:
    int volume = 70;
    int mute = 0;

    int GetVolume() override { return volume; }
    void SetVolume(int value) override { volume = value; }
    int GetMute() override { return mute; }
    void SetMute(int value) override { mute = value; }
};

// One request to the shell: its code and the first word of its payload.
using Sent = std::pair<uint32_t, int32_t>;

using cvnSettingsTesting::ContentOf;
using cvnSettingsTesting::VisibleIn;

class DiagnosticScreensTest : public cvnSettingsTesting::SettingsScreensTest<cvnCommonScreensTesting::PopupHostTest> {
protected:
    void SetUp() override
    {
        PopupHostTest::SetUp();
        if (HasFatalFailure())
            return;
        cvnUICoreTesting::InstallPlainBackground();
        cvnSettingsTesting::RecordShellMessages(&sent_);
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
    // Each request as its code and its first word (-1 without one).
    std::vector<Sent> TakeSent()
    {
        std::vector<Sent> taken;
        for (const cvnSettingsTesting::Sent& sent : std::exchange(sent_, {}))
            taken.push_back({sent.code, sent.words.empty() ? -1 : sent.words.front()});
        return taken;
    }

    // Installed first: it outlives the screens' timers.
    cvnUICoreTesting::ManualUiClock clock_;
    DiagnosticsOwner owner_;
    std::vector<cvnSettingsTesting::Sent> sent_;
};

}  // namespace cvnDiagnosticsTesting
