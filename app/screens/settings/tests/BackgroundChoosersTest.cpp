// The screen background and compass dial choosers as a person pages and chooses: which entry a
// stored value makes active, the counters and names, the arrows at the ends, the picture on
// display, the pause with the choice shown before the screen goes, an empty list, and the
// hidden key sequences that only models with awards have.
#include "PoiBkgndScreensFixture.h"

#include "CompassBkgndScreen.h"
#include "CvnIcon.h"
#include "ProviderServices.h"
#include "SettingsBackgroundScreen.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace cvnPoiBkgndTesting {
namespace {

const QString kBackgrounds = QStringLiteral("\\APP\\Bkgnd\\");
const QString kDials = QStringLiteral("\\APP\\Kestra\\");

QColor ColourOf(int n)
{
    static const QColor colours[] = {QColor(200, 30, 30), QColor(30, 200, 30), QColor(30, 30, 200),
                                     QColor(200, 200, 30)};
    return colours[n % 4];
}

class BackgroundChoosersTest : public PoiBkgndScreensTest {
protected:
    // One plain picture of the size in the folder of the device root; its device path.
    QString Picture(const QString& folder, const char* name, int n, QSize size)
    {
        const QString relative = QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')).mid(1);
        EXPECT_TRUE(QDir().mkpath(QString::fromStdString(Host(relative.toStdString()))));
        QImage image(size, QImage::Format_RGB32);
        image.fill(ColourOf(n));
        EXPECT_TRUE(image.save(QString::fromStdString(Host((relative + QLatin1String(name)).toStdString())), "PNG"));
        return folder + QLatin1String(name);
    }
    void ThreeBackgrounds()
    {
        settings_.backgrounds = {Picture(kBackgrounds, "Default.png", 0, {240, 320}),
                                 Picture(kBackgrounds, "Forest.png", 1, {240, 320}),
                                 Picture(kBackgrounds, "Sea.png", 2, {240, 320})};
        settings_.backgroundPrefix = static_cast<int>(kBackgrounds.size());
    }
    void ThreeDials()
    {
        settings_.dials = {Picture(kDials, "bkgd_Compass_Copper.png", 1, {100, 100}),
                           Picture(kDials, "bkgd_Compass_Silver.png", 2, {100, 100}),
                           Picture(kDials, "bkgd_Compass_Gold.png", 3, {100, 100})};
        settings_.dialPrefix = static_cast<int>(kDials.size());
    }
    template <typename Screen>
    Screen* Open()
    {
        auto* screen = new Screen(owner_, host_);
        screen->Init(&settings_);
        return Show(screen);
    }
    // Number, pages, name, and whether the active mark and the two arrows show.
    static std::string View(const QWidget* screen)
    {
        const char* keypad = CorvanaControls::IsKeypadNavigation() ? "icon" : "btn";
        const std::string prev = std::string(keypad) + "Prev";
        const std::string next = std::string(keypad) + "Next";
        return (ContentOf(screen, "labelNumber") + QLatin1Char('/') + ContentOf(screen, "labelPage") + QLatin1Char(' ') +
                ContentOf(screen, "labelName"))
                   .toStdString() +
               (NotHidden(screen, "ActiveIcon") ? " active" : "") + (NotHidden(screen, prev.c_str()) ? " <" : "") +
               (NotHidden(screen, next.c_str()) ? " >" : "");
    }
    static QColor Pixel(QWidget* screen, QPoint at) { return screen->grab().toImage().pixelColor(at); }
    void Tap(QWidget* screen, const char* name)
    {
        auto* widget = screen->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name;
        TapAt(widget, widget->rect().center());
        RunEvents();
    }

