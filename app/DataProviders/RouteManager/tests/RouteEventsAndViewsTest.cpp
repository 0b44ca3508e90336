// The route event controller's questions and answers over the real route manager, and the
// route view providers' texts, point actions and preview results.
#include "CCurrentPositionProvider.h"
#include "CPositionInfo.h"
#include "FakeUnitFormatter.h"
#include "MapServiceLinks.h"
#include "RouteCalculationDoubles.h"
#include "RouteEventController.h"
#include "RouteManagerFixture.h"
#include "RouteViewProviders.h"
#include "cvnCRouteCalculationManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace routetest;
using RouteManager::IRoutePtr;
using RouteManager::IRoutePtrConst;

namespace {

constexpr uint32_t kRoutingMethodId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ROUTING_METHOD);

class RouteEventsTest : public RouteManagerTest {
protected:
    void SetUp() override
    {
        RouteManagerTest::SetUp();
        ASSERT_TRUE(manager->Init());
        controller.SetRouteManager(manager.get());
    }
    void StartGoTo()
    {
        ASSERT_TRUE(manager->StartRoute(GotoRoute(47.5, 8.75), false));
        ASSERT_TRUE(manager->HasActiveRoute());
    }

    MessageBoxRecorder boxes;
    CRouteEventController controller;
};

TEST_F(RouteEventsTest, TripEndTextsByFlagAndMethod)
{
    const struct Case {
        int method;
        bool onRoad;
        const char* text;
        const char* title;
        unsigned short buttons;
        unsigned int timeout;
        bool answered;
    } cases[] = {
        {3, true, "You Have Arrived", "Arrival", 16400, 10000, false},
        {1, false, "Pedestrian navigation has ended.<br>Continue point-to-point?", "Transition Point", 8204, 0, true},
        {2, false, "Bike navigation has ended.<br>Continue point-to-point?", "Transition Point", 8204, 0, true},
        {3, false, "Vehicle navigation has ended.<br>Continue point-to-point?", "Transition Point", 8204, 0, true},
        {0, false, "Vehicle navigation has ended.<br>Continue point-to-point?", "Transition Point", 8204, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        boxes.requests.clear();
        controller.OnVehicalTripCompleted(c.method, c.onRoad);
        ASSERT_EQ(boxes.requests.size(), 1u);
        const RouteManager::MessageBoxRequest& r = boxes.requests[0];
        EXPECT_EQ(r.text, QString::fromUtf8(c.text));
        EXPECT_EQ(r.title, QString::fromUtf8(c.title));
        EXPECT_EQ(r.buttons, c.buttons);
        EXPECT_EQ(r.timeoutMs, c.timeout);
        EXPECT_EQ(r.receiver.data() == &controller, c.answered);
    }
}

// Arrival stops at once; the transition question's 4 switches off road with the route kept
// running, any other answer (a close reports 2) stops it.
TEST_F(RouteEventsTest, AnswersStopTheRouteOrSwitchOffRoad)
{
    StartGoTo();
    controller.OnVehicalTripCompleted(3, true);
    EXPECT_FALSE(manager->HasActiveRoute());

    for (const int answer : {8, 2, 1}) {
        StartGoTo();
        controller.OnVehicalTripCompleted(3, false);
        EXPECT_TRUE(manager->HasActiveRoute());
        boxes.Answer(answer);
        EXPECT_FALSE(manager->HasActiveRoute()) << answer;
    }

    StartGoTo();
    ASSERT_EQ(store->SetValue(kRoutingMethodId, cvnCSettingValue(int32_t{3})), 0);
    controller.OnVehicalTripCompleted(3, false);
    boxes.Answer(4);
    EXPECT_TRUE(manager->HasActiveRoute());
    EXPECT_TRUE(settingstest::ProcessUntil([this] { return store->GetValue(kRoutingMethodId).GetInt() == 0; }));
    EXPECT_TRUE(manager->HasActiveRoute());
}

TEST_F(RouteEventsTest, ShortDistanceQuestionAndItsAnswers)
{
    cvnCRouteCalculationManager* calc = manager->GetCalculationManager();
    ScriptedService service;
    ServiceInstallation installation(&service);
    calc->OnRoutingMethodChanged(3);
    controller.OnShortDistance(120);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, QStringLiteral("You are within 1000ft of your destination. Would you like to "
                                                     "switch to point to point routing? "));
    EXPECT_EQ(boxes.requests[0].buttons, 8204);
    boxes.Answer(8);
    EXPECT_EQ(calc->RoutingMethod(), 3);
    boxes.Answer(4);
    EXPECT_EQ(calc->RoutingMethod(), 0);

    // The manager's notice reaches the controller once, however often it is given.
    boxes.requests.clear();
    controller.SetRouteManager(manager.get());
    controller.SetRouteManager(nullptr);
    EXPECT_EQ(controller.RouteManagerObject(), manager.get());
    emit manager->sigShortDistance(100);
    EXPECT_EQ(boxes.requests.size(), 1u);

    CRouteEventController unconnected;
    unconnected.SetRouteManager(nullptr);
    EXPECT_EQ(unconnected.RouteManagerObject(), nullptr);
    unconnected.OnHandleShortDistance(4);   // nothing to switch
}

