// The lock screen as the main frame puts it up over the layouts library: taps, drags and keys
// through the layout host's window, the idle time on a manual clock, the long press through the
// hardware-key handler, and the shell manager's lock state.
#include "LockScreen.h"

#include "CTescaKeyAutorepeat.h"
#include "CorvanaControls.h"
#include "CvnPushButton.h"
#include "ShellManager.h"
#include "TescaApplication.h"
#include "TescaMainFrame.h"
#include "cvnHostWindows.h"
#include "cvnLayoutHostTest.h"
#include "cvnWidgetTesting.h"
#include "testing/ManualUiClock.h"

#include <QAbstractButton>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using cvnLayoutHostTesting::Find;
using cvnLayoutHostTesting::Shows;

constexpr char kKnob[] = ":/Buttons/b_screenlock_btn.mif";
constexpr char kArmedKnob[] = ":/Buttons/b_screenlock_btn_f.mif";
// The knob's way along its track: the track's width less the knob's, in the layout.
constexpr int kTrackEnd = 189 - 53;

// The screen below the lock screen: counts the mouse and key events that reach it.
class Below : public QWidget {
public:
    using QWidget::QWidget;
    int mouse = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++mouse; }
    void mouseReleaseEvent(QMouseEvent*) override { ++mouse; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void keyReleaseEvent(QKeyEvent*) override { ++keys; }
};

class LockScreenTest : public cvnLayoutHostTesting::LayoutHostTest {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        shell_ = ShellManager::singleton_t::Instance();
        LockScreen::InstallMaker();
        frame_ = TescaMainFrame::Instance();
        frame_->resize(240, 320);
        frame_->show();
        below_ = new Below(frame_);
        below_->setGeometry(0, 0, 240, 320);
        below_->setFocusPolicy(Qt::StrongFocus);
        below_->show();
        host_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_));
        below_->setFocus();
        window_ = host_->windowHandle();
        ASSERT_NE(window_, nullptr);
    }

    void TearDown() override
    {
        TescaMainFrame::SetLockScreenMaker(nullptr);
        CorvanaControls::SetKeypadNavigation(false);
        InstallKeyHandler(nullptr);
        // The frame and the lock screen go with the host.
        LayoutHostTest::TearDown();
        ShellManager::singleton_t::ResetForTest();
    }

    LockScreen* Lock()
    {
        frame_->ShowLockScreen();
        return frame_->findChild<LockScreen*>();
    }
    static CvnPushButton* Knob(LockScreen* lock) { return Find<CvnPushButton>(lock, "btnUnlock"); }

    void Tap(QPoint at) { QTest::mouseClick(window_, Qt::LeftButton, {}, at); }
    // Presses on the knob's middle and moves the finger by (dx, dy) in a few steps; the button
    // stays down.
    QPoint PressAndSlide(CvnPushButton* knob, int dx, int dy)
    {
        const QPoint start = knob->mapTo(host_, knob->rect().center());
        QTest::mousePress(window_, Qt::LeftButton, {}, start);
        constexpr int kSteps = 4;
        for (int step = 1; step <= kSteps; ++step)
            QTest::mouseMove(window_, start + QPoint(dx * step / kSteps, dy * step / kSteps));
        return start + QPoint(dx, dy);
    }
    void Release(QPoint at) { QTest::mouseRelease(window_, Qt::LeftButton, {}, at); }

    // The closed lock screen goes.
    static void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void Screenshot(const char* state)
    {
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREEN_SCREENSHOT_DIR)));
        const QString path = QStringLiteral(SCREEN_SCREENSHOT_DIR "/LockScreen_%1.png").arg(QLatin1String(state));
        EXPECT_TRUE(host_->grab().save(path, "PNG")) << path.toStdString();
    }

    // Installed first, so that it outlives every timer made from it.
    cvnUICoreTesting::ManualUiClock clock_;
    ShellManager* shell_ = nullptr;
    TescaMainFrame* frame_ = nullptr;
    Below* below_ = nullptr;
    QWindow* window_ = nullptr;
};

