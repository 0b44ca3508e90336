// The diagnostics menu and its three tests as the user meets them: the menu's buttons reach the
// settings flow; the audio test's tones, volumes and bars on a hand-stepped clock under keypad
// navigation and by touch, with the user's volume given back; the key test's order that only
// the due key moves on; the video test's bars, read from the screen's pixels, by phase.
#include "DiagnosticScreensFixture.h"

#include "AudioTestScreen.h"
#include "CvnTextBox.h"
#include "KeypadTestScreen.h"
#include "SettingsDiagnosticScreen.h"
#include "VideoTestScreen.h"
#include "cvnShellMsgs.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>

#include <gtest/gtest.h>

namespace cvnDiagnosticsTesting {
namespace {

using cvnLayoutHostTesting::Find;

constexpr uint32_t kVolume = CVN_SHELL_MSG_SET_VOLUME;
constexpr uint32_t kTone = CVN_SHELL_MSG_BEEP;

// ---- The menu.

TEST_F(DiagnosticScreensTest, TheMenuOpensEachTestThroughTheFlowAndHasNoTouchTest)
{
    QPointer<SettingsDiagnosticScreen> screen = Place(new SettingsDiagnosticScreen(&owner_, host_));
    EXPECT_FALSE(screen->IsLayoutLoaded()) << "built when first shown";
    ShowScreen(screen);
    ASSERT_TRUE(screen->IsLayoutLoaded());
    EXPECT_EQ(ContentOf(screen, "lblOffCourse_2"), QStringLiteral("Diagnostics"));
    EXPECT_EQ(ContentOf(screen, "lblVideoTest"), QStringLiteral("Video Test"));
    EXPECT_EQ(ContentOf(screen, "lblAudioTest"), QStringLiteral("Audio Test"));
    EXPECT_EQ(ContentOf(screen, "lblTouchTest"), QStringLiteral("Keypad Test"));
    EXPECT_FALSE(VisibleIn(screen, "btnTouchTest"));
    SaveScreen(*screen, QStringLiteral("SettingsDiagnosticScreen"));

    const struct {
        const char* button;
        const char* slot;
    } cases[] = {
        {"btnVideoTest", "video test"},
        {"btnAudioTest", "audio test"},
        {"btnKeypadTest", "keypad test"},
        {"btnBack", "diagnostics back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto* button = Find<QAbstractButton>(screen, c.button);
        ASSERT_NE(button, nullptr);
        owner_.log.clear();
        TapOn(button);
        EXPECT_EQ(owner_.log, std::vector<std::string>{c.slot});
    }
}

// ---- The audio test.

class AudioTestScreenTest : public DiagnosticScreensTest {
protected:
    AudioTestScreen* Open()
    {
        if (screen_ == nullptr)
            screen_ = Place(new AudioTestScreen(&owner_, host_));
        screen_->Start(&settings_);
        ShowScreen(screen_);
        return screen_;
    }
    // How many of the four bars stand, read from the screen: each is white from its top down to
    // the line y = 300, and only the bars drawn are.
    int Bars()
    {
        const QImage image = screen_->grab().toImage();
        const QRgb white = QColor(Qt::white).rgb();
        int bars = 0;
        for (int i = 0; i < 4; ++i) {
            const int left = 20 + 55 * i;
            const int top = 250 - 50 * i;
            // Left of the OK button, which stands over the lower part of the two right bars.
            const int bottom = i < 2 ? 299 : 269;
            const bool drawn = image.pixel(left, top) == white && image.pixel(left + 34, bottom) == white;
            EXPECT_NE(image.pixel(left, top - 1), white) << "bar " << i << " too high";
            EXPECT_NE(image.pixel(left - 1, bottom), white) << "bar " << i << " too wide";
            EXPECT_NE(image.pixel(left + 35, bottom), white) << "bar " << i << " too wide";
            if (i < 2) {
                EXPECT_NE(image.pixel(left, 300), white) << "bar " << i << " below the line";
            }
            if (drawn) {
                ++bars;
            } else {
                EXPECT_NE(image.pixel(left + 17, bottom), white) << "bar " << i << " partly drawn";
            }
        }
        return bars;
    }

    VolumeSettings settings_;
    // Outlives the buttons connected to it.
    CountingSounds sounds_;
    QPointer<AudioTestScreen> screen_;
};

TEST_F(AudioTestScreenTest, UnderKeypadNavigationFourRisingTonesThenTheUserVolumeAndBack)
{
    CorvanaControls::SetKeypadNavigation(true);
    // The volume given back is the user's, 0 while muted.
    const struct {
        int volume;
        int mute;
        int restored;
    } cases[] = {{70, 0, 70}, {55, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        settings_.volume = c.volume;
        settings_.mute = c.mute;
        owner_.log.clear();
        Open();
        EXPECT_FALSE(VisibleIn(screen_, "btnOk"));
        EXPECT_EQ(TakeSent(), (std::vector<Sent>{{kVolume, 25}}));
        EXPECT_EQ(Bars(), 0);
        for (int tone = 0; tone < 4; ++tone) {
            Step(1000);
            EXPECT_EQ(TakeSent(), (std::vector<Sent>{{kTone, 40 + 20 * tone}})) << "tone " << tone;
            EXPECT_EQ(Bars(), tone + 1);
        }
        SaveScreen(*screen_, QStringLiteral("AudioTestScreen_keypad"));
        EXPECT_TRUE(owner_.log.empty());
        Step(1000);
        EXPECT_EQ(TakeSent(), (std::vector<Sent>{{kVolume, c.restored}}));
        EXPECT_EQ(owner_.log, std::vector<std::string>{"audio back"});
        EXPECT_EQ(clock_.ActiveTimers(), 0);
        Step(5000);
        EXPECT_TRUE(TakeSent().empty());
        EXPECT_EQ(owner_.log.size(), 1u);
        screen_->hide();
    }
}

TEST_F(AudioTestScreenTest, ByTouchTheClickSoundsLouderEachSecondAndOkLeavesAtTheUserVolume)
{
    CorvanaControls::SetSoundManager(&sounds_);
    Open();
    ASSERT_TRUE(VisibleIn(screen_, "btnOk"));
    EXPECT_EQ(ContentOf(screen_, "lblOk"), QStringLiteral("OK"));
    EXPECT_EQ(ContentOf(screen_, "lblProfileName_3"), QStringLiteral("Audio Test"));
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{kVolume, 25}}));
    const int volumes[] = {25, 50, 75, 70};
    for (int tick = 0; tick < 4; ++tick) {
        Step(1000);
        EXPECT_EQ(TakeSent(), (std::vector<Sent>{{kVolume, volumes[tick]}})) << "tick " << tick;
        EXPECT_EQ(sounds_.played, std::vector<QString>(tick + 1, QString())) << "one click a tick, no tone";
        EXPECT_EQ(Bars(), tick + 1);
    }
    SaveScreen(*screen_, QStringLiteral("AudioTestScreen_touch"));
    // It waits for OK with four bars standing.
    EXPECT_EQ(clock_.ActiveTimers(), 0);
    Step(5000);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Bars(), 4);
    EXPECT_TRUE(owner_.log.empty());

