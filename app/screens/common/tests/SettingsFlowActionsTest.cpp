// The settings flow's actions: profile keys back to their defaults (the active profile's
// current copy too, an inactive one's left alone), the SBAS entry worded by its state, the
// brightness steps with the shell's cap, the background and compass pictures, the rewards, the
// receiver's start position from the keyboard and from the map, and the point-of-interest
// categories.
#include "SettingsFlowFixture.h"

#include "CPositionInfo.h"
#include "ContextMenuItem.h"
#include "CoordEntryScreen.h"
#include "CvnHorizontalSlider.h"
#include "CvnList.h"
#include "ICommonSettings.h"
#include "IProfileSettings.h"
#include "ImageFlickingScreen.h"
#include "OpenPopups.h"
#include "ProviderServices.h"
#include "SettingsAccessors.h"
#include "TescaContextMenu.h"
#include "cvnSettingsDocument.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace cvnSettingsFlowTesting {
namespace {

// ---- Profile resets -----------------------------------------------------------------------

// The store started again over a default document holding the profile values the test resets.
class SettingsFlowResetTest : public SettingsFlowTest {
protected:
    static constexpr int kKey = 0x1C;
    static constexpr int kActive = 2;
    static constexpr int kInactive = 5;
    static uint32_t ProfileId(int profile) { return 0x1B000000u | (static_cast<uint32_t>(profile + 9) << 8) | kKey; }
    static constexpr uint32_t kCurrentId = 0x1B001100u | kKey;

