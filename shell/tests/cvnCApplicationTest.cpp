// Application records: versions, paths, starting, closing and killing real programs (the
// host layer's peer program, installed below the device root).
#include "cvnCApplication.h"
#include "cvnFileVersion.h"

#include "cvnHostWindows.h"
#include "testing/cvnHostWindowTesting.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

namespace {

using cvnHostTesting::Eventually;

TEST(FileVersion, ParsesAsScanfReadsIntegers)
{
    const struct {
        const char* text;
        cvnFileVersion_t version;
    } cases[] = {
        {"1.2.3.4", {1, 2, 3, 4}},
        {"2.0", {2, 0, 0, 0}},
        {"1.010.0.0x1F", {1, 8, 0, 31}},
        {"1.08.5.1", {1, 0, 0, 0}},  // the octal number ends before the 8, and so does the scan
        {" 3. 4.-5.+6", {3, 4, -5, 6}},
        {"7.x.1.1", {7, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"0X10.0xa.00.9\n", {16, 10, 0, 9}},
    };
    for (const auto& c : cases) {
        const cvnFileVersion_t parsed = cvnParseFileVersion(c.text);
        EXPECT_EQ(parsed, c.version) << c.text;
        int scanned[4] = {0, 0, 0, 0};
        std::sscanf(c.text, "%i.%i.%i.%i", &scanned[0], &scanned[1], &scanned[2], &scanned[3]);
        EXPECT_EQ(parsed, (cvnFileVersion_t{scanned[0], scanned[1], scanned[2], scanned[3]})) << c.text;
    }
}

class ApplicationTest : public cvnHostTesting::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        std::filesystem::create_directories(Host("HDD/APP"));
        std::filesystem::copy_file(CVN_HOST_PEER, Host("HDD/APP/peer"));
    }

    // A record for the peer program as a window of the class that logs to the file.
    std::unique_ptr<cvnCApplication> PeerWindow(const QString& className, const std::string& log)
    {
        auto app = std::make_unique<cvnCApplication>();
        app->SetPath(QStringLiteral("\\HDD\\APP"));
        app->SetFileName(QStringLiteral("peer.exe"));
        app->AddArgument(QStringLiteral("window"));
        app->AddArgument(QString::fromStdString(root_));
        app->AddArgument(className);
        app->AddArgument(QString::fromStdString(Host(log)));
        app->AddArgument(QStringLiteral("1"));
        app->AddArgument(QStringLiteral("1"));
        return app;
    }

    bool Logged(const std::string& log, const std::string& line) const
    {
        for (const std::string& logged : LogLines(log))
            if (logged == line)
                return true;
        return false;
    }

    // Posts a marker after what the shell posted: once it arrives, anything before it has.
    bool MarkerArrived(cvnHost::WindowHandle window, const std::string& log) const
    {
        if (!cvnHost::PostMessage(window, 0x0400, 7, 9))
            return false;
        return Eventually([&] { return Logged(log, "1024 7 9"); });
    }
};

TEST_F(ApplicationTest, FullPathJoinsFolderAndFile)
{
    const struct {
        const char* path;
        const char* file;
        const char* full;  // null: no path
    } cases[] = {
        {"\\HDD\\App", "A.exe", "\\HDD\\App\\A.exe"},
        {"\\HDD\\App\\", "A.exe", "\\HDD\\App\\A.exe"},
        {"/HDD/App/", "A.exe", "/HDD/App/A.exe"},
        {"", "A.exe", nullptr},
        {"\\HDD\\App", "", nullptr},
    };
    for (const auto& c : cases) {
        cvnCApplication app;
        app.SetPath(QString::fromLatin1(c.path));
        app.SetFileName(QString::fromLatin1(c.file));
        QString full = QStringLiteral("unchanged");
        EXPECT_EQ(app.GetFullPath(full), c.full != nullptr) << c.path;
        EXPECT_EQ(full, c.full ? QString::fromLatin1(c.full) : QStringLiteral("unchanged")) << c.path;
        if (!c.full) {
            EXPECT_FALSE(app.Start(true));
            EXPECT_FALSE(app.RefreshVersion());
        }
    }
}

