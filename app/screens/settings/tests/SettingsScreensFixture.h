// What the settings screen tests share: the person's side (taps on named children, key presses),
// readers of what a screen shows, a screen shown full size and deleted before the store goes, the
// real settings store opened and closed, the model kind applied up front, the shell link's requests
// caught at its sender, a plain background and system settings that answer empty where a test does
// not care.
#pragma once

#include "CvnTextBox.h"
#include "EventLoopWait.h"
#include "ISystemSettings.h"
#include "ProductConfig.h"
#include "ProviderTestBus.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"
#include "ShellManager.h"
#include "UIResourceManager.h"
#include "cvnCSettingValue.h"
#include "cvnCommonPopupFixture.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnSettingsStoreStart.h"

#include <QColor>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QPixmap>
#include <QPoint>
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <QtTest/QTest>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace cvnSettingsTesting {

// A message to the shell: its code and its payload as 32-bit words.
struct Sent {
    uint32_t code;
    std::vector<int32_t> words;
    bool operator==(const Sent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Sent& sent)
{
    out << "{" << sent.code << ":";
    for (int32_t word : sent.words)
        out << " " << word;
    return out << "}";
}

// A shell manager of its own (no battery, door or cable state from before) whose every message
// lands in sent, in order.
inline ShellManager* RecordShellMessages(std::vector<Sent>* sent)
{
    ShellManager::singleton_t::ResetForTest();
    ShellManager* shell = ShellManager::singleton_t::Instance();
    shell->SetSender([sent](uint32_t code, const void* payload, uint32_t length) {
        std::vector<int32_t> words(length / 4);
        if (!words.empty())
            std::memcpy(words.data(), payload, words.size() * 4);
        sent->push_back({code, std::move(words)});
        return true;
    });
    return shell;
}

// The current profile's value of the key, written to the store and read back.
inline void StoreCurrent(cvnSavedSettingsComponent* store, int key, int value)
{
    ASSERT_EQ(store->SetValue(SettingsSchema::CurrentSettingId(key), cvnCSettingValue(value)), 0);
}
inline int StoredCurrent(cvnSavedSettingsComponent* store, int key)
{
    return store->GetValue(SettingsSchema::CurrentSettingId(key)).GetInt();
}

// The kind's configuration (its keypad flag too) applied now, not by the first call that asks for
// it: that would switch the keypad on halfway through a test run alone. The memory set-up of the
// other kinds is left out.
inline void ApplyModelKind(int kind)
{
    ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
    ProductConfig::ResetForTest(kind);
    ProductConfig::GetModelKind();
    ProductConfig::SetAddHeapCallForTest(nullptr);
}

// The text of the named text box, "<none>" when there is none.
inline QString ContentOf(const QWidget* root, const char* name)
{
    auto* box = root != nullptr ? root->findChild<CvnTextBox*>(QLatin1String(name)) : nullptr;
    return box != nullptr ? box->content() : QStringLiteral("<none>");
}

// Shown as far as the screen decides (the keypad models hide the bars that hold some).
inline bool NotHidden(const QWidget* root, const char* name)
{
    auto* widget = root->findChild<QWidget*>(QLatin1String(name));
    return widget != nullptr && !widget->isHidden();
}

// The screen tests' side of the pop-up host: screens shown full size, taps and key presses.
template <typename Base>
class SettingsScreensTest : public Base {
protected:
    // The screen full size over its parent, shown, and what follows from it.
    template <typename Screen>
    static Screen* ShowFullSize(Screen* screen, bool activate = false)
    {
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        if (activate)
            screen->activateWindow();
        Base::RunEvents();
        return screen;
    }

    // A finger on the middle of the named child, which must be on display, and what follows from it.
    static void TapVisibleChild(QWidget* root, const char* name)
    {
        QWidget* child = root != nullptr ? root->findChild<QWidget*>(QLatin1String(name)) : nullptr;
        ASSERT_NE(child, nullptr) << name;
        ASSERT_TRUE(child->isVisible()) << name;
        QTest::mouseClick(child, Qt::LeftButton, Qt::NoModifier, child->rect().center());
        Base::RunEvents();
    }

    static void Press(QWidget* target, int key, bool repeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(Base::KeyReceiver(target), &event);
    }
    // Each pressed and released, where the focus is at that moment.
    static void Keys(QWidget* target, const QList<int>& keys)
    {
        for (int key : keys)
            Base::Click(target, key);
    }

    // With the keypad on, Down from the named control again and again past the end of the
    // screen's scroll area, then Up past its top: the focus stays inside the area and stops at
    // its last and its first control, it neither wraps round nor leaves for the bars around it.
    template <typename Screen>
    static ::testing::AssertionResult UpDownStayInScrollArea(Screen* screen, const char* from)
    {
        auto* area = screen->template findChild<QScrollArea*>(QStringLiteral("scrollArea"));
        auto* start = screen->template findChild<QWidget*>(QLatin1String(from));
        if (area == nullptr || start == nullptr)
            return ::testing::AssertionFailure() << "no scroll area or no " << from;
        screen->SetFocusedWidget(start);
        Base::RunEvents();
        for (const int key : {Qt::Key_Down, Qt::Key_Up}) {
            const char* name = key == Qt::Key_Down ? "Down " : "Up ";
            QWidget* before = screen->FocusedWidget();
            int stops = 0;
            for (int step = 0; step < 40 && stops < 3; ++step) {
                Keys(screen, {key});
                Base::RunEvents();
                QWidget* focused = screen->FocusedWidget();
                if (focused == nullptr || !area->isAncestorOf(focused))
                    return ::testing::AssertionFailure()
                           << name << step + 1 << " left the scroll area for "
                           << (focused != nullptr ? focused->objectName().toStdString() : std::string("nothing"));
                const int was = before->mapTo(screen, QPoint()).y();
                const int now = focused->mapTo(screen, QPoint()).y();
                if (key == Qt::Key_Down ? now < was : now > was)
                    return ::testing::AssertionFailure() << name << step + 1 << " wrapped round from "
                                                         << before->objectName().toStdString() << " to "
                                                         << focused->objectName().toStdString();
                stops = focused == before ? stops + 1 : 0;
                before = focused;
            }
            if (stops < 3)
                return ::testing::AssertionFailure() << name << "never came to rest";
        }
        return ::testing::AssertionSuccess();
    }

    // Until the condition holds, as between two moves of a person: the store tells its readers
    // from its own thread.
    static void Until(const std::function<bool()>& done)
    {
        ASSERT_TRUE(providertest::ProcessUntil(done));
        Base::RunEvents();
    }

    // The real settings store below the device root; as the flows do, the settings objects live
    // while the screens do.
    void OpenSettingsStore(cvnSavedSettingsComponent** store)
    {
        ASSERT_NO_FATAL_FAILURE(cvnUICoreTesting::StartSettingsStore(this->Host("App"), store));
        GetSettingsRef();
    }
    // After the last settings reference has gone.
    static void CloseSettingsStore()
    {
        providertest::BusManager().Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
    }

    // Deleted by DeleteOwned, before the store goes.
    template <typename T>
    T* Own(T* widget)
    {
        owned_.push_back(widget);
        return widget;
    }
    void DeleteOwned()
    {
        for (const QPointer<QWidget>& widget : owned_)
            delete widget.data();
        owned_.clear();
    }

    std::vector<QPointer<QWidget>> owned_;
};

// On display as far as the root goes (the root itself may still be hidden).
inline bool VisibleIn(const QWidget* root, const char* name)
{
    const QWidget* widget = root != nullptr ? root->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    return widget != nullptr && widget->isVisibleTo(root);
}

// The application background the screens paint behind their widgets, plain for the pictures.
inline const QPixmap* PlainBackground()
{
    static const QPixmap background = [] {
        QPixmap picture(240, 320);
        picture.fill(QColor(20, 40, 60));
        return picture;
    }();
    return &background;
}

// No screen-size reports: the layouts stay as the host built them.
class NoScreenSize : public IUIScreenInfo {
public:
    bool ConnectScreenSizeChanged(QObject*, const char*) override { return false; }
};

// System settings that answer empty; a test overrides what it looks at.
class EmptySystemSettings : public ISystemSettings {
public:
    int GetBrightness() override { return 0; }
    void SetBrightness(int) override {}
    QStringList GetBacklightTimerNames() override { return {}; }
    int GetBacklightTimer() override { return 0; }
    void SetBacklightTimer(int) override {}
    int GetVolume() override { return 0; }
    void SetVolume(int) override {}
    int GetMute() override { return 0; }
    void SetMute(int) override {}
    int GetVibrate() override { return 0; }
    void SetVibrate(int) override {}
    int GetButtonSounds() override { return 0; }
    void SetButtonSounds(int) override {}
    QStringList GetSuspendTimerNames() override { return {}; }
    int GetSuspendTimer() override { return 0; }
    void SetSuspendTimer(int) override {}
    QStringList GetPoweroffTimerNames() override { return {}; }
    int GetPoweroffTimer() override { return 0; }
    void SetPoweroffTimer(int) override {}
    QStringList GetBatteryTypeNames() override { return {}; }
    int GetBatteryType() override { return 0; }
    void SetBatteryType(int) override {}
    int GetUseSdCard() override { return 0; }
    void SetUseSdCard(int) override {}
    int GetScreenCapture() override { return 0; }
    void SetScreenCapture(int) override {}
    QStringList GetGpsOnOffNames() override { return {}; }
    int GetGpsOnOff() override { return 0; }
    void SetGpsOnOff(int) override {}
    bool GetSbasOnOff() override { return false; }
    void SetSbasOnOff(bool) override {}
    double GetLastSetLatitude() override { return 0.0; }
    double GetLastSetLongitude() override { return 0.0; }
    QString GetLastSetZone() override { return {}; }
    void SetLastSetLatitude(double) override {}
    void SetLastSetLongitude(double) override {}
    void SetLastSetZone(const QString&) override {}
    int GetBaseScreenList(QStringList&) override { return -1; }
    void SetBaseScreenPath(const QString&) override {}
    QString GetBaseScreenPath() override { return {}; }
    int GetCompassBkgndList(QStringList&) override { return -1; }
    void SetCompassBkgndPath(const QString&) override {}
    QString GetCompassBkgndPath() override { return {}; }
    QStringList GetConnectionModeNames() override { return {}; }
    int GetConnectionMode() override { return 0; }
    void SetConnectionMode(int) override {}
    QStringList GetNmeaOptionNames() override { return {}; }
    int GetNmeaOption() override { return 0; }
    void SetNmeaOption(int) override {}
    QStringList GetBaudRateNames() override { return {}; }
    int GetBaudRate() override { return 0; }
    void SetBaudRate(int) override {}
    int GetNightMode() override { return 0; }
    void SetNightMode(int) override {}
    int GetJoystickMode() override { return 0; }
    void SetJoystickMode(int) override {}
};

}  // namespace cvnSettingsTesting
