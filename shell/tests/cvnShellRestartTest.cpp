// The restart task with the host layer's peer program and the application's real shell link as
// the device's applications, its clean-up under a test root, and the controller's power-off
// and restart sequences over the real IPC channel, all waits on a stepped clock.
#include "cvnCRestartApplicationTask.h"
#include "cvnCShell.h"

#include "cvnCIpcClient.h"
#include "cvnCShellApplication.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostFile.h"
#include "cvnHostHardware.h"
#include "cvnHostProgram.h"
#include "cvnHostShared.h"
#include "cvnIpcSupport.h"
#include "cvnShellIpcTesting.h"
#include "cvnShellMsgs.h"
#include "testing/cvnCTestShellClock.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostWindowTesting.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using cvnHostTesting::Eventually;
using cvnShellIpcTesting::UnlinkIpc;
namespace fs = std::filesystem;

constexpr cvn_ipc_addr_t kTestClient = cvnIpcMakeAddr(1, 64);

// Ended: gone, or a zombie its parent has not reaped yet.
bool Ended(uint32_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z' || line[close + 2] == 'X';
}

// Keeps the codes that reach an endpoint; answers message 32 with 33 when told to.
class Listener : public cvnBCIpcConsumer {
public:
    explicit Listener(cvnCIpcClient* answerFrom = nullptr) : m_answerFrom(answerFrom) {}
    void OnIpcMessage(cvn_ipc_addr_t, uint32_t code, uint32_t, const void*) override
    {
        if (code >= CVN_IPC_MSG_REQUEST)
            return;
        {
            std::lock_guard lock(m_lock);
            m_codes.push_back(code);
        }
        if (code == CVN_SHELL_MSG_QUERY_ACCEPT_B && m_answerFrom)
            m_answerFrom->SendAcceptedB(cvnCShell::kShellAddress);
    }
    void OnIpcRequest(cvn_ipc_addr_t, int) override {}
    int Count(uint32_t code)
    {
        std::lock_guard lock(m_lock);
        return static_cast<int>(std::count(m_codes.begin(), m_codes.end(), code));
    }

private:
    cvnCIpcClient* m_answerFrom;
    std::mutex m_lock;
    std::vector<uint32_t> m_codes;
};

