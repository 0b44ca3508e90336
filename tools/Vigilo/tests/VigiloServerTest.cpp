// The health monitor's window served on the test's main thread (where the screen lives), its
// clients on a second thread, as the navigation application's cvnWatchDog is.
#include "Vigilo.h"
#include "VigiloResetLog.h"

#include "cvnHost.h"
#include "cvnHostInputHooks.h"
#include "cvnHostWatchDogs.h"
#include "cvnWatchDog.h"
#include "testing/cvnHostWindowTesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace {

std::atomic<uint32_t> g_now{1000};
uint32_t SteppedClock()
{
    return g_now.load();
}

// Five milliseconds a call on the test's main thread only, so that no other thread's reading
// moves the calibration's count.
std::thread::id g_mainThread;
uint32_t CallStepClock()
{
    if (std::this_thread::get_id() == g_mainThread)
        return g_now.fetch_add(5) + 5;
    return g_now.load();
}

constexpr char kFolder[] = "\\HDD\\APP\\System\\";

class VigiloServer : public cvnHostTesting::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        cvnWatchDogResetForTest();
        // A fault watch that notes how it was started.
        WriteHost("HDD/APP/System/FaultWatch", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/started.txt\"\n");
        ::chmod(Host("HDD/APP/System/FaultWatch").c_str(), 0755);
    }
    void TearDown() override
    {
        cvnHost::SetTickSource(nullptr);
        cvnWatchDogResetForTest();
        WindowTest::TearDown();
    }
    void WriteIni(const std::string& lines)
    {
        WriteHost("HDD/APP/System/Vigilo.ini",
                  "[VIGILO]\r\nScreenShotWidth=240\r\nScreenShotHeight=320\r\nVigiloWakeUpPeriod=20\r\n"
                  "SystemReportTextFileName=\\HDD\\VGReport.txt\r\nScreenShotFileName=\\HDD\\ScreenShot.bmp\r\n" +
                      lines);
    }
    // Runs the program here while the client runs on a thread of its own; the program's code.
    int Serve(const std::function<void(cvnHost::WindowHandle)>& client)
    {
        std::atomic<bool> clientDone{false};
        std::thread thread([&] {
            const cvnHost::WindowHandle server = AwaitWindow(kVigiloWindowClass);
            client(server);
            clientDone = true;
        });
        const int code = VigiloMain({kFolder});
        // A client that failed before its end leaves the loop running no longer: close it.
        thread.join();
        EXPECT_TRUE(clientDone.load());
        return code;
    }
    std::string Log() const { return ReadHost("HDD/APP/System/VGLog.txt"); }
    bool FaultWatchStartedWith(const std::string& argument) const
    {
        return cvnHostTesting::Eventually([&] { return ReadHost("HDD/APP/System/started.txt") == argument; });
    }
};

cvnHost::LResult Ask(cvnHost::WindowHandle server, const char16_t* name, cvnHost::WParam wParam = 0)
{
    cvnHost::LResult answer = 0;
    EXPECT_TRUE(cvnHost::SendMessageTimeout(server, cvnHost::RegisterWindowMessage(name), wParam, 0, 5000, &answer));
    return answer;
}

void Close(cvnHost::WindowHandle server)
{
    cvnHost::PostMessage(server, 16, 0, 0);
}

