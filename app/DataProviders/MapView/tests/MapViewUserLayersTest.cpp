// The provider's table of what it draws over the map, with a factory whose items carry a name
// and note whether the renderer still held them when they were deleted: which items each draw
// level gets and in what order after each route, preview, area and replay operation, the
// route-layer switches, and the table across a rebuilt renderer and the provider's end.
#include "MapViewProviderFixture.h"

#include "MapDrawServices.h"
#include "MapUserLayerItems.h"
#include "MapViewDrawer.h"
#include "MapViewZoom.h"

#include <QMouseEvent>
#include <QSignalSpy>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace mapviewtest;
namespace K = SettingsSchema::Key;
using Names = std::vector<std::string>;

struct LayerLog {
    // Whether the provider's renderer holds the item at any level.
    std::function<bool(const MapDrawItem*)> attached;
    Names deletedWhileAttached;
    Names deleted;
    Names told;
};

class NamedLayer : public cvnMdLineUserData {
public:
    NamedLayer(LayerLog& log, std::string name) : cvnMdLineUserData(1), m_log(log), m_name(std::move(name)) {}
    ~NamedLayer() override
    {
        if (m_log.attached && m_log.attached(this))
            m_log.deletedWhileAttached.push_back(m_name);
        m_log.deleted.push_back(m_name);
    }
    const std::string& Name() const { return m_name; }

private:
    LayerLog& m_log;
    std::string m_name;
};

// The waypoint layer asks for a redraw when its points change.
class WaypointLayer : public QObject, public NamedLayer {
    Q_OBJECT
public:
    using NamedLayer::NamedLayer;
signals:
    void UpdateRequested();
};

class FakeRoute : public IMapViewRoute {
public:
    FakeRoute(int kind, uint32_t track) : m_kind(kind), m_track(track) {}
    int Kind() const override { return m_kind; }
    bool FollowedTrack(uint32_t& trackId) const override
    {
        trackId = m_track;
        return m_track != 0;
    }
    std::vector<StorePoint> PointList() const override { return {{1, 2}, {3, 4}}; }

private:
    int m_kind;
    uint32_t m_track;
};

MapViewRouteRef Route(int kind, uint32_t track = 0) { return std::make_shared<FakeRoute>(kind, track); }

class RecordingFactory : public IMapUserLayerFactory {
public:
    explicit RecordingFactory(LayerLog& log) : m_log(log) {}

    Item MakePositionArrow() override { return Make("arrow"); }
    Item MakeActiveTrack(int mode) override { return Make(mode == 1 ? "recorded" : "newest"); }
    Item MakeKmlPolylines() override { return Make("kmlLines"); }
    Item MakeKmlPolygons() override { return Make("kmlAreas"); }
    Item MakeSavedTracks() override { return Make("savedTracks"); }
    Item MakeSavedRoutes() override { return Make("savedRoutes"); }
    Item MakeWaypoints() override { return std::make_unique<WaypointLayer>(m_log, "waypoints"); }
    Item MakeOneTouchPoints() override { return Make("oneTouch"); }
    Item MakeRouteHighlight(const MapViewRouteRef&) override { return Make("highlight"); }
    Item MakeTrackHighlight(uint32_t trackId) override { return Make("highlight/track" + std::to_string(trackId)); }
    Item MakePositionToDestination(const MapViewRouteRef&) override { return Make("positionLine"); }
    Item MakeOriginToDestination(const MapViewRouteRef&) override { return Make("originLine"); }
    Item MakeRoutePoints(const MapViewRouteRef&, bool endsOnly) override
    {
        return Make(endsOnly ? "points/ends" : "points");
    }
    Item MakeRoadRoute() override { return Make("road"); }
    Item MakeRoutePreview(const MapViewRouteRef&) override { return Make("preview"); }
    Item MakeTrackRoutePreview(uint32_t trackId) override { return Make("preview/track" + std::to_string(trackId)); }
    Item MakeRoadRoutePreview() override { return Make("roadPreview"); }
    Item MakeEditedRouteLine(const MapViewRouteRef&) override { return Make("editLine"); }
    Item MakeEditedRoutePoints(const MapViewRouteRef& route) override
    {
        return Make("editPoints/" + std::to_string(route->PointList().size()));
    }
    Item MakeAreaPreview(const MapViewRouteRef&) override { return Make("routeArea"); }
    Item MakeTrackArea(uint32_t trackId, int mode) override
    {
        return Make("trackArea/" + std::to_string(trackId) + "/" + std::to_string(mode));
    }
    Item MakeReplayMarker() override { return Make("marker"); }

