// The tools flow as other areas reach it and as it keeps its screens: the server instances
// and their numbers, the providers it answers, the disposal of its screens by model kind, the
// geofencing warning and the way back to the main menu.
#include "ToolsFlowFixture.h"

#include "AwardsFlowMngr.h"
#include "AwardsScreen.h"
#include "CAwardsPageBuilder.h"
#include "CAwardsProvider.h"
#include "CvnTextArea.h"
#include "GeocacheInterfaces.h"
#include "PlainAwardsServices.h"
#include "POIVisibilityProvider.h"
#include "ToolsHelpScreen.h"
#include "ToolsOwnerInfoScreen.h"
#include "ToolsScreen.h"
#include "ToolsUIServer.h"
#include "TrackInterfaces.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocument>

namespace cvnToolsTesting {
namespace {

class ToolsFlowTest : public ToolsFlowTestBase {};

int ServerNumber(UIFlowMngr* flow)
{
    const QString name = flow != nullptr ? flow->objectName() : QString();
    if (!name.startsWith(QStringLiteral("ToolsUIServer")))
        return -1;
    bool ok = false;
    const int number = name.mid(13).toInt(&ok);
    return ok ? number : -1;
}

TEST_F(ToolsFlowTest, ServerInstancesTakeFreshNumbersAndOneEntryEach)
{
    QPointer<UIFlowMngr> first = ShowTripSummary();
    ASSERT_NE(first, nullptr);
    const int n = ServerNumber(first);
    ASSERT_GE(n, 1);
    EXPECT_TRUE(first->isVisible());
    // No menu in a server: only the trip summary shows.
    auto* tools = qobject_cast<ToolsFlowMngr*>(first.data());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->Menu(), nullptr);
    ASSERT_NE(Made(tools, ToolsScreenKind::TripSummary), nullptr);
    EXPECT_TRUE(Made(tools, ToolsScreenKind::TripSummary)->isVisible());

    // Leaving the summary ends the server, which tells its caller.
    QSignalSpy back(first.data(), &UIFlowMngr::BackEvent);
    ASSERT_TRUE(InvokeBySignature(first, "1OnTripSummaryBackClicked()"));
    EXPECT_EQ(back.count(), 1);
    RunEvents();
    EXPECT_EQ(first, nullptr);

