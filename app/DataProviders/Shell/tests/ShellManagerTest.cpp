// The shell link over the real IPC, with a fake shell endpoint in the test: the requests and
// their payload bytes, the shell's notices as signals in the interface thread, the suspend and
// power-off answers, the SD serials, the waits, the backlight and power-button rules.
#include "CSystemSettingsImp.h"
#include "testing/cvnHostThreadState.h"
#include "FakeProviderServices.h"
#include "ManualUiClock.h"
#include "SettingsStoreFixture.h"
#include "ShellManager.h"

#include "ProductConfig.h"
#include "cvnBCIpcConsumer.h"
#include "cvnCIpcClient.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostShared.h"
#include "cvnIpcSupport.h"
#include "cvnShellMsgs.h"
#include "cvnTRefPtr.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace SettingsSchema;
using settingstest::Int;
using settingstest::ProcessUntil;

// What the manager and the IPC threads were handed has gone out: the main thread's queued
// events have run and every other thread sleeps.
bool Delivered()
{
    QCoreApplication::processEvents();
    return cvnHostTesting::EventuallyOthersBlocked();
}

using Bytes = std::vector<uint8_t>;

Bytes Words(std::initializer_list<int32_t> words)
{
    Bytes bytes(words.size() * 4);
    size_t at = 0;
    for (int32_t word : words) {
        std::memcpy(bytes.data() + at, &word, 4);
        at += 4;
    }
    return bytes;
}

// Length word and text, zero-filled to size bytes.
Bytes Counted(uint32_t length, const std::string& text, size_t size)
{
    Bytes bytes(size, 0);
    std::memcpy(bytes.data(), &length, 4);
    std::memcpy(bytes.data() + 4, text.data(), text.size());
    return bytes;
}

// Keeps what reaches an endpoint, requests and registry announcements aside.
class Recorder : public cvnBCIpcConsumer {
public:
    struct Message {
        cvn_ipc_addr_t sender;
        uint32_t code;
        Bytes payload;
    };
    void OnIpcMessage(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload) override
    {
        if (code == CVN_IPC_MSG_CONSUMER_ADDED || code == CVN_IPC_MSG_CONSUMER_REMOVED)
            return;
        const auto* bytes = static_cast<const uint8_t*>(payload);
        std::lock_guard<std::mutex> lock(m_lock);
        (code == CVN_IPC_MSG_REQUEST ? m_requests : m_messages).push_back({sender, code, Bytes(bytes, bytes + length)});
        m_changed.notify_all();
    }
    void OnIpcRequest(cvn_ipc_addr_t, int) override {}

    // The next message; false when none came within the bound (a hang, not a measure).
    bool Next(Message& out, int boundMs = 20000) { return Take(m_messages, out, boundMs); }
    bool NextRequest(Message& out, int boundMs = 20000) { return Take(m_requests, out, boundMs); }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_messages.clear();
        m_requests.clear();
    }

private:
    bool Take(std::deque<Message>& queue, Message& out, int boundMs)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_changed.wait_for(lock, std::chrono::milliseconds(boundMs), [&] { return !queue.empty(); }))
            return false;
        out = queue.front();
        queue.pop_front();
        return true;
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Message> m_messages;
    std::deque<Message> m_requests;
};

// Codes the application sends to the shell.
constexpr uint32_t kSentCodes[] = {1, 3, 4, 9, 11, 12, 13, 14, 16, 17, 18, 19, 22, 23, 28, 29, 31, 33, 34, 37, 38, 41, 42};

