// The map's track and menu links over a real store in the test's device root: the active track
// saved from the map as a new stored track and found again, a track read through the map that
// outlives the provider it came from, a stored track's details opened from the map, the quick
// waypoint, nothing through a closed store, the
// menu's questions without a route, the menu's route points by the route's kind, the quick
// information's routes through the route manager, and the installations that take back only
// their own links.
#include "CRouteManager.h"
#include "LinearMapView.h"
#include "MapObjectStoreLinks.h"
#include "MapRouteLayers.h"
#include "MapRouteManagerLinks.h"
#include "MapServiceLinks.h"
#include "MapTrackStoreLinks.h"
#include "ProductConfig.h"
#include "TrackDetailPages.h"
#include "TrackDetailsFlowMngr.h"
#include "TrackInterfaces.h"
#include "UdoFramework.h"
#include "UgdsApi.h"
#include "UgdsManagerFixture.h"
#include "UgdsSymbolFile.h"
#include "UnitFormatter.h"
#include "WaypointInterfaces.h"
#include "cvnMainFrameRoot.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using UgdsManagerTesting::ManagerTest;
using UserDataObjects::UgdsManager;

TrackPoint PointAt(double latitude, double longitude, uint32_t time)
{
    TrackPoint p;
    UgdsStorePoint_t units;
    p.lat = UgdsApi::LatToStoreUnits(units, latitude);
    p.lon = UgdsApi::LonToStoreUnits(units, longitude);
    p.time = time;
    p.flags = 100 << 8;
    return p;
}

QString NameOf(const Tracks::ITrack_Ptr& track)
{
    QString name;
    if (auto* info = dynamic_cast<Tracks::ITrackInfo*>(track.data()))
        info->GetName(name);
    return name;
}

class MapTrackStoreLinksTest : public ManagerTest {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        ManagerTest::SetUp();
        std::vector<UgdsManagerTesting::SymbolRow> waypoints{{"Waypoint", "Waypoint", "", 9}};
        std::vector<UgdsManagerTesting::SymbolRow> lines{{"ACTIVE TRACK LINE", "Line", "", 4}};
        WriteHost("HDD/APP/usr_symbols.bin", UgdsManagerTesting::SymbolFile({waypoints, lines}));
    }
    void TearDown() override
    {
        UgdsManager::SetInstance(nullptr);
        UserDataObjects::SetUdoServices({});
        ManagerTest::TearDown();
    }

    UgdsManager& Open()
    {
        manager_ = std::make_unique<UgdsManager>(Services());
        UgdsManager::SetInstance(manager_.get());
        EXPECT_TRUE(manager_->Init(nullptr)) << manager_->GetLastError();
        UserDataObjects::UdoServices objects;
        objects.ugds = [this] { return manager_.get(); };
        objects.formatter = [this] { return &formatter_; };
        objects.currentPosition = [](UserDataObjects::UdoPosition& p) {
            p = {7.25, 46.5, 480.0};
            return true;
        };
        objects.readTextSetting = [this](uint32_t id) -> std::optional<QString> {
            const auto it = textSettings_.find(id);
            return it == textSettings_.end() ? std::nullopt : std::optional<QString>(it->second);
        };
        objects.writeTextSetting = [this](uint32_t id, const QString& text, bool) {
            textSettings_[id] = text;
            return true;
        };
        UserDataObjects::SetUdoServices(objects);
        return *manager_;
    }

    UgdsApi& Store() { return *manager_->Store(); }
    int Count(UGDS_Object_e kind) { return Store().GetCount(kind); }

    void AddActivePoints(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(Store().TRK_AddActivePoint(PointAt(46.5 + i * 0.001, 7.25, time_ += 60)), 1);
    }

    std::map<uint32_t, QString> textSettings_;
    UnitFormatter formatter_;
    uint32_t time_ = 1000;
};

