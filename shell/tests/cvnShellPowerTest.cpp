// The controller's power behaviour on a device root of its own, in a shell application object
// on the offscreen platform: the inactivity timers on a stepped clock through the simulated
// power manager's activity events, the suspend and its acceptance round, the low-battery rule,
// the volume and the resume over the real IPC channel, with the simulated device's recorded
// requests.
#include "cvnCShell.h"

#include "cvnCIpcClient.h"
#include "cvnCShellApplication.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostHardware.h"
#include "cvnHostProgram.h"
#include "cvnHostShared.h"
#include "cvnHostWindows.h"
#include "cvnIpcSupport.h"
#include "cvnKestraHW.h"
#include "cvnShellIpcTesting.h"
#include "cvnShellLowBatteryPopup.h"
#include "cvnShellMsgs.h"
#include "cvnShellPopupHandler.h"
#include "cvnTRefPtr.h"
#include "testing/cvnCTestShellClock.h"
#include "testing/cvnHostWindowTesting.h"

#include "CorvanaControls.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "cvnWidgetTesting.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

using cvnHostTesting::Eventually;
using cvnShellIpcTesting::Bytes;
using cvnShellIpcTesting::Recorder;
using cvnShellIpcTesting::UnlinkIpc;
using cvnShellIpcTesting::Until;
using cvnShellIpcTesting::Word;

constexpr uint32_t kPowerStateSuspend = 0x00200000;

int RecordedSuspends()
{
    int n = 0;
    for (const cvnHost::DeviceRequest& request : cvnHost::DeviceRequests())
        n += request.kind == cvnHost::DeviceRequest::Kind::PowerState && request.power.state == kPowerStateSuspend &&
             (request.power.flags & cvnHost::kPowerForce) != 0;
    return n;
}

int HardwareCount(cvnHost::HardwareRequest::Kind kind)
{
    int n = 0;
    for (const cvnHost::HardwareRequest& request : cvnHost::HardwareRequests())
        n += request.kind == kind;
    return n;
}

cvnPowerStatus_t Report(int percent, bool onBattery = true)
{
    cvnPowerStatus_t status{};
    status.powerSource = onBattery ? CVN_POWER_SOURCE_BATTERY : CVN_POWER_SOURCE_EXTERNAL;
    status.batteryLifePercent = static_cast<uint8_t>(percent);
    return status;
}

class ShellPowerTest : public cvnShellIpcTesting::ShellAppTest {
protected:
    void SetUp() override
    {
        SetUpShellApp("cvnShellPwrT");
        cvnHW_ResetBacklightState();
        cvnHost::NamedEvent::Unlink(u"Event_Active_Suspend_Wakeup");
        // A unit of another model: the controller starts no application.
        ::setenv(cvnHost::kDeviceSerialVariable, "014812345678", 1);
        WriteHost("HDD/App/Info.xml", "<?xml version=\"1.0\"?>\n<CorvanaGPS>\n  <ModelName>Ventrix</ModelName>\n"
                                      "</CorvanaGPS>\n");
        WriteHost("HDD/App/cvnShell/StartUp.xml", "<StartUp>\n</StartUp>\n");
        // Well past the clock's start, so that the resume guard (last resume 0) is not in force.
        m_clock.Advance(60000);
        cvnCShell::SetShellClockForTest(&m_clock);
        cvnCShell::AllowNewInstanceForTest();
    }
    void TearDown() override
    {
        if (m_shell) {
            cvnCShell::Destroy();
            cvnCShell::AllowNewInstanceForTest();
            m_shell = nullptr;
        }
        cvnCShell::SetShellClockForTest(nullptr);
        m_client.UnregisterAllConsumers();
        m_client.Disconnect();
        cvnHost::NamedEvent::Unlink(u"Event_Active_Suspend_Wakeup");
        TearDownShellApp();
        cvnHW_ResetBacklightState();
        WindowTest::TearDown();
    }

