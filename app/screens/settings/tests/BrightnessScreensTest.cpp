// The brightness and volume settings screen and the power pop-ups, driven by taps and keys:
// what each control stores and sends to the shell, the mute rules, the low levels of the
// models, the suspend rules of the pop-up, its hold on the keys, and the services through
// which the shell manager opens and closes the pop-ups.
#include "BrightnessPopupScreen.h"
#include "BrightnessPopupServices.h"
#include "BrightnessScreensFixture.h"
#include "SettingsBrightnessVolumeScreen.h"

#include "AppScreen.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnHorizontalSlider.h"
#include "CvnIcon.h"
#include "CvnPushCheckBox.h"
#include "CvnScrollArea.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "ISystemSettings.h"
#include "OpenPopups.h"
#include "ProviderServices.h"
#include "TescaBaseScreen.h"
#include "TescaInfoPopup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>

#include <functional>

namespace cvnSettingsScreensTesting {
namespace {

using cvnLayoutHostTesting::Find;

constexpr uint32_t kBacklight = 3;
constexpr uint32_t kVolume = 4;
constexpr uint32_t kTimeout = 9;
constexpr uint32_t kPowerOff = 12;
constexpr uint32_t kQuietSuspend = 22;
constexpr uint32_t kTone = 38;

// Whether the icon shows the picture of the path (the stand-in set has no muted or grey
// pictures: those show as no picture, which is still not the loudspeaker or the sun).
bool Shows(const QWidget* root, const char* icon, const char* path)
{
    const auto* widget = Find<CvnIcon>(root, icon);
    const QPixmap expected{QString::fromLatin1(path)};
    return widget != nullptr && !expected.isNull() && widget->image().toImage() == expected.toImage();
}

// The program's provider services as main gives them to the shell manager: the brightness
// pop-up calls go to the screens, everything else answers as a device without extras.
class PopupProviderServices : public IProviderServices {
public:
    PopupProviderServices() { SetProviderServices(this); }
    ~PopupProviderServices() override { SetProviderServices(nullptr); }
    QString GetBackgroundsFolder() override { return {}; }
    int GetDisplayNightMode() override { return 0; }
    bool IsAutomaticDay() override { return true; }
    bool HasAwardsProvider() override { return false; }
    int GetGeocacheAwardLevel() override { return -1; }
    int GetFirstAwardCounter() override { return 0; }
    bool IsAwardEarned(const QString&) override { return false; }
    QString GetMediaRoot() override { return {}; }
    bool HasActiveWindow() override { return true; }
    bool CloseDemoScreenOnPress() override { return false; }
    bool IsBrightnessPopupOpen() override { return BrightnessPopups::IsOpen(); }
    bool IsLiteBrightnessPopupOpen() override { return BrightnessPopups::IsLiteOpen(); }
    void CloseBrightnessPopup() override { BrightnessPopups::Close(); }
    void CloseLiteBrightnessPopup() override { BrightnessPopups::CloseLite(); }
    void OpenBrightnessPopup() override { BrightnessPopups::Open(); }
    void OpenLiteBrightnessPopup(int level) override { BrightnessPopups::OpenLite(level); }
    void ShowInfoPopup(const QString&, const QString&) override {}
    void SaveMainFrameScreenshot() override {}
    void CloseApplicationWindows() override {}
};

// Counts the keys that reach it.
class Below : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;
    int releases = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++presses; }
    void keyReleaseEvent(QKeyEvent*) override { ++releases; }
};

class SettingsBrightnessVolumeScreenTest : public BrightnessScreensTest {
protected:
    void StoreStart(int brightness, int volume, int mute)
    {
        Store(Key::BRIGHTNESS, brightness);
        Store(Key::VOLUME, volume);
        Store(Key::MUTE, mute);
        Store(Key::BACKLIGHT_TIMER, 2);
        Store(Key::VIBRATE, 0);
        Store(Key::BUTTON_SOUNDS, 1);
        Settle();
    }
    SettingsBrightnessVolumeScreen* OpenScreen()
    {
        auto* screen = Own(new SettingsBrightnessVolumeScreen(&back_, frame_));
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        Settle();
        sent_.clear();
        return screen;
    }
    BrightnessPopupScreen* OpenPopup()
    {
        auto* popup = Own(new BrightnessPopupScreen(host_));
        popup->Init(GetSystemSettings(), &alarms_);
        popup->show();
        popup->raise();
        Settle();
        return popup;
    }
    static CvnHorizontalSlider* Slider(QWidget* root, const char* name) { return Find<CvnHorizontalSlider>(root, name); }