    void SetUp() override
    {
        SettingsFlowTest::SetUp();
        if (HasFatalFailure())
            return;
        cvnSettingsDocument defaults;
        ASSERT_EQ(cvnSettingsDocument_Load(&defaults, "\\App\\defaults.xml", 1), 0);
        for (uint32_t id : {ProfileId(kActive), ProfileId(kInactive), kCurrentId})
            ASSERT_EQ(cvnSettingsDocument_SetValue(&defaults, id, cvnCSettingValue(1)), 0);
        ASSERT_EQ(cvnSettingsDocument_Write(&defaults), 0);
        ASSERT_EQ(store_->SetSettingsPath("\\App\\settings.xml", "\\App\\defaults.xml", nullptr), 0);
        ICommonSettings* common = GetCommonSettings();
        ASSERT_NE(common, nullptr);
        common->SetActiveProfile(kActive);
        ASSERT_TRUE(providertest::ProcessUntil([&] { return common->GetActiveProfile() == kActive; }));
        for (uint32_t id : {ProfileId(kActive), ProfileId(kInactive), kCurrentId})
            ASSERT_EQ(store_->SetValue(id, cvnCSettingValue(7)), 0);
        ASSERT_TRUE(providertest::ProcessUntil([&] { return Value(kCurrentId) == 7 && Value(ProfileId(kInactive)) == 7; }));
    }
    int Value(uint32_t id) { return store_->GetValue(id).GetInt(); }
};

TEST_F(SettingsFlowResetTest, AResetFromAProfilePageResetsTheActiveProfileAndItsCurrentCopy)
{
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    // Another profile was being edited elsewhere; the page works on the active one.
    GetCommonSettings()->SetSelectedProfile(kInactive);
    Call(flow, "1OnProfileEditMapOptionsClicked()");
    ASSERT_TRUE(Showing(flow->Page("ProfileEditMapOptionsScreen")));
    // The profile number the page passes is not the one reset.
    ASSERT_TRUE(InvokeBySignature(flow, "1OnResetDefaults(QVector<int>,int)", Q_ARG(QVector<int>, QVector<int>{kKey}),
                                  Q_ARG(int, kInactive)));
    EXPECT_TRUE(providertest::ProcessUntil([&] { return Value(ProfileId(kActive)) == 1 && Value(kCurrentId) == 1; }));
    EXPECT_EQ(Value(ProfileId(kInactive)), 7);
}

TEST_F(SettingsFlowResetTest, AResetOfAnInactiveEditedProfileLeavesTheCurrentSettingsAlone)
{
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    GetCommonSettings()->SetSelectedProfile(kInactive);
    ASSERT_TRUE(InvokeBySignature(flow, "1OnResetDefaults(QVector<int>,int)", Q_ARG(QVector<int>, QVector<int>{kKey}),
                                  Q_ARG(int, kActive)));
    EXPECT_TRUE(providertest::ProcessUntil([&] { return Value(ProfileId(kInactive)) == 1; }));
    // A later write shows that no reset of the others is still under way.
    ASSERT_EQ(store_->SetValue(ProfileId(kInactive), cvnCSettingValue(8)), 0);
    EXPECT_TRUE(providertest::ProcessUntil([&] { return Value(ProfileId(kInactive)) == 8; }));
    EXPECT_EQ(Value(ProfileId(kActive)), 7);
    EXPECT_EQ(Value(kCurrentId), 7);
}

// ---- SBAS and brightness ---------------------------------------------------------------------

// The entries of the open options menu.
QStringList MenuTexts()
{
    QStringList texts;
    if (QWidget* menu = OpenContextMenu())
        for (const ContextMenuItem* entry : menu->findChildren<ContextMenuItem*>())
            for (const CvnTextBox* box : entry->findChildren<CvnTextBox*>())
                if (!box->content().isEmpty())
                    texts << box->content();
    return texts;
}

TEST_F(SettingsFlowTest, TheSbasEntryNamesTheSwitchToTheOtherStateAndFlipsIt)
{
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    struct Case {
        bool on;
        const char* text;
    };
    for (const Case& c : {Case{false, "Enable SBAS"}, Case{true, "Disable SBAS"}}) {
        SCOPED_TRACE(c.text);
        system_.sbas = c.on;
        Call(flow, "1OnSatelliteScreenMenu()");
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(MenuTexts(), QStringList{QLatin1String(c.text)});
        CvnList* entries = menu->List();
        ASSERT_EQ(entries->count(), 1);
        TapAt(entries->viewport(), entries->visualItemRect(entries->item(0)).center());
        RunEvents();
        EXPECT_EQ(system_.sbas, !c.on);
        if (QWidget* open = OpenContextMenu())
            open->close();
        RunEvents();
    }
}

TEST_F(SettingsFlowTest, BrightnessStepsInFifthsStoreTheAppliedLevelAndMoveTheSlider)
{
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    Call(flow, "1OnBrightnessVolumeClicked()");
    auto* slider = flow->Page("SettingsBrightnessVolumeScreen")->findChild<CvnHorizontalSlider*>(
        QStringLiteral("sliderBrightness"));
    ASSERT_NE(slider, nullptr);
    struct Case {
        int stored;
        int cap;
        int storedAfter;
    };
    const Case cases[] = {
        {95, 100, 100}, {100, 100, 20}, {0, 100, 20}, {20, 100, 40},
        // The power state allows less: the level applied is stored, the slider shows the step.
        {60, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        system_.brightness = c.stored;
        backlightCap_ = c.cap;
        Call(flow, "1SetNextBrightnessValue()");
        EXPECT_EQ(system_.brightness, c.storedAfter);
        const int step = c.stored / 20 * 20 + 20;
        EXPECT_EQ(slider->value(), step > 100 ? 20 : step);
    }
    // A level from the slider goes through the cap as well.
    backlightCap_ = 30;
    ASSERT_TRUE(InvokeBySignature(flow, "1OnBrightnessChanged(int)", Q_ARG(int, 70)));
    EXPECT_EQ(system_.brightness, 30);
}

// ---- Pictures ------------------------------------------------------------------------------

class SettingsFlowPicturesTest : public SettingsFlowTest {
protected:
    // The main flow's touch picker over the stored background, shown in the list's place.
    ImageFlickingScreen* OpenBackgroundPicker(SettingsFlowMngr*& flow, const char* stored)
    {
        flow = Open(SettingsFlowMngr::kMainInstance);
        if (flow == nullptr)
            return nullptr;
        system_.background = QLatin1String(stored);
        Call(flow, "1OnBackgroundClicked()");
        ImageFlickingScreen* picker = flow->BackgroundPicker();
        EXPECT_TRUE(Showing(picker));
        EXPECT_FALSE(Showing(flow->List()));
        return picker;
    }
    // "\Pics\<name>" under the device root, a small picture.
    QString Picture(const char* name)
    {
        const std::string file = std::string("Pics/") + name;
        WriteHost(file, "");
        QImage image(24, 40, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(QString::fromStdString(Host(file)), "PNG"));
        return QStringLiteral("\\Pics\\") + QLatin1String(name);
    }
};

TEST_F(SettingsFlowPicturesTest, TheBackgroundPickerPreselectsTheStoredFileAndStoresAFileName)
{
    system_.backgrounds = {Picture("bkgd_1.png"), Picture("bkgd_2.png"), Picture("bkgd_3.png")};
    struct Stored {
        const char* stored;
        int preselected;
    };
    for (const Stored& o : {Stored{"bkgd_3.png", 2}, Stored{"bkgd_gone.png", 0}, Stored{"", 0}}) {
        SCOPED_TRACE(o.stored);
        SettingsFlowMngr* flow = nullptr;
        ImageFlickingScreen* picker = OpenBackgroundPicker(flow, o.stored);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->ActiveIndex(), o.preselected);
        delete flow;
        RunEvents();
    }

    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    Call(flow, "1OnBackgroundClicked()");
    ImageFlickingScreen* picker = flow->BackgroundPicker();
    ASSERT_NE(picker, nullptr);
    struct Choice {
        int index;
        QString path;
        QString stored;
    };
    const Choice choices[] = {
        {1, system_.backgrounds[1], QStringLiteral("bkgd_2.png")},
        {0, system_.backgrounds[0], QString()},
        {2, QStringLiteral("\\Pics\\Sub\\bkgd_4.png\\"), QStringLiteral("bkgd_4.png")},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.index);
        emit picker->onSelected(c.index, c.path);
        EXPECT_EQ(system_.background, c.stored);
    }
    // Back closes the picker; a list that cannot be read shows nothing next time.
    emit picker->back();
    RunEvents();
    EXPECT_EQ(flow->BackgroundPicker(), nullptr);
    EXPECT_TRUE(Showing(flow->List()));
    system_.backgrounds.clear();
    Call(flow, "1OnBackgroundClicked()");
    EXPECT_EQ(flow->BackgroundPicker(), nullptr);
    EXPECT_TRUE(Showing(flow->List()));
}