    bool HoldsRoadPath(MapDrawItem*) override { return roadPath; }
    void SetReplayedTrack(MapDrawItem* item, uint32_t trackId) override { Tell(item, "replayed " + std::to_string(trackId)); }
    void RefreshRouteLine(MapDrawItem* item) override { Tell(item, "refresh"); }
    void ReloadRoutePoints(MapDrawItem* item) override { Tell(item, "reload"); }
    void SetArrowRouteActive(MapDrawItem* item, bool active) override
    {
        Tell(item, active ? "route active" : "no route");
    }
    void SetArrowHeading(MapDrawItem* item, int heading) override { Tell(item, "heading " + std::to_string(heading)); }

    bool roadPath = false;

private:
    Item Make(const std::string& name) { return std::make_unique<NamedLayer>(m_log, name); }
    void Tell(MapDrawItem* item, const std::string& what)
    {
        m_log.told.push_back(dynamic_cast<NamedLayer*>(item)->Name() + ": " + what);
    }
    LayerLog& m_log;
};

// The table at construction, by level.
const Names kStart16 = {"arrow"};
const Names kStart14 = {"newest"};
const Names kStart13 = {"kmlLines", "kmlAreas", "savedTracks", "savedRoutes", "waypoints", "oneTouch", "recorded"};

class MapViewUserLayersTest : public MapViewProviderTest {
protected:
    void SetUp() override
    {
        MapViewProviderTest::SetUp();
        log.attached = [this](const MapDrawItem* item) {
            if (live_ == nullptr || live_->MapDraw() == nullptr)
                return false;
            for (int32_t level = 12; level <= 16; ++level) {
                const auto& list = Drawer().OverlayList(level);
                if (std::find(list.begin(), list.end(), item) != list.end())
                    return true;
            }
            return false;
        };
    }
    void TearDown() override
    {
        provider_.reset();
        live_ = nullptr;
        EXPECT_TRUE(log.deletedWhileAttached.empty()) << "first of them: " << log.deletedWhileAttached.front();
        MapViewProviderTest::TearDown();
    }

    void MakeWithLayers()
    {
        MapViewProviderServices services = Services();
        services.hasActiveRoute = nullptr;  // the route the provider holds
        services.userLayers = factory;
        Make(services);
        live_ = provider_.get();
    }
    MapViewDrawer& Drawer() { return dynamic_cast<MapServiceDrawer&>(live_->MapDraw()->Engine()->Drawer()).Drawer(); }
    Names Attached(int32_t level)
    {
        Names names;
        // The facade keeps its area table at a level of its own.
        for (const MapDrawItem* item : Drawer().OverlayList(level)) {
            if (const auto* named = dynamic_cast<const NamedLayer*>(item))
                names.push_back(named->Name());
        }
        return names;
    }
    void ExpectStartTable(const char* when)
    {
        EXPECT_EQ(Attached(16), kStart16) << when;
        EXPECT_EQ(Attached(14), kStart14) << when;
        EXPECT_EQ(Attached(13), kStart13) << when;
        EXPECT_TRUE(Attached(12).empty() && Attached(15).empty()) << when;
    }

    LayerLog log;
    std::shared_ptr<RecordingFactory> factory = std::make_shared<RecordingFactory>(log);
    CvnMapViewProvider* live_ = nullptr;
};

