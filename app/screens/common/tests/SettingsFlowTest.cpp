// The settings flow's way between its pages: each open and back slot pair (the page shown, the
// page it came from hidden and shown again, the settings file written or not, the page kept or
// made anew), the three-part instance names and the return to the calling flow, back while the
// resources are busy, the first-start language choice and the list rebuilt after the sensors.
#include "SettingsFlowFixture.h"

#include "CvnList.h"
#include "CvnListButton.h"
#include "ResourceManager.h"
#include "SettingsLanguageScreen.h"
#include "SettingsScreen.h"
#include "CDateTimeSettingsImp.h"
#include "ICommonSettings.h"
#include "SettingsAccessors.h"
#include "UIResourceManager.h"

#include <gtest/gtest.h>

namespace cvnSettingsFlowTesting {
namespace {

struct PagePair {
    const char* open;
    const char* back;
    const char* page;
    // The page it is opened from: the list, or another page opened first by its slot.
    const char* fromSlot;
    const char* from;
    int saves;
    bool emptied;
};

// One row per slot pair of the settings list and of the pages below it.
const PagePair kPairs[] = {
    {"1OnBrightnessVolumeClicked()", "1OnBrightnessVolumeBackClicked()", "SettingsBrightnessVolumeScreen", nullptr,
     "SettingsScreen", 1, false},
    {"1OnPowerClicked()", "1OnPowerBackClicked()", "SettingsPowerScreen", nullptr, "SettingsScreen", 1, false},
    {"1OnDateTimeClicked()", "1OnDateTimeBackClicked()", "SettingsDateTimeScreen", nullptr, "SettingsScreen", 1, true},
    {"1OnTimeZoneClicked()", "1OnTimeZoneBackClicked()", "SettingsTimeZoneScreen", "1OnDateTimeClicked()",
     "SettingsDateTimeScreen", 1, false},
    {"1OnRouteOptionsClicked()", "1OnRouteOptionsBackClicked()", "SettingsRouteOptionsScreen", nullptr,
     "SettingsScreen", 1, true},
    {"1OnProfileEditMapOptionsClicked()", "1OnProfileEditMapOptionsBackClicked()", "ProfileEditMapOptionsScreen",
     nullptr, "SettingsScreen", 1, true},
    {"1OnProfileEditMapOptionsNavionicsClicked()", "1OnProfileEditMapOptionsNavionicsBackClicked()",
     "ProfileEditMapOptionsNavionicsScreen", "1OnProfileEditMapOptionsClicked()", "ProfileEditMapOptionsScreen", 1,
     false},
    {"1OnProfileEditUnitsClicked()", "1OnProfileEditUnitsBackClicked()", "ProfileEditUnitsScreen", nullptr,
     "SettingsScreen", 1, true},
    {"1OnProfileEditTracksClicked()", "1OnProfileEditTracksBackClicked()", "ProfileEditTracksScreen", nullptr,
     "SettingsScreen", 1, true},
    {"1OnProfileEditAlarmsClicked()", "1OnProfileEditAlarmsBackClicked()", "ProfileEditAlarmsScreen", nullptr,
     "SettingsScreen", 1, true},
    {"1OnBaromCalibClicked()", "1OnBaromCalibBackClicked()", "BarometerCalibScreen", nullptr, "SettingsScreen", 0, true},
    {"1OnCalibrateCompassClicked()", "1OnCalibrateCompassBackClicked()", "CompassCalibrateScreen", nullptr,
     "SettingsScreen", 0, true},
    {"1OnSettingsNightModeClicked()", "1OnSettingsNightModeBackClicked()", "SettingsNightModeScreen", nullptr,
     "SettingsScreen", 1, true},
    {"1OnJoystickClicked()", "1OnJoystickBackClicked()", "SettingsJoystickScreen", nullptr, "SettingsScreen", 1, true},
    {"1OnGpsClicked()", "1OnGpsBackClicked()", "SettingsGpsScreen", nullptr, "SettingsScreen", 1, false},
    {"1OnMemoryClicked()", "1OnMemoryBackClicked()", "SettingsMemoryScreen", nullptr, "SettingsScreen", 1, false},
    {"1OnConnectivityClicked()", "1OnConnectivityBackClicked()", "SettingsConnectivityScreen", nullptr,
     "SettingsScreen", 1, false},
    {"1OnDiagnosticsClicked()", "1OnDiagnosticBackClicked()", "SettingsDiagnosticScreen", nullptr, "SettingsScreen", 0,
     false},
    {"1OnVideoTestClicked()", "1OnVideoTestBackClicked()", "VideoTestScreen", "1OnDiagnosticsClicked()",
     "SettingsDiagnosticScreen", 0, false},
    {"1OnAudioTestClicked()", "1OnAudioTestBackClicked()", "AudioTestScreen", "1OnDiagnosticsClicked()",
     "SettingsDiagnosticScreen", 0, false},
    {"1OnKeypadTestClicked()", "1OnKeypadTestBackClicked()", "KeypadTestScreen", "1OnDiagnosticsClicked()",
     "SettingsDiagnosticScreen", 0, false},
    {"1OnLanguageClicked()", "1OnLanguageBackClicked()", "SettingsLanguageScreen", nullptr, "SettingsScreen", 1, true},
};

TEST_F(SettingsFlowTest, EachPageOpensOverItsParentAndBackShowsTheParentSavingAndKeepingAsItsPairSays)
{
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(Showing(flow->List()));
    EXPECT_EQ(SavesSince(0), 0);
    for (const PagePair& pair : kPairs) {
        SCOPED_TRACE(pair.open);
        if (pair.fromSlot != nullptr)
            Call(flow, pair.fromSlot);
        QPointer<QWidget> from = flow->Page(pair.from);
        ASSERT_TRUE(Showing(from));
        Call(flow, pair.open);
        QPointer<QWidget> page = flow->Page(pair.page);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(Showing(page));
        EXPECT_FALSE(Showing(from));

        Call(flow, pair.back);
        EXPECT_TRUE(Showing(from));
        EXPECT_EQ(page == nullptr, pair.emptied);
        EXPECT_FALSE(Showing(page));
        EXPECT_EQ(flow->Page(pair.page) == nullptr, pair.emptied);
        EXPECT_EQ(SavesSince(pair.saves), pair.saves);

        // Made anew, or the same page again.
        Call(flow, pair.open);
        EXPECT_EQ(flow->Page(pair.page) == page.data(), !pair.emptied);
        EXPECT_TRUE(Showing(flow->Page(pair.page)));
        Call(flow, pair.back);
        SavesSince(pair.saves);
        if (pair.fromSlot != nullptr) {
            // Back up to the list through the parent's own pair.
            for (const PagePair& parent : kPairs)
                if (std::string(parent.open) == pair.fromSlot)
                    Call(flow, parent.back);
            SavesSince(pair.fromSlot == std::string("1OnDiagnosticsClicked()") ? 0 : 1);
        }
        ASSERT_TRUE(Showing(flow->List()));
    }
}

// The date and time page and the zone page below it work through the one date and time
// settings object of the accessors, not through objects of their own.
TEST_F(SettingsFlowTest, TheDateAndTimePagesShareTheAccessorsDateTimeSettings)
{
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    Call(flow, "1OnDateTimeClicked()");
    Call(flow, "1OnTimeZoneClicked()");
    IDateTimeSettings* shared = GetDateTimeSettings();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(flow->findChildren<CDateTimeSettingsImp*>().size(), 0);
    for (const char* name : {"SettingsDateTimeScreen", "SettingsTimeZoneScreen"}) {
        SCOPED_TRACE(name);
        QWidget* page = flow->Page(name);
        ASSERT_NE(page, nullptr);
    }
    EXPECT_EQ(GetDateTimeSettings(), shared);
}

TEST_F(SettingsFlowTest, TheListEntriesAndThePagesBackButtonsReachTheirSlots)
{
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    CvnList* list = flow->List()->List();
    ASSERT_NE(list, nullptr);
    QListWidgetItem* power = nullptr;
    for (int row = 0; row < list->count(); ++row) {
        for (const CvnTextBox* box : list->itemWidget(list->item(row))->findChildren<CvnTextBox*>())
            if (box->content() == QStringLiteral("Power"))
                power = list->item(row);
    }
    ASSERT_NE(power, nullptr);
    list->scrollToItem(power);
    RunEvents();
    TapAt(list->viewport(), list->visualItemRect(power).center());
    RunEvents();
    QWidget* page = flow->Page("SettingsPowerScreen");
    ASSERT_TRUE(Showing(page));
    SaveScreen(*flow, QStringLiteral("SettingsFlow_power"));
    Tap(page, "btnBack");
    EXPECT_TRUE(Showing(flow->List()));
    EXPECT_FALSE(Showing(page));
    EXPECT_EQ(SavesSince(1), 1);
}

// ---- Instance names and the way back ---------------------------------------------------------

TEST_F(SettingsFlowTest, ThreePartNamesOpenTheirPageAloneAndBackGoesToTheNamedFlow)
{
    struct Case {
        const char* instance;
        const char* page;  // shown alone; null: the list
        const char* returnTo;
    };
    const Case cases[] = {
        {"MainSettingsFlow MainMapFlow ProfileEditUnitsScreen", "ProfileEditUnitsScreen", "MainMapFlow"},
        {"MainSettingsFlow RouteDetailsFlow SettingsRouteOptionsScreen", "SettingsRouteOptionsScreen",
         "RouteDetailsFlow"},
        {"MainSettingsFlow  MainMapFlow   ProfileEditMapOptionsScreen", "ProfileEditMapOptionsScreen", "MainMapFlow"},
        // An unknown page: the list, but the name and the return flow are taken all the same.
        {"MainSettingsFlow MainMapFlow NoSuchScreen", nullptr, "MainMapFlow"},
        {"MainSettingsFlow", nullptr, "MainToolsFlow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instance);
        QPointer<UIFlowMngr> caller = ReturnFlow(c.returnTo);
        QPointer<SettingsFlowMngr> flow = Open(c.instance);
        ASSERT_NE(flow, nullptr);
        EXPECT_TRUE(flow->StartResult());
        EXPECT_EQ(flow->objectName(), QStringLiteral("MainSettingsFlow"));
        EXPECT_EQ(FindFlow(QString(), QStringLiteral("MainSettingsFlow")), flow.data());
        QWidget* shown = c.page != nullptr ? flow->Page(c.page) : flow->List();
        ASSERT_TRUE(Showing(shown));
        EXPECT_EQ(flow->List() == nullptr, c.page != nullptr);
        if (c.page != nullptr)
            Tap(shown, "btnBack");
        else
            Tap(flow->List(), "btnBack");
        RunEvents();
        EXPECT_EQ(flow, nullptr) << "closed";
        ASSERT_NE(caller, nullptr);
        EXPECT_TRUE(caller->isVisible());
        SavesSince(c.page != nullptr ? 1 : 0);
        delete caller.data();
    }
}

TEST_F(SettingsFlowTest, BackFromTheListWaitsWhileTheResourcesAreBusy)
{
    UIFlowMngr* tools = ReturnFlow("MainToolsFlow");
    QPointer<SettingsFlowMngr> flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    idle_ = false;
    Tap(flow->List(), "btnBack");
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(Showing(flow->List()));
    EXPECT_FALSE(tools->isVisible());
    idle_ = true;
    Tap(flow->List(), "btnBack");
    EXPECT_EQ(flow, nullptr);
    EXPECT_TRUE(tools->isVisible());

    // What makes the resource manager busy: a store re-index clears its readiness while it runs.
    ResourceManager resources;
    EXPECT_TRUE(resources.IsIdle());
    resources.SetSearchTableLoaded(false);
    EXPECT_FALSE(resources.IsIdle());
    resources.SetSearchTableLoaded(true);
    EXPECT_TRUE(resources.IsIdle());
}

TEST_F(SettingsFlowTest, TheStartUpLanguageChoiceIgnoresBackAndEndsOnceOnNext)
{
    QPointer<SettingsFlowMngr> flow = Open("SettingsFlowStartUpInstance", false);
    ASSERT_NE(flow, nullptr);
    int ends = 0;
    QObject::connect(flow, &SettingsFlowMngr::languageSelectionEnd, flow, [&] { ++ends; });
    Call(flow, "1ShowLanguageSelectionStartup()");
    auto* page = qobject_cast<SettingsLanguageScreen*>(flow->Page("SettingsLanguageScreen"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Showing(page));
    EXPECT_EQ(page->Mode(), SettingsLanguageScreen::kFirstStart);
    EXPECT_EQ(flow->List(), nullptr);

    Call(flow, "1OnLanguageBackClicked()");
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(Showing(page));
    EXPECT_EQ(ends, 0);

    // The same page again: the mode it was built with, and next connected once.
    Call(flow, "1ShowLanguageSelectionStartup()");
    EXPECT_EQ(flow->Page("SettingsLanguageScreen"), page);
    ASSERT_TRUE(QMetaObject::invokeMethod(page, "next"));
    RunEvents();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(flow, nullptr);
    EXPECT_EQ(SavesSince(0), 0);
}

TEST_F(SettingsFlowTest, TheSensorsPageTakesTheListAwayAndBackBuildsItAgain)
{
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    QPointer<SettingsScreen> list = flow->List();
    Call(flow, "1OnProfileEditSensorsClicked()");
    QWidget* sensors = flow->Page("ProfileEditSensorsScreen");
    ASSERT_TRUE(Showing(sensors));
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(flow->List(), nullptr);

    Tap(sensors, "btnBack");
    EXPECT_EQ(flow->Page("ProfileEditSensorsScreen"), nullptr);
    ASSERT_NE(flow->List(), nullptr);
    EXPECT_TRUE(Showing(flow->List()));
    EXPECT_GT(flow->List()->List()->count(), 0);
    EXPECT_EQ(SavesSince(1), 1);
}

TEST_F(SettingsFlowTest, OtherFlowsOpenWithThisFlowAsCallerAndBringItBack)
{
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    struct Case {
        const char* slot;
        const char* instance;
        const char* started;
    };
    const Case cases[] = {
        {"1OnProductInfoClicked()", "MainSettingsProductInfoFlow",
         "SettingsProductInfoFlow started as MainSettingsProductInfoFlow"},
        {"1OnMapsClicked()", "MainMapSelFlow", "MapSelectionFlow started as MainMapSelFlow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        log_.clear();
        Call(flow, c.slot);
        EXPECT_EQ(log_, Log{c.started});
        QPointer<UIFlowMngr> other = FindFlow(QString(), QLatin1String(c.instance));
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(flow->isVisible());
        other->SendBackEvent();
        RunEvents();
        EXPECT_EQ(other, nullptr) << "closed";
        EXPECT_TRUE(flow->isVisible());
    }

    // The satellite page of the dashboard, served for this flow.
    log_.clear();
    Call(flow, "1OnSatelliteClicked()");
    EXPECT_EQ(log_, (Log{"init", "satellite page", "client MainSettingsFlow"}));
    QPointer<UIFlowMngr> dashboard = FindFlow(QString(), QStringLiteral("MainDashboardFlow"));
    ASSERT_NE(dashboard, nullptr);
    EXPECT_TRUE(dashboard->isVisible());
    EXPECT_FALSE(flow->isVisible());
    dashboard->SendBackEvent();
    RunEvents();
    EXPECT_EQ(dashboard, nullptr) << "closed";
    EXPECT_TRUE(flow->isVisible());

    // Without a one-touch flow nothing changes.
    Call(flow, "1OnAssignButtonFunctionClicked()");
    EXPECT_TRUE(Showing(flow->List()));

    // The coordinate settings flow: hidden here, shown and saved on its way back.
    log_.clear();
    Call(flow, "1OnNavigationClicked()");
    EXPECT_EQ(log_, Log{"CoordSettingsFlow started as CoordSettingsFlowId"});
    EXPECT_FALSE(flow->isVisible());
    auto* coordinates = qobject_cast<OtherFlow*>(FindFlow(QString(), QStringLiteral("CoordSettingsFlowId")));
    ASSERT_NE(coordinates, nullptr);
    emit coordinates->backFromNavSettings();
    RunEvents();
    EXPECT_TRUE(flow->isVisible());
    EXPECT_EQ(SavesSince(1), 1);
}

TEST_F(SettingsFlowTest, KeypadPicturePagesAreKeptAndTheCompassBackSaves)
{
    keypad_ = true;
    SettingsFlowMngr* flow = Open(SettingsFlowMngr::kMainInstance);
    ASSERT_NE(flow, nullptr);
    struct Case {
        const char* open;
        const char* back;
        const char* page;
        int saves;
    };
    const Case cases[] = {
        {"1OnBackgroundClicked()", "1OnBackgroundBackClicked()", "SettingsBackgroundScreen", 0},
        {"1OnCompassClicked()", "1OnCompassBackClicked()", "CompassBkgndScreen", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Call(flow, c.open);
        QPointer<QWidget> page = flow->Page(c.page);
        ASSERT_TRUE(Showing(page));
        EXPECT_FALSE(Showing(flow->List()));
        EXPECT_EQ(flow->BackgroundPicker(), nullptr);
        EXPECT_EQ(flow->CompassPicker(), nullptr);
        Call(flow, c.back);
        EXPECT_TRUE(Showing(flow->List()));
        ASSERT_NE(page, nullptr) << "kept";
        EXPECT_FALSE(Showing(page));
        EXPECT_EQ(SavesSince(c.saves), c.saves);
        Call(flow, c.open);
        EXPECT_EQ(flow->Page(c.page), page.data());
        Call(flow, c.back);
        SavesSince(c.saves);
    }
}

TEST_F(SettingsFlowTest, TheDashboardsPagesAndTheLoneRouteOptionsEndTheFlowOnBack)
{
    struct Case {
        const char* entry;
        const char* page;
    };
    const Case cases[] = {
        {"1ShowCompassCalibrationScreen()", "CompassCalibrateScreen"},
        {"1ShowBarometerAltimeterCalibrationScreen()", "BarometerCalibScreen"},
        {"1ShowRouteOptions()", "SettingsRouteOptionsScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QPointer<SettingsFlowMngr> flow = Open("SettingsFlowInstance", false);
        ASSERT_NE(flow, nullptr);
        int closedRouteOptions = 0;
        QObject::connect(flow, &SettingsFlowMngr::RouteOptionsClosed, flow, [&] { ++closedRouteOptions; });
        Call(flow, c.entry);
        QWidget* page = flow->Page(c.page);
        ASSERT_TRUE(Showing(page));
        EXPECT_EQ(flow->List(), nullptr);
        Tap(page, "btnBack");
        RunEvents();
        EXPECT_EQ(flow, nullptr) << "closed";
        EXPECT_EQ(closedRouteOptions, std::string(c.page) == "SettingsRouteOptionsScreen" ? 1 : 0);
    }
}

TEST_F(SettingsFlowTest, AChosenLanguageIsStoredOnlyWhenTheCommonSettingsExist)
{
    // A resource manager of its own, whose current language is the one chosen.
    cvnSettingsTesting::NoScreenSize screenSize;
    UIResourceManager::Create(QStringLiteral("\\App\\ImagesCommon.bin"), QStringLiteral("\\App\\Layouts\\"),
                              QStringLiteral("\\App\\BT_Bold.ini"), QStringLiteral("\\App\\Backgrounds\\"),
                              QStringLiteral("\\App\\Lang\\"), true, &screenSize);
    ASSERT_NE(UIResourceManager::Instance(), nullptr);
    struct DestroyResources {
        ~DestroyResources() { UIResourceManager::Destroy(); }
    } destroyResources;
    const QString current = UIResourceManager::Instance()->CurrentLanguage().fileName;
    ASSERT_NE(current, QStringLiteral("other.qm"));
    ICommonSettings* common = GetCommonSettings();
    ASSERT_NE(common, nullptr);
    struct Case {
        bool exist;
        QString stored;
    };
    for (const Case& c : {Case{false, QStringLiteral("other.qm")}, Case{true, current}}) {
        SCOPED_TRACE(c.exist);
        common->SetLanguage(QStringLiteral("other.qm"));
        ASSERT_TRUE(providertest::ProcessUntil([&] { return common->GetLanguage() == QStringLiteral("other.qm"); }));
        SettingsFlowServices services = Services();
        services.existingCommonSettings = [&]() -> ICommonSettings* { return c.exist ? common : nullptr; };
        auto* flow = new SettingsFlowMngr(nullptr, services);
        flow->setObjectName(QStringLiteral("MainSettingsFlow"));
        flow->Start();
        Call(flow, "1OnMemoryClicked()");
        ASSERT_NE(flow->Page("SettingsMemoryScreen"), nullptr);
        ASSERT_TRUE(InvokeBySignature(flow, "1OnLanguageItemSelected(int)", Q_ARG(int, 3)));
        RunEvents();
        EXPECT_EQ(flow->Page("SettingsMemoryScreen"), nullptr) << "closed for its sizes to be summed again";
        if (c.exist) {
            EXPECT_TRUE(providertest::ProcessUntil([&] { return common->GetLanguage() == c.stored; }));
        }
        EXPECT_EQ(common->GetLanguage(), c.stored);
        delete flow;
        RunEvents();
    }
}

}  // namespace
}  // namespace cvnSettingsFlowTesting
