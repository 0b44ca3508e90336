// The map flow's route links over the core's route helpers, with a route manager double behind
// the route-manager link: the active route, the start and stop events reaching a receiver, a
// route's box, and a route to an object asked for, converted and started by the manager.
#include "MapRouteLayers.h"
#include "CvnMapViewProvider.h"
#include "IRoutePreviewInfo.h"
#include "MapRouteManagerLinks.h"
#include "MapServiceLinks.h"
#include "RouteManagerHelpers.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cmath>
#include <limits>
#include <vector>

namespace {

class GotoDouble : public RouteManager::IGotoRoute {
public:
    int GetPointCount() const override { return 1; }
    int GetRouteType() const override { return RouteManager::kGotoRoute; }
    bool SaveState(int) const override { return true; }
    bool RestoreState(int) override { return true; }
    bool GetPoint(int index, PointInfo& point) const override
    {
        if (index != 0)
            return false;
        point = destination;
        return true;
    }
    int GetCurrentPointIndex() const override { return -1; }
    bool SetDestination(const PointInfo& point) override
    {
        destination = point;
        set = true;
        return true;
    }
    const PointInfo* GetDestination() const override { return set ? &destination : nullptr; }
    const RouteManager::IGotoRoute* AsGotoRoute() const override { return this; }
    bool GetBounds(RouteManager::RouteCorner& northWest, RouteManager::RouteCorner& southEast) const override
    {
        if (!hasBox)
            return false;
        northWest = box[0];
        southEast = box[1];
        return true;
    }

    PointInfo destination;
    bool set = false;
    bool hasBox = false;
    RouteManager::RouteCorner box[2];
};

// A drawing the map view was given; with asRoute it is also the route itself.
class DrawingDouble : public IMapViewRoute {
public:
    int Kind() const override { return kind; }
    bool FollowedTrack(uint32_t& trackId) const override
    {
        trackId = track;
        return track != 0;
    }
    std::vector<StorePoint> PointList() const override { return points; }

    int kind = 0;
    uint32_t track = 0;
    std::vector<StorePoint> points;
};
class DrawnRoute final : public DrawingDouble, public GotoDouble {};

// A stored route (track 0) or a route along a track, through the points given.
class PointListDouble : public RouteManager::IPointListRoute, public RouteManager::ITrackRoute {
public:
    int GetPointCount() const override { return static_cast<int>(points.size()); }
    int GetRouteType() const override { return track != 0 ? RouteManager::kTrackRoute : RouteManager::kSavedRoute; }
    bool SaveState(int) const override { return true; }
    bool RestoreState(int) override { return true; }
    bool GetPoint(int index, PointInfo& point) const override
    {
        if (index < 0 || index >= GetPointCount())
            return false;
        point = points[static_cast<size_t>(index)];
        return true;
    }
    int GetCurrentPointIndex() const override { return -1; }
    RouteManager::RoutePosition GetStartPosition() const override { return start; }
    const RouteManager::IPointListRoute* AsPointListRoute() const override { return this; }
    const RouteManager::ITrackRoute* AsTrackRoute() const override { return track != 0 ? this : nullptr; }
    UgdsManager::UgdsID_t GetRouteId() const override { return routeId; }
    bool SetCurrentPoint(int) override { return false; }
    bool NeedsConversion() const override { return false; }
    RouteManager::IRoutePtr Convert() override { return {}; }
    UgdsManager::UgdsID_t GetTrack() const override { return track; }
    bool IsBacktrack() const override { return false; }

