// The connected-to-PC screen and the connection-detected pop-up as a person meets them: their
// compiled-in pictures, the lines the controller writes, the keys (Escape, Return, arrows, the
// hardware keys through the key source), taps, and the shell-screen notices they send.
#include "CorvanaControls.h"
#include "CvnAnimationCtrl.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "cvnArtwork.h"
#include "cvnBCIpcConsumer.h"
#include "cvnCIpcClient.h"
#include "cvnCShell.h"
#include "cvnCShellApplication.h"
#include "cvnHost.h"
#include "cvnHostHardware.h"
#include "cvnHostShared.h"
#include "cvnHostWindows.h"
#include "cvnIpcSupport.h"
#include "cvnShellConnectedScreen.h"
#include "cvnShellConnectionPopup.h"
#include "cvnShellMsgs.h"
#include "cvnShellPopupHandler.h"
#include "cvnShellTestSupport.h"
#include "cvnTRefPtr.h"
#include "cvnWidgetTesting.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using cvnShellTestSupport::Until;

namespace {

namespace msg = cvnShellWindowMessages;
using Bytes = std::vector<uint8_t>;

cvnCShellApplication& App()
{
    return *cvnCShellApplication::Instance();
}

void SendKey(QWidget* widget, QEvent::Type type, int key, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(widget, &event);
}

void SendRelease(QWidget* widget, int key, bool autoRepeat = false)
{
    SendKey(widget, QEvent::KeyRelease, key, autoRepeat);
}

void SendTap(QWidget* widget, QPoint at)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
}

template <class Widget>
bool Deleted(const QPointer<Widget>& widget)
{
    return Until([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return widget.isNull();
    });
}

bool Exposed(QWidget& widget)
{
    return Until([&] { return widget.windowHandle() != nullptr && widget.windowHandle()->isExposed(); });
}

QImage Shown(QWidget& widget)
{
    return widget.screen()->grabWindow(widget.winId()).toImage();
}

// Every case starts with a controller of its own (the screens announce themselves through it),
// never started unless the case connects its IPC endpoint.
class ConnectScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cvnCShell::AllowNewInstanceForTest();
        m_shell = cvnCShell::instance();
    }
    void TearDown() override
    {
        CorvanaControls::SetKeypadNavigation(false);
        cvnCShell::Destroy();
        cvnCShell::AllowNewInstanceForTest();
    }

    cvnCShell* m_shell = nullptr;
};

// A pop-up whose choices are recorded instead of reaching the controller's USB flow.
class RecordingPopup : public ConnectionDetectedScreen {
public:
    std::vector<std::string> choices;

protected:
    void ChooseConnectToPc(bool sdCardOnly) override { choices.push_back(sdCardOnly ? "connect SD only" : "connect"); }
    void ChoosePowerOnly() override { choices.push_back("power only"); }
};

}  // namespace

// ---- Connected-to-PC screen ---------------------------------------------------------------------

