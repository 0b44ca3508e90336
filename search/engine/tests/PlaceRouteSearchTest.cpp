// The along-route search over a written road path: a route east for 30000 units from 8 E, 47 N,
// then north on a long road to a destination 85000 units up, walked by the route path walker;
// seven places beside it (one far off) on the place map's two layer items.
#include "CFixtureSegmentGeometry.h"
#include "CRoadNetwork.h"
#include "CRoutePath.h"
#include "CSegmentList.h"
#include "EnginePoolTest.h"
#include "PlaceSearcherFixture.h"
#include "RoutePathHandles.h"
#include "TwoRoadRoute.h"
#include "cvnRCPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;
using cvnPlaceTesting::CPlaceMapWriter;
using cvnPlaceTesting::FixturePlace;
using cvnPlaceTesting::PlaceMap;
using cvnPlaceSearcherTesting::SearcherMap;

constexpr double kDeg = CFixtureSegmentGeometry::kDegreesPerUnit;
// The place map's origin in road units.
constexpr int32_t kOriginX = 800000;
constexpr int32_t kOriginY = 4700000;

GeoMapPoint Road(int32_t x, int32_t y) { return GeoMapPoint{kOriginX + x, kOriginY + y}; }

// Records 1 to 7.
enum Record { D = 1, B, A, E, F, C, H };

PlaceMap RoutePlaces()
{
    PlaceMap map = CPlaceMapWriter::Generate(0, 1);
    const auto add = [&map](const char* name, uint8_t category, uint8_t sub, int32_t x, int32_t y, uint16_t group) {
        FixturePlace p;
        p.name = name;
        p.category = category;
        p.subcategory = sub;
        p.group = group;
        p.point = {x, y};
        p.layer = category <= 2 ? 0 : 1;
        p.id = CPlaceMapWriter::kRecordIdTop | static_cast<uint32_t>(map.places.size() + 1);
        map.places.push_back(p);
    };
    // Beside edge 0 (west part of the east road) ...
    add("Dune Fuel", 2, 1, 5000, 100, 0);        // D: 111 m off, 5555 m along edge 0
    add("Bistro Alpha", 1, 1, 18000, -200, 0);   // B: 222 m off, 8888 m along edge 1
    add("Alpha Charge", 2, 2, 15000, 300, 1);    // A: 333 m off, 5555 m along edge 1
    add("Far Fuel", 2, 1, 15000, 5000, 0);       // E: 5.5 km off, outside the corridor
    add("Farm Market", 4, 1, 25000, 50, 2);      // F: 55 m off, 5555 m along edge 2
    add("Castle Hotel", 3, 1, 30400, 15000, 0);  // C: 302 m off, 5555 m along edge 4
    add("Hill Camping", 3, 2, 30200, 80000, 0);  // H: 149 m off, 77777 m along edge 4 (capped)
    map.groups = {{1, "GROUP1", {{2, 2}}}, {2, "GROUP2", {{4, 1}}}, {3, "GROUP3", {}}};
    return map;
}

