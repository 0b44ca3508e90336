// The road routes over synthetic paths: the connectors from the start position and to the
// destination, the chunks of 100 segments that meet the view with the matched position and the
// maneuvers packed as line attributes, the progress that a published map-matching result moves,
// the alternatives a preview draws, and whether an item holds a path for the route-layer switches.
#include "MapRoadRouteLines.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr double kLatitude = 47.0;
constexpr double kWest = 8.0;
constexpr double kStep = 0.001;   // degrees between shape points
constexpr uint32_t kRecord = 7;

RoadRoutePoint Point(double longitude, double latitude)
{
    const IMapViewRoute::StorePoint p = StorePointOf(longitude, latitude);
    return {p.x, p.y};
}

CRoadSegment Segment(uint32_t nodeA, uint32_t nodeB, uint32_t record = kRecord)
{
    CRoadSegment s;
    s.featureId.recordNumber = record;
    s.endWordA = static_cast<uint16_t>(nodeA);
    s.endWordB = static_cast<uint16_t>(nodeB);
    s.attributes = CRoadSegment::kFilled;
    return s;
}

// One road along the latitude, eastwards from kWest: segments of edges shape edges each, the
// start position west of it and the destination east of it.
RoadRoutePath EastRoad(uint32_t segments, uint32_t edges, double west = kWest)
{
    RoadRoutePath path;
    for (uint32_t k = 0; k < segments; ++k) {
        RoadRoutePath::Segment s;
        s.segment = Segment(k * edges, (k + 1) * edges);
        for (uint32_t node = k * edges; node <= (k + 1) * edges; ++node)
            s.shape.push_back(Point(west + node * kStep, kLatitude));
        path.segments.push_back(s);
    }
    const double east = west + segments * edges * kStep;
    path.corners = {Point(west - 0.002, kLatitude + 0.001), Point(west, kLatitude), Point(east, kLatitude),
                    Point(east + 0.002, kLatitude - 0.001)};
    path.hasCorner = {true, true, true, true};
    return path;
}

// A view (west, north, east, south) about a longitude.
struct View {
    explicit View(double centre) : area{centre - 0.1, kLatitude + 0.1, centre + 0.1, kLatitude - 0.1} {}
    double area[4];
};

struct Record {
    std::vector<RoadRoutePoint> points;
    int32_t blobKind = 0;
    std::vector<uint8_t> blob;

    // The attribute of a kind; empty when the record has none.
    std::vector<uint8_t> Attribute(int32_t kind) const
    {
        AttributeBlob b;
        b.Assign(blobKind, blob.data(), static_cast<int32_t>(blob.size()));
        int32_t length = 0;
        const uint8_t* p = b.Find(kind, &length);
        return p != nullptr ? std::vector<uint8_t>(p, p + length) : std::vector<uint8_t>{};
    }
    int32_t Word(int32_t kind, size_t i = 0) const
    {
        const std::vector<uint8_t> bytes = Attribute(kind);
        int32_t v = -1;
        if (bytes.size() >= 4 * (i + 1))
            std::memcpy(&v, bytes.data() + 4 * i, 4);
        return v;
    }
    std::vector<int32_t> Words(int32_t kind) const
    {
        std::vector<int32_t> words(Attribute(kind).size() / 4);
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = Word(kind, i);
        return words;
    }
};

// One pass: the records delivered, none when Prepare declines.
std::vector<Record> Pass(MapDrawKindItem& item, const View& view, int32_t zoom = 11, bool* prepared = nullptr)
{
    std::vector<Record> records;
    const int32_t home[6] = {};
    const bool ok = item.Prepare(view.area, zoom, home) != 0;
    if (prepared != nullptr)
        *prepared = ok;
    if (!ok)
        return records;
    OverlayPartC part;
    for (int guard = 0; guard < 100 && item.Next(&part) != 0; ++guard) {
        Record r;
        const auto* points = static_cast<const RoadRoutePoint*>(part.points);
        r.points.assign(points, points + part.count);
        r.blobKind = part.blob.kind;
        r.blob.assign(part.blob.data, part.blob.data + part.blob.length);
        records.push_back(r);
    }
    item.Finish();
    return records;
}

// A calculated route: its route data, maneuver list and path lists, held by the test.
struct Route {
    Route(RoadRoutePath path, std::vector<RoadRouteManeuver> maneuvers, uint32_t word = 0x51, int32_t state = 1)
        : paths(new cvnRCPathListsData_t(std::move(path), word, 2, state)),
          maneuverList(new cvnRCManeuverListData_t(std::move(maneuvers), word, 2, state)),
          data(new cvnRCRouteData_t(word, 2, paths.Get(), state))
    {
    }
    // As the bus would hand them over.
    void Deliver(ActiveRoadRouteUserData& item) const
    {
        const cvnDataCallback callback = item.GetCallback(0);
        callback(&item, nullptr, cvnRCPathListsData_t::kDataId, paths.Get());
        callback(&item, nullptr, cvnRCManeuverListData_t::kDataId, maneuverList.Get());
        callback(&item, nullptr, cvnRCRouteData_t::kDataId, data.Get());
    }
    RoadPathListsPtr paths;
    RoadManeuverListPtr maneuverList;
    RoadRouteDataPtr data;
};