    BackRecorder back_;
    AlarmsStub alarms_;
};

TEST_F(SettingsBrightnessVolumeScreenTest, EachControlStoresItsChoiceAndSendsItsMessage)
{
    StoreStart(60, 40, 0);
    SettingsBrightnessVolumeScreen* screen = OpenScreen();
    ASSERT_EQ(SettingsBrightnessVolumeScreen::Instance(), screen);
    auto* combo = Find<CvnComboBox>(screen, "comboBacklight");
    CvnHorizontalSlider* brightness = Slider(screen, "sliderBrightness");
    CvnHorizontalSlider* volume = Slider(screen, "sliderVolume");
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(brightness, nullptr);
    ASSERT_NE(volume, nullptr);
    // Opened on what is stored.
    EXPECT_EQ(combo->count(), 8);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(brightness->value(), 60);
    EXPECT_EQ(volume->value(), 40);
    EXPECT_FALSE(Find<CvnPushCheckBox>(screen, "cbMute")->isChecked());
    EXPECT_FALSE(Find<CvnPushCheckBox>(screen, "cbVibrate")->isChecked());
    EXPECT_TRUE(Find<CvnPushCheckBox>(screen, "cbButtonSounds")->isChecked());

    auto click = [this, screen](const char* name) { TapChild(screen, name); };
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<Sent> sent;
        int key;
        int stored;
    };
    const std::vector<Case> cases = {
        {"backlight 1 min", [&] { combo->setNewItem(4); }, {{kTimeout, {60}}}, Key::BACKLIGHT_TIMER, 4},
        {"backlight off", [&] { combo->setNewItem(0); }, {{kTimeout, {0}}}, Key::BACKLIGHT_TIMER, 0},
        {"brighter", [&] { ReleaseOn(brightness, Qt::Key_Right); }, {{kBacklight, {1, 80}}}, Key::BRIGHTNESS, 80},
        // The shell manager's least level on this model is 10: that is stored, the slider stays at 0.
        {"darkest",
         [&] {
             for (int i = 0; i < 4; ++i)
                 ReleaseOn(brightness, Qt::Key_Left);
         },
         {{kBacklight, {1, 60}}, {kBacklight, {1, 40}}, {kBacklight, {1, 20}}, {kBacklight, {1, 10}}}, Key::BRIGHTNESS,
         10},
        {"louder, with its tone", [&] { ReleaseOn(volume, Qt::Key_Right); }, {{kVolume, {60}}, {kTone, {60}}},
         Key::VOLUME, 60},
        {"mute", [&] { click("cbMute"); }, {{kVolume, {0}}}, Key::MUTE, 1},
        // Muted: the volume is kept, the shell keeps 0 and no tone sounds.
        {"louder while muted", [&] { ReleaseOn(volume, Qt::Key_Right); }, {{kVolume, {0}}}, Key::VOLUME, 80},
        {"unmute", [&] { click("cbMute"); }, {{kVolume, {80}}}, Key::MUTE, 0},
        {"vibrate", [&] { click("cbVibrate"); }, {}, Key::VIBRATE, 1},
        {"button sounds", [&] { click("cbButtonSounds"); }, {}, Key::BUTTON_SOUNDS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent_.clear();
        c.act();
        Settle();
        EXPECT_EQ(sent_, c.sent);
        EXPECT_EQ(Stored(c.key), c.stored);
    }
    EXPECT_EQ(brightness->value(), 0);
    EXPECT_EQ(volume->value(), 80);

    click("btnBack");
    EXPECT_EQ(back_.backs, 1);
    SaveScreen(*screen, QStringLiteral("SettingsBrightnessVolumeScreen"));
    delete screen;
    EXPECT_EQ(SettingsBrightnessVolumeScreen::Instance(), nullptr);
}