class ShellManagerTest : public settingstest::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        static std::atomic<int> serial{0};
        cvnIpcSetNamePrefix(cvnHost::ToUtf16("cvnShellT" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + "_"));
        UnlinkIpc();
        cvnHost::ClearDeviceRequests();
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
    }
    void TearDown() override
    {
        manager.reset();
        if (shellUp) {
            shell.UnregisterAllConsumers();
            shell.Disconnect();
        }
        UnlinkIpc();
        cvnIpcSetNamePrefix(u"");
        cvnHost::ClearDeviceRequests();
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SettingsStoreTest::TearDown();
    }
    static void UnlinkIpc()
    {
        cvnHost::SharedSegment::Unlink(cvnIpcObjectName(CVN_IPC_SH_KEY));
        cvnHost::NamedMutex::Unlink(cvnIpcObjectName(CVN_IPC_SH_LOCK));
        for (std::u16string_view event : {CVN_IPC_SH_PKT_DTR_KEY, CVN_IPC_SH_PKT_CTS_KEY, CVN_IPC_SH_PKT_RTS_KEY})
            cvnHost::NamedEvent::Unlink(cvnIpcObjectName(event));
    }
    // The shell's endpoint, listening for everything the application sends.
    void StartShell()
    {
        ASSERT_TRUE(shell.Connect(1, CVN_IPC_ADDR_SHELL));
        shellUp = true;
        for (uint32_t code : kSentCodes)
            shell.RegisterConsumer(code, recorder.Get());
    }
    // The next message, which must have this code.
    Recorder::Message Expect(uint32_t code)
    {
        Recorder::Message message{};
        EXPECT_TRUE(recorder->Next(message)) << "code " << code;
        EXPECT_EQ(message.code, code);
        return message;
    }
    // Sends a notice from the shell to the application.
    void Notice(uint32_t code, const Bytes& payload = {})
    {
        ASSERT_TRUE(shell.SendMessage(ShellManager::kLocalAddress, code, payload.empty() ? nullptr : payload.data(),
                                      static_cast<uint32_t>(payload.size())));
    }
    static Bytes UnitInfo()
    {
        Bytes block(CVN_SHELL_UNIT_INFO_FIXED, 0);
        auto text = [&](uint32_t at, const char* value) { std::memcpy(block.data() + at, value, std::strlen(value)); };
        text(CVN_SHELL_UNIT_MODEL_NAME, "Kestra");
        // A field that fills its whole width without a NUL ends at the field's end.
        std::memset(block.data() + CVN_SHELL_UNIT_MODEL_NUMBER, 'M', CVN_SHELL_UNIT_SERIAL_NUMBER - CVN_SHELL_UNIT_MODEL_NUMBER);
        text(CVN_SHELL_UNIT_SERIAL_NUMBER, "SN-0042");
        text(CVN_SHELL_UNIT_CORE_VERSION, "core 7");
        const int32_t major = 2, minor = 5;
        std::memcpy(block.data() + CVN_SHELL_UNIT_FIRMWARE_MAJOR, &major, 4);
        std::memcpy(block.data() + CVN_SHELL_UNIT_FIRMWARE_MINOR, &minor, 4);
        text(CVN_SHELL_UNIT_FIRMWARE_DATE, "2026-12-19");
        return block;
    }

    FakeProviderServices services;
    cvnCIpcClient shell;
    bool shellUp = false;
    cvnTRefPtr<Recorder> recorder{new Recorder};
    std::unique_ptr<ShellManager> manager = std::make_unique<ShellManager>();
    std::atomic<unsigned> tick{100000};
};