TEST_F(VigiloServer, IdsAndAnswersOfTheWatchDogMessages)
{
    WriteIni("");
    const int code = Serve([](cvnHost::WindowHandle server) {
        // The first client request of a run gets id 1.
        EXPECT_EQ(cvnCreateWatchDog(u"UI_WatchDog", 120000, 0, 2, 0, 0), 1u);
        for (uintptr_t id = 2; id <= 63; ++id)
            EXPECT_EQ(cvnCreateWatchDog(u"more", 5000, 0, 0, 0, 0), id);
        // The 64th finds the table full; the server answers 0 and the client falls back.
        EXPECT_EQ(cvnCreateWatchDog(u"one too many", 5000, 0, 0, 0, 0), 0u);
        struct Case {
            const char16_t* message;
            cvnHost::WParam id;
            cvnHost::LResult answer;
        };
        const Case cases[] = {
            {u"RefreshWatchDogTimer", 0, -1},    {u"RefreshWatchDogTimer", 64, -1},
            {u"StartWatchDogTimer_msg", 0, -1},  {u"StopWatchDogTimer_msg", 99, -1},
            {u"StartWatchDogTimer_msg", 63, 1},  {u"RefreshWatchDogTimer", 63, 1},
            {u"StopWatchDogTimer_msg", 63, 1},   {u"OpenWatchDogTimer_msg", 0, -1},
            {u"OpenWatchDogTimer_msg", 7, -1},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Ask(server, c.message, c.id), c.answer) << cvnHost::ToUtf8(c.message) << " " << c.id;
        // A create without a block of at least 16 bytes is refused, and still uses up a number.
        const uint8_t shortBlock[8] = {};
        const cvnHost::CopyData copy {0, sizeof shortBlock, shortBlock};
        EXPECT_EQ(cvnHost::SendMessage(server, cvnHost::kCopyDataMessage, 0, reinterpret_cast<cvnHost::LParam>(&copy)),
                  1);
        EXPECT_EQ(Ask(server, u"CreateWatchDogTimer_msg"), 0);
        Close(server);
    });
    EXPECT_EQ(code, 0);
    const std::string log = Log();
    EXPECT_NE(log.find("CreateWatchDogTimer: WatchDog1, 120000...\r\n"), std::string::npos);
    EXPECT_NE(log.find("CreateWatchDogTimer: WatchDog64, 5000...\r\n("), std::string::npos);
    EXPECT_NE(log.find("Error: no free slots for new WD.\r\n"), std::string::npos);
    EXPECT_NE(log.find("Wrong WD-index - 0.\r\n"), std::string::npos);
    EXPECT_NE(log.find("OpenWatchDogTimer: (will wrong return due to Wd-struct error).\r\n"), std::string::npos);
    EXPECT_NE(log.find("CreateWatchDogTimer: WatchDog65, 0...\r\n"), std::string::npos);
}

// The application's watchdog left for its period: the loop ends with the first slot's code, a
// quiet report is written, the reset log records the time-out with the watchdog's name, and the
// fault watch starts with "-Reset".
TEST_F(VigiloServer, ExpiredWatchDogEndsTheLoopAndHandsOver)
{
    WriteIni("");
    g_now = 1000;
    cvnHost::SetTickSource(SteppedClock);
    const int code = Serve([](cvnHost::WindowHandle) {
        const uintptr_t id = cvnCreateWatchDog(u"UI_WatchDog", 120000, 0, 2, 0, 0);
        ASSERT_EQ(id, 1u);
        ASSERT_EQ(cvnStartWatchDog(id, 0), 1);
        g_now += 60000;
        ASSERT_EQ(cvnRefreshWatchDog(id, 0), 1);
        g_now += 119999;
        // Not yet: a refresh is still answered.
        ASSERT_EQ(cvnRefreshWatchDog(id, 0), 1);
        g_now += 120000;
    });
    EXPECT_EQ(uint32_t(code), 0xC0BACA00u);
    EXPECT_TRUE(FaultWatchStartedWith("-Reset"));
    EXPECT_TRUE(ExistsHost("HDD/VGReport.txt"));
    EXPECT_EQ(ReadHost("HDD/ScreenShot.bmp").size(), 230454u);
    const std::string log = Log();
    EXPECT_NE(log.find("WatchDog 0 timed out.\r\n"), std::string::npos);
    EXPECT_NE(log.find("Close ResetLog. err = C0BACA00;\r\n"), std::string::npos);
    EXPECT_LT(log.find("Suspend all threads...\r\n"), log.find("CreateDump...\r\n"));
    EXPECT_LT(log.find("CreateScreenShot done.\r\n"), log.find("Resume all threads...\r\n"));
    EXPECT_LT(log.find("Resume all threads...\r\n"), log.find("UnInit start.\r\n"));
    // The next start's report shows the session's end.
    ASSERT_EQ(ResetLogPrepareToWork({kFolder, "\\HDD\\App\\System\\FLTCause.log"}), 0);
    ASSERT_TRUE(CreateSystemReportText("\\HDD\\Next.txt"));
    EXPECT_NE(ReadHost("HDD/Next.txt").find("Cause of Restart:       >>> ABNORMAL >>> SW WATCHDOG \"WatchDog1\"\r\n"),
              std::string::npos);
    CloseResetLog(0, {});
}

