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

    // Return reaches the slot on the release that ends its own press, once a press: not on a
    // release whose press went elsewhere, nor on an auto-repeated one.
    void ExpectReturnOncePerPress(const char* slot)
    {
        const int before = flow_->Calls(slot);
        Key(QEvent::KeyRelease, Qt::Key_Return);
        EXPECT_EQ(flow_->Calls(slot), before) << "a release without its press";
        Key(QEvent::KeyPress, Qt::Key_Return);
        Key(QEvent::KeyRelease, Qt::Key_Return, true);
        EXPECT_EQ(flow_->Calls(slot), before) << "an auto-repeated release";
        Key(QEvent::KeyRelease, Qt::Key_Return);
        EXPECT_EQ(flow_->Calls(slot), before + 1);
        Key(QEvent::KeyRelease, Qt::Key_Return);
        EXPECT_EQ(flow_->Calls(slot), before + 1) << "a second release of the same press";
    }
    // After an arrow's release, the first ask of all: the cursor's coordinates show while it
    // moves, and the flow is asked about the point under it once the cursor has rested the
    // full delay, not a millisecond before.
    void ExpectFirstQuickInfoAfterRest(int delayMs)
    {
        QPoint cursor;
        ASSERT_TRUE(provider().GetKeypadCursor(&cursor));
        EXPECT_FALSE(Text("txtLatLon").isEmpty());
        clock_.Advance(delayMs - 1);
        EXPECT_EQ(flow_->Calls("OnPanScreenClick"), 0);
        clock_.Advance(1);
        EXPECT_EQ(flow_->Calls("OnPanScreenClick"), 1);
        EXPECT_EQ(flow_->points, QList<QPoint>{cursor});
    }

    Screen* screen_ = nullptr;
};

// A fixture of the same screen under keypad navigation.
template <class Base>
class Keypad : public Base {
protected:
    void SetUp() override
    {
        this->keypad_ = true;
        Base::SetUp();
    }
};

}  // namespace mapscreentest
