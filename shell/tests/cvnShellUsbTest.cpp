// The USB flow of a unit of the listed model in the test program's application object: the
// host link found by the poll, the pop-up's choices, the unload with Back, the wait for the PC,
// the hand-over to the stub light shell (which logs what it found in the two blocks) after the
// stub track saver, and the forced reset that ends each failed hand-over. The applications are
// the navigation application's shell link in a peer program, and a client on the channel
// listens beside it.
#include "cvnCShell.h"

#include "CvnPushButton.h"
#include "cvnCIpcClient.h"
#include "cvnCShellApplication.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostHardware.h"
#include "cvnHostShared.h"
#include "cvnIpcSupport.h"
#include "cvnShellConnectedScreen.h"
#include "cvnShellConnectionPopup.h"
#include "cvnShellIpcTesting.h"
#include "cvnShellMsgs.h"
#include "cvnShellTestSupport.h"
#include "cvnTRefPtr.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using cvnShellIpcTesting::Recorder;
using cvnShellTestSupport::Until;

constexpr char kListedSerial[] = "015112345678";

int RecordedResets()
{
    int n = 0;
    for (const cvnHost::DeviceRequest& request : cvnHost::DeviceRequests())
        n += request.kind == cvnHost::DeviceRequest::Kind::PowerState &&
             request.power.state == cvnHost::kPowerStateReset && (request.power.flags & cvnHost::kPowerForce) != 0;
    return n;
}

class ShellUsbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static std::atomic<int> serial{0};
        m_prefix = "cvnShellUsbT" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + "_";
        cvnIpcSetNamePrefix(cvnHost::ToUtf16(m_prefix));
        cvnShellIpcTesting::UnlinkIpc();
        UnlinkHandOver();
        cvnHost::ResetSimulatedDevice();
        cvnHost::ClearDeviceRequests();
        ::setenv(cvnHost::kDeviceSerialVariable, kListedSerial, 1);
        for (const char* stale : {"HDD", "cvnShellLite.exe", "lightshell.log", "lightshell.cfg", "tracksaver.log",
                                  "tracksaver.hang", "navigation.log"})
            std::filesystem::remove_all(Host(stale));
        std::filesystem::create_directories(Host("HDD/APP"));
        std::filesystem::copy_file(CVN_SHELL_LITE_STUB, Host("HDD/APP/cvnShellLite.exe"));
        std::filesystem::copy_file(CVN_TRACK_SAVER_STUB, Host("HDD/APP/TrackSaver"));
        // The navigation application's real shell link, which ends on the shell's message 35.
        std::filesystem::copy_file(CVN_SHELL_APP_PEER, Host("HDD/APP/navigation"));
        Write("lightshell.cfg", "prefix " + m_prefix + "\n");
        Write("HDD/App/Info.xml",
              "<?xml version=\"1.0\"?>\n<CorvanaGPS>\n  <ModelName>Ventrix</ModelName>\n  <ID>7</ID>\n"
              "  <Application ID=\"1\"><FileName>navigation.exe</FileName><Path>\\HDD\\APP</Path></Application>\n"
              "</CorvanaGPS>\n");
        Write("HDD/App/cvnShell/StartUp.xml", "<StartUp>\n  <Application ID=\"1\"><CommandLine><arg>" + m_prefix +
                                                  "</arg><arg>" + Host("navigation.log") +
                                                  "</arg></CommandLine></Application>\n</StartUp>\n");
        cvnCShell::AllowNewInstanceForTest();
        // The stub is another program, slow to start under the sanitizers: the hand-over waits
        // for it as long as it takes, unless a case means it never to answer.
        cvnCShell::SetLightShellEventWaitForTest(60000);
    }
    void TearDown() override
    {
        cvnCShell::SetLightShellEventWaitForTest(0);
        if (m_shell) {
            if (cvnCAppManager* manager = m_shell->AppManager()) {
                for (int i = 0; i < manager->ApplicationCount(); ++i)
                    manager->ApplicationAt(i)->Kill();
            }
            cvnCShell::Destroy();
            cvnCShell::AllowNewInstanceForTest();
            m_shell = nullptr;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_client.UnregisterAllConsumers();
        m_client.Disconnect();
        m_squatters.clear();
        m_squatterEvents.clear();
        UnlinkHandOver();
        cvnShellIpcTesting::UnlinkIpc();
        cvnIpcSetNamePrefix(u"");
        ::unsetenv(cvnHost::kDeviceSerialVariable);
        cvnHost::ResetSimulatedDevice();
        cvnHost::ClearDeviceRequests();
    }

    static std::string Root() { return cvnShellTestSupport::Root(); }
    static std::string Host(const std::string& relative) { return Root() + "/" + relative; }
    static void Write(const std::string& relative, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
        std::ofstream(Host(relative), std::ios::binary) << text;
    }
    static std::vector<std::string> LogLines(const std::string& relative)
    {
        std::vector<std::string> lines;
        std::ifstream in(Host(relative));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    static void UnlinkHandOver()
    {
        cvnHost::NamedEvent::Unlink(cvnIpcObjectName(cvnCShell::kUiStartedEvent));
        cvnHost::SharedSegment::Unlink(cvnIpcObjectName(cvnCShell::kScreenDataBlock));
        cvnHost::SharedSegment::Unlink(cvnIpcObjectName(cvnCShell::kUnitInfoBlock));
    }
    // The cable in: external power and a linked host; out: neither.
    static void Cable(bool plugged)
    {
        cvnHost::PowerStatus power;
        power.acLineStatus = plugged ? cvnHost::kAcLineOnline : cvnHost::kAcLineOffline;
        cvnHost::SetPowerStatus(power);
        cvnHost::SetUsbHostLinked(plugged);
    }

    bool AppRunning()
    {
        cvnCAppManager::ApplicationPtr app = m_shell->AppManager()->FindApplication(1);
        return app && app->IsRunning();
    }
    // Started with the application running and the endpoint listening for 26 and 27.
    void StartRunning()
    {
        m_shell = cvnCShell::instance();
        m_shell->start();
        ASSERT_TRUE(Until([&] { return !m_shell->HasInitTask() && !m_shell->HasStartTask() && AppRunning(); }));
        m_shell->closeStartUpScreen();
        // The application itself is the endpoint at port 32; this one listens beside it.
        ASSERT_TRUE(m_client.Connect(1000, cvnIpcMakeAddr(1, 64)));
        for (uint32_t code : {CVN_SHELL_MSG_USB_CONNECTED, CVN_SHELL_MSG_USB_DISCONNECTED})
            m_client.RegisterConsumer(code, m_recorder.Get());
        // Each registration is answered on its own: the two may come in different polls.
        size_t answers = 0;
        ASSERT_TRUE(Until([&] { return (answers += m_recorder->Take().size()) >= 2; }));
    }
    // The poll finds the plugged cable and offers the choice.
    ConnectionDetectedScreen* PlugAndAwaitPopup()
    {
        Cable(true);
        if (!Until([&] { return m_shell->ConnectionPopup() != nullptr; }))
            return nullptr;
        return m_shell->ConnectionPopup();
    }
    bool Connected26() { return Until([&] { return Contains(m_recorder->Take(), CVN_SHELL_MSG_USB_CONNECTED); }); }
    static bool Contains(const std::vector<uint32_t>& codes, uint32_t code)
    {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
    void ClickConnect()
    {
        ConnectionDetectedScreen* popup = m_shell->ConnectionPopup();
        ASSERT_NE(popup, nullptr);
        QTest::mouseClick(popup->Ui().btnConnect, Qt::LeftButton);
    }
    bool LightShellRan() { return std::filesystem::exists(Host("lightshell.log")); }
    // Where the switch stands, for a wait that failed.
    std::string SwitchState()
    {
        std::string state = "unload task " + std::to_string(m_shell->HasUnloadTask()) + ", start task " +
                            std::to_string(m_shell->HasStartTask()) + ", waiting for the PC " +
                            std::to_string(m_shell->WaitingForPc()) + ", mode " + std::to_string(m_shell->UsbMode()) +
                            ", resets " + std::to_string(RecordedResets()) + ", application running " +
                            std::to_string(AppRunning()) + ", channel " + std::to_string(m_shell->Ipc().IsConnected());
        for (const char* log : {"tracksaver.log", "lightshell.log"}) {
            state += std::string("; ") + log + ":";
            for (const std::string& line : LogLines(log))
                state += " [" + line + "]";
        }
        return state;
    }

    std::string m_prefix;
    cvnCShell* m_shell = nullptr;
    cvnCIpcClient m_client;
    cvnTRefPtr<Recorder> m_recorder{new Recorder};
    std::vector<std::unique_ptr<cvnHost::SharedSegment>> m_squatters;
    std::vector<std::unique_ptr<cvnHost::NamedEvent>> m_squatterEvents;
};

TEST_F(ShellUsbTest, AHostLinkedAtTheEndOfTheStartOffersTheChoiceBeforeAnyApplicationStarts)
{
    Cable(true);
    m_shell = cvnCShell::instance();
    m_shell->start();
    ASSERT_TRUE(Until([&] { return !m_shell->HasInitTask(); }));
    ASSERT_NE(m_shell->ConnectionPopup(), nullptr);
    EXPECT_TRUE(m_shell->UsbConnected());
    EXPECT_FALSE(m_shell->HasStartTask());
    EXPECT_FALSE(AppRunning());

    // Power only: the applications start now.
    QTest::mouseClick(m_shell->ConnectionPopup()->Ui().btnPowerOnly, Qt::LeftButton);
    ASSERT_TRUE(Until([&] { return !m_shell->HasStartTask() && AppRunning(); })) << SwitchState();
    EXPECT_EQ(m_shell->ConnectionPopup(), nullptr);
    EXPECT_EQ(m_shell->UsbMode(), 1);
}

TEST_F(ShellUsbTest, BackDuringTheUnloadStartsTheApplicationsAgainInMode1)
{
    StartRunning();
    QPointer<ConnectionDetectedScreen> popup = PlugAndAwaitPopup();
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(Connected26());
    EXPECT_TRUE(m_shell->UsbConnected());

    ClickConnect();
    // The unload runs in its task; its end is handled only once events are pumped, so Back
    // comes while it runs.
    ASSERT_TRUE(m_shell->HasUnloadTask());
    ConnectedPCScreen* screen = m_shell->ConnectedScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(Until([&] { return popup.isNull(); }));
    QTest::mouseClick(screen->Ui().btnBack, Qt::LeftButton);

    ASSERT_TRUE(Until([&] { return !m_shell->HasUnloadTask() && !m_shell->HasStartTask() && AppRunning(); }));
    EXPECT_EQ(m_shell->UsbMode(), 1);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(m_shell->Ipc().IsConnected());
    EXPECT_FALSE(LightShellRan());
    EXPECT_EQ(RecordedResets(), 0);
}

TEST_F(ShellUsbTest, BackWhileWaitingForThePcLetsTheSwitchGoOnToTheLightShell)
{
    StartRunning();
    ASSERT_NE(PlugAndAwaitPopup(), nullptr);
    // The host link unreadable for now: the switch waits, and the poll sees nothing change.
    cvnHost::SetDriverPresent(u"UFN1:", false);
    ClickConnect();
    ASSERT_TRUE(Until([&] { return m_shell->WaitingForPc(); }));
    EXPECT_FALSE(AppRunning());
    ConnectedPCScreen* screen = m_shell->ConnectedScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->Ui().btnBack->isVisible());
    // Back (the screen's signal: its button is hidden by now) changes nothing any more.
    emit screen->cancelConnect();
    EXPECT_TRUE(m_shell->WaitingForPc());

    cvnHost::SetDriverPresent(u"UFN1:", true);
    ASSERT_TRUE(Until([&] { return !m_shell->WaitingForPc(); }));
    EXPECT_FALSE(m_shell->Ipc().IsConnected()) << "the shutdown ran";
    EXPECT_EQ(LogLines("tracksaver.log"), std::vector<std::string>{"run 0"});
    const QSize screenSize = QGuiApplication::primaryScreen()->geometry().size();
    // The light shell writes its last line after it set the event the switch waited for.
    ASSERT_TRUE(Until([&] { return LogLines("lightshell.log").size() >= 4; })) << SwitchState();
    const std::vector<std::string> lines = LogLines("lightshell.log");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "args MASS_STORAGE " + std::to_string(::getpid()));
    // The block holds exactly one whole MIF file of the screen ("screen <block size> <width>x<height>
    // whole decoded"); the unit information is its 980-byte record.
    const std::string picture =
        " " + std::to_string(screenSize.width()) + "x" + std::to_string(screenSize.height()) + " whole decoded";
    EXPECT_EQ(lines[1].rfind("screen ", 0), 0u) << lines[1];
    EXPECT_TRUE(lines[1].size() > picture.size() && lines[1].ends_with(picture)) << lines[1];
    EXPECT_EQ(lines[2], "unit 980 " + std::string(kListedSerial));
    EXPECT_EQ(lines[3], "event set");
    EXPECT_EQ(RecordedResets(), 0);
    // The hand-over objects went with the hand-over.
    EXPECT_FALSE(cvnHost::SharedSegment::Open(cvnIpcObjectName(cvnCShell::kScreenDataBlock), 1));
    EXPECT_FALSE(cvnHost::SharedSegment::Open(cvnIpcObjectName(cvnCShell::kUnitInfoBlock), 1));
}

