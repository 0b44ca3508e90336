// Hardware keys as key messages from the host's key source, through the application's window
// and its key handler, to the focus widget; and Qt's own key events on a desktop.
#include "CKeySequenceHandler.h"
#include "CTescaKeyAutorepeat.h"
#include "cvnApplicationFixture.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

namespace {

using cvnHost::kKeyDownMessage;
using cvnHost::kKeyUpMessage;
using cvnHost::kSysKeyDownMessage;
using cvnHost::kSysKeyUpMessage;
using Events = std::vector<std::string>;

// Records the key events it gets: "press Esc", "release Left auto".
class KeyRecorder : public QWidget {
public:
    Events events;

protected:
    void keyPressEvent(QKeyEvent* event) override { Record("press", *event); }
    void keyReleaseEvent(QKeyEvent* event) override { Record("release", *event); }

private:
    void Record(const char* what, const QKeyEvent& event)
    {
        events.push_back(std::string(what) + " " + QKeySequence(event.key()).toString().toStdString() +
                         (event.isAutoRepeat() ? " auto" : ""));
    }
};

class KeysTest : public cvnUICoreTesting::ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        app_ = std::make_unique<TescaApplication>(argc_, argv_);
        recorder_ = new KeyRecorder;
        window_.reset(recorder_);
        recorder_->setFocusPolicy(Qt::StrongFocus);
        recorder_->resize(240, 320);
        app_->SetApplicationWindow(recorder_);
        handler_ = new CTescaKeyAutorepeat;
        InstallKeyHandler(handler_);
        recorder_->show();
        recorder_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(recorder_));
        recorder_->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), recorder_);
    }

    // One key message from the key source, handled before it returns.
    static void Key(uint32_t message, uint32_t virtualKey, bool repeat = false)
    {
        ASSERT_TRUE(cvnHost::SendKeyMessage(message, virtualKey, repeat));
    }
    Events Take()
    {
        Events taken;
        taken.swap(recorder_->events);
        return taken;
    }

    KeyRecorder* recorder_ = nullptr;
    CTescaKeyAutorepeat* handler_ = nullptr;

private:
    static inline char name_[] = "cvnUICoreKeysTests";
    static inline char* argv_[] = {name_, nullptr};
    static inline int argc_ = 1;
};

struct LongPressKey {
    uint32_t virtualKey;
    Qt::Key key;
    uint32_t down, up;
    const char* name;
};
const LongPressKey kLongPressKeys[] = {
    {0x1B, Qt::Key_Escape, kKeyDownMessage, kKeyUpMessage, "Esc"},
    {0x12, Qt::Key_Alt, kSysKeyDownMessage, kSysKeyUpMessage, "Alt"},
    {0x70, Qt::Key_F1, kKeyDownMessage, kKeyUpMessage, "F1"},
};

TEST_F(KeysTest, ALongPressKeyHeldForASecondGivesTheSignalAndNoKeyEvents)
{
    QSignalSpy longPresses(handler_, &CTescaKeyAutorepeat::sigKeyLongPressed);
    for (const LongPressKey& k : kLongPressKeys) {
        SCOPED_TRACE(k.name);
        longPresses.clear();
        Key(k.down, k.virtualKey);
        for (int i = 0; i < 3; ++i) {  // the system's repeats change nothing
            clock_.Advance(300);
            Key(k.down, k.virtualKey, true);
        }
        EXPECT_EQ(longPresses.count(), 0);
        clock_.Advance(100);
        ASSERT_EQ(longPresses.count(), 1);
        EXPECT_EQ(longPresses[0][0].value<Qt::Key>(), k.key);
        Key(k.up, k.virtualKey);
        clock_.Advance(5000);
        EXPECT_EQ(longPresses.count(), 1);
        EXPECT_EQ(Take(), Events{});
    }
}

TEST_F(KeysTest, ALongPressKeyReleasedEarlierGivesOnePressAndReleaseAtTheRelease)
{
    QSignalSpy longPresses(handler_, &CTescaKeyAutorepeat::sigKeyLongPressed);
    for (const LongPressKey& k : kLongPressKeys) {
        SCOPED_TRACE(k.name);
        Key(k.down, k.virtualKey);
        clock_.Advance(999);
        EXPECT_EQ(Take(), Events{});
        Key(k.up, k.virtualKey);
        EXPECT_EQ(Take(), (Events{std::string("press ") + k.name, std::string("release ") + k.name}));
        clock_.Advance(5000);
        EXPECT_EQ(longPresses.count(), 0);
    }
}

TEST_F(KeysTest, AnArrowHeldRepeatsEveryHundredMillisecondsInPlaceOfTheSystemsRepeats)
{
    const Events pair = {"release Left auto", "press Left auto"};
    Key(kKeyDownMessage, 0x25);
    EXPECT_EQ(Take(), Events{"press Left"});
    Key(kKeyDownMessage, 0x25, true);  // the system's first repeat starts ours
    EXPECT_EQ(Take(), Events{});
    clock_.Advance(99);
    EXPECT_EQ(Take(), Events{});
    clock_.Advance(1);
    EXPECT_EQ(Take(), pair);
    for (int i = 0; i < 5; ++i)
        Key(kKeyDownMessage, 0x25, true);  // swallowed
    clock_.Advance(250);
    EXPECT_EQ(Take(), (Events{pair[0], pair[1], pair[0], pair[1]}));
    Key(kKeyUpMessage, 0x25);
    EXPECT_EQ(Take(), Events{"release Left"});
    clock_.Advance(1000);
    EXPECT_EQ(Take(), Events{});
    EXPECT_EQ(clock_.ActiveTimers(), 1);  // the application's watchdog timer only
}