TEST_F(ConnectScreensTest, ConnectedScreenShowsItsPicturesAndTheLinesOfEachStep)
{
    // The pictures are in the shell, at the sizes the screens are laid out for.
    cvnShellUseConnectPictures();
    const struct {
        const char* path;
        QSize size;
    } pictures[] = {
        {":/Backgrounds/Images/Backgrounds/bkgd_Bule.mif", {240, 400}},
        {":/Backgrounds/Images/Backgrounds/bkgd_BottomBar.mif", {240, 50}},
        {":/Buttons/Images/Buttons/b_Back.mif", {60, 43}},
        {":/Buttons/Images/Buttons/b_Back_h.mif", {56, 43}},
        {":/Backgrounds/Images/Backgrounds/details_bkgnd.mif", {240, 33}},
        {":/Icons/Images/Icons/barpcconnect.mif", {38, 38}},
        {":/Animations/Images/Animations/connectanim/connectanim1.mif", {240, 90}},
        {":/Animations/Images/Animations/connectanim/connectanim2.mif", {240, 90}},
        {":/Animations/Images/Animations/connectanim/connectanim3.mif", {240, 90}},
        {":/Animations/Images/Animations/connectanim/connectanim4.mif", {240, 90}},
        {":/Backgrounds/Images/Backgrounds/bkgd_ContextualMenu_Top_2.mif", {240, 59}},
        {":/Backgrounds/Images/Backgrounds/bkgd_ContextualMenu_Middle.mif", {240, 27}},
        {":/Backgrounds/Images/Backgrounds/bkgd_ContextualMenu_Bottom.mif", {240, 18}},
        {":/Brushs/Images/Brushs/shadow_brush.mif", {10, 10}},
        {":/Buttons/Images/Buttons/b_list.mif", {188, 53}},
        {":/Buttons/Images/Buttons/b_list_h.mif", {188, 53}},
        {":/Buttons/Images/Buttons/b_list_f.mif", {188, 53}},
        {":/Buttons/Images/Buttons/b_ContextualMenu_Close.mif", {20, 19}},
        {":/Buttons/Images/Buttons/b_ContextualMenu_Close_h.mif", {20, 19}},
    };
    for (const auto& picture : pictures) {
        const QImage image(QString::fromLatin1(picture.path));
        EXPECT_EQ(image.size(), picture.size) << picture.path;
        // The background has no alpha channel, all others have one.
        EXPECT_EQ(image.hasAlphaChannel(), picture.size != QSize(240, 400)) << picture.path;
    }

    ConnectedPCScreen screen;
    const Ui_ConnectedPCScreen& ui = screen.Ui();
    EXPECT_EQ(screen.objectName(), QStringLiteral("ConnectedPCScreenClass"));
    EXPECT_EQ(screen.size(), QSize(240, 320));
    EXPECT_EQ(int(screen.windowFlags()), 0x0204000D);
    EXPECT_EQ(ui.pAnimationCtrl->imageList(), cvnShellConnectFrames());
    EXPECT_EQ(ui.pAnimationCtrl->interval(), 300);
    EXPECT_TRUE(ui.pAnimationCtrl->isLooped());
    EXPECT_EQ(ui.captionTextBox->content(), QStringLiteral("Connecting to PC"));
    EXPECT_EQ(ui.waitingTextBox->content(), QStringLiteral("Waiting to Connect..."));
    EXPECT_EQ(ui.pressBackTextBox->content(), QStringLiteral("Press Back to Cancel"));
    screen.move(0, 0);
    screen.show();
    ASSERT_TRUE(Exposed(screen));
    EXPECT_EQ(ui.pAnimationCtrl->size(), QSize(240, 90));
    // The back button is never seen: its bar is hidden from the start.
    EXPECT_FALSE(ui.statusBar->isVisible());
    EXPECT_FALSE(ui.btnBack->isVisible());
    EXPECT_TRUE(ui.btnBack->isEnabled());
    // The start-up picture's ground, not a black window, and the connection picture moving on.
    const QImage first = Shown(screen);
    const QColor ground = first.pixelColor(120, 240);
    EXPECT_TRUE(cvnShellTestSupport::Between(ground, cvnArtwork::kDay.barTop, cvnArtwork::kDay.ground))
        << ground.name().toStdString();
    const QRect picture = ui.pAnimationCtrl->geometry();
    ASSERT_TRUE(Until([&] { return Shown(screen).copy(picture) != first.copy(picture); }));
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(screen, QStringLiteral("ShellConnectedScreenWaiting")).isEmpty());

    struct Step {
        const char* name;
        void (ConnectedPCScreen::*operation)();
        const char* status;
        const char* hint;
        const char* caption;
    };
    const Step steps[] = {
        {"writing", &ConnectedPCScreen::showWritingGpx, "Writing GPX...", "Press Back to Cancel", "Connecting to PC"},
        {"waiting", &ConnectedPCScreen::showWaiting, "Waiting to Connect...", "Press Back to Cancel", "Connecting to PC"},
        {"back hidden", &ConnectedPCScreen::hideBackButton, "Waiting to Connect...", "", "Connecting to PC"},
        {"connected", &ConnectedPCScreen::showConnected, "", "", "Connected to PC"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        (screen.*step.operation)();
        EXPECT_EQ(ui.waitingTextBox->content(), QString::fromLatin1(step.status));
        EXPECT_EQ(ui.pressBackTextBox->content(), QString::fromLatin1(step.hint));
        EXPECT_EQ(ui.captionTextBox->content(), QString::fromLatin1(step.caption));
    }
    EXPECT_FALSE(ui.btnBack->isEnabled());
    // Connected: the fourth frame alone, standing still.
    EXPECT_EQ(ui.pAnimationCtrl->imageList(), QStringList{cvnShellConnectFrames().at(3)});
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(screen, QStringLiteral("ShellConnectedScreenConnected")).isEmpty());
}

