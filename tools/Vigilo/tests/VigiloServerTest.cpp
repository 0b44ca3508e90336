// The health monitor's window served on the test's main thread (where the screen lives), its
// clients on a second thread, as the navigation application's cvnWatchDog is.
#include "Vigilo.h"
#include "VigiloLog.h"
#include "VigiloResetLog.h"

#include "cvnHost.h"
#include "cvnHostHardware.h"
#include "cvnHostInputHooks.h"
#include "cvnHostProcesses.h"
#include "cvnHostWatchDogs.h"
#include "cvnScreenService.h"
#include "cvnWatchDog.h"
#include "testing/cvnHostWindowTesting.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

// The report's keys put its step lines over the screen; its own shot shows the first two. Once
// the report is done they are gone: the screen-shot keys then shot the application alone.
TEST_F(VigiloServer, ReportKeysShowTheStepLinesUntilTheReportIsDone)
{
    WriteIni("SystemReportKeyChain=117,118,\r\nScreenShotKeyChain=119,119,\r\n");
    ASSERT_TRUE(cvnScreenService::Open());
    // The application's screen: one colour wherever no line covers it.
    const QRgb application = qRgb(20, 60, 200);
    cvnShotPixels screen {240, 320, {}};
    for (int i = 0; i < 240 * 320; ++i)
        screen.bgr.insert(screen.bgr.end(), {200, 60, 20});
    ASSERT_NE(cvnScreenService::ShowPicture(0, 0, screen), 0u);
    // The window may come before the monitor's key hook: the first key is pressed until a hook
    // takes it.
    const auto press = [](std::initializer_list<uint32_t> keys) {
        bool first = true;
        for (const uint32_t key : keys) {
            if (first)
                EXPECT_TRUE(cvnHostTesting::Eventually(
                    [key] { return cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyDownMessage, key) != 0u; }));
            else
                cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyDownMessage, key);
            cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyUpMessage, key);
            first = false;
        }
    };
    std::string reportShot;
    std::string laterShot;
    const int code = Serve([&](cvnHost::WindowHandle server) {
        press({117, 118});
        EXPECT_TRUE(cvnHostTesting::Eventually([&] { return Log().find("CreateSystemReport done.\r\n") != std::string::npos; }));
        reportShot = ReadHost("HDD/ScreenShot.bmp");
        // An EXPECT, not an ASSERT: the server is closed below whatever happened.
        EXPECT_TRUE(std::filesystem::remove(Host("HDD/ScreenShot.bmp")));
        press({119, 119});
        EXPECT_TRUE(cvnHostTesting::Eventually([&] { return ReadHost("HDD/ScreenShot.bmp").size() == 230454u; }));
        laterShot = ReadHost("HDD/ScreenShot.bmp");
        Close(server);
    });
    EXPECT_EQ(code, 0);
    const auto image = [](const std::string& bytes) {
        return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()), "BMP");
    };
    const QImage during = image(reportShot);
    const QImage after = image(laterShot);
    ASSERT_EQ(during.size(), QSize(240, 320));
    ASSERT_EQ(after.size(), QSize(240, 320));
    // During the report: the lines of the dump and the report text at y 40 and 55 from x 100,
    // the screen beside them as it was.
    for (const int y : {50, 65}) {
        int covered = 0;
        for (int x = 100; x < 240; ++x)
            covered += (during.pixel(x, y) | 0xFF000000u) != application;
        EXPECT_GT(covered, 120) << "no step line at y " << y;
    }
    EXPECT_EQ(during.pixel(50, 50) | 0xFF000000u, application);
    // After it: nothing of them is left over the application.
    for (int y = 30; y < 100; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_EQ(after.pixel(x, y) | 0xFF000000u, application) << x << "," << y;
}

std::vector<uint32_t> KernelValues(uint32_t code)
{
    std::vector<uint32_t> values;
    for (const cvnHost::HardwareRequest& request : cvnHost::HardwareRequests())
        if (request.kind == cvnHost::HardwareRequest::Kind::KernelControl && request.code == code)
            values.push_back(request.value);
    return values;
}