    // Numbers go on after a close; an unknown entry gives nothing but still takes its number.
    QPointer<UIFlowMngr> second = ShowGeocacheSummary();
    EXPECT_EQ(ServerNumber(second), n + 1);
    EXPECT_EQ(InvokeToolsUIServer("1NoSuchEntry()"), nullptr);
    auto* unshown = FindFlow(QString(), QStringLiteral("ToolsUIServer%1").arg(n + 2));
    ASSERT_NE(unshown, nullptr);
    EXPECT_TRUE(unshown->isHidden());
    EXPECT_EQ(ServerNumber(ShowSelectProfileScreen()), n + 3);
}

TEST_F(ToolsFlowTest, ActiveProfileServerEditsTheActiveProfileAndHangsUp)
{
    common_.active = 4;
    common_.selected = 0;
    QPointer<UIFlowMngr> server = ShowActiveProfileSettings();
    ASSERT_NE(server, nullptr);
    auto* tools = qobject_cast<ToolsFlowMngr*>(server.data());
    StandInScreen* page = Made(tools, ToolsScreenKind::ProfileEdit);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(common_.selected, 4);
    QSignalSpy hangUp(tools, &ToolsFlowMngr::serverHangUp);
    QSignalSpy back(tools, &UIFlowMngr::BackEvent);
    emit page->Back();
    EXPECT_EQ(hangUp.count(), 1);
    EXPECT_EQ(back.count(), 1);
    RunEvents();
    EXPECT_EQ(server, nullptr);
}

TEST_F(ToolsFlowTest, SelectProfileServerEndsWithTheListsBack)
{
    QPointer<UIFlowMngr> server = ShowSelectProfileScreen();
    ASSERT_NE(server, nullptr);
    StandInScreen* list = Made(qobject_cast<ToolsFlowMngr*>(server.data()), ToolsScreenKind::Profiles);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // The stand-in has no layout: its "btnBack" is added as the layout would.
    auto* button = new QPushButton(list);
    button->setObjectName(QStringLiteral("btnBack"));
    InvokeBySignature(server, "1ShowSelectProfileScreen()");
    QSignalSpy back(server.data(), &UIFlowMngr::BackEvent);
    button->click();
    EXPECT_GE(back.count(), 1);
    RunEvents();
    EXPECT_EQ(server, nullptr);
}

TEST_F(ToolsFlowTest, ProvidersAnswerTheScreens)
{
    ToolsFlowMngr* flow = StartMain();
    ASSERT_NE(flow, nullptr);
    ICommonSettings* common = nullptr;
    IProfileSettings* profile = nullptr;
    // Set, so that the answer shows.
    POIVisibilityProvider placeholder;
    IPOIVisibility* visibility = &placeholder;
    ASSERT_TRUE(InvokeBySignature(flow, "1QueryInterface(ICommonSettings**)", Q_ARG(ICommonSettings**, &common)));
    ASSERT_TRUE(InvokeBySignature(flow, "1QueryInterface(IProfileSettings**)", Q_ARG(IProfileSettings**, &profile)));
    ASSERT_TRUE(InvokeBySignature(flow, "1QueryInterface(IPOIVisibility**)", Q_ARG(IPOIVisibility**, &visibility)));
    EXPECT_EQ(common, &common_);
    EXPECT_EQ(profile, &profile_);
    // None until the custom POI choice made one.
    EXPECT_EQ(visibility, nullptr);

    // One trail statistics object for the flow's life; a new summary provider for each call.
    Tracks::ITrailStatistics_Ptr first;
    Tracks::ITrailStatistics_Ptr second;
    ASSERT_TRUE(InvokeBySignature(flow, "1QueryInterface(Tracks::ITrailStatistics_Ptr*)",
                                  Q_ARG(Tracks::ITrailStatistics_Ptr*, &first)));
    ASSERT_TRUE(InvokeBySignature(flow, "1QueryInterface(Tracks::ITrailStatistics_Ptr*)",
                                  Q_ARG(Tracks::ITrailStatistics_Ptr*, &second)));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first, second);
    Geocaches::IGcSummaryProviderPtr summaryA;
    Geocaches::IGcSummaryProviderPtr summaryB;
    ASSERT_TRUE(InvokeBySignature(flow, "1QueryInterface(Geocaches::IGcSummaryProviderPtr*)",
                                  Q_ARG(Geocaches::IGcSummaryProviderPtr*, &summaryA)));
    ASSERT_TRUE(InvokeBySignature(flow, "1QueryInterface(Geocaches::IGcSummaryProviderPtr*)",
                                  Q_ARG(Geocaches::IGcSummaryProviderPtr*, &summaryB)));
    ASSERT_FALSE(summaryA.isNull());
    ASSERT_FALSE(summaryB.isNull());
    EXPECT_NE(summaryA, summaryB);
}