TEST_F(MapViewUserLayersTest, TheTableIsAttachedInOrderAndAgainOnEveryNewRenderer)
{
    MakeWithLayers();
    ASSERT_NE(provider().MapDraw(), nullptr);
    ExpectStartTable("after construction");
    EXPECT_EQ(provider().GetUserLayer(25), Drawer().OverlayList(13).back());
    EXPECT_EQ(provider().GetUserLayer(26), nullptr);
    EXPECT_EQ(provider().GetUserLayer(7), nullptr) << "entries 7 to 10 hold nothing";
    auto* waypoints = dynamic_cast<QObject*>(provider().GetUserLayer(20));
    ASSERT_NE(waypoints, nullptr);
    EXPECT_TRUE(QObject::disconnect(waypoints, SIGNAL(UpdateRequested()), &provider(), SLOT(UpdateScreen())))
        << "the waypoint layer's requests redraw the screen";

    // Without a renderer the table is still kept, and a rebuilt renderer gets all of it.
    provider().SetActiveRoute(Route(1));
    provider().OnMapsReloading();
    ASSERT_EQ(provider().MapDraw(), nullptr);
    provider().ShowEditedRoute(Route(1));
    provider().ClearActiveRoute();
    provider().SetActiveRoute(Route(2));
    provider().OnMapsReloaded();
    ASSERT_NE(provider().MapDraw(), nullptr);
    EXPECT_EQ(Attached(16), kStart16);
    EXPECT_EQ(Attached(14), (Names{"newest", "positionLine"}));
    EXPECT_EQ(Attached(13), (Names{"kmlLines", "kmlAreas", "savedTracks", "savedRoutes", "editLine", "originLine",
                                   "highlight", "waypoints", "editPoints/2", "points", "oneTouch", "recorded"}));

    // The provider's end deletes every item, each after the renderer let go of it.
    log.deleted.clear();
    provider_.reset();
    EXPECT_EQ(log.deleted.size(), size_t{16});
}

TEST_F(MapViewUserLayersTest, TheRouteLayerSwitchesFollowTheRoutingMethodAndTheRoadPath)
{
    struct Case {
        const char* what;
        int32_t routingMethod;
        int kind;
        bool roadPath;
        bool straightLines;  // entries 4, 15 and 16
        bool roadDrawing;    // entry 17
    };
    const Case cases[] = {
        {"point to point, go-to with a road path", 0, 0, true, true, false},
        {"point to point, route", 0, 1, false, true, false},
        {"vehicle, go-to with a road path", 1, 0, true, false, true},
        {"vehicle, route with a road path", 1, 2, true, true, true},
        {"vehicle, go-to without a road path", 1, 0, false, true, false},
    };
    for (const Case& c : cases) {
        MakeWithLayers();
        factory->roadPath = c.roadPath;
        Setting(K::ROUTING_METHOD, c.routingMethod);
        provider().SetActiveRoute(Route(c.kind));
        Names level13 = {"kmlLines", "kmlAreas", "savedTracks", "savedRoutes"};
        if (c.straightLines)
            level13.insert(level13.end(), {"originLine", "highlight"});
        if (c.roadDrawing)
            level13.push_back("road");
        level13.insert(level13.end(), {"waypoints", "points", "oneTouch", "recorded"});
        EXPECT_EQ(Attached(13), level13) << c.what;
        EXPECT_EQ(Attached(14), c.straightLines ? (Names{"newest", "positionLine"}) : kStart14) << c.what;
    }

    // The routing method and a calculated road path decide again.
    MakeWithLayers();
    factory->roadPath = true;
    provider().SetActiveRoute(Route(0));
    EXPECT_EQ(Attached(14), (Names{"newest", "positionLine"})) << "point to point";
    Setting(K::ROUTING_METHOD, 1);
    EXPECT_EQ(Attached(14), kStart14) << "vehicle routing draws the go-to's road path alone";
    factory->roadPath = false;
    provider().OnUpdateVNActiveRouteData(false);
    EXPECT_EQ(Attached(14), (Names{"newest", "positionLine"})) << "the road path was dropped";
}