// ---------------------------------------------------------------------------------------------

class RouteViewsTest : public RouteManagerTest {
protected:
    void SetUp() override
    {
        RouteManagerTest::SetUp();
        ASSERT_TRUE(manager->Init());
    }
    static IRoutePtr Listed(int type, int points, int index)
    {
        std::vector<PointInfo> list;
        for (int i = 0; i < points; ++i)
            list.push_back(Point(47.3 + 0.01 * i, 8.6, i + 1 == points ? "Summit" : "P", "the top"));
        auto* route = new ListRoute(type, list, index);
        route->length = 12345.0;
        route->elevationChange = 120.0;
        return IRoutePtr(route);
    }

    FakeUnitFormatter formatter;
};

// A receiver of the preview's texts.
class TextSink : public QObject {
    Q_OBJECT
public:
    QStringList texts;
public slots:
    void Take(QString text) { texts << text; }
};

TEST_F(RouteViewsTest, PreviewTextsOfASavedAndAGoToRoute)
{
    CRoutePreviewProvider preview(manager.get());
    TextSink distance;
    TextSink info;
    TextSink name;
    ASSERT_TRUE(preview.ConnectDistance(&distance, SLOT(Take(QString))));
    ASSERT_TRUE(preview.ConnectAddInfo(&info, SLOT(Take(QString))));
    ASSERT_TRUE(preview.ConnectName(&name, SLOT(Take(QString))));
    // Without a route: connected, with empty texts.
    EXPECT_EQ(name.texts, QStringList{QString()});
    EXPECT_EQ(distance.texts, QStringList{QString()});

    preview.SetRoute(Listed(RouteManager::kSavedRoute, 3, 0));
    EXPECT_EQ(preview.DistanceText(), QStringLiteral("12345 m"));
    // The elevation change as a value with its decimals, not rounded to whole units.
    EXPECT_EQ(preview.AddInfoText(), QStringLiteral("120 me"));
    EXPECT_EQ(preview.NameText(), QStringLiteral("Summit"));
    EXPECT_EQ(preview.DescriptionText(), QStringLiteral("the top"));
    EXPECT_EQ(distance.texts.last(), QStringLiteral("12345 m"));
    EXPECT_EQ(name.texts.last(), QStringLiteral("Summit"));
    EXPECT_EQ(manager->GetCalculationManager()->PreviewRoute(), preview.Route());
    EXPECT_FALSE(preview.ConnectName(nullptr, SLOT(Take(QString))));

    // A go-to route: the destination's position texts against here, not a route length.
    const IRoutePtr goTo = GotoRoute(47.5, 8.75);
    preview.SetRoute(goTo);
    PointInfo destination;
    ASSERT_TRUE(goTo->GetPoint(0, destination));
    GeoPosition at;
    at.latitude = destination.latitude;
    at.longitude = destination.longitude;
    at.altitude = preview.Info().GetPointElevation(destination);
    CCurrentPositionProvider here;
    UserDataObjects::CPositionInfo expected(at, &here);
    EXPECT_EQ(preview.DistanceText(), expected.GetDistanceText());
    EXPECT_EQ(preview.AddInfoText(), expected.GetAltitudeDifferenceText());
    EXPECT_EQ(preview.NameText(), QStringLiteral("Hut"));
}