TEST_F(ToolsFlowTest, LeftScreensAreKeptOnKindZeroAndRebuiltOtherwise)
{
    struct Screen {
        const char* open;
        const char* back;
        std::function<QWidget*(ToolsFlowMngr*)> get;
    };
    const auto standIn = [](ToolsScreenKind kind) {
        return [kind](ToolsFlowMngr* flow) -> QWidget* { return flow->Screen(kind); };
    };
    const Screen screens[] = {
        {"1OnHelpClicked()", "1OnHelpBackClicked()", [](ToolsFlowMngr* flow) -> QWidget* { return flow->HelpScreen(); }},
        {"1OnOwnerInfoClicked()", "1OnOwnerInfoBackClicked()",
         [](ToolsFlowMngr* flow) -> QWidget* { return flow->OwnerInfoScreen(); }},
        {"1OnProfilesClicked()", "1OnProfilesBackClicked()", standIn(ToolsScreenKind::Profiles)},
        {"1OnScreenCaptureClicked()", "1OnScreenCaptureBackClicked()", standIn(ToolsScreenKind::ScreenCapture)},
        {"1OnTripSummaryClicked()", "1OnTripSummaryBackClicked()", standIn(ToolsScreenKind::TripSummary)},
        {"1OnGeocacheSummaryClicked()", "1OnGeocacheSummaryBackClicked()", standIn(ToolsScreenKind::GeocacheSummary)},
        {"1OnAlarmClockClicked()", "1OnAlarmClockBackClicked()", standIn(ToolsScreenKind::AlarmList)},
    };
    for (int kind : {0, 1}) {
        SetModelKind(kind);
        ToolsFlowMngr* flow = StartMain();
        ASSERT_NE(flow, nullptr);
        for (const Screen& s : screens) {
            SCOPED_TRACE(std::to_string(kind) + " " + s.open);
            ASSERT_TRUE(InvokeBySignature(flow, s.open));
            QPointer<QWidget> first = s.get(flow);
            ASSERT_NE(first, nullptr);
            EXPECT_TRUE(first->isVisible());
            EXPECT_TRUE(flow->Menu()->isHidden());
            // Context menus the alarm list may open go with it.
            ASSERT_TRUE(InvokeBySignature(flow, s.back));
            RunEvents();
            EXPECT_TRUE(flow->Menu()->isVisible());
            if (kind == 0) {
                ASSERT_NE(first, nullptr);
                EXPECT_TRUE(first->isHidden());
            } else {
                EXPECT_EQ(first, nullptr);
                EXPECT_EQ(s.get(flow), nullptr);
            }
            ASSERT_TRUE(InvokeBySignature(flow, s.open));
            EXPECT_EQ(s.get(flow) == first.data(), kind == 0);
            EXPECT_TRUE(s.get(flow)->isVisible());
            ASSERT_TRUE(InvokeBySignature(flow, s.back));
            RunEvents();
        }
        delete flow;
        RunEvents();
    }
}

TEST_F(ToolsFlowTest, GeofencingWarnsWithoutAreasOrGeofences)
{
    ToolsFlowMngr* flow = StartMain();
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(InvokeBySignature(flow, "1OnGeoFencingClicked()"));
    EXPECT_EQ(Lines("modal"), Log {"modal 'Geofencing is not available with the maps selected' 'Warning' 0x1010 600000"});
    // With an area the flow is asked for, which no factory makes: nothing changes.
    log_.clear();
    geofencing_.areas = 1;
    ASSERT_TRUE(InvokeBySignature(flow, "1OnGeoFencingClicked()"));
    EXPECT_TRUE(Lines("modal").empty());
    EXPECT_TRUE(flow->isVisible());
}

TEST_F(ToolsFlowTest, BackGoesToTheMainMenuAndClosesTheTools)
{
    auto* menu = new RecordingFlow(&log_, "MainMenuFlow");
    menu->setObjectName(QStringLiteral("Main_MainMenuFlow"));
    menu->hide();
    QPointer<ToolsFlowMngr> flow = StartMain();
    ASSERT_NE(flow, nullptr);
    QSignalSpy back(flow.data(), &UIFlowMngr::BackEvent);
    TapAt(flow->Menu()->findChild<QWidget*>(QStringLiteral("btnBack")), QPoint(10, 10));
    EXPECT_EQ(back.count(), 1);
    EXPECT_TRUE(menu->isVisible());
    RunEvents();
    EXPECT_EQ(flow, nullptr);
}