class PlaceRouteSearch : public cvnMapTesting::EnginePoolTest, public IRoutePathMap {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        CFixtureRoadNetwork::Feature east;
        east.record = 1;
        east.points = {Road(0, 0), Road(10000, 0), Road(20000, 0), Road(30000, 0)};
        CFixtureRoadNetwork::Feature north;
        north.record = 2;
        north.points = {Road(30000, 0), Road(30000, 10000), Road(30000, 90000)};
        fixture.AddFeature(east);
        fixture.AddFeature(north);
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        CRoutingConfig::SetCurrent(&config);
        const CRoadSegment first = cvnRoutePathTesting::WholeSegment(fixture.Features()[0]);
        const CRoadSegment second = cvnRoutePathTesting::WholeSegment(fixture.Features()[1]);
        CSegmentList list;
        list.Add(first);
        list.Add(second);
        ASSERT_TRUE(route.HoldsPath());
        ASSERT_EQ(route.GetPath()->SetFromList(Endpoint(first, 0, Road(0, 0)), Endpoint(second.Reversed(), 1, Road(30000, 85000)),
                                               list, nullptr),
                  1);
        view = std::make_unique<cvnRCPath>(route.GetPath());
        walker.AddRoute(view.get(), &route);
        search.routeAhead = &walker;
    }
    void TearDown() override
    {
        CRoutingConfig::SetCurrent(nullptr);
        EnginePoolTest::TearDown();
    }

    CRoadNetwork* GetRoadNetwork() override { return &network; }
    ISegmentGeometry* GetSegmentGeometry() override { return &geometry; }
    IRoadNameSource* GetNameSource() override { return nullptr; }
    int MapToLevel(const CRoadSegment&, uint32_t, ISegmentList&) override { return 0; }
    int GetLinkedSegments(const CRoadSegment&, ISegmentList&) override { return 0; }
    int VisitLinks(const CRoadSegment&, ISegmentList&) override { return 0; }
    double GetPointFraction(const CRoadSegment&, double, double) override { return 0.5; }

    static EndpointRecord Endpoint(const CRoadSegment& segment, uint16_t shapeIndex, GeoMapPoint at)
    {
        RouteEndpoint e;
        cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
        c.segment = segment;
        c.x = at.x * kDeg;
        c.y = at.y * kDeg;
        c.fraction = 0.5;
        c.nodeIndex = shapeIndex;
        EXPECT_EQ(e.AddCandidate(c), 1);
        EndpointRecord r;
        EXPECT_EQ(e.MakeRecord(r, 0), 1);
        return r;
    }

    // A request from the route's start, 1 km wide, over the whole route.
    CRouteSearchRequest Request(const std::vector<PlaceRouteCriterion>& criteria, int32_t sortMode)
    {
        CRouteSearchRequest r;
        r.path = view.get();
        r.segment = 0;
        r.x = 8.0;
        r.y = 47.0;
        r.criterionCount = static_cast<int32_t>(criteria.size());
        r.criteria = criteria.data();
        r.wanted = 20;
        r.lengthKm = 1000.0f;
        r.widthKm = 1.0f;
        r.sortMode = sortMode;
        return r;
    }
    static PlaceRouteCriterion Criterion(int16_t category, int16_t group = -1, const char* name = "",
                                         int32_t flags = 0)
    {
        PlaceRouteCriterion c;
        c.categoryIndex = category;
        c.group = group;
        c.flags = flags;
        std::strncpy(c.name, name, sizeof c.name - 1);
        return c;
    }
    // The records of the results in order, and their keys.
    std::vector<int32_t> Records() const
    {
        std::vector<int32_t> out;
        const CPlaceResultList* list = engine.Results();
        for (int i = 0; list != nullptr && i < engine.VisibleCount(); ++i) {
            out.push_back(list->At(i).record.recordNumber);
        }
        return out;
    }
    std::vector<uint32_t> Keys() const
    {
        std::vector<uint32_t> out;
        const CPlaceResultList* list = engine.Results();
        for (int i = 0; list != nullptr && i < engine.VisibleCount(); ++i) {
            out.push_back(list->At(i).key);
        }
        return out;
    }

    CFixtureRoadNetwork fixture;
    CRoutingConfig config;
    CFixtureSegmentGeometry geometry{fixture};
    CRoadNetwork network{geometry};
    CRoutePathHandle route;
    std::unique_ptr<cvnRCPath> view;
    CPathWalkerRouteAhead walker{this};
    PlaceMap places = RoutePlaces();
    cvnNearTesting::FixtureSearchMap map{places};
    SearcherMap search{map};
    mutable CPlaceSearchEngine engine{&map, &search};
};

TEST_F(PlaceRouteSearch, KeysFollowTheSortMode)
{
    struct Case {
        const char* name;
        int32_t mode;
        std::vector<int32_t> records;
        std::vector<uint32_t> keys;
    };
    const Case cases[] = {
        // Equal vertices keep the table's order (record numbers).
        {"mode 0: the nearest route vertex", kRouteSortByVertex, {D, B, A, F, C, H}, {0, 1, 1, 2, 4, 4}},
        {"mode 1: the vertex, then the metres along its edge, capped at 65535",
         kRouteSortAlong,
         {D, A, B, F, C, H},
         {5555, 1u << 16 | 5555, 1u << 16 | 8888, 2u << 16 | 5555, 4u << 16 | 5555, 4u << 16 | 0xFFFF}},
        {"mode 2: the reader's distance from the route", kRouteSortByDistance, {F, D, H, B, C, A},
         {55, 111, 149, 222, 302, 333}},
    };
    const std::vector<PlaceRouteCriterion> any = {Criterion(-1)};
    for (const Case& c : cases) {
        ASSERT_EQ(engine.SearchAlongRoute(Request(any, c.mode)), kPlaceOk) << c.name;
        EXPECT_EQ(Records(), c.records) << c.name;
        EXPECT_EQ(Keys(), c.keys) << c.name;
        EXPECT_EQ(engine.ResultCount(), 6) << c.name;
    }

    // The polyline ahead is the route's, from the start to the destination.
    ASSERT_FALSE(search.queries.empty());
    const std::vector<MapPoint>& line = search.queries.back().points;
    ASSERT_EQ(line.size(), 6u);
    EXPECT_NEAR(line[1].x, 8.1, 1e-9);
    EXPECT_NEAR(line[4].y, 47.1, 1e-9);
    EXPECT_NEAR(line[5].y, 47.85, 1e-9);
}

