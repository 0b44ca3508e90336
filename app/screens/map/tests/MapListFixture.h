// The map flow's list screens over the layouts library and the stand-in pictures, with the
// test's owner flow, a plain screen background and a stepped kinetic clock; taps as a finger
// gives them.
#pragma once

#include "CvnTextBox.h"
#include "MapScreenTestFlow.h"
#include "TescaBaseScreen.h"
#include "UiHelpers.h"
#include "cvnLayoutHostTest.h"
#include "cvnLayoutScreenSteps.h"
#include "cvnManualKineticTimebase.h"
#include "cvnWidgetTesting.h"
#include "cvnPlainBackground.h"

#include <QColor>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace mapscreentest {

class MapListTest : public cvnScreensTesting::LayoutScreenSteps {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        RegisterSignatureArgumentTypes();
        kinetic_ = std::make_unique<cvnWidgetTesting::ManualKineticTimebase>();
        // The common background the resource manager gives every screen, plain.
        cvnUICoreTesting::InstallPlainBackground();
        flow_ = new TestMapFlow(host_);
        flow_->show();
    }

    void TearDown() override
    {
        // The screens go with the flow, before the doubles they use.
        delete flow_;
        flow_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kinetic_.reset();
        cvnUICoreTesting::RemovePlainBackground();
        LayoutHostTest::TearDown();
    }

    // Taps and clicks here leave the events for the test to settle.
    static void Tap(QWidget* widget, QPoint at)
    {
        Mouse(widget, QEvent::MouseButtonPress, at);
        Mouse(widget, QEvent::MouseButtonRelease, at);
    }
    static void Click(QWidget* root, const char* button)
    {
        QWidget* widget = cvnLayoutHostTesting::Find<QWidget>(root, button);
        ASSERT_NE(widget, nullptr) << button;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }

    std::unique_ptr<cvnWidgetTesting::ManualKineticTimebase> kinetic_;
    TestMapFlow* flow_ = nullptr;
};

}  // namespace mapscreentest