// What the shell's tests on a device root share: the IPC name prefix, the peers as the device's
// applications (1 a logging window, 2 a window that never dispatches, 3 the application's
// real shell link), the stepped clock.
class ShellPeersTest : public cvnHostTesting::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        static std::atomic<int> serial{0};
        m_prefix = "cvnShellRst" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + "_";
        cvnIpcSetNamePrefix(cvnHost::ToUtf16(m_prefix));
        UnlinkIpc();
        cvnHost::ClearDeviceRequests();
        fs::create_directories(Host("HDD/APP"));
        fs::copy_file(CVN_HOST_PEER, Host("HDD/APP/peer"));
        fs::copy_file(CVN_SHELL_APP_PEER, Host("HDD/APP/navigation"));
    }
    void TearDown() override
    {
        m_client.UnregisterAllConsumers();
        m_client.Disconnect();
        cvnHost::SetSdCardFolder(u"");
        cvnHost::SetDeviceRequestSink(nullptr);
        UnlinkIpc();
        cvnIpcSetNamePrefix(u"");
        cvnHost::ClearDeviceRequests();
        WindowTest::TearDown();
    }
    void WriteDeviceFiles(const std::vector<int>& marked)
    {
        std::string info = "<?xml version=\"1.0\"?>\n<CorvanaGPS>\n  <ModelName>Ventrix?A1</ModelName>\n  <ID>7</ID>\n"
                           "  <FirmwarePackage><Version><Major>1</Major><Minor>5</Minor><Internal>0</Internal>"
                           "<Build>0</Build></Version></FirmwarePackage>\n";
        for (int id : {1, 2, 3}) {
            info += "  <Application ID=\"" + std::to_string(id) + "\"><FileName>" +
                    (id == 3 ? "navigation.exe" : "peer.exe") +
                    "</FileName><Path>\\HDD\\APP</Path><Version><Major>1</Major><Minor>5</Minor>"
                    "<Internal>0</Internal><Build>0</Build></Version></Application>\n";
        }
        info += "</CorvanaGPS>\n";
        std::string startUp = "<StartUp>\n";
        for (int id : marked) {
            startUp += "  <Application ID=\"" + std::to_string(id) + "\"><CommandLine>";
            for (const std::string& arg : Arguments(id))
                startUp += "<arg>" + arg + "</arg>";
            startUp += "</CommandLine></Application>\n";
        }
        startUp += "</StartUp>\n";
        WriteHost("HDD/App/Info.xml", info);
        WriteHost("HDD/App/cvnShell/StartUp.xml", startUp);
    }
    std::vector<std::string> Arguments(int id) const
    {
        if (id == 1)
            return {"window", root_, "APP1", Host("app1.log"), "1", "1"};
        if (id == 2)
            return {"window-hang", root_, "APP2"};
        if (m_navigationRestartFlags.empty())
            return {m_prefix, Host("navigation.log")};
        return {m_prefix, Host("navigation.log"), m_navigationRestartFlags, Host("restart.marker")};
    }
    // The arguments of an application the start-up file does not mark.
    void GiveArguments(cvnCAppManager& manager, int id) const
    {
        cvnCAppManager::ApplicationPtr app = manager.FindApplication(id);
        ASSERT_TRUE(app);
        app->ClearArguments();
        for (const std::string& arg : Arguments(id))
            app->AddArgument(QString::fromStdString(arg));
    }
    // Steps the clock by 100 ms every tenth poll while a thread waits on it, until the
    // condition holds: a process that ends by itself has real time to do so. With mayStep,
    // the clock moves only once it holds: a slow machine then never runs a wait out.
    bool StepUntil(const std::function<bool()>& condition, const std::function<bool()>& mayStep = {})
    {
        int polls = 0;
        return Eventually([&] {
            QCoreApplication::processEvents();
            if (condition())
                return true;
            if (++polls % 10 == 0 && m_clock.Blocked() > 0 && (!mayStep || mayStep()))
                m_clock.Advance(100);
            return false;
        }, std::chrono::seconds(60));
    }
    int Requests(uint32_t state)
    {
        int n = 0;
        for (const cvnHost::DeviceRequest& request : cvnHost::DeviceRequests())
            n += request.kind == cvnHost::DeviceRequest::Kind::PowerState && request.power.state == state;
        return n;
    }

    std::string m_prefix;
    // Set: the application's link asks once for its restart with these clean-up flags.
    std::string m_navigationRestartFlags;
    cvnCTestShellClock m_clock;
    cvnCIpcClient m_client;
};

// ---- The restart task ----------------------------------------------------------------------

class RestartTaskTest : public ShellPeersTest {
protected:
    void SetUp() override
    {
        ShellPeersTest::SetUp();
        WriteDeviceFiles({1, 2, 3});
        ASSERT_TRUE(m_shellIpc.Connect(cvnCShell::kShellClientValue, cvnCShell::kShellAddress));
        m_manager = new cvnCAppManager(&m_shellIpc, m_clock);
        m_manager->AddRef();
        m_shellIpc.RegisterConsumer(CVN_SHELL_MSG_GET_UNIT_INFO, m_manager);
        ASSERT_TRUE(m_manager->LoadDeviceInfo(QStringLiteral("\\HDD\\App\\Info.xml")));
        ASSERT_TRUE(m_manager->LoadStartUp(QStringLiteral("\\HDD\\App\\cvnShell\\StartUp.xml")));
        ASSERT_TRUE(m_client.Connect(1000, kTestClient));
        m_client.RegisterConsumer(CVN_SHELL_MSG_CLOSE_APPLICATION, m_listener.Get());
    }
    void TearDown() override
    {
        for (int i = 0; i < m_manager->ApplicationCount(); ++i)
            m_manager->ApplicationAt(i)->Kill();
        m_shellIpc.UnregisterAllConsumers();
        m_shellIpc.Disconnect();
        m_manager->Release();
        ShellPeersTest::TearDown();
    }
    uint32_t StartApp(int id)
    {
        cvnCAppManager::ApplicationPtr app = m_manager->FindApplication(id);
        EXPECT_TRUE(app && app->Start(true) && app->IsRunning());
        return app ? app->GetProcessId() : 0;
    }
    uint32_t Pid(int id)
    {
        cvnCAppManager::ApplicationPtr app = m_manager->FindApplication(id);
        return app && app->IsRunning() ? app->GetProcessId() : 0;
    }
    // Runs the task; the outcome ("completed" or the failure code) and the clock's time then.
    struct Outcome {
        std::string result;
        uint64_t at = 0;
    };
    Outcome Run(uint applicationId, uint32_t processId, cvn_ipc_addr_t requester, unsigned long flags,
                const std::function<bool()>& mayStep = {})
    {
        cvnCRestartApplicationTask task(applicationId, processId, requester, flags, m_manager);
        task.SetClock(&m_clock);
        Outcome outcome;
        std::mutex lock;
        std::optional<std::string> result;
        QObject::connect(&task, &cvnCRestartApplicationTask::Completed, &task, [&] {
            std::lock_guard held(lock);
            result = "completed";
            outcome.at = m_clock.Now();
        }, Qt::DirectConnection);
        QObject::connect(&task, &cvnCRestartApplicationTask::Failed, &task, [&](int code) {
            std::lock_guard held(lock);
            result = std::to_string(code);
            outcome.at = m_clock.Now();
        }, Qt::DirectConnection);
        const uint64_t start = m_clock.Now();
        task.start();
        EXPECT_TRUE(StepUntil([&] {
            std::lock_guard held(lock);
            return result.has_value();
        }, mayStep));
        task.wait();
        outcome.result = result.value_or("none");
        outcome.at -= start;
        return outcome;
    }