TEST_F(SettingsBrightnessVolumeScreenTest, TheLoudspeakerShowsOnlyWhenAudible)
{
    StoreStart(60, 20, 1);
    SettingsBrightnessVolumeScreen* screen = OpenScreen();
    EXPECT_FALSE(Shows(screen, "iconVolume", ":/Icons/i_Volume.mif"));  // muted
    TapChild(screen, "cbMute");
    EXPECT_TRUE(Shows(screen, "iconVolume", ":/Icons/i_Volume.mif"));
    // Down to 0 shows silence although mute stays off.
    ReleaseOn(Slider(screen, "sliderVolume"), Qt::Key_Left);
    EXPECT_EQ(Stored(Key::MUTE), 0);
    EXPECT_FALSE(Shows(screen, "iconVolume", ":/Icons/i_Volume.mif"));
    // Muting and unmuting at volume 0 keeps it silent.
    TapChild(screen, "cbMute");
    TapChild(screen, "cbMute");
    EXPECT_EQ(Stored(Key::MUTE), 0);
    EXPECT_FALSE(Shows(screen, "iconVolume", ":/Icons/i_Volume.mif"));
    ReleaseOn(Slider(screen, "sliderVolume"), Qt::Key_Right);
    EXPECT_TRUE(Shows(screen, "iconVolume", ":/Icons/i_Volume.mif"));

    // The sun greys out at 0.
    CvnHorizontalSlider* brightness = Slider(screen, "sliderBrightness");
    while (brightness->value() > 0)
        ReleaseOn(brightness, Qt::Key_Left);
    EXPECT_FALSE(Shows(screen, "iconBrightness", ":/Icons/i_Brightness.mif"));
    ReleaseOn(brightness, Qt::Key_Right);
    EXPECT_TRUE(Shows(screen, "iconBrightness", ":/Icons/i_Brightness.mif"));
}

// The screen and the pop-up show a stored level below 20 as 0 on every model but kind 0.
TEST_F(SettingsBrightnessVolumeScreenTest, AStoredLowBrightnessShowsAsZeroExceptOnKindZero)
{
    struct Case {
        int kind;
        int shown;  // kind 0: the slider's nearest step
    };
    const Case cases[] = {{0, 20}, {1, 0}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        UseModelKind(c.kind);
        StoreStart(10, 40, 0);
        QPointer<SettingsBrightnessVolumeScreen> screen = OpenScreen();
        EXPECT_EQ(Slider(screen, "sliderBrightness")->value(), c.shown);
        delete screen.data();
        StoreStart(10, 40, 0);
        QPointer<BrightnessPopupScreen> popup = OpenPopup();
        EXPECT_EQ(Slider(popup, "sliderBrightness")->value(), c.shown);
        delete popup.data();
    }
}

TEST_F(SettingsBrightnessVolumeScreenTest, InKeypadModeVibrateAndButtonSoundsCannotChange)
{
    UseModelKind(1, true);
    StoreStart(60, 40, 0);
    SettingsBrightnessVolumeScreen* screen = OpenScreen();
    for (const char* name : {"cbVibrate", "cbButtonSounds"}) {
        SCOPED_TRACE(name);
        auto* box = Find<CvnPushCheckBox>(screen, name);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isHidden());
        box->click();
    }
    EXPECT_EQ(Stored(Key::VIBRATE), 0);
    EXPECT_EQ(Stored(Key::BUTTON_SOUNDS), 1);
    EXPECT_TRUE(Find<CvnScrollArea>(screen, "scrollArea")->verticalScrollBar()->isHidden());
    // The rest works by the keys.
    ReleaseOn(Slider(screen, "sliderVolume"), Qt::Key_Right);
    EXPECT_EQ(Stored(Key::VOLUME), 60);
}

// ---- The power pop-up -----------------------------------------------------------------

using BrightnessPopupTest = SettingsBrightnessVolumeScreenTest;