TEST_F(ConnectScreensTest, EscapeCancelsOnlyWhileTheBackButtonIsEnabled)
{
    struct Case {
        const char* name;
        void (ConnectedPCScreen::*before)();
        int cancels;
    };
    const Case cases[] = {
        {"waiting", &ConnectedPCScreen::showWaiting, 1},
        {"writing GPX", &ConnectedPCScreen::showWritingGpx, 1},
        {"back button hidden", &ConnectedPCScreen::hideBackButton, 0},
        {"connected", &ConnectedPCScreen::showConnected, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectedPCScreen screen;
        QSignalSpy cancelled(&screen, &ConnectedPCScreen::cancelConnect);
        screen.show();
        (screen.*c.before)();
        // A held Escape's repeats do nothing; other keys are the widget's.
        SendRelease(&screen, Qt::Key_Escape, true);
        SendRelease(&screen, Qt::Key_A);
        EXPECT_EQ(cancelled.count(), 0);
        SendRelease(&screen, Qt::Key_Escape);
        EXPECT_EQ(cancelled.count(), c.cancels);
    }
}

TEST_F(ConnectScreensTest, HardwareKeysApp4CancelsInEveryStepAndF3AndF4AreSwallowed)
{
    ConnectedPCScreen screen;
    QSignalSpy cancelled(&screen, &ConnectedPCScreen::cancelConnect);
    screen.show();
    ASSERT_NE(screen.KeyWindow(), cvnHost::WindowHandle(0));
    ASSERT_NE(App().KeyApp4Msg(), 0u);

    // What a message does to the screen's window: consumed (1) or left to Qt (0).
    const struct {
        const char* name;
        uint32_t message;
        cvnHost::LResult answer;
        int cancels;
    } messages[] = {
        {"F3", App().KeyF3Msg(), 1, 0},
        {"F4", App().KeyF4Msg(), 1, 0},
        {"APP4", App().KeyApp4Msg(), 1, 1},
        {"another registered message", cvnHost::RegisterWindowMessage(u"CVN_MSG_SHELL_SCREEN_SHOWN"), 0, 0},
        {"a key-down", cvnHost::kKeyDownMessage, 0, 0},
    };
    for (const auto& message : messages) {
        SCOPED_TRACE(message.name);
        cancelled.clear();
        EXPECT_EQ(cvnHost::SendMessage(screen.KeyWindow(), message.message, 0, 0), message.answer);
        EXPECT_EQ(cancelled.count(), message.cancels);
    }

    // As the person presses them: the key source hands the keys to the shell, which
    // broadcasts them. APP4 cancels whatever the screen shows.
    QWidget topLevel;
    ASSERT_TRUE(App().RegisterHotKeys());
    auto press = [](uint32_t key) {
        EXPECT_TRUE(cvnHost::SendKeyMessage(cvnHost::kKeyDownMessage, key, false));
        EXPECT_TRUE(cvnHost::SendKeyMessage(cvnHost::kKeyUpMessage, key, false));
    };
    using Step = void (ConnectedPCScreen::*)();
    for (Step step : {&ConnectedPCScreen::showWaiting, &ConnectedPCScreen::hideBackButton,
                      &ConnectedPCScreen::showConnected}) {
        (screen.*step)();
        cancelled.clear();
        press(msg::kVirtualKeyF3);
        press(msg::kVirtualKeyF4);
        press(msg::kVirtualKeyApp4);
        // The keys arrive in order: once APP4 is in, F3 and F4 were handled before it.
        EXPECT_TRUE(Until([&] { return cancelled.count() >= 1; }));
        EXPECT_EQ(cancelled.count(), 1);
    }

    // A next screen made before this one is gone hears the keys as well.
    ConnectedPCScreen next;
    QSignalSpy nextCancelled(&next, &ConnectedPCScreen::cancelConnect);
    ASSERT_NE(next.KeyWindow(), cvnHost::WindowHandle(0));
    EXPECT_NE(next.KeyWindow(), screen.KeyWindow());
    cancelled.clear();
    press(msg::kVirtualKeyApp4);
    EXPECT_TRUE(Until([&] { return cancelled.count() == 1 && nextCancelled.count() == 1; }));
    App().UnregisterHotKeys();
}

// ---- Connection-detected pop-up -------------------------------------------------------------------

TEST_F(ConnectScreensTest, PopupShowsTheChoicesOverTheCapturedScreenAndNeverClosesByItself)
{
    // What the application shows: a map stand-in, captured as the controller does.
    QLabel map(QStringLiteral("Map of the area"));
    map.setAutoFillBackground(true);
    QPalette palette = map.palette();
    palette.setColor(QPalette::Window, QColor(40, 140, 60));
    map.setPalette(palette);
    map.setAlignment(Qt::AlignCenter);
    map.setWindowFlags(Qt::FramelessWindowHint);
    map.setGeometry(0, 0, 240, 320);
    map.show();
    ASSERT_TRUE(Exposed(map));

    QPointer<RecordingPopup> popup = new RecordingPopup;
    const Ui_ConnectionDetectedScreen& ui = popup->Ui();
    EXPECT_EQ(popup->objectName(), QStringLiteral("ConnectionDetectedScreenClass"));
    EXPECT_EQ(int(popup->windowFlags()), 0x0204000D);
    EXPECT_EQ(ui.label->text(), QStringLiteral("Connection Detected"));
    EXPECT_EQ(ui.connectionLabel->text(), QStringLiteral("Connect to PC"));
    EXPECT_EQ(ui.powerOnlyLabel->text(), QStringLiteral("Power Only"));
    // The list buttons carry their captions as a property, not as text.
    EXPECT_EQ(ui.btnConnect->property("label").toString(), QStringLiteral("Connect to PC"));
    EXPECT_EQ(ui.btnPowerOnly->property("label").toString(), QStringLiteral("Power Only"));
    EXPECT_TRUE(ui.btnConnect->text().isEmpty());
    EXPECT_TRUE(ui.timerLabel->text().isEmpty());

    popup->move(0, 0);
    popup->setImageBkgndBrush(CaptureWindow(0, 0, 0, -1, -1));
    popup->raise();
    popup->show();
    ASSERT_TRUE(Until([&] { return !popup->popupRect().isEmpty(); }));
    EXPECT_EQ(popup->popupRect().translated(-popup->geometry().topLeft()), QRect(0, 35, 240, 249));
    // The frozen map shows above and below the frame.
    const QImage shown = Shown(*popup);
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(40, 140, 60));
    EXPECT_EQ(QColor(shown.pixel(5, 300)), QColor(40, 140, 60));
    // Both list buttons lie inside the frame with their whole pictures.
    for (CvnPushButton* button : {ui.btnConnect, ui.btnPowerOnly}) {
        const QRect place(button->mapTo(popup.data(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(QRect(0, 35, 240, 249).contains(place)) << button->objectName().toStdString();
        EXPECT_EQ(button->size(), QSize(188, 53)) << button->objectName().toStdString();
    }
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*popup, QStringLiteral("ShellConnectionPopup")).isEmpty());

    // No countdown runs: the time line stays empty and no choice is made for the user.
    EXPECT_FALSE(popup->TimerRunning());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.timerLabel->text().isEmpty());
    EXPECT_TRUE(popup->choices.empty());
    EXPECT_TRUE(popup->isVisible());
    // A tap inside the frame off the buttons does nothing either.
    SendTap(popup, QPoint(120, 100));
    SendTap(popup, QPoint(10, 270));
    EXPECT_TRUE(popup->choices.empty());
    EXPECT_TRUE(popup->isVisible());
    delete popup.data();
}

