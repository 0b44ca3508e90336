// The pop-up tests of the common screens: the layouts library on the host over the stand-in
// pictures, the host active (so that the focus moves), and the person's side: taps, keys, and
// steps that run inside a modal loop.
#pragma once

#include "CorvanaControls.h"
#include "UiHelpers.h"
#include "cvnMainFrameRoot.h"
#include "cvnLayoutHostTest.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QtTest/QTest>


namespace cvnCommonScreensTesting {

class PopupHostTest : public cvnLayoutHostTesting::LayoutHostTest {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        if (HasFatalFailure())
            return;
        host_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_));
    }
    void TearDown() override
    {
        CorvanaControls::SetKeypadNavigation(false);
        LayoutHostTest::TearDown();
    }

    // A finger down and up at the point of the widget.
    static void TapAt(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at); }
    // Where the application sends a key meant for the target: its focused widget, else itself.
    static QWidget* KeyReceiver(QWidget* target)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && target->isAncestorOf(focus) ? focus : target;
    }
    static void Release(QWidget* target, int key, bool repeat = false)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(KeyReceiver(target), &event);
    }
    // Pressed and released, each where the focus is at that moment.
    static void Click(QWidget* target, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(KeyReceiver(target), &press);
        Release(target, key);
    }

    // What the widget shows, into <ScreenName>_<state>.png of the screens' screenshot folder.
    static void SaveScreen(QWidget& widget, const QString& name)
    {
        const QString folder = QStringLiteral(SCREEN_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG"))
            << name.toStdString();
    }
};

// The pop-up tests over the program's main frame, the root the flows are made under.
class MainFramePopupTest : public PopupHostTest {
protected:
    void SetUp() override
    {
        PopupHostTest::SetUp();
        if (HasFatalFailure())
            return;
        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
        RegisterSignatureArgumentTypes();
    }
    void TearDown() override
    {
        SetRootFrame(nullptr);
        PopupHostTest::TearDown();
    }

    TescaMainFrame* frame_ = nullptr;
};

}  // namespace cvnCommonScreensTesting