TEST_F(VigiloServer, CloseEndsWithZeroAndStillStartsTheFaultWatch)
{
    WriteIni("EnableCreateSystemReportOnRTError=true\r\n");
    const int code = Serve([](cvnHost::WindowHandle server) { Close(server); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(FaultWatchStartedWith("-Reset"));
    EXPECT_FALSE(ExistsHost("HDD/VGReport.txt"));  // no report after a close
    const std::string log = Log();
    EXPECT_NE(log.find("Close ResetLog. err = 00000000;\r\n"), std::string::npos);
    EXPECT_NE(log.find("Vigilo exit.\r\n"), std::string::npos);
}

// The screen-shot chain still matches after the hook is made again: the old one goes first.
TEST_F(VigiloServer, KeyChainMatchesAfterTheHookIsRegenerated)
{
    WriteIni("ScreenShotKeyChain=117,118,\r\n");
    const int code = Serve([this](cvnHost::WindowHandle server) {
        const cvnHost::LResult hook = Ask(server, u"RegenerateKeyHook_msg");
        EXPECT_NE(hook, 0);
        EXPECT_EQ(cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyDownMessage, 117), 1u);
        cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyUpMessage, 117);
        cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyDownMessage, 118);
        EXPECT_TRUE(cvnHostTesting::Eventually([&] { return ReadHost("HDD/ScreenShot.bmp").size() == 230454u; }));
        Close(server);
    });
    EXPECT_EQ(code, 0);
}

struct CalibrationCase {
    uint32_t countsPerSecond;  // 10 ms of the calibration see a hundredth of them
    int32_t reload;
};

class Calibration : public VigiloServer, public ::testing::WithParamInterface<CalibrationCase> {};

TEST_P(Calibration, CountsOfTenMillisecondsGiveTheReload)
{
    WriteIni("InternalWathDogType=SC3244x\r\nInternalWathDogTimeOut=10000\r\n");
    g_mainThread = std::this_thread::get_id();
    // The calibration reads the count 20 ms (four calls) after the counter starts.
    cvnHost::SetWatchDogCountRate(GetParam().countsPerSecond / 2);
    g_now = 1000;
    cvnHost::SetTickSource(CallStepClock);
    ASSERT_EQ(Init({kFolder}), 0);
    cvnHost::SetTickSource(nullptr);
    EXPECT_EQ(InternalWatchDogTimeout(), GetParam().reload);
    EXPECT_EQ(cvnHost::ReadDeviceRegister(cvnHost::kWatchDogReload), uint32_t(GetParam().reload));
    UnInit(0);
    EXPECT_FALSE(cvnHost::DeviceRegistersMapped());
    cvnHost::SetWatchDogCountRate(1526);
}

INSTANTIATE_TEST_SUITE_P(Counts, Calibration,
                         ::testing::Values(CalibrationCase {1500, 15000}, CalibrationCase {7000, 0xFFFF},
                                           CalibrationCase {100, 1000}));

TEST_F(VigiloServer, StartUpCodes)
{
    // No ini file: -7.
    EXPECT_EQ(VigiloMain({kFolder}), -7);
    EXPECT_NE(Log().find("Can't open ini-file.\r\n"), std::string::npos);
    EXPECT_EQ(StartErrorText(-15), u"Error during arranging CrashDumps.\r\n");
    EXPECT_EQ(StartErrorText(-999), u"Unknown error: -999.\r\n");
}

}  // namespace