class TestAlternatives final : public IRoadRouteAlternatives {
public:
    uint32_t ChangeStamp() const override { return stamp; }
    std::vector<RoadRouteDataPtr> Alternatives() const override { return list; }
    uint32_t stamp = 1;
    std::vector<RoadRouteDataPtr> list;
};

TEST(RoadRouteLines, TheConnectorsAreDrawnWheneverTheirEndsAreKnownAlsoWithThePathOutsideTheView)
{
    const RoadRoutePath road = EastRoad(10, 2);
    const Route route(road, {});
    ActiveRoadRouteUserData active{RouteLayerContext{}};
    EXPECT_TRUE(Pass(active, View(kWest)).empty()) << "nothing arrived yet";
    route.Deliver(active);

    struct Case {
        const char* what;
        double centre;
        int32_t zoom;
        size_t chunks;
        size_t vertices;   // of the chunk
    } cases[] = {
        {"over the path", kWest, 11, 1, 21},
        {"over the path, zoomed out: the segment ends only", kWest, 21, 1, 11},
        {"far east of it", kWest + 5.0, 11, 0, 0},
        {"far west of it", kWest - 5.0, 11, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Record> records = Pass(active, View(c.centre), c.zoom);
        ASSERT_EQ(records.size(), 2 + c.chunks);
        const RoadRoutePoint start[2] = {road.corners[0], road.corners[1]};
        const RoadRoutePoint end[2] = {road.corners[2], road.corners[3]};
        for (size_t i = 0; i < 2; ++i) {
            const RoadRoutePoint* expected = i == 0 ? start : end;
            ASSERT_EQ(records[i].points.size(), 2u);
            EXPECT_EQ(records[i].points[0].x, expected[0].x);
            EXPECT_EQ(records[i].points[1].x, expected[1].x);
            EXPECT_EQ(records[i].points[1].y, expected[1].y);
            EXPECT_EQ(records[i].Attribute(ActiveRoadRouteUserData::kRoadRouteMark), std::vector<uint8_t>{1});
            EXPECT_TRUE(records[i].Attribute(ActiveRoadRouteUserData::kPositionVertex).empty());
        }
        if (c.chunks != 0) {
            EXPECT_EQ(records[2].points.size(), c.vertices);
        }
    }

    // Without the corners of one end only the other connector is drawn; the preview draws only
    // the end connector, in the view or not.
    RoadRoutePath noStart = road;
    noStart.hasCorner[0] = false;
    const Route other(noStart, {}, 0x52);
    other.Deliver(active);
    std::vector<Record> records = Pass(active, View(kWest + 5.0));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].points[1].x, road.corners[3].x);

    auto alternatives = std::make_shared<TestAlternatives>();
    alternatives->list = {route.data};
    RoadRoutePreviewUserData preview(6, alternatives, {});
    for (double centre : {kWest, kWest + 5.0}) {
        records = Pass(preview, View(centre));
        ASSERT_EQ(records.size(), centre == kWest ? 2u : 1u);
        EXPECT_EQ(records[0].points[0].x, road.corners[2].x);
        EXPECT_EQ(records[0].points[1].x, road.corners[3].x);
        EXPECT_EQ(records[0].blobKind, 0) << "the preview's records carry no attributes";
    }
}