// The device's list leaves the backgrounds folder's "Default.png" out, and picture 0 stands for the
// built-in background: the picker offers the default first, so that the first listed picture can
// be chosen too.
TEST_F(SettingsFlowPicturesTest, TheTouchPickerOffersTheFoldersDefaultFirstSoEveryListedPictureCanBeChosen)
{
    const QString folder = GetProviderServices().GetBackgroundsFolder();
    const QString relative = QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')).mid(1);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Host(relative.toStdString()))));
    QImage image(24, 40, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    ASSERT_TRUE(image.save(QString::fromStdString(Host((relative + QStringLiteral("Default.png")).toStdString())), "PNG"));
    system_.backgrounds = {Picture("bkgd_AntiqueMap.png"), Picture("bkgd_2.png")};
    struct Stored {
        const char* stored;
        int preselected;
    };
    for (const Stored& o : {Stored{"", 0}, Stored{"Default.png", 0}, Stored{"bkgd_AntiqueMap.png", 1}}) {
        SCOPED_TRACE(o.stored);
        SettingsFlowMngr* flow = nullptr;
        ImageFlickingScreen* picker = OpenBackgroundPicker(flow, o.stored);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->Paths(), (QStringList {folder + QStringLiteral("Default.png"), system_.backgrounds[0],
                                                 system_.backgrounds[1]}));
        EXPECT_EQ(picker->ActiveIndex(), o.preselected);
        emit picker->onSelected(1, picker->Paths()[1]);
        EXPECT_EQ(system_.background, QStringLiteral("bkgd_AntiqueMap.png"));
        emit picker->onSelected(0, picker->Paths()[0]);
        EXPECT_EQ(system_.background, QString());
        delete flow;
        RunEvents();
    }
}