TEST_F(ShellUsbTest, CablePulledWhileWaitingForThePcEndsTheSwitchAndTheNextPlugAsksAgain)
{
    StartRunning();
    ASSERT_NE(PlugAndAwaitPopup(), nullptr);
    EXPECT_TRUE(Connected26());
    cvnHost::SetDriverPresent(u"UFN1:", false);
    ClickConnect();
    ASSERT_TRUE(Until([&] { return m_shell->WaitingForPc(); }));

    // Readable again, but the cable is out: the poll sees the link go.
    cvnHost::SetDriverPresent(u"UFN1:", true);
    Cable(false);
    ASSERT_TRUE(Until([&] { return !m_shell->WaitingForPc(); }));
    EXPECT_TRUE(Until([&] { return Contains(m_recorder->Take(), CVN_SHELL_MSG_USB_DISCONNECTED); }));
    ASSERT_TRUE(Until([&] { return !m_shell->HasStartTask() && AppRunning(); }));
    EXPECT_EQ(m_shell->UsbMode(), 1);
    EXPECT_FALSE(m_shell->ConnectedScreen()->isVisible());
    EXPECT_TRUE(m_shell->Ipc().IsConnected());

    // The next plug offers the choice again instead of going on into mass storage.
    ASSERT_NE(PlugAndAwaitPopup(), nullptr);
    EXPECT_TRUE(m_shell->Ipc().IsConnected());
    EXPECT_FALSE(LightShellRan());
    EXPECT_EQ(RecordedResets(), 0);
    QTest::mouseClick(m_shell->ConnectionPopup()->Ui().btnPowerOnly, Qt::LeftButton);
    EXPECT_EQ(m_shell->ConnectionPopup(), nullptr);
    EXPECT_TRUE(AppRunning());
}

