// The geocache screens over the layouts library and the stand-in pictures, a plain screen
// background, the unit formatter and the product model kind with its keypad navigation set up
// front; the in-memory geocaches stand where the user stands. Taps and keys as a person gives
// them; screenshots into the build tree.
#pragma once

#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "FakeGeocaches.h"
#include "ProductConfig.h"
#include "TescaBaseScreen.h"
#include "UiHelpers.h"
#include "UnitFormatter.h"
#include "cvnLayoutHostTest.h"
#include "cvnLayoutScreenSteps.h"
#include "cvnManualKineticTimebase.h"
#include "cvnPlainBackground.h"
#include "cvnWidgetTesting.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace geocachescreentest {

class GeocacheScreenTest : public cvnScreensTesting::LayoutScreenSteps {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        RegisterSignatureArgumentTypes();
        cvnUICoreTesting::InstallPlainBackground();
        SetUnitFormatter(&formatter_);
        UseModel(1, false);
    }
    void TearDown() override
    {
        SetUnitFormatter(nullptr);
        cvnUICoreTesting::RemovePlainBackground();
        LayoutHostTest::TearDown();
        ProductConfig::ResetForTest();
        CorvanaControls::SetKeypadNavigation(false);
    }

    // The model kind, then keypad navigation as the test wants it (the kind's table sets it).
    static void UseModel(int kind, bool keypad)
    {
        ProductConfig::ResetForTest(kind);
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(keypad);
    }

    // As the flow shows a screen: full size, shown, its events run.
    template <class Screen>
    static Screen* Show(Screen* screen)
    {
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        Settle();
        return screen;
    }
    static bool Shown(const QWidget* root, const char* name)
    {
        const auto* widget = cvnLayoutHostTesting::Find<QWidget>(root, name);
        return widget != nullptr && widget->isVisibleTo(const_cast<QWidget*>(root));
    }
    // A key's press and release; a held key's repeats come as auto-repeated pairs.
    static void Key(QWidget* widget, int key, bool autoRepeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(widget, &release);
    }

    UnitFormatter formatter_;
    GeocacheTesting::FakePositionSource position_;
};

}  // namespace geocachescreentest