    PictureSettings settings_;
};

// ---- The screen background.

TEST_F(BackgroundChoosersTest, TheStoredFileNameMakesItsPictureActiveAndShown)
{
    ThreeBackgrounds();
    const struct {
        const char* stored;
        const char* view;
        int colour;
    } cases[] = {
        {"Default.png", "1/3 Default Background active >", 0},
        {"Sea.png", "3/3 Sea active <", 2},
        {"\\APP\\Bkgnd\\Forest.png", "2/3 Forest active < >", 1},  // a whole path, as a wallpaper is stored
        {"Nowhere.png", "1/3 Default Background active >", 0},
        {"ea.png", "1/3 Default Background active >", 0},  // a part of a name is no file
        {"", "1/3 Default Background active >", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings_.basePath = QString::fromLatin1(c.stored);
        QPointer<SettingsBackgroundScreen> screen = Open<SettingsBackgroundScreen>();
        EXPECT_EQ(View(screen), c.view);
        EXPECT_EQ(Pixel(screen, QPoint(120, 240)), ColourOf(c.colour)) << "the picture covers the screen";
        delete screen;
    }
}

// The device's list of backgrounds leaves the default picture out: the chooser takes it from the
// backgrounds folder and offers it first, alone when it is the folder's only picture.
TEST_F(BackgroundChoosersTest, TheFoldersDefaultPictureComesFirstThoughTheListLeavesItOut)
{
    const QString folder = GetProviderServices().GetBackgroundsFolder();
    Picture(folder, "Default.png", 3, {240, 320});
    const struct {
        QStringList others;
        const char* stored;
        const char* view;
        int colour;
    } cases[] = {
        {{}, "", "1/1 Default Background active", 3},
        {{Picture(folder, "Forest.png", 1, {240, 320}), Picture(folder, "Sea.png", 2, {240, 320})}, "",
         "1/3 Default Background active >", 3},
        {{Picture(folder, "Forest.png", 1, {240, 320})}, "Default.png", "1/2 Default Background active >", 3},
        {{Picture(folder, "Forest.png", 1, {240, 320})}, "Forest.png", "2/2 Forest active <", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        settings_.backgrounds = c.others;
        settings_.backgroundPrefix = static_cast<int>(folder.size());
        settings_.basePath = QString::fromLatin1(c.stored);
        QPointer<SettingsBackgroundScreen> screen = Open<SettingsBackgroundScreen>();
        EXPECT_EQ(View(screen), c.view);
        EXPECT_EQ(Pixel(screen, QPoint(120, 240)), ColourOf(c.colour));
        delete screen;
    }
}

TEST_F(BackgroundChoosersTest, ABackgroundIsPagedByTouchAndChosenWithAPauseBeforeTheFlowIsTold)
{
    ThreeBackgrounds();
    settings_.basePath = QStringLiteral("Default.png");
    auto* screen = Open<SettingsBackgroundScreen>();
    const struct {
        const char* button;
        const char* view;
    } taps[] = {
        {"btnNext", "2/3 Forest < >"},
        {"btnNext", "3/3 Sea <"},
        {"btnPrev", "2/3 Forest < >"},
    };
    for (const auto& tap : taps) {
        Tap(screen, tap.button);
        EXPECT_EQ(View(screen), tap.view) << tap.button;
    }
    SaveScreen(*screen, QStringLiteral("SettingsBackgroundScreen"));

    std::string duringPause;
    clock_.onSleep = [&] {
        duringPause = View(screen) + " | " + (owner_->log.empty() ? "flow not told" : "flow told");
        duringPause += Pixel(screen, QPoint(120, 240)) == ColourOf(1) ? " | Forest shown" : " | other picture";
    };
    Tap(screen, "btnOK");
    EXPECT_EQ(settings_.stored, (Log {"base Forest.png"}));
    EXPECT_EQ(clock_.sleeps, (std::vector<uint32_t> {200}));
    EXPECT_EQ(duringPause, "2/3 Forest active < > | flow not told | Forest shown");
    EXPECT_EQ(owner_->log, (Log {"background back"}));

    // The flow opens it again: the stored name, the list anew.
    owner_->log.clear();
    screen->Init(&settings_);
    EXPECT_EQ(View(screen), "2/3 Forest active < >");
    Tap(screen, "btnBack");
    EXPECT_EQ(owner_->log, (Log {"background back"}));
    EXPECT_EQ(settings_.stored.size(), 1U) << "back stores nothing";
}

TEST_F(BackgroundChoosersTest, TheKeypadPagesWithTheArrowsAndReturnChoosesWhereverTheFocusIs)
{
    UseModelKind(1);
    ThreeBackgrounds();
    auto* screen = Open<SettingsBackgroundScreen>();
    EXPECT_FALSE(NotHidden(screen, "iconPrev"));
    const struct {
        int key;
        const char* view;
    } keys[] = {
        {Qt::Key_Left, "1/3 Default Background active >"},  // nothing before the first
        {Qt::Key_Right, "2/3 Forest < >"},
        {Qt::Key_Down, "3/3 Sea <"},
        {Qt::Key_Down, "3/3 Sea <"},
        {Qt::Key_Up, "2/3 Forest < >"},
        {Qt::Key_Right, "3/3 Sea <"},
    };
    for (const auto& k : keys) {
        Click(screen, k.key);
        RunEvents();
        EXPECT_EQ(View(screen), k.view) << k.key;
    }
    auto* ok = screen->findChild<QAbstractButton*>(QStringLiteral("btnOK"));
    ASSERT_NE(ok, nullptr);
    Press(screen, Qt::Key_Return);
    EXPECT_TRUE(ok->isDown()) << "pressed down while the key is";
    Press(screen, Qt::Key_Return, true);
    Release(screen, Qt::Key_Return, true);
    EXPECT_TRUE(settings_.stored.empty()) << "auto-repeat chooses nothing";
    Release(screen, Qt::Key_Return);
    RunEvents();
    EXPECT_FALSE(ok->isDown());
    EXPECT_EQ(settings_.stored, (Log {"base Sea.png"}));
    EXPECT_EQ(owner_->log, (Log {"background back"}));
}

TEST_F(BackgroundChoosersTest, WithoutAnyBackgroundNothingShowsAndOkOnlyLeaves)
{
    auto* screen = Open<SettingsBackgroundScreen>();
    EXPECT_EQ(View(screen), "1/0  active");
    EXPECT_EQ(Pixel(screen, QPoint(120, 240)), cvnUICoreTesting::PlainGround().toImage().pixelColor(120, 240));
    Tap(screen, "btnNext");
    Tap(screen, "btnOK");
    EXPECT_TRUE(settings_.stored.empty());
    EXPECT_TRUE(clock_.sleeps.empty());
    EXPECT_EQ(owner_->log, (Log {"background back"}));
}

// ---- The compass dial.

TEST_F(BackgroundChoosersTest, ThreeDialsCountFourWithTheDefaultFirstAndPageToTheLast)
{
    ThreeDials();
    auto* screen = Open<CompassBkgndScreen>();
    EXPECT_EQ(View(screen), "1/4 Default Compass active >");
    const char* const views[] = {"2/4 Copper < >", "3/4 Silver < >", "4/4 Gold <", "4/4 Gold <"};
    for (const char* view : views) {
        Tap(screen, "btnNext");
        EXPECT_EQ(View(screen), view);
    }
    // The dial sits in the middle of the compass frame over the common background.
    auto* frame = screen->findChild<CvnIcon*>(QStringLiteral("iconCompass"));
    ASSERT_NE(frame, nullptr);
    const QRect place(frame->mapTo(screen, QPoint(0, 0)), frame->size());
    EXPECT_EQ(Pixel(screen, place.center()), ColourOf(3));
    EXPECT_EQ(Pixel(screen, place.topLeft() + QPoint(3, 3)),
              cvnUICoreTesting::PlainGround().toImage().pixelColor(place.topLeft() + QPoint(3, 3)));
    SaveScreen(*screen, QStringLiteral("CompassBkgndScreen"));
}

TEST_F(BackgroundChoosersTest, TheChosenDialIsStoredByItsWholePathAndTheScreenGoesBackAfterThePause)
{
    ThreeDials();
    const struct {
        const char* what;
        int stored;  // a dial, -1 another path
        const char* view;
        int pages;  // next taps before choosing
        std::string chosen;
    } cases[] = {
        {"stored dial", 1, "3/4 Silver active < >", 1, "compass \\APP\\Kestra\\bkgd_Compass_Gold.png"},
        {"unknown path", -1, "1/4 Default Compass active >", 0,
         "compass " + CompassBkgndScreen::DefaultPath().toStdString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings_.stored.clear();
        clock_.sleeps.clear();
        settings_.compassPath = c.stored >= 0 ? settings_.dials[c.stored] : QStringLiteral("\\APP\\Kestra\\x.png");
        QPointer<CompassBkgndScreen> screen = Open<CompassBkgndScreen>();
        QSignalSpy back(screen.data(), &TescaBaseScreen::back);
        EXPECT_EQ(View(screen), c.view);
        for (int i = 0; i < c.pages; ++i)
            Tap(screen, "btnNext");
        int backsDuringPause = -1;
        clock_.onSleep = [&] { backsDuringPause = static_cast<int>(back.count()); };
        Tap(screen, "btnMenu");
        EXPECT_EQ(settings_.stored, (Log {c.chosen}));
        EXPECT_EQ(clock_.sleeps, (std::vector<uint32_t> {200}));
        EXPECT_EQ(backsDuringPause, 0);
        EXPECT_EQ(back.count(), 1);
        EXPECT_TRUE(NotHidden(screen, "ActiveIcon"));
        EXPECT_FALSE(NotHidden(screen, "btnOK")) << "the keypad's OK key has no part by touch";
        Tap(screen, "btnBack");
        EXPECT_EQ(back.count(), 2);
        EXPECT_TRUE(owner_->log.empty()) << "the compass chooser tells the flow by its signal";
        delete screen;
    }
}

TEST_F(BackgroundChoosersTest, OnlyTheDefaultDialCountsNoPagesButCanStillBeChosen)
{
    UseModelKind(1);
    QPointer<CompassBkgndScreen> screen = Open<CompassBkgndScreen>();
    QSignalSpy back(screen.data(), &TescaBaseScreen::back);
    EXPECT_EQ(View(screen), "0/0 Default Compass active");
    Click(screen, Qt::Key_Right);
    EXPECT_EQ(View(screen), "0/0 Default Compass active");
    Click(screen, Qt::Key_Return);
    RunEvents();
    EXPECT_EQ(settings_.stored, (Log {"compass " + CompassBkgndScreen::DefaultPath().toStdString()}));
    EXPECT_EQ(back.count(), 1);
}

// ---- The hidden sequences.

TEST_F(BackgroundChoosersTest, HiddenSequencesAskTheFlowToUnlockOnlyOnModelsWithAwards)
{
    ThreeBackgrounds();
    ThreeDials();
    const struct {
        int kind;
        Log expected;
    } kinds[] = {
        {1, {}},
        {3, {"map antique", "map treasure", "compass futuristic"}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        UseModelKind(k.kind);
        owner_->log.clear();
        QPointer<SettingsBackgroundScreen> background = Open<SettingsBackgroundScreen>();
        // A key of no sequence before each, so that none carries over into the next.
        Keys(background, {Qt::Key_Plus});
        Keys(background, SettingsBackgroundScreen::MapAntiqueKeys());
        Keys(background, {Qt::Key_Plus});
        Keys(background, SettingsBackgroundScreen::MapTreasureKeys());
        delete background;
        QPointer<CompassBkgndScreen> compass = Open<CompassBkgndScreen>();
        Keys(compass, CompassBkgndScreen::CompassFuturisticKeys());
        delete compass;
        RunEvents();
        EXPECT_EQ(owner_->log, k.expected);
    }
}

TEST_F(BackgroundChoosersTest, TheAntiqueDialWantsItsSequenceThenTwoKeysHeldTogether)
{
    UseModelKind(3);
    ThreeDials();
    using Step = std::pair<QEvent::Type, int>;
    constexpr int kFirst = CompassBkgndScreen::kChordFirstKey;
    constexpr int kSecond = CompassBkgndScreen::kChordSecondKey;
    constexpr int kThird = CompassBkgndScreen::kChordThirdKey;
    const QEvent::Type down = QEvent::KeyPress;
    const QEvent::Type up = QEvent::KeyRelease;
    const struct {
        const char* what;
        bool sequence;
        std::vector<Step> chord;
        bool unlocked;
    } cases[] = {
        {"both held", true, {{down, kFirst}, {down, kSecond}}, true},
        {"the other order", true, {{down, kSecond}, {down, kFirst}}, true},
        {"one held and the third", true, {{down, kSecond}, {down, kThird}}, true},
        {"the third alone", true, {{down, kThird}, {down, kFirst}}, false},
        {"let go before the second", true, {{down, kFirst}, {up, kFirst}, {down, kSecond}}, false},
        {"Return between", true, {{down, kFirst}, {down, Qt::Key_Return}, {down, kSecond}}, false},
        {"without the sequence", false, {{down, kFirst}, {down, kSecond}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CompassBkgndScreen::ResetChordForTest();
        owner_->log.clear();
        QPointer<CompassBkgndScreen> screen = Open<CompassBkgndScreen>();
        if (c.sequence) {
            Keys(screen, CompassBkgndScreen::CompassAntiqueKeys());
            EXPECT_TRUE(CompassBkgndScreen::IsChordArmed());
        }
        for (const Step& step : c.chord) {
            QKeyEvent event(step.first, step.second, Qt::NoModifier);
            QCoreApplication::sendEvent(KeyReceiver(screen), &event);
        }
        RunEvents();
        EXPECT_EQ(owner_->log, c.unlocked ? Log {"compass antique"} : Log {});
        EXPECT_FALSE(c.unlocked && CompassBkgndScreen::IsChordArmed()) << "the chord starts over";
        delete screen;
    }
    CompassBkgndScreen::ResetChordForTest();
}

TEST_F(BackgroundChoosersTest, TheArmedChordOutlivesTheScreen)
{
    UseModelKind(3);
    CompassBkgndScreen::ResetChordForTest();
    QPointer<CompassBkgndScreen> first = Open<CompassBkgndScreen>();
    Keys(first, CompassBkgndScreen::CompassAntiqueKeys());
    delete first;
    QPointer<CompassBkgndScreen> second = Open<CompassBkgndScreen>();
    Press(second, CompassBkgndScreen::kChordFirstKey);
    Press(second, CompassBkgndScreen::kChordSecondKey);
    RunEvents();
    EXPECT_EQ(owner_->log, (Log {"compass antique"}));
    delete second;
    CompassBkgndScreen::ResetChordForTest();
}

}  // namespace
}  // namespace cvnPoiBkgndTesting