TEST_F(ToolsFlowTest, MenuEntriesReachTheirFlows)
{
    struct Case {
        const char* slot;
        const char* expected;
        bool toolsHidden;
    };
    const Case cases[] = {
        {"1OnMapsClicked()", "MapSelectionFlow started as MainMapSelFlow", true},
        {"1OnFishHuntClicked()", "FishHuntFlow started as MainFishHuntFlow", true},
        {"1OnSunMoonClicked()", "SunMoonFlow started as MainSunMoonFlow", true},
        {"1OnSelectValueUnitClicked()", "SettingsFlow started as MainSettingsFlow MainToolsFlow ProfileEditUnitsScreen",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        log_.clear();
        ToolsFlowMngr* flow = StartMain();
        ASSERT_NE(flow, nullptr);
        ASSERT_TRUE(InvokeBySignature(flow, c.slot));
        EXPECT_EQ(log_, Log {c.expected});
        EXPECT_EQ(flow->isHidden(), c.toolsHidden);
        cvnUICoreTesting::DeleteFlows(frame_);
        RunEvents();
    }
}


// Other code calls the flow by these signatures, in this method order: a renamed, misspelt or
// moved slot fails here.
TEST(ToolsFlowSignaturesTest, MethodsInTheirOrder)
{
    RegisterSignatureArgumentTypes();
    const char* expected[] = {
        "serverHangUp()", "sigSetHTMLFile(QString&,QString&)", "sigSetHTMLText(QString&,QString&)",
        "QueryInterface(Geocaches::IGcSummaryProviderPtr*)", "OnCommonSettingsChanged(int)", "OnLabelNameClicked()", "OnToolsBackClicked()", "OnSettingsClicked()",
        "OnMapsClicked()", "OnProfilesClicked()", "OnWaypointProjectionClicked()", "OnFishHuntClicked()",
        "OnSunMoonClicked()", "OnAreaCalculationClicked()", "OnAreaCalculationBack()", "OnWalkAroundClicked()",
        "OnSelectPointsClicked()", "OnSelectValueUnitClicked()", "OnStartTracking(bool)", "OnGeoFencingClicked()",
        "OnTripSummaryClicked()", "OnTripSummaryBackClicked()", "OnGeocachingGettingStartedClicked()",
        "OnGeocachingGlossaryClicked()", "OnGeocachingTypesClicked()", "OnGeocachingFAQs()", "OnAlarmClockClicked()",
        "OnAlarmClockItemSelected(int)", "OnAlarmClockBackClicked()", "OnAlarmClockContextMenu()", "OnNewTimeAlarm()",
        "OnNewSunriseAlarm()", "OnNewSunsetAlarm()", "OnAlarmClockNameClicked()", "OnAlarmClockDetailBackClicked()",
        "OnAlarmClockSaveClicked()", "OnAlarmClockDeleteItem()", "DoSaveAlarmClockData(int)",
        "OnGeocacheSummaryClicked()", "OnGeocacheSummaryBackClicked()", "OnGeocacheAwardsClicked()", "OnHelpClicked()",
        "OnHelpBackClicked()", "OnFAQsClicked()", "OnGettingStartedClicked()", "OnPlayDemoClicked()",
        "OnPlayDemoBackClicked()", "OnStopDemoClicked()", "OnDemoModeActivated()", "OnGlossaryClicked()",
        "OnScreenCaptureClicked()", "OnScreenCaptureBackClicked()", "OnScreenViewClicked()", "OnScreenViewBackClicked()",
        "OnOwnerInfoClicked()", "OnWptProjectionBackClicked()", "OnProfilesBackClicked()", "OnProfileSelected(int)",
        "OnProfileEditClicked(int)", "OnProfileEditBackClicked()", "OnProfileEditUnitsClicked()",
        "OnProfileEditUnitsBackClicked()", "OnProfileEditMapOptionsClicked()", "OnProfileEditMapOptionsBackClicked()",
        "OnProfileEditMapOptionsNavionicsClicked()", "OnProfileEditMapOptionsNavionicsBackClicked()",
        "OnProfileEditTracksClicked()", "OnProfileEditTracksBackClicked()", "OnProfileEditAlarmsClicked()",
        "OnProfileEditAlarmsBackClicked()", "OnProfileEditSensorsClicked()", "OnProfileEditSensorsBackClicked()",
        "OnTidesClicked()", "OnCurrentsClicked()", "OnOwnerInfoBackClicked()", "OnOwnerFullNameClicked()",
        "OnOwnerAddressClicked()", "OnOwnerPhoneClicked()", "OnOwnerEmailClicked()", "OnProfileNameEdit()",
        "OnResetDefaults(QList<int>,int)", "OnSelectedPOI(int)", "OnPOISelectionBack()", "OnNewWaypointAdded()",
        "ServerHangUp()", "OnWptProjectionNextClicked()", "exitFromCreateProjection()",
        "OnHiddenMenuKeySequenceDetected()", "ShowActiveProfileSettings()", "ShowSelectProfileScreen()",
        "ShowAlarmClock()", "ShowProjectWaypointScreen()", "ShowTripSummary()", "ShowScreenCapture()",
        "ShowGeocacheSummary()", "QueryInterface(IProfileSettings**)", "QueryInterface(ICommonSettings**)",
        "QueryInterface(IPOIVisibility**)", "QueryInterface(Tracks::ITrailStatistics_Ptr*)",
    };
    const QMetaObject& meta = ToolsFlowMngr::staticMetaObject;
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i)
        EXPECT_EQ(meta.method(meta.methodOffset() + i).methodSignature(), QByteArray(expected[i])) << i;
    // The screen's own slots, which its demo row and the key sequence reach.
    for (const char* slot : {"demoModeChanged()", "OnScrollValueChanged(int)", "OnItemClicked(QListWidgetItem*)",
                             "OnItemClicked(QModelIndex)"})
        EXPECT_GE(ToolsScreen::staticMetaObject.indexOfMethod(slot), 0) << slot;
}

