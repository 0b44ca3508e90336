// The date and time, time zone, night mode, power and language screens over the layouts
// library and the real settings store: the unit formatter of the application reading the same
// store, the universal time set by hand, the interface clock stepped by hand, the shell
// manager's sender standing in for the shell, a message-box flow that records its requests,
// and an owner that logs the flow slots the screens call.
#pragma once

#include "ExecMessageBoxFlow.h"
#include "EventLoopWait.h"
#include "IUnitFormatter.h"
#include "ManualUiClock.h"
#include "ProviderTestBus.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"
#include "ShellManager.h"
#include "UIFlowMngr.h"
#include "UIResourceManager.h"
#include "UnitFormatter.h"
#include "cvnCSettingValue.h"
#include "cvnCommonPopupFixture.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnHost.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnSettingsStoreStart.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace cvnTimePowerTesting {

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

// The flow's side: each slot a screen reaches is one line of the log.
class TimePowerOwner : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> log;

public slots:
    void OnDateTimeBackClicked() { log.push_back("date and time back"); }
    void OnTimeZoneClicked() { log.push_back("time zone"); }
    void OnTimeZoneBackClicked() { log.push_back("time zone back"); }
    void OnSettingsNightModeBackClicked() { log.push_back("night mode back"); }
    void OnPowerBackClicked() { log.push_back("power back"); }
    void OnLanguageBackClicked() { log.push_back("language back"); }
    void OnLanguageItemSelected(int row) { log.push_back("language " + std::to_string(row)); }
};

// No screen-size reports: the layouts stay as the host built them.
class NoScreenSize : public IUIScreenInfo {
public:
    bool ConnectScreenSizeChanged(QObject*, const char*) override { return false; }
};

// 2026-07-04 15:07:00 UTC unless a test moves it.
inline cvnHost::SystemTime g_universalTime;
inline cvnHost::SystemTime UniversalTime() { return g_universalTime; }

class TimePowerScreensTest : public cvnCommonScreensTesting::MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        g_universalTime = cvnHost::SystemTime{2026, 7, 6, 4, 15, 7, 0, 0};
        cvnHost::SetSystemTimeSource(&UniversalTime);
        ASSERT_NO_FATAL_FAILURE(cvnUICoreTesting::StartSettingsStore(Host("App"), &store_));
        // As the settings flow does: the settings objects live while the screens do.
        GetSettingsRef();
        formatter_ = std::make_unique<UnitFormatter>();
        ASSERT_TRUE(formatter_->Initialize());
        SetUnitFormatter(formatter_.get());
        ShellManager::singleton_t::ResetForTest();
        ShellManager::singleton_t::Instance()->SetSender([this](uint32_t code, const void* payload, uint32_t length) {
            std::vector<int32_t> words(length / 4);
            if (!words.empty())
                std::memcpy(words.data(), payload, words.size() * 4);
            sent_.push_back({code, std::move(words)});
            return true;
        });
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            messages_ = new cvnUICoreTesting::FakeMessageBoxFlow;
            return messages_.data();
        });
    }
    void TearDown() override
    {
        for (const QPointer<QWidget>& widget : owned_)
            delete widget.data();
        delete messages_.data();
        RunEvents();
        SetUnitFormatter(nullptr);
        formatter_.reset();
        UIResourceManager::Destroy();
        ReleaseSettingsRef();
        RunEvents();
        ShellManager::singleton_t::ResetForTest();
        providertest::BusManager().Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        cvnHost::SetSystemTimeSource(nullptr);
        MainFramePopupTest::TearDown();
    }

    void Store(int key, int value)
    {
        ASSERT_EQ(store_->SetValue(SettingsSchema::CurrentSettingId(key), cvnCSettingValue(value)), 0);
    }
    int Stored(int key) { return store_->GetValue(SettingsSchema::CurrentSettingId(key)).GetInt(); }

    // Until the condition holds, as between two moves of a person: the store tells its
    // readers from its own thread.
    void Until(const std::function<bool()>& done)
    {
        ASSERT_TRUE(providertest::ProcessUntil(done));
        RunEvents();
    }

    // Made on the main frame, sized to the display and shown; deleted before the store goes.
    template <typename T>
    T* Show(T* screen)
    {
        owned_.push_back(screen);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        RunEvents();
        return screen;
    }

    // A tap on the named child, and what follows from it.
    void TapChild(QWidget* root, const char* name)
    {
        QWidget* child = root != nullptr ? root->findChild<QWidget*>(QLatin1String(name)) : nullptr;
        ASSERT_NE(child, nullptr) << name;
        ASSERT_TRUE(child->isVisible()) << name;
        TapAt(child, child->rect().center());
        RunEvents();
    }

    // Installed first, so that it outlives every timer made from it.
    cvnUICoreTesting::ManualUiClock clock_;
    cvnSavedSettingsComponent* store_ = nullptr;
    std::unique_ptr<UnitFormatter> formatter_;
    std::vector<Sent> sent_;
    std::vector<QPointer<QWidget>> owned_;
    QPointer<cvnUICoreTesting::FakeMessageBoxFlow> messages_;
    TimePowerOwner owner_;
    NoScreenSize screenSize_;
};

}  // namespace cvnTimePowerTesting