    std::vector<PointInfo> points;
    RouteManager::RoutePosition start;
    UgdsManager::UgdsID_t routeId = 0;
    UgdsManager::UgdsID_t track = 0;
};

PointInfo At(double longitude, double latitude)
{
    PointInfo point;
    point.longitude = longitude;
    point.latitude = latitude;
    return point;
}

bool SamePoints(const std::vector<IMapViewRoute::StorePoint>& a, const std::vector<IMapViewRoute::StorePoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

class ManagerDouble : public QObject, public IRouteManagerLink {
    Q_OBJECT
public:
    int StopActiveRoute() override
    {
        if (failStop)
            return 0;
        ++stops;
        if (active) {
            active = false;
            emit sigRouteStopped(current);
        }
        return 1;
    }
    bool HasActiveRoute() override { return active; }
    RouteManager::IRoutePtrConst GetActiveRoute() override
    {
        return active ? RouteManager::IRoutePtrConst(current) : RouteManager::IRoutePtrConst();
    }
    QObject* ManagerObject() override { return this; }
    RouteManager::IGotoRoute* CreateGotoRoute() override { return new GotoDouble; }
    RouteManager::IPointListRoute* CreateP2PRoute(uint32_t trackId, bool reverse) override
    {
        askedTracks.push_back(trackId);
        (void)reverse;
        return nullptr;
    }
    bool StartRoute(const QSharedPointer<RouteManager::IRoute>& route, bool addToRecent) override
    {
        if (refuse)
            return false;
        current = route;
        started.push_back(route);
        recent.push_back(addToRecent);
        active = true;
        emit sigRouteStarted(current);
        return true;
    }

    bool active = false;
    bool refuse = false;
    bool failStop = false;
    int stops = 0;
    RouteManager::IRoutePtr current;
    std::vector<RouteManager::IRoutePtr> started;
    std::vector<bool> recent;
    std::vector<uint32_t> askedTracks;

signals:
    void sigRouteStarted(RouteManager::IRoutePtrConst route);
    void sigRouteStopped(RouteManager::IRoutePtrConst route);
};

class RouteReceiver : public QObject {
    Q_OBJECT
public slots:
    void OnStarted(RouteManager::IRoutePtrConst route) { startedRoutes.push_back(route); }
    void OnStopped(RouteManager::IRoutePtrConst route) { stoppedRoutes.push_back(route); }

public:
    std::vector<RouteManager::IRoutePtrConst> startedRoutes;
    std::vector<RouteManager::IRoutePtrConst> stoppedRoutes;
};

class MapRouteManagerLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRouteManagerLink(&manager);
        RouteManager::SetModalQuestion([this](const QString&, const QString&, unsigned int, int) {
            ++questions;
            return accept;
        });
        links.Install();
    }
    void TearDown() override
    {
        links.Uninstall();
        RouteManager::SetModalQuestion(nullptr);
        SetRouteManagerLink(nullptr);
    }

    ManagerDouble manager;
    MapRouteManagerLinks links;
    int questions = 0;
    bool accept = false;
};

TEST_F(MapRouteManagerLinksTest, InstalledAndTakenBackOnlyWhileTheirs)
{
    EXPECT_EQ(GetMapRouteLink(), &links);
    EXPECT_EQ(GetObjectRouteLink(), &links);
    {
        MapRouteManagerLinks other;
        other.Install();
        links.Uninstall();
        // Another owner's links stay.
        EXPECT_EQ(GetMapRouteLink(), &other);
        EXPECT_EQ(GetObjectRouteLink(), &other);
    }
    EXPECT_EQ(GetMapRouteLink(), nullptr);
    EXPECT_EQ(GetObjectRouteLink(), nullptr);
}

// Start through the link: the manager takes the route, a receiver hears of it, the link answers
// active; stopping through the link ends it and the receiver hears that too.
TEST_F(MapRouteManagerLinksTest, StartAndStopReachTheManagerAndTheReceiver)
{
    RouteReceiver receiver;
    ASSERT_TRUE(links.ConnectRouteStarted(&receiver, SLOT(OnStarted(RouteManager::IRoutePtrConst))));
    ASSERT_TRUE(links.ConnectRouteStopped(&receiver, SLOT(OnStopped(RouteManager::IRoutePtrConst))));
    EXPECT_FALSE(links.ConnectRouteStarted(nullptr, SLOT(OnStarted(RouteManager::IRoutePtrConst))));
    EXPECT_FALSE(links.HasActiveRoute());

    auto drawing = std::make_shared<DrawingDouble>();
    drawing->points = {StorePointOf(8.0, 46.0), StorePointOf(8.5, 47.25)};
    ASSERT_TRUE(links.ConfirmCancelRoute());
    EXPECT_EQ(questions, 0);
    ASSERT_TRUE(links.StartRouteToObject(drawing));
    ASSERT_EQ(manager.started.size(), 1u);
    EXPECT_TRUE(manager.recent[0]);
    EXPECT_TRUE(links.HasActiveRoute());
    ASSERT_EQ(receiver.startedRoutes.size(), 1u);
    EXPECT_EQ(receiver.startedRoutes[0], manager.started[0]);
    // A go-to to the drawing's last point.
    PointInfo destination;
    ASSERT_TRUE(manager.started[0]->GetPoint(0, destination));
    EXPECT_NEAR(destination.longitude, 8.5, 1e-4);
    EXPECT_NEAR(destination.latitude, 47.25, 1e-4);

    links.StopRoute();
    EXPECT_FALSE(links.HasActiveRoute());
    ASSERT_EQ(receiver.stoppedRoutes.size(), 1u);
    EXPECT_EQ(receiver.stoppedRoutes[0], manager.started[0]);

    // Without the manager nothing is active and nothing connects.
    SetRouteManagerLink(nullptr);
    EXPECT_FALSE(links.HasActiveRoute());
    EXPECT_FALSE(links.ConnectRouteStarted(&receiver, SLOT(OnStarted(RouteManager::IRoutePtrConst))));
    EXPECT_FALSE(links.StartRouteToObject(drawing));
}