TEST_F(ConnectScreensTest, EveryWayOfChoosingReachesTheControllerWithoutClosingThePopup)
{
    struct Case {
        const char* name;
        bool keypad;
        std::function<void(RecordingPopup&)> choose;
        std::vector<std::string> choices;
    };
    const Case cases[] = {
        {"Return right after the show", true, [](RecordingPopup& p) { SendRelease(&p, Qt::Key_Return); }, {"connect"}},
        {"Return with F3 held", true,
         [](RecordingPopup& p) {
             cvnHost::SetKeyHeld(msg::kVirtualKeyF3, true);
             SendRelease(&p, Qt::Key_Return);
             cvnHost::SetKeyHeld(msg::kVirtualKeyF3, false);
         },
         {"connect SD only"}},
        {"F3 held and let go before Return", true,
         [](RecordingPopup& p) {
             cvnHost::SetKeyHeld(msg::kVirtualKeyF3, true);
             cvnHost::SetKeyHeld(msg::kVirtualKeyF3, false);
             SendRelease(&p, Qt::Key_Return);
         },
         {"connect"}},
        {"Down then Return", true,
         [](RecordingPopup& p) {
             SendRelease(&p, Qt::Key_Down);
             SendRelease(&p, Qt::Key_Return);
         },
         {"power only"}},
        {"Down twice wraps to Connect", true,
         [](RecordingPopup& p) {
             SendRelease(&p, Qt::Key_Down);
             SendRelease(&p, Qt::Key_Down);
             SendRelease(&p, Qt::Key_Return);
         },
         {"connect"}},
        {"Escape", true, [](RecordingPopup& p) { SendRelease(&p, Qt::Key_Escape); }, {"power only"}},
        {"a tap on Connect to PC", false, [](RecordingPopup& p) { QTest::mouseClick(p.Ui().btnConnect, Qt::LeftButton); },
         {"connect"}},
        {"a tap on Power Only", false,
         [](RecordingPopup& p) { QTest::mouseClick(p.Ui().btnPowerOnly, Qt::LeftButton); }, {"power only"}},
        {"a tap on the close button", false,
         [](RecordingPopup& p) { QTest::mouseClick(p.Ui().btnClose, Qt::LeftButton); }, {"power only"}},
        {"a tap above the frame", false, [](RecordingPopup& p) { SendTap(&p, QPoint(120, 20)); }, {"power only"}},
        {"a tap below the frame", false, [](RecordingPopup& p) { SendTap(&p, QPoint(120, 300)); }, {"power only"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CorvanaControls::SetKeypadNavigation(c.keypad);
        QPointer<RecordingPopup> popup = new RecordingPopup;
        popup->move(0, 0);
        popup->show();
        ASSERT_TRUE(Until([&] { return !popup->popupRect().isEmpty(); }));
        if (c.keypad) {
            EXPECT_TRUE(popup->Ui().btnClose->isHidden());
            EXPECT_EQ(popup->focusWidget(), popup->Ui().btnConnect);
        }
        c.choose(*popup);
        EXPECT_EQ(popup->choices, c.choices);
        // Only the controller closes it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(popup.isNull());
        EXPECT_TRUE(popup->isVisible());
        popup->close();
        EXPECT_TRUE(Deleted(popup));
    }
}

TEST_F(ConnectScreensTest, WhileThePopupExistsNoWidgetOfTheShellGetsAKeyPress)
{
    QLineEdit field;
    field.show();
    ASSERT_TRUE(Exposed(field));
    QTest::keyClick(&field, Qt::Key_A);
    EXPECT_EQ(field.text(), QStringLiteral("a"));

    QPointer<RecordingPopup> popup = new RecordingPopup;
    popup->show();
    QTest::keyClick(&field, Qt::Key_B);
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(popup.data(), Qt::Key_Escape);
    EXPECT_EQ(field.text(), QStringLiteral("a"));
    // Releases still reach the pop-up, which acts on them: Escape chose Power Only.
    EXPECT_EQ(popup->choices, std::vector<std::string>{"power only"});
    popup->close();
    ASSERT_TRUE(Deleted(popup));

    // Gone, it filters nothing.
    QTest::keyClick(&field, Qt::Key_C);
    EXPECT_EQ(field.text(), QStringLiteral("ac"));
}

TEST_F(ConnectScreensTest, TheCountdownWhenItRunsEndsInConnectToPc)
{
    RecordingPopup popup;
    EXPECT_EQ(popup.Count(), ConnectionDetectedScreen::kCountdownSeconds);
    const struct {
        int count;
        const char* text;
    } steps[] = {{14, "Time to close: 14 sec"}, {10, "Time to close: 10 sec"}, {9, "Time to close: 09 sec"},
                 {1, "Time to close: 01 sec"}};
    int count = ConnectionDetectedScreen::kCountdownSeconds;
    for (const auto& step : steps) {
        while (count > step.count) {
            popup.onTimer();
            --count;
        }
        EXPECT_EQ(popup.Ui().timerLabel->text(), QString::fromLatin1(step.text));
        EXPECT_TRUE(popup.choices.empty());
    }
    popup.onTimer();
    EXPECT_EQ(popup.Count(), 0);
    EXPECT_TRUE(popup.Ui().timerLabel->text().isEmpty());
    EXPECT_EQ(popup.choices, std::vector<std::string>{"connect"});
}

// ---- The shell-screen notices ---------------------------------------------------------------------

namespace {

class NoticeRecorder : public cvnBCIpcConsumer {
public:
    void OnIpcMessage(cvn_ipc_addr_t, uint32_t code, uint32_t length, const void* payload) override
    {
        if (code != CVN_SHELL_MSG_SHELL_SCREEN_SHOWN)
            return;
        const auto* bytes = static_cast<const uint8_t*>(payload);
        std::lock_guard lock(m_lock);
        m_payloads.emplace_back(bytes, bytes + length);
    }
    void OnIpcRequest(cvn_ipc_addr_t, int) override {}
    std::vector<Bytes> Payloads()
    {
        std::lock_guard lock(m_lock);
        return m_payloads;
    }

private:
    std::mutex m_lock;
    std::vector<Bytes> m_payloads;
};

void UnlinkIpc()
{
    cvnHost::NamedEvent::Unlink(cvnIpcObjectName(CVN_IPC_SH_KEY));
    cvnHost::SharedSegment::Unlink(cvnIpcObjectName(CVN_IPC_SH_KEY));
    cvnHost::NamedMutex::Unlink(cvnIpcObjectName(CVN_IPC_SH_LOCK));
    for (std::u16string_view event : {CVN_IPC_SH_PKT_DTR_KEY, CVN_IPC_SH_PKT_CTS_KEY, CVN_IPC_SH_PKT_RTS_KEY})
        cvnHost::NamedEvent::Unlink(cvnIpcObjectName(event));
}

// The controller's IPC endpoint connected (its init step, run here), the navigation
// application's endpoint listening for the notice, and a window of another program hearing
// the broadcast.
class ScreenNoticeTest : public ConnectScreensTest {
protected:
    void SetUp() override
    {
        static std::atomic<int> serial{0};
        cvnIpcSetNamePrefix(cvnHost::ToUtf16("cvnConnScr" + std::to_string(::getpid()) + "_" +
                                             std::to_string(serial++) + "_"));
        UnlinkIpc();
        ConnectScreensTest::SetUp();
        // Its later steps need the device files; the endpoint is connected before them.
        const int init = m_shell->RunInit();
        ASSERT_TRUE(init == 1 || init <= -23) << init;
        ASSERT_TRUE(m_client.Connect(1000, CVN_IPC_ADDR_APPLICATION));
        m_client.RegisterConsumer(CVN_SHELL_MSG_SHELL_SCREEN_SHOWN, m_recorder.Get());
        const uint32_t notice = cvnHost::RegisterWindowMessage(u"CVN_MSG_SHELL_SCREEN_SHOWN");
        m_window = cvnHost::Window::Create(
            u"cvnConnectScreensTestWindow",
            [this, notice](cvnHost::WindowHandle, uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam) {
                if (message == notice)
                    m_broadcasts.push_back(std::to_string(wParam) + " " + std::to_string(lParam));
                return cvnHost::LResult{0};
            });
        ASSERT_TRUE(m_window);
        m_notifier = std::make_unique<QSocketNotifier>(m_window->Fd(), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { m_window->Dispatch(); });
    }
    void TearDown() override
    {
        m_notifier.reset();
        m_window.reset();
        m_client.UnregisterAllConsumers();
        m_client.Disconnect();
        ConnectScreensTest::TearDown();
        UnlinkIpc();
        cvnIpcSetNamePrefix(u"");
    }

    cvnCIpcClient m_client;
    cvnTRefPtr<NoticeRecorder> m_recorder{new NoticeRecorder};
    std::unique_ptr<cvnHost::Window> m_window;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<std::string> m_broadcasts;
};

}  // namespace

TEST_F(ScreenNoticeTest, EachScreenIsAnnouncedOnceShownAndOnceGone)
{
    struct Case {
        const char* name;
        int screen;
        std::function<void()> showAndClose;
    };
    const Case cases[] = {
        {"connected screen", 1,
         [] {
             auto screen = std::make_unique<ConnectedPCScreen>();
             screen->show();
             screen->showWritingGpx();
             screen->showConnected();
         }},
        {"connection pop-up", 0,
         [] {
             QPointer<ConnectionDetectedScreen> popup = new ConnectionDetectedScreen;
             popup->show();
             popup->close();
             EXPECT_TRUE(Deleted(popup));
         }},
    };
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.showAndClose();
        const auto kind = uint8_t(c.screen);
        const std::vector<Bytes> expected{{kind, 0, 0, 0, 1, 0, 0, 0}, {kind, 0, 0, 0, 0, 0, 0, 0}};
        ASSERT_TRUE(Until([&] { return m_recorder->Payloads().size() >= seen + 2 && m_broadcasts.size() >= seen + 2; }));
        const std::vector<Bytes> payloads = m_recorder->Payloads();
        EXPECT_EQ(std::vector<Bytes>(payloads.begin() + long(seen), payloads.end()), expected);
        const std::vector<std::string> broadcasts(m_broadcasts.begin() + long(seen), m_broadcasts.end());
        EXPECT_EQ(broadcasts, (std::vector<std::string>{"1 " + std::to_string(c.screen), "0 " + std::to_string(c.screen)}));
        seen += 2;
    }
    // A later notice comes next: no screen sent a third one.
    m_shell->NotifyShellScreen(cvnCShell::kScreenLowBattery, true);
    ASSERT_TRUE(Until([&] { return m_recorder->Payloads().size() > seen && m_broadcasts.size() > seen; }));
    EXPECT_EQ(m_recorder->Payloads().at(seen), (Bytes{2, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(m_broadcasts.at(seen), "1 2");
}