    cvnCIpcClient m_shellIpc;
    cvnCAppManager* m_manager = nullptr;
    cvnTRefPtr<Listener> m_listener{new Listener};
};

TEST_F(RestartTaskTest, StopsTheProcessByLinkWindowOrForceCleansAndStartsAgain)
{
    WriteHost("HDD/Tracks/t.gpx", "x");
    struct Row {
        const char* name;
        int record;         // the record whose process is named; 0: a program without record
        uint applicationId; // the request's first value
        bool zeroAddress;
        const char* result;
        bool forced;        // ended only at 8000 ms
        int startedAgain;   // the ID running afterwards with a new process; 0 none
        bool cleaned;
    };
    const Row rows[] = {
        {"address 0", 1, 1, true, "-2", false, 0, false},
        {"linked application closing on 35", 3, 0, false, "completed", false, 3, true},
        {"unlinked window ignoring WM_CLOSE", 2, 0, false, "completed", true, 2, true},
        {"program without record", 0, 1, false, "completed", true, 1, true},
        {"no such program, ID 0", -1, 0, false, "completed", false, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteHost("HDD/Tracks/t.gpx", "x");
        std::unique_ptr<cvnHostTesting::PeerProcess> stray;
        uint32_t pid = 0;
        cvn_ipc_addr_t requester = kTestClient;
        if (row.record > 0) {
            pid = StartApp(row.record);
            if (row.record == 3) {
                // Linked, and past its subscriptions: it asks for the unit information
                // before it subscribes to the close message.
                ASSERT_TRUE(Eventually([&] {
                    cvnCAppManager::ApplicationPtr app = m_manager->FindApplication(3);
                    const std::vector<std::string> lines = LogLines("navigation.log");
                    return app->GetLinkAddress() != 0 && std::find(lines.begin(), lines.end(), "connected") != lines.end();
                }));
                requester = m_manager->FindApplication(3)->GetLinkAddress();
            }
        } else if (row.record == 0) {
            stray = std::make_unique<cvnHostTesting::PeerProcess>(CVN_HOST_PEER,
                                                                  std::vector<std::string>{"window-hang", root_, "STRAY"});
            pid = static_cast<uint32_t>(stray->Pid());
            ASSERT_NE(AwaitWindow(u"STRAY"), 0u);
        } else {
            pid = 0x3FFFFFF0;  // no such process
        }
        if (row.zeroAddress)
            requester = 0;
        const int closesBefore = m_listener->Count(CVN_SHELL_MSG_CLOSE_APPLICATION);

        // A process that closes by itself is given all the real time it needs: the task's
        // clock moves only once it has ended.
        std::function<bool()> mayStep;
        if (!row.forced && !row.zeroAddress && row.record > 0)
            mayStep = [pid] { return Ended(pid); };
        const Outcome outcome = Run(row.applicationId, pid, requester, cvnCRestartApplicationTask::kCleanClearDevice, mayStep);
        EXPECT_EQ(outcome.result, row.result);
        if (row.zeroAddress) {
            EXPECT_FALSE(Ended(pid)) << "nothing is closed";
            EXPECT_EQ(m_listener->Count(CVN_SHELL_MSG_CLOSE_APPLICATION), closesBefore);
        } else if (pid != 0x3FFFFFF0) {
            EXPECT_TRUE(Eventually([&] { return Ended(pid); }));
            if (row.forced) {
                EXPECT_GE(outcome.at, 8000u);
            } else {
                EXPECT_LT(outcome.at, 8000u);
            }
        }
        if (requester == kTestClient) {
            EXPECT_TRUE(Eventually([&] { return m_listener->Count(CVN_SHELL_MSG_CLOSE_APPLICATION) > closesBefore; }));
        }
        if (row.record == 3) {
            const std::vector<std::string> lines = LogLines("navigation.log");
            EXPECT_NE(std::find(lines.begin(), lines.end(), "ended"), lines.end()) << "closed itself, not killed";
        }
        for (int id = 1; id <= 3; ++id) {
            if (id == row.startedAgain) {
                EXPECT_TRUE(Pid(id) != 0 && Pid(id) != pid) << "ID " << id;
            } else if (id != row.record || row.zeroAddress) {
                EXPECT_TRUE(Pid(id) == 0 || Pid(id) == pid) << "ID " << id << " started";
            }
        }
        EXPECT_EQ(ExistsHost("HDD/Tracks/t.gpx"), !row.cleaned);
        for (int i = 0; i < m_manager->ApplicationCount(); ++i)
            m_manager->ApplicationAt(i)->Kill();
        fs::remove(Host("navigation.log"));
    }
}

// ---- The clean-up ------------------------------------------------------------------------------

// Records each list given to DeleteFiles, as device paths written "HDD/APP/x", and the
// language reset.
class RecordingTask : public cvnCRestartApplicationTask {
public:
    explicit RecordingTask(unsigned long flags) : cvnCRestartApplicationTask(0, 0, 1, flags, nullptr)
    {
        SetLanguageReset([this] { m_calls.push_back("language"); });
    }
    void DeleteFiles(const QStringList& paths) override
    {
        std::string call;
        for (const QString& path : paths) {
            // Device paths only: a host path would name the test's root folder.
            EXPECT_TRUE(path.startsWith(QLatin1Char('\\'))) << path.toStdString();
            call += (call.empty() ? "" : " ") + path.mid(1).replace(QLatin1Char('\\'), QLatin1Char('/')).toStdString();
        }
        m_calls.push_back(call);
        cvnCRestartApplicationTask::DeleteFiles(paths);
    }
    std::vector<std::string> m_calls;
};

class CleanupTest : public cvnHostTesting::DeviceRootTest {
protected:
    void TearDown() override
    {
        cvnHost::SetSdCardFolder(u"");
        DeviceRootTest::TearDown();
    }
    void Card()
    {
        fs::create_directories(Host("Storage Card"));
        cvnHost::SetSdCardFolder(u"\\Storage Card");
    }
    std::vector<std::string> Clean(unsigned long flags)
    {
        RecordingTask task(flags);
        task.RunCleanup();
        return task.m_calls;
    }
};

TEST_F(CleanupTest, FlagsRunTheirStepsInTheOrderDefaultsDeviceCard)
{
    WriteHost("HDD/APP/Setting.XML", "s");
    WriteHost("HDD/APP/Setting.XML.bak", "b");
    WriteHost("HDD/Tracks/t.gpx", "t");
    WriteHost("HDD/Media/m.jpg", "m");
    Card();
    WriteHost("Storage Card/Routes/r.gpx", "r");
    EXPECT_EQ(Clean(0xE), (std::vector<std::string>{"HDD/APP/Setting.XML HDD/APP/Setting.XML.bak", "language",
                                                    "HDD/Tracks/t.gpx HDD/Media/m.jpg", "Storage Card/Routes/r.gpx"}));
    for (const char* gone : {"HDD/APP/Setting.XML", "HDD/APP/Setting.XML.bak", "HDD/Tracks", "HDD/Media",
                             "Storage Card/Routes"})
        EXPECT_FALSE(ExistsHost(gone)) << gone;
    EXPECT_TRUE(ExistsHost("Storage Card"));
}

TEST_F(CleanupTest, UnsetFlagsAndAMissingCardTouchNothing)
{
    WriteHost("HDD/APP/Setting.XML", "s");
    WriteHost("HDD/Tracks/t.gpx", "t");
    for (unsigned long flags : {0x0ul, 0x1ul, 0x10ul, 0x4ul}) {
        SCOPED_TRACE(flags);
        EXPECT_TRUE(Clean(flags).empty());
        EXPECT_TRUE(ExistsHost("HDD/APP/Setting.XML"));
        EXPECT_TRUE(ExistsHost("HDD/Tracks/t.gpx"));
    }
}

TEST_F(CleanupTest, OnlyTheBackupSettingsFileIsDeletedWhenTheOtherIsMissing)
{
    WriteHost("HDD/APP/Setting.XML.bak", "b");
    WriteHost("HDD/APP/Other.XML", "o");
    EXPECT_EQ(Clean(0x8), (std::vector<std::string>{"HDD/APP/Setting.XML.bak", "language"}));
    EXPECT_FALSE(ExistsHost("HDD/APP/Setting.XML.bak"));
    EXPECT_TRUE(ExistsHost("HDD/APP/Other.XML"));
}

TEST_F(CleanupTest, ClearingEmptiesTheSevenFoldersOnlyAndNeverFollowsALink)
{
    // Read-only file and a subfolder with files: all gone, "Tracks" too.
    WriteHost("HDD/Tracks/ro.gpx", "r");
    fs::permissions(Host("HDD/Tracks/ro.gpx"), fs::perms::owner_read | fs::perms::group_read);
    WriteHost("HDD/Tracks/2026/a.gpx", "a");
    WriteHost("HDD/Tracks/2026/deep/b.gpx", "b");
    // A hidden file keeps its folders.
    WriteHost("HDD/Routes/sub/.keep", "k");
    WriteHost("HDD/Routes/sub/r.gpx", "r");
    WriteHost("HDD/Routes/x.gpx", "x");
    // Beside the seven folders.
    WriteHost("HDD/APP/Setting.XML", "s");
    WriteHost("HDD/Other/o.txt", "o");
    WriteHost("HDD/top.txt", "t");
    // Links inside to a file and a folder outside: the links go, their targets stay.
    WriteHost("outside/secret.txt", "s");
    WriteHost("outside/dir/inner.txt", "i");
    fs::create_directories(Host("HDD/Waypoints"));
    fs::create_symlink(Host("outside/secret.txt"), Host("HDD/Waypoints/link.txt"));
    fs::create_directory_symlink(Host("outside/dir"), Host("HDD/Waypoints/dirlink"));
    // A user folder that is itself a link is not entered.
    fs::create_directory_symlink(Host("outside/dir"), Host("HDD/USR"));

    Clean(0x2);
    for (const char* gone : {"HDD/Tracks", "HDD/Routes/x.gpx", "HDD/Routes/sub/r.gpx", "HDD/Waypoints"})
        EXPECT_FALSE(ExistsHost(gone)) << gone;
    for (const char* kept : {"HDD/Routes/sub/.keep", "HDD/APP/Setting.XML", "HDD/Other/o.txt", "HDD/top.txt",
                             "outside/secret.txt", "outside/dir/inner.txt", "HDD/USR"})
        EXPECT_TRUE(ExistsHost(kept)) << kept;
    EXPECT_EQ(ReadHost("outside/secret.txt"), "s");
}

// The clean-up reaches the disk through the device's own rules: user folders are found whatever
// the case of their names, a file that a handle holds stays (and so do the folders above it),
// system entries stay, and a link is only ever removed itself, even one that stays inside the
// root: nothing beside the seven folders changes.
TEST_F(CleanupTest, ClearingKeepsTheDevicesRulesAndStaysInsideTheSevenFolders)
{
    WriteHost("HDD/TRACKS/t.gpx", "t");
    WriteHost("HDD/media/Sub/m.jpg", "m");
    WriteHost("HDD/Routes/open.gpx", "o");
    WriteHost("HDD/Routes/done.gpx", "d");
    WriteHost("HDD/Geocaches/Sub/c.gpx", "c");
    ASSERT_EQ(::mkfifo(Host("HDD/Geocaches/Sub/pipe").c_str(), 0600), 0);
    // Links that stay inside the root: a user folder onto the settings' folder, and a file onto
    // a read-only file beside the user folders.
    WriteHost("HDD/APP/Setting.XML", "s");
    fs::create_directory_symlink(Host("HDD/APP"), Host("HDD/Corvana"));
    WriteHost("HDD/keep.txt", "k");
    fs::permissions(Host("HDD/keep.txt"), fs::perms::owner_read);
    fs::create_directories(Host("HDD/Waypoints"));
    fs::create_symlink(Host("HDD/keep.txt"), Host("HDD/Waypoints/alias.txt"));
    Card();
    WriteHost("Storage Card/ROUTES/r.gpx", "r");

    const cvnHost::Ref<cvnHost::File> held = cvnHost::OpenFile(
        u"\\HDD\\Routes\\open.gpx", cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    ASSERT_TRUE(held);
    Clean(0x6);
    for (const char* gone : {"HDD/TRACKS", "HDD/media", "HDD/Routes/done.gpx", "HDD/Geocaches/Sub/c.gpx",
                             "HDD/Waypoints", "Storage Card/ROUTES"})
        EXPECT_FALSE(ExistsHost(gone)) << gone;
    for (const char* kept : {"HDD/Routes/open.gpx", "HDD/Geocaches/Sub/pipe", "HDD/APP/Setting.XML", "HDD/Corvana",
                             "HDD/keep.txt"})
        EXPECT_TRUE(ExistsHost(kept)) << kept;
    EXPECT_EQ(fs::status(Host("HDD/keep.txt")).permissions() & fs::perms::owner_write, fs::perms::none)
        << "a link's target is never made writable";
}

// ---- The controller's sequences ------------------------------------------------------------------

class ShellSequencesTest : public ShellPeersTest, protected cvnShellIpcTesting::ShellAppObject {
protected:
    void SetUp() override
    {
        ShellPeersTest::SetUp();
        CreateShellApp();
        ::setenv(cvnHost::kDeviceSerialVariable, "015112345678", 1);
        cvnHost::ResetSimulatedDevice();
        cvnCShell::SetShellClockForTest(&m_clock);
        cvnCShell::AllowNewInstanceForTest();
    }
    void TearDown() override
    {
        if (m_shell) {
            if (cvnCAppManager* manager = m_shell->AppManager())
                for (int i = 0; i < manager->ApplicationCount(); ++i)
                    manager->ApplicationAt(i)->Kill();
            cvnCShell::Destroy();
            cvnCShell::AllowNewInstanceForTest();
        }
        cvnCShell::SetShellClockForTest(nullptr);
        cvnHost::SetKernelControlFails(0x01010210, false);
        m_app.reset();
        ::unsetenv(cvnHost::kDeviceSerialVariable);
        cvnHost::ResetSimulatedDevice();
        ShellPeersTest::TearDown();
    }
    void StartShell(const std::vector<int>& marked)
    {
        WriteDeviceFiles(marked);
        m_shell = cvnCShell::instance();
        m_shell->start();
        ASSERT_TRUE(StepUntil([&] { return !m_shell->HasInitTask() && !m_shell->HasStartTask(); }));
        ASSERT_TRUE(m_client.Connect(1000, kTestClient));
    }
    bool Running(int id)
    {
        cvnCAppManager::ApplicationPtr app = m_shell->AppManager()->FindApplication(id);
        return app && app->IsRunning();
    }
    // Runs the event loop until the controller quits it; the clock stepped meanwhile when told.
    // The loop's result: 0 once quit, 99 when it never was.
    int RunUntilQuit(bool stepClock)
    {
        QTimer stepper;
        QObject::connect(&stepper, &QTimer::timeout, [&] {
            if (stepClock && (m_clock.Blocked() > 0 || m_clock.TimerActive()))
                m_clock.Advance(100);
        });
        stepper.start(20);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(60000);
        return QCoreApplication::exec();
    }
    void Send(uint32_t code, const void* payload, uint32_t length)
    {
        ASSERT_TRUE(m_client.SendMessage(cvnCShell::kShellAddress, code, payload, length));
    }

    cvnCShell* m_shell = nullptr;
};

TEST_F(ShellSequencesTest, PowerOffUnloadsThenSwitchesOffAndEndsTheLoop)
{
    struct Row {
        const char* name;
        bool listener;        // a client answers 32 with 33; the clock then stands still
        bool failingPrelude;  // the platform's preparation call fails
        std::vector<int> marked;
    };
    const Row rows[] = {{"no listener: the acceptor's time-out", false, false, {1}},
                        {"a listener answering 33", true, false, {}},
                        {"failing prelude", false, true, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (&row != &rows[0]) {
            TearDown();
            SetUp();
        }
        StartShell(row.marked);
        if (!row.marked.empty()) {
            ASSERT_TRUE(Running(1));
        }
        cvnTRefPtr<Listener> listener{new Listener(&m_client)};
        if (row.listener)
            m_client.RegisterConsumer(CVN_SHELL_MSG_QUERY_ACCEPT_B, listener.Get());
        cvnHost::SetKernelControlFails(0x01010210, row.failingPrelude);
        std::optional<uint64_t> offAt;
        bool unloadedFirst = false;
        cvnHost::SetDeviceRequestSink([&](const cvnHost::DeviceRequest& request) {
            if (request.kind == cvnHost::DeviceRequest::Kind::PowerState && !offAt) {
                offAt = m_clock.Now();
                unloadedFirst = !Running(1);
            }
        });
        const uint64_t start = m_clock.Now();
        Send(CVN_SHELL_MSG_POWER_OFF, nullptr, 0);
        EXPECT_EQ(RunUntilQuit(!row.listener), 0) << "the loop ends";
        cvnHost::SetDeviceRequestSink(nullptr);
        if (row.failingPrelude) {
            EXPECT_EQ(Requests(0x00020000), 0) << "no off state";
        } else {
            EXPECT_EQ(Requests(0x00020000), 1);
            ASSERT_TRUE(offAt.has_value());
            EXPECT_TRUE(unloadedFirst) << "the application ended before the off state";
            if (!row.listener) {
                EXPECT_GE(*offAt - start, 8000u);
            }
        }
        if (!row.marked.empty()) {
            EXPECT_FALSE(Running(1));
        }
    }
}

TEST_F(ShellSequencesTest, AnUnloadFailureSwitchesOffAsASuccessDoes)
{
    StartShell({});
    QTimer::singleShot(0, [&] { m_shell->ActualPowerOffError(-4); });
    EXPECT_EQ(RunUntilQuit(false), 0);
    EXPECT_EQ(Requests(0x00020000), 1);
}

TEST_F(ShellSequencesTest, RestartRequestsActOnlyForTheProcessTheKernelNamesAsSender)
{
    WriteHost("HDD/Tracks/t.gpx", "t");
    StartShell({1});
    GiveArguments(*m_shell->AppManager(), 2);
    const uint32_t app1 = m_shell->AppManager()->FindApplication(1)->GetProcessId();
    const auto clear = std::to_string(cvnCRestartApplicationTask::kCleanClearDevice);

    // This process announces the application's process as its own and asks for its restart
    // with the device cleared, once for its own address and once for address 0 (a reset).
    cvnClientInfo_t claim;
    claim.clientNumber = 1000;
    claim.processId = app1;
    claim.address = kTestClient;
    Send(CVN_SHELL_MSG_GET_UNIT_INFO, &claim, sizeof claim);
    auto request = [&](uint32_t appId, uint32_t pid, cvn_ipc_addr_t requester) {
        cvnRestartRequest_t r;
        r.applicationId = appId;
        r.processId = pid;
        r.requester = requester;
        r.cleanupFlags = cvnCRestartApplicationTask::kCleanClearDevice;
        Send(CVN_SHELL_MSG_RESTART_APPLICATION, &r, sizeof r);
    };
    request(0, app1, kTestClient);
    request(0, app1, 0);
    Send(CVN_SHELL_MSG_RESTART_APPLICATION, nullptr, 0);
    // Impostors in processes of their own: each names the application's process, for its own
    // address and for address 0.
    for (const char* requester : {"0x01000100", "0"}) {
        cvnHostTesting::PeerProcess impostor(
            CVN_SHELL_REQUEST_PEER, {m_prefix, "0x01000100", "0", requester, clear, std::to_string(app1), "leave"});
        ASSERT_EQ(impostor.Wait(), 0);
    }

    // Its own process: ended after the wait, then ID 2 started. The
    // requests before it were handled first, and none of them started anything.
    cvnHostTesting::PeerProcess own(CVN_SHELL_REQUEST_PEER,
                                    {m_prefix, "0x01000080", "2", "0x01000080", "0", "0", "stay"});
    const uint32_t ownPid = static_cast<uint32_t>(own.Pid());
    ASSERT_TRUE(StepUntil([&] { return m_shell->HasRestartTask(); }));
    EXPECT_TRUE(StepUntil([&] { return !m_shell->HasRestartTask(); }));
    EXPECT_TRUE(Ended(ownPid));
    EXPECT_TRUE(Running(2));
    EXPECT_FALSE(Ended(app1)) << "another program's process stays";
    EXPECT_TRUE(ExistsHost("HDD/Tracks/t.gpx")) << "the device was not cleared";
    EXPECT_EQ(Requests(cvnHost::kPowerStateReset), 0);

    // Address 0 from its own process: the task fails and the device is reset (recorded).
    cvnHostTesting::PeerProcess resetter(CVN_SHELL_REQUEST_PEER,
                                         {m_prefix, "0x01000080", "1", "0", "0", "0", "stay"});
    EXPECT_TRUE(StepUntil([&] { return Requests(cvnHost::kPowerStateReset) == 1; }));
    EXPECT_TRUE(StepUntil([&] { return !m_shell->HasRestartTask(); }));
    EXPECT_FALSE(Ended(app1));
}

TEST_F(ShellSequencesTest, SavedLanguageAtStartMessage29AndTheFactoryDefaultsRestart)
{
    fs::create_directories(Host("HDD/APP/cvnShell"));
    for (const char* qm : {"cvnshell_kr.qm", "cvnshell_jp.qm"})
        fs::copy_file(std::string(CVN_SHELL_LANG_QM) + "/" + qm, Host(std::string("HDD/APP/cvnShell/") + qm));
    WriteHost("HDD/APP/cvnShell/shell_lang.dat", "cvnshell_jp.qm");
    WriteHost("HDD/APP/Setting.XML", "s");
    StartShell({});
    EXPECT_TRUE(m_shell->HasTranslator());
    EXPECT_EQ(QCoreApplication::translate("LowBatteryPopUp", "Low Battery"), QStringLiteral("[jp] Low Battery"));

    auto language = [&](const std::string& name) {
        char field[128] = {};
        std::memcpy(field, name.data(), std::min(name.size(), sizeof field));
        Send(CVN_SHELL_MSG_SET_LANGUAGE, field, sizeof field);
    };
    language("../cvnShell/cvnshell_kr.qm");
    language("cvnshell_kr.qm");
    EXPECT_TRUE(StepUntil([&] { return m_shell->Language() == QStringLiteral("cvnshell_kr.qm"); }))
        << m_shell->Language().toStdString();
    EXPECT_EQ(ReadHost("HDD/APP/cvnShell/shell_lang.dat"), "cvnshell_kr.qm");

    // The factory defaults of a restart, asked for by a client's own process, reset the
    // language in the GUI thread.
    cvnHostTesting::PeerProcess own(
        CVN_SHELL_REQUEST_PEER, {m_prefix, "0x01000080", "0", "0x01000080",
                                 std::to_string(cvnCRestartApplicationTask::kCleanFactoryDefaults), "0", "stay"});
    const uint32_t ownPid = static_cast<uint32_t>(own.Pid());
    EXPECT_TRUE(StepUntil([&] { return !m_shell->HasTranslator() && m_shell->Language().isEmpty(); }));
    EXPECT_FALSE(ExistsHost("HDD/APP/cvnShell/shell_lang.dat"));
    EXPECT_FALSE(ExistsHost("HDD/APP/Setting.XML"));
    EXPECT_TRUE(StepUntil([&] { return Ended(ownPid); }));
    EXPECT_EQ(QCoreApplication::translate("LowBatteryPopUp", "Low Battery"), QStringLiteral("Low Battery"));
}

TEST_F(ShellSequencesTest, TheApplicationsOwnRestartRequestClosesCleansAndStartsIt)
{
    WriteHost("HDD/Tracks/t.gpx", "t");
    WriteHost("HDD/Corvana/c.dat", "c");
    m_navigationRestartFlags = "2";
    StartShell({3});
    auto count = [&](const std::string& line) {
        const std::vector<std::string> lines = LogLines("navigation.log");
        return std::count(lines.begin(), lines.end(), line);
    };
    ASSERT_TRUE(StepUntil([&] { return count("restart 2") == 1; })) << ReadHost("navigation.log");
    const uint32_t first = m_shell->AppManager()->FindApplication(3)->GetProcessId();
    // Closed through its link (it logs its own end), cleaned, and started again; the clock
    // moves only once it has ended, so that a slow machine never runs the close wait out.
    EXPECT_TRUE(StepUntil([&] { return count("connected") == 2 && Running(3); }, [first] { return Ended(first); }))
        << ReadHost("navigation.log");
    EXPECT_EQ(count("ended"), 1);
    EXPECT_TRUE(StepUntil([&] { return !m_shell->HasRestartTask(); }));
    EXPECT_FALSE(ExistsHost("HDD/Tracks"));
    EXPECT_FALSE(ExistsHost("HDD/Corvana"));
    EXPECT_EQ(count("restart 2"), 1);
    EXPECT_EQ(Requests(cvnHost::kPowerStateReset), 0);
}

}  // namespace