TEST_F(MapTrackStoreLinksTest, AClosedStoreGivesTheMapNoTrackNoSaveAndNoWaypoint)
{
    ProgramMapUserDataLink store;
    ProgramMapTrackLink tracks;
    ProgramMapMenuLink menu;
    EXPECT_EQ(store.CreateTracksDataProvider(), nullptr);
    EXPECT_FALSE(tracks.ActiveTrackHasPoints());
    EXPECT_FALSE(tracks.SaveTrack({}));
    EXPECT_EQ(tracks.CreateWaypoint(46.5, 7.25, 480.0), nullptr);
    EXPECT_FALSE(menu.ObjectExists(0x17));
    // Without a route manager the menu has no route to read, move along or leave.
    double box[4] = {1.0, 2.0, 3.0, 4.0};
    EXPECT_EQ(menu.ActiveRoute(), nullptr);
    EXPECT_FALSE(menu.ActiveRouteBounds(box));
    EXPECT_EQ(box[0], 1.0) << "the box is left as it was";
    EXPECT_EQ(menu.RouteState(), 0);
    EXPECT_FALSE(menu.CurrentRouteRefusesBacktrack());
    EXPECT_EQ(menu.CreateBacktrackRoute(), nullptr);
    menu.GotoNextPoint();
    menu.GotoPrevPoint();
}

TEST_F(MapTrackStoreLinksTest, TheActiveTrackSavedFromTheMapIsANewStoredTrackFoundAgain)
{
    textSettings_[Tracks::kTrackNamePrefix] = QStringLiteral("Walk");
    Open();
    ASSERT_NO_FATAL_FAILURE(AddActivePoints(4));
    ProgramMapUserDataLink store;
    ProgramMapTrackLink tracks;
    ASSERT_TRUE(tracks.ActiveTrackHasPoints());
    const MapTracks::ITracksDataProvider_Ptr data = store.CreateTracksDataProvider();
    ASSERT_NE(data, nullptr);
    const Tracks::ITrack_Ptr active = data->GetTrack(UgdsIds::kActiveTrack);
    ASSERT_TRUE(active);
    EXPECT_TRUE(data->IsActiveTrack(active));
    // Before any save of it, the active track made no stored track.
    EXPECT_FALSE(tracks.FindStoredTrack(data, active));
    const int before = Count(UGDS_Object_e::Track);

    tracks.PrepareSave(active, false);
    const QString name = tracks.TrackName(active);
    ASSERT_TRUE(tracks.SaveTrack(active));

    EXPECT_EQ(Count(UGDS_Object_e::Track), before + 1);
    const Tracks::ITrack_Ptr stored = tracks.FindStoredTrack(data, active);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(data->IsActiveTrack(stored));
    const UserDataObjects::UdoID_t id = tracks.TrackId(stored);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, UgdsIds::kActiveTrack);
    EXPECT_EQ(manager_->GetTrackPointCount(id), 4);
    // Saved under the store's next name of the track prefix; the map showed the active track's.
    EXPECT_TRUE(NameOf(stored).startsWith(QStringLiteral("Walk"))) << NameOf(stored).toStdString();
    EXPECT_FALSE(name.isEmpty());
    // Another read of the active track was not what was saved: it finds nothing.
    EXPECT_FALSE(tracks.FindStoredTrack(data, data->GetTrack(UgdsIds::kActiveTrack)));
    // A stored track, once more through the map, is found as itself.
    const Tracks::ITrack_Ptr again = tracks.FindStoredTrack(data, stored);
    ASSERT_TRUE(again);
    EXPECT_EQ(tracks.TrackId(again), id);
}

TEST_F(MapTrackStoreLinksTest, ATrackReadThroughTheMapOutlivesTheProviderItCameFrom)
{
    textSettings_[Tracks::kTrackNamePrefix] = QStringLiteral("Loop");
    Open();
    ASSERT_NO_FATAL_FAILURE(AddActivePoints(3));
    ProgramMapUserDataLink store;
    ProgramMapTrackLink tracks;
    Tracks::ITrack_Ptr active;
    {
        MapTracks::ITracksDataProvider_Ptr data = store.CreateTracksDataProvider();
        ASSERT_NE(data, nullptr);
        active = data->GetTrack(UgdsIds::kActiveTrack);
    }
    ASSERT_TRUE(active);
    // The track reads through the store provider it came from, which it still holds: leaving
    // the recording asks that provider.
    tracks.PrepareSave(active, false);
    EXPECT_FALSE(NameOf(active).isEmpty());
    EXPECT_EQ(tracks.TrackId(active), UgdsIds::kActiveTrack);
}