TEST_F(KeysTest, ALettersFirstRepeatPassesAndTheLaterOnesDoNot)
{
    Key(kKeyDownMessage, 'A');
    Key(kKeyDownMessage, 'A', true);
    Key(kKeyDownMessage, 'A', true);
    Key(kKeyDownMessage, 'A', true);
    Key(kKeyUpMessage, 'A');
    clock_.Advance(1000);
    EXPECT_EQ(Take(), (Events{"press A", "press A auto", "release A"}));
    // Released, the key starts over.
    Key(kKeyDownMessage, 'A');
    Key(kKeyDownMessage, 'A', true);
    EXPECT_EQ(Take(), (Events{"press A", "press A auto"}));
}

TEST_F(KeysTest, ASequenceFiresWhenTypedInOrderAndAWrongKeyStartsOver)
{
    auto* sequence = new CKeySequenceHandler({Qt::Key_A, Qt::Key_B}, recorder_);
    ASSERT_TRUE(CKeySequenceHandler::Install(sequence, recorder_));
    QSignalSpy detected(sequence, &CKeySequenceHandler::sigSequenceDetected);
    const auto type = [&](std::initializer_list<uint32_t> keys) {
        for (uint32_t key : keys) {
            Key(kKeyDownMessage, key);
            Key(kKeyUpMessage, key);
        }
    };
    type({'A', 'B'});
    EXPECT_EQ(detected.count(), 1);
    type({'A', 'A', 'B'});  // the second A resets and is not a new start
    EXPECT_EQ(detected.count(), 1);
    type({'B', 'A', 'B', 'A', 'B'});
    EXPECT_EQ(detected.count(), 3);
    EXPECT_EQ(Take().size(), 20u);  // every press and release still reached the widget
}

TEST_F(KeysTest, OnADesktopQtsKeyEventsGoThroughTheKeyHandler)
{
    QWindow* window = recorder_->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::keyPress(window, Qt::Key_Escape);
    EXPECT_EQ(Take(), Events{});
    QTest::keyRelease(window, Qt::Key_Escape);
    EXPECT_EQ(Take(), (Events{"press Esc", "release Esc"}));

    QSignalSpy longPresses(handler_, &CTescaKeyAutorepeat::sigKeyLongPressed);
    QTest::keyPress(window, Qt::Key_F1);
    clock_.Advance(1000);
    QTest::keyRelease(window, Qt::Key_F1);
    EXPECT_EQ(longPresses.count(), 1);
    EXPECT_EQ(Take(), Events{});

    // A key the handler lets through reaches the widget as Qt delivered it.
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(Take(), (Events{"press Left", "release Left"}));
}

// With no window manager, the display's focus stays on no window once another program's window
// that held it goes; the keys then come to the window under the pointer while it is inactive.
// They reach the widget that has the window's focus, Escape and F1 through the key handler as
// the rest, and the first one gives the window the focus back.
TEST_F(KeysTest, KeysReachingTheInactiveWindowGoToItsFocusWidgetAndActivateIt)
{
    QWidget elsewhere;
    elsewhere.resize(240, 320);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QWindow* window = recorder_->windowHandle();
    ASSERT_NE(window, nullptr);

    QTest::keyPress(window, Qt::Key_Escape);
    QTest::keyRelease(window, Qt::Key_Escape);
    EXPECT_EQ(Take(), (Events{"press Esc", "release Esc"}));
    ASSERT_TRUE(QTest::qWaitForWindowActive(recorder_));
    EXPECT_EQ(QApplication::focusWidget(), recorder_);

    // The key source's messages, the same way.
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    Key(kKeyDownMessage, 0x70);
    Key(kKeyUpMessage, 0x70);
    Key(kKeyDownMessage, 0x25);
    Key(kKeyUpMessage, 0x25);
    EXPECT_EQ(Take(), (Events{"press F1", "release F1", "press Left", "release Left"}));
}

// An open message box filters every key press of the program; on a desktop the key must still
// become the device's key message first, or Escape never reaches the box that it closes.
TEST_F(KeysTest, AnApplicationFilterSwallowingKeyPressesLeavesTheDesktopsKeysToTheKeyHandler)
{
    struct SwallowPresses : QObject {
        bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::KeyPress; }
    } swallow;
    app_->installEventFilter(&swallow);
    QWindow* window = recorder_->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::keyPress(window, Qt::Key_Escape);
    QTest::keyRelease(window, Qt::Key_Escape);
    // The handler's press is the filter's as any other; its release reaches the focus widget.
    EXPECT_EQ(Take(), (Events{"release Esc"}));
    app_->removeEventFilter(&swallow);
}

TEST_F(KeysTest, TheKeySourceSendsOnlyKeyMessagesAndOnlyToTheApplicationsWindow)
{
    EXPECT_FALSE(cvnHost::SendKeyMessage(cvnHost::kCopyDataMessage, 'A', false));
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorInvalidParameter);
    app_->SetApplicationWindow(nullptr);
    EXPECT_FALSE(cvnHost::SendKeyMessage(kKeyDownMessage, 'A', false));
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorInvalidWindowHandle);
    EXPECT_EQ(Take(), Events{});
}

}  // namespace
