// The brightness screen and the power pop-ups over the layouts library and the real settings
// store, with the shell manager's sender standing in for the shell: every message it would
// send, with its payload words, in order.
#pragma once

#include "CorvanaControls.h"
#include "IAlarmClockSettings.h"
#include "ManualUiClock.h"
#include "ProductConfig.h"
#include "EventLoopWait.h"
#include "ISystemSettings.h"
#include "ProviderTestBus.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"
#include "TescaInfoPopup.h"
#include "ShellManager.h"
#include "cvnCSettingValue.h"
#include "cvnCommonPopupFixture.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnSettingsStoreStart.h"

#include <QObject>

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace cvnSettingsScreensTesting {

namespace Key = SettingsSchema::Key;

// A message to the shell: its code and its payload as 32-bit words.
struct Sent {
    uint32_t code;
    std::vector<int32_t> words;
    bool operator==(const Sent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Sent& sent)
{
    out << "{" << sent.code << ":";
    for (int32_t word : sent.words)
        out << " " << word;
    return out << "}";
}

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

class BrightnessScreensTest : public cvnCommonScreensTesting::MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        UseModelKind(ProductConfig::kSelectedModelKind);
        ASSERT_NO_FATAL_FAILURE(cvnUICoreTesting::StartSettingsStore(Host("App"), &store_));
        // As the settings flow does: the settings objects live while the screens do.
        GetSettingsRef();
        // A shell manager of its own: no battery, door or cable state from before.
        ShellManager::singleton_t::ResetForTest();
        shell_ = ShellManager::singleton_t::Instance();
        shell_->SetSender([this](uint32_t code, const void* payload, uint32_t length) {
            std::vector<int32_t> words(length / 4);
            if (!words.empty())
                std::memcpy(words.data(), payload, words.size() * 4);
            sent_.push_back({code, std::move(words)});
            return true;
        });
    }
    void TearDown() override
    {
        // The notices the pop-ups left over the main frame.
        if (frame_ != nullptr) {
            for (TescaInfoPopup* notice : frame_->findChildren<TescaInfoPopup*>())
                owned_.push_back(notice);
        }
        for (const QPointer<QWidget>& widget : owned_)
            delete widget.data();
        RunEvents();
        ReleaseSettingsRef();
        RunEvents();
        ShellManager::singleton_t::ResetForTest();
        providertest::BusManager().Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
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

    void Store(int key, int value)
    {
        ASSERT_EQ(store_->SetValue(SettingsSchema::CurrentSettingId(key), cvnCSettingValue(value)), 0);
    }
    int Stored(int key) { return store_->GetValue(SettingsSchema::CurrentSettingId(key)).GetInt(); }

    // Deleted before the store goes.
    template <typename T>
    T* Own(T* widget)
    {
        owned_.push_back(widget);
        return widget;
    }

    // The store tells the settings object from its own thread: until the object has heard of
    // every value of this area the store holds now, as between two moves of a person.
    void Settle()
    {
        ISystemSettings* settings = GetSystemSettings();
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(providertest::ProcessUntil([&] {
            return settings->GetBrightness() == Stored(Key::BRIGHTNESS) && settings->GetVolume() == Stored(Key::VOLUME) &&
                   settings->GetMute() == Stored(Key::MUTE) && settings->GetVibrate() == Stored(Key::VIBRATE) &&
                   settings->GetButtonSounds() == Stored(Key::BUTTON_SOUNDS) &&
                   settings->GetBacklightTimer() == Stored(Key::BACKLIGHT_TIMER);
        }));
        RunEvents();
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
    std::vector<QPointer<QWidget>> owned_;
};

}  // namespace cvnSettingsScreensTesting