// The map opens a stored track's details (its pop-up, the nearby list) through its own view of
// the tracks: the details flow takes the store's track from the map's call.
// The map's quick information on a saved track: its name, length and symbol come from the
// track's stored header through the installed user-data half.
TEST_F(MapTrackStoreLinksTest, TheQuickInformationReadsASavedTracksHeaderThroughTheInstalledHalf)
{
    textSettings_[Tracks::kTrackNamePrefix] = QStringLiteral("Ridge");
    Open();
    ASSERT_NO_FATAL_FAILURE(AddActivePoints(3));
    ProgramMapTrackLink tracks;
    MapObjectStoreLinks links;
    links.Install();
    ASSERT_NE(GetMapQuickInfoUserData(), nullptr);
    UserDataObjects::UdoID_t id = 0;
    {
        const MapTracks::ITracksDataProvider_Ptr data = GetMapUserDataLink()->CreateTracksDataProvider();
        ASSERT_NE(data, nullptr);
        const Tracks::ITrack_Ptr active = data->GetTrack(UgdsIds::kActiveTrack);
        ASSERT_TRUE(tracks.SaveTrack(active));
        id = tracks.TrackId(tracks.FindStoredTrack(data, active));
    }
    ASSERT_NE(id, 0u);

    // As the program's quick information reads the store.
    InstalledQuickInfoUserData userData;
    UgdsQuickInfoStore store(&Store(), &userData);
    cvnMapQuickInfoServices services;
    services.store = &store;
    services.formatter = &formatter_;
    cvnMapQuickInfo info(services);
    info.SetStoreObject(id);
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kTrack);
    EXPECT_TRUE(info.GetName().startsWith(QStringLiteral("Ridge"))) << info.GetName().toStdString();
    MapQuickInfoTexts texts;
    ASSERT_TRUE(store.ReadRecordTexts(id, 6, texts));
    EXPECT_EQ(texts[1], info.GetName());
    bool number = false;
    EXPECT_GT(texts[8].toDouble(&number), 0.0) << texts[8].toStdString();
    EXPECT_TRUE(number);
    EXPECT_FALSE(info.GetTrackLengthText().isEmpty());
    EXPECT_NE(info.GetSymbol(), 0) << "its own symbol or the store's default for tracks";
    EXPECT_FALSE(store.RatingText(1u << 3).isEmpty());
    EXPECT_FALSE(store.ReadRecordTexts(id + 0x100, 6, texts)) << "no such track";

    links.Uninstall();
    EXPECT_EQ(GetMapQuickInfoUserData(), nullptr);
    EXPECT_FALSE(store.ReadRecordTexts(id, 6, texts));
    info.SetStoreObject(id);
    EXPECT_TRUE(info.GetName().isEmpty()) << "without the manager's half no header is read";
}

TEST_F(MapTrackStoreLinksTest, AStoredTracksDetailsOpenFromTheMapWithTheStoresTrack)
{
    textSettings_[Tracks::kTrackNamePrefix] = QStringLiteral("Ridge");
    Open();
    ASSERT_NO_FATAL_FAILURE(AddActivePoints(3));
    ProgramMapTrackLink tracks;
    MapObjectStoreLinks links;
    links.Install();
    UserDataObjects::UdoID_t id = 0;
    {
        const MapTracks::ITracksDataProvider_Ptr data = GetMapUserDataLink()->CreateTracksDataProvider();
        ASSERT_NE(data, nullptr);
        const Tracks::ITrack_Ptr active = data->GetTrack(UgdsIds::kActiveTrack);
        ASSERT_TRUE(tracks.SaveTrack(active));
        id = tracks.TrackId(tracks.FindStoredTrack(data, active));
    }
    ASSERT_NE(id, 0u);
    TescaMainFrame* frame = cvnUICoreTesting::ShowMainFrameAsRoot();
    RegisterFlowFactory(QStringLiteral("TrackDetailsFlow"), CreateTrackDetailsFlow);

    auto* flow = qobject_cast<TrackDetailsFlowMngr*>(StartStoredTrackDetailsFlow(id));
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(flow->Track());
    EXPECT_EQ(tracks.TrackId(flow->Track()), id);
    EXPECT_TRUE(NameOf(flow->Track()).startsWith(QStringLiteral("Ridge"))) << NameOf(flow->Track()).toStdString();
    EXPECT_FALSE(flow->IsNewTrack());
    // Its data provider is the store's, which the pages ask for.
    Tracks::ITracksDataProvider_Ptr data;
    flow->QueryInterface(&data);
    ASSERT_TRUE(data);
    double minLat = 0.0, minLon = 0.0, maxLat = 0.0, maxLon = 0.0;
    EXPECT_TRUE(data->GetTrackBounds(id, minLat, minLon, maxLat, maxLon));
    EXPECT_NEAR(minLat, 46.5, 1e-4);
    EXPECT_NEAR(maxLat, 46.502, 1e-4);
    ASSERT_NE(flow->DetailsScreen(), nullptr);
    EXPECT_FALSE(flow->DetailsScreen()->isHidden());
    // A track the store does not hold opens nothing.
    EXPECT_EQ(StartStoredTrackDetailsFlow(id + 0x100), nullptr);

    cvnUICoreTesting::DeleteFlows(frame);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RegisterFlowFactory(QStringLiteral("TrackDetailsFlow"), nullptr);
    SetRootFrame(nullptr);
}

