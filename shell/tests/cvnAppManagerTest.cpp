// The application manager over the real IPC, with the navigation application's side as a fake
// client at node 1, port 32: the unit-information answers and links, the acceptance rounds, and
// starting and unloading the host layer's peer program as the device's applications, with the
// unload's waits on a clock the test steps.
#include "cvnCAppManager.h"

#include "cvnBCIpcConsumer.h"
#include "cvnCIpcClient.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostShared.h"
#include "cvnHostWindows.h"
#include "cvnIpcSupport.h"
#include "cvnShellIpcTesting.h"
#include "cvnShellMsgs.h"
#include "cvnTRefPtr.h"
#include "testing/cvnCTestShellClock.h"
#include "testing/cvnHostWindowTesting.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using cvnHostTesting::Eventually;
using cvnShellIpcTesting::Bytes;
using cvnShellIpcTesting::Recorder;

constexpr cvn_ipc_addr_t kSecondClient = cvnIpcMakeAddr(1, 64);

int32_t Word(const Bytes& bytes, std::size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The process's state letter from /proc ('Z' once it ended and waits to be reaped), 0 when
// there is no such process any more.
char ProcessState(uint32_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return 0;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
}

// When the process was forked, in clock ticks since boot.
unsigned long long ProcessStartTime(uint32_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long start = 0;
    fields >> start;
    return start;
}

bool Reaped(uint32_t pid)
{
    errno = 0;
    return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

struct AppSpec {
    int id;
    cvnFileVersion_t version;
    bool marked;
};

class AppManagerTest : public cvnHostTesting::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_app = std::make_unique<QCoreApplication>(m_argc, m_argv);
        static std::atomic<int> serial{0};
        cvnIpcSetNamePrefix(
            cvnHost::ToUtf16("cvnShellAppT" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + "_"));
        UnlinkIpc();
        cvnHost::ClearDeviceRequests();
        std::filesystem::create_directories(Host("HDD/APP"));
        std::filesystem::copy_file(CVN_HOST_PEER, Host("HDD/APP/peer"));

        ASSERT_TRUE(m_shell.Connect(1, CVN_IPC_ADDR_SHELL));
        m_manager = new cvnCAppManager(&m_shell, m_clock);
        for (uint32_t code : {CVN_SHELL_MSG_GET_UNIT_INFO, CVN_SHELL_MSG_ACCEPTED_A, CVN_SHELL_MSG_ACCEPTED_B})
            m_shell.RegisterConsumer(code, m_manager.Get());
        ASSERT_TRUE(m_client.Connect(1000, CVN_IPC_ADDR_APPLICATION));
        for (uint32_t code : {CVN_SHELL_MSG_QUERY_ACCEPT_A, CVN_SHELL_MSG_QUERY_ACCEPT_B,
                              CVN_SHELL_MSG_CLOSE_APPLICATION, CVN_SHELL_MSG_UNIT_INFO})
            m_client.RegisterConsumer(code, m_recorder.Get());
        // The answer to the registration for 2 comes after the notices of the ones before it.
        Expect(*m_recorder, CVN_SHELL_MSG_UNIT_INFO);
    }
    void TearDown() override
    {
        if (m_manager) {
            for (int i = 0; i < m_manager->ApplicationCount(); ++i)
                m_manager->ApplicationAt(i)->Kill();
        }
        m_client.UnregisterAllConsumers();
        m_client.Disconnect();
        m_shell.UnregisterAllConsumers();
        m_shell.Disconnect();
        m_manager.Reset();
        m_app.reset();
        UnlinkIpc();
        cvnIpcSetNamePrefix(u"");
        cvnHost::ClearDeviceRequests();
        WindowTest::TearDown();
    }
    static void UnlinkIpc()
    {
        cvnHost::SharedSegment::Unlink(cvnIpcObjectName(CVN_IPC_SH_KEY));
        cvnHost::NamedMutex::Unlink(cvnIpcObjectName(CVN_IPC_SH_LOCK));
        for (std::u16string_view event : {CVN_IPC_SH_PKT_DTR_KEY, CVN_IPC_SH_PKT_CTS_KEY, CVN_IPC_SH_PKT_RTS_KEY})
            cvnHost::NamedEvent::Unlink(cvnIpcObjectName(event));
    }

    static Recorder::Message Expect(Recorder& recorder, uint32_t code)
    {
        Recorder::Message message;
        EXPECT_TRUE(recorder.Next(message)) << "no message " << code;
        EXPECT_EQ(message.code, code);
        EXPECT_EQ(message.sender, CVN_IPC_ADDR_SHELL);
        return message;
    }
    // Message 1 from the fake client and the manager's answer.
    Recorder::Message AskUnitInfo(uint32_t processId)
    {
        const cvnClientInfo_t client{1000, processId, CVN_IPC_ADDR_APPLICATION};
        EXPECT_TRUE(m_client.SendMessage(CVN_IPC_ADDR_SHELL, CVN_SHELL_MSG_GET_UNIT_INFO, &client, sizeof client));
        return Expect(*m_recorder, CVN_SHELL_MSG_UNIT_INFO);
    }

    // The device-information file and the start-up file for peer windows of the ids: each runs
    // as a window of class "APP<id>" that logs to "app<id>.log" below the root.
    void LoadApplications(const std::vector<AppSpec>& apps)
    {
        std::string info = "<?xml version=\"1.0\"?>\n<CorvanaGPS>\n  <ModelName>Unit</ModelName>\n  <ID>7</ID>\n";
        std::string startUp = "<StartUp>\n";
        for (const AppSpec& app : apps) {
            const std::string id = std::to_string(app.id);
            info += "  <Application ID=\"" + id + "\"><FileName>peer.exe</FileName><Path>\\HDD\\APP</Path>" +
                    "<Version><Major>" + std::to_string(app.version.Major) + "</Major><Minor>" +
                    std::to_string(app.version.Minor) + "</Minor><Internal>" + std::to_string(app.version.Internal) +
                    "</Internal><Build>" + std::to_string(app.version.Build) + "</Build></Version></Application>\n";
            if (!app.marked)
                continue;
            startUp += "  <Application ID=\"" + id + "\"><CommandLine><arg>window</arg><arg>" + root_ +
                       "</arg><arg>APP" + id + "</arg><arg>" + Host("app" + id + ".log") +
                       "</arg><arg>1</arg><arg>1</arg></CommandLine></Application>\n";
        }
        info += "</CorvanaGPS>\n";
        startUp += "</StartUp>\n";
        WriteHost("HDD/App/Info.xml", info);
        WriteHost("HDD/App/cvnShell/StartUp.xml", startUp);
        ASSERT_TRUE(m_manager->LoadDeviceInfo(QStringLiteral("\\HDD\\App\\Info.xml")));
        ASSERT_TRUE(m_manager->LoadStartUp(QStringLiteral("\\HDD\\App\\cvnShell\\StartUp.xml")));
    }
    uint32_t Pid(int id) { return m_manager->FindApplication(id)->GetProcessId(); }
    bool Logged(int id, const std::string& line) const
    {
        const std::vector<std::string> lines = LogLines("app" + std::to_string(id) + ".log");
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Runs the unload on a thread of its own and moves the clock on by one step each time the
    // unload waits, calling step with the clock's time first.
    void UnloadStepping(const std::function<void(uint64_t)>& step)
    {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            m_manager->UnloadApplications();
            done = true;
        });
        uint64_t entered = 0;
        while (Eventually([&] { return done || m_clock.Entered() > entered; }) && !done) {
            entered = m_clock.Entered();
            step(m_clock.Now());
            m_clock.Advance(cvnCAppManager::kUnloadStepMs);
        }
        worker.join();
    }

    int m_argc = 1;
    char m_name[16] = "cvnShellTests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
    cvnCTestShellClock m_clock;
    cvnCIpcClient m_shell;
    cvnCIpcClient m_client;
    cvnTRefPtr<Recorder> m_recorder{new Recorder};
    cvnTRefPtr<cvnCAppManager> m_manager;
};

