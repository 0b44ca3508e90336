#include "DebugLines.h"
#include "FaultWatch.h"

#include "cvnScreenService.h"

#include "cvnDebugWindow.h"
#include "cvnHost.h"
#include "cvnHostHardware.h"
#include "cvnHostProcesses.h"
#include "cvnHostPrograms.h"
#include "cvnHostRegistry.h"
#include "cvnHostShared.h"
#include "testing/cvnHostWindowTesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

TEST(FaultWatchCommandLine, ModesAsTheLineSays)
{
    struct Case {
        const char16_t* line;
        bool known;
        StartMode mode;
        uint32_t processId;
    };
    const Case cases[] = {
        {u"-FullDump", true, StartMode::FullDump, 0},       {u"-FullDump ", false, {}, 0},
        {u"-Exception", true, StartMode::Exception, 0},     {u"-Exception at 0x1234", true, StartMode::Exception, 0},
        {u"0x0000012A", true, StartMode::CrashedProcess, 298}, {u"0X0000012a", true, StartMode::CrashedProcess, 298},
        {u"0x12A", false, {}, 0},                           {u"0xFFFFFFFF", false, {}, 0},
        {u"0x0000012G", false, {}, 0},                      {u"-Reset", false, {}, 0},
        {u"", false, {}, 0},
    };
    for (const Case& c : cases) {
        const std::optional<StartRequest> request = ParseCommandLine(c.line);
        ASSERT_EQ(request.has_value(), c.known) << cvnHost::ToUtf8(c.line);
        if (c.known) {
            EXPECT_EQ(request->mode, c.mode);
            EXPECT_EQ(request->processId, c.processId);
        }
    }
}

class FaultWatchRun : public cvnHostTesting::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The copies' guard is named device-wide: each test program gets a device of its own.
        ::setenv(cvnHost::kDeviceScopeVariable, ("fw" + std::to_string(::getpid())).c_str(), 1);
        SetDebugPrintPause(0);
        cvnHost::ClearHardwareRequests();
    }
    void TearDown() override
    {
        cvnHost::SetTickSource(nullptr);
        SetDebugPrintPause(10);
        cvnHost::NamedMutex::Unlink(u"Event_FLTActivityInSystem");
        ::unsetenv(cvnHost::kDeviceScopeVariable);
        cvnScreenService::Shutdown();
        WindowTest::TearDown();
    }
    FaultWatchConfig Ini(const std::string& lines, int* code = nullptr)
    {
        WriteHost("FaultWatch.ini", lines);
        FaultWatchConfig config;
        const int result = ReadIniFile(u"\\FaultWatch.ini", config);
        if (code)
            *code = result;
        return config;
    }
    bool Rebooted() const
    {
        for (const cvnHost::HardwareRequest& request : cvnHost::HardwareRequests())
            if (request.kind == cvnHost::HardwareRequest::Kind::KernelControl && request.code == 0x0101003C)
                return true;
        return false;
    }
};