TEST_F(MapTrackStoreLinksTest, TheQuickWaypointIsStoredOnlyAtAPositionOnTheGlobe)
{
    Open();
    ProgramMapTrackLink tracks;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double latitude;
        double longitude;
        bool made;
    };
    const Case cases[] = {
        {46.5, 7.25, true}, {nan, 7.25, false}, {46.5, nan, false}, {90.5, 7.25, false}, {46.5, -180.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << ", " << c.longitude);
        const int before = Count(UGDS_Object_e::Waypoint);
        const std::unique_ptr<IMapNewWaypoint> waypoint = tracks.CreateWaypoint(c.latitude, c.longitude, nan);
        ASSERT_EQ(waypoint != nullptr, c.made);
        if (!c.made)
            continue;
        EXPECT_FALSE(waypoint->GetName().isEmpty());
        EXPECT_TRUE(waypoint->Save());
        EXPECT_EQ(Count(UGDS_Object_e::Waypoint), before + 1);
    }
}

// The menu names a route point's stored waypoint only while the store still holds it.
TEST_F(MapTrackStoreLinksTest, TheMenuSeesAStoredWaypointUntilItIsDeleted)
{
    Open();
    Waypoints::IWaypointsDataManagerPtr manager;
    Waypoints::CreateWaypointsDataManager(manager);
    ASSERT_FALSE(manager.isNull());
    const Waypoints::IWaypointPtr waypoint = manager->CreateWaypoint(46.5, 7.25, 480.0, QStringLiteral("Gate"));
    ASSERT_FALSE(waypoint.isNull());
    ASSERT_EQ(waypoint->Save(), 0);
    const UserDataObjects::UdoID_t id = waypoint->GetId();
    ProgramMapMenuLink menu;
    EXPECT_TRUE(menu.ObjectExists(id));
    EXPECT_FALSE(menu.ObjectExists(id + 0x100));
    EXPECT_FALSE(menu.ObjectExists(0));
    ASSERT_EQ(waypoint->Delete(), 0);
    EXPECT_FALSE(menu.ObjectExists(id));
}

// A route of three points of a given kind, standing at one of them.
class ThreePointRoute : public RouteManager::IPointListRoute {
public:
    ThreePointRoute(int type, int index) : m_type(type), m_index(index) {}
    int GetPointCount() const override { return 3; }
    int GetRouteType() const override { return m_type; }
    bool SaveState(int) const override { return true; }
    bool RestoreState(int) override { return true; }
    bool GetPoint(int index, PointInfo& point) const override
    {
        if (index < 0 || index >= 3)
            return false;
        point.latitude = 46.5 + 0.01 * index;
        point.longitude = 7.25;
        return true;
    }
    const RouteManager::IPointListRoute* AsPointListRoute() const override { return this; }
    RouteManager::IPointListRoute* AsPointListRoute() override { return this; }
    int GetCurrentPointIndex() const override { return m_index; }
    UgdsManager::UgdsID_t GetRouteId() const override { return 7; }
    bool PreviousPoint() override { return SetCurrentPoint(m_index - 1); }
    bool NextPoint() override { return SetCurrentPoint(m_index + 1); }
    bool SetCurrentPoint(int index) override
    {
        if (index < 0 || index >= 3)
            return false;
        m_index = index;
        return true;
    }
    bool NeedsConversion() const override { return false; }
    RouteManager::IRoutePtr Convert() override { return {}; }

private:
    int m_type;
    int m_index;
};