    // The controller started, its init step done, the navigation application's endpoint
    // listening for the codes.
    void StartWithClient(std::initializer_list<uint32_t> codes)
    {
        m_shell = cvnCShell::instance();
        m_shell->start();
        ASSERT_TRUE(Until([&] { return !m_shell->HasInitTask(); }));
        ASSERT_TRUE(m_client.Connect(1000, CVN_IPC_ADDR_APPLICATION));
        for (uint32_t code : codes)
            m_client.RegisterConsumer(code, m_recorder.Get());
        // The activity monitor waits for the user to become inactive.
        ASSERT_TRUE(Eventually([&] { return m_clock.Entered() >= 1 && m_clock.Blocked() == 1; }));
    }
    Recorder::Message Expect(uint32_t code)
    {
        Recorder::Message message;
        EXPECT_TRUE(m_recorder->Next(message)) << "no message " << code;
        EXPECT_EQ(message.code, code);
        return message;
    }
    void Send(uint32_t code, const Bytes& payload = {})
    {
        ASSERT_TRUE(m_client.SendMessage(cvnCShell::kShellAddress, code, payload.empty() ? nullptr : payload.data(),
                                         static_cast<uint32_t>(payload.size())));
    }
    // A message that the shell answers at once: once it is back, everything sent before it
    // has been handled.
    void Settle()
    {
        ASSERT_TRUE(m_client.SendRequest(CVN_SHELL_MSG_STORE_VOLUME));
        Recorder::Message message;
        ASSERT_TRUE(Until([&] {
            return m_recorder->Next(message) && message.code == CVN_SHELL_MSG_STORE_VOLUME;
        }));
    }

    // The activity monitor waiting again after the clock moved (only it waits on the clock).
    void AwaitWatcher(uint64_t enteredBefore)
    {
        ASSERT_TRUE(Eventually([&] { return m_clock.Entered() > enteredBefore && m_clock.Blocked() == 1; }));
    }
    void SetUserActive(bool active)
    {
        const uint64_t before = m_clock.Entered();
        cvnHost::SetUserActive(active);
        AwaitWatcher(before);
    }
    void IdleSeconds(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            const uint64_t before = m_clock.Entered();
            m_clock.Advance(1000);
            AwaitWatcher(before);
        }
    }

    cvnCTestShellClock m_clock;
    cvnCShell* m_shell = nullptr;
    cvnCIpcClient m_client;
    cvnTRefPtr<Recorder> m_recorder{new Recorder};
};

// ---- Inactivity timers ---------------------------------------------------------------------------

TEST_F(ShellPowerTest, TimersCountIdleSecondsAndTheBacklightFollowsActivity)
{
    StartWithClient({CVN_SHELL_MSG_BACKLIGHT_SWITCHED, CVN_SHELL_MSG_QUERY_ACCEPT_A, CVN_SHELL_MSG_QUERY_ACCEPT_B,
                     CVN_SHELL_MSG_STORE_VOLUME});
    Expect(CVN_SHELL_MSG_STORE_VOLUME);
    SetUserActive(false);

    // Every timer starts at 0, which never fires.
    IdleSeconds(5);
    Settle();
    EXPECT_EQ(m_recorder->Take(), std::vector<uint32_t>{});
    EXPECT_EQ(RecordedSuspends(), 0);
    EXPECT_TRUE(cvnHW_IsBacklightOn());

    // Setting the backlight time-out switches the light on at once.
    Send(CVN_SHELL_MSG_SET_BACKLIGHT_TIMEOUT, Word(3));
    EXPECT_EQ(Expect(CVN_SHELL_MSG_BACKLIGHT_SWITCHED).payload, Bytes{1});
    IdleSeconds(2);
    Settle();
    EXPECT_EQ(m_recorder->Take(), std::vector<uint32_t>{});
    EXPECT_TRUE(cvnHW_IsBacklightOn());
    IdleSeconds(1);
    EXPECT_EQ(Expect(CVN_SHELL_MSG_BACKLIGHT_SWITCHED).payload, Bytes{0});
    EXPECT_FALSE(cvnHW_IsBacklightOn());

    // Activity brings the light back at its remembered level.
    cvnHost::ClearHardwareRequests();
    SetUserActive(true);
    EXPECT_EQ(Expect(CVN_SHELL_MSG_BACKLIGHT_SWITCHED).payload, Bytes{1});
    EXPECT_TRUE(cvnHW_IsBacklightOn());
    EXPECT_EQ(HardwareCount(cvnHost::HardwareRequest::Kind::Backlight), 1);

    // The other three: the power-off query, the suspend round, the quiet suspend.
    Send(CVN_SHELL_MSG_SET_BACKLIGHT_TIMEOUT, Word(0));
    Expect(CVN_SHELL_MSG_BACKLIGHT_SWITCHED);
    // Every return of activity resets the backlight timer too, which announces the light.
    m_recorder->Ignore(CVN_SHELL_MSG_BACKLIGHT_SWITCHED);
    struct Case {
        uint32_t setTimeout;
        uint32_t resetTimer;
        uint32_t query;  // 0: a recorded suspend without a round
    };
    for (const Case& c : {Case{CVN_SHELL_MSG_SET_POWEROFF_TIMEOUT, CVN_SHELL_MSG_POWEROFF_TIMER_ACTIVITY,
                               CVN_SHELL_MSG_QUERY_ACCEPT_B},
                          Case{CVN_SHELL_MSG_SET_SUSPEND_TIMEOUT, CVN_SHELL_MSG_SUSPEND_TIMER_ACTIVITY,
                               CVN_SHELL_MSG_QUERY_ACCEPT_A},
                          Case{CVN_SHELL_MSG_SET_SUSPEND2_TIMEOUT, CVN_SHELL_MSG_SUSPEND2_TIMER_ACTIVITY, 0}}) {
        SCOPED_TRACE(c.setTimeout);
        SetUserActive(false);
        const int suspends = RecordedSuspends();
        Send(c.setTimeout, Word(2));
        IdleSeconds(1);
        // The timer's own activity message starts it again from its full time-out.
        Send(c.resetTimer);
        Settle();
        IdleSeconds(1);
        Settle();
        EXPECT_EQ(m_recorder->Take(), std::vector<uint32_t>{});
        IdleSeconds(1);
        if (c.query != 0) {
            Expect(c.query);
            EXPECT_EQ(RecordedSuspends(), suspends);
        } else {
            EXPECT_TRUE(Until([&] { return RecordedSuspends() == suspends + 1; }));
        }
        Send(c.setTimeout, Word(0));
        SetUserActive(true);
    }
}

