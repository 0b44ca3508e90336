// The route layers over a real store: the saved routes SHOW_ROUTES lets through, the preview of
// a go-to that follows the position and of stored and held routes, the start, point and finish
// symbols of a route's points, and a route being built point by point.
#include "IMapRenderer.h"
#include "MapRouteLayers.h"
#include "MapServiceLinks.h"
#include "SettingsItems.h"
#include "UGDS.h"
#include "UgdsRouteStore.h"
#include "UgdsTestStore.h"
#include "UgdsTrackStore.h"
#include "UserLayerTestSupport.h"
#include "cvnCManager.h"
#include "cvnSkinWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace userlayertest;
namespace W = cvnSkinWriter;
using StorePoint = IMapViewRoute::StorePoint;

static_assert(sizeof(RoutePoint) <= kRoutePointRecordRoom, "a route point record fits the room the items give it");

// A line symbol of one style of painter type 3 in its number as colour.
W::Node RouteLine(int32_t number)
{
    W::Node style = W::Style(3, 0);
    style.Int32(0).Int32(0);
    return W::Symbol(number, {0}, W::List({W::Colour(number)}), W::List({style}), W::List({}));
}

// A user-data skin with the two route lines and the three route point symbols.
W::Node RouteSkin()
{
    return SkinRoot({{kLineStyleCategory, {RouteLine(21), RouteLine(22)}},
                     {kRoutePointCategory, {PlainSymbol(31, 31), PlainSymbol(32, 32), PlainSymbol(33, 33)}}});
}

// A record's words (x, y); a line record holds several.
using Words2 = std::pair<uint32_t, uint32_t>;
using Line = std::vector<Words2>;
Words2 WordsOf(const StorePoint& p) { return {p.x, p.y}; }
Words2 WordsAt(double longitude, double latitude) { return WordsOf(StorePointOf(longitude, latitude)); }
// A point record: its words and the style levels it draws with.
struct Mark {
    Words2 point;
    const cvnSkin::StyleRecord* const* levels;
};

constexpr double kView[4] = {7.0, 48.0, 11.0, 45.0};

template <class TItem>
std::vector<Line> Lines(TItem& item, const Home& home = Home(8.0, 47.0), const double* area = kView)
{
    std::vector<Line> lines;
    if (item.Prepare(area, 11, home.words) == 0)
        return lines;
    OverlayPartC part;
    while (item.Next(&part) != 0) {
        const auto* words = static_cast<const uint32_t*>(part.points);
        Line line;
        for (int32_t i = 0; i < part.count; ++i)
            line.emplace_back(words[2 * i], words[2 * i + 1]);
        lines.push_back(line);
        EXPECT_LT(lines.size(), 100u) << "the walk ends";
        if (lines.size() >= 100)
            break;
    }
    item.Finish();
    return lines;
}

template <class TItem>
std::vector<Mark> Marks(TItem& item)
{
    std::vector<Mark> marks;
    const Home home(8.0, 47.0);
    if (item.Prepare(kView, 11, home.words) == 0)
        return marks;
    OverlayPartA part;
    part.id = 99;
    while (item.Next(&part) != 0) {
        Words2 p;
        std::memcpy(&p.first, &part.mapPoint[0], sizeof p.first);
        std::memcpy(&p.second, &part.mapPoint[1], sizeof p.second);
        EXPECT_EQ(part.id, 0) << "no object id";
        EXPECT_EQ(part.label, nullptr) << "no label";
        marks.push_back({p, part.styles.levels});
        if (marks.size() >= 100)
            break;
    }
    item.Finish();
    return marks;
}

