// The application object: the UI watchdog against a health server window in a peer program,
// and the filter of the native messages of its window.
#include "TescaApplication.h"

#include "TescaMainFrame.h"
#include "TescaWindowMessages.h"
#include "cvnApplicationFixture.h"

#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using cvnUICoreTesting::ApplicationTest;

std::string Line(uint32_t message, uint64_t wParam, int64_t lParam)
{
    return std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam);
}

TEST_F(ApplicationTest, TheWatchdogIsCreatedStartedRefreshedAtMostOncePerSecondAndStopped)
{
    auto server = StartPeerWindow("VIGILO", "vigilo.log", 1, 0x5151);
    ASSERT_NE(AwaitWindow(u"VIGILO"), 0u);
    const TescaWindowMessages& m = WindowMessages();

    MakeApplication();
    ASSERT_TRUE(cvnHostTesting::Eventually([&] { return LogLines("vigilo.log").size() >= 3; }));
    std::vector<std::string> lines = LogLines("vigilo.log");
    EXPECT_EQ(lines[0].rfind("copy ", 0), 0u) << lines[0];  // the description of "UI_WatchDog"
    EXPECT_EQ(lines[1], Line(m.createWatchDog, 0, 0));
    EXPECT_EQ(lines[2], Line(m.startWatchDog, 0x5151, 0));

    app_->RefreshWatchDogTimer();  // the first refresh goes out
    clock_.Advance(999);
    app_->RefreshWatchDogTimer();  // within 1000 ms of it: nothing
    clock_.Advance(1);             // the application's own timer, 1000 ms after the first
    app_.reset();
    const std::vector<std::string> expected = {
        lines[0],
        lines[1],
        lines[2],
        Line(m.refreshWatchDog, 0x5151, 0),
        Line(m.refreshWatchDog, 0x5151, 0),
        Line(m.stopWatchDog, 0x5151, 0),
    };
    ASSERT_TRUE(cvnHostTesting::Eventually([&] { return LogLines("vigilo.log").size() >= expected.size(); }));
    EXPECT_EQ(LogLines("vigilo.log"), expected);
}

TEST_F(ApplicationTest, EachMessageIsHandledAsTheHardwareButtonSwitchSays)
{
    MakeApplication();
    int alarms = 0;
    QObject::connect(app_.get(), &TescaApplication::SigAlarmClock, [&] { ++alarms; });
    const TescaWindowMessages& m = WindowMessages();
    ASSERT_EQ(m.powerButtonPressed, 1131u);
    ASSERT_EQ(m.powerButtonLongPressed, 1130u);

    struct Case {
        const char* name;
        uint32_t message;
        cvnHost::WParam wParam;
        cvnHost::LParam lParam;
        bool button;  // one of the hardware buttons the switch turns off
        bool consumed;
        std::vector<std::string> calls;
        int alarms;
    };
    const Case cases[] = {
        {"power short", m.powerButtonPressed, 0, 0, true, false, {"power short key"}, 0},
        {"power long", m.powerButtonLongPressed, 0, 0, true, true, {"power long key"}, 0},
        {"F3", m.touchKeyF3, 0, 0, true, true, {}, 0},
        {"F4", m.touchKeyF4, 0, 0, true, true, {}, 0},
        {"APP4", m.touchKeyApp4, 0, 0, true, true, {}, 0},
        {"alarm clock", m.alarmClockAlerted, 12, 30, false, true, {}, 1},
        {"battery door opened", m.batteryDoorOpened, 0, 0, false, true, {"battery door 0"}, 0},
        {"battery door closed", m.batteryDoorClosed, 0, 0, false, true, {"battery door 1"}, 0},
        {"shell screen shown", m.shellScreenShown, 1, 2, false, true, {"popup shown 2"}, 0},
        {"shell screen gone", m.shellScreenShown, 0, 1, false, true, {"popup hidden 1"}, 0},
    };
    for (bool enabled : {true, false}) {
        app_->EnableHwButtons(enabled);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (enabled ? ", buttons on" : ", buttons off"));
            links_.calls.clear();
            alarms = 0;
            cvnHost::LResult result = 0;
            const bool handled = enabled || !c.button;
            EXPECT_EQ(app_->NativeMessageFilter(Message(c.message, c.wParam, c.lParam), &result),
                      handled && c.consumed);
            EXPECT_EQ(links_.calls, handled ? c.calls : std::vector<std::string>{});
            EXPECT_EQ(alarms, handled ? c.alarms : 0);
        }
    }
}

// Stands in for the one-touch flow, which this program never makes.
class OneTouchStandIn : public UIFlowMngr {
    Q_OBJECT
public:
    using UIFlowMngr::UIFlowMngr;
    void Start() override {}
    QStringList calls;
public slots:
    void DoCameraButton() { calls << "camera"; }
    void DoHomeButton() { calls << "home"; }
};