TEST_F(SettingsFlowPicturesTest, TheCompassPickerPutsTheDefaultDialFirstAndStoresTheWholePath)
{
    system_.compassDials = {Picture("dial_a.png"), Picture("dial_b.png")};
    system_.compassDial = system_.compassDials[1];
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    Call(flow, "1OnCompassClicked()");
    ImageFlickingScreen* picker = flow->CompassPicker();
    ASSERT_TRUE(Showing(picker));
    EXPECT_EQ(picker->Paths().size(), 3);
    EXPECT_EQ(picker->ActiveIndex(), 2);
    emit picker->onSelected(1, system_.compassDials[0]);
    EXPECT_EQ(system_.compassDial, system_.compassDials[0]);
    emit picker->onSelected(0, picker->Paths()[0]);
    EXPECT_EQ(system_.compassDial, QString());
    emit picker->back();
    RunEvents();
    EXPECT_EQ(flow->CompassPicker(), nullptr);
    EXPECT_TRUE(Showing(flow->List()));
    EXPECT_EQ(SavesSince(1), 1);

    // From the dashboard: the picker's back ends the flow.
    QPointer<SettingsFlowMngr> dashboardOwned = Open("SettingsFlowInstance", false);
    Call(dashboardOwned, "1ShowCompassBackgroundScreen()");
    ASSERT_TRUE(Showing(dashboardOwned->CompassPicker()));
    emit dashboardOwned->CompassPicker()->back();
    RunEvents();
    EXPECT_EQ(dashboardOwned, nullptr);
}

// ---- Rewards -------------------------------------------------------------------------------

TEST_F(SettingsFlowTest, EachRewardWritesItsLineAndShowsItsMessageEveryTime)
{
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    struct Case {
        const char* slot;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"1OnCompassAntiqueKeySequenceDetected()", "Compass Antique", "New Compass unlocked!"},
        {"1OnCompassFuturisticKeySequenceDetected()", "Compass Futuristic", "New Compass unlocked!"},
        {"1OnMapAntiqueKeySequenceDetected()", "Map Antique", "New Map unlocked!"},
        {"1OnMapTreasureKeySequenceDetected()", "Map Treasure", "New Map unlocked!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const std::string line = std::string("award ") + c.name + ": 1";
        const std::string box =
            std::string("box '") + c.message + "' 'Congratulations!' 1 :/Icons/i_LifeTimeFound.mif 10000";
        log_.clear();
        Call(flow, c.slot);
        Call(flow, c.slot);
        EXPECT_EQ(log_, (Log{line, box, line, box}));
    }
    // Without awards nothing is recorded or shown.
    withAwards_ = false;
    log_.clear();
    Call(flow, "1OnMapTreasureKeySequenceDetected()");
    EXPECT_TRUE(log_.empty());
}

// ---- The receiver's start position -------------------------------------------------------------

TEST_F(SettingsFlowTest, TypedPositionsAreSentOnlyWhenAcceptedAndCancelResendsTheStoredOne)
{
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    Call(flow, "1OnGpsClicked()");
    QWidget* gps = flow->Page("SettingsGpsScreen");
    ASSERT_TRUE(Showing(gps));

    Call(flow, "1OnGetPointFromKbd()");
    QPointer<CoordEntryScreen> entry = flow->CoordEntry();
    ASSERT_TRUE(Showing(entry));
    EXPECT_FALSE(Showing(gps));
    ASSERT_NE(flow->Position(), nullptr);
    EXPECT_EQ(flow->Position()->ObjectPosition().latitude, 46.5);
    EXPECT_EQ(flow->Position()->ObjectPosition().longitude, 7.25);

    // Handed over before the coordinate settings open: kept, neither sent nor stored.
    emit entry->CoordEntryResults(10.5, 20.25, 300.0, true);
    RunEvents();
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(system_.latitudeWrites, 0);
    EXPECT_EQ(flow->Position()->ObjectPosition().latitude, 10.5);
    EXPECT_EQ(flow->Position()->ObjectPosition().altitude, 0.0);

    // Cancelled: the stored position goes to the receiver again.
    emit entry->editCancel();
    RunEvents();
    EXPECT_EQ(log_, Log{"send 46.5 7.25"});
    EXPECT_EQ(entry, nullptr);
    EXPECT_TRUE(Showing(gps));

    // Accepted: sent and stored.
    log_.clear();
    Call(flow, "1OnGetPointFromKbd()");
    entry = flow->CoordEntry();
    ASSERT_NE(entry, nullptr);
    emit entry->CoordEntryResults(-33.75, 151.125, 0.0, false);
    RunEvents();
    EXPECT_EQ(log_, Log{"send -33.75 151.125"});
    EXPECT_EQ(system_.lastLatitude, -33.75);
    EXPECT_EQ(system_.lastLongitude, 151.125);
}