// Replacing a running route: the question is the flow's (once, and only while a route runs);
// the start itself does not ask again, stops the old route first and fails when it cannot.
TEST_F(MapRouteManagerLinksTest, ReplacingARunningRouteAsksOnceAndStopsItFirst)
{
    auto first = std::make_shared<DrawingDouble>();
    first->points = {StorePointOf(9.0, 45.0)};
    ASSERT_TRUE(links.StartRouteToObject(first));
    ASSERT_TRUE(links.HasActiveRoute());

    accept = false;
    EXPECT_FALSE(links.ConfirmCancelRoute());
    accept = true;
    EXPECT_TRUE(links.ConfirmCancelRoute());
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(manager.stops, 0);

    RouteReceiver receiver;
    ASSERT_TRUE(links.ConnectRouteStarted(&receiver, SLOT(OnStarted(RouteManager::IRoutePtrConst))));
    ASSERT_TRUE(links.ConnectRouteStopped(&receiver, SLOT(OnStopped(RouteManager::IRoutePtrConst))));
    EXPECT_TRUE(links.StartRouteToObject(first));
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(manager.stops, 1);
    ASSERT_EQ(manager.started.size(), 2u);
    ASSERT_EQ(receiver.stoppedRoutes.size(), 1u);
    EXPECT_EQ(receiver.stoppedRoutes[0], manager.started[0]);
    EXPECT_EQ(receiver.startedRoutes.size(), 1u);

    // A route that cannot be stopped keeps guiding; the manager refusing the start is no success.
    manager.failStop = true;
    EXPECT_FALSE(links.StartRouteToObject(first));
    EXPECT_EQ(manager.started.size(), 2u);
    manager.failStop = false;
    manager.refuse = true;
    EXPECT_FALSE(links.StartRouteToObject(first));
    EXPECT_EQ(questions, 2);
}

// The drawings the link cannot or can start: a drawing that is itself a route starts as it is
// and outlives the start; a track drawing asks for a route along that track.
TEST_F(MapRouteManagerLinksTest, DrawingsBecomeRoutesOrAreRefused)
{
    EXPECT_FALSE(links.StartRouteToObject(nullptr));
    auto empty = std::make_shared<DrawingDouble>();
    EXPECT_FALSE(links.StartRouteToObject(empty));
    auto throughPoints = std::make_shared<DrawingDouble>();
    throughPoints->kind = 1;
    throughPoints->points = {StorePointOf(9.0, 45.0)};
    EXPECT_FALSE(links.StartRouteToObject(throughPoints));
    auto alongTrack = std::make_shared<DrawingDouble>();
    alongTrack->kind = 2;
    alongTrack->track = 0x53;
    EXPECT_FALSE(links.StartRouteToObject(alongTrack));
    EXPECT_EQ(manager.askedTracks, std::vector<uint32_t>{0x53});
    EXPECT_TRUE(manager.started.empty());

    std::weak_ptr<DrawnRoute> watch;
    {
        auto drawn = std::make_shared<DrawnRoute>();
        watch = drawn;
        ASSERT_TRUE(links.StartRouteToObject(drawn));
    }
    ASSERT_EQ(manager.started.size(), 1u);
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(manager.started[0].data(), static_cast<RouteManager::IRoute*>(watch.lock().get()));
    manager.started.clear();
    manager.current.reset();
    EXPECT_TRUE(watch.expired());
}