TEST_F(LockScreenTest, TheFramePutsUpOneHiddenLockScreenThatTheNextTapShowsAndTheShellKnows)
{
    // Without a maker nothing is put up.
    TescaMainFrame::SetLockScreenMaker(nullptr);
    EXPECT_EQ(Lock(), nullptr);
    LockScreen::InstallMaker();

    QPointer<LockScreen> lock = Lock();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isHidden());
    EXPECT_TRUE(shell_->IsScreenLocked());
    EXPECT_EQ(Lock(), lock.data());
    EXPECT_EQ(frame_->findChildren<LockScreen*>().size(), 1);

    Tap(QPoint(120, 60));
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(lock->geometry(), QRect(0, 0, 240, 320));
    EXPECT_EQ(below_->mouse, 0);
    ASSERT_NE(Knob(lock), nullptr);
    EXPECT_TRUE(Find<QWidget>(lock, "iconUnlock")->isVisible());
    Screenshot("locked");

    // The shell's power button while the screen is locked brings a hidden lock screen back.
    lock->hide();
    emit shell_->SigPwrBtnPressedWhileScreenLocked();
    EXPECT_TRUE(lock->isVisible());

    // Closed (as an unlock closes it), it lets everything through before it is deleted, and
    // does not come back.
    QSignalSpy unlocked(lock.data(), &LockScreen::SigLockScreen);
    lock->close();
    ASSERT_NE(lock, nullptr);
    QTest::mouseClick(below_, Qt::LeftButton);
    QTest::keyClick(below_, Qt::Key_Down);
    EXPECT_EQ(below_->mouse, 2);
    EXPECT_EQ(below_->keys, 2);
    EXPECT_TRUE(lock->isHidden());
    EXPECT_EQ(unlocked.size(), 1);
    EXPECT_FALSE(shell_->IsScreenLocked());
    DeleteClosed();
    EXPECT_EQ(lock, nullptr);
    // Once it is gone the frame can put up another.
    EXPECT_NE(Lock(), nullptr);
    EXPECT_TRUE(shell_->IsScreenLocked());
}

TEST_F(LockScreenTest, ReleasingTheKnobUnlocksOnlyNearTheEndOfTheTrackAndWithTheFingerOnIt)
{
    struct Case {
        const char* name;
        int dx;
        int dy;
        int knobAtRelease;
        bool unlocks;
    };
    const Case cases[] = {
        {"4 px before the end", kTrackEnd - 4, 0, kTrackEnd - 4, true},
        {"at the tolerance", kTrackEnd - 5, 0, kTrackEnd - 5, true},
        {"6 px before the end", kTrackEnd - 6, 0, kTrackEnd - 6, false},
        {"beyond the end", kTrackEnd + 30, 0, kTrackEnd, true},
        {"before the start", -40, 0, 0, false},
        {"tapped without a slide", 0, 0, 0, false},
        {"slid off below the knob at the end", kTrackEnd, 40, kTrackEnd, false},
        {"slid off above the knob at the end", kTrackEnd, -30, kTrackEnd, false},
    };
    bool armedShot = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<LockScreen> lock = Lock();
        ASSERT_NE(lock, nullptr);
        QSignalSpy unlocked(lock.data(), &LockScreen::SigLockScreen);
        Tap(QPoint(120, 60));
        ASSERT_TRUE(lock->isVisible());
        CvnPushButton* knob = Knob(lock);
        ASSERT_NE(knob, nullptr);

        // The filter alone moves the knob: it is never pressed or clicked itself.
        QSignalSpy clicks(knob, &QAbstractButton::clicked);
        const QPoint end = PressAndSlide(knob, c.dx, c.dy);
        EXPECT_FALSE(knob->isDown());
        EXPECT_EQ(knob->pos(), QPoint(c.knobAtRelease, 0));
        EXPECT_TRUE(Shows(knob->normal(), c.unlocks ? kArmedKnob : kKnob));
        if (c.unlocks && !armedShot) {
            Screenshot("armed");
            armedShot = true;
        }
        Release(end);
        EXPECT_EQ(clicks.size(), 0);

        if (c.unlocks) {
            ASSERT_EQ(unlocked.size(), 1);
            EXPECT_EQ(unlocked.at(0).at(0).toBool(), false);
            EXPECT_FALSE(shell_->IsScreenLocked());
            // Unlocked at once, before the deletion: taps reach the screen again.
            Tap(QPoint(120, 60));
            EXPECT_EQ(below_->mouse, 2);
            DeleteClosed();
            EXPECT_EQ(lock, nullptr);
        } else {
            EXPECT_EQ(unlocked.size(), 0);
            EXPECT_TRUE(lock->isVisible());
            EXPECT_EQ(knob->pos(), QPoint(0, 0));
            EXPECT_TRUE(Shows(knob->normal(), kKnob));
            EXPECT_TRUE(shell_->IsScreenLocked());
            EXPECT_EQ(below_->mouse, 0);
            lock->close();
            DeleteClosed();
        }
        below_->mouse = 0;
    }
}

