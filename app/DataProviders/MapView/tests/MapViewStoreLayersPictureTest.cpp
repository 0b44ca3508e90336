// The map view's store layers in one frame over the town, as the provider renders them from a
// real user store: two saved tracks (one shown, one hidden but replayed, with the replay ring
// on it), waypoints, a stored route marked start, route point and finish as the active route,
// and the two destination lines heading for its first point. The frame is written into the
// build tree as "map_view_store_layers.png" and compared with the stored picture.
#include "MapViewProviderFixture.h"

#include "IMapRenderer.h"
#include "MapDestinationLines.h"
#include "MapImage.h"
#include "MapRouteLayers.h"
#include "MapServiceLinks.h"
#include "MapSymbolSet.h"
#include "MapTrackLayers.h"
#include "MapWaypointLayer.h"
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsPointIndex.h"
#include "UgdsRouteStore.h"
#include "UgdsTestStore.h"
#include "UgdsTrackFormat.h"
#include "UgdsTrackStore.h"
#include "UserLayerTestSupport.h"
#include "cvnSkinStyles.h"

#include <QImage>
#include <QPixmap>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace mapviewtest;
using userlayertest::ComparedWithStored;
using userlayertest::CountOf;
using userlayertest::FillArea;
using userlayertest::Icon;
using userlayertest::MutedTown;
using userlayertest::OneLevel;
using ScreenPath = std::vector<std::pair<int32_t, int32_t>>;

// The layers' own colours.
constexpr uint16_t kShownTrack = 0xF800;
constexpr uint16_t kReplayedTrack = 0xFD20;
constexpr uint16_t kWaypoint = 0xFFE0;
constexpr uint16_t kSavedRoute = 0x001F;
constexpr uint16_t kRouteStart = 0x07E0;
constexpr uint16_t kRoutePoint = 0x07FF;
constexpr uint16_t kRouteFinish = 0xF81F;
constexpr uint16_t kOriginLine = 0x9A60;
constexpr uint16_t kPositionLine = 0x801F;
// The ring's colour is the item's own.
constexpr uint16_t kReplayRing = PlayTrackMarkerUserData::kStyleValue;
constexpr int32_t kIconSide = 12;
constexpr int32_t kTrackWidth = 3;
constexpr int32_t kDestinationWidth = 2;

// Where everything stands, in screen pixels of the view settled on the town's centre.
const ScreenPath kShownTrackPath = {{15, 20}, {60, 60}, {110, 25}, {150, 70}, {150, 110}};
const ScreenPath kReplayedTrackPath = {{15, 300}, {50, 255}, {90, 300}, {130, 260}};
constexpr std::pair<int32_t, int32_t> kReplayAt = {70, 277};
const ScreenPath kWaypoints = {{200, 40}, {215, 110}, {25, 140}};
const ScreenPath kRoute = {{200, 150}, {222, 205}, {170, 250}, {215, 295}};
constexpr std::pair<int32_t, int32_t> kOrigin = {40, 120};

// Numbers of the symbol tables and the skin below; a track's colour id is its line style's.
constexpr uint16_t kShownTrackColour = 5;
constexpr uint16_t kReplayedTrackColour = 6;
constexpr uint16_t kWaypointSymbol = 3;
constexpr uint16_t kSavedRouteStyle = 21;
constexpr uint16_t kOriginLineStyle = 23;
constexpr uint16_t kPositionLineStyle = 24;
constexpr uint16_t kRouteStartSymbol = 31;
constexpr uint16_t kRoutePointSymbol = 32;
constexpr uint16_t kRouteFinishSymbol = 33;

// A solid line of a width.
struct WideLine : OneLevel<cvnSkin::LineStyle5> {
    WideLine(uint16_t colour, int32_t width)
    {
        style.painterType = 5;
        style.colour = colour;
        style.useStyleColour = 1;
        style.p1 = width;
    }
};

// The user symbol tables: the layers' style names under the numbers of the skin below.
class SymbolTables final : public IUserDataStoreLink {
public:
    int DeleteObjects(uint32_t, const uint32_t*, uint32_t) override { return 0; }
    QPixmap GetSymbolPixmap(uint32_t, int, int, int) override { return {}; }
    uint16_t FindSymbolByName(int table, const QByteArray& name) override
    {
        const auto found = ids.find({table, name});
        return found != ids.end() ? found->second : 0;
    }
    const std::map<std::pair<int, QByteArray>, uint16_t> ids = {
        {{kLineStyleTable, "DARK_BLUE_TRACK"}, kShownTrackColour},
        {{kLineStyleTable, "SAVED ROUTE"}, kSavedRouteStyle},
        {{kLineStyleTable, "ORIGIN TO DESTINATION"}, kOriginLineStyle},
        {{kLineStyleTable, "POINT DESTINATION LINE"}, kPositionLineStyle},
        {{kRoutePointSymbolTable, "ROUTE_START"}, kRouteStartSymbol},
        {{kRoutePointSymbolTable, "ROUTE_POINT"}, kRoutePointSymbol},
        {{kRoutePointSymbolTable, "ROUTE_FINISH"}, kRouteFinishSymbol},
    };
};