class RouteLayersStore : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        tables_.ids = {
            {{kLineStyleTable, "SAVED ROUTE"}, 21},        {{kLineStyleTable, "ROUTE PREVIEW"}, 22},
            {{kRoutePointSymbolTable, "ROUTE_START"}, 31}, {{kRoutePointSymbolTable, "ROUTE_POINT"}, 32},
            {{kRoutePointSymbolTable, "ROUTE_FINISH"}, 33},
        };
        params_.mountedStorages = 1;
        ASSERT_TRUE(Open());
        ASSERT_TRUE(skin_.compiled);
    }
    // A user route of the points (degrees: longitude, latitude), its store id.
    uint32_t Store(const std::vector<std::pair<double, double>>& degrees, bool shown = true)
    {
        uint32_t id = 0;
        WriteRoute(Engine(), Points(degrees), shown, id);
        return id;
    }
    static Line Words(const std::vector<std::pair<double, double>>& degrees)
    {
        Line line;
        for (const auto& [longitude, latitude] : degrees)
            line.push_back(WordsAt(longitude, latitude));
        return line;
    }
    // The same as a route's point list.
    static std::vector<StorePoint> Points(const std::vector<std::pair<double, double>>& degrees)
    {
        std::vector<StorePoint> points;
        for (const auto& [longitude, latitude] : degrees)
            points.push_back(StorePointOf(longitude, latitude));
        return points;
    }
    RouteLayerContext Context() { return {&api_, &tables_, &skin_}; }

    const std::vector<std::pair<double, double>> kFive = {{8.0, 47.0}, {8.5, 47.2}, {9.0, 46.8}, {9.5, 47.1}, {10.0, 46.5}};
    SymbolTables tables_;
    CompiledSkin skin_{RouteSkin()};
};

TEST_F(RouteLayersStore, SavedRoutesAreNoneEveryOneOrTheMarkedOnesAsShowRoutesSays)
{
    const std::vector<std::pair<double, double>> shown = {{8.0, 47.0}, {9.0, 47.5}};
    const std::vector<std::pair<double, double>> hidden = {{8.2, 46.0}, {10.0, 46.5}, {10.5, 47.0}};
    Store(shown);
    Store(hidden, false);
    Store({{-70.0, 10.0}, {-71.0, 11.0}});  // out of view

    {
        SavedRoutesUserData alone(Context());
        EXPECT_EQ(alone.ShowRoutes(), 2) << "before the first publication: the marked routes";
        EXPECT_EQ(Lines(alone), std::vector<Line>{Words(shown)});
        EXPECT_EQ(alone.Style()->levels, skin_.Levels(kLineStyleCategory, 21));
        EXPECT_EQ(alone.GetItemFormat(), MapDrawKindItem::kMapUnits);
        EXPECT_EQ(alone.GetStoreTransform().scaleX, StoreUnitTransform().scaleX);
        EXPECT_EQ(alone.ZoomLevel(), 11);
    }

    // The settings store holding SHOW_ROUTES.
    Bus bus;
    auto* settings = new OneItemProducer<cvnCSettingValue>(SavedRoutesUserData::kShowRoutesId, cvnCSettingValue(1));
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, settings), 0);
    SavedRoutesUserData routes(Context());
    EXPECT_EQ(routes.ShowRoutes(), 1) << "the held value arrives with the subscription";
    struct Case {
        int32_t value;
        std::vector<Line> lines;
    } cases[] = {
        {0, {}},
        {1, {Words(shown), Words(hidden)}},
        {2, {Words(shown)}},
        {7, {Words(shown)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        settings->Change(cvnCSettingValue(c.value));
        EXPECT_EQ(Lines(routes), c.lines);
    }
    // Each pass ended its search: another may begin.
    ASSERT_EQ(api_.RTE_BeginSearch(-180, 90, 180, -90, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 1, 0, 0), 1);
    EXPECT_TRUE(Lines(routes).empty()) << "a search the store refuses draws nothing";
    const uint32_t* run = nullptr;
    EXPECT_GT(api_.RTE_GetNextRoute(&run, nullptr), 0) << "and leaves the other search running";
    api_.RTE_EndSearch();
}

TEST_F(RouteLayersStore, APreviewIsTheGoToFromThePositionTheStoredRouteOrTheHeldPoints)
{
    auto goTo = std::make_shared<TestRoute>();
    goTo->kind = 0;
    goTo->hasDestination = true;
    goTo->destLon = 10.0;
    goTo->destLat = 46.0;
    RoutePreviewUserData preview(goTo, Context());
    EXPECT_EQ(preview.Style()->levels, skin_.Levels(kLineStyleCategory, 22));
    EXPECT_EQ(preview.GetItemFormat(), MapDrawKindItem::kMapUnits);
    for (const auto& [longitude, latitude] : {std::pair{8.0, 47.0}, std::pair{8.3, 47.4}, std::pair{9.9, 45.5}}) {
        const std::vector<Line> lines = Lines(preview, Home(longitude, latitude));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], (Line{WordsAt(longitude, latitude), WordsAt(10.0, 46.0)}))
            << "from where the user is now";
    }

    const uint32_t id = Store(kFive, false);
    auto stored = std::make_shared<TestRoute>();
    stored->storeId = id;
    RoutePreviewUserData fromStore(stored, Context());
    EXPECT_EQ(fromStore.RouteId(), id);
    EXPECT_EQ(Lines(fromStore), std::vector<Line>{Words(kFive)}) << "the route asked for, marked or not";

    auto held = std::make_shared<TestRoute>();
    held->inMemory = true;
    held->points = Points(kFive);
    RoutePreviewUserData fromMemory(held, Context());
    held->points.resize(40, StorePointOf(9.0, 47.0));
    EXPECT_EQ(Lines(fromMemory), std::vector<Line>{Words(kFive)}) << "the points held, not the route's count now";

    // Nothing: no saved data, a kind other than 0, 1 and 2, a go-to without destination, no route.
    auto bare = std::make_shared<TestRoute>();
    bare->hasData = false;
    auto odd = std::make_shared<TestRoute>(*held);
    odd->kind = 3;
    auto lost = std::make_shared<TestRoute>(*goTo);
    lost->hasDestination = false;
    for (const MapViewRouteRef& route : std::vector<MapViewRouteRef>{bare, odd, lost, nullptr}) {
        RoutePreviewUserData none(route, Context());
        EXPECT_TRUE(Lines(none).empty());
    }

    // A search the store refuses shows at the first record and ends nobody else's search.
    ASSERT_EQ(api_.RTE_BeginSearch(-180, 90, 180, -90, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 1, 0, 0), 1);
    EXPECT_TRUE(Lines(fromStore).empty());
    const uint32_t* run = nullptr;
    EXPECT_EQ(api_.RTE_GetNextRoute(&run, nullptr), 5) << "the other search runs on";
    api_.RTE_EndSearch();
    EXPECT_EQ(Lines(fromStore).size(), 1u);
}

