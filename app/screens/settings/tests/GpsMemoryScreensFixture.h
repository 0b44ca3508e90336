// The GPS, connectivity, joystick and memory settings screens over the layouts library, the
// real settings store and the shell manager's sender (every message it would send, in order),
// with a stand-in of the settings flow that records the back slots the screens call, the
// application's ini file and an SD card folder below the device root, and a person's answers
// to the screens' questions.
#pragma once

#include "BrightnessScreensFixture.h"

#include "CTescaKeyAutorepeat.h"
#include "IUnitFormatter.h"
#include "NativeKeys.h"
#include "SettingsMemoryWorker.h"
#include "TescaApplication.h"
#include "TescaBaseScreen.h"
#include "UnitFormatter.h"
#include "cvnBoxAnswersFixture.h"
#include "cvnCManager.h"
#include "cvnHostDevice.h"
#include "cvnHostStorage.h"

#include <memory>
#include <string>

namespace cvnGpsMemoryTesting {

using cvnSettingsScreensTesting::Sent;
namespace Key = SettingsSchema::Key;

// The settings flow as far as these screens reach it.
class SettingsFlowDouble : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> calls;
public slots:
    void OnGpsBackClicked() { calls.emplace_back("OnGpsBackClicked"); }
    void OnGetPointFromMap() { calls.emplace_back("OnGetPointFromMap"); }
    void OnGetPointFromKbd() { calls.emplace_back("OnGetPointFromKbd"); }
    void OnConnectivityBackClicked() { calls.emplace_back("OnConnectivityBackClicked"); }
    void OnJoystickBackClicked() { calls.emplace_back("OnJoystickBackClicked"); }
    void OnMemoryBackClicked() { calls.emplace_back("OnMemoryBackClicked"); }
};

using cvnSettingsTesting::PlainBackground;

class GpsMemoryScreensTest
    : public cvnCommonScreensTesting::BoxAnswersTest<cvnSettingsScreensTesting::BrightnessScreensTest> {
protected:
    void SetUp() override
    {
        BrightnessScreensTest::SetUp();
        if (HasFatalFailure())
            return;
        TescaBaseScreen::SetBackgroundSource(&PlainBackground);
        formatter_ = std::make_unique<UnitFormatter>();
        ASSERT_TRUE(formatter_->Initialize());
        SetUnitFormatter(formatter_.get());
        WriteHost("HDD/App/Tesca.ini", "[PATH]\r\nHddRoot=\\HDD\\\r\nMapData=\\HDD\\Maps\\\r\nMediaRoot=\\SDMMC\\\r\n");
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\Tesca.ini"), 0);
        cvnHost::SetSdCardFolder(u"\\SDMMC");
        cvnHost::ClearStorageRequests();
    }
    void TearDown() override
    {
        DeleteOwned();
        RunEvents();
        SettingsMemoryWorker::SetProgressHookForTest(nullptr);
        cvnHost::SetStorageFailureHook(nullptr);
        cvnHost::ClearStorageRequests();
        cvnHost::SetSdCardFolder(u"");
        InstallKeyHandler(nullptr);
        SetUnitFormatter(nullptr);
        formatter_.reset();
        TescaBaseScreen::SetBackgroundSource(nullptr);
        BrightnessScreensTest::TearDown();
    }

    // The screen full size over the main frame, shown, its layout built, what it sent forgotten.
    template <typename Screen>
    Screen* Open(Screen* screen)
    {
        ShowFullSize(Own(screen));
        EXPECT_TRUE(screen->IsLayoutLoaded());
        sent_.clear();
        return screen;
    }

    // Until the settings object has heard of what the store holds.
    void SettleOn(const std::function<bool(ISystemSettings&)>& heard)
    {
        ISystemSettings* settings = GetSystemSettings();
        ASSERT_NE(settings, nullptr);
        Until([&] { return heard(*settings); });
    }

    // The key as the application's window hands it to the key handling.
    static void KeyMessage(uint32_t message, int qtKey)
    {
        NativeMessage native;
        native.message = message;
        native.wParam = NativeKeys::VirtualKeyFromQtKey(qtKey);
        cvnHost::LResult result = 0;
        InstalledKeyHandler()->HandleKeyMessage(native, &result);
    }

    // A tap on the named child, and what follows from it on this thread.
    static void Tap(QWidget* root, const char* name) { TapVisibleChild(root, name); }
    static QString Text(QWidget* root, const char* name) { return cvnSettingsTesting::ContentOf(root, name); }
    static bool Shown(QWidget* root, const char* name) { return cvnSettingsTesting::NotHidden(root, name); }

    SettingsFlowDouble flow_;
    std::unique_ptr<UnitFormatter> formatter_;
};

}  // namespace cvnGpsMemoryTesting
