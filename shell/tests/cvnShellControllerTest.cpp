// The shell controller on a device root of its own, in a shell application object on the
// offscreen platform: the start-up with the host layer's peer program (or the application's
// real shell link in a peer) as the device's application, the init step's failures, the IPC
// message table over the real channel, and the receiver firmware step.
#include "cvnCShell.h"

#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnCShellApplication.h"
#include "cvnCIpcClient.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostHardware.h"
#include "cvnHostProgram.h"
#include "cvnHostSerial.h"
#include "cvnHostShared.h"
#include "cvnHostWindows.h"
#include "cvnIpcSupport.h"
#include "cvnShellIpcTesting.h"
#include "cvnShellMsgs.h"
#include "cvnShellStartupScreen.h"
#include "cvnTRefPtr.h"
#include "testing/cvnHostWindowTesting.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using cvnHostTesting::Eventually;
using cvnShellIpcTesting::Bytes;
using cvnShellIpcTesting::Recorder;
using cvnShellIpcTesting::UnlinkIpc;
using cvnShellIpcTesting::Until;
using cvnShellIpcTesting::Word;

constexpr cvn_ipc_addr_t kSecondClient = cvnIpcMakeAddr(1, 64);

bool Reaped(uint32_t pid)
{
    errno = 0;
    return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

class ShellControllerTest : public cvnShellIpcTesting::ShellAppTest {
protected:
    void SetUp() override
    {
        SetUpShellApp("cvnShellCtlT");
        SetSerial("015112345678");
        std::filesystem::create_directories(Host("HDD/APP"));
        std::filesystem::copy_file(CVN_HOST_PEER, Host("HDD/APP/peer"));
        WriteDeviceFiles({1});
        cvnCShell::AllowNewInstanceForTest();
    }
    void TearDown() override
    {
        DestroyShell();
        for (cvnCIpcClient* client : {&m_client, &m_second}) {
            client->UnregisterAllConsumers();
            client->Disconnect();
        }
        cvnHost::SetPowerQueuesRefused(false);
        cvnHost::SetSdCardFolder(u"");
        m_squatter.reset();
        TearDownShellApp();
        WindowTest::TearDown();
    }
    static void SetSerial(const char* serial)
    {
        if (serial)
            ::setenv(cvnHost::kDeviceSerialVariable, serial, 1);
        else
            ::unsetenv(cvnHost::kDeviceSerialVariable);
    }

    // The device file lists host peers 1..3 (peer windows "APP<id>" logging to "app<id>.log"),
    // the start-up file marks those given. commandLine replaces the peer's arguments.
    void WriteDeviceFiles(const std::vector<int>& marked, const std::string& program = "peer.exe",
                          const std::vector<std::string>& arguments = {})
    {
        std::string info = "<?xml version=\"1.0\"?>\n<CorvanaGPS>\n  <ModelName>Ventrix?A1</ModelName>\n  <ID>7</ID>\n"
                           "  <FirmwarePackage><Version><Major>1</Major><Minor>5</Minor><Internal>0</Internal>"
                           "<Build>0</Build></Version></FirmwarePackage>\n";
        for (int id : {1, 2, 3}) {
            info += "  <Application ID=\"" + std::to_string(id) + "\"><FileName>" + program +
                    "</FileName><Path>\\HDD\\APP</Path><Version><Major>1</Major><Minor>5</Minor>"
                    "<Internal>0</Internal><Build>0</Build></Version></Application>\n";
        }
        info += "</CorvanaGPS>\n";
        std::string startUp = "<StartUp>\n";
        for (int id : marked) {
            const std::string name = std::to_string(id);
            std::vector<std::string> args = arguments;
            if (args.empty())
                args = {"window", root_, "APP" + name, Host("app" + name + ".log"), "1", "1"};
            startUp += "  <Application ID=\"" + name + "\"><CommandLine>";
            for (const std::string& arg : args)
                startUp += "<arg>" + arg + "</arg>";
            startUp += "</CommandLine></Application>\n";
        }
        startUp += "</StartUp>\n";
        WriteHost("HDD/App/Info.xml", info);
        WriteHost("HDD/App/cvnShell/StartUp.xml", startUp);
    }

    cvnCShell* Shell()
    {
        m_shell = cvnCShell::instance();
        return m_shell;
    }
    // The applications are ended first, so that the controller's unload returns at once.
    void DestroyShell()
    {
        if (!m_shell)
            return;
        if (cvnCAppManager* manager = m_shell->AppManager()) {
            for (int i = 0; i < manager->ApplicationCount(); ++i)
                manager->ApplicationAt(i)->Kill();
        }
        cvnCShell::Destroy();
        cvnCShell::AllowNewInstanceForTest();
        m_shell = nullptr;
    }
    // start(), then until the init step has ended (its task released).
    void StartAndAwaitInit()
    {
        Shell()->start();
        ASSERT_TRUE(Until([&] { return !m_shell->HasInitTask(); }));
    }
    bool Running(int id)
    {
        cvnCAppManager::ApplicationPtr app = m_shell->AppManager()->FindApplication(id);
        return app && app->IsRunning();
    }
    bool SplashShown() { return m_shell->Splash() != nullptr && m_shell->Splash()->isVisible(); }

    // The navigation application's endpoint at node 1, port 32.
    void ConnectClient(std::initializer_list<uint32_t> codes)
    {
        ASSERT_TRUE(m_client.Connect(1000, CVN_IPC_ADDR_APPLICATION));
        for (uint32_t code : codes)
            m_client.RegisterConsumer(code, m_recorder.Get());
    }
    Recorder::Message Expect(Recorder& recorder, uint32_t code)
    {
        Recorder::Message message;
        EXPECT_TRUE(recorder.Next(message)) << "no message " << code;
        EXPECT_EQ(message.code, code);
        EXPECT_EQ(message.sender, cvnCShell::kShellAddress);
        return message;
    }
    void SendToShell(uint32_t code, const Bytes& payload)
    {
        ASSERT_TRUE(m_client.SendMessage(cvnCShell::kShellAddress, code, payload.empty() ? nullptr : payload.data(),
                                         static_cast<uint32_t>(payload.size())));
    }

    cvnCShell* m_shell = nullptr;
    cvnCIpcClient m_client;
    cvnCIpcClient m_second;
    std::unique_ptr<cvnHost::NamedEvent> m_squatter;
    cvnTRefPtr<Recorder> m_recorder{new Recorder};
    cvnTRefPtr<Recorder> m_secondRecorder{new Recorder};
};

// ---- Start-up ------------------------------------------------------------------------------

TEST_F(ShellControllerTest, ListedUnitStartsTheMarkedApplicationsBehindTheSplashUntil28)
{
    WriteDeviceFiles({2, 1});
    WriteHost("HDD/App/Unit.xml", "stale");
    WriteHost("HDD/APP/Documents/Copyright.html", "<p>Copyright 2026 Corvana</p>");
    Shell()->start();
    // The splash is up before the init step has done anything slow.
    EXPECT_TRUE(m_shell->HasInitTask());
    EXPECT_TRUE(SplashShown());

    ASSERT_TRUE(Until([&] { return cvnHost::FindWindow(u"APP1") != 0 && cvnHost::FindWindow(u"APP2") != 0; }));
    EXPECT_FALSE(Running(3));
    ASSERT_TRUE(Until([&] { return !m_shell->HasInitTask() && !m_shell->HasStartTask(); }));
    const std::string unit = ReadHost("HDD/App/Unit.xml");
    EXPECT_NE(unit.find("<SerialNumber>015112345678</SerialNumber>"), std::string::npos) << unit;
    EXPECT_TRUE(SplashShown());
    // Fed with the copyright file, and with the unit's name and version once the device file
    // was read.
    const Ui_StartupScreen& splash = m_shell->Splash()->Ui();
    EXPECT_TRUE(splash.txtCopyright->toPlainText().contains(QStringLiteral("Copyright 2026 Corvana")));
    EXPECT_TRUE(Until([&] { return splash.txtVersion->content() == QStringLiteral("ver 01.05"); }))
        << splash.txtVersion->content().toStdString();
    EXPECT_EQ(splash.txtProductName->content(), QStringLiteral("Ventrix\u00AE A1"));

    // Only the application's "start-up done" closes it.
    ConnectClient({CVN_SHELL_MSG_USB_DISCONNECTED});
    Expect(*m_recorder, CVN_SHELL_MSG_USB_DISCONNECTED);
    SendToShell(CVN_SHELL_MSG_CLOSE_SPLASH, {});
    EXPECT_TRUE(Until([&] { return m_shell->Splash() == nullptr; }));
}

TEST_F(ShellControllerTest, OtherOrUnreadableSerialStartsNothingAndTurnsToThePc)
{
    for (const char* serial : {"014812345678", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(serial ? serial : "no serial");
        SetSerial(serial);
        StartAndAwaitInit();
        EXPECT_FALSE(m_shell->HasStartTask());
        EXPECT_FALSE(Running(1));
        EXPECT_EQ(m_shell->UsbMode(), 0);
        EXPECT_TRUE(SplashShown());
        DestroyShell();
        UnlinkIpc();
    }
    EXPECT_EQ(cvnHost::FindWindow(u"APP1"), 0u);
}

TEST_F(ShellControllerTest, EachInitFailureClosesTheSplashAndAsksForThePcConnection)
{
    // The user-activity monitor fails only when the system cannot make a thread or an event.
    struct Case {
        const char* name;
        int code;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"power notifications refused", -20, [] { cvnHost::SetPowerQueuesRefused(true); }},
        // Another kind of object holds the channel's segment name.
        {"channel cannot open", -22,
         [&] { m_squatter = cvnHost::NamedEvent::OpenOrCreate(cvnIpcObjectName(CVN_IPC_SH_KEY), true, false); }},
        {"no device file", -23, [&] { std::filesystem::remove(Host("HDD/App/Info.xml")); }},
        {"no start-up file", -24, [&] { std::filesystem::remove(Host("HDD/App/cvnShell/StartUp.xml")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int run = 0; run < 2; ++run) {
            WriteDeviceFiles({1});
            c.arrange();
            if (run == 0) {
                // The step itself, on this thread.
                EXPECT_EQ(Shell()->RunInit(), c.code);
            } else {
                std::vector<bool> requests;
                QObject::connect(Shell(), &cvnCShell::switchToMassStorageSignal,
                                 [&](bool sdCardOnly) { requests.push_back(sdCardOnly); });
                m_shell->start();
                ASSERT_TRUE(Until([&] { return !requests.empty() && !m_shell->HasInitTask(); }));
                EXPECT_EQ(requests, std::vector<bool>{false});
                EXPECT_EQ(m_shell->Splash(), nullptr);
                EXPECT_FALSE(m_shell->HasStartTask());
            }
            DestroyShell();
            cvnHost::SetPowerQueuesRefused(false);
            m_squatter.reset();
            UnlinkIpc();
        }
    }
}

TEST_F(ShellControllerTest, BaseFolderIsTheParentOfTheProgramsFolder)
{
    const std::pair<const char*, const char*> cases[] = {
        {"\\HDD\\App\\cvnShell", "\\HDD"},
        {"\\HDD\\APP\\cvnShellTests", "\\HDD"},
        {"\\Storage Card\\Shell\\bin\\cvnShell.exe", "\\Storage Card\\Shell"},
        {"\\cvnShell", "\\HDD"},  // the root has no parent
        {"cvnShell", "\\HDD"},
        {"", "\\HDD"},
    };
    for (const auto& [program, base] : cases)
        EXPECT_EQ(cvnCShell::BasePathOf(QString::fromLatin1(program)), QString::fromLatin1(base)) << program;
    // This test program lies outside the root, so it counts as installed in \HDD\APP.
    EXPECT_EQ(Shell()->GetBasePath(), QStringLiteral("\\HDD"));
}

TEST_F(ShellControllerTest, InstanceAfterDestructionThrowsAndCreatesNothing)
{
    cvnCShell* first = Shell();
    EXPECT_EQ(cvnCShell::instance(), first);
    cvnCShell::Destroy();
    m_shell = nullptr;
    try {
        cvnCShell::instance();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Dead Reference Detected (Singleton)");
    }
    EXPECT_THROW(cvnCShell::instance(), std::logic_error);
}

TEST_F(ShellControllerTest, ListedModelsMatchTheSerialsBeginning)
{
    for (const auto& [serial, listed] : {std::pair{"0151", true}, {"015112345678", true}, {"0150151", false},
                                         {"0148000000", false}, {"", false}, {"015", false}})
        EXPECT_EQ(cvnCShell::IsListedSerial(QString::fromLatin1(serial)), listed) << serial;
}

// ---- IPC over the real channel ------------------------------------------------------------------

TEST_F(ShellControllerTest, RequestTableAnswersTheCurrentValues)
{
    SetSerial("014812345678");  // no applications
    StartAndAwaitInit();
    ASSERT_TRUE(m_second.Connect(1000, kSecondClient));
    m_second.RegisterConsumer(CVN_SHELL_MSG_POWER_CHANGE, m_secondRecorder.Get());
    Expect(*m_secondRecorder, CVN_SHELL_MSG_POWER_CHANGE);

    // Each registration asks every endpoint for the id's value.
    ConnectClient({CVN_SHELL_MSG_SET_BACKLIGHT, CVN_SHELL_MSG_SET_VOLUME, CVN_SHELL_MSG_SD_CARD_REMOVED,
                   CVN_SHELL_MSG_SD_CARD_INSERTED, CVN_SHELL_MSG_STORE_VOLUME, CVN_SHELL_MSG_USB_CONNECTED,
                   CVN_SHELL_MSG_USB_DISCONNECTED, CVN_SHELL_MSG_POWER_CHANGE});
    // On, three reserved bytes sent as zeros, level 20.
    EXPECT_EQ(Expect(*m_recorder, CVN_SHELL_MSG_SET_BACKLIGHT).payload, (Bytes{1, 0, 0, 0, 20, 0, 0, 0}));
    EXPECT_EQ(Expect(*m_recorder, CVN_SHELL_MSG_SET_VOLUME).payload, Word(50));
    // 8 itself is not answered; 7 without a known card is answered with 8.
    EXPECT_TRUE(Expect(*m_recorder, CVN_SHELL_MSG_SD_CARD_REMOVED).payload.empty());
    EXPECT_EQ(Expect(*m_recorder, CVN_SHELL_MSG_STORE_VOLUME).payload, Word(50));
    Expect(*m_recorder, CVN_SHELL_MSG_USB_DISCONNECTED);
    Expect(*m_recorder, CVN_SHELL_MSG_USB_DISCONNECTED);
    const Recorder::Message power = Expect(*m_recorder, CVN_SHELL_MSG_POWER_CHANGE);
    ASSERT_EQ(power.payload.size(), CVN_SHELL_POWER_STATUS_PAYLOAD);
    EXPECT_EQ(power.payload[0], 1);    // on battery
    EXPECT_EQ(power.payload[23], 80);  // the simulated device's percentage
    // Request 20 is answered to every endpoint.
    Expect(*m_secondRecorder, CVN_SHELL_MSG_POWER_CHANGE);

    // 21 is stored, not applied: request 4 gives it back, the audible volume stays.
    const auto volumeRequests = [] {
        int n = 0;
        for (const cvnHost::HardwareRequest& request : cvnHost::HardwareRequests())
            n += request.kind == cvnHost::HardwareRequest::Kind::Volume;
        return n;
    };
    const int applied = volumeRequests();
    SendToShell(CVN_SHELL_MSG_STORE_VOLUME, Word(70));
    ASSERT_TRUE(m_client.SendRequest(CVN_SHELL_MSG_SET_VOLUME));
    EXPECT_EQ(Expect(*m_recorder, CVN_SHELL_MSG_SET_VOLUME).payload, Word(70));
    EXPECT_EQ(m_shell->Volume(), 70u);
    EXPECT_EQ(volumeRequests(), applied);
    ASSERT_TRUE(m_client.SendRequest(CVN_SHELL_MSG_STORE_VOLUME));
    EXPECT_EQ(Expect(*m_recorder, CVN_SHELL_MSG_STORE_VOLUME).payload, Word(50));

    // The id is the payload's first byte, signed: 0x84 names no id, 0x104 names 4.
    SendToShell(CVN_IPC_MSG_REQUEST, Word(0x84));
    SendToShell(CVN_IPC_MSG_REQUEST, Word(0x104));
    EXPECT_EQ(Expect(*m_recorder, CVN_SHELL_MSG_SET_VOLUME).payload, Word(70));

    // 26 and 27 give the same answer.
    m_shell->SetUsbConnectedForTest(true);
    ASSERT_TRUE(m_client.SendRequest(CVN_SHELL_MSG_USB_DISCONNECTED));
    Expect(*m_recorder, CVN_SHELL_MSG_USB_CONNECTED);
    ASSERT_TRUE(m_client.SendRequest(CVN_SHELL_MSG_USB_CONNECTED));
    Expect(*m_recorder, CVN_SHELL_MSG_USB_CONNECTED);
}

TEST_F(ShellControllerTest, KnownSdCardIsAnnouncedAfterTheStartAndAnsweredIn32Bytes)
{
    std::filesystem::create_directories(Host("SDMMC"));
    cvnHost::SetSdCardFolder(u"\\SDMMC");
    // Listening before the shell is up: the broadcasts after the start reach it.
    ConnectClient({CVN_SHELL_MSG_SD_CARD_INSERTED, CVN_SHELL_MSG_USB_DISCONNECTED});
    Shell()->start();
    // The card and the cable are told by different monitors: in either order, the cable's
    // state perhaps more than once (at the start and at its monitor's first look).
    Recorder::Message announced;
    std::set<uint32_t> told;
    for (int i = 0; i < 8 && told.size() < 2; ++i) {
        Recorder::Message message;
        ASSERT_TRUE(m_recorder->Next(message));
        EXPECT_EQ(message.sender, cvnCShell::kShellAddress);
        told.insert(message.code);
        if (message.code == CVN_SHELL_MSG_SD_CARD_INSERTED)
            announced = message;
    }
    EXPECT_EQ(told, (std::set<uint32_t>{CVN_SHELL_MSG_SD_CARD_INSERTED, CVN_SHELL_MSG_USB_DISCONNECTED}));
    const std::string serial(cvnUnitText(m_shell->AppManager()->UnitInfo().SDSerialNumber));
    ASSERT_FALSE(serial.empty());
    Bytes expected(CVN_SHELL_SD_CARD_PAYLOAD, 0);
    std::memcpy(expected.data(), serial.data(), serial.size());
    EXPECT_EQ(announced.payload, expected);

    ASSERT_TRUE(m_client.SendRequest(CVN_SHELL_MSG_SD_CARD_INSERTED));
    // The answer, past any later word of the cable's.
    Recorder::Message answer;
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(m_recorder->Next(answer));
        if (answer.code != CVN_SHELL_MSG_USB_DISCONNECTED)
            break;
    }
    EXPECT_EQ(answer.code, CVN_SHELL_MSG_SD_CARD_INSERTED);
    EXPECT_EQ(answer.sender, cvnCShell::kShellAddress);
    EXPECT_EQ(answer.payload, expected);
    cvnHost::SetSdCardFolder(u"");
}

TEST_F(ShellControllerTest, IncomingMessagesRaiseTheirSignalsWithTextsReadInTheirFields)
{
    SetSerial("014812345678");
    StartAndAwaitInit();
    std::vector<std::string> seen;
    cvnCShell* shell = m_shell;
    QObject::connect(shell, &cvnCShell::prepareForPowerOffSignal, shell, [&] { seen.push_back("power off"); });
    QObject::connect(shell, &cvnCShell::changeLanguageSignal, shell,
                     [&](QString name) { seen.push_back("language " + name.toStdString()); });
    QObject::connect(shell, &cvnCShell::restartApplicationSignal, shell,
                     [&](uint id, ulong pid, ulong address, ulong flags) {
                         seen.push_back("restart " + std::to_string(id) + " " + std::to_string(pid) + " " +
                                        std::to_string(address) + " " + std::to_string(flags));
                     });
    ConnectClient({});

    Bytes named(CVN_SHELL_LANGUAGE_PAYLOAD, 0);
    std::memcpy(named.data(), "de_DE", 5);
    named[10] = 'z';  // past the terminator: not part of the name
    // A field with no terminator ends at its 128th byte, whatever follows it.
    Bytes unterminated(CVN_SHELL_LANGUAGE_PAYLOAD, 'x');
    unterminated.insert(unterminated.end(), 40, 'y');
    const int32_t self = static_cast<int32_t>(::getpid());
    auto words = [](std::initializer_list<int32_t> values) {
        Bytes bytes;
        for (int32_t word : values) {
            const Bytes w = Word(word);
            bytes.insert(bytes.end(), w.begin(), w.end());
        }
        return bytes;
    };
    const Bytes restart = words({1, self, 0x01000020, 8});
    // The client announces its own process: a restart counts only when the kernel names the
    // process it names as its sender, so a claim of another process does nothing.
    const std::vector<std::pair<uint32_t, Bytes>> messages = {
        {CVN_SHELL_MSG_GET_UNIT_INFO, words({1000, self, 0x01000020})},
        {CVN_SHELL_MSG_POWER_OFF, {}},
        {CVN_SHELL_MSG_SET_LANGUAGE, named},
        {CVN_SHELL_MSG_SET_LANGUAGE, unterminated},
        {CVN_SHELL_MSG_SET_LANGUAGE, {}},  // no payload: nothing
        {CVN_SHELL_MSG_RESTART_APPLICATION, Bytes(restart.begin(), restart.begin() + 12)},  // short: nothing
        {CVN_SHELL_MSG_RESTART_APPLICATION, words({1, 4242, 0x01000020, 8})},  // not its process: nothing
        {CVN_SHELL_MSG_RESTART_APPLICATION, restart},
        {CVN_SHELL_MSG_PULSE, Word(1)},  // registered, does nothing
        {CVN_SHELL_MSG_POWER_OFF, {}},
    };
    for (const auto& [code, payload] : messages)
        SendToShell(code, payload);
    ASSERT_TRUE(Until([&] { return seen.size() >= 5; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"power off", "language de_DE", "language " + std::string(128, 'x'),
                                              "restart 1 " + std::to_string(self) + " 16777248 8", "power off"}));
}

TEST_F(ShellControllerTest, ShellScreenNoticeSendsZeroedFlagWordAndBroadcasts)
{
    SetSerial("014812345678");
    StartAndAwaitInit();
    ConnectClient({CVN_SHELL_MSG_SHELL_SCREEN_SHOWN});
    std::vector<std::string> broadcasts;
    std::unique_ptr<cvnHost::Window> window = cvnShellIpcTesting::ScreenNoticeWindow(u"cvnShellCtlTestWindow", broadcasts);
    ASSERT_TRUE(window);
    m_shell->NotifyShellScreen(cvnCShell::kScreenConnectedPc, true);
    m_shell->NotifyShellScreen(cvnCShell::kScreenLowBattery, false);
    EXPECT_EQ(Expect(*m_recorder, CVN_SHELL_MSG_SHELL_SCREEN_SHOWN).payload, (Bytes{1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(Expect(*m_recorder, CVN_SHELL_MSG_SHELL_SCREEN_SHOWN).payload, (Bytes{2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(PumpUntil(*window, [&] { return broadcasts.size() >= 2; }));
    EXPECT_EQ(broadcasts, (std::vector<std::string>{"1 1", "0 2"}));
}

// ---- GPS receiver firmware ----------------------------------------------------------------------

TEST_F(ShellControllerTest, FirmwareProgrammerRunsWithTheImageOnExternalPowerOnly)
{
    // The platform's programmer is never run here, only asked for; its log of an earlier run
    // goes with the update.
    struct Case {
        const char* name;
        bool image;
        uint8_t acLine;
        bool runs;
    };
    for (const Case& c : {Case{"image on external power", true, cvnHost::kAcLineOnline, true},
                          Case{"image on battery", true, cvnHost::kAcLineOffline, false},
                          Case{"no image", false, cvnHost::kAcLineOnline, false}}) {
        SCOPED_TRACE(c.name);
        cvnHost::ClearDeviceRequests();
        WriteHost("HDD/GPSFW.log", "flashed");
        std::filesystem::remove(Host("HDD/GPSFW.bin"));
        if (c.image)
            WriteHost("HDD/GPSFW.bin", "image");
        cvnHost::PowerStatus status;
        status.acLineStatus = c.acLine;
        cvnHost::SetPowerStatus(status);
        // The receiver's port, to see the cold start.
        int master = -1;
        int slave = -1;
        char slaveName[128] = {};
        ASSERT_EQ(::openpty(&master, &slave, slaveName, nullptr, nullptr), 0);
        cvnHost::SetSerialDevice(u"COM7:", slaveName);

        std::vector<QString> names;
        QObject::connect(Shell(), &cvnCShell::OnSetProductName, [&](QString name) {
            if (name != QStringLiteral("Ventrix\u00AE A1"))  // the device file's, announced when it is read
                names.push_back(name);
        });
        EXPECT_EQ(m_shell->RunInit(), 1);
        pollfd ready{master, POLLIN, 0};
        const bool written = ::poll(&ready, 1, c.runs ? 20000 : 0) > 0;
        cvnHost::SetSerialDevice(u"COM7:", "");
        ::close(slave);
        ::close(master);

        std::vector<std::string> programmers;
        for (const cvnHost::DeviceRequest& request : cvnHost::DeviceRequests()) {
            if (request.kind == cvnHost::DeviceRequest::Kind::FirmwareUpdate)
                programmers.push_back(request.programmer);
        }
        EXPECT_EQ(programmers, c.runs ? std::vector<std::string>{"\\Windows\\GPSFW.exe"} : std::vector<std::string>{});
        EXPECT_EQ(written, c.runs);
        EXPECT_EQ(ExistsHost("HDD/GPSFW.log"), !c.runs);  // deleted after the run
        EXPECT_EQ(ExistsHost("HDD/GPSFW.bin"), c.image);  // the image stays
        if (c.runs)
            EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Updating please wait"), QString()}));
        else
            EXPECT_TRUE(names.empty());
        DestroyShell();
        UnlinkIpc();
    }
}

// ---- End to end ------------------------------------------------------------------------------------

TEST_F(ShellControllerTest, ApplicationsShellLinkGetsTheUnitInformationAndClosesTheSplash)
{
    std::filesystem::copy_file(CVN_SHELL_APP_PEER, Host("HDD/APP/navigation"));
    WriteDeviceFiles({1}, "navigation.exe", {m_prefix, Host("navigation.log")});
    Shell()->start();
    EXPECT_TRUE(SplashShown());
    ASSERT_TRUE(Until([&] { return Running(1); }));
    const uint32_t pid = m_shell->AppManager()->FindApplication(1)->GetProcessId();
    // The application's link hears the unit information and reports its start-up done.
    const cvnUnitInfo_t unit = m_shell->AppManager()->UnitInfo();
    const std::string number(cvnUnitText(unit.ModelNumber));
    ASSERT_FALSE(number.empty());
    EXPECT_TRUE(Until([&] {
        const std::vector<std::string> lines = LogLines("navigation.log");
        return std::find(lines.begin(), lines.end(), "model-number " + number) != lines.end();
    })) << ReadHost("navigation.log");
    EXPECT_TRUE(Until([&] { return m_shell->Splash() == nullptr; }));

    // The shell's end closes the application through its link, before any kill.
    cvnCShell::Destroy();
    cvnCShell::AllowNewInstanceForTest();
    m_shell = nullptr;
    EXPECT_TRUE(Eventually([&] { return Reaped(pid); }));
    const std::vector<std::string> lines = LogLines("navigation.log");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ended"), lines.end());
}

}  // namespace