TEST_F(RouteLayersStore, RoutePointsAreMarkedStartPointAndFinishOrTheEndsAlone)
{
    const uint32_t id = Store(kFive);
    const Line five = Words(kFive);
    const auto* start = skin_.Levels(kRoutePointCategory, 31);
    const auto* point = skin_.Levels(kRoutePointCategory, 32);
    const auto* finish = skin_.Levels(kRoutePointCategory, 33);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(point, finish);

    auto stored = std::make_shared<TestRoute>();
    stored->storeId = id;
    auto held = std::make_shared<TestRoute>();
    held->inMemory = true;
    held->points = Points(kFive);
    struct Case {
        const char* what;
        MapViewRouteRef route;
        bool endsOnly;
        std::vector<std::pair<size_t, const cvnSkin::StyleRecord* const*>> marks;  // point index, symbol
    } cases[] = {
        {"stored", stored, false, {{0, start}, {1, point}, {2, point}, {3, point}, {4, finish}}},
        {"stored, ends only", stored, true, {{0, start}, {4, finish}}},
        {"held: from the last to the first", held, false, {{4, finish}, {3, point}, {2, point}, {1, point}, {0, start}}},
        {"held, ends only", held, true, {{4, finish}, {0, start}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoutePointsUserData points(c.route, c.endsOnly, Context());
        EXPECT_EQ(points.GetItemKind(), MapDrawKindItem::kPoint);
        EXPECT_EQ(points.GetItemFormat(), MapDrawKindItem::kMapUnits);
        EXPECT_EQ(points.GetPointDetail(), 0);
        const std::vector<Mark> marks = Marks(points);
        ASSERT_EQ(marks.size(), c.marks.size());
        for (size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i].point, five[c.marks[i].first]) << i;
            EXPECT_EQ(marks[i].levels, c.marks[i].second) << i;
        }
        EXPECT_EQ(Marks(points).size(), c.marks.size()) << "every pass the same";
    }

    // The walk is bounded by the points held when it was made.
    RoutePointsUserData grown(held, false, Context());
    held->points.resize(12, StorePointOf(8.0, 47.0));
    EXPECT_EQ(Marks(grown).size(), 5u);

    // One point held in memory: the finish symbol alone.
    auto single = std::make_shared<TestRoute>();
    single->inMemory = true;
    single->points = {StorePointOf(kFive[2].first, kFive[2].second)};
    RoutePointsUserData one(single, false, Context());
    const std::vector<Mark> alone = Marks(one);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].point, five[2]);
    EXPECT_EQ(alone[0].levels, finish);

    // A go-to: the destination's finish, then the start.
    auto goTo = std::make_shared<TestRoute>();
    goTo->kind = 0;
    goTo->hasDestination = true;
    goTo->destLon = 10.0;
    goTo->destLat = 46.0;
    RoutePointsUserData ends(goTo, false, Context());
    const std::vector<Mark> two = Marks(ends);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].point, WordsAt(10.0, 46.0));
    EXPECT_EQ(two[0].levels, finish);
    EXPECT_EQ(two[1].point, WordsAt(8.0, 47.0));
    EXPECT_EQ(two[1].levels, start);

    // No symbols without the skin; nothing for other kinds; a refused search draws nothing.
    held->points = Points(kFive);
    RoutePointsUserData plain(held, false, {&api_, &tables_, nullptr});
    EXPECT_EQ(plain.SymbolStyle(RoutePointsUserData::kStart), nullptr);
    EXPECT_EQ(Marks(plain).size(), 5u);
    auto odd = std::make_shared<TestRoute>(*held);
    odd->kind = -1;
    RoutePointsUserData none(odd, false, Context());
    EXPECT_EQ(none.RouteKind(), 255);
    EXPECT_TRUE(Marks(none).empty());
    RoutePointsUserData refused(stored, false, Context());
    ASSERT_EQ(api_.RTE_BeginSearch(-180, 90, 180, -90, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 1, 0, 0), 1);
    EXPECT_TRUE(Marks(refused).empty());
    api_.RTE_EndSearch();
}

