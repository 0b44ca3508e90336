// The date and time, time zone, night mode, power and language screens over the layouts
// library and the real settings store: the unit formatter of the application reading the same
// store, the universal time set by hand, the interface clock stepped by hand, the shell
// manager's sender standing in for the shell, a message-box flow that records its requests,
// and an owner that logs the flow slots the screens call.
#pragma once

#include "ExecMessageBoxFlow.h"
#include "IUnitFormatter.h"
#include "ManualUiClock.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"
#include "SettingsScreensFixture.h"
#include "ShellManager.h"
#include "UIFlowMngr.h"
#include "UIResourceManager.h"
#include "UnitFormatter.h"
#include "cvnCommonPopupFixture.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnHost.h"
#include "cvnSavedSettingsComponent.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cvnTimePowerTesting {

namespace Key = SettingsSchema::Key;

using cvnSettingsTesting::NoScreenSize;
using cvnSettingsTesting::Sent;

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

// 2026-07-04 15:07:00 UTC unless a test moves it.
inline cvnHost::SystemTime g_universalTime;
inline cvnHost::SystemTime UniversalTime() { return g_universalTime; }

class TimePowerScreensTest : public cvnSettingsTesting::SettingsScreensTest<cvnCommonScreensTesting::MainFramePopupTest> {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        g_universalTime = cvnHost::SystemTime{2026, 7, 6, 4, 15, 7, 0, 0};
        cvnHost::SetSystemTimeSource(&UniversalTime);
        ASSERT_NO_FATAL_FAILURE(OpenSettingsStore(&store_));
        formatter_ = std::make_unique<UnitFormatter>();
        ASSERT_TRUE(formatter_->Initialize());
        SetUnitFormatter(formatter_.get());
        cvnSettingsTesting::RecordShellMessages(&sent_);
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            messages_ = new cvnUICoreTesting::FakeMessageBoxFlow;
            return messages_.data();
        });
    }
    void TearDown() override
    {
        DeleteOwned();
        delete messages_.data();
        RunEvents();
        SetUnitFormatter(nullptr);
        formatter_.reset();
        UIResourceManager::Destroy();
        ReleaseSettingsRef();
        RunEvents();
        ShellManager::singleton_t::ResetForTest();
        CloseSettingsStore();
        cvnHost::SetSystemTimeSource(nullptr);
        MainFramePopupTest::TearDown();
    }

    void Store(int key, int value) { cvnSettingsTesting::StoreCurrent(store_, key, value); }
    int Stored(int key) { return cvnSettingsTesting::StoredCurrent(store_, key); }

    // Made on the main frame, sized to the display and shown; deleted before the store goes.
    template <typename T>
    T* Show(T* screen)
    {
        return ShowFullSize(Own(screen));
    }

    // A tap on the named child, and what follows from it.
    static void TapChild(QWidget* root, const char* name) { TapVisibleChild(root, name); }

    // Installed first, so that it outlives every timer made from it.
    cvnUICoreTesting::ManualUiClock clock_;
    cvnSavedSettingsComponent* store_ = nullptr;
    std::unique_ptr<UnitFormatter> formatter_;
    std::vector<Sent> sent_;
    QPointer<cvnUICoreTesting::FakeMessageBoxFlow> messages_;
    TimePowerOwner owner_;
    NoScreenSize screenSize_;
};

}  // namespace cvnTimePowerTesting