    TapOn(Find<QWidget>(screen_, "btnOk"));
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{kVolume, 70}}));
    EXPECT_EQ(owner_.log, std::vector<std::string>{"audio back"});
}

TEST_F(AudioTestScreenTest, StartedBeforeItsLayoutItBeginsWhenShownAgainOnEachOpeningAndStopsWhenUnloaded)
{
    screen_ = Place(new AudioTestScreen(&owner_, host_));
    screen_->Start(&settings_);
    EXPECT_TRUE(TakeSent().empty()) << "no layout yet: only the settings are kept";
    EXPECT_EQ(clock_.ActiveTimers(), 0);
    ShowScreen(screen_);
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{kVolume, 25}}));
    Step(2000);
    EXPECT_EQ(Bars(), 2);
    TakeSent();

    // The flow opens it again: from the first step at volume 25.
    screen_->hide();
    Open();
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{kVolume, 25}}));
    EXPECT_EQ(Bars(), 0);
    Step(1000);
    EXPECT_EQ(Bars(), 1);
    TakeSent();

    // Its layout going ends the test with the user's volume.
    screen_->UnloadLayout();
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{kVolume, 70}}));
    EXPECT_EQ(clock_.ActiveTimers(), 0);
    EXPECT_TRUE(owner_.log.empty());
}