TEST_F(ShellManagerTest, RequestsCarryTheirExactPayloads)
{
    StartStore();
    StartShell();
    ASSERT_TRUE(manager->Connect());
    const uint32_t pid = cvnHost::CurrentProcessId();
    const Recorder::Message hello = Expect(1);
    EXPECT_EQ(hello.sender, ShellManager::kLocalAddress);
    EXPECT_EQ(hello.payload, Words({1000, static_cast<int32_t>(pid), 0x01000020}));

    std::string language(128, '\0');
    std::memcpy(language.data(), "de_DE", 5);
    const std::string longText(300, 'x');
    std::string cutLanguage(127, 'x');
    cutLanguage.push_back('\0');
    std::string frame(1100, 'n');
    const char three[3] = {'a', 'b', 'c'};  // no NUL: nothing past it is read

    struct Case {
        const char* name;
        std::function<bool()> request;
        uint32_t code;
        Bytes payload;
    };
    const std::vector<Case> cases = {
        {"backlight level", [&] { return manager->SetBacklightLevel(55); }, 3, Words({1, 55})},
        {"volume muted", [&] { return manager->SetVolume(70, true); }, 4, Words({0})},
        {"volume", [&] { return manager->SetVolume(70, false); }, 4, Words({70})},
        {"backlight 15 min", [&] { return manager->SetBacklightTimeout(7); }, 9, Words({900})},
        {"backlight off", [&] { return manager->SetBacklightTimeout(0); }, 9, Words({0})},
        {"suspend 1 min", [&] { return manager->SetSuspendTimeout(1); }, 23, Words({60})},
        {"suspend never", [&] { return manager->SetSuspendTimeout(5); }, 23, Words({0})},
        {"power off 3 hrs", [&] { return manager->SetPowerOffTimeout(2); }, 14, Words({10800})},
        {"power off never", [&] { return manager->SetPowerOffTimeout(6); }, 14, Words({0})},
        {"alkaline", [&] { return manager->SetBatteryType(1); }, 11, Words({0})},
        {"lithium", [&] { return manager->SetBatteryType(0); }, 11, Words({1})},
        {"battery unknown", [&] { return manager->SetBatteryType(9); }, 11, Words({1000})},
        {"usb mode", [&] { return manager->SetUsbMode(3); }, 17, Words({3})},
        {"serial on", [&] { return manager->EnableSerial(true); }, 41, Words({1})},
        {"nmea option V21 GSA", [&] { return manager->SetNmeaOutput(3); }, 41, Words({3})},
        {"serial port", [&] { return manager->SetSerialParameters(3, 4); }, 18, Counted(16, "115200,8,N,NO,1", 132)},
        {"usb serial", [&] { return manager->SetSerialParameters(2, 0); }, 19, Counted(14, "4800,8,N,NO,1", 132)},
        {"usb serial, unknown rate", [&] { return manager->SetSerialParameters(2, 9); }, 19, Counted(1, "", 132)},
        // The length word never passes the 1024 bytes the frame carries.
        {"long frame", [&] { return manager->SendSerialData(frame.data(), 1100); }, 16,
         Counted(1024, frame.substr(0, 1024), 1028)},
        {"short frame", [&] { return manager->SendSerialData(three, 3); }, 16, Counted(3, "abc", 1028)},
        {"frame to its NUL", [&] { return manager->SendSerialData("$GP\0junk", 8); }, 16, Counted(8, "$GP", 1028)},
        {"language", [&] { return manager->SetLanguage(QStringLiteral("de_DE")); }, 29, Bytes(language.begin(), language.end())},
        {"long language", [&] { return manager->SetLanguage(QString::fromStdString(longText)); }, 29,
         Bytes(cutLanguage.begin(), cutLanguage.end())},
        {"vibrate", [&] { return manager->Vibrate(true, 700); }, 37, Words({1, 700})},
        {"beep", [&] { return manager->SendValue(60); }, 38, Words({60})},
        {"restart", [&] { return manager->RestartApplication(9); }, 34, Words({1, static_cast<int32_t>(pid), 0x01000020, 9})},
        {"splash", [&] { return manager->CloseSplash(); }, 28, {}},
        {"mass storage", [&] { return manager->SwitchToMassStorage(); }, 42, {}},
        {"suspend", [&] { return manager->Suspend(); }, 13, {}},
        {"quiet suspend", [&] { return manager->SuspendQuiet(); }, 22, {}},
        {"power off", [&] { return manager->PowerOff(); }, 12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.request());
        const Recorder::Message got = Expect(c.code);
        EXPECT_EQ(got.payload, c.payload);
    }
    // Modes without a serial line send nothing; neither does a frame without bytes.
    EXPECT_FALSE(manager->SetSerialParameters(1, 4));
    EXPECT_FALSE(manager->SendSerialData(nullptr, 5));
    EXPECT_FALSE(manager->SendSerialData("abc", 0));
    Recorder::Message extra{};
    ASSERT_TRUE(Delivered());
    EXPECT_FALSE(recorder->Next(extra, 0));

    // The unit information is asked for again as a request for code 2.
    recorder->Clear();
    EXPECT_TRUE(manager->RequestUnitInfoUpdates());
    Recorder::Message request{};
    do {
        ASSERT_TRUE(recorder->NextRequest(request));
    } while (request.sender != ShellManager::kLocalAddress);
    EXPECT_EQ(request.payload, Words({2}));

    // Going away answers the power-off question.
    manager.reset();
    Expect(33);
}

