// The pop-up tests' fixture: the main frame over the fixture layouts (which hold the pop-ups'
// layouts), the fake message-box flow registered under "MessageBoxFlow", taps and key releases.
#pragma once

#include "CvnPopup.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "UiHelpers.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnScreenFixture.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QtTest/QTest>

#include <functional>

namespace cvnUICoreTesting {

class PopupTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        UseLibraryA();
        frame_ = Frame();
        RegisterSignatureArgumentTypes();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            flow_ = new FakeMessageBoxFlow;
            return flow_.data();
        });
        ASSERT_TRUE(Activate());
    }

    static QAbstractButton* Button(QWidget* popup, const char* name)
    {
        return popup != nullptr ? popup->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
    }
    // A finger on the button: press and release at its centre.
    static void Tap(QWidget* popup, const char* name)
    {
        QAbstractButton* button = Button(popup, name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A tap on the pop-up itself, outside its panel (whose place the first paint fixes).
    static void TapOutside(QWidget* popup)
    {
        if (auto* frame = popup->findChild<CvnPopup*>())
            frame->repaint();
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    }
    static void Release(QWidget* target, int key, bool repeat = false)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(target, &event);
    }
    static void Press(QWidget* target, int key, bool repeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(target, &event);
    }
    // Runs once the next loop handles events (the modal loops included).
    static void Later(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

    TescaMainFrame* frame_ = nullptr;
    QPointer<FakeMessageBoxFlow> flow_;
};

}  // namespace cvnUICoreTesting