// The board's watchdog: started, refreshed every cycle, stopped by a pause, started again by the
// wake-up or by the fourth cycle after it; the reset log's state follows pause and wake-up.
TEST_F(VigiloServer, PauseAndWakeUpOfTheBoardsWatchDog)
{
    WriteIni("InternalWathDogType=HW_KLO\r\n");
    cvnHost::ClearHardwareRequests();
    auto state = [this] { return ReadHost("HDD/APP/System/ResetLog.bin").substr(12, 1); };
    const int code = Serve([&](cvnHost::WindowHandle server) {
        EXPECT_TRUE(cvnHostTesting::Eventually([] { return KernelValues(0x80002EBC).size() >= 3; }));
        EXPECT_EQ(KernelValues(0x80002EBC).front(), 2u);
        EXPECT_EQ(KernelValues(0x80002EBC)[1], 3u);
        const std::size_t before = KernelValues(0x80002EBC).size();
        EXPECT_EQ(cvnHost::SendMessage(server, kPowerMessage, 0, kPowerPause), 0);
        EXPECT_EQ(state(), std::string(1, '\2'));
        std::vector<uint32_t> values = KernelValues(0x80002EBC);
        const auto stop = std::find(values.begin() + std::ptrdiff_t(before), values.end(), 4u);
        ASSERT_NE(stop, values.end());
        const std::size_t paused = std::size_t(stop - values.begin()) + 1;
        // Without a suspend the fourth cycle starts it again.
        EXPECT_TRUE(cvnHostTesting::Eventually([&] {
            const std::vector<uint32_t> values = KernelValues(0x80002EBC);
            return std::find(values.begin() + std::ptrdiff_t(paused), values.end(), 2u) != values.end();
        }));
        EXPECT_EQ(cvnHost::SendMessage(server, kPowerMessage, 0, kPowerWakeUp), 0);
        EXPECT_EQ(state(), std::string(1, '\1'));
        EXPECT_EQ(cvnHost::SendMessage(server, kPowerMessage, 0, 12), 0);  // nothing
        Close(server);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(KernelValues(0x80002EBC).back(), 4u);  // stopped by the clean end
    EXPECT_NE(Log().find("VGWD_HW_KLO stopped.\r\n"), std::string::npos);
}

TEST_F(VigiloServer, PowerDriverIsArmedInWholeSeconds)
{
    WriteIni("InternalWathDogType=PWR_KLO\r\nInternalWathDogTimeOut=2500\r\n");
    cvnHost::ClearHardwareRequests();
    const int code = Serve([](cvnHost::WindowHandle server) { Close(server); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(KernelValues(0x800621B8), (std::vector<uint32_t> {2, 0}));
}

// Without the power driver the start fails with -8, and a stop sends the driver nothing.
TEST_F(VigiloServer, PowerDriverThatCannotBeOpened)
{
    WriteIni("InternalWathDogType=PWR_KLO\r\nInternalWathDogTimeOut=2500\r\n");
    cvnHost::ClearHardwareRequests();
    cvnHost::SetDriverPresent(u"PWR1:", false);
    EXPECT_EQ(Init({kFolder}), -8);
    UnInit(uint32_t(-8));
    EXPECT_NE(Log().find("Can't create handle PWRDRVNAME, LastError = 2\r\n"), std::string::npos);
    EXPECT_TRUE(KernelValues(0x800621B8).empty());

    cvnHost::SetDriverPresent(u"PWR1:", true);
    ASSERT_EQ(Init({kFolder}), 0);
    cvnHost::SetDriverPresent(u"PWR1:", false);
    UnInit(0);
    cvnHost::SetDriverPresent(u"PWR1:", true);
    EXPECT_NE(Log().find("Can't create handle PWRDRVNAME, LastError = 2\r\n"), std::string::npos);
    EXPECT_NE(Log().find("VGWD_PWR_KLO stopped.\r\n"), std::string::npos);
    EXPECT_EQ(KernelValues(0x800621B8), (std::vector<uint32_t> {2}));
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

// Both threads of the monitor run at the highest level: the main thread and the synchro thread.
TEST_F(VigiloServer, MainAndSynchroThreadRunTimeCritical)
{
    WriteIni("");
    cvnHost::ClearThreadPriorities();
    ASSERT_EQ(Init({kFolder}), 0);
    const uint32_t self = cvnHost::CurrentProcessId();
    const uint32_t main = cvnHost::CurrentThreadId();
    EXPECT_EQ(cvnHost::GetThreadPriority(main), cvnHost::kThreadPriorityTimeCritical);
    std::vector<uint32_t> critical;
    for (const cvnHost::ProcessEntry& process : cvnHost::ListProcesses())
        if (process.processId == self)
            for (const uint32_t thread : process.threads)
                if (thread != main && cvnHost::GetThreadPriority(thread) == cvnHost::kThreadPriorityTimeCritical)
                    critical.push_back(thread);
    EXPECT_EQ(critical.size(), 1u) << "the synchro thread alone besides the main one";
    UnInit(0);
    cvnHost::ClearThreadPriorities();
    EXPECT_EQ(Log().find("Can't set ThreadPriority"), std::string::npos);
}

// Reported with boxes allowed, a start-up error waits in its box "Vigilo Error" until OK is
// tapped; suppressed, it only goes to the log.
TEST_F(VigiloServer, StartErrorBoxWaitsForItsOk)
{
    ASSERT_TRUE(OpenVigiloLog());
    ASSERT_TRUE(cvnScreenService::Open());
    std::vector<QString> boxes;
    QTimer person;
    person.setInterval(10);
    QObject::connect(&person, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            boxes.push_back(box->windowTitle() + "|" + box->text());
            box->grab().save(QStringLiteral(SCREENSHOT_DIR "/vigilo_start_error.png"));
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }
    });
    person.start();
    VigiloConfig config;
    config.suppressErrorMessageBoxes = false;
    ReportStartError(-7, config);
    config.suppressErrorMessageBoxes = true;
    ReportStartError(-15, config);
    person.stop();
    CloseVigiloLog();
    EXPECT_EQ(boxes, (std::vector<QString> {"Vigilo Error|Can't open ini-file.\r\n"}));
    const std::string log = Log();
    EXPECT_NE(log.find("): Can't open ini-file.\r\n"), std::string::npos);
    EXPECT_NE(log.find("): Error during arranging CrashDumps.\r\n"), std::string::npos);
}

TEST_F(VigiloServer, StartUpFailures)
{
    // No ini file: -7, un-initialised, no window, no fault watch.
    EXPECT_EQ(VigiloMain({kFolder}), -7);
    EXPECT_NE(Log().find("UnInit done.\r\n"), std::string::npos);
    EXPECT_EQ(Log().find("Can't open ini-file."), std::string::npos);  // reported only when asked to
    EXPECT_FALSE(ExistsHost("HDD/APP/System/started.txt"));
    EXPECT_EQ(StartErrorText(-15), u"Error during arranging CrashDumps.\r\n");
    EXPECT_EQ(StartErrorText(-999), u"Unknown error: -999.\r\n");
}

// Asked to, a failed start is reported and ends with the fault: a counter that does not move.
TEST_F(VigiloServer, StartUpFailureEndsWithTheFaultWhenAskedTo)
{
    WriteIni("FLTOnVigiloErrors=true\r\nInternalWathDogType=SC3244x\r\n");
    cvnHost::SetWatchDogCountRate(0);
    EXPECT_DEATH(VigiloMain({kFolder}), "");
    cvnHost::SetWatchDogCountRate(1526);
    const std::string log = Log();
    EXPECT_NE(log.find("Error during direct start WD.\r\n"), std::string::npos);
    EXPECT_NE(log.find("Generate FLT.\r\n"), std::string::npos);
}

}  // namespace
