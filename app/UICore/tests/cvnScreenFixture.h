// A layout host over the fixture layout library "A" (240x320) on a device root of its own,
// with the main frame as the flows' root. The host is shown and active, so that focus moves.
#pragma once

#include "AppEnvironment.h"
#include "AppScreen.h"
#include "TescaMainFrame.h"
#include "UIFlowMngr.h"
#include "cvnCLayoutRegistry.h"
#include "testing/cvnHostTestRoot.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QtTest/QTest>

namespace cvnUICoreTesting {

inline const QString kLibraryA = QStringLiteral(CVN_FIXTURE_LAYOUTS_A);
inline const QString kLibraryB = QStringLiteral(CVN_FIXTURE_LAYOUTS_B);

class ScreenTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        host_ = AppLayout::Instance();
        host_->show();
    }
    void TearDown() override
    {
        SetRootFrame(nullptr);
        delete host_;  // with its libraries
        RunEvents();
        SetFreezeLogEnabled(false);
        DeviceRootTest::TearDown();
    }

    void UseLibraryA() { ASSERT_TRUE(host_->SetLayoutLibrary(kLibraryA, 240, 320)); }
    // The main frame, made the root of the flows.
    TescaMainFrame* Frame()
    {
        TescaMainFrame* frame = TescaMainFrame::Instance();
        SetRootFrame(frame);
        frame->resize(240, 320);
        frame->show();
        return frame;
    }
    bool Activate() { host_->activateWindow(); return QTest::qWaitForWindowActive(host_); }

    // Runs a real event loop until what is posted now has been handled (deferred deletions
    // included, in their order).
    static void RunEvents()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    AppLayout* host_ = nullptr;
};

}  // namespace cvnUICoreTesting