// ---- Suspend -------------------------------------------------------------------------------------

TEST_F(ShellPowerTest, SuspendAsksTheApplicationsFirstAndSuspendsOnceAfterTheRound)
{
    StartWithClient({CVN_SHELL_MSG_QUERY_ACCEPT_A, CVN_SHELL_MSG_STORE_VOLUME});
    Expect(CVN_SHELL_MSG_STORE_VOLUME);
    cvnHost::ClearHardwareRequests();

    // 13: the round first; nothing sleeps before the answer.
    Send(CVN_SHELL_MSG_SUSPEND);
    Expect(CVN_SHELL_MSG_QUERY_ACCEPT_A);
    Settle();
    EXPECT_EQ(RecordedSuspends(), 0);
    Send(CVN_SHELL_MSG_ACCEPTED_A);
    EXPECT_TRUE(Until([] { return RecordedSuspends() == 1; }));
    // With its prelude.
    bool prelude = false;
    for (const cvnHost::HardwareRequest& request : cvnHost::HardwareRequests())
        prelude |= request.kind == cvnHost::HardwareRequest::Kind::KernelControl &&
                   request.code == CVN_HW_IOCTL_BEFORE_SUSPEND && request.value == CVN_HW_SUSPEND_PRELUDE_VALUE;
    EXPECT_TRUE(prelude);

    // Unanswered, the round's time-out suspends.
    Send(CVN_SHELL_MSG_SUSPEND);
    Expect(CVN_SHELL_MSG_QUERY_ACCEPT_A);
    Settle();
    EXPECT_EQ(RecordedSuspends(), 1);
    m_clock.Advance(cvnCAppManager::kRoundTimeoutMs);
    EXPECT_TRUE(Until([] { return RecordedSuspends() == 2; }));

    // 22 suspends at once, without a round.
    Send(CVN_SHELL_MSG_SUSPEND_QUIET);
    Settle();
    EXPECT_EQ(RecordedSuspends(), 3);
    EXPECT_EQ(m_recorder->Take(), std::vector<uint32_t>{});
    // No round is left to suspend a second time.
    m_clock.Advance(cvnCAppManager::kRoundTimeoutMs);
    Settle();
    EXPECT_EQ(RecordedSuspends(), 3);
}

TEST_F(ShellPowerTest, NoSuspendWithinASecondOfAResume)
{
    StartWithClient({CVN_SHELL_MSG_QUERY_ACCEPT_A, CVN_SHELL_MSG_RESUME, CVN_SHELL_MSG_STORE_VOLUME});
    Expect(CVN_SHELL_MSG_STORE_VOLUME);
    cvnHost::NotifyResume();
    Expect(CVN_SHELL_MSG_RESUME);
    const uint32_t resumed = static_cast<uint32_t>(m_clock.Now());
    ASSERT_TRUE(Until([&] { return m_shell->LastResumeTick() == resumed; }));

    m_clock.Advance(999);
    Send(CVN_SHELL_MSG_SUSPEND);
    Send(CVN_SHELL_MSG_SUSPEND_QUIET);
    Settle();
    EXPECT_EQ(m_recorder->Take(), std::vector<uint32_t>{});
    EXPECT_EQ(RecordedSuspends(), 0);

    m_clock.Advance(1);
    Send(CVN_SHELL_MSG_SUSPEND_QUIET);
    Settle();
    EXPECT_EQ(RecordedSuspends(), 1);
    Send(CVN_SHELL_MSG_SUSPEND);
    Expect(CVN_SHELL_MSG_QUERY_ACCEPT_A);
}

