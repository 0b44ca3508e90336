// The map flow's list screens over the layouts library and the stand-in pictures, with the
// test's owner flow, a plain screen background and a stepped kinetic clock; taps as a finger
// gives them.
#pragma once

#include "CvnTextBox.h"
#include "MapScreenTestFlow.h"
#include "TescaBaseScreen.h"
#include "UiHelpers.h"
#include "cvnLayoutHostTest.h"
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

class MapListTest : public cvnLayoutHostTesting::LayoutHostTest {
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

    // Lets the pending paints, layouts and deletions run.
    static void Settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    static QString Text(const QWidget* root, const char* name)
    {
        const auto* box = cvnLayoutHostTesting::Find<CvnTextBox>(root, name);
        return box != nullptr ? box->content() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }

    // A finger's press or release at a point of the widget.
    static void Mouse(QWidget* widget, QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    // Both at one point, without moving.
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

    static void SaveScreen(QWidget& screen, const QString& name)
    {
        Settle();
        cvnWidgetTesting::Render(screen).save(QStringLiteral(SCREEN_SCREENSHOT_DIR "/") + name +
                                              QStringLiteral(".png"));
    }

    std::unique_ptr<cvnWidgetTesting::ManualKineticTimebase> kinetic_;
    TestMapFlow* flow_ = nullptr;
};

}  // namespace mapscreentest