TEST_F(ApplicationTest, VersionComesFromTheTextBesideTheProgram)
{
    cvnFileVersion_t version{9, 9, 9, 9};
    EXPECT_FALSE(cvnGetFileVersion(nullptr, &version));
    EXPECT_FALSE(cvnGetFileVersion(u"\\HDD\\APP\\peer.exe", nullptr));
    EXPECT_FALSE(cvnGetFileVersion(u"\\HDD\\APP\\peer.exe", &version));
    EXPECT_EQ(version, (cvnFileVersion_t{0, 0, 0, 0}));

    WriteHost("HDD/APP/peer.version", "1.2.3.4\n");
    EXPECT_TRUE(cvnGetFileVersion(u"\\hdd\\app\\PEER.EXE", &version));
    EXPECT_EQ(version, (cvnFileVersion_t{1, 2, 3, 4}));

    cvnCApplication app;
    app.SetPath(QStringLiteral("\\HDD\\APP"));
    app.SetFileName(QStringLiteral("peer.exe"));
    EXPECT_TRUE(app.RefreshVersion());
    EXPECT_FALSE(app.RefreshVersion());
    WriteHost("HDD/APP/peer.version", "1.2.3.5");
    EXPECT_TRUE(app.RefreshVersion());
    EXPECT_EQ(app.GetVersion(), (cvnFileVersion_t{1, 2, 3, 5}));
    EXPECT_FALSE(app.RefreshVersion());
    // A file without a version keeps the one the record has.
    std::filesystem::remove(Host("HDD/APP/peer.version"));
    EXPECT_FALSE(app.RefreshVersion());
    EXPECT_EQ(app.GetVersion(), (cvnFileVersion_t{1, 2, 3, 5}));
}

TEST_F(ApplicationTest, StartRunsMarkedOrForcedProgramsOnce)
{
    auto app = PeerWindow(QStringLiteral("PEER_A"), "a.log");
    EXPECT_TRUE(app->WaitForFinished(0));
    EXPECT_TRUE(app->Start(false));
    EXPECT_FALSE(app->IsRunning());
    EXPECT_EQ(app->GetProcessId(), 0u);

    EXPECT_TRUE(app->Start(true));
    EXPECT_TRUE(app->IsRunning());
    const uint32_t pid = app->GetProcessId();
    EXPECT_NE(pid, 0u);
    EXPECT_TRUE(app->Start(true));
    EXPECT_EQ(app->GetProcessId(), pid);
    ASSERT_NE(AwaitWindow(u"PEER_A"), 0u);
    EXPECT_EQ(cvnHost::WindowProcessId(cvnHost::FindWindow(u"PEER_A")), pid);
    EXPECT_FALSE(app->WaitForFinished(20));

    EXPECT_TRUE(app->Kill());
    EXPECT_FALSE(app->IsRunning());
    EXPECT_FALSE(app->Kill());

    // Marked for start, it starts without force, as a new process.
    app->SetAutoStart();
    EXPECT_TRUE(app->Start(false));
    EXPECT_TRUE(app->IsRunning());
    EXPECT_NE(app->GetProcessId(), pid);
}

TEST_F(ApplicationTest, ProgramThatCannotRunStillCountsAsStarted)
{
    cvnCApplication app;
    app.SetPath(QStringLiteral("\\HDD\\APP"));
    app.SetFileName(QStringLiteral("missing.exe"));
    EXPECT_TRUE(app.Start(true));
    EXPECT_FALSE(app.IsRunning());
    EXPECT_TRUE(app.WaitForFinished(0));
}

TEST_F(ApplicationTest, ProgramEndsAndIsReleased)
{
    auto app = PeerWindow(QStringLiteral("PEER_END"), "end.log");
    ASSERT_TRUE(app->Start(true));
    const cvnHost::WindowHandle window = AwaitWindow(u"PEER_END");
    ASSERT_NE(window, 0u);
    cvnHost::PostMessage(window, cvnHost::RegisterWindowMessage(u"cvnHostPeerQuit"), 0, 0);
    EXPECT_TRUE(app->WaitForFinished(20000));
    EXPECT_FALSE(app->IsRunning());
    cvnClientInfo_t link{1000, app->GetProcessId(), 0x01000020};
    ASSERT_TRUE(app->SetLink(&link));
    app->ReleaseProcess();
    EXPECT_EQ(app->GetLink(), nullptr);
    EXPECT_EQ(app->GetProcessId(), 0u);
}