TEST_F(AudioTestScreenTest, WithoutSettingsItRunsButHasNoVolumeToGiveBack)
{
    screen_ = Place(new AudioTestScreen(&owner_, host_));
    ShowScreen(screen_);
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{kVolume, 25}}));
    for (int tick = 0; tick < 4; ++tick)
        Step(1000);
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{kVolume, 25}, {kVolume, 50}, {kVolume, 75}}));
    TapOn(Find<QWidget>(screen_, "btnOk"));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(owner_.log, std::vector<std::string>{"audio back"});
}

// ---- The key test.

class KeypadTestScreenTest : public DiagnosticScreensTest {
protected:
    void Open()
    {
        if (screen_ == nullptr)
            screen_ = Place(new KeypadTestScreen(&owner_, host_));
        screen_->Reset();
        ShowScreen(screen_);
    }
    // The buttons enabled now, in test order.
    std::vector<std::string> Enabled() const
    {
        std::vector<std::string> names;
        for (const char* name : kOrder) {
            auto* button = Find<QAbstractButton>(screen_, name);
            if (button != nullptr && button->isEnabled())
                names.push_back(name);
        }
        return names;
    }
    std::string Focused() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName().toStdString() : std::string("<none>");
    }
    // Pressed and released as a person does, each where the focus is at that moment.
    void Key(int key, bool repeat = false)
    {
        Press(screen_, key, repeat);
        Release(screen_, key, repeat);
    }

    static constexpr const char* kOrder[] = {"btnKeyZoomout", "btnKeyZoomin", "btnKeyDown",
        "btnKeyLeft", "btnKeyRight", "btnKeyUp", "btnKeyReturn", "btnKeyMenu", "btnKeyBack"};
    QPointer<KeypadTestScreen> screen_;
};

TEST_F(KeypadTestScreenTest, OnlyTheDueKeyMovesOnAndEscapeLastGoesBack)
{
    // The menu key is Alt or F1; each run starts over from the first key.
    for (int menuKey : {Qt::Key_Alt, Qt::Key_F1}) {
        SCOPED_TRACE(menuKey);
        owner_.log.clear();
        Open();
        const int keys[] = {Qt::Key_Minus, Qt::Key_Plus, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
            Qt::Key_Up, Qt::Key_Return, menuKey, Qt::Key_Escape};
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(kOrder[i]);
            EXPECT_EQ(Enabled(), std::vector<std::string>{kOrder[i]});
            EXPECT_EQ(Focused(), kOrder[i]);
            // Out of order: a later key, an earlier one, a key outside the test, the due key
            // repeated. None moves on, none moves the focus or goes back.
            for (int other : {keys[(i + 1) % 9], keys[(i + 8) % 9], int(Qt::Key_Space), int(Qt::Key_F3)})
                Key(other);
            Key(keys[i], true);
            EXPECT_EQ(Enabled(), std::vector<std::string>{kOrder[i]});
            EXPECT_EQ(Focused(), kOrder[i]);
            EXPECT_TRUE(owner_.log.empty());
            if (i == 4)
                SaveScreen(*screen_, QStringLiteral("KeypadTestScreen_right"));
            Key(keys[i]);
        }
        EXPECT_TRUE(Enabled().empty());
        EXPECT_EQ(owner_.log, std::vector<std::string>{"keypad back"});
        Key(Qt::Key_Escape);
        EXPECT_EQ(owner_.log.size(), 1u);
        screen_->hide();
    }
}