// The user-data skin: a line of its colour for each line style, an icon for each symbol.
class LayerSkin final : public ISkinCache {
public:
    LayerSkin()
    {
        for (const auto& [id, colour] : {std::pair{kShownTrackColour, kShownTrack}, {kReplayedTrackColour, kReplayedTrack},
                                         {kSavedRouteStyle, kSavedRoute}}) {
            lines_.push_back(std::make_unique<WideLine>(colour, kTrackWidth));
            styles_[{kLineStyleCategory, id}] = &lines_.back()->variants;
        }
        for (const auto& [id, colour] : {std::pair{kOriginLineStyle, kOriginLine}, {kPositionLineStyle, kPositionLine}}) {
            lines_.push_back(std::make_unique<WideLine>(colour, kDestinationWidth));
            styles_[{kLineStyleCategory, id}] = &lines_.back()->variants;
        }
        for (const auto& [category, id, colour] :
             {std::tuple{kPointSymbolCategory, kWaypointSymbol, kWaypoint},
              {kRoutePointCategory, kRouteStartSymbol, kRouteStart},
              {kRoutePointCategory, kRoutePointSymbol, kRoutePoint},
              {kRoutePointCategory, kRouteFinishSymbol, kRouteFinish}}) {
            icons_.push_back(std::make_unique<Icon>(colour, kIconSide));
            styles_[{category, id}] = &icons_.back()->symbol.variants;
        }
    }
    void Clear() override {}
    bool Fill(ISkinDocument&, IFontEngine*) override { return false; }
    bool Fill(const std::u16string&, IFontEngine*) override { return false; }
    const SkinImageRecord* FindImage(int, int, int, int) const override { return nullptr; }
    const SymbolVariants* FindStyles(int category, int identifier) const override
    {
        const auto found = styles_.find({category, identifier});
        return found != styles_.end() ? found->second : nullptr;
    }

private:
    std::vector<std::unique_ptr<WideLine>> lines_;
    std::vector<std::unique_ptr<Icon>> icons_;
    std::map<std::pair<int, int>, const SymbolVariants*> styles_;
};

// A stored route through route points as the route manager would hand it out; the user set
// out from its origin.
class StoredRoute final : public IMapViewRoute, public IMapRouteLayerSource {
public:
    int Kind() const override { return 1; }
    bool FollowedTrack(uint32_t&) const override { return false; }
    std::vector<StorePoint> PointList() const override { return points; }
    bool StartPosition(double& longitude, double& latitude) const override
    {
        longitude = originLon;
        latitude = originLat;
        return true;
    }
    bool Destination(double&, double&) const override { return false; }
    bool SavedData(uint32_t& id, bool& memoryOnly) const override
    {
        id = storeId;
        memoryOnly = false;
        return true;
    }

    double originLon = 0.0, originLat = 0.0;
    uint32_t storeId = 0;
    std::vector<StorePoint> points;
};

// The program's arrow and replay ring; the store layers over the test's store, symbol tables
// and skin, as the program's would find them installed.
class StoreLayers final : public IMapUserLayerFactory {
public:
    StoreLayers(UgdsApi* store, IUserDataStoreLink* symbols, const ISkinCache* skin)
        : m_tracks{store, symbols, skin}, m_routes{store, symbols, skin}
    {
        m_waypoints.store = store;
        m_waypoints.pointSymbols = &m_pointSymbols;
        m_waypoints.userDataSkin = skin;
    }