TEST_F(ShellManagerTest, WithoutAConnectionNothingIsSent)
{
    StartStore();
    EXPECT_FALSE(manager->SetBacklightLevel(10));
    EXPECT_FALSE(manager->PowerOff());
    EXPECT_FALSE(manager->SendSerialData("abc", 3));
}

TEST_F(ShellManagerTest, NoticesBecomeSignalsInTheInterfaceThread)
{
    StartStore();
    StartShell();
    manager->InitPowerLink();
    manager->InitUnitInfoLink();
    // Receivers of the interface thread; the spies below only watch signals emitted there.
    QObject receiver;
    QThread* ui = QThread::currentThread();
    std::vector<QThread*> threads;
    int versions = 0;
    auto note = [&] { threads.push_back(QThread::currentThread()); };
    QObject::connect(manager.get(), &ShellManager::SigPowerChange, &receiver, note);
    QObject::connect(manager.get(), &ShellManager::SigFwVersionUpdated, &receiver, [&] {
        note();
        ++versions;
    });
    QObject::connect(manager.get(), &ShellManager::SigResume, &receiver, note);
    QObject::connect(manager.get(), &ShellManager::SigUSBConnected, &receiver, note);
    QSignalSpy power(manager.get(), &ShellManager::SigPowerChange);
    QSignalSpy usb(manager.get(), &ShellManager::SigUSBConnected);

    Bytes status(24, 0);
    const int32_t source = 1;
    std::memcpy(status.data(), &source, 4);
    status[20] = 7;
    status[23] = 42;
    Notice(CVN_SHELL_MSG_POWER_CHANGE, status);
    ASSERT_TRUE(ProcessUntil([&] { return power.count() == 1; }));
    EXPECT_EQ(power[0][0].toInt(), 1);
    EXPECT_EQ(power[0][1].value<unsigned char>(), 7);
    EXPECT_EQ(power[0][2].value<unsigned char>(), 42);
    EXPECT_EQ(manager->PowerSource(), 1);
    EXPECT_EQ(manager->BatteryPercent(), 42);

    Bytes shortInfo = UnitInfo();
    shortInfo.pop_back();
    Notice(CVN_SHELL_MSG_UNIT_INFO, shortInfo);  // dropped
    Notice(CVN_SHELL_MSG_UNIT_INFO, UnitInfo());
    // The model number is the last text the handler hands over.
    ASSERT_TRUE(ProcessUntil([&] { return versions == 1 && !manager->ModelNumber().isEmpty(); }));
    EXPECT_EQ(manager->FwVersion(), QByteArray("ver 02.05"));
    EXPECT_EQ(manager->CoreVersion(), QByteArray("core 7"));
    EXPECT_EQ(manager->FwDate(), QByteArray("2026-12-19"));
    EXPECT_EQ(manager->ModelName(), QByteArray("Kestra"));
    EXPECT_EQ(manager->ModelNumber(), QByteArray(132, 'M'));
    EXPECT_EQ(manager->GetUnitSerialNumber(), QByteArray("SN-0042"));

    Notice(CVN_SHELL_MSG_RESUME, Words({1, 0}));
    Notice(CVN_SHELL_MSG_USB_CONNECTED);
    ASSERT_TRUE(ProcessUntil([&] { return usb.count() == 1 && manager->IsResumed(); }));
    EXPECT_TRUE(manager->IsUsbConnected());
    Notice(CVN_SHELL_MSG_USB_DISCONNECTED);
    ASSERT_TRUE(ProcessUntil([&] { return usb.count() == 2; }));
    EXPECT_FALSE(manager->IsUsbConnected());

    EXPECT_EQ(threads.size(), 5u);
    for (QThread* thread : threads)
        EXPECT_EQ(thread, ui);
}