TEST_F(ApplicationTest, TheCameraAndHomeKeysGoToAOneTouchFlowBelowTheMainFrame)
{
    MakeApplication();
    const TescaWindowMessages& m = WindowMessages();
    cvnHost::LResult result = 0;
    // No frame and no flow: the keys are still taken.
    EXPECT_TRUE(app_->NativeMessageFilter(Message(m.touchKeyF3), &result));
    EXPECT_TRUE(app_->NativeMessageFilter(Message(m.touchKeyApp4), &result));

    std::unique_ptr<TescaMainFrame> frame(TescaMainFrame::Instance());
    SetRootFrame(frame.get());
    auto* holder = new QWidget(frame.get());  // among the frame's descendants, not only its children
    auto* flow = new OneTouchStandIn(holder);
    flow->setObjectName(QStringLiteral("MainOneTouchFlow"));
    auto* other = new OneTouchStandIn(frame.get());
    other->setObjectName(QStringLiteral("MainMenuFlow"));

    EXPECT_TRUE(app_->NativeMessageFilter(Message(m.touchKeyF3), &result));
    EXPECT_TRUE(app_->NativeMessageFilter(Message(m.touchKeyApp4), &result));
    EXPECT_TRUE(app_->NativeMessageFilter(Message(m.touchKeyF4), &result));
    EXPECT_EQ(flow->calls, QStringList({"camera", "home"}));
    EXPECT_TRUE(other->calls.isEmpty());

    app_->EnableHwButtons(false);  // switched off, the keys reach Qt untouched
    EXPECT_FALSE(app_->NativeMessageFilter(Message(m.touchKeyF3), &result));
    EXPECT_FALSE(app_->NativeMessageFilter(Message(m.touchKeyApp4), &result));
    EXPECT_EQ(flow->calls, QStringList({"camera", "home"}));
    SetRootFrame(nullptr);
}

TEST_F(ApplicationTest, TheRegisteredPowerButtonNamesMeanNothingOnThisModel)
{
    MakeApplication();
    cvnHost::LResult result = 0;
    for (const char16_t* name : {u"OS_CVN_MSG_POWERBUTTON_PRESSED", u"OS_CVN_MSG_POWERBUTTON_LONG_PRESSED"})
        EXPECT_FALSE(app_->NativeMessageFilter(Message(cvnHost::RegisterWindowMessage(name)), &result));
    EXPECT_TRUE(links_.calls.empty());
}

TEST_F(ApplicationTest, WithoutItsWindowOrForAnotherWindowEveryMessagePasses)
{
    MakeApplication();
    const TescaWindowMessages& m = WindowMessages();
    cvnHost::LResult result = 0;
    NativeMessage other = Message(m.batteryDoorClosed);
    other.window += 1;
    EXPECT_FALSE(app_->NativeMessageFilter(other, &result));

    const NativeMessage mine = Message(m.batteryDoorClosed);
    app_->SetApplicationWindow(nullptr);
    EXPECT_EQ(app_->NativeWindow(), 0u);
    EXPECT_FALSE(app_->NativeMessageFilter(mine, &result));
    EXPECT_TRUE(links_.calls.empty());
}

TEST_F(ApplicationTest, MessagesPostedToTheWindowReachTheFilterOnTheInterfaceThread)
{
    MakeApplication();
    const TescaWindowMessages& m = WindowMessages();
    ASSERT_NE(cvnHost::FindWindow(cvnHost::kApplicationWindowClass), 0u);
    ASSERT_TRUE(cvnHost::PostMessage(app_->NativeWindow(), m.batteryDoorClosed, 0, 0));
    // The shell broadcasts its screens.
    ASSERT_TRUE(cvnHost::PostMessage(cvnHost::kBroadcastWindow, m.shellScreenShown, 1, 0));
    ASSERT_TRUE(cvnHostTesting::Eventually([&] {
        QCoreApplication::processEvents();
        return links_.calls.size() >= 2;
    }));
    EXPECT_EQ(links_.calls, (std::vector<std::string>{"battery door 1", "popup shown 0"}));
}

// The shell's wait screen takes the display's focus while it shows, and with no window manager
// nothing gives it back when it goes: the shell asks the program's window to the front. The
// window is then active again and the widget that had its focus has the keys. A request whose
// sender the system cannot name is not heard, and a hidden window takes nothing.
TEST_F(ApplicationTest, AnotherProgramsActivateRequestGivesTheWindowTheFocusBack)
{
    MakeApplication();
    auto* field = new QWidget(window_.get());
    field->setFocusPolicy(Qt::StrongFocus);
    window_->setGeometry(0, 0, 240, 320);
    window_->show();
    QWidget elsewhere;
    elsewhere.setGeometry(0, 0, 240, 320);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);

    cvnHost::LResult result = 0;
    EXPECT_TRUE(app_->NativeMessageFilter(Message(cvnHost::kActivateMessage, cvnHost::kActivateActive), &result));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &elsewhere);

    ASSERT_TRUE(cvnHost::SetForegroundWindow(app_->NativeWindow()));
    ASSERT_TRUE(cvnHostTesting::Eventually([&] {
        QCoreApplication::processEvents();
        return QApplication::activeWindow() == window_.get();
    }));
    EXPECT_EQ(QApplication::focusWidget(), field);

    window_->hide();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    app_->BringToFront();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &elsewhere);
    EXPECT_FALSE(window_->isVisible());
}

}  // namespace

#include "TescaApplicationTest.moc"