    Item MakePositionArrow() override { return m_program->MakePositionArrow(); }
    Item MakeSavedTracks() override { return std::make_unique<SavedTracksUserData>(m_tracks); }
    Item MakeWaypoints() override { return std::make_unique<cvnMdWayPointUserData>(m_waypoints); }
    Item MakeSavedRoutes() override { return std::make_unique<SavedRoutesUserData>(m_routes); }
    Item MakePositionToDestination(const MapViewRouteRef& route) override
    {
        return std::make_unique<PositionToDestUserData>(route, m_routes);
    }
    Item MakeOriginToDestination(const MapViewRouteRef& route) override
    {
        return std::make_unique<OriginToDestUserData>(route, m_routes);
    }
    Item MakeRoutePoints(const MapViewRouteRef& route, bool endsOnly) override
    {
        return std::make_unique<RoutePointsUserData>(route, endsOnly, m_routes);
    }
    Item MakeReplayMarker() override { return m_program->MakeReplayMarker(); }
    void SetReplayedTrack(MapDrawItem* tracks, uint32_t trackId) override { m_program->SetReplayedTrack(tracks, trackId); }
    void MoveReplayMarker(MapDrawItem* marker, double longitude, double latitude) override
    {
        m_program->MoveReplayMarker(marker, longitude, latitude);
    }
    void SetArrowRouteActive(MapDrawItem* arrow, bool active) override { m_program->SetArrowRouteActive(arrow, active); }
    void SetArrowHeading(MapDrawItem* arrow, int heading) override { m_program->SetArrowHeading(arrow, heading); }

private:
    std::shared_ptr<IMapUserLayerFactory> m_program = MakeProgramUserLayerFactory();
    TrackLayerServices m_tracks;
    RouteLayerContext m_routes;
    const std::vector<cvnMdPointSymbol> m_pointSymbols = {{"WAYPOINT", kWaypointSymbol}};
    cvnMdWayPointSources m_waypoints;
};

class MapViewStoreLayersPicture : public MapViewProviderTest {
protected:
    void SetUp() override
    {
        MapViewProviderTest::SetUp();
        // The store lives in the town's device root; its start-up trace is not this test's.
        cvnHost::SetDebugSink([](std::u16string_view) {});
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        UgdsInitParams_t params;
        params.binFile = UgdsTesting::kBinPath;
        params.mountedStorages = 1;
        ASSERT_EQ(store_.Create(), 1);
        ASSERT_EQ(store_.Init(params), 1);
        storeOpen_ = true;
        MapViewProviderServices services = Services();
        services.userLayers = std::make_shared<StoreLayers>(&store_, &tables_, &skin_);
        Make(std::move(services));
        ASSERT_NE(provider().MapDraw(), nullptr);
        DressTown();
    }
    void TearDown() override
    {
        // The items read the store up to their end.
        provider_.reset();
        if (storeOpen_)
            store_.DeInit();
        UgdsSetWriteBackTiming({});
        cvnHost::SetDebugSink({});
        MapViewProviderTest::TearDown();
    }

    void DressTown() { muted_.Dress(draw(), scene_); }

    IMapViewRoute::StorePoint At(std::pair<int32_t, int32_t> screen)
    {
        double lonLat[2];
        draw().ScreenToGeo(lonLat, screen.first, screen.second);
        return StorePointOf(lonLat[0], lonLat[1]);
    }
    // A saved track along the screen path, in a colour id; its store id.
    uint32_t StoreTrack(const ScreenPath& path, bool shown, uint16_t colour)
    {
        std::vector<TrackPoint> points;
        for (const auto& screen : path) {
            const IMapViewRoute::StorePoint p = At(screen);
            points.push_back({p.x, p.y, 1000000000u + static_cast<uint32_t>(points.size()), 0});
        }
        UgdsTrackSession session(*store_.Engine());
        EXPECT_TRUE(session.Ok());
        const uint32_t id = TRKI_NewTrackID(*store_.Engine());
        TrackHeader header;
        header.flags = shown ? TrackHeaderFlags::kShown : 0;
        header.sym[0] = header.sym[1] = colour;
        EXPECT_EQ(TRKI_UpdateBin(*store_.Engine(), header, points.data(), static_cast<uint32_t>(points.size())), 1);
        EXPECT_EQ(TRKI_WriteHeader(*store_.Engine(), id, header, false), 1);
        return id;
    }
    // A route marked to be shown through the screen points; its store id.
    uint32_t StoreRoute(const ScreenPath& path)
    {
        UgdsTrackSession session(*store_.Engine());
        EXPECT_TRUE(session.Ok());
        const uint32_t id = RTEI_NewRouteID(*store_.Engine());
        EXPECT_NE(id, 0u);
        std::vector<RoutePoint> points;
        for (const auto& screen : path) {
            const IMapViewRoute::StorePoint p = At(screen);
            RoutePoint r;
            r.lon = p.x;
            r.lat = p.y;
            points.push_back(r);
        }
        RouteHeader header;
        header.flags = RouteHeaderFlags::kShown;
        EXPECT_EQ(RTEI_BuildHeader(*store_.Engine(), header, points.data(), static_cast<uint32_t>(points.size())), 1);
        EXPECT_EQ(RTEI_WriteHeader(*store_.Engine(), id, header), 1);
        EXPECT_EQ(session.End(), 1);
        return id;
    }
    void StoreWaypoint(std::pair<int32_t, int32_t> screen)
    {
        const IMapViewRoute::StorePoint p = At(screen);
        PointRecord record;
        record.cp.lon = p.x;
        record.cp.lat = p.y;
        record.cp.id = UGDS_MakeId(0, UGDS_Object_e::Waypoint);
        record.cp.symbol = kWaypointSymbol;
        UGDS& engine = *store_.Engine();
        EXPECT_EQ(engine.StartSession(), 1);
        EXPECT_EQ(Point_IndexCPEverywhere(engine, &record, 1), 1);
        EXPECT_EQ(engine.EndSession(), 1);
    }