TEST_F(MapViewUserLayersTest, AnActiveRouteComesAndGoesWithItsLayers)
{
    MakeWithLayers();
    QSignalSpy northUp(&provider(), &CvnMapViewProvider::NorthUpChanged);
    Fix(kLongitude, kLatitude, 90.0f);
    provider().SetActiveRoute(Route(1, 7));
    EXPECT_EQ(provider().ActiveRoute()->Kind(), 1);
    EXPECT_EQ(northUp.count(), 1);
    EXPECT_EQ(log.told, (Names{"arrow: route active", "arrow: heading 90"}));
    EXPECT_EQ(Attached(13), (Names{"kmlLines", "kmlAreas", "savedTracks", "savedRoutes", "originLine",
                                   "highlight/track7", "waypoints", "points/ends", "oneTouch", "recorded"}))
        << "a route along a track is highlighted over the track, and only its ends are marked";

    // Replacing the route replaces its layers; with hidden routes shown the route itself
    // is highlighted.
    Setting(K::SHOW_HIDDEN_ROUTE, 1);
    provider().SetActiveRoute(Route(1, 7));
    EXPECT_EQ(log.deleted, (Names{"highlight/track7", "positionLine", "originLine", "points/ends", "road"}));
    EXPECT_EQ(Attached(13)[5], "highlight");

    // A null route drops the reference and leaves the layers as they were.
    log.deleted.clear();
    provider().SetActiveRoute(nullptr);
    EXPECT_EQ(provider().ActiveRoute(), nullptr);
    EXPECT_TRUE(log.deleted.empty());
    EXPECT_EQ(Attached(14), (Names{"newest", "positionLine"}));

    log.told.clear();
    provider().SetActiveRoute(Route(1));
    log.deleted.clear();
    log.told.clear();
    provider().ClearActiveRoute();
    EXPECT_EQ(provider().ActiveRoute(), nullptr);
    EXPECT_EQ(log.deleted, (Names{"highlight", "road", "positionLine", "originLine", "points"}));
    EXPECT_EQ(log.told, (Names{"arrow: no route", "arrow: heading 90"}));
    ExpectStartTable("after the route was cleared");
}

TEST_F(MapViewUserLayersTest, ARoutePreviewComesAndGoesWithItsLayers)
{
    MakeWithLayers();
    provider().SetRoutePreview(Route(0, 5));
    EXPECT_EQ(Attached(13), (Names{"kmlLines", "kmlAreas", "savedTracks", "savedRoutes", "preview/track5",
                                   "waypoints", "points/ends", "oneTouch", "recorded"}))
        << "without vehicle routing the road preview stays off";
    provider().SetRoutePreview(Route(1));
    EXPECT_EQ(log.deleted, (Names{"preview/track5", "points/ends", "roadPreview"}));

    Setting(K::ROUTING_METHOD, 1);
    factory->roadPath = true;
    provider().OnUpdateVNRoutePreviewData(true);
    EXPECT_EQ(Attached(13), (Names{"kmlLines", "kmlAreas", "savedTracks", "savedRoutes", "preview", "roadPreview",
                                   "waypoints", "points", "oneTouch", "recorded"}))
        << "a route through points keeps its line beside the road path";
    provider().SetRoutePreview(Route(0));
    EXPECT_EQ(Attached(13)[4], "roadPreview") << "a go-to with a road path shows the road path alone";

    engine().ClearRedraw();
    provider().ClearRoutePreview();
    EXPECT_EQ(provider().RoutePreview(), nullptr);
    EXPECT_TRUE(engine().Redraw());
    ExpectStartTable("after the preview was cleared");

    engine().ClearRedraw();
    provider().ClearRoutePreview();
    EXPECT_FALSE(engine().Redraw()) << "no preview layers: nothing to redraw";
}