TEST_F(RouteLayersStore, ARouteBeingBuiltIsDrawnOnceStoredAndItsPointsAfterEachReload)
{
    auto route = std::make_shared<TestRoute>();
    route->inMemory = true;
    route->points = Points({kFive[0]});
    RouteLineUserData line(route, Context());
    RoutePointListUserData points(route, Context());
    EXPECT_EQ(line.RouteId(), 0u);
    EXPECT_TRUE(Lines(line).empty()) << "not stored yet";
    const auto* symbol = skin_.Levels(kRoutePointCategory, 32);
    std::vector<Mark> marks = Marks(points);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].point, Words({kFive[0]})[0]);
    EXPECT_EQ(marks[0].levels, symbol);

    // The first point is stored, then a second one added: drawn after the refresh.
    const std::vector<std::pair<double, double>> two = {kFive[0], kFive[1]};
    route->storeId = Store(two);
    route->inMemory = false;
    route->points = Points(two);
    EXPECT_TRUE(Lines(line).empty()) << "until refreshed";
    line.Refresh();
    points.Reload();
    EXPECT_EQ(line.RouteId(), route->storeId);
    EXPECT_EQ(Lines(line), std::vector<Line>{Words(two)});
    marks = Marks(points);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].point, Words(two)[1]) << "the last first";
    EXPECT_EQ(marks[1].point, Words(two)[0]);

    // The id, once taken, stays.
    const uint32_t first = route->storeId;
    route->storeId = Store(kFive);
    line.Refresh();
    EXPECT_EQ(line.RouteId(), first);
    route->points = Points(kFive);
    points.Reload();
    EXPECT_EQ(Marks(points).size(), 5u);
}

}  // namespace