    QImage Frame() { return userlayertest::Frame(provider()); }

    UgdsApi store_;
    bool storeOpen_ = false;
    SymbolTables tables_;
    LayerSkin skin_;
    MutedTown muted_{true};
};

TEST_F(MapViewStoreLayersPicture, TracksWaypointsTheRouteItsLinesAndTheReplayRingStandOverTheTown)
{
    // The view settles on the position with the first frame; the store's objects are put on it.
    Fix(kLongitude, kLatitude);
    const QImage plain = Frame();
    ASSERT_FALSE(plain.isNull());
    const uint16_t layerColours[] = {kShownTrack, kReplayedTrack, kWaypoint,     kSavedRoute,   kRouteStart,
                                     kRoutePoint, kRouteFinish,   kOriginLine,   kPositionLine, kReplayRing};
    for (uint16_t colour : layerColours)
        ASSERT_EQ(CountOf(plain, colour), 0) << std::hex << colour << " is the town's or the arrow's";

    StoreTrack(kShownTrackPath, true, kShownTrackColour);
    const uint32_t replayed = StoreTrack(kReplayedTrackPath, false, kReplayedTrackColour);
    for (const auto& screen : kWaypoints)
        StoreWaypoint(screen);
    auto route = std::make_shared<StoredRoute>();
    route->storeId = StoreRoute(kRoute);
    for (const auto& screen : kRoute)
        route->points.push_back(At(screen));
    double origin[2];
    draw().ScreenToGeo(origin, kOrigin.first, kOrigin.second);
    route->originLon = origin[0];
    route->originLat = origin[1];

    // Hidden, the replayed track is not drawn until its replay starts.
    EXPECT_EQ(CountOf(Frame(), kReplayedTrack), 0);
    provider().SetActiveRoute(route);
    double replayAt[2];
    draw().ScreenToGeo(replayAt, kReplayAt.first, kReplayAt.second);
    provider().StartTrackReplay(replayed, [&](double& longitude, double& latitude) {
        longitude = replayAt[0];
        latitude = replayAt[1];
        return true;
    });
    ASSERT_TRUE(provider().PositionTick()) << "the ring moved to the replay";

    const QImage shown = Frame();
    ASSERT_FALSE(shown.isNull());

    // Each kind by its colour: the lines, partly under what is drawn after them, each icon's
    // inside (the route's first point under the position's line), and the filled ring.
    const int32_t inside = (kIconSide - 2) * (kIconSide - 2);
    EXPECT_GT(CountOf(shown, kShownTrack), 400);
    EXPECT_GT(CountOf(shown, kReplayedTrack), 250);
    EXPECT_EQ(CountOf(shown, kWaypoint), static_cast<int32_t>(kWaypoints.size()) * inside);
    EXPECT_GT(CountOf(shown, kSavedRoute), 220);
    EXPECT_GT(CountOf(shown, kRouteStart), inside / 2);
    EXPECT_EQ(CountOf(shown, kRoutePoint), 2 * inside);
    EXPECT_EQ(CountOf(shown, kRouteFinish), inside);
    EXPECT_GT(CountOf(shown, kOriginLine), 110);
    EXPECT_GT(CountOf(shown, kPositionLine), 65);
    EXPECT_GT(CountOf(shown, kReplayRing), 100);

    ComparedWithStored(shown, "map_view_store_layers.png");

    // The replay's end takes the ring and the hidden track away; the rest stays.
    provider().StopTrackReplay();
    const QImage after = Frame();
    EXPECT_EQ(CountOf(after, kReplayRing), 0);
    EXPECT_EQ(CountOf(after, kReplayedTrack), 0);
    EXPECT_EQ(CountOf(after, kWaypoint), CountOf(shown, kWaypoint));
    EXPECT_EQ(CountOf(after, kRouteFinish), inside);
}

}  // namespace