TEST_F(PlaceRouteSearch, TheCorridorQueryCarriesTheWidthAndTheCategoryPairs)
{
    struct Case {
        const char* name;
        std::vector<PlaceRouteCriterion> criteria;
        float widthKm;
        std::vector<uint16_t> opened;
        std::vector<uint8_t> pairs;
        uint16_t width;
        std::vector<int32_t> records;
    };
    PlaceRouteCriterion station = Criterion(1);
    station.subcategoryIndex = 0;
    const Case cases[] = {
        {"category -1 visits every item and sends no pairs", {Criterion(-1)}, 1.0f, {0, 1}, {}, 1000,
         {D, B, A, F, C, H}},
        {"one category: its item and its pair, any subcategory", {Criterion(1)}, 1.0f, {0}, {2, 255}, 1000, {D, A}},
        {"a subcategory narrows the pair", {station}, 1.0f, {0}, {2, 1}, 1000, {D}},
        {"two categories on two items", {Criterion(0), Criterion(3)}, 1.0f, {0, 1}, {1, 255, 4, 255}, 1000,
         {B, F}},
        {"any category among others still sends no pairs", {Criterion(0), Criterion(-1)}, 1.0f, {0, 1}, {}, 1000,
         {D, B, A, F, C, H}},
        {"a width beyond 16 bits is held at 65535 m", {Criterion(1)}, 100.0f, {0}, {2, 255}, 65535, {D, A, E}},
        {"a negative width is 0 m", {Criterion(1)}, -1.0f, {0}, {2, 255}, 0, {}},
    };
    for (const Case& c : cases) {
        search.opened.clear();
        search.queries.clear();
        CRouteSearchRequest r = Request(c.criteria, kRouteSortByVertex);
        r.widthKm = c.widthKm;
        ASSERT_EQ(engine.SearchAlongRoute(r), kPlaceOk) << c.name;
        EXPECT_EQ(search.opened, c.opened) << c.name;
        ASSERT_EQ(search.queries.size(), c.opened.size()) << c.name;
        for (const cvnPlaceSearcherTesting::GivenCorridor& q : search.queries) {
            EXPECT_EQ(q.pairs, c.pairs) << c.name;
            EXPECT_EQ(q.width, c.width) << c.name;
        }
        EXPECT_EQ(Records(), c.records) << c.name;
    }
}