TEST_F(BrightnessPopupTest, SuspendIsOfferedOnBatteryWithoutCableAndSleepWithAnEnabledAlarm)
{
    StoreStart(60, 40, 0);
    struct Case {
        const char* name;
        int battery;
        bool usb;
        std::initializer_list<bool> alarms;
        bool suspend;
        bool sleep;
        bool connect;
    };
    const Case cases[] = {
        {"level 14", 14, false, {}, false, false, false},
        {"level 15", 15, false, {false, true}, true, true, false},
        {"level 254", 254, false, {false}, true, false, false},
        {"no reading", 255, false, {true}, false, true, false},
        {"cable in", 50, true, {true, false}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell_->OnPowerChange(1, 0, static_cast<unsigned char>(c.battery));
        shell_->OnUSBConnected(c.usb);
        alarms_.Set(c.alarms);
        QPointer<BrightnessPopupScreen> popup = OpenPopup();
        EXPECT_EQ(Find<QWidget>(popup, "btnSuspend")->isVisible(), c.suspend);
        EXPECT_EQ(Find<QWidget>(popup, "btnSleep")->isVisible(), c.sleep);
        EXPECT_EQ(Find<QWidget>(popup, "btnConnectToPC")->isVisible(), c.connect);
        EXPECT_TRUE(Find<QWidget>(popup, "btnPowerOff")->isVisible());
        if (c.battery == 15)
            SaveScreen(*popup, QStringLiteral("BrightnessPopupScreen"));
        delete popup.data();
    }

    // The shell's notices move the buttons while the pop-up is open.
    shell_->OnUSBConnected(false);
    shell_->OnPowerChange(1, 0, 14);
    QPointer<BrightnessPopupScreen> popup = OpenPopup();
    EXPECT_FALSE(Find<QWidget>(popup, "btnSuspend")->isVisible());
    shell_->OnPowerChange(1, 0, 80);
    EXPECT_TRUE(Find<QWidget>(popup, "btnSuspend")->isVisible());
    shell_->OnUSBConnected(true);
    EXPECT_FALSE(Find<QWidget>(popup, "btnSuspend")->isVisible());
    EXPECT_TRUE(Find<QWidget>(popup, "btnConnectToPC")->isVisible());
    delete popup.data();

    // Each of the other buttons asks the shell and closes the pop-up; the notice stays over the frame.
    struct Button {
        const char* name;
        Sent sent;
        const char* notice;  // null: none
    };
    const Button buttons[] = {
        {"btnConnectToPC", {17, {0}}, nullptr},  // mass storage
        {"btnSleep", {13, {}}, "Sleeping..."},
        {"btnPowerOff", {kPowerOff, {}}, "Powering off..."},
    };
    alarms_.Set({true});
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        popup = OpenPopup();
        sent_.clear();
        TapChild(popup, b.name);
        EXPECT_EQ(sent_, (std::vector<Sent>{b.sent}));
        EXPECT_EQ(BrightnessPopupScreen::Instance(), nullptr);
        QStringList notices;
        for (TescaInfoPopup* notice : frame_->findChildren<TescaInfoPopup*>()) {
            notices << Find<CvnTextBox>(notice, "txtMessage")->content();
            delete notice;
        }
        EXPECT_EQ(notices, b.notice != nullptr ? QStringList{QString::fromLatin1(b.notice)} : QStringList{});
    }
}