TEST_F(AppManagerTest, UnitInformationListsTheApplicationsInIdOrder)
{
    LoadApplications({{7, {7, 1, 0, 70}, false}, {2, {2, 2, 0, 20}, false}, {5, {5, 3, 1, 50}, false}});
    const cvnUnitInfo_t unit = m_manager->UnitInfo();
    ASSERT_EQ(cvnUnitText(unit.ModelName), "Unit");

    const auto check = [&](const Recorder::Message& message) {
        ASSERT_EQ(message.payload.size(), 988u + 3 * 20);
        EXPECT_EQ(std::memcmp(message.payload.data(), &unit, sizeof unit), 0);
        EXPECT_EQ(Word(message.payload, 980), 60);
        const int32_t expected[3][5] = {{2, 2, 2, 0, 20}, {5, 5, 3, 1, 50}, {7, 7, 1, 0, 70}};
        for (int entry = 0; entry < 3; ++entry)
            for (int field = 0; field < 5; ++field)
                EXPECT_EQ(Word(message.payload, 984 + 20 * entry + 4 * field), expected[entry][field])
                    << entry << " " << field;
        EXPECT_EQ(Word(message.payload, 1044), 0);
    };
    check(AskUnitInfo(424242));
    // A client registering for message 2 asks with a request naming it: the same answer.
    ASSERT_TRUE(m_client.SendRequest(CVN_SHELL_MSG_UNIT_INFO));
    check(Expect(*m_recorder, CVN_SHELL_MSG_UNIT_INFO));

    m_manager->ClearAll();
    const Recorder::Message empty = AskUnitInfo(424242);
    EXPECT_EQ(empty.payload, Bytes(988, 0));
}

