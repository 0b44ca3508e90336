// The lines from the route's start and from the position to the target: great circles against
// the vertices PROJ's geod gives on the same sphere (stored in data/ by its script), one vertex
// per 200 km, placed by the date line and the view, kept while the direction holds, switched
// by their settings, and heading for the stored route point the guidance names.
#include "MapDestinationLines.h"
#include "SettingsItems.h"
#include "UGDS.h"
#include "UgdsRouteStore.h"
#include "UgdsTestStore.h"
#include "UgdsTrackStore.h"
#include "UserLayerTestSupport.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnGeodesy.h"
#include "cvnP2PData.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace userlayertest;

// A go-to, not stored.
std::shared_ptr<TestRoute> GoTo(double fromLon, double fromLat, double toLon, double toLat)
{
    auto route = std::make_shared<TestRoute>();
    route->kind = 0;
    route->hasDestination = true;
    route->hasData = false;
    route->startLon = fromLon;
    route->startLat = fromLat;
    route->destLon = toLon;
    route->destLat = toLat;
    return route;
}

struct Vertex {
    double longitude, latitude;
};

// A view of 20 degrees about a centre longitude.
struct View {
    explicit View(double centre, double latitude = 47.0)
        : area{centre - 10.0, latitude + 8.0, centre + 10.0, latitude - 8.0}
    {
    }
    double area[4];
};

// One pass; the line's vertices, empty when the pass delivers none.
template <class TItem>
std::vector<Vertex> Pass(TItem& item, const View& view, const Home& home = Home(0.0, 0.0))
{
    std::vector<Vertex> vertices;
    OverlayPartC part;
    if (item.Prepare(view.area, 11, home.words) == 0)
        return vertices;
    if (item.Next(&part) != 0) {
        const auto* pairs = static_cast<const double*>(part.points);
        for (int32_t i = 0; i < part.count; ++i)
            vertices.push_back({pairs[2 * i], pairs[2 * i + 1]});
    }
    EXPECT_EQ(item.Next(&part), 0) << "one line a pass";
    item.Finish();
    return vertices;
}

struct GeodLine {
    std::string name;
    std::vector<Vertex> vertices;
};