TEST_F(MapViewUserLayersTest, HidingAnAreaRestoresTheActiveTrackLines)
{
    MakeWithLayers();
    provider().ShowTrackArea(true, 0);
    EXPECT_EQ(Attached(14), (Names{"trackArea/23/2"}));
    EXPECT_EQ(Attached(13), (Names{"kmlLines", "kmlAreas", "savedTracks", "trackArea/23/1", "savedRoutes", "waypoints",
                                   "oneTouch"}))
        << "the active track's lines give way to its area";
    provider().HideAreaPreview();
    ExpectStartTable("after the active track's area");

    // An area shown over the active track's area returns to the lines of before both.
    provider().ShowTrackArea(true, 0);
    provider().ShowTrackArea(true, 0);
    provider().ShowAreaPreview(Route(1));
    EXPECT_EQ(Attached(13)[3], "routeArea");
    provider().HideAreaPreview();
    ExpectStartTable("after two areas over the active track's");

    // Only the area line goes; the outline and the hidden lines stay.
    provider().ShowTrackArea(true, 0);
    provider().HideAreaPreviewOnly();
    EXPECT_EQ(Attached(14), (Names{"trackArea/23/2"}));
    EXPECT_EQ(Attached(13).size(), kStart13.size() - 1);
    provider().HideAreaPreview();
    ExpectStartTable("after the outline");

    provider().ShowTrackArea(false, 9);
    EXPECT_EQ(Attached(13)[3], "trackArea/9/0");
    EXPECT_EQ(Attached(14), kStart14) << "a saved track's area leaves the active track shown";
    provider().HideAreaPreview();
    engine().ClearRedraw();
    provider().HideAreaPreview();
    EXPECT_FALSE(engine().Redraw()) << "no area: nothing to redraw";
    ExpectStartTable("at the end");
}

TEST_F(MapViewUserLayersTest, AReplayAddsItsMarkerAndTellsTheSavedTracks)
{
    MakeWithLayers();
    provider().StartTrackReplay(42, nullptr);
    EXPECT_EQ(Attached(16), kStart16) << "no replay without a position source";

    provider().StartTrackReplay(42, [](double&, double&) { return false; });
    EXPECT_EQ(Attached(16), (Names{"arrow", "marker"}));
    EXPECT_EQ(log.told, (Names{"savedTracks: replayed 42"}));
    EXPECT_TRUE(provider().IsFollowingByTimer());
    provider().StopTrackReplay();
    EXPECT_EQ(log.deleted, (Names{"marker"}));
    EXPECT_EQ(log.told.back(), "savedTracks: replayed 0");
    EXPECT_FALSE(provider().IsFollowingByTimer());
    ExpectStartTable("after the replay");
    log.told.clear();
    provider().StopTrackReplay();
    EXPECT_TRUE(log.told.empty());
}

TEST_F(MapViewUserLayersTest, TheEditedRouteIsRefreshedAndHidden)
{
    MakeWithLayers();
    provider().RefreshEditedRoute();
    EXPECT_TRUE(log.told.empty());
    provider().ShowEditedRoute(Route(1));
    provider().RefreshEditedRoute();
    EXPECT_EQ(log.told, (Names{"editLine: refresh", "editPoints/2: reload"}));
    provider().ShowEditedRoute(Route(2));
    EXPECT_EQ(log.deleted, (Names{"editLine", "editPoints/2"}));
    provider().HideEditedRoute();
    ExpectStartTable("after the edited route");
}

// The test tour times the map alone: the table leaves the renderer when the tour starts and
// comes back, with a redraw, when it is over.
TEST_F(MapViewUserLayersTest, TheTestTourDrawsTheMapWithoutTheTable)
{
    std::filesystem::create_directories(root_ + "/HDD");
    std::ofstream(root_ + "/HDD/to_test.pos") << "1\n801200,4701600,5\n";
    MakeWithLayers();
    ExpectStartTable("before the tour");
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    provider().MouseDoubleClick(&click);
    ASSERT_TRUE(provider().IsTourActive());
    for (int32_t level = 12; level <= 16; ++level)
        EXPECT_TRUE(Attached(level).empty()) << "level " << level;
    EXPECT_TRUE(log.deleted.empty()) << "the items stay with the provider";

    int ticks = 0;
    while (provider().IsTourActive() && ticks < 1000) {
        provider().StepTicker().Tick();
        ++ticks;
    }
    ASSERT_FALSE(provider().IsTourActive());
    ExpectStartTable("after the tour");
}

}  // namespace

#include "MapViewUserLayersTest.moc"
