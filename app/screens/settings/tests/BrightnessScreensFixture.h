// The brightness screen and the power pop-ups over the layouts library and the real settings
// store, with the shell manager's sender standing in for the shell: every message it would
// send, with its payload words, in order.
#pragma once

#include "CorvanaControls.h"
#include "IAlarmClockSettings.h"
#include "ManualUiClock.h"
#include "ProductConfig.h"
#include "ISystemSettings.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"
#include "SettingsScreensFixture.h"
#include "TescaInfoPopup.h"
#include "ShellManager.h"
#include "cvnCommonPopupFixture.h"
#include "cvnSavedSettingsComponent.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace cvnSettingsScreensTesting {

namespace Key = SettingsSchema::Key;

using cvnSettingsTesting::Sent;

// The flow the screen's back button calls.
class BackRecorder : public QObject {
    Q_OBJECT
public:
    int backs = 0;
public slots:
    void OnBrightnessVolumeBackClicked() { ++backs; }
};

// The alarm clock's list as a test sets it.
class AlarmsStub : public IAlarmClockSettings {
public:
    void ConnectSettingsChanged(const QObject*, const char*) override {}
    int GetAlarmCount() override { return static_cast<int>(alarms.size()); }
    AlarmClockItem* GetAlarm(int index) override
    {
        return index >= 0 && index < GetAlarmCount() ? &alarms[static_cast<size_t>(index)] : nullptr;
    }
    int AddAlarm(int) override { return -1; }
    bool RemoveAlarm(int) override { return false; }
    bool SelectAlarm(int) override { return false; }
    int GetAlarmClockSettings() override { return -1; }
    void SetAlarmClockSettings(bool) override {}
    void CancelEdit() override {}
    bool IsAddedAlarm() override { return false; }
    QStringList GetChimeNames() override { return {}; }
    QString GetAlarmTimeText(const AlarmClockItem&) override { return {}; }

    // Enabled or not, in order.
    void Set(std::initializer_list<bool> enabled)
    {
        alarms.clear();
        for (bool on : enabled) {
            alarms.emplace_back(0);
            alarms.back().SetEnabled(on);
        }
    }
    std::vector<AlarmClockItem> alarms;
};

class BrightnessScreensTest : public cvnSettingsTesting::SettingsScreensTest<cvnCommonScreensTesting::MainFramePopupTest> {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        UseModelKind(ProductConfig::kSelectedModelKind);
        ASSERT_NO_FATAL_FAILURE(OpenSettingsStore(&store_));
        // A shell manager of its own: no battery, door or cable state from before.
        shell_ = cvnSettingsTesting::RecordShellMessages(&sent_);
    }
    void TearDown() override
    {
        // The notices the pop-ups left over the main frame.
        if (frame_ != nullptr) {
            for (TescaInfoPopup* notice : frame_->findChildren<TescaInfoPopup*>())
                owned_.push_back(notice);
        }
        DeleteOwned();
        RunEvents();
        ReleaseSettingsRef();
        RunEvents();
        ShellManager::singleton_t::ResetForTest();
        CloseSettingsStore();
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(false);
        MainFramePopupTest::TearDown();
    }

    // Another model kind; touch mode unless the test asks for keypad navigation.
    static void UseModelKind(int kind, bool keypad = false)
    {
        ProductConfig::ResetForTest(kind);
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(keypad);
    }

    void Store(int key, int value) { cvnSettingsTesting::StoreCurrent(store_, key, value); }
    int Stored(int key) { return cvnSettingsTesting::StoredCurrent(store_, key); }

    // The store tells the settings object from its own thread: until the object has heard of
    // every value of this area the store holds now, as between two moves of a person.
    void Settle()
    {
        ISystemSettings* settings = GetSystemSettings();
        ASSERT_NE(settings, nullptr);
        Until([&] {
            return settings->GetBrightness() == Stored(Key::BRIGHTNESS) && settings->GetVolume() == Stored(Key::VOLUME) &&
                   settings->GetMute() == Stored(Key::MUTE) && settings->GetVibrate() == Stored(Key::VIBRATE) &&
                   settings->GetButtonSounds() == Stored(Key::BUTTON_SOUNDS) &&
                   settings->GetBacklightTimer() == Stored(Key::BACKLIGHT_TIMER);
        });
    }
    // A key released on the widget, as the keypad sends it, and what follows from it.
    void ReleaseOn(QWidget* widget, int key)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
        Settle();
    }
    // A tap on the named child, and what follows from it.
    void TapChild(QWidget* root, const char* name)
    {
        QWidget* child = root != nullptr ? root->findChild<QWidget*>(QLatin1String(name)) : nullptr;
        ASSERT_NE(child, nullptr) << name;
        QTest::mouseClick(child, Qt::LeftButton);
        Settle();
    }

    // Installed first, so that it outlives every timer made from it.
    cvnUICoreTesting::ManualUiClock clock_;
    cvnSavedSettingsComponent* store_ = nullptr;
    ShellManager* shell_ = nullptr;
    std::vector<Sent> sent_;
};

}  // namespace cvnSettingsScreensTesting