// What the map view draws of the manager's routes: kinds, points in store units, ends, the
// followed track and the stored data; a null route is the active one.
TEST_F(MapRouteManagerLinksTest, DrawingsShowTheManagersRoutes)
{
    EXPECT_EQ(links.DrawingOf({}), nullptr);  // nothing active

    auto* goTo = new GotoDouble;
    goTo->SetDestination(At(8.5, 47.25));
    const RouteManager::IRoutePtr goToRoute(goTo);
    ASSERT_TRUE(manager.StartRoute(goToRoute, false));
    const std::shared_ptr<IMapViewRoute> active = links.DrawingOf({});
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Kind(), 0);
    EXPECT_TRUE(SamePoints(active->PointList(), {StorePointOf(8.5, 47.25)}));
    uint32_t track = 0;
    EXPECT_FALSE(active->FollowedTrack(track));
    const IMapRouteLayerSource* source = RouteLayerSourceOf(active);
    ASSERT_NE(source, nullptr);
    double longitude = 0.0;
    double latitude = 0.0;
    EXPECT_TRUE(source->Destination(longitude, latitude));
    EXPECT_DOUBLE_EQ(longitude, 8.5);
    EXPECT_DOUBLE_EQ(latitude, 47.25);
    EXPECT_FALSE(source->StartPosition(longitude, latitude));  // not started from anywhere yet
    uint32_t storeId = 7;
    bool inMemory = false;
    EXPECT_FALSE(source->SavedData(storeId, inMemory));

    struct Case {
        const char* what;
        UgdsManager::UgdsID_t routeId;
        UgdsManager::UgdsID_t track;
        int kind;
        bool inMemory;
    };
    const Case cases[] = {
        {"stored route", 42, 0, RouteManager::kSavedRoute, false},
        {"route not stored yet", 0, 0, RouteManager::kSavedRoute, true},
        {"along a track", 24, 0x53, RouteManager::kTrackRoute, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* list = new PointListDouble;
        list->points = {At(-179.5, 10.0), At(179.5, -10.0)};
        list->start = {1.0, 2.0, 3.0};
        list->routeId = c.routeId;
        list->track = c.track;
        const RouteManager::IRoutePtrConst route(list);
        const std::shared_ptr<IMapViewRoute> drawing = links.DrawingOf(route);
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->Kind(), c.kind);
        EXPECT_TRUE(SamePoints(drawing->PointList(), {StorePointOf(-179.5, 10.0), StorePointOf(179.5, -10.0)}));
        EXPECT_EQ(drawing->FollowedTrack(track), c.track != 0);
        if (c.track != 0) {
            EXPECT_EQ(track, c.track);
        }
        const IMapRouteLayerSource* listSource = RouteLayerSourceOf(drawing);
        ASSERT_NE(listSource, nullptr);
        EXPECT_FALSE(listSource->Destination(longitude, latitude));
        EXPECT_TRUE(listSource->StartPosition(longitude, latitude));
        EXPECT_DOUBLE_EQ(longitude, 1.0);
        EXPECT_DOUBLE_EQ(latitude, 2.0);
        ASSERT_TRUE(listSource->SavedData(storeId, inMemory));
        EXPECT_EQ(inMemory, c.inMemory);
        if (!c.inMemory) {
            EXPECT_EQ(storeId, c.routeId);
        }
    }

    // A drawing of a route starts that route itself, the running one stopped first.
    auto* stored = new PointListDouble;
    stored->points = {At(9.0, 45.0)};
    stored->routeId = 5;
    const RouteManager::IRoutePtr storedRoute(stored);
    ASSERT_TRUE(links.StartRouteToObject(links.DrawingOf(storedRoute)));
    EXPECT_EQ(manager.stops, 1);
    ASSERT_EQ(manager.started.size(), 2u);
    EXPECT_EQ(manager.started[1], storedRoute);
}

TEST_F(MapRouteManagerLinksTest, RouteBoxAndTheNoneAnswers)
{
    struct Case {
        const char* name;
        bool hasBox;
        RouteManager::RouteCorner northWest;
        RouteManager::RouteCorner southEast;
        bool answers;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"box", true, {8.0, 47.5}, {8.5, 47.0}, true},
        {"no box", false, {}, {}, false},
        {"south above north", true, {8.0, 47.0}, {8.5, 47.5}, false},
        {"not a number", true, {nan, 47.5}, {8.5, 47.0}, false},
        {"beyond the pole", true, {8.0, 95.0}, {8.5, 47.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* route = new GotoDouble;
        route->hasBox = c.hasBox;
        route->box[0] = c.northWest;
        route->box[1] = c.southEast;
        const RouteManager::IRoutePtrConst shared(route);
        TMapRect rect;
        rect.west = -1.0;
        EXPECT_EQ(links.RouteBounds(shared, rect), c.answers);
        if (c.answers) {
            EXPECT_DOUBLE_EQ(rect.west, 8.0);
            EXPECT_DOUBLE_EQ(rect.lat1, 47.5);
            EXPECT_DOUBLE_EQ(rect.east, 8.5);
            EXPECT_DOUBLE_EQ(rect.lat2, 47.0);
        } else {
            EXPECT_DOUBLE_EQ(rect.west, -1.0);
        }
    }
    TMapRect rect;
    EXPECT_FALSE(links.RouteBounds({}, rect));
    // No active route to draw, and a manager without a preview provider.
    EXPECT_EQ(links.DrawingOf({}), nullptr);
    EXPECT_EQ(links.MakeRoutePreview(), nullptr);
}

}  // namespace

#include "MapRouteManagerLinksTest.moc"