TEST(RoadRouteLines, EachChunkOf100SegmentsCarriesThePositionAndTheManeuversAsPackedAttributes)
{
    // 250 segments of one edge: chunks of 101, 101 and 51 vertices. Maneuver 0 is the one
    // passed (the empty current maneuver names it at distance 0); 2 repeats 1's vertex; 5 lies
    // beyond the path.
    const std::vector<RoadRouteManeuver> maneuvers = {{0, 9}, {10, 10}, {10, 98}, {99, 99}, {100, 200}, {300, 310}};
    const Route route(EastRoad(250, 1), maneuvers);
    ActiveRoadRouteUserData active{RouteLayerContext{}};
    route.Deliver(active);
    const View wide(kWest + 0.125);

    std::vector<Record> records = Pass(active, wide);
    ASSERT_EQ(records.size(), 5u);
    ASSERT_EQ(records[2].points.size(), 101u);
    ASSERT_EQ(records[3].points.size(), 101u);
    ASSERT_EQ(records[4].points.size(), 51u);
    EXPECT_EQ(records[3].points[0].x, records[2].points[100].x) << "the chunks meet";

    // Kind, length, data padded to 4: position 0, the mark, the maneuvers' vertices.
    const int32_t expected[] = {4, 4, 0, 5, 1, 1, 3, 8, 10, 99};
    ASSERT_EQ(records[2].blobKind, AttributeBlob::kMultiPart);
    ASSERT_EQ(records[2].blob.size(), sizeof expected);
    int32_t words[10] = {};
    std::memcpy(words, records[2].blob.data(), sizeof words);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(words[i], expected[i]) << i;
    EXPECT_EQ(records[3].Words(ActiveRoadRouteUserData::kManeuverVertices), std::vector<int32_t>{0});
    EXPECT_TRUE(records[4].Attribute(ActiveRoadRouteUserData::kManeuverVertices).empty())
        << "no maneuver in the chunk: the attribute is left out";
    EXPECT_EQ(records[4].Word(ActiveRoadRouteUserData::kPositionVertex), 0) << "the position lies before the chunk";
    EXPECT_EQ(records[4].Attribute(ActiveRoadRouteUserData::kRoadRouteMark), std::vector<uint8_t>{1});

    // Route data of another route: no valid progress, every chunk counts as passed.
    const RoadRouteDataPtr foreign(new cvnRCRouteData_t(0x99, 2, route.paths.Get()));
    active.GetCallback(0)(&active, nullptr, cvnRCRouteData_t::kDataId, foreign.Get());
    records = Pass(active, wide);
    ASSERT_EQ(records.size(), 5u);
    for (size_t i = 2; i < 5; ++i)
        EXPECT_EQ(records[i].Word(ActiveRoadRouteUserData::kPositionVertex),
                  static_cast<int32_t>(records[i].points.size()));
    EXPECT_FALSE(active.Progress().valid);
}

// The positioning component, holding one map-matching result.
class TestManager : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

class Matcher : public cvnBCComponent {
public:
    Matcher() : item(ActiveRoadRouteUserData::kMatchingId, true) { SetDataObject(item.GetDataID(), &item); }
    cvnData* GetDataObject(uint32_t id) override { return id == item.GetDataID() ? &item : nullptr; }
    void Match(const cvnMMResult_t& result)
    {
        item.Lock();
        item.Record() = result;
        item.Unlock();
        Publish(item.GetDataID());
    }
    cvnCDataItem<cvnMMResult_t> item;
};

TEST(RoadRouteLines, TheProgressFollowsTheMapMatchingResultThatThePositioningPublishes)
{
    struct Bus {
        TestManager manager;
        ~Bus() { manager.Shutdown(); }
    } bus;
    auto* matcher = new Matcher;
    ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_POSITIONING, matcher), 0);

    // Ten segments of two edges each: segment k covers vertices 2k to 2k + 2.
    const RoadRoutePath road = EastRoad(10, 2);
    const Route route(road, {});
    ActiveRoadRouteUserData active{RouteLayerContext{}};
    route.Deliver(active);

    const CRoadSegment elsewhere = Segment(0, 2, kRecord + 1);
    struct Step {
        const char* what;
        uint32_t matched;       // path segment the result names
        bool matchedReversed;   // named against the path's direction
        int routeSide;          // 0 the same segment, 1 reversed, 2 another road
        uint8_t fraction;
        uint32_t segment;
        int32_t progress;
        int32_t vertex;         // attribute 4 of the one chunk
    } steps[] = {
        {"half way along segment 3", 3, false, 1, 128, 3, 1, 7},
        {"the route side in the same direction counts from the far end", 3, false, 0, 255, 3, 0, 6},
        {"a whole segment moves on to the next", 3, false, 0, 0, 4, 0, 8},
        {"no way back", 2, false, 1, 200, 4, 0, 8},
        {"a match against the path's direction is not on it", 6, true, 1, 128, 4, 0, 8},
        {"the route side on another road", 6, false, 2, 128, 4, 0, 8},
        {"the last segment keeps its end", 9, false, 1, 255, 9, 2, 20},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        cvnMMResult_t result;
        const CRoadSegment& on = road.segments[s.matched].segment;
        result.segment = s.matchedReversed ? on.Reversed() : on;
        result.routeSegment = s.routeSide == 0 ? on : s.routeSide == 1 ? on.Reversed() : elsewhere;
        result.fraction = s.fraction;
        result.state = cvnMMResult_t::kMatched;
        std::thread positioning([&] { matcher->Match(result); });
        positioning.join();
        const std::vector<Record> records = Pass(active, View(kWest));
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(active.Progress().segment, s.segment);
        EXPECT_EQ(active.Progress().progress, s.progress);
        EXPECT_EQ(records[2].Word(ActiveRoadRouteUserData::kPositionVertex), s.vertex);
    }

    // A route calculated again from the position: the progress starts over on the new path
    // instead of waiting beyond its end.
    const RoadRoutePath again = EastRoad(4, 2, kWest + 0.018);
    const Route recalculated(again, {}, 0x53);
    recalculated.Deliver(active);
    cvnMMResult_t result;
    result.segment = again.segments[1].segment;
    result.routeSegment = result.segment.Reversed();
    result.fraction = 128;
    matcher->Match(result);
    const std::vector<Record> records = Pass(active, View(kWest));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(active.Progress().segment, 1u);
    EXPECT_EQ(active.Progress().progress, 1);
    EXPECT_EQ(records[2].Word(ActiveRoadRouteUserData::kPositionVertex), 3);
}