// The lines data/make_destination_lines.sh wrote with geod.
std::vector<GeodLine> ReadGeodLines()
{
    const std::filesystem::path file = std::filesystem::path(CVN_MAPVIEW_TEST_DATA) / "destination_lines.txt";
    std::ifstream in(file);
    in.imbue(std::locale::classic());
    std::vector<GeodLine> lines;
    std::string word;
    while (in >> word) {
        if (word != "line")
            break;
        GeodLine line;
        size_t count = 0;
        in >> line.name >> count;
        for (size_t i = 0; i < count && in; ++i) {
            Vertex v{};
            in >> v.longitude >> v.latitude;
            line.vertices.push_back(v);
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(DestinationLines, BothLinesFollowTheGreatCircleThatGeodGivesOneVertexPer200Kilometres)
{
    const std::vector<GeodLine> lines = ReadGeodLines();
    ASSERT_EQ(lines.size(), 3u) << "data/destination_lines.txt";
    const std::map<std::string, size_t> counts = {{"short", 2}, {"thousand", 7}, {"ocean", 29}};
    for (const GeodLine& line : lines) {
        SCOPED_TRACE(line.name);
        ASSERT_EQ(line.vertices.size(), counts.at(line.name));
        const Vertex from = line.vertices.front();
        const Vertex to = line.vertices.back();
        auto route = GoTo(from.longitude, from.latitude, to.longitude, to.latitude);
        const View view(from.longitude, from.latitude);

        const double length = cvnGeoInverse(from.latitude, from.longitude, to.latitude, to.longitude, nullptr, nullptr, 0);
        const double step = length / static_cast<double>(line.vertices.size() - 1);
        OriginToDestUserData origin(route, {});
        PositionToDestUserData position(route, {});
        for (const std::vector<Vertex>& got :
             {Pass(origin, view), Pass(position, view, Home(from.longitude, from.latitude))}) {
            ASSERT_EQ(got.size(), line.vertices.size());
            for (size_t i = 0; i < got.size(); ++i) {
                if (length <= 1100000.0) {
                    EXPECT_NEAR(got[i].longitude, line.vertices[i].longitude, 1e-6) << i;
                    EXPECT_NEAR(got[i].latitude, line.vertices[i].latitude, 1e-6) << i;
                    continue;
                }
                // The platform's direct problem turns metres into an angle with 1.5706706e-07
                // radians per metre, 4.6e-8 of it short of the sphere's: across the ocean each
                // vertex lies up to 0.25 m short of geod's, more than 1e-6 degrees of longitude.
                const double apart = cvnGeoInverse(got[i].latitude, got[i].longitude, line.vertices[i].latitude,
                                                   line.vertices[i].longitude, nullptr, nullptr, 0);
                EXPECT_LT(apart, 0.01 + 4.7e-8 * step * static_cast<double>(i)) << i;
            }
        }
        EXPECT_EQ(origin.GetItemFormat(), MapDrawKindItem::kGeographic);
        EXPECT_EQ(origin.GetItemKind(), MapDrawKindItem::kStyled);
    }

    // 150 km and 1000 km as the counting rule has them.
    EXPECT_EQ(DestinationLineVertices::VertexCountFor(150000.0), 2);
    EXPECT_EQ(DestinationLineVertices::VertexCountFor(199999.0), 2);
    EXPECT_EQ(DestinationLineVertices::VertexCountFor(1000000.0), 7);
    EXPECT_EQ(DestinationLineVertices::VertexCountFor(std::nan("")), 2);
    EXPECT_EQ(DestinationLineVertices::VertexCountFor(1e300), 102) << "no more than half a turn needs";
}

TEST(DestinationLines, TheLineLiesOnTheSideOfTheDateLineTheViewShows)
{
    struct Case {
        const char* what;
        Vertex from, to;
        double centre;
        double firstLon, lastLon;
        size_t count;
    } cases[] = {
        {"179 to -179 in a view about 179: 2 degrees", {179.0, 0.0}, {-179.0, 0.0}, 179.0, 179.0, 181.0, 3},
        {"-179 to 179 in a view about -179", {-179.0, 0.0}, {179.0, 0.0}, -179.0, -179.0, -181.0, 3},
        {"a view more than half a turn east of the line", {-170.0, 10.0}, {-160.0, 10.0}, 20.0, 190.0, 200.0, 7},
        {"and west of it", {170.0, 10.0}, {160.0, 10.0}, -20.0, -190.0, -200.0, 7},
        {"a view whose east edge wraps", {-175.0, 0.0}, {-178.0, 0.0}, 175.0, 185.0, 182.0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto route = GoTo(c.from.longitude, c.from.latitude, c.to.longitude, c.to.latitude);
        View view(c.centre, c.from.latitude);
        if (std::string(c.what) == "a view whose east edge wraps") {
            view.area[0] = 170.0;
            view.area[2] = -180.0;
        }
        OriginToDestUserData origin(route, {});
        PositionToDestUserData position(route, {});
        for (const std::vector<Vertex>& got :
             {Pass(origin, view), Pass(position, view, Home(c.from.longitude, c.from.latitude))}) {
            ASSERT_EQ(got.size(), c.count);
            EXPECT_NEAR(got.front().longitude, c.firstLon, 1e-9);
            EXPECT_NEAR(got.back().longitude, c.lastLon, 1e-9);
            for (size_t i = 1; i < got.size(); ++i)
                EXPECT_LT(std::fabs(got[i].longitude - got[i - 1].longitude), 2.5) << "no jump across the map " << i;
        }
    }

    // Kept vertices follow their first one when the view scrolls a turn away and back.
    auto route = GoTo(-170.0, 10.0, -160.0, 10.0);
    OriginToDestUserData origin(route, {});
    const std::vector<Vertex> home = Pass(origin, View(-165.0, 10.0));
    const std::vector<Vertex> away = Pass(origin, View(20.0, 10.0));
    const std::vector<Vertex> back = Pass(origin, View(-165.0, 10.0));
    ASSERT_EQ(home.size(), 7u);
    ASSERT_EQ(away.size(), 7u);
    ASSERT_EQ(back.size(), 7u);
    for (size_t i = 0; i < home.size(); ++i) {
        EXPECT_NEAR(away[i].longitude, home[i].longitude + 360.0, 1e-9) << i;
        EXPECT_EQ(away[i].latitude, home[i].latitude) << i;
        EXPECT_NEAR(back[i].longitude, home[i].longitude, 1e-9) << i;
    }
}

// The point a sideways offset from start moves to: along the bearing 90 degrees right of the
// line's direction.
Vertex Sideways(const Vertex& start, double lineBearing, double metres)
{
    Vertex out{};
    cvnGeoDirect(start.latitude, start.longitude, metres, lineBearing + 90.0, &out.latitude, &out.longitude);
    return out;
}

double Gap(const Vertex& at, const Vertex& a, const Vertex& b)
{
    double toA = 0.0, toB = 0.0;
    cvnGeoInverse(at.latitude, at.longitude, a.latitude, a.longitude, &toA, nullptr, 0);
    cvnGeoInverse(at.latitude, at.longitude, b.latitude, b.longitude, &toB, nullptr, 0);
    return std::fabs(toA - toB);
}

TEST(PositionLine, ItIsMadeAgainOnlyWhenTheSecondVertexTurnsMoreThanTwoDegreesAway)
{
    const Vertex start{8.0, 47.0};
    Vertex target{};
    cvnGeoDirect(start.latitude, start.longitude, 1000500.0, 75.0, &target.latitude, &target.longitude);
    auto route = GoTo(0.0, 0.0, target.longitude, target.latitude);
    const View view(start.longitude, start.latitude);

    for (const double gap : {1.5, 2.5}) {
        SCOPED_TRACE(gap);
        PositionToDestUserData line(route, {});
        const std::vector<Vertex> first = Pass(line, view, Home(start.longitude, start.latitude));
        ASSERT_EQ(first.size(), 7u);
        ASSERT_EQ(line.Builds(), 1);
        // The offset at which the second vertex lies gap degrees off the target's direction.
        double low = 0.0, high = 50000.0;
        for (int i = 0; i < 60; ++i) {
            const double mid = (low + high) / 2;
            (Gap(Sideways(start, 75.0, mid), first[1], target) < gap ? low : high) = mid;
        }
        const Vertex moved = Sideways(start, 75.0, low);
        ASSERT_NEAR(Gap(moved, first[1], target), gap, 1e-6);

        const std::vector<Vertex> next = Pass(line, view, Home(moved.longitude, moved.latitude));
        ASSERT_EQ(next.size(), 7u);
        EXPECT_EQ(next[0].longitude, moved.longitude);
        EXPECT_EQ(next[0].latitude, moved.latitude);
        if (gap < PositionToDestUserData::kBearingTolerance) {
            EXPECT_EQ(line.Builds(), 1) << "only the first vertex moves";
            for (size_t i = 1; i < next.size(); ++i) {
                EXPECT_EQ(next[i].longitude, first[i].longitude) << i;
                EXPECT_EQ(next[i].latitude, first[i].latitude) << i;
            }
        } else {
            EXPECT_EQ(line.Builds(), 2) << "made again from the new position";
            DestinationLineVertices expected;
            expected.Build(moved.longitude, moved.latitude, target.longitude, target.latitude);
            ASSERT_EQ(expected.Count(), 7);
            EXPECT_EQ(next[1].longitude, expected.Longitude(1));
            EXPECT_EQ(next[1].latitude, expected.Latitude(1));
            EXPECT_GT(std::fabs(next[1].latitude - first[1].latitude), 1e-3);
        }
    }

    // Heading north, the direction to the second vertex just west of north and to the target
    // just east of it: a degree apart, not 359.
    const Vertex south{8.0, 0.0};
    auto north = GoTo(0.0, 0.0, 8.1, 9.5);
    PositionToDestUserData line(north, {});
    const std::vector<Vertex> first = Pass(line, View(8.0, 5.0), Home(south.longitude, south.latitude));
    ASSERT_EQ(first.size(), 7u);
    const Vertex east{8.03, 0.0};
    double toSecond = 0.0, toTarget = 0.0;
    cvnGeoInverse(east.latitude, east.longitude, first[1].latitude, first[1].longitude, &toSecond, nullptr, 0);
    cvnGeoInverse(east.latitude, east.longitude, 9.5, 8.1, &toTarget, nullptr, 0);
    ASSERT_GT(toSecond, 359.0);
    ASSERT_LT(toTarget, 1.0);
    ASSERT_LT(toTarget + 360.0 - toSecond, 2.0);
    Pass(line, View(8.0, 5.0), Home(east.longitude, east.latitude));
    EXPECT_EQ(line.Builds(), 1);
}

cvnP2PLegData_t Leg(int32_t index)
{
    cvnP2PLegData_t leg;
    leg.legIndex = index;
    return leg;
}

TEST(OriginLine, TheSettingSwitchesItAndAskForAnUpdateAndAGoToIgnoresTargetIndexes)
{
    auto route = GoTo(8.0, 47.0, 10.0, 48.0);
    OriginToDestUserData origin(route, {});
    ASSERT_EQ(origin.GetItemCount(), 2);
    EXPECT_NE(origin.FindData(OriginToDestUserData::kSettingId, 0), nullptr);
    EXPECT_NE(dynamic_cast<cvnCDataItem<cvnP2PLegData_t>*>(origin.FindData(0x1C000026, 1)), nullptr);
    QSignalSpy updates(&origin, &OriginToDestUserData::UpdateRequested);
    const View view(8.0);
    const std::vector<Vertex> shown = Pass(origin, view);
    ASSERT_EQ(shown.size(), 2u);

    DeliverTo(origin, OriginToDestUserData::kSettingId, cvnCSettingValue(0));
    EXPECT_FALSE(origin.IsVisible());
    EXPECT_TRUE(Pass(origin, view).empty()) << "off: no record";
    EXPECT_EQ(updates.count(), 1);
    DeliverTo(origin, OriginToDestUserData::kSettingId, cvnCSettingValue(3));
    EXPECT_TRUE(origin.IsVisible());
    EXPECT_EQ(updates.count(), 2) << "back on: the map is drawn again at once";
    EXPECT_EQ(Pass(origin, view).size(), 2u);

    DeliverTo(origin, OriginToDestUserData::kTargetIndexId, Leg(3));
    EXPECT_EQ(origin.TargetIndex(), 3);
    const std::vector<Vertex> after = Pass(origin, view);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].longitude, 10.0) << "a go-to keeps its destination";
    EXPECT_EQ(after[1].latitude, 48.0);

    // Without a route, or a route of another kind, nothing is drawn.
    OriginToDestUserData none(nullptr, {});
    EXPECT_EQ(none.RouteKind(), OriginToDestUserData::kNoRoute);
    EXPECT_TRUE(Pass(none, view).empty());
    route->kind = 7;
    OriginToDestUserData other(route, {});
    PositionToDestUserData otherPosition(route, {});
    EXPECT_TRUE(Pass(other, view).empty());
    EXPECT_TRUE(Pass(otherPosition, view, Home(8.0, 47.0)).empty());
}

// A stored route of three points in a fresh store.
class DestinationLinesStore : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        params_.mountedStorages = 1;
        ASSERT_TRUE(Open());
        std::vector<IMapViewRoute::StorePoint> points;
        for (const Vertex& v : kPoints) {
            UgdsStorePoint_t p;
            IMapViewRoute::StorePoint point;
            point.x = UgdsApi::LonToStoreUnits(p, v.longitude);
            point.y = UgdsApi::LatToStoreUnits(p, v.latitude);
            points.push_back(point);
        }
        ASSERT_NO_FATAL_FAILURE(WriteRoute(Engine(), points, true, routeId_));

        route_ = std::make_shared<TestRoute>();
        route_->kind = 1;
        route_->startLon = 7.5;
        route_->startLat = 46.5;
        route_->storeId = routeId_;
    }
    // Where a stored point lies, in the store's own units.
    static Vertex Stored(const Vertex& v)
    {
        const IMapViewRoute::StorePoint p = StorePointOf(v.longitude, v.latitude);
        Vertex out{};
        DegreesOfStorePoint(p.x, p.y, out.longitude, out.latitude);
        return out;
    }
    RouteLayerContext Context() { return {&api_, nullptr, nullptr}; }

    static constexpr Vertex kPoints[3] = {{8.0, 47.0}, {9.0, 47.5}, {10.0, 46.0}};
    uint32_t routeId_ = 0;
    std::shared_ptr<TestRoute> route_;
};