TEST_F(FaultWatchRun, IniValuesAndFallback)
{
    int code = 1;
    FaultWatchConfig config = Ini("ActionType=FullDeviceRestart\r\n[FaultWatch]\r\n  ActionType = NoAction \r\n"
                                  "MessageImgName=\\HDD\\My Images\\a.img\r\nDorvel_LCH=TRUE\r\n"
                                  "pAppListToClose=a.exe\r\npAppListToClose=b.exe;c=d.exe\r\nTerminateTimeOut=-1\r\n"
                                  "FLTRepName=\\HDD\\FLTCause.log\nUnknownKey=5\r\n",
                                  &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(config.action, ActionType::NoAction);
    EXPECT_EQ(config.imagePath, u"\\HDD\\My");
    EXPECT_TRUE(config.dorvelLch);
    EXPECT_EQ(config.appsToClose, std::optional<std::u16string>(u"b.exe;c=d.exe"));
    EXPECT_EQ(config.terminateTimeMs, -1);
    EXPECT_EQ(config.reportPath, u"\\HDD\\FLTCause.log");

    struct Case {
        const char* lines;
        int code;
    };
    const Case errors[] = {{"[FaultWatch]\r\nActionType=noaction\r\n", -4}, {"[FaultWatch]\r\nDorvel_LCH=yes\r\n", -4}};
    for (const Case& c : errors) {
        Ini(c.lines, &code);
        EXPECT_EQ(code, c.code) << c.lines;
    }
    // No section: every key at its absent value.
    config = Ini("ActionType=NoAction\r\n", &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(config.action, ActionType::TerminateAndRestartNavigation);
    EXPECT_EQ(config.messageTimeMs, 0);

    // A failed reading falls back to a full reset after 100 ms, with nothing closed.
    WriteHost("FaultWatch.ini", "[FaultWatch]\r\nActionType=noaction\r\npAppListToClose=x.exe\r\nMessageShowTimeOut=7\r\n");
    config = LoadConfiguration(u"\\FaultWatch.ini");
    EXPECT_EQ(config.action, ActionType::FullDeviceRestart);
    EXPECT_EQ(config.messageTimeMs, 100);
    EXPECT_EQ(config.terminateTimeMs, 500);
    EXPECT_FALSE(config.appsToClose.has_value());
    config = LoadConfiguration(u"\\missing.ini");
    EXPECT_EQ(config.action, ActionType::FullDeviceRestart);
}

TEST_F(FaultWatchRun, ResetModeDoesNothing)
{
    WriteHost("HDD/APP/FaultWatch.ini", "[FaultWatch]\r\nActionType=FullDeviceRestart\r\nFLTRepName=\\cause\r\n");
    EXPECT_EQ(FaultWatchMain(u"-Reset", u"\\HDD\\APP\\"), 0);
    EXPECT_FALSE(ExistsHost("cause"));
    EXPECT_FALSE(Rebooted());
}

TEST_F(FaultWatchRun, ActionsWriteTheCauseByteAndResetOrNot)
{
    struct Case {
        const char* action;
        const char16_t* line;
        bool report;
        char byte;
        bool reboot;
    };
    const Case cases[] = {
        {"FullDeviceRestart", u"0x0000012A", true, 0, true},
        {"CloseAndRestartNavigation", u"-Exception", true, 1, false},
        {"ShutdownDevice", u"-FullDump", true, 2, true},
        {"NoAction", u"-FullDump", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        std::filesystem::remove(Host("cause"));
        cvnHost::ClearHardwareRequests();
        WriteHost("HDD/APP/FaultWatch.ini",
                  std::string("[FaultWatch]\r\nActionType=") + c.action + "\r\nFLTRepName=\\cause\r\nMessageShowTimeOut=1\r\n");
        EXPECT_EQ(FaultWatchMain(c.line, u"\\HDD\\APP\\"), int(uint8_t(c.byte == 0 && !c.report ? 2 : c.byte)));
        EXPECT_EQ(ExistsHost("cause"), c.report);
        if (c.report) {
            EXPECT_EQ(ReadHost("cause"), std::string(1, c.byte));
        }
        EXPECT_EQ(Rebooted(), c.reboot);
    }
}

// The listed programs of this device are ended, the navigator among them spared; the one to
// start is started.
TEST_F(FaultWatchRun, CloseApplicationsSparesTheNavigator)
{
    std::filesystem::copy_file(CVN_HOST_PEER, Host("Navigator"));
    ::setenv(cvnHost::kDeviceRootVariable, root_.c_str(), 1);
    cvnHostTesting::PeerProcess listed(CVN_HOST_PEER, {"window", root_, "LISTED", Host("l.log"), "1", "1"});
    cvnHostTesting::PeerProcess navigator(Host("Navigator"), {"window", root_, "NAVIGATOR", Host("n.log"), "1", "1"});
    ::unsetenv(cvnHost::kDeviceRootVariable);
    const cvnHost::WindowHandle listedWindow = AwaitWindow(u"LISTED");
    ASSERT_NE(listedWindow, 0u);
    ASSERT_NE(AwaitWindow(u"NAVIGATOR"), 0u);
    const uint32_t listedPid = cvnHost::WindowProcessId(listedWindow);

    FaultWatchConfig config;
    config.appsToClose = u"CVNHOSTPEER.EXE;;Navigator.exe;";
    config.terminateTimeMs = 5000;
    CloseApplications(config);
    bool listedLives = false, navigatorLives = false;
    for (const cvnHost::ProcessEntry& process : cvnHost::ListProcesses()) {
        listedLives |= process.processId == listedPid;
        navigatorLives |= process.exeName == u"Navigator.exe";
    }
    EXPECT_FALSE(listedLives);
    EXPECT_TRUE(navigatorLives);
}

// A second copy waits while the first holds the guard and acts once it is free.
TEST_F(FaultWatchRun, SecondCopyWaitsForTheFirst)
{
    WriteHost("HDD/APP/FaultWatch.ini", "[FaultWatch]\r\nActionType=NoAction\r\n");
    DebugLines debug;
    std::atomic<bool> holding{false}, done{false};
    std::thread first([&] {
        auto guard = cvnHost::NamedMutex::OpenOrCreate(u"Event_FLTActivityInSystem");
        ASSERT_TRUE(guard);
        ASSERT_EQ(guard->Lock(0), cvnHost::LockResult::Acquired);
        holding = true;
        auto sink = debug.Listen();
        ASSERT_TRUE(sink);
        PumpUntil(*sink, [&] { return debug.Seen(u"FaultWatch: first copy active, wait it's execution end.\r\n"); });
        guard->Unlock();
        PumpUntil(*sink, [&] { return done.load(); });
    });
    ASSERT_TRUE(cvnHostTesting::Eventually([&] { return holding.load(); }));
    EXPECT_EQ(FaultWatchMain(u"-FullDump", u"\\HDD\\APP\\"), 2);
    done = true;
    first.join();
    const std::vector<std::u16string> lines = debug.Lines();
    auto at = [&](const std::u16string& text) {
        return std::find(lines.begin(), lines.end(), text) - lines.begin();
    };
    EXPECT_LT(at(u"FaultWatch: first copy active, wait it's execution end.\r\n"),
              at(u"FaultWatch: first copy not found - event created.\r\n"));
    EXPECT_LT(at(u"FaultWatch: first copy not found - event created.\r\n"), std::ptrdiff_t(lines.size()));
    EXPECT_LT(at(u"AT_NoAction passed. Do nothing.\r\n"), std::ptrdiff_t(lines.size()));
}

// The program itself: the application it starts again is its own to watch, so that a fault of
// it, once the run is over, still has the device's debugger started for it.
TEST_F(FaultWatchRun, TheRestartedApplicationsFaultIsReported)
{
    std::filesystem::create_directories(Host("HDD/APP/System"));
    std::error_code error;
    std::filesystem::create_hard_link(CVN_FAULT_WATCH, Host("HDD/APP/System/FaultWatch"), error);
    if (error) {
        ASSERT_TRUE(std::filesystem::copy_file(CVN_FAULT_WATCH, Host("HDD/APP/System/FaultWatch")));
    }
    const auto script = [this](const std::string& relative, const std::string& body) {
        WriteHost(relative, "#!/bin/sh\n" + body);
        ASSERT_EQ(::chmod(Host(relative).c_str(), 0700), 0);
    };
    // The application notes its id, then faults once told.
    script("HDD/APP/Navi", "echo $$ > \"$CVN_DEVICE_ROOT/navi.pid\"\n"
                           "while [ ! -e \"$CVN_DEVICE_ROOT/go\" ]; do sleep 0.02; done\nkill -SEGV $$\n");
    script("HDD/APP/Recorder", "echo \"$1\" >> \"$CVN_DEVICE_ROOT/debugged.txt\"\n");
    ASSERT_TRUE(cvnHost::RegistrySetString(cvnHost::RegistryRoot::LocalMachine, u"Debug", u"JITDebugger",
                                           u"\\HDD\\APP\\Recorder"));
    WriteHost("HDD/APP/System/FaultWatch.ini",
              "[FaultWatch]\r\nActionType=CloseAndRestartNavigation\r\npAppListToStart=\\HDD\\APP\\Navi\r\n");

    const std::shared_ptr<cvnHost::Program> watch =
        cvnHost::StartProgram(u"\\HDD\\APP\\System\\FaultWatch.exe", u"0x0000012A");
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(cvnHostTesting::Eventually([&] { return !ReadHost("navi.pid").empty(); }, std::chrono::seconds(60)));
    const unsigned long navi = std::stoul(ReadHost("navi.pid"));
    WriteHost("go", "");
    char line[16];
    std::snprintf(line, sizeof line, "0x%08lX\n", navi);
    EXPECT_TRUE(cvnHostTesting::Eventually([&] { return ReadHost("debugged.txt") == line; }, std::chrono::seconds(60)))
        << ReadHost("debugged.txt");
    // Its application gone, the fault watch ends with its start mode.
    ASSERT_TRUE(watch->Wait(60000));
    EXPECT_EQ(watch->ExitCode(), 0);
}

std::atomic<uint32_t> g_now{0};
uint32_t Stepping()
{
    return g_now.fetch_add(7) + 7;
}

// The wait lasts the message time from its start, near boot and across the wrap alike.
TEST_F(FaultWatchRun, WaitHoldsNearBootAndAcrossTheWrap)
{
    struct Case {
        uint32_t start;
        int32_t time;
    };
    const Case cases[] = {{50, 100}, {0xFFFFFFC0u, 200}, {1000, 1}, {5, 0}, {5, -100}};
    cvnHost::SetTickSource(Stepping);
    for (const Case& c : cases) {
        g_now = c.start;
        WaitTimeout4Msg(c.start, c.time);
        const uint32_t passed = g_now.load() - c.start;
        EXPECT_GE(int64_t(passed), int64_t(c.time)) << c.start;
        EXPECT_LT(int64_t(passed), int64_t(std::max(c.time, 0)) + 50) << c.start;
    }
    cvnHost::SetTickSource(nullptr);
}

}  // namespace