// The awards entry: the page built from the provider goes to the awards flow, the tools flow
// hides and comes back when the awards flow closes; without a provider nothing opens.
TEST_F(ToolsFlowTest, TheAwardsEntryHandsThePageToTheAwardsFlowAndComesBack)
{
    PlainAwardsServices services;
    RegisterFlowFactory(QStringLiteral("AwardsFlow"), CreateAwardsFlow);
    ToolsFlowMngr* flow = StartMain();
    ASSERT_NE(flow, nullptr);
    flow->OnGeocacheAwardsClicked();
    RunEvents();
    EXPECT_TRUE(flow->isVisible()) << "no provider, no page";

    WriteHost("App/Kestra/Awards/.keep", "");
    WriteHost("App/Kestra/Awards.txt", "Traditional Cache: 12\r\n");
    CAwardsProvider provider(&services);
    SetAwardsProvider(&provider);
    QString body;
    QString header;
    CAwardsPageBuilder(&provider).BuildPage(body, header);
    ASSERT_FALSE(body.isEmpty());
    flow->OnGeocacheAwardsClicked();
    RunEvents();
    auto* awards = qobject_cast<AwardsFlowMngr*>(
        GetOrCreateFlow(QStringLiteral("AwardsFlow"), QStringLiteral("AwardsFlow"), false));
    ASSERT_NE(awards, nullptr);
    ASSERT_NE(awards->Screen(), nullptr);
    EXPECT_TRUE(awards->Screen()->isVisible());
    EXPECT_FALSE(flow->isVisible());
    auto* page = cvnLayoutHostTesting::Find<CvnTextArea>(awards->Screen(), "txtHtmlArea");
    ASSERT_NE(page, nullptr);
    QTextDocument expected;
    expected.setHtml(body);
    EXPECT_EQ(page->toPlainText(), expected.toPlainText());

    awards->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RunEvents();
    EXPECT_TRUE(flow->isVisible());
    SetAwardsProvider(nullptr);
}

}  // namespace
}  // namespace cvnToolsTesting