TEST_F(BrightnessPopupTest, SuspendGoesAheadWithTheDoorClosedAndIsRefusedWithItOpen)
{
    StoreStart(60, 40, 0);
    shell_->OnPowerChange(1, 0, 15);

    // Touch mode: the notice, the quiet suspend at once; the shell's announcement ends the notice.
    QPointer<BrightnessPopupScreen> popup = OpenPopup();
    sent_.clear();
    QTest::mouseClick(Find<QWidget>(popup, "btnSuspend"), Qt::LeftButton);
    EXPECT_EQ(sent_, (std::vector<Sent>{{kQuietSuspend, {}}}));
    EXPECT_EQ(BrightnessPopupScreen::Instance(), nullptr);
    QPointer<SuspendingPopup> notice = frame_->findChild<SuspendingPopup*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Find<CvnTextBox>(notice, "txtMessage")->content(), QStringLiteral("Suspending..."));
    emit shell_->SigPrepareForSuspend();
    RunEvents();
    EXPECT_EQ(notice, nullptr);

    // Door open: the button shows, pressing it explains and the pop-up stays.
    shell_->OnPowerChange(1, 0, 50);
    shell_->OnBatteryDoor(false);
    popup = OpenPopup();
    ASSERT_TRUE(Find<QWidget>(popup, "btnSuspend")->isVisible());
    sent_.clear();
    QString explained;
    Later([&] {
        QWidget* box = OpenMessageBox();
        ASSERT_NE(box, nullptr);
        explained = Find<CvnTextArea>(box, "txtMessage")->toPlainText();
        QTest::mouseClick(Find<QWidget>(box, "btnOk"), Qt::LeftButton);
    });
    QTest::mouseClick(Find<QWidget>(popup, "btnSuspend"), Qt::LeftButton);
    EXPECT_EQ(explained, QStringLiteral("Cannot activate Suspend"));
    EXPECT_TRUE(sent_.empty());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(BrightnessPopupScreen::Instance(), popup.data());
    // A power-button press while the box shows closes the pop-up, and the box with it.
    bool closed = false;
    Later([&] {
        ASSERT_NE(OpenMessageBox(), nullptr);
        BrightnessPopups::Close();
        closed = true;
    });
    QTest::mouseClick(Find<QWidget>(popup, "btnSuspend"), Qt::LeftButton);
    EXPECT_TRUE(closed);
    RunEvents();
    EXPECT_EQ(popup, nullptr);
    EXPECT_EQ(OpenMessageBox(), nullptr);
    EXPECT_TRUE(sent_.empty());

    // Keypad mode: the suspend starts once the short notice has gone.
    UseModelKind(1, true);
    shell_->OnBatteryDoor(true);
    popup = OpenPopup();
    // The keys work the brightness first; the volume row is not there.
    EXPECT_FALSE(Find<QWidget>(popup, "sliderVolume")->isVisible());
    Release(popup, Qt::Key_Left);
    EXPECT_TRUE(Slider(popup, "sliderBrightness")->hasFocus());
    sent_.clear();
    Release(popup, Qt::Key_Left);
    EXPECT_EQ(sent_, (std::vector<Sent>{{kBacklight, {1, 40}}}));
    sent_.clear();
    QTest::mouseClick(Find<QWidget>(popup, "btnSuspend"), Qt::LeftButton);
    EXPECT_TRUE(sent_.empty());
    clock_.Advance(1000);
    RunEvents();
    EXPECT_EQ(sent_, (std::vector<Sent>{{kQuietSuspend, {}}}));
}

TEST_F(BrightnessPopupTest, MovingTheVolumeUnmutesButFillingTheSliderDoesNot)
{
    StoreStart(60, 40, 1);
    QPointer<BrightnessPopupScreen> popup = OpenPopup();
    EXPECT_EQ(Slider(popup, "sliderVolume")->value(), 40);
    EXPECT_EQ(Stored(Key::MUTE), 1);
    EXPECT_FALSE(Shows(popup, "iconVolume", ":/Icons/i_Volume.mif"));
    sent_.clear();
    ReleaseOn(Slider(popup, "sliderVolume"), Qt::Key_Right);
    EXPECT_EQ(Stored(Key::MUTE), 0);
    EXPECT_EQ(Stored(Key::VOLUME), 60);
    EXPECT_EQ(sent_, (std::vector<Sent>{{kVolume, {60}}}));
    EXPECT_TRUE(Shows(popup, "iconVolume", ":/Icons/i_Volume.mif"));

    // Closing brings the settings screen up to date.
    SettingsBrightnessVolumeScreen* screen = OpenScreen();
    ReleaseOn(Slider(popup, "sliderBrightness"), Qt::Key_Right);
    EXPECT_EQ(Stored(Key::BRIGHTNESS), 80);
    ReleaseOn(Slider(popup, "sliderVolume"), Qt::Key_Right);
    EXPECT_EQ(Slider(screen, "sliderBrightness")->value(), 60);
    popup->close();
    EXPECT_EQ(Slider(screen, "sliderBrightness")->value(), 80);
    EXPECT_EQ(Slider(screen, "sliderVolume")->value(), 80);
}

TEST_F(BrightnessPopupTest, WhileOpenNoKeyPressReachesAnyWidget)
{
    StoreStart(60, 40, 0);
    auto* below = Own(new Below(frame_));
    below->setFocusPolicy(Qt::StrongFocus);
    below->show();
    QPointer<BrightnessPopupScreen> popup = OpenPopup();
    QTest::keyPress(below, Qt::Key_A);
    QTest::keyRelease(below, Qt::Key_A);
    EXPECT_EQ(below->presses, 0);
    EXPECT_EQ(below->releases, 1);
    popup->close();
    RunEvents();
    ASSERT_EQ(popup, nullptr);
    QTest::keyPress(below, Qt::Key_A);
    EXPECT_EQ(below->presses, 1);
}