TEST_F(LockScreenTest, IdleItHidesAndTheNextTapOrKeyShowsItWithoutReachingTheScreenBelow)
{
    QPointer<LockScreen> lock = Lock();
    ASSERT_NE(lock, nullptr);
    Tap(QPoint(120, 60));
    ASSERT_TRUE(lock->isVisible());

    clock_.Advance(LockScreen::kIdleMs - 1);
    EXPECT_TRUE(lock->isVisible());
    clock_.Advance(1);
    EXPECT_TRUE(lock->isHidden());
    EXPECT_TRUE(shell_->IsScreenLocked());

    // The tap that wakes it is the lock screen's, not the screen's below.
    Tap(QPoint(30, 300));
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(below_->mouse, 0);

    // Keys, through the window to the focus and sent to the screen below itself.
    QTest::keyClick(window_, Qt::Key_Return);
    QTest::keyClick(window_, Qt::Key_Escape);
    clock_.Advance(LockScreen::kIdleMs);
    ASSERT_TRUE(lock->isHidden());
    QTest::keyClick(below_, Qt::Key_Down);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(below_->keys, 0);
    EXPECT_NE(lock, nullptr);

    // A knob held away from its rest keeps the lock screen up.
    const QPoint at = PressAndSlide(Knob(lock), 60, 0);
    clock_.Advance(LockScreen::kIdleMs);
    EXPECT_TRUE(lock->isVisible());
    Release(at);
    EXPECT_EQ(Knob(lock)->pos(), QPoint(0, 0));
    clock_.Advance(LockScreen::kIdleMs);
    EXPECT_TRUE(lock->isHidden());
    EXPECT_EQ(below_->mouse, 0);
}

TEST_F(LockScreenTest, OnKeypadDevicesHoldingAMenuKeyUnlocks)
{
    struct Case {
        const char* name;
        cvnHost::WParam virtualKey;
        uint32_t down;
        uint32_t up;
        bool unlocks;
    };
    const Case cases[] = {
        {"Alt", 0x12, cvnHost::kSysKeyDownMessage, cvnHost::kSysKeyUpMessage, true},
        {"F1", 0x70, cvnHost::kKeyDownMessage, cvnHost::kKeyUpMessage, true},
        {"Escape", 0x1B, cvnHost::kKeyDownMessage, cvnHost::kKeyUpMessage, false},
    };
    CorvanaControls::SetKeypadNavigation(true);
    auto* keys = new CTescaKeyAutorepeat;
    InstallKeyHandler(keys);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<LockScreen> lock = Lock();
        ASSERT_NE(lock, nullptr);
        // No slider on keypad devices.
        EXPECT_TRUE(Find<QWidget>(lock, "iconUnlock")->isHidden());
        QTest::keyClick(window_, Qt::Key_Down);
        ASSERT_TRUE(lock->isVisible());

        cvnHost::LResult result = 0;
        EXPECT_TRUE(keys->HandleKeyMessage({0, c.down, c.virtualKey, 1}, &result));
        clock_.Advance(CTescaKeyAutorepeat::kLongPressMs);
        keys->HandleKeyMessage({0, c.up, c.virtualKey, 1 | cvnHost::kKeyPreviousStateBit}, &result);
        DeleteClosed();
        EXPECT_EQ(lock == nullptr, c.unlocks);
        EXPECT_EQ(shell_->IsScreenLocked(), !c.unlocks);
        EXPECT_EQ(below_->keys, 0);
        if (lock != nullptr) {
            lock->close();
            DeleteClosed();
        }
    }
}

}  // namespace
