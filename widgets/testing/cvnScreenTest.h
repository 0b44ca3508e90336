// Fixture of the widget tests: a shown 240 x 320 screen to put widgets on, and the library's
// settings as a program finds them (no sound manager, touch, English), before and after.
#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "ControlsLanguage.h"
#include "CorvanaControls.h"

namespace cvnWidgetTesting {

class ScreenTest : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 240;
    static constexpr int kScreenHeight = 320;

    void SetUp() override
    {
        ResetLibrary();
        m_screen = new QWidget;
        m_screen->setGeometry(0, 0, kScreenWidth, kScreenHeight);
        m_screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_screen));
    }

    void TearDown() override
    {
        delete m_screen;
        ResetLibrary();
    }

    static void ResetLibrary()
    {
        CorvanaControls::SetSoundManager(nullptr);
        CorvanaControls::SetKeypadNavigation(false);
        CorvanaControls::SetProgressBarStyleSheet(QString());
        CorvanaControls::ControlsLanguage::Destroy();
    }

    // Lets the pending paints and layouts run, as the event loop would.
    static void Settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    QWidget& Screen() { return *m_screen; }

private:
    QWidget* m_screen = nullptr;
};

}  // namespace cvnWidgetTesting