TEST_F(ShellUsbTest, EachFailedStepOfTheHandOverRecordsItsReset)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int resets;
        bool lightShellRuns;
    };
    const Case cases[] = {
        // The copy fails, the sequence goes on, and the start of the missing copy fails too.
        {"no light shell to copy", [] { std::filesystem::remove(Host("HDD/APP/cvnShellLite.exe")); }, 2,
         false},
        {"screen block taken by another kind",
         [this] {
             m_squatterEvents.push_back(cvnHost::NamedEvent::OpenOrCreate(
                 cvnIpcObjectName(cvnCShell::kScreenDataBlock), true, false));
         },
         1, false},
        {"unit block taken by another kind",
         [this] {
             m_squatterEvents.push_back(
                 cvnHost::NamedEvent::OpenOrCreate(cvnIpcObjectName(cvnCShell::kUnitInfoBlock), true, false));
         },
         1, false},
        {"event name taken by another kind",
         [this] {
             m_squatters.push_back(
                 cvnHost::SharedSegment::OpenOrCreate(cvnIpcObjectName(cvnCShell::kUiStartedEvent), 16));
         },
         1, false},
        {"light shell not a program",
         [] {
             std::filesystem::remove(Host("HDD/APP/cvnShellLite.exe"));
             Write("HDD/APP/cvnShellLite.exe", "not a program");
         },
         1, false},
        {"light shell never sets the event",
         [this] {
             Write("lightshell.cfg", "prefix " + m_prefix + "\nevent no\n");
             // Long enough for the stub to write what it found, short enough to wait through.
             cvnCShell::SetLightShellEventWaitForTest(8000);
         },
         1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange();
        StartRunning();
        ASSERT_NE(PlugAndAwaitPopup(), nullptr);
        ClickConnect();
        ASSERT_TRUE(Until([&] { return RecordedResets() >= c.resets && !m_shell->HasUnloadTask(); }));
        // The hand-over returns on its failure; nothing else follows it.
        ASSERT_TRUE(Until([&] { return !m_shell->WaitingForPc() && !m_shell->Ipc().IsConnected(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(RecordedResets(), c.resets);
        EXPECT_EQ(LightShellRan(), c.lightShellRuns);
        if (c.lightShellRuns) {
            const std::vector<std::string> lines = LogLines("lightshell.log");
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[2], "unit 980 " + std::string(kListedSerial));
        }
        // A failure leaves no block of the shell's behind.
        if (std::string(c.name) != "screen block taken by another kind") {
            EXPECT_FALSE(cvnHost::SharedSegment::Open(cvnIpcObjectName(cvnCShell::kScreenDataBlock), 1));
        }
        if (std::string(c.name) != "unit block taken by another kind") {
            EXPECT_FALSE(cvnHost::SharedSegment::Open(cvnIpcObjectName(cvnCShell::kUnitInfoBlock), 1));
        }
        TearDown();
    }
}

TEST_F(ShellUsbTest, TheSdCardOnlyChoiceReachesTheLightShellsCommandLine)
{
    StartRunning();
    ASSERT_NE(PlugAndAwaitPopup(), nullptr);
    // As the pop-up does with F3 held.
    m_shell->onConnectToPc(true);
    // The hand-over runs to its end inside the event loop; the light shell's last line follows it.
    ASSERT_TRUE(Until([&] { return !m_shell->HasUnloadTask() && !m_shell->WaitingForPc(); }, 60000))
        << SwitchState();
    ASSERT_TRUE(Until([&] { return LightShellRan() && LogLines("lightshell.log").size() >= 4; })) << SwitchState();
    EXPECT_EQ(LogLines("lightshell.log").front(), "args MASS_STORAGE_SD_ONLY " + std::to_string(::getpid()));
    EXPECT_TRUE(m_shell->SdCardOnly());
    EXPECT_EQ(RecordedResets(), 0);
}

}  // namespace