TEST_F(AppManagerTest, UnitRequestLinksTheRecordOfTheAskersProcess)
{
    LoadApplications({{3, {}, true}, {4, {}, true}});
    m_manager->StartApplications();
    ASSERT_NE(AwaitWindow(u"APP3"), 0u);
    ASSERT_NE(AwaitWindow(u"APP4"), 0u);

    // A process id that no record has: answered, nothing linked.
    AskUnitInfo(Pid(3) + Pid(4) + 1);
    EXPECT_EQ(m_manager->FindApplication(3)->GetLink(), nullptr);
    EXPECT_EQ(m_manager->FindApplication(4)->GetLink(), nullptr);

    AskUnitInfo(Pid(4));
    EXPECT_EQ(m_manager->FindApplication(3)->GetLink(), nullptr);
    ASSERT_NE(m_manager->FindApplication(4)->GetLink(), nullptr);
    EXPECT_EQ(m_manager->FindApplication(4)->GetLinkAddress(), CVN_IPC_ADDR_APPLICATION);
    EXPECT_EQ(m_manager->FindApplication(4)->GetLink()->clientNumber, 1000);
    EXPECT_EQ(m_manager->FindApplicationByProcessId(Pid(4)), m_manager->FindApplication(4));
    EXPECT_EQ(m_manager->FindApplicationByProcessId(0), nullptr);
}

TEST_F(AppManagerTest, RoundsBroadcastOneQueryAndEndOnTheAnswer)
{
    int powerOffs = 0;
    QObject::connect(m_manager.Get(), &cvnCAppManager::PowerOffAcceptedSignal, [&] { ++powerOffs; });
    const auto suspends = [] {
        int count = 0;
        for (const cvnHost::DeviceRequest& request : cvnHost::DeviceRequests())
            count += request.kind == cvnHost::DeviceRequest::Kind::PowerState && request.power.state == 0x00200000 &&
                     (request.power.flags & cvnHost::kPowerForce) != 0;
        return count;
    };
    const struct {
        const char* name;
        bool (cvnCAppManager::*prepare)();
        uint32_t query;
        uint32_t answer;
        std::function<bool()> accepted;
    } rounds[] = {
        {"suspend", &cvnCAppManager::prepareForSuspend, CVN_SHELL_MSG_QUERY_ACCEPT_A, CVN_SHELL_MSG_ACCEPTED_A,
         [&] { return suspends() == 1; }},
        {"power-off", &cvnCAppManager::prepareForPowerOff, CVN_SHELL_MSG_QUERY_ACCEPT_B, CVN_SHELL_MSG_ACCEPTED_B,
         [&] { return powerOffs == 1; }},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.name);
        EXPECT_TRUE((m_manager.Get()->*round.prepare)());
        EXPECT_TRUE((m_manager.Get()->*round.prepare)());  // running already: nothing sent
        Expect(*m_recorder, round.query);
        // Answers leave the shell in order: the next one is the unit information, no second query.
        AskUnitInfo(1);
        QCoreApplication::processEvents();
        EXPECT_FALSE(round.accepted());

        ASSERT_TRUE(m_client.SendMessage(CVN_IPC_ADDR_SHELL, round.answer, nullptr, 0));
        EXPECT_TRUE(Eventually([&] {
            QCoreApplication::processEvents();
            return round.accepted();
        }));
    }
    EXPECT_TRUE(m_recorder->Empty());

    // Without an IPC client no round starts.
    cvnTRefPtr<cvnCAppManager> offline(new cvnCAppManager(nullptr, m_clock));
    EXPECT_FALSE(offline->prepareForSuspend());
    EXPECT_FALSE(offline->prepareForPowerOff());
}