TEST_F(PlaceRouteSearch, GroupAndNameCriteriaChooseThePlaces)
{
    struct Case {
        const char* name;
        std::vector<PlaceRouteCriterion> criteria;
        std::vector<int32_t> records;
    };
    const Case cases[] = {
        {"group -2: every place with a group", {Criterion(-1, -2)}, {A, F}},
        {"group 2 alone", {Criterion(-1, 2)}, {F}},
        {"group 0: places without a group", {Criterion(-1, 0)}, {D, B, C, H}},
        {"a name from its start", {Criterion(-1, -1, "alpha")}, {A}},
        {"a name at a word start", {Criterion(-1, -1, "alpha", kPlaceNameWordStart)}, {B, A}},
        {"a name anywhere", {Criterion(-1, -1, "amp", kPlaceNameAnywhere)}, {H}},
        {"either of two criteria", {Criterion(-1, -1, "castle"), Criterion(0)}, {B, C}},
        {"a criterion nothing meets", {Criterion(-1, -1, "zzz")}, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(engine.SearchAlongRoute(Request(c.criteria, kRouteSortByVertex)), kPlaceOk) << c.name;
        EXPECT_EQ(Records(), c.records) << c.name;
    }
}

TEST_F(PlaceRouteSearch, TheFirstAcceptingCriterionDecidesTheFlags)
{
    // D is met twice, the second time nearer: in replace mode it keeps one entry.
    search.twice = {D};
    const std::vector<PlaceRouteCriterion> replaceFirst = {Criterion(1, -1, "", kPlaceReplaceNearer), Criterion(-1)};
    ASSERT_EQ(engine.SearchAlongRoute(Request(replaceFirst, kRouteSortByDistance)), kPlaceOk);
    EXPECT_EQ(Records(), (std::vector<int32_t>{D, F, H, B, C, A}));
    EXPECT_EQ(Keys()[0], 37u);

    const std::vector<PlaceRouteCriterion> anyFirst = {Criterion(-1), Criterion(1, -1, "", kPlaceReplaceNearer)};
    ASSERT_EQ(engine.SearchAlongRoute(Request(anyFirst, kRouteSortByDistance)), kPlaceOk);
    EXPECT_EQ(Records(), (std::vector<int32_t>{D, F, D, H, B, C, A}));
}

TEST_F(PlaceRouteSearch, ResultsAreSteppedAsNearResults)
{
    std::unique_ptr<CPlaceSearcher> searcher = CPlaceSearcher::Create(&map, &search);
    ASSERT_NE(searcher, nullptr);
    const std::vector<PlaceRouteCriterion> any = {Criterion(-1)};
    CRouteSearchRequest r = Request(any, kRouteSortByDistance);
    r.wanted = 3;
    ASSERT_EQ(searcher->SearchAlongRoute(r), kPlaceOk);
    EXPECT_EQ(searcher->ResultCount(), 3);
    std::vector<int32_t> stood;
    COutputPlace* out = nullptr;
    while (searcher->Step(kPlaceStepNext, &out) == kPlaceOk) {
        ASSERT_NE(out, nullptr);
        stood.push_back(map.At());
    }
    EXPECT_EQ(stood, (std::vector<int32_t>{F, D, H}));
    // Past the end, a previous step gives the last entry again.
    ASSERT_EQ(searcher->Step(kPlaceStepPrevious, &out), kPlaceOk);
    EXPECT_EQ(map.At(), H);
}

TEST_F(PlaceRouteSearch, ThePositionIndexIsTheRouteSegmentNearestThePosition)
{
    cvnRCPath unknown(route.GetPath());
    struct Case {
        const char* name;
        const cvnRCPath* path;
        int32_t x, y;   // road units
        int32_t expected;
    };
    const Case cases[] = {
        {"beside the east road", view.get(), 15000, 300, 0},
        {"beside the north road", view.get(), 30400, 50000, 1},
        {"nearer the north road's start than the east road", view.get(), 31000, 9000, 1},
        {"a route the routing side does not know", &unknown, 15000, 300, -1},
        {"no route", nullptr, 15000, 300, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine.RoutePositionIndex(c.path, (kOriginX + c.x) * kDeg, (kOriginY + c.y) * kDeg), c.expected)
            << c.name;
    }
}

TEST_F(PlaceRouteSearch, RefusedRequestsLeaveNoResults)
{
    const std::vector<PlaceRouteCriterion> any = {Criterion(-1)};
    cvnRCPath unknown(route.GetPath());
    struct Case {
        const char* name;
        CRouteSearchRequest request;
    };
    std::vector<Case> cases;
    cases.push_back({"no criteria", Request(any, 0)});
    cases.back().request.criterionCount = 0;
    cases.push_back({"no criteria array", Request(any, 0)});
    cases.back().request.criteria = nullptr;
    cases.push_back({"an unknown sort mode", Request(any, 3)});
    cases.push_back({"a route the routing side does not know", Request(any, 0)});
    cases.back().request.path = &unknown;
    cases.push_back({"a segment beyond the route", Request(any, 0)});
    cases.back().request.segment = 2;
    for (const Case& c : cases) {
        // A search before leaves results that a refused one must drop.
        ASSERT_EQ(engine.SearchAlongRoute(Request(any, 0)), kPlaceOk) << c.name;
        EXPECT_EQ(engine.SearchAlongRoute(c.request), kPlaceBadState) << c.name;
        EXPECT_EQ(engine.ResultCount(), 0) << c.name;
        COutputPlace* out = nullptr;
        EXPECT_EQ(engine.Step(kPlaceStepNext, &out), kPlaceBadState) << c.name;
    }

    // No routing side, and an engine without a place layer.
    search.routeAhead = nullptr;
    EXPECT_EQ(engine.SearchAlongRoute(Request(any, 0)), kPlaceBadState);
    CPlaceSearchEngine unbound(&map, nullptr);
    EXPECT_EQ(unbound.SearchAlongRoute(Request(any, 0)), kPlaceBadState);
}

}  // namespace