TEST_F(DestinationLinesStore, TheOriginLineHeadsForTheStoredPointTheTargetIndexNames)
{
    OriginToDestUserData origin(route_, Context());
    EXPECT_EQ(origin.RouteKind(), 1);
    EXPECT_EQ(origin.RouteId(), routeId_);
    const View view(8.0);
    // Made with the route's first point; then each index the guidance publishes.
    struct Step {
        int32_t index;
        size_t point;  // the point the line then ends at
    } steps[] = {{0, 0}, {2, 2}, {1, 1}, {9, 1}, {-4, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.index);
        if (s.index != 0)
            DeliverTo(origin, OriginToDestUserData::kTargetIndexId, Leg(s.index));
        EXPECT_EQ(origin.TargetIndex(), s.index);
        const std::vector<Vertex> got = Pass(origin, view);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.front().longitude, 7.5) << "from the route's start";
        EXPECT_EQ(got.front().latitude, 46.5);
        const Vertex end = Stored(kPoints[s.point]);
        EXPECT_EQ(got.back().longitude, end.longitude) << "an unreadable index keeps the former point";
        EXPECT_EQ(got.back().latitude, end.latitude);
    }

    // A route whose first point cannot be read has no line yet.
    route_->storeId = routeId_ + 0x100;
    OriginToDestUserData unread(route_, Context());
    EXPECT_TRUE(Pass(unread, view).empty());
}