TEST_F(RouteViewsTest, AFinalPreviewResultShowsTravelTimeAndDistance)
{
    ScriptedService service;
    ServiceInstallation installation(&service);
    manager->GetCalculationManager()->OnRoutingMethodChanged(3);
    CRoutePreviewProvider preview(manager.get());
    TextSink info;
    TextSink distance;
    preview.SetRoute(Listed(RouteManager::kSavedRoute, 3, 0));
    ASSERT_TRUE(preview.ConnectAddInfo(&info, SLOT(Take(QString))));
    ASSERT_TRUE(preview.ConnectDistance(&distance, SLOT(Take(QString))));
    EXPECT_EQ(preview.AddInfoText(), QStringLiteral("120 me"));
    service.Answer(RouteCalculation::Outcome::kPreview, 2, 0, 2500.0);
    EXPECT_EQ(preview.AddInfoText(), QStringLiteral("754s"));
    EXPECT_EQ(preview.DistanceText(), QStringLiteral("2500 m"));
    EXPECT_EQ(info.texts.last(), QStringLiteral("754s"));
    EXPECT_EQ(distance.texts.last(), QStringLiteral("2500 m"));
}

TEST_F(RouteViewsTest, NextAndPreviousPointByRouteTypeAndIndex)
{
    const struct Case {
        const char* name;
        IRoutePtr route;
        bool next;
        bool previous;
        bool steps;   // the route's own answer to a step forward
    } cases[] = {
        {"saved, first", Listed(RouteManager::kSavedRoute, 3, 0), true, false, true},
        {"saved, middle", Listed(RouteManager::kSavedRoute, 3, 1), true, true, true},
        {"saved, last", Listed(RouteManager::kSavedRoute, 3, 2), false, true, false},
        {"saved, one point", Listed(RouteManager::kSavedRoute, 1, 0), false, false, false},
        {"saved, before the first", Listed(RouteManager::kSavedRoute, 3, -1), false, false, true},
        {"track, first", Listed(RouteManager::kTrackRoute, 3, 0), false, false, false},
        {"track, middle", Listed(RouteManager::kTrackRoute, 3, 1), false, false, false},
        {"go-to", GotoRoute(47.5, 8.75), false, false, false},
        {"none", IRoutePtr(), false, false, false},
    };
    CRouteViewProviderBase provider;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        provider.SetRoute(c.route);
        EXPECT_EQ(provider.HasNextPoint(), c.next);
        EXPECT_EQ(provider.HasPreviousPoint(), c.previous);
        EXPECT_EQ(provider.NextPoint(), c.steps);
    }
    provider.SetRoute(Listed(RouteManager::kSavedRoute, 3, 2));
    EXPECT_TRUE(provider.PreviousPoint());
    EXPECT_EQ(provider.Route()->GetCurrentPointIndex(), 1);
}