TEST_F(ShellManagerTest, SuspendIsAcceptedToTheAskerAndWindowsCloseOnce)
{
    StartStore();
    StartShell();
    // A second endpoint that would hear an answer sent to everyone.
    cvnCIpcClient other;
    ASSERT_TRUE(other.Connect(7, cvnIpcMakeAddr(1, 4)));
    cvnTRefPtr<Recorder> bystander(new Recorder);
    other.RegisterConsumer(CVN_SHELL_MSG_ACCEPTED_A, bystander.Get());
    manager->InitPowerLink();
    Expect(CVN_SHELL_MSG_GET_UNIT_INFO);

    bool answeredBeforeSignal = true;
    QObject::connect(manager.get(), &ShellManager::SigPrepareForSuspend, [&] {
        Recorder::Message early{};
        answeredBeforeSignal = recorder->Next(early, 0);
    });
    QSignalSpy suspend(manager.get(), &ShellManager::SigPrepareForSuspend);
    Notice(CVN_SHELL_MSG_QUERY_ACCEPT_A);
    ASSERT_TRUE(ProcessUntil([&] { return suspend.count() == 1; }));
    EXPECT_FALSE(answeredBeforeSignal);
    const Recorder::Message answer = Expect(CVN_SHELL_MSG_ACCEPTED_A);
    EXPECT_EQ(answer.sender, ShellManager::kLocalAddress);
    Recorder::Message overheard{};
    ASSERT_TRUE(Delivered());
    EXPECT_FALSE(bystander->Next(overheard, 0));

    QSignalSpy powerOff(manager.get(), &ShellManager::SigPrepareForPowerOff);
    Notice(CVN_SHELL_MSG_CLOSE_APPLICATION);
    Notice(CVN_SHELL_MSG_QUERY_ACCEPT_B);
    Notice(CVN_SHELL_MSG_CLOSE_APPLICATION);
    ASSERT_TRUE(ProcessUntil([&] { return powerOff.count() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(services.calls.count(QStringLiteral("close windows")), 1);
    Recorder::Message none{};
    ASSERT_TRUE(Delivered());
    EXPECT_FALSE(recorder->Next(none, 0));  // the power-off question waits for the exit

    other.UnregisterAllConsumers();
    other.Disconnect();
}

TEST_F(ShellManagerTest, CardRemovalKeepsTheSerialAndWakesTheWait)
{
    constexpr uint32_t kLastSdSerial = SettingId(kShellManager, 0);
    StartStore({{kLastSdSerial, settingstest::Text(u"OLD-1")}});
    StartShell();
    ProductConfig::ResetForTest(0);  // a model that waits for the card
    manager->SetTickSource([&] { return tick.load(); });
    EXPECT_EQ(manager->InitSdCardLink(), 1);
    EXPECT_EQ(manager->InitSdCardLink(), 0);
    EXPECT_EQ(manager->LastSdSerial(), QByteArray("OLD-1"));

    // Woken by the notice (sent until the waiter has seen one).
    auto woken = std::async(std::launch::async, [&] { return manager->WaitForSdCardNotice(); });
    do
        Notice(CVN_SHELL_MSG_SD_CARD_REMOVED);
    while (woken.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready);
    EXPECT_EQ(woken.get(), 1);

    // The wait gives up once its time is over by the tick.
    auto expired = std::async(std::launch::async, [&] { return manager->WaitForSdCardNotice(); });
    do
        tick += ShellManager::kWaitMs;
    while (expired.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready);
    EXPECT_EQ(expired.get(), 0);

    QSignalSpy removed(manager.get(), &ShellManager::SigSdCardRemoved);
    manager->SetCurrentSdSerial("CARD-77");
    Notice(CVN_SHELL_MSG_SD_CARD_REMOVED);
    ASSERT_TRUE(ProcessUntil([&] { return removed.count() == 1; }));
    EXPECT_EQ(removed[0][0].toString(), services.mediaRoot);
    EXPECT_TRUE(manager->CurrentSdSerial().isEmpty());
    EXPECT_EQ(manager->LastSdSerial(), QByteArray("CARD-77"));
    EXPECT_EQ(settingstest::Describe(store->GetValue(kLastSdSerial)),
              settingstest::Describe(settingstest::Text(u"CARD-77")));

    ProductConfig::ResetForTest(1);
    EXPECT_EQ(manager->WaitForSdCardNotice(), 1);  // this model does not wait
}

TEST_F(ShellManagerTest, UnitSerialComesWithTheNoticeOrNotAtAll)
{
    StartStore();
    StartShell();
    manager->SetTickSource([&] { return tick.load(); });
    auto nothing = std::async(std::launch::async, [&] { return manager->GetUnitSerialNumber(); });
    do
        tick += ShellManager::kWaitMs;
    while (nothing.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready);
    EXPECT_TRUE(nothing.get().isEmpty());

    // Asked in the interface thread, which cannot run the queued slot while it waits: the
    // notice itself ends the wait. The system tick bounds it.
    manager->SetTickSource({});
    manager->InitUnitInfoLink();
    const pid_t asking = cvnHostTesting::CurrentThreadId();
    std::thread shellSide([&] {
        cvnHostTesting::EventuallyBlocked(asking);   // the notice comes while the question waits
        Notice(CVN_SHELL_MSG_UNIT_INFO, UnitInfo());
    });
    const QByteArray serial = manager->GetUnitSerialNumber();
    shellSide.join();
    EXPECT_EQ(serial, QByteArray("SN-0042"));
}

// The sender seam stands in for the shell: what goes out, as (code, first word).
class ShellRulesTest : public ShellManagerTest {
protected:
    void SetUp() override
    {
        ShellManagerTest::SetUp();
        manager->SetTickSource([&] { return tick.load(); });
        manager->SetSender([&](uint32_t code, const void* payload, uint32_t length) {
            int32_t first = -1;
            if (length >= 8 && code == CVN_SHELL_MSG_SET_BACKLIGHT)
                std::memcpy(&first, static_cast<const uint8_t*>(payload) + 4, 4);
            else if (length >= 4)
                std::memcpy(&first, payload, 4);
            sent.push_back({code, first});
            return true;
        });
    }
    void Apply(int brightness, int screenCapture = 0)
    {
        StartStore({{CurrentSettingId(Key::BRIGHTNESS), Int(brightness)},
                    {CurrentSettingId(Key::SCREEN_CAPTURE), Int(screenCapture)}});
        settings = std::make_unique<CSystemSettingsImp>();
        manager->ApplySystemSettings(settings.get());
        sent.clear();
    }
    std::vector<std::pair<uint32_t, int32_t>> sent;
    std::unique_ptr<CSystemSettingsImp> settings;
};

TEST_F(ShellRulesTest, ApplyingTheSettingsSendsWhatTheShellCarriesOut)
{
    StartStore({{CurrentSettingId(Key::BRIGHTNESS), Int(70)},
                {CurrentSettingId(Key::VOLUME), Int(35)},
                {CurrentSettingId(Key::MUTE), Int(0)},
                {CurrentSettingId(Key::SUSPEND_TIMER), Int(3)},
                {CurrentSettingId(Key::BACKLIGHT_TIMER), Int(2)},
                {CurrentSettingId(Key::POWEROFF_TIMER), Int(1)},
                {CurrentSettingId(Key::BATTERY_TYPE), Int(2)},
                {CurrentSettingId(Key::CONNECTION_MODE), Int(3)},
                {CurrentSettingId(Key::BAUD_RATE), Int(1)}});
    CSystemSettingsImp owner;
    manager->ApplySystemSettings(&owner);
    // The connection mode was just set to "Power only", but its value is what the store held.
    EXPECT_EQ(sent, (std::vector<std::pair<uint32_t, int32_t>>{
                        {1, 1000}, {3, 70}, {4, 35}, {23, 300}, {9, 30}, {14, 7200}, {11, 2}, {18, 14}}));
    EXPECT_EQ(store->GetValue(CurrentSettingId(Key::CONNECTION_MODE)).GetInt(), 1);
}

TEST_F(ShellRulesTest, TheBacklightFollowsTheBatteryAndTheDisplayMode)
{
    Apply(50);
    struct Case {
        int source;
        int percent;
        int nightMode;
        int level;
        bool limited;
        int sent;  // -1: nothing
    };
    const Case cases[] = {
        {1, 10, 0, 80, true, 40},   {1, 10, 0, 100, true, 100}, {1, 10, 1, 60, true, 60},
        {1, 10, 1, 100, true, 40},  {1, 15, 0, 80, true, 80},   {0, 10, 0, 100, true, 100},
        {1, 10, 0, 80, false, 80},  {1, 60, 0, 50, true, -1},  // already at the brightness setting
        {1, 60, 0, 15, false, 10},  // this model's least level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << "/" << c.percent << "/" << c.nightMode << "/" << c.level);
        manager->OnPowerChange(c.source, 0, static_cast<unsigned char>(c.percent));
        services.nightMode = c.nightMode;
        sent.clear();
        manager->SetBacklight(c.level, c.limited);
        if (c.sent < 0)
            EXPECT_TRUE(sent.empty());
        else
            EXPECT_EQ(sent, (std::vector<std::pair<uint32_t, int32_t>>{{3, c.sent}}));
    }
    // By night in the automatic mode the full level is 60.
    services.nightMode = 2;
    services.automaticDay = false;
    manager->OnPowerChange(1, 0, 5);
    sent.clear();
    EXPECT_EQ(manager->SetBacklight(60, true), 60);
}

TEST_F(ShellRulesTest, PowerButtonActsOncePerWindowAndByTheRules)
{
    Apply(50);
    manager->OnPowerButton(false, true);
    tick += 300;
    manager->OnPowerButton(false, true);  // within the window
    tick += 200;
    manager->OnPowerButton(false, true);  // 500 ms after: still within
    EXPECT_EQ(services.calls, QStringList({QStringLiteral("open")}));
    tick += 100;
    manager->OnPowerButton(false, true);  // 600 ms after the accepted one
    EXPECT_EQ(services.calls, QStringList({QStringLiteral("open"), QStringLiteral("close")}));

    services.calls.clear();
    tick += 1000;
    manager->OnPowerButton(true, true);  // long: powering off
    EXPECT_EQ(services.calls, QStringList({QStringLiteral("Powering off... :Icons/i_off.mif")}));
    EXPECT_EQ(sent, (std::vector<std::pair<uint32_t, int32_t>>{{12, -1}}));

    services.calls.clear();
    manager->OnLockScreen(true);
    QSignalSpy locked(manager.get(), &ShellManager::SigPwrBtnPressedWhileScreenLocked);
    tick += 1000;
    manager->OnPowerButton(false, true);
    EXPECT_EQ(locked.count(), 1);
    manager->OnLockScreen(false);
    services.activeWindow = false;
    tick += 1000;
    manager->OnPowerButton(false, true);
    EXPECT_TRUE(services.calls.isEmpty());
}

// The shell's power-off question comes right after the long press's request: the windows, and
// "Powering off..." with them, close only once the notice has shown its least time; a second
// close request changes nothing.
TEST_F(ShellRulesTest, PoweringOffShowsItsLeastTimeBeforeTheWindowsClose)
{
    cvnUICoreTesting::ManualUiClock clock;
    Apply(50);
    tick += 1000;
    manager->OnPowerButton(true, true);
    ASSERT_EQ(services.calls, QStringList({QStringLiteral("Powering off... :Icons/i_off.mif")}));
    clock.Advance(100);
    manager->OnPrivatePrepareForPowerOff(0);
    EXPECT_EQ(services.calls.count(QStringLiteral("close windows")), 0) << "the notice would flash";
    clock.Advance(static_cast<int>(ShellManager::kPowerOffNoticeMs) - 101);
    EXPECT_EQ(services.calls.count(QStringLiteral("close windows")), 0);
    clock.Advance(1);
    EXPECT_EQ(services.calls.count(QStringLiteral("close windows")), 1);
    manager->OnPrivatePrepareForPowerOff(0);
    clock.Advance(static_cast<int>(ShellManager::kPowerOffNoticeMs));
    EXPECT_EQ(services.calls.count(QStringLiteral("close windows")), 1);
    manager.reset();  // its timers are the clock's, which goes first
}

// The application's window-message filter reaches the manager through the shell link.
TEST_F(ShellRulesTest, TheWindowMessageFilterReachesTheManagerWhileItLives)
{
    Apply(50);
    ASSERT_EQ(GetShellManagerLink(), manager.get());
    QSignalSpy door(manager.get(), &ShellManager::SigBatteryDoorClosed);
    GetShellManagerLink()->SetBatteryDoorState(0);
    EXPECT_FALSE(manager->IsBatteryDoorClosed());
    GetShellManagerLink()->SetBatteryDoorState(1);
    EXPECT_TRUE(manager->IsBatteryDoorClosed());
    ASSERT_EQ(door.count(), 2);
    EXPECT_FALSE(door[0][0].toBool());
    GetShellManagerLink()->OnPowerButton(false, true);
    EXPECT_EQ(services.calls, QStringList({QStringLiteral("open")}));
    manager.reset();
    EXPECT_EQ(GetShellManagerLink(), nullptr);
}

TEST_F(ShellRulesTest, WithScreenCaptureAShortPressTakesAPictureAndALongOneNeverPowersOff)
{
    ProductConfig::ResetForTest(0);  // a model with media: the shutter sounds
    WriteHost("HDD/APP/Media/shuttersound.wav", "RIFF");
    Apply(50, 1);
    manager->OnPowerButton(false, true);
    tick += 1000;
    manager->OnPowerButton(true, true);
    EXPECT_EQ(services.calls, QStringList({QStringLiteral("screenshot"), QStringLiteral("open")}));
    EXPECT_TRUE(sent.empty());
    const auto requests = cvnHost::DeviceRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, cvnHost::DeviceRequest::Kind::Sound);
    EXPECT_EQ(requests[0].soundFile, Host("HDD/APP/Media/shuttersound.wav"));
}

TEST_F(ShellRulesTest, BeforeTheSettingsThePressOpensTheSmallPopupOnlyWhenAllowed)
{
    StartStore();
    manager->OnPowerButton(false, true);
    EXPECT_TRUE(services.calls.isEmpty());
    manager->SetLitePopupEnabled(true);
    tick += 1000;
    manager->OnPowerButton(false, true);
    manager->SetBacklightLevel(35);
    tick += 1000;
    manager->OnPowerButton(false, true);
    tick += 1000;
    manager->OnPowerButton(false, false);
    manager->SetLitePopupEnabled(false);
    EXPECT_EQ(services.calls, QStringList({QStringLiteral("open lite 20"), QStringLiteral("close lite"),
                                           QStringLiteral("open lite 35"), QStringLiteral("close lite")}));
}

}  // namespace