// ---- Low battery, battery kind, volume -------------------------------------------------------------

TEST_F(ShellPowerTest, LowBatteryWarningsFollowTheReportsAfterTheDelay)
{
    m_shell = cvnCShell::instance();
    int warnings = 0;
    QObject::connect(m_shell, &cvnCShell::showLowBatteryScreenSignal, [&] { ++warnings; });
    QElapsedTimer sinceLow;
    auto waitDelay = [&] {
        // The delay is on a monotonic clock; the reports after it count.
        ASSERT_TRUE(Until([&] { return sinceLow.isValid() && sinceLow.elapsed() > 2100; }));
    };

    // Before any battery kind the delay is a minute: 2 s later nothing yet.
    m_shell->OnPowerStatusChanged(Report(15));
    sinceLow.start();
    waitDelay();
    m_shell->OnPowerStatusChanged(Report(15));
    EXPECT_EQ(m_shell->LowBatteryLevel(), 0);
    EXPECT_EQ(warnings, 0);

    // Message 11: the delay is 2 s from now on; the thresholds are written for a new kind only.
    cvnHost::ClearHardwareRequests();
    for (int kind : {1, 1, 2})
        m_shell->SetBatteryKind(&kind);
    EXPECT_EQ(HardwareCount(cvnHost::HardwareRequest::Kind::Registry), 2);
    m_shell->OnPowerStatusChanged(Report(30));  // ends the episode's start
    sinceLow.invalidate();

    struct Row {
        const char* name;
        int percent;
        bool onBattery;
        bool afterDelay;
        int level;
        int warnings;
    };
    const Row rows[] = {
        {"15 %: the episode starts", 15, true, false, 0, 0},
        {"15 % for the delay: low", 15, true, true, 1, 1},
        {"14 %: low already", 14, true, false, 1, 1},
        {"10 %: critical", 10, true, false, 2, 2},
        {"9 %: critical already", 9, true, false, 2, 2},
        {"above 20 %: the start is cleared, the level kept", 21, true, false, 2, 2},
        {"external power: level 0", 50, false, false, 0, 2},
        {"8 %: a new episode starts", 8, true, false, 0, 2},
        {"8 % for the delay: critical at once", 8, true, true, 2, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.afterDelay)
            waitDelay();
        m_shell->OnPowerStatusChanged(Report(row.percent, row.onBattery));
        if (row.percent <= 20 && row.onBattery && !sinceLow.isValid())
            sinceLow.start();
        if (row.percent > 20 || !row.onBattery)
            sinceLow.invalidate();
        EXPECT_EQ(m_shell->LowBatteryLevel(), row.level);
        EXPECT_EQ(warnings, row.warnings);
    }
}

TEST_F(ShellPowerTest, VolumeAbove100IsStoredAndAnsweredButNotApplied)
{
    StartWithClient({CVN_SHELL_MSG_SET_VOLUME});
    EXPECT_EQ(Expect(CVN_SHELL_MSG_SET_VOLUME).payload, Word(50));
    cvnHost::ClearHardwareRequests();
    Send(CVN_SHELL_MSG_SET_VOLUME, Word(150));
    ASSERT_TRUE(m_client.SendRequest(CVN_SHELL_MSG_SET_VOLUME));
    EXPECT_EQ(Expect(CVN_SHELL_MSG_SET_VOLUME).payload, Word(150));
    EXPECT_EQ(HardwareCount(cvnHost::HardwareRequest::Kind::Volume), 0);
    Send(CVN_SHELL_MSG_SET_VOLUME, Word(60));
    ASSERT_TRUE(m_client.SendRequest(CVN_SHELL_MSG_SET_VOLUME));
    EXPECT_EQ(Expect(CVN_SHELL_MSG_SET_VOLUME).payload, Word(60));
    ASSERT_EQ(HardwareCount(cvnHost::HardwareRequest::Kind::Volume), 1);
    EXPECT_EQ(cvnHost::HardwareRequests().back().value, 60u * 65535u / 100u);
}

