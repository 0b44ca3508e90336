// Driving one map screen of a given class over the town as a person would: made by the test's
// flow and shown, keys sent to the focus widget, taps on named children, and the check that the
// flow's signals reach its slots exactly once while the screen shows and not at all once hidden.
#pragma once

#include "MapScreenFixture.h"

#include "CvnTextBox.h"
#include "SystemManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace mapscreentest {

// A signal the test sends and the flow slot it must reach.
struct Forwarded {
    std::function<void()> send;
    const char* slot;
};

template <class Screen>
class MapScreenDrive : public MapScreenTest {
protected:
    void TearDown() override
    {
        screen_ = nullptr;
        MapScreenTest::TearDown();
        SystemManager::Destroy();
    }

    Screen& MakeScreen()
    {
        screen_ = new Screen(flow_, flow_);
        screen_->setGeometry(0, 0, 240, 320);
        screen_->show();
        Settle();
        return *screen_;
    }
    // Shown twice (once more by a bare show event), hidden and shown twice again.
    void ShowRepeatedly()
    {
        QShowEvent again;
        QCoreApplication::sendEvent(screen_, &again);
        screen_->hide();
        screen_->show();
        QCoreApplication::sendEvent(screen_, &again);
        Settle();
    }
    // Each signal reaches its slot once while shown; nothing after the hide.
    void ExpectForwardedOnceThenNot(const std::vector<Forwarded>& cases)
    {
        for (const Forwarded& c : cases) {
            const int before = flow_->Calls(c.slot);
            c.send();
            EXPECT_EQ(flow_->Calls(c.slot), before + 1) << c.slot;
        }
        screen_->hide();
        for (const Forwarded& c : cases) {
            const int before = flow_->Calls(c.slot);
            c.send();
            EXPECT_EQ(flow_->Calls(c.slot), before) << c.slot << " after the hide";
        }
    }

    template <class T = QWidget>
    T* Child(const char* name) const
    {
        return screen_->template findChild<T*>(QLatin1String(name));
    }
    QString Text(const char* name) const
    {
        auto* box = Child<CvnTextBox>(name);
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }
    bool Visible(const char* name) const
    {
        QWidget* child = Child(name);
        return child != nullptr && child->isVisible();
    }
    // A tap in the middle of the named child.
    void Click(const char* name)
    {
        QWidget* child = Child(name);
        ASSERT_NE(child, nullptr) << name;
        QTest::mouseClick(child, Qt::LeftButton, {}, child->rect().center());
        Settle();
    }
    // A key as the device sends it: to the focus widget, up its parents until taken.
    void Key(QEvent::Type type, int key, bool autoRepeat = false)
    {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr || !screen_->isAncestorOf(target))
            target = screen_;
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
    }
    void Tap(int key)
    {
        Key(QEvent::KeyPress, key);
        Key(QEvent::KeyRelease, key);
    }

    Screen* screen_ = nullptr;
};

}  // namespace mapscreentest