// The route manager's side: only its active route.
class ActiveRouteManagerLink : public IRouteManagerLink {
public:
    int StopActiveRoute() override { return 0; }
    bool HasActiveRoute() override { return !route.isNull(); }
    RouteManager::IRoutePtrConst GetActiveRoute() override { return route; }
    RouteManager::IRoutePtr route;
};

// The menu offers and steps the points the route view offers: none along a track route.
TEST_F(MapTrackStoreLinksTest, TheMenuStepsTheActiveRoutesPointsByItsKind)
{
    ActiveRouteManagerLink manager;
    SetRouteManagerLink(&manager);
    ProgramMapMenuLink menu;
    const struct Case {
        const char* name;
        int type;
        int index;
        bool previous;
        bool next;
        int afterNext;
    } cases[] = {
        {"saved, first", RouteManager::kSavedRoute, 0, false, true, 1},
        {"saved, middle", RouteManager::kSavedRoute, 1, true, true, 2},
        {"saved, last", RouteManager::kSavedRoute, 2, true, false, 2},
        {"track, first", RouteManager::kTrackRoute, 0, false, false, 0},
        {"track, middle", RouteManager::kTrackRoute, 1, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* route = new ThreePointRoute(c.type, c.index);
        manager.route = RouteManager::IRoutePtr(route);
        EXPECT_EQ(menu.HasPrevPoint(), c.previous);
        EXPECT_EQ(menu.HasNextPoint(), c.next);
        menu.GotoNextPoint();
        EXPECT_EQ(route->GetCurrentPointIndex(), c.afterNext);
        menu.GotoPrevPoint();
        EXPECT_EQ(route->GetCurrentPointIndex(), c.type == RouteManager::kTrackRoute ? c.index : c.afterNext - 1);
    }
    manager.route.reset();
    EXPECT_FALSE(menu.HasPrevPoint());
    EXPECT_FALSE(menu.HasNextPoint());
    SetRouteManagerLink(nullptr);
}

// The quick information's "Go" with the route manager's links the start-up installs: a stored
// waypoint, a saved track and a bare map point each get the manager's route, which starts as it
// is, the waypoint named as the destination. Without the links no route is made.
TEST_F(MapTrackStoreLinksTest, TheQuickInformationsGoIsTheRouteManagersRouteToThePick)
{
    Open();
    MapObjectStoreLinks objectLinks;
    objectLinks.Install();
    Waypoints::IWaypointsDataManagerPtr waypoints;
    Waypoints::CreateWaypointsDataManager(waypoints);
    ASSERT_FALSE(waypoints.isNull());
    const Waypoints::IWaypointPtr waypoint = waypoints->CreateWaypoint(46.52, 7.27, 480.0, QStringLiteral("Gate"));
    ASSERT_FALSE(waypoint.isNull());
    ASSERT_EQ(waypoint->Save(), 0);
    const UserDataObjects::UdoID_t waypointId = waypoint->GetId();
    ASSERT_NO_FATAL_FAILURE(AddActivePoints(3));
    UserDataObjects::UdoID_t trackId = 0;
    {
        ProgramMapTrackLink tracks;
        const MapTracks::ITracksDataProvider_Ptr data = GetMapUserDataLink()->CreateTracksDataProvider();
        ASSERT_NE(data, nullptr);
        const Tracks::ITrack_Ptr active = data->GetTrack(UgdsIds::kActiveTrack);
        ASSERT_TRUE(tracks.SaveTrack(active));
        trackId = tracks.TrackId(tracks.FindStoredTrack(data, active));
    }
    ASSERT_NE(trackId, 0u);

    // As the program's quick information is made: no route services of its own.
    LinearMapView map(7.0, 46.0, 0.0001);
    InstalledQuickInfoUserData userData;
    UgdsQuickInfoStore store(&Store(), &userData);
    cvnMapQuickInfoServices services;
    services.view = &map;
    services.store = &store;
    services.formatter = &formatter_;
    cvnMapQuickInfo info(services);

    CRouteManager manager;
    MapRouteManagerLinks routeLinks;
    MapMenuRouteLinks menuLinks;
    routeLinks.Install();
    menuLinks.Install();
    ASSERT_NE(GetObjectRouteLink(), nullptr);
    const struct Case {
        const char* name;
        std::function<void()> pick;
        int kind;
        int routeType;
        int pointType;
        UserDataObjects::UdoID_t object;
        double latitude;
        double longitude;
    } cases[] = {
        {"waypoint", [&] { info.SetStoreObject(waypointId); }, cvnMapQuickInfo::kWaypoint, RouteManager::kGotoRoute, 0,
         waypointId, 46.52, 7.27},
        {"map point", [&] { info.PickAt(map.GeoToScreen(7.003, 46.004)); }, cvnMapQuickInfo::kMapPoint,
         RouteManager::kGotoRoute, 2, 0, 46.004, 7.003},
        {"track", [&] { info.SetStoreObject(trackId); }, cvnMapQuickInfo::kTrack, RouteManager::kTrackRoute, 0,
         trackId, 46.5, 7.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.pick();
        ASSERT_EQ(info.kind, c.kind);
        const std::shared_ptr<IMapViewRoute> route = info.CreateRoute();
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->Kind(), c.routeType);
        uint32_t followed = 0;
        EXPECT_EQ(route->FollowedTrack(followed), c.kind == cvnMapQuickInfo::kTrack);
        const IMapRouteLayerSource* drawn = RouteLayerSourceOf(route);
        ASSERT_NE(drawn, nullptr);
        double longitude = 0.0;
        double latitude = 0.0;
        if (c.kind == cvnMapQuickInfo::kTrack) {
            EXPECT_EQ(followed, c.object);
            ASSERT_EQ(route->PointList().size(), 2u) << "a straight track: its first and last points";
            DegreesOfStorePoint(route->PointList().front().x, route->PointList().front().y, longitude, latitude);
        } else {
            ASSERT_TRUE(drawn->Destination(longitude, latitude));
        }
        EXPECT_NEAR(latitude, c.latitude, 1e-4);
        EXPECT_NEAR(longitude, c.longitude, 1e-4);

        // The map flow starts what the quick information made: the manager's own route.
        GetObjectRouteLink()->StartRouteToObject(route);
        const RouteManager::IRoutePtrConst active = manager.GetActiveRoute();
        ASSERT_FALSE(active.isNull());
        EXPECT_EQ(active->GetRouteType(), c.routeType);
        if (c.routeType == RouteManager::kGotoRoute) {
            const PointInfo* destination = active->AsGotoRoute()->GetDestination();
            EXPECT_EQ(destination->objectType, c.pointType);
            EXPECT_EQ(destination->objectId, c.object);
            EXPECT_EQ(destination->name, c.kind == cvnMapQuickInfo::kWaypoint ? QStringLiteral("Gate") : QString());
        }
        manager.StopActiveRoute();
    }

    menuLinks.Uninstall();
    EXPECT_EQ(GetMapQuickInfoRoutes(), nullptr);
    info.SetStoreObject(waypointId);
    EXPECT_EQ(info.CreateRoute(), nullptr);
    routeLinks.Uninstall();
}

TEST_F(MapTrackStoreLinksTest, TheInstallationsTakeBackOnlyTheirOwnLinks)
{
    {
        MapTrackStoreLinks trackLinks;
        MapMenuRouteLinks menuLinks;
        trackLinks.Install();
        menuLinks.Install();
        EXPECT_NE(GetMapTrackLink(), nullptr);
        EXPECT_NE(GetMapMenuLink(), nullptr);
    }
    EXPECT_EQ(GetMapTrackLink(), nullptr);
    EXPECT_EQ(GetMapMenuLink(), nullptr);

    // Links installed by someone else since stay.
    ProgramMapTrackLink otherTracks;
    ProgramMapMenuLink otherMenu;
    {
        MapTrackStoreLinks trackLinks;
        MapMenuRouteLinks menuLinks;
        trackLinks.Install();
        menuLinks.Install();
        SetMapTrackLink(&otherTracks);
        SetMapMenuLink(&otherMenu);
    }
    EXPECT_EQ(GetMapTrackLink(), &otherTracks);
    EXPECT_EQ(GetMapMenuLink(), &otherMenu);
    SetMapTrackLink(nullptr);
    SetMapMenuLink(nullptr);
}

}  // namespace