TEST_F(AppManagerTest, ClientRegisteringDuringARoundIsAskedAndAwaited)
{
    ASSERT_TRUE(m_manager->prepareForSuspend());
    Expect(*m_recorder, CVN_SHELL_MSG_QUERY_ACCEPT_A);

    cvnCIpcClient second;
    ASSERT_TRUE(second.Connect(1001, kSecondClient));
    cvnTRefPtr<Recorder> secondRecorder(new Recorder);
    second.RegisterConsumer(CVN_SHELL_MSG_QUERY_ACCEPT_A, secondRecorder.Get());
    Expect(*secondRecorder, CVN_SHELL_MSG_QUERY_ACCEPT_A);

    // The first client's answer no longer ends the round; its own query came only once.
    ASSERT_TRUE(m_client.SendMessage(CVN_IPC_ADDR_SHELL, CVN_SHELL_MSG_ACCEPTED_A, nullptr, 0));
    AskUnitInfo(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(cvnHost::DeviceRequests().empty());

    ASSERT_TRUE(second.SendMessage(CVN_IPC_ADDR_SHELL, CVN_SHELL_MSG_ACCEPTED_A, nullptr, 0));
    EXPECT_TRUE(Eventually([&] {
        QCoreApplication::processEvents();
        return !cvnHost::DeviceRequests().empty();
    }));
    EXPECT_TRUE(m_recorder->Empty());
    EXPECT_TRUE(secondRecorder->Empty());
    second.UnregisterAllConsumers();
    second.Disconnect();
}

TEST_F(AppManagerTest, MarkedApplicationsStartInAscendingId)
{
    LoadApplications({{7, {}, true}, {2, {}, true}, {9, {}, false}, {5, {}, true}});
    EXPECT_FALSE(m_manager->AreStartedApplicationsRunning());  // marked, not started yet
    m_manager->StartApplications();
    for (const char16_t* window : {u"APP2", u"APP5", u"APP7"})
        ASSERT_NE(AwaitWindow(window), 0u);
    EXPECT_FALSE(m_manager->FindApplication(9)->IsRunning());
    EXPECT_TRUE(m_manager->AreStartedApplicationsRunning());

    // Forked one after the other: earlier start time, or the same tick and a lower process id.
    const auto before = [](uint32_t a, uint32_t b) {
        const unsigned long long startA = ProcessStartTime(a);
        const unsigned long long startB = ProcessStartTime(b);
        return startA < startB || (startA == startB && a < b);
    };
    EXPECT_TRUE(before(Pid(2), Pid(5)));
    EXPECT_TRUE(before(Pid(5), Pid(7)));

    // A second start leaves the running ones alone; one that ended counts as not running.
    const uint32_t five = Pid(5);
    m_manager->StartApplications();
    EXPECT_EQ(Pid(5), five);
    m_manager->FindApplication(5)->Kill();
    EXPECT_FALSE(m_manager->AreStartedApplicationsRunning());
}

TEST_F(AppManagerTest, UnloadClosesUnlinkedProgramsAndKillsWhatIsLeftAt8000Ms)
{
    // 3 is linked and ends 3 s after the close message; 4 is unlinked and ignores everything.
    LoadApplications({{3, {}, true}, {4, {}, true}});
    m_manager->StartApplications();
    const cvnHost::WindowHandle linkedWindow = AwaitWindow(u"APP3");
    ASSERT_NE(linkedWindow, 0u);
    ASSERT_NE(AwaitWindow(u"APP4"), 0u);
    const uint32_t linked = Pid(3);
    const uint32_t unlinked = Pid(4);
    AskUnitInfo(linked);

    const auto linkedApplication = m_manager->FindApplication(3);  // the unload holds the manager
    uint64_t linkedGoneAt = 0;
    bool unlinkedAliveAt7900 = false;
    UnloadStepping([&](uint64_t now) {
        if (now == 0) {
            // The close requests went out before the first wait.
            Expect(*m_recorder, CVN_SHELL_MSG_CLOSE_APPLICATION);
            EXPECT_TRUE(Eventually([&] { return Logged(4, "16 0 0"); }));
            ASSERT_TRUE(cvnHost::PostMessage(linkedWindow, 0x0400, 7, 9));
            ASSERT_TRUE(Eventually([&] { return Logged(3, "1024 7 9"); }));
            EXPECT_FALSE(Logged(3, "16 0 0"));
        }
        if (now == 3000) {
            ASSERT_TRUE(cvnHost::PostMessage(linkedWindow, cvnHost::RegisterWindowMessage(u"cvnHostPeerQuit"), 0, 0));
            ASSERT_TRUE(Eventually([&] { return ProcessState(linked) == 'Z' || Reaped(linked); }));
        }
        // Released by the unload, which the reaping no longer shows: the host reaps at the end.
        if (linkedGoneAt == 0 && linkedApplication->GetProcessId() == 0)
            linkedGoneAt = now;
        if (now == 7900)
            unlinkedAliveAt7900 = !Reaped(unlinked) && ProcessState(unlinked) != 'Z';
    });
    EXPECT_EQ(m_clock.Now(), 8000u);
    // Released by the unload soon after it ended, long before anything was killed.
    EXPECT_GT(linkedGoneAt, 3000u);
    EXPECT_LE(linkedGoneAt, 3300u);
    EXPECT_TRUE(unlinkedAliveAt7900);
    EXPECT_TRUE(Reaped(unlinked));
    for (int id : {3, 4}) {
        EXPECT_FALSE(m_manager->FindApplication(id)->IsRunning());
        EXPECT_EQ(m_manager->FindApplication(id)->GetLink(), nullptr);
    }
}

TEST_F(AppManagerTest, UnloadEndsOnceTheLastProgramHasEnded)
{
    LoadApplications({{3, {}, true}, {4, {}, false}});
    m_manager->StartApplications();
    const cvnHost::WindowHandle window = AwaitWindow(u"APP3");
    ASSERT_NE(window, 0u);
    const uint32_t pid = Pid(3);
    UnloadStepping([&](uint64_t now) {
        if (now == 3000) {
            ASSERT_TRUE(cvnHost::PostMessage(window, cvnHost::RegisterWindowMessage(u"cvnHostPeerQuit"), 0, 0));
            ASSERT_TRUE(Eventually([&] { return ProcessState(pid) == 'Z' || Reaped(pid); }));
        }
    });
    // The step in which it ended, not the 8000 ms.
    EXPECT_EQ(m_clock.Now(), 3100u);
    EXPECT_TRUE(Logged(3, "16 0 0"));  // unlinked: asked by window message too
    EXPECT_TRUE(Reaped(pid));
    EXPECT_FALSE(m_manager->FindApplication(3)->IsRunning());
}

TEST_F(AppManagerTest, UnloadWithNothingRunningReturnsAtOnce)
{
    LoadApplications({{3, {}, true}, {4, {}, false}});
    auto unload = std::async(std::launch::async, [&] { m_manager->UnloadApplications(); });
    ASSERT_EQ(unload.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(m_clock.Entered(), 0u);
    Expect(*m_recorder, CVN_SHELL_MSG_CLOSE_APPLICATION);
}

}  // namespace