TEST_F(DestinationLinesStore, ThePositionLineTakesTheSettingAndTheTargetIndexFromTheBus)
{
    // A settings store and the point-to-point component, each holding one value.
    Bus bus;
    auto* settings = new OneItemProducer<cvnCSettingValue>(PositionToDestUserData::kSettingId, cvnCSettingValue(1));
    auto* guidance = new OneItemProducer<cvnP2PLegData_t>(PositionToDestUserData::kTargetIndexId, Leg(1));
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, settings), 0);
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1C000000, guidance), 0);
    const View view(8.0);
    const Home home(8.5, 47.2);
    {
        PositionToDestUserData line(route_, Context());
        EXPECT_EQ(line.TargetIndex(), 1) << "the held index arrives with the subscription";
        std::vector<Vertex> got = Pass(line, view, home);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got.front().longitude, 8.5) << "from the position";
        EXPECT_EQ(got.back().longitude, Stored(kPoints[1]).longitude);
        EXPECT_EQ(got.back().latitude, Stored(kPoints[1]).latitude);
        EXPECT_EQ(line.Builds(), 1);
        Pass(line, view, Home(8.6, 47.2));
        EXPECT_EQ(line.Builds(), 1) << "the same point: the vertices are kept";

        std::thread producer([&] {
            guidance->Change(Leg(2));
            settings->Change(cvnCSettingValue(0));
        });
        producer.join();
        EXPECT_EQ(line.TargetIndex(), 2);
        EXPECT_FALSE(line.IsVisible());
        EXPECT_TRUE(Pass(line, view, home).empty()) << "off";
        settings->Change(cvnCSettingValue(1));
        got = Pass(line, view, home);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got.back().longitude, Stored(kPoints[2]).longitude);

        guidance->Change(Leg(5));
        EXPECT_TRUE(Pass(line, view, home).empty()) << "a point that cannot be read skips the pass";
    }
    // Gone: its subscriptions went with it.
    guidance->Change(Leg(0));
    settings->Change(cvnCSettingValue(0));

    PositionToDestUserData none(nullptr, Context());
    EXPECT_EQ(none.RouteKind(), PositionToDestUserData::kNoRoute);
    EXPECT_TRUE(Pass(none, view, home).empty());
}

}  // namespace
