#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostFile.h"
#include "cvnHostInputHooks.h"
#include "cvnHostWatchDogs.h"
#include "testing/cvnHostWindowTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

std::atomic<uint32_t> g_now{0};
uint32_t Stepped()
{
    return g_now.load();
}

bool ResetRecorded()
{
    for (const cvnHost::DeviceRequest& request : cvnHost::DeviceRequests())
        if (request.kind == cvnHost::DeviceRequest::Kind::PowerState && request.power.state == cvnHost::kPowerStateReset &&
            request.power.flags == cvnHost::kPowerForce)
            return true;
    return false;
}

class WatchDogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_now = 5000;
        cvnHost::SetTickSource(Stepped);
        cvnHost::ClearDeviceRequests();
    }
    void TearDown() override
    {
        cvnHost::DisarmDeviceWatchDog();
        cvnHost::WriteDeviceRegister(cvnHost::kWatchDogControl, 0);
        cvnHost::UnmapDeviceRegisters();
        cvnHost::SetTickSource(nullptr);
    }
};

TEST_F(WatchDogs, TimerExpiresOnlyWhenStartedAndNotRefreshed)
{
    auto timer = cvnHost::WatchDogTimer::Create(u"UI", 1000, 0x7FFFFFFF, 0, 0, 0);
    ASSERT_TRUE(timer);
    EXPECT_EQ(cvnHost::WatchDogTimer::Create(u"UI", 50, 0, 0, 0, 0), timer);  // the same name
    EXPECT_EQ(timer->PeriodMs(), 1000u);
    g_now += 5000;
    EXPECT_FALSE(timer->Expired());  // not started
    timer->Start();
    g_now += 999;
    EXPECT_FALSE(timer->Expired());
    timer->Refresh();
    g_now += 999;
    EXPECT_FALSE(timer->Expired());
    g_now += 1;
    EXPECT_TRUE(timer->Expired());
    timer->Stop();
    EXPECT_FALSE(timer->Expired());
    EXPECT_FALSE(cvnHost::WatchDogTimer::Create(u"", 10, 0, 0, 0, 0));
    EXPECT_FALSE(cvnHost::WatchDogTimer::Create(u"zero", 0, 0, 0, 0, 0));
}

TEST_F(WatchDogs, WrapOfTheTickCountIsNoExpiry)
{
    g_now = 0xFFFFFF00u;
    auto timer = cvnHost::WatchDogTimer::Create(u"wrap", 1000, 0, 0, 0, 0);
    timer->Start();
    g_now = 0x200;  // 768 ms later
    EXPECT_FALSE(timer->Expired());
    g_now = 0x300;
    EXPECT_TRUE(timer->Expired());
}

TEST_F(WatchDogs, DeviceWatchDogRecordsAForcedResetWhenItRunsOut)
{
    cvnHost::ArmDeviceWatchDog(10000);
    g_now += 9999;
    EXPECT_FALSE(cvnHost::CheckDeviceWatchDog());
    cvnHost::RefreshDeviceWatchDog();
    g_now += 9999;
    EXPECT_FALSE(cvnHost::CheckDeviceWatchDog());
    EXPECT_FALSE(ResetRecorded());
    g_now += 1;
    cvnHost::CheckDeviceWatchDog();  // or the host's own check, whichever comes first
    EXPECT_TRUE(ResetRecorded());
    EXPECT_FALSE(cvnHost::DeviceWatchDogArmed());
}