TEST(RoadRouteLines, APreviewDrawsAtMostSixAlternatives)
{
    auto alternatives = std::make_shared<TestAlternatives>();
    std::vector<Route> routes;
    for (uint32_t i = 0; i < 7; ++i)
        routes.emplace_back(EastRoad(2, 1, kWest + 0.01 * i), std::vector<RoadRouteManeuver>{}, 0x60 + i);
    for (const Route& r : routes)
        alternatives->list.push_back(r.data);

    struct Case {
        int asked;
        int drawn;
    } cases[] = {{7, 6}, {6, 6}, {5, 5}, {3, 3}, {1, 1}, {-1, 6}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        RoadRoutePreviewUserData preview(c.asked, alternatives, {});
        EXPECT_EQ(preview.AlternativeCount(), c.drawn);
        bool prepared = false;
        const std::vector<Record> records = Pass(preview, View(kWest), 11, &prepared);
        EXPECT_EQ(prepared, c.drawn != 0);
        // The end connector of the first, then one chunk each.
        EXPECT_EQ(records.size(), c.drawn == 0 ? 0u : static_cast<size_t>(c.drawn) + 1);
    }

    // A first alternative without a path is passed over, and a list calculated again is read
    // again: the connector is the first drawn alternative's.
    RoadRoutePreviewUserData preview(6, alternatives, {});
    alternatives->list[0] = RoadRouteDataPtr(new cvnRCRouteData_t(0x70, 2, nullptr));
    std::vector<Record> records = Pass(preview, View(kWest));
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].points[1].x, routes[1].paths.Get()->Path().corners[3].x);
    alternatives->list.erase(alternatives->list.begin(), alternatives->list.begin() + 3);
    ++alternatives->stamp;
    records = Pass(preview, View(kWest));
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].points[1].x, routes[3].paths.Get()->Path().corners[3].x);
}

TEST(RoadRouteLines, AnItemHoldsARoadPathOnlyOnceShownPathListsArrived)
{
    ActiveRoadRouteUserData active{RouteLayerContext{}};
    EXPECT_FALSE(active.HasPath());
    const cvnDataCallback callback = active.GetCallback(0);
    // An item of another kind on the path lists' id is not taken.
    const RoadRouteDataPtr notLists(new cvnRCRouteData_t(1, 2, nullptr));
    EXPECT_FALSE(active.Receive(cvnRCPathListsData_t::kDataId, notLists.Get()));
    EXPECT_FALSE(active.Receive(cvnRCPathListsData_t::kDataId, nullptr));
    EXPECT_FALSE(active.HasPath());

    struct Step {
        int32_t state;
        bool holds;
    } steps[] = {{4, false}, {1, true}, {0, false}, {2, true}, {3, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.state);
        const RoadPathListsPtr lists(new cvnRCPathListsData_t(EastRoad(3, 1), 1, 2, s.state));
        std::thread producer([&] { callback(&active, nullptr, cvnRCPathListsData_t::kDataId, lists.Get()); });
        producer.join();
        Pass(active, View(kWest));
        EXPECT_EQ(active.HasPath(), s.holds) << "a result that may not be shown empties the slot";
    }

    // The preview: only a path among the alternatives it draws counts.
    RoadRoutePreviewUserData none(6, nullptr, {});
    EXPECT_FALSE(none.HasPath());
    bool prepared = true;
    Pass(none, View(kWest), 11, &prepared);
    EXPECT_FALSE(prepared);

    auto alternatives = std::make_shared<TestAlternatives>();
    const Route second(EastRoad(2, 1), {});
    alternatives->list = {RoadRouteDataPtr(new cvnRCRouteData_t(5, 2, nullptr)), second.data};
    EXPECT_FALSE(RoadRoutePreviewUserData(1, alternatives, {}).HasPath());
    EXPECT_TRUE(RoadRoutePreviewUserData(2, alternatives, {}).HasPath());
}

}  // namespace