TEST_F(KeypadTestScreenTest, ShowingAgainFocusesTheDueKey)
{
    Open();
    Key(Qt::Key_Minus);
    Key(Qt::Key_Plus);
    screen_->hide();
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    ShowScreen(screen_);
    EXPECT_EQ(Enabled(), std::vector<std::string>{"btnKeyDown"});
    EXPECT_EQ(Focused(), "btnKeyDown");
}

// ---- The video test.

class VideoTestScreenTest : public DiagnosticScreensTest {
protected:
    void Open()
    {
        if (screen_ == nullptr)
            screen_ = Place(new VideoTestScreen(&owner_, host_));
        screen_->StartTest();
        ShowScreen(screen_);
    }
    // The colour inside each of the seven bars, checked to start at its stated x: the outline
    // of the default pen there, the bar's colour from the next column to its last.
    std::vector<QColor> BarColours()
    {
        const QImage image = screen_->grab().toImage();
        EXPECT_EQ(image.size(), QSize(240, 320));
        const int starts[] = {0, 34, 68, 102, 137, 171, 205};
        std::vector<QColor> colours;
        for (int i = 0; i < 7; ++i) {
            const int x = starts[i];
            const QRgb inside = image.pixel(x + 17, 160);
            EXPECT_EQ(image.pixel(x, 160), QColor(Qt::black).rgb()) << "bar " << i << " starts elsewhere";
            for (int column : {x + 1, x + 33})
                for (int y : {1, 160, 318})
                    EXPECT_EQ(image.pixel(column, y), inside) << "bar " << i << " at " << column << "," << y;
            colours.emplace_back(inside);
        }
        return colours;
    }
    static std::vector<QColor> Greys()
    {
        std::vector<QColor> greys;
        for (int g : {255, 220, 185, 150, 115, 80, 45})
            greys.emplace_back(g, g, g);
        return greys;
    }
    static std::vector<QColor> Colours()
    {
        return {Qt::black, Qt::yellow, Qt::magenta, Qt::cyan, Qt::red, Qt::green, Qt::blue};
    }

    QPointer<VideoTestScreen> screen_;
};

TEST_F(VideoTestScreenTest, GreyBarsForOnePeriodThenColourBarsThenBackByItself)
{
    Open();
    EXPECT_EQ(BarColours(), Greys());
    SaveScreen(*screen_, QStringLiteral("VideoTestScreen_grey"));
    Step(2999);
    EXPECT_EQ(BarColours(), Greys()) << "no colours before the first period ends";
    Step(1);
    EXPECT_EQ(BarColours(), Colours());
    SaveScreen(*screen_, QStringLiteral("VideoTestScreen_colour"));
    EXPECT_TRUE(owner_.log.empty());
    Step(3000);
    EXPECT_EQ(owner_.log, std::vector<std::string>{"video back"});
    EXPECT_EQ(clock_.ActiveTimers(), 0);
    Step(6000);
    EXPECT_EQ(owner_.log.size(), 1u);
}

TEST_F(VideoTestScreenTest, ATapEndsItAtOnceInEitherPhaseAndTheNextOpeningStartsGrey)
{
    const struct {
        int tapAfterMs;
        bool colours;
    } cases[] = {{1000, false}, {4500, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapAfterMs);
        owner_.log.clear();
        Open();
        EXPECT_EQ(BarColours(), Greys()) << "every opening starts grey";
        Step(c.tapAfterMs);
        Tap(QPoint(120, 200));
        EXPECT_EQ(owner_.log, std::vector<std::string>{"video back"});
        EXPECT_EQ(clock_.ActiveTimers(), 0);
        // Stopped where it was: a tap in the first period never shows the colours.
        Step(10000);
        EXPECT_EQ(BarColours(), c.colours ? Colours() : Greys());
        EXPECT_EQ(owner_.log.size(), 1u);
        screen_->hide();
    }
}

}  // namespace
}  // namespace cvnDiagnosticsTesting