TEST_F(WatchDogs, CounterRegistersCountDownAndReset)
{
    EXPECT_FALSE(cvnHost::MapDeviceRegisters(0x53000000, 0x4001));
    EXPECT_FALSE(cvnHost::MapDeviceRegisters(0x52000000, 0x4000));
    ASSERT_TRUE(cvnHost::MapDeviceRegisters(cvnHost::kWatchDogRegistersAddress, 0x4000));
    cvnHost::SetWatchDogCountRate(1000);  // one count a millisecond
    cvnHost::WriteDeviceRegister(cvnHost::kWatchDogCount, 500);
    g_now += 100;
    EXPECT_EQ(cvnHost::ReadDeviceRegister(cvnHost::kWatchDogCount), 500u);  // timer off
    cvnHost::WriteDeviceRegister(cvnHost::kWatchDogControl, 0xFF3D);
    g_now += 100;
    EXPECT_EQ(cvnHost::ReadDeviceRegister(cvnHost::kWatchDogCount), 400u);
    cvnHost::WriteDeviceRegister(cvnHost::kWatchDogCount, 500);  // the refresh
    g_now += 499;
    EXPECT_FALSE(cvnHost::CheckDeviceWatchDog());
    g_now += 1;
    cvnHost::CheckDeviceWatchDog();
    EXPECT_TRUE(ResetRecorded());
    cvnHost::SetWatchDogCountRate(1526);
}

class InputHooks : public cvnHostTesting::WindowTest {};

TEST_F(InputHooks, EachHookOfAWindowGetsEachInput)
{
    std::vector<std::pair<uint32_t, cvnHost::LParam>> got;
    auto window = cvnHost::Window::Create(u"HOOKED", [&](cvnHost::WindowHandle, uint32_t message, cvnHost::WParam wParam,
                                                         cvnHost::LParam lParam) {
        if (message == cvnHost::kInputHookMessage)
            got.emplace_back(uint32_t(wParam), lParam);
        return cvnHost::LResult(0);
    });
    ASSERT_TRUE(window);
    const cvnHost::HookHandle keys = cvnHost::SetInputHook(cvnHost::kKeyboardHook, window->Handle());
    const cvnHost::HookHandle taps = cvnHost::SetInputHook(cvnHost::kTouchHook, window->Handle());
    ASSERT_NE(keys, 0u);
    ASSERT_NE(taps, 0u);
    EXPECT_EQ(cvnHost::SetInputHook(7, window->Handle()), 0u);
    // The key source hands the key to the hooks even with no application to take it.
    EXPECT_FALSE(cvnHost::SendKeyMessage(cvnHost::kKeyDownMessage, 0x72, false));
    cvnHost::SimulateTap(-3, 317);
    ASSERT_TRUE(PumpUntil(*window, [&] { return got.size() == 3; }));
    EXPECT_EQ(got[0], std::make_pair(cvnHost::kKeyDownMessage, cvnHost::LParam(0x72)));
    EXPECT_EQ(got[1].first, cvnHost::kTapDownMessage);
    EXPECT_EQ(got[2].first, cvnHost::kTapUpMessage);
    EXPECT_EQ(cvnHost::PointX(got[2].second), -3);
    EXPECT_EQ(cvnHost::PointY(got[2].second), 317);

    // A second keyboard hook of the window: each key twice; removed, once again.
    const cvnHost::HookHandle again = cvnHost::SetInputHook(cvnHost::kKeyboardHook, window->Handle());
    EXPECT_EQ(cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyUpMessage, 0x73), 2u);
    EXPECT_TRUE(cvnHost::RemoveInputHook(again));
    EXPECT_FALSE(cvnHost::RemoveInputHook(again));
    EXPECT_EQ(cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyUpMessage, 0x73), 1u);
    // A hook whose window ended reaches nobody and is dropped.
    window.reset();
    EXPECT_EQ(cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyUpMessage, 0x73), 0u);
}

class Folders : public cvnHostTesting::DeviceRootTest {};

TEST_F(Folders, RemoveDirectoryOnlyEmptyFolders)
{
    WriteHost("a/b/file", "x");
    EXPECT_FALSE(cvnHost::RemoveDirectory(u"\\A\\B"));
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorDirNotEmpty);
    EXPECT_FALSE(cvnHost::RemoveDirectory(u"\\a\\b\\file"));
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorPathNotFound);
    ASSERT_TRUE(cvnHost::DeleteFile(u"\\a\\b\\file"));
    EXPECT_TRUE(cvnHost::RemoveDirectory(u"\\A\\B"));
    EXPECT_FALSE(ExistsHost("a/b"));
    EXPECT_TRUE(cvnHost::CreateDirectory(u"\\a\\b"));  // the name is free again
}

}  // namespace