TEST_F(RouteViewsTest, TheActiveRouteProviderFollowsTheManager)
{
    CActiveRouteViewProvider active(manager.get());
    EXPECT_TRUE(active.Route().isNull());
    EXPECT_EQ(CRouteInfo::GetTimeOnActiveRoute(), 0);
    ASSERT_TRUE(manager->StartRoute(GotoRoute(47.5, 8.75), false));
    EXPECT_EQ(active.Route(), manager->GetActiveRoute());
    EXPECT_GE(CRouteInfo::GetTimeOnActiveRoute(), 0);
    CActiveRouteViewProvider later(manager.get());
    EXPECT_EQ(later.Route(), manager->GetActiveRoute());
    ASSERT_TRUE(manager->StopActiveRoute());
    EXPECT_TRUE(active.Route().isNull());
    EXPECT_EQ(CRouteInfo::GetTimeOnActiveRoute(), 0);
}

// The manager's link hands out preview providers for the map: one previews, reports and starts
// its route, a running route stopped first; a provider of another kind is left alone.
TEST_F(RouteViewsTest, TheLinksPreviewProvidersPreviewAndStartTheirRoute)
{
    IRouteManagerLink* link = GetRouteManagerLink();
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->GetActiveRoute().isNull());
    std::unique_ptr<IRoutePreviewInfo> preview = link->MakeRoutePreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(link->PreviewedRoute(*preview).isNull());
    EXPECT_FALSE(link->StartPreviewedRoute(*preview));

    const IRoutePtr running = GotoRoute(47.0, 8.0);
    ASSERT_TRUE(manager->StartRoute(running, false));
    EXPECT_EQ(link->GetActiveRoute(), running);
    const IRoutePtr previewed = GotoRoute(47.5, 8.75);
    link->SetPreviewRoute(*preview, previewed);
    EXPECT_EQ(link->PreviewedRoute(*preview), previewed);
    EXPECT_EQ(manager->GetCalculationManager()->PreviewRoute(), previewed);
    ASSERT_TRUE(link->StartPreviewedRoute(*preview));
    EXPECT_EQ(link->GetActiveRoute(), previewed);

    class OtherPreview : public IRoutePreviewInfo {
    public:
        bool ConnectDistance(QObject*, const char*) override { return false; }
        bool ConnectAddInfo(QObject*, const char*) override { return false; }
        bool ConnectDescription(QObject*, const char*) override { return false; }
        bool ConnectName(QObject*, const char*) override { return false; }
        bool ConnectDestIcon(QObject*, const char*, int, int) override { return false; }
    } other;
    link->SetPreviewRoute(other, running);
    EXPECT_TRUE(link->PreviewedRoute(other).isNull());
    EXPECT_FALSE(link->StartPreviewedRoute(other));
    EXPECT_EQ(link->GetActiveRoute(), previewed);
    ASSERT_TRUE(manager->StopActiveRoute());
}

// Elevation change: a saved route's own by GPS; a go-to route's destination against its start.
TEST_F(RouteViewsTest, ElevationChangeBySourceAndRouteKind)
{
    CRouteInfo none({}, nullptr);
    EXPECT_EQ(none.GetElevationChange(), 0.0);
    RouteManager::RouteCorner a;
    RouteManager::RouteCorner b;
    EXPECT_FALSE(none.GetBounds(a, b));
    EXPECT_FALSE(none.GetPointObject(0));

    CRouteInfo saved(Listed(RouteManager::kSavedRoute, 3, 0), nullptr);
    EXPECT_EQ(saved.GetElevationChange(), 120.0);

    auto* made = new CGotoRoute;
    PointInfo high = Point(47.5, 8.75, "Hut");
    high.altitude = 500.0;
    made->SetDestination(high);
    const IRoutePtr goTo(made);
    ASSERT_TRUE(goTo->GetGuidance()->Start());   // takes the start position at 410 m
    CRouteInfo info(goTo, nullptr);
    EXPECT_DOUBLE_EQ(info.GetElevationChange(), 90.0);
    goTo->GetGuidance()->Stop();

    PointInfo waypoint = Point(47.5, 8.75);
    waypoint.objectType = 0;
    waypoint.altitude = 321.0;
    EXPECT_EQ(info.GetPointElevation(waypoint), 321.0);
}

}  // namespace

#include "RouteEventsAndViewsTest.moc"