TEST_F(SettingsFlowTest, EachMapPickIsDeliveredOnceAndLaterPicksElsewhereNotAtAll)
{
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    Call(flow, "1OnGpsClicked()");
    PickedPoint first(47.25, 8.5);
    PickedPoint second(-12.5, 130.75);
    struct Pick {
        PickedPoint* point;
        const char* sent;
        double stored;
    };
    for (const Pick& p : {Pick{&first, "send 47.25 8.5", 47.25}, Pick{&second, "send -12.5 130.75", -12.5}}) {
        SCOPED_TRACE(p.sent);
        log_.clear();
        Tap(flow->Page("SettingsGpsScreen"), "btnFromMap");
        EXPECT_FALSE(flow->isVisible());
        emit map_.map.PointOnMapData(p.point);
        RunEvents();
        EXPECT_EQ(log_, Log{p.sent});
        EXPECT_EQ(system_.lastLatitude, p.stored);
        EXPECT_TRUE(flow->isVisible());
    }
    EXPECT_EQ(map_.requests, 2);
    // Another area's pick, and a point that is none: nothing reaches the receiver from here.
    log_.clear();
    emit map_.map.PointOnMapData(&first);
    RunEvents();
    EXPECT_TRUE(log_.empty());
    Tap(flow->Page("SettingsGpsScreen"), "btnFromMap");
    emit map_.map.PointOnMapData(nullptr);
    RunEvents();
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(flow->isVisible());
    // A cancelled pick brings the flow back and leaves nothing connected.
    Tap(flow->Page("SettingsGpsScreen"), "btnFromMap");
    emit map_.map.MapCanceled();
    RunEvents();
    EXPECT_TRUE(flow->isVisible());
    emit map_.map.PointOnMapData(&second);
    RunEvents();
    EXPECT_TRUE(log_.empty());
}

// ---- Points of interest ----------------------------------------------------------------------

TEST_F(SettingsFlowTest, OnlyTheCustomChoiceOpensTheCategoryPage)
{
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    Call(flow, "1OnProfileEditMapOptionsClicked()");
    QWidget* options = flow->Page("ProfileEditMapOptionsScreen");
    ASSERT_TRUE(Showing(options));
    IProfileSettings* profile = GetProfileSettings();
    ASSERT_NE(profile, nullptr);
    // The choices as the page lists them: "On", "Custom", "Off".
    ASSERT_EQ((std::vector<int>{profile->GetShowPoiValue(0), profile->GetShowPoiValue(1), profile->GetShowPoiValue(2)}),
              (std::vector<int>{1, 2, 0}));
    struct Case {
        int index;
        bool opens;
    };
    for (const Case& c : {Case{0, false}, Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(InvokeBySignature(flow, "1OnSelectedPOI(int)", Q_ARG(int, c.index)));
        RunEvents();
        EXPECT_EQ(Showing(flow->Page("POISelection")), c.opens);
        EXPECT_EQ(Showing(options), !c.opens);
        EXPECT_EQ(flow->PoiVisibility() != nullptr, c.opens);
    }
    IPOIVisibility* visibility = nullptr;
    ASSERT_TRUE(InvokeBySignature(flow, "1QueryInterface(IPOIVisibility**)", Q_ARG(IPOIVisibility**, &visibility)));
    EXPECT_NE(visibility, nullptr);
    EXPECT_EQ(SavesSince(0), 0);

    QWidget* categories = flow->Page("POISelection");
    Tap(categories, "btnBack");
    EXPECT_TRUE(Showing(options));
    EXPECT_EQ(flow->Page("POISelection"), categories) << "kept";
    EXPECT_FALSE(Showing(categories));
    EXPECT_EQ(SavesSince(1), 1);
}

}  // namespace
}  // namespace cvnSettingsFlowTesting