TEST_F(ApplicationTest, CloseWindowsSparesTheHealthMonitorAndLinkedPrograms)
{
    auto peer = PeerWindow(QStringLiteral("PEER_PLAIN"), "plain.log");
    auto health = PeerWindow(QStringLiteral("VIGILO"), "vigilo.log");
    auto linked = PeerWindow(QStringLiteral("PEER_LINKED"), "linked.log");
    for (cvnCApplication* app : {peer.get(), health.get(), linked.get()})
        ASSERT_TRUE(app->Start(true));
    const cvnHost::WindowHandle plainWindow = AwaitWindow(u"PEER_PLAIN");
    const cvnHost::WindowHandle healthWindow = AwaitWindow(u"VIGILO");
    const cvnHost::WindowHandle linkedWindow = AwaitWindow(u"PEER_LINKED");
    ASSERT_NE(plainWindow, 0u);
    ASSERT_NE(healthWindow, 0u);
    ASSERT_NE(linkedWindow, 0u);

    cvnClientInfo_t link{1000, linked->GetProcessId(), 0x01000020};
    EXPECT_FALSE(linked->SetLink(nullptr));
    ASSERT_TRUE(linked->SetLink(&link));
    EXPECT_EQ(linked->GetLinkAddress(), 0x01000020u);

    for (cvnCApplication* app : {peer.get(), health.get(), linked.get()})
        app->CloseWindows();
    EXPECT_TRUE(Eventually([&] { return Logged("plain.log", "16 0 0"); }));
    ASSERT_TRUE(MarkerArrived(healthWindow, "vigilo.log"));
    ASSERT_TRUE(MarkerArrived(linkedWindow, "linked.log"));
    EXPECT_FALSE(Logged("vigilo.log", "16 0 0"));
    EXPECT_FALSE(Logged("linked.log", "16 0 0"));

    // Killing drops the link, so the next start is closed by window messages again.
    EXPECT_TRUE(linked->Kill());
    EXPECT_EQ(linked->GetLink(), nullptr);
    EXPECT_EQ(linked->GetLinkAddress(), 0u);
}

TEST_F(ApplicationTest, DestroyingARecordKillsItsProcess)
{
    auto app = PeerWindow(QStringLiteral("PEER_GONE"), "gone.log");
    ASSERT_TRUE(app->Start(true));
    ASSERT_NE(AwaitWindow(u"PEER_GONE"), 0u);
    const pid_t pid = static_cast<pid_t>(app->GetProcessId());
    app.reset();
    // Killed and reaped: the id names no process any more.
    errno = 0;
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

// The IPC thread looks records up by process and links them while the shell's thread starts,
// kills and forgets their processes: every read sees a whole process or none.
TEST_F(ApplicationTest, TheProcessAndLinkAreReadWhileAnotherThreadStartsAndKills)
{
    auto app = PeerWindow(QStringLiteral("PEER_TURNS"), "turns.log");
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::set<uint32_t> seen;
    std::thread reader([&] {
        const cvnClientInfo_t link{1000, 0, 0x01000020};
        while (!done.load()) {
            seen.insert(app->GetProcessId());
            app->SetLink(&link);
            (void)app->GetLinkAddress();
            (void)app->IsRunning();
            reads.fetch_add(1);
        }
    });
    std::set<uint32_t> started{0};
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_TRUE(app->Start(true));
        started.insert(app->GetProcessId());
        const int before = reads.load();
        EXPECT_TRUE(Eventually([&] { return reads.load() > before; }));
        EXPECT_TRUE(app->Kill());
        app->ReleaseProcess();
    }
    done.store(true);
    reader.join();
    for (uint32_t id : seen)
        EXPECT_EQ(started.count(id), 1u) << id;
    EXPECT_FALSE(app->IsRunning());
}

}  // namespace