// The report of a power source reaches the controller from the power monitor's thread; here it
// is made directly, on a controller that was never started.
TEST_F(ShellPowerTest, ExternalPowerSwitchesTheLightBackOnUnlessTheApplicationSwitchedItOff)
{
    const struct {
        const char* name;
        bool shutDown;         // the timers released first
        bool applicationOff;   // message 3 switched the light off
        bool onBattery;
        bool lightAfter;
    } cases[] = {
        {"external power", false, false, false, true},
        {"external power after the shutdown", true, false, false, true},
        {"switched off by the application", false, true, false, false},
        // The backlight timer starts again, and its reset brings the light.
        {"battery", false, false, true, true},
        {"battery after the shutdown", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cvnHW_ResetBacklightState();
        m_shell = cvnCShell::instance();
        if (c.shutDown)
            m_shell->Shutdown();
        if (c.applicationOff) {
            cvnBacklightSetting_t off;
            off.level = 20;
            m_shell->SetBacklight(&off);
        } else {
            cvnHW_BacklightOff();  // as the backlight timer leaves it
        }
        ASSERT_FALSE(cvnHW_IsBacklightOn());
        m_shell->OnPowerSourceChanged(c.onBattery);
        EXPECT_EQ(cvnHW_IsBacklightOn() != 0, c.lightAfter);
        cvnCShell::Destroy();
        cvnCShell::AllowNewInstanceForTest();
        m_shell = nullptr;
    }
}

// ---- Resume ----------------------------------------------------------------------------------------

TEST_F(ShellPowerTest, ResumeAnnouncesTheWakeFlagAndTheUsbLink)
{
    StartWithClient({CVN_SHELL_MSG_RESUME, CVN_SHELL_MSG_USB_CONNECTED, CVN_SHELL_MSG_USB_DISCONNECTED});
    Expect(CVN_SHELL_MSG_USB_DISCONNECTED);
    Expect(CVN_SHELL_MSG_USB_DISCONNECTED);
    struct Case {
        const char* name;
        bool wakeEvent;
        bool pcLinked;
    };
    for (const Case& c : {Case{"no wake-up event, no PC", false, false}, Case{"wake-up event set, PC linked", true, true},
                          Case{"no wake-up event, PC linked", false, true}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<cvnHost::NamedEvent> wake;
        if (c.wakeEvent)
            wake = cvnHost::NamedEvent::OpenOrCreate(u"Event_Active_Suspend_Wakeup", true, true);
        cvnHost::PowerStatus power;
        power.acLineStatus = c.pcLinked ? cvnHost::kAcLineOnline : cvnHost::kAcLineOffline;
        cvnHost::SetPowerStatus(power);
        cvnHost::SetUsbHostLinked(c.pcLinked);
        cvnHost::ClearHardwareRequests();

        cvnHost::NotifyResume();
        EXPECT_EQ(Expect(CVN_SHELL_MSG_RESUME).payload, (Bytes{c.wakeEvent ? uint8_t{1} : uint8_t{0}, 0, 0, 0, 0, 0, 0, 0}));
        Expect(c.pcLinked ? CVN_SHELL_MSG_USB_CONNECTED : CVN_SHELL_MSG_USB_DISCONNECTED);
        EXPECT_EQ(m_shell->UsbConnected(), c.pcLinked);
        // The backlight level is sent again and the stored volume applied.
        EXPECT_TRUE(Until([] { return HardwareCount(cvnHost::HardwareRequest::Kind::Volume) == 1; }));
        EXPECT_GE(HardwareCount(cvnHost::HardwareRequest::Kind::Backlight), 1);
        wake.reset();
        cvnHost::NamedEvent::Unlink(u"Event_Active_Suspend_Wakeup");
    }
}

// ---- Pop-up base -----------------------------------------------------------------------------------

void SendKeyRelease(QWidget* widget, int key, bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(widget, &event);
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Gone once its deferred deletion ran.
template <class Widget>
bool Deleted(const QPointer<Widget>& widget)
{
    return Until([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return widget.isNull();
    });
}

QPixmap Solid(int width, int height, QColor colour)
{
    QPixmap picture(width, height);
    picture.fill(colour);
    return picture;
}

// A frame of 200 x 282 centred in 240 x 320, so at (20, 19); its buttons named by their place.
class TestPopup : public ShellPopupHandler {
public:
    TestPopup()
    {
        // Without a window frame, like the shell's pop-ups: the client area stands at the place.
        setWindowFlags(Qt::FramelessWindowHint);
        resize(240, 320);
        setImageTop(Solid(200, 40, Qt::darkBlue));
        setImageFill(Solid(200, 10, Qt::darkGray));
        setImageBottom(Solid(200, 30, Qt::darkBlue));
        setClientAreaHeight(200);
    }
    QPushButton* Add(const char* name, QRect geometry, QWidget* parent = nullptr)
    {
        auto* button = new QPushButton(QString::fromLatin1(name), parent ? parent : this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(geometry);
        QObject::connect(button, &QAbstractButton::clicked, [this, button] { clicks.push_back(button->objectName()); });
        return button;
    }
    using ShellPopupHandler::findNearestWidget;

    int outside = 0;
    std::vector<QString> clicks;

protected:
    void onOutsideClick() override { ++outside; }
};

// Two rows of two buttons (B inside a container), X between the rows and partly under A's
// column, and hidden and disabled buttons where they would otherwise win.
struct Grid {
    explicit Grid(TestPopup& popup)
    {
        a = popup.Add("A", {30, 60, 40, 30});
        auto* box = new QWidget(&popup);
        box->setGeometry(100, 50, 80, 60);
        b = popup.Add("B", {20, 10, 40, 30}, box);
        x = popup.Add("X", {80, 120, 40, 30});
        c = popup.Add("C", {30, 200, 40, 30});
        d = popup.Add("D", {120, 200, 40, 30});
        for (QRect place : {QRect(2, 2, 10, 10), QRect(30, 150, 40, 30)})
            popup.Add("hidden", place)->hide();
        for (QRect place : {QRect(4, 4, 10, 10), QRect(30, 100, 40, 20)})
            popup.Add("disabled", place)->setEnabled(false);
    }
    QWidget* a;
    QWidget* b;
    QWidget* x;
    QWidget* c;
    QWidget* d;
};

bool Painted(CvnPopup& popup)
{
    return Until([&] { return !popup.popupRect().isEmpty(); });
}

using ShellPopupTest = ShellPowerTest;

TEST_F(ShellPopupTest, ArrowsChooseTheNearestButtonAndWrapAtTheFrame)
{
    TestPopup popup;
    Grid grid(popup);
    popup.move(0, 0);
    popup.show();
    ASSERT_TRUE(Painted(popup));
    const struct {
        QWidget* from;
        int key;
        QWidget* to;
    } cases[] = {
        // First focus: the top-left-most button whatever the arrow.
        {nullptr, Qt::Key_Left, grid.a}, {nullptr, Qt::Key_Up, grid.a}, {nullptr, Qt::Key_Right, grid.a},
        {nullptr, Qt::Key_Down, grid.a},
        // X lies partly in A's downward band, C wholly: C wins though X is nearer.
        {grid.a, Qt::Key_Down, grid.c},
        // Nothing below C: wraps to the top.
        {grid.c, Qt::Key_Down, grid.a},
        {grid.a, Qt::Key_Right, grid.b},
        {grid.b, Qt::Key_Right, grid.a},
        {grid.d, Qt::Key_Up, grid.b},
        {grid.d, Qt::Key_Left, grid.c},
        {grid.b, Qt::Key_Up, grid.d},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.from ? c.from->objectName() : QStringLiteral("none")).toStdString() + " " +
                     std::to_string(c.key));
        EXPECT_EQ(popup.findNearestWidget(c.from, c.key), c.to);
    }

    // Through the keys: from no focus, then auto-repeated arrows move the focus too.
    if (QWidget* focused = popup.focusWidget())
        focused->clearFocus();
    SendKeyRelease(&popup, Qt::Key_Up);
    EXPECT_EQ(popup.focusWidget(), grid.a);
    SendKeyRelease(&popup, Qt::Key_Down, true);
    EXPECT_EQ(popup.focusWidget(), grid.c);
    SendKeyRelease(&popup, Qt::Key_Down, true);
    EXPECT_EQ(popup.focusWidget(), grid.a);

    // Return clicks the focused button once; an auto-repeated Return nothing.
    grid.b->setFocus();
    SendKeyRelease(&popup, Qt::Key_Return);
    SendKeyRelease(&popup, Qt::Key_Return, true);
    EXPECT_EQ(popup.clicks, std::vector<QString>{QStringLiteral("B")});
}

TEST_F(ShellPopupTest, EscapeClicksTheCloseButtonOrClosesAndKeypadNavigationHidesIt)
{
    {
        SCOPED_TRACE("without a close button");
        QPointer<QWidget> popup = new TestPopup;
        popup->show();
        SendKeyRelease(popup, Qt::Key_Escape, true);
        EXPECT_TRUE(popup->isVisible());
        SendKeyRelease(popup, Qt::Key_Escape);
        EXPECT_TRUE(Deleted(popup));
    }
    for (bool keypad : {false, true}) {
        SCOPED_TRACE(keypad ? "keypad navigation" : "touch only");
        CorvanaControls::SetKeypadNavigation(keypad);
        QPointer<TestPopup> popup = new TestPopup;
        QPushButton* close = popup->Add("btnClose", {190, 25, 20, 19});
        QWidget* ok = popup->Add("btnOk", {90, 216, 55, 41});
        popup->show();
        EXPECT_EQ(close->isHidden(), keypad);
        if (keypad) {
            EXPECT_EQ(popup->focusWidget(), ok);
        }
        // The button's handler decides; this one leaves the pop-up open.
        SendKeyRelease(popup, Qt::Key_Escape);
        SendKeyRelease(popup, Qt::Key_Escape, true);
        EXPECT_EQ(popup->clicks, std::vector<QString>{QStringLiteral("btnClose")});
        EXPECT_TRUE(popup->isVisible());
        delete popup.data();
    }
    CorvanaControls::SetKeypadNavigation(false);
}

TEST_F(ShellPopupTest, OnlyAReleaseOutsideTheFrameCountsAsAnOutsideTap)
{
    TestPopup popup;
    popup.move(0, 0);
    popup.show();
    ASSERT_TRUE(Painted(popup));
    ASSERT_EQ(popup.popupRect(), QRect(20, 19, 200, 282));
    for (QPoint inside : {QPoint(20, 19), QPoint(219, 300), QPoint(120, 150)})
        SendMouse(&popup, QEvent::MouseButtonRelease, inside);
    EXPECT_EQ(popup.outside, 0);
    SendMouse(&popup, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(popup.outside, 0);
    for (QPoint outside : {QPoint(19, 19), QPoint(219, 301), QPoint(5, 5)})
        SendMouse(&popup, QEvent::MouseButtonRelease, outside);
    EXPECT_EQ(popup.outside, 3);
}

// ---- Low-battery pop-up ------------------------------------------------------------------------------

TEST_F(ShellPopupTest, LowBatteryPopupCountsDownAndClosesItselfAfterFifteenSeconds)
{
    m_shell = cvnCShell::instance();
    QPointer<LowBatteryScreen> popup = new LowBatteryScreen;
    popup->move(0, 0);
    popup->show();
    const Ui_LowBatteryScreen& ui = popup->Ui();
    EXPECT_EQ(popup->objectName(), QStringLiteral("LowBatteryPopUp"));
    EXPECT_EQ(ui.textBox->content(), QStringLiteral("Low Battery"));
    EXPECT_EQ(ui.label->text(), QStringLiteral("Please Replace Batteries."));
    EXPECT_EQ(ui.counDownText->content(), QStringLiteral("Time to close: 15 sec"));
    ASSERT_TRUE(Painted(*popup));
    // Within the pop-up (a frame of the test platform moves its client area).
    EXPECT_EQ(popup->popupRect().translated(-popup->geometry().topLeft()), QRect(0, 35, 240, 249));

    // The timer's steps, one a second.
    for (int count = 14; count >= 1; --count) {
        popup->onTimer();
        EXPECT_EQ(ui.counDownText->content(), LowBatteryScreen::CountdownText(count));
    }
    EXPECT_EQ(ui.counDownText->content(), QStringLiteral("Time to close: 01 sec"));
    EXPECT_EQ(LowBatteryScreen::CountdownText(9), QStringLiteral("Time to close: 09 sec"));
    popup->onTimer();
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(ui.counDownText->content().isEmpty());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(Deleted(popup));
}

TEST_F(ShellPopupTest, EveryWayOfClosingAtTheCriticalLevelSuspendsBeforeTheClose)
{
    m_shell = cvnCShell::instance();
    std::vector<bool> openAtSuspend;
    QPointer<LowBatteryScreen> popup;
    QObject::connect(m_shell, &cvnCShell::prepareForSuspendSignal,
                     [&] { openAtSuspend.push_back(!popup.isNull() && popup->isVisible()); });
    // The critical level, honestly: a known battery kind and 9 % for its delay.
    const int kind = 1;
    m_shell->SetBatteryKind(&kind);
    m_shell->OnPowerStatusChanged(Report(9));
    QElapsedTimer low;
    low.start();
    ASSERT_TRUE(Until([&] { return low.elapsed() > 2100; }));
    m_shell->OnPowerStatusChanged(Report(9));
    ASSERT_EQ(m_shell->LowBatteryLevel(), 2);

    struct Case {
        const char* name;
        bool keypad;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"OK", false, [&] { QTest::mouseClick(popup->Ui().btnOk, Qt::LeftButton); }},
        {"close button", false, [&] { QTest::mouseClick(popup->Ui().btnClose, Qt::LeftButton); }},
        {"Escape", true, [&] { SendKeyRelease(popup, Qt::Key_Escape); }},
        {"Return on the focused OK", true, [&] { SendKeyRelease(popup, Qt::Key_Return); }},
        {"tap outside the frame", false, [&] { SendMouse(popup, QEvent::MouseButtonRelease, QPoint(120, 20)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CorvanaControls::SetKeypadNavigation(c.keypad);
        openAtSuspend.clear();
        popup = new LowBatteryScreen;
        popup->move(0, 0);
        popup->show();
        ASSERT_TRUE(Painted(*popup));
        // A tap inside the frame but off the buttons does nothing.
        SendMouse(popup, QEvent::MouseButtonRelease, QPoint(120, 150));
        EXPECT_TRUE(openAtSuspend.empty());
        c.close();
        EXPECT_EQ(openAtSuspend, std::vector<bool>{true});
        EXPECT_TRUE(Deleted(popup));
    }
    CorvanaControls::SetKeypadNavigation(false);

    // On external power the level is 0: closing only closes.
    m_shell->OnPowerStatusChanged(Report(9, false));
    openAtSuspend.clear();
    popup = new LowBatteryScreen;
    popup->show();
    QTest::mouseClick(popup->Ui().btnOk, Qt::LeftButton);
    EXPECT_TRUE(Deleted(popup));
    EXPECT_TRUE(openAtSuspend.empty());
}

TEST_F(ShellPopupTest, ControllerShowsOnePopupOverTheCapturedScreenAnnouncedAsScreen2)
{
    StartWithClient({CVN_SHELL_MSG_SHELL_SCREEN_SHOWN});
    m_shell->closeStartUpScreen();
    std::vector<std::string> broadcasts;
    std::unique_ptr<cvnHost::Window> window = cvnShellIpcTesting::ScreenNoticeWindow(u"cvnShellPowerTestWindow", broadcasts);
    ASSERT_TRUE(window);

    // What the application shows: a map stand-in.
    QLabel map(QStringLiteral("Map of the area"));
    map.setAutoFillBackground(true);
    QPalette palette = map.palette();
    palette.setColor(QPalette::Window, QColor(40, 140, 60));
    map.setPalette(palette);
    map.setAlignment(Qt::AlignCenter);
    map.setGeometry(0, 0, 240, 320);
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));

    auto popups = [] {
        std::vector<LowBatteryScreen*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* popup = qobject_cast<LowBatteryScreen*>(widget))
                found.push_back(popup);
        return found;
    };
    m_shell->onShowLowBatteryScreen();
    m_shell->onShowLowBatteryScreen();
    ASSERT_EQ(popups().size(), 1u);
    QPointer<LowBatteryScreen> popup = popups().front();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->pos(), QPoint(0, 0));
    const QImage background = popup->imageBkgndBrush().toImage();
    // The whole screen (the test platform's is larger than the device's).
    ASSERT_EQ(background.size(), QGuiApplication::primaryScreen()->geometry().size());
    EXPECT_EQ(QColor(background.pixel(5, 5)), QColor(40, 140, 60));
    ASSERT_TRUE(Painted(*popup));
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*popup, QStringLiteral("ShellLowBatteryPopup")).isEmpty());
    EXPECT_EQ(Expect(CVN_SHELL_MSG_SHELL_SCREEN_SHOWN).payload, (Bytes{2, 0, 0, 0, 1, 0, 0, 0}));

    QTest::mouseClick(popup->Ui().btnOk, Qt::LeftButton);
    EXPECT_TRUE(Deleted(popup));
    EXPECT_EQ(Expect(CVN_SHELL_MSG_SHELL_SCREEN_SHOWN).payload, (Bytes{2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(PumpUntil(*window, [&] { return broadcasts.size() >= 2; }));
    EXPECT_EQ(broadcasts, (std::vector<std::string>{"1 2", "0 2"}));
    // Forgotten on close: the next warning brings a new one.
    m_shell->onShowLowBatteryScreen();
    ASSERT_EQ(popups().size(), 1u);
    popup = popups().front();
    popup->close();
    EXPECT_TRUE(Deleted(popup));
}

}  // namespace