// A screen below that takes the focus while the pop-up is up (its window activated again)
// hands the focus back to the pop-up; once the pop-up is gone the screen keeps it.
TEST_F(BrightnessPopupTest, AScreenTakingTheFocusHandsItBackToThePopup)
{
    StoreStart(60, 40, 0);
    CorvanaControls::SetKeypadNavigation(true);
    auto* below = Own(new TescaBaseScreen(nullptr, frame_, false));
    below->setGeometry(0, 0, 240, 320);
    below->show();
    QPointer<BrightnessPopupScreen> popup = OpenPopup();
    below->setFocus();
    QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(below, &focusIn);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == popup || (focus != nullptr && popup->isAncestorOf(focus)))
        << (focus != nullptr ? focus->objectName().toStdString() : std::string("(none)"));
    popup->close();
    RunEvents();
    ASSERT_EQ(popup, nullptr);
    below->setFocus();
    QCoreApplication::sendEvent(below, &focusIn);
    EXPECT_EQ(QApplication::focusWidget(), below);
    CorvanaControls::SetKeypadNavigation(false);
}

TEST_F(BrightnessPopupTest, TheShellManagerOpensAndClosesThePopupsThroughTheServices)
{
    StoreStart(60, 40, 0);
    PopupProviderServices services;
    unsigned tick = 100000;
    shell_->SetTickSource([&] { return tick; });
    shell_->ApplySystemSettings(GetSystemSettings());

    shell_->OnPowerButton(false, true);
    QPointer<BrightnessPopupScreen> popup = BrightnessPopupScreen::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(BrightnessPopups::IsOpen());
    EXPECT_EQ(popup->parentWidget(), host_);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(Slider(popup, "sliderBrightness")->value(), 60);
    tick += 1000;
    shell_->OnPowerButton(false, true);
    EXPECT_FALSE(BrightnessPopups::IsOpen());
    RunEvents();
    EXPECT_EQ(popup, nullptr);

    // The lite pop-up: brightness and power off only.
    BrightnessPopups::OpenLite(60);
    QPointer<BrightnessPopupLiteScreen> lite = BrightnessPopupLiteScreen::Instance();
    ASSERT_NE(lite, nullptr);
    EXPECT_TRUE(BrightnessPopups::IsLiteOpen());
    EXPECT_FALSE(BrightnessPopups::IsOpen());
    EXPECT_EQ(Slider(lite, "sliderBrightness")->value(), 60);
    for (const char* name : {"btnConnectToPC", "btnSuspend", "btnSleep", "sliderVolume"})
        EXPECT_FALSE(Find<QWidget>(lite, name)->isVisible()) << name;
    sent_.clear();
    ReleaseOn(Slider(lite, "sliderBrightness"), Qt::Key_Left);
    EXPECT_EQ(sent_, (std::vector<Sent>{{kBacklight, {1, 40}}}));
    BrightnessPopups::CloseLite();
    EXPECT_FALSE(BrightnessPopups::IsLiteOpen());
    RunEvents();
    EXPECT_EQ(lite, nullptr);

    // Power off from the lite pop-up: the notice stays, the shell is asked.
    BrightnessPopups::OpenLite(40);
    lite = BrightnessPopupLiteScreen::Instance();
    ASSERT_NE(lite, nullptr);
    sent_.clear();
    QTest::mouseClick(Find<QWidget>(lite, "btnPowerOff"), Qt::LeftButton);
    EXPECT_EQ(sent_, (std::vector<Sent>{{kPowerOff, {}}}));
    EXPECT_FALSE(BrightnessPopups::IsLiteOpen());
    TescaInfoPopup* notice = frame_->findChild<TescaInfoPopup*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Find<CvnTextBox>(notice, "txtMessage")->content(), QStringLiteral("Powering off..."));
    // Closing without a pop-up changes nothing.
    BrightnessPopups::Close();
    BrightnessPopups::CloseLite();
    EXPECT_FALSE(BrightnessPopups::IsOpen());
}

}  // namespace
}  // namespace cvnSettingsScreensTesting
