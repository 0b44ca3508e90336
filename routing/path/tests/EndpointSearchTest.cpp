// The endpoint search over small fixture networks of straight roads (map units of about a
// metre): the growing radii of the nearest-segment evaluation, the directions one-way codes and
// the mode allow, skipped fractions, the candidates' values and heading penalty, the growing
// tile-index search over a double of the index, searches by segment and by object; the handles
// of endpoints, stops and stop lists and the search service over a map's searcher.
#include "CFixtureSegmentGeometry.h"
#include "EndpointHandles.h"
#include "EndpointSearch.h"
#include "EnginePoolTest.h"
#include "RoadNetworkEndpointMap.h"
#include "cvnRCNetworkSuccessors.h"
#include "cvnRCPathType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr double kDeg = CFixtureSegmentGeometry::kDegreesPerUnit;

GeoPoint At(double x, double y) { return {x * kDeg, y * kDeg}; }

struct Road {
    CRoadSegment segment;
    uint32_t length = 1000;
    uint32_t time = 100;
    double fraction = -2.0;   // below -1: the projection's own
};

class FixtureMap final : public IEndpointSearchMap {
public:
    // A straight road of one edge from a to b, its one-way code and layer.
    Road& Add(GeoMapPoint a, GeoMapPoint b, uint32_t code = CRoadSegment::kBothWays, uint32_t layer = 0)
    {
        CFixtureRoadNetwork::Feature f;
        f.record = static_cast<uint32_t>(roads.size()) + 1;
        f.points = {a, b};
        Road r;
        r.segment = CFixtureSegmentGeometry::Segment(f, 0);
        r.segment.featureId = CFeatureId{f.record, 0, static_cast<uint16_t>(layer)};
        r.segment.attributes = (r.segment.attributes & ~0x18u) | code << 3;
        roads.push_back(r);
        return roads.back();
    }

    static double Foot(const CRoadSegment& s, double px, double py, double& fx, double& fy)
    {
        const double ax = s.endAx >> 1, ay = s.endAy >> 1, bx = s.endBx >> 1, by = s.endBy >> 1;
        const double dx = bx - ax, dy = by - ay;
        const double len2 = dx * dx + dy * dy;
        const double t = len2 == 0 ? 0 : std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0);
        fx = ax + t * dx;
        fy = ay + t * dy;
        return std::hypot(px - fx, py - fy);
    }

    int FindNearestSegments(GeoPoint p, uint32_t radius, uint32_t level, uint32_t type,
                            CNearSegmentResult& result) override
    {
        radii.push_back(radius);
        levels.push_back(level);
        types.push_back(type);
        result = CNearSegmentResult{};
        std::vector<std::pair<double, CNearSegmentEntry>> found;
        for (const Road& r : roads) {
            double fx = 0, fy = 0;
            const double d = Foot(r.segment, p.x / kDeg, p.y / kDeg, fx, fy);
            if (d <= radius) {
                CNearSegmentEntry e;
                e.segment = r.segment;
                e.lon = fx * kDeg;
                e.lat = fy * kDeg;
                e.edge = 0;
                found.emplace_back(d, e);
            }
        }
        std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [d, e] : found)
            result.Append(e);
        return result.count != 0;
    }
    int ProjectOnSegment(const CRoadSegment& s, GeoPoint p, CNearSegmentEntry& e) override
    {
        double fx = 0, fy = 0;
        Foot(s, p.x / kDeg, p.y / kDeg, fx, fy);
        e.segment = s;
        e.lon = fx * kDeg;
        e.lat = fy * kDeg;
        e.edge = 0;
        return 1;
    }
    double GetPointFraction(const CRoadSegment& s, GeoPoint p) override
    {
        const Road* r = Find(s);
        if (r != nullptr && r->fraction >= -1.0)
            return r->fraction;
        const double ax = s.endAx >> 1, bx = s.endBx >> 1, ay = s.endAy >> 1, by = s.endBy >> 1;
        const double len = std::hypot(bx - ax, by - ay);
        return len == 0 ? -1.0 : std::hypot(p.x / kDeg - ax, p.y / kDeg - ay) / len;
    }
    int ReadFeature(const CRoadSegment& s, std::vector<GeoMapPoint>& shape) override
    {
        shape = {{s.endAx >> 1, s.endAy >> 1}, {s.endBx >> 1, s.endBy >> 1}};
        return 1;
    }
    int GetSegmentValues(const CRoadSegment& s, uint32_t& length, uint32_t& time) override
    {
        const Road* r = Find(s);
        if (r == nullptr)
            return 0;
        length = r->length;
        time = r->time;
        return 1;
    }
    int GetNodeSegments(const CRoadSegment&, std::vector<CRoadSegment>& out) override
    {
        ++nodeReads;
        out = nodeSegments;
        return 1;
    }
    int SearchTileIndex(GeoMapPoint, int32_t radius, std::vector<TileIndexResult>& results, uint32_t room) override
    {
        tileRadii.push_back(radius);
        if (tileFails)
            return 0;
        for (uint32_t i = 0; i < room && i < tilePerSearch; ++i) {
            TileIndexResult r;
            r.segment = roads.at(0).segment;
            r.entry = static_cast<uint32_t>(results.size());
            r.isNode = tileNodes ? 1 : 0;
            results.push_back(r);
        }
        return 1;
    }
    int QueryTileIndex(const TileIndexResult& r, std::vector<CRoadSegment>& out) override
    {
        out = {r.segment};
        return 1;
    }
    bool IsRoutableRoadLayer(uint32_t layer) override { return layer == 0; }
    int GetObjectSegment(const RoadObjectRequest& object, CRoadSegment& segment) override
    {
        if (object.words[1] == 0 || object.words[1] > roads.size())
            return 0;
        segment = roads[object.words[1] - 1].segment;
        return 1;
    }

    const Road* Find(const CRoadSegment& s) const
    {
        for (const Road& r : roads)
            if (r.segment.SameSegment(s) != CRoadSegment::kDifferent)
                return &r;
        return nullptr;
    }

    std::vector<Road> roads;
    std::vector<uint32_t> radii;
    std::vector<uint32_t> levels;
    std::vector<uint32_t> types;
    std::vector<int32_t> tileRadii;
    uint32_t tilePerSearch = 0;
    bool tileNodes = false;
    std::vector<CRoadSegment> nodeSegments;   // leaving the node
    bool tileFails = false;
    int nodeReads = 0;
};

class EndpointSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        CRoutingConfig::SetCurrent(&config);
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    // Whether candidate i runs with the road (forward) or against it.
    static bool Forward(const RouteEndpoint& e, uint32_t i, const Road& road)
    {
        return e.GetCandidate(i)->segment.SameSegment(road.segment) == CRoadSegment::kSameDirection;
    }

    CRoutingConfig config;
    FixtureMap map;
    EndpointSearcher searcher{map};
    RouteEndpoint endpoint;
};

TEST_F(EndpointSearch, TheNearestSegmentIsLookedForAtThreeRadii)
{
    map.Add({0, 800}, {1000, 800});
    ASSERT_EQ(searcher.FindByPosition(At(500, 0), endpoint, EndpointSearcher::kStart, EndpointSearcher::kNearestOnly,
                                      nullptr),
              EndpointSearcher::kFound);
    EXPECT_EQ(map.radii, (std::vector<uint32_t>{500, 1000}));
    EXPECT_EQ(map.levels.back(), CRoadNetwork::kAllLevels);
    EXPECT_EQ(map.types.back(), 0u);
    ASSERT_EQ(endpoint.GetCandidateCount(), 2u);
    EXPECT_DOUBLE_EQ(endpoint.GetCandidate(0)->x, 500 * kDeg);
    EXPECT_DOUBLE_EQ(endpoint.GetCandidate(0)->y, 800 * kDeg);
    EXPECT_DOUBLE_EQ(endpoint.GetX(), 500 * kDeg);
    EXPECT_EQ(endpoint.GetMapX(), 500);
    EXPECT_EQ(endpoint.GetMapY(), 0);

    // Nothing within 1500: status 3 and an empty endpoint.
    map.radii.clear();
    EXPECT_EQ(searcher.FindByPosition(At(500, -800), endpoint, EndpointSearcher::kStart,
                                      EndpointSearcher::kNearestOnly, nullptr),
              EndpointSearcher::kNoSegment);
    EXPECT_EQ(map.radii, (std::vector<uint32_t>{500, 1000, 1500}));
    EXPECT_EQ(endpoint.GetCandidateCount(), 0u);
}

// The candidates the one-way code and the mode allow, for a start and a destination.
TEST_F(EndpointSearch, OneWayCodesAndTheModeChooseTheDirections)
{
    struct Case {
        uint32_t code;
        int kind;
        int32_t mode;
        int status;
        std::vector<bool> forward;   // per candidate
    };
    const Case cases[] = {
        {CRoadSegment::kOneWayAToB, EndpointSearcher::kDestination, 0, 0, {false}},
        {CRoadSegment::kOneWayAToB, EndpointSearcher::kStart, 0, 0, {true}},
        {CRoadSegment::kOneWayBToA, EndpointSearcher::kDestination, 0, 0, {true}},
        {CRoadSegment::kOneWayBToA, EndpointSearcher::kStart, 0, 0, {false}},
        {CRoadSegment::kBothWays, EndpointSearcher::kStart, 0, 0, {true, false}},
        {CRoadSegment::kOneWayAToB, EndpointSearcher::kDestination, 1, 0, {true, false}},
        {CRoadSegment::kClosed, EndpointSearcher::kStart, 0, EndpointSearcher::kClosed, {}},
        {CRoadSegment::kClosed, EndpointSearcher::kDestination, 1, 0, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " kind " << c.kind << " mode " << c.mode);
        FixtureMap m;
        const Road& road = m.Add({0, 100}, {1000, 100}, c.code);
        EndpointSearcher s(m);
        s.SetMode(c.mode);
        RouteEndpoint e;
        ASSERT_EQ(s.FindByPosition(At(250, 0), e, c.kind, EndpointSearcher::kNearestOnly, nullptr), c.status);
        ASSERT_EQ(e.GetCandidateCount(), c.forward.size());
        for (uint32_t i = 0; i < c.forward.size(); ++i)
            EXPECT_EQ(Forward(e, i, road), c.forward[i]) << i;
        if (c.mode == 1) {
            EXPECT_EQ(m.types.back(), c.kind == EndpointSearcher::kDestination ? 1u : 3u);
        }
    }
}

TEST_F(EndpointSearch, ASegmentWhoseFractionLiesOutsideItsGeometryIsSkipped)
{
    map.Add({0, 100}, {1000, 100}).fraction = 1.5;
    map.Add({0, 200}, {1000, 200});
    ASSERT_EQ(searcher.FindByPosition(At(250, 0), endpoint, EndpointSearcher::kStart, EndpointSearcher::kNearestOnly,
                                      nullptr),
              EndpointSearcher::kFound);
    ASSERT_EQ(endpoint.GetCandidateCount(), 2u);
    EXPECT_EQ(endpoint.GetCandidate(0)->segment.featureId.recordNumber, 2u);

    map.roads[1].fraction = -0.25;
    EXPECT_EQ(searcher.FindByPosition(At(250, 0), endpoint, EndpointSearcher::kStart, EndpointSearcher::kNearestOnly,
                                      nullptr),
              EndpointSearcher::kFailed);
    EXPECT_EQ(endpoint.GetCandidateCount(), 0u);
}

// The forward candidate carries what is left of the road, the backward one what lies behind;
// the heading penalty goes to the one running against the caller's heading.
TEST_F(EndpointSearch, ValuesAreTheRemainingShareAndTheHeadingPenalisesTheOtherWay)
{
    Road& road = map.Add({0, 100}, {1000, 100});
    road.length = 2000;
    road.time = 300;
    road.fraction = 0.25;
    ASSERT_EQ(searcher.FindByPosition(At(250, 0), endpoint, EndpointSearcher::kStart, EndpointSearcher::kNearestOnly,
                                      nullptr),
              0);
    ASSERT_EQ(endpoint.GetCandidateCount(), 2u);
    ASSERT_TRUE(Forward(endpoint, 0, road));
    EXPECT_DOUBLE_EQ(endpoint.GetCandidate(0)->fraction, 0.25);
    EXPECT_EQ(endpoint.GetCandidate(0)->startDistance, 1500u);
    EXPECT_EQ(endpoint.GetCandidate(0)->startDistanceCopy, 225u);
    EXPECT_EQ(endpoint.GetCandidate(1)->startDistance, 500u);
    EXPECT_EQ(endpoint.GetCandidate(1)->startDistanceCopy, 75u);
    EXPECT_EQ(map.nodeReads, 2);

    const HeadingRecord h{1, 0, 800};
    const uint32_t penalty = config.DistanceToLength((7200.0 + 800.0) / 1000.0);
    ASSERT_GT(penalty, 0u);
    struct Case {
        int32_t heading;   // compass degrees
        uint32_t forwardExtra;
        uint32_t backwardExtra;
    };
    // The road's piece has the bearing 90; the angle is the bearing less the heading.
    for (const Case& c : {Case{90, penalty, 0}, Case{0, penalty, 0}, Case{180, penalty, 0}, Case{359, 0, penalty},
                          Case{270, 0, penalty}, Case{181, 0, penalty}}) {
        SCOPED_TRACE(c.heading);
        HeadingRecord with = h;
        with.heading = c.heading;
        ASSERT_EQ(searcher.FindByPosition(At(250, 0), endpoint, EndpointSearcher::kStart,
                                          EndpointSearcher::kNearestOnly, &with),
                  0);
        EXPECT_EQ(endpoint.GetCandidate(0)->startDistance, 1500u + c.forwardExtra);
        EXPECT_EQ(endpoint.GetCandidate(1)->startDistance, 500u + c.backwardExtra);
        EXPECT_EQ(endpoint.GetCandidate(1)->startDistanceCopy, 75u + c.backwardExtra);
    }
}

TEST_F(EndpointSearch, TheGrowingSearchWidensItsRadiusUntilEnoughResultsAreCollected)
{
    map.Add({0, 100}, {1000, 100});
    searcher.GetArea().area = SearchAreaValues{200, 100, 500, 5};
    map.tilePerSearch = 2;
    ASSERT_EQ(searcher.FindByPosition(At(0, 0), endpoint, EndpointSearcher::kDestination,
                                      EndpointSearcher::kGrowingOnly, nullptr),
              EndpointSearcher::kFound);
    EXPECT_EQ(map.tileRadii, (std::vector<int32_t>{200, 300, 400}));
    EXPECT_EQ(endpoint.GetCandidateCount(), 5u);

    // Nothing found up to the largest radius, or an initial radius past it: status 3.
    map.tileRadii.clear();
    map.tilePerSearch = 0;
    EXPECT_EQ(searcher.FindByPosition(At(0, 0), endpoint, 1, EndpointSearcher::kGrowingOnly, nullptr),
              EndpointSearcher::kNoSegment);
    EXPECT_EQ(map.tileRadii, (std::vector<int32_t>{200, 300, 400, 500}));
    map.tileRadii.clear();
    searcher.GetArea().area.initialRadius = 501;
    map.tilePerSearch = 2;
    EXPECT_EQ(searcher.FindByPosition(At(0, 0), endpoint, 1, EndpointSearcher::kGrowingOnly, nullptr),
              EndpointSearcher::kNoSegment);
    EXPECT_TRUE(map.tileRadii.empty());
    EXPECT_EQ(endpoint.GetCandidateCount(), 0u);

    // A step that does not grow the radius (a file may give -5) searches once instead of for ever.
    map.tileRadii.clear();
    map.tilePerSearch = 0;
    searcher.GetArea().area = SearchAreaValues{200, -5, 500, 5};
    EXPECT_EQ(searcher.FindByPosition(At(0, 0), endpoint, 1, EndpointSearcher::kGrowingOnly, nullptr),
              EndpointSearcher::kNoSegment);
    EXPECT_EQ(map.tileRadii, (std::vector<int32_t>{200}));

    // A failing first search is a failure, not "nothing near".
    searcher.GetArea().area.initialRadius = 200;
    map.tileFails = true;
    EXPECT_EQ(searcher.FindByPosition(At(0, 0), endpoint, 1, EndpointSearcher::kGrowingOnly, nullptr),
              EndpointSearcher::kFailed);
}

// A node result gives the segments at the node: leaving it for a start, into it for a
// destination, the candidate at the node either way.
TEST_F(EndpointSearch, TheGrowingSearchPlacesNodeCandidatesAtTheNode)
{
    map.Add({0, 100}, {1000, 100});   // the tile results' segment, ending at the node
    const Road north = map.Add({1000, 100}, {1000, 500});
    map.nodeSegments = {north.segment};
    map.tileNodes = true;
    map.tilePerSearch = 1;
    searcher.GetArea().area = SearchAreaValues{200, 100, 300, 1};
    for (const int kind : {EndpointSearcher::kStart, EndpointSearcher::kDestination}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(searcher.FindByPosition(At(1000, 90), endpoint, kind, EndpointSearcher::kGrowingOnly, nullptr), 0);
        ASSERT_EQ(endpoint.GetCandidateCount(), 1u);
        const cvnRCEndpointCandidate& c = *endpoint.GetCandidate(0);
        EXPECT_EQ(c.segment.SameSegment(north.segment),
                  kind == EndpointSearcher::kStart ? CRoadSegment::kSameDirection : CRoadSegment::kReversed);
        EXPECT_DOUBLE_EQ(c.x, 1000 * kDeg);
        EXPECT_DOUBLE_EQ(c.y, 100 * kDeg);
    }
}

TEST_F(EndpointSearch, StrategyTwoFallsBackToTheGrowingSearchUnlessTold)
{
    map.Add({0, 5000}, {1000, 5000});
    map.tilePerSearch = 1;
    searcher.GetArea().area = SearchAreaValues{200, 100, 300, 1};
    EXPECT_EQ(searcher.FindByPosition(At(0, 0), endpoint, 1, EndpointSearcher::kNearestThenGrowing, nullptr),
              EndpointSearcher::kFound);
    EXPECT_EQ(map.tileRadii.size(), 1u);
    EXPECT_EQ(endpoint.GetCandidateCount(), 1u);

    searcher.SetNoFallback(true);
    EXPECT_EQ(searcher.FindByPosition(At(0, 0), endpoint, 1, EndpointSearcher::kNearestThenGrowing, nullptr),
              EndpointSearcher::kNoSegment);
    EXPECT_EQ(map.tileRadii.size(), 1u);
}

TEST_F(EndpointSearch, SearchesBySegmentAndObjectRefuseWhatCannotBeUsed)
{
    const Road both = map.Add({0, 100}, {1000, 100});
    const Road backwards = map.Add({0, 200}, {1000, 200}, CRoadSegment::kOneWayBToA);
    const Road closed = map.Add({0, 300}, {1000, 300}, CRoadSegment::kClosed);
    EXPECT_EQ(searcher.FindBySegment(both.segment, At(100, 0), 1, false, endpoint), 0);
    EXPECT_EQ(endpoint.GetCandidateCount(), 2u);
    EXPECT_EQ(searcher.FindBySegment(closed.segment, At(100, 0), 1, false, endpoint),
              EndpointSearcher::kDirectionRefused);
    EXPECT_EQ(endpoint.GetCandidateCount(), 0u);
    EXPECT_EQ(searcher.FindBySegment(backwards.segment, At(100, 0), 1, true, endpoint),
              EndpointSearcher::kDirectionRefused);
    // On foot a destination needs the walkable bit.
    searcher.SetMode(1);
    EXPECT_EQ(searcher.FindBySegment(both.segment, At(100, 0), 0, false, endpoint),
              EndpointSearcher::kDirectionRefused);
    CRoadSegment walkable = both.segment;
    walkable.attributes |= CRoadSegment::kPedestrian;
    map.roads[0].segment = walkable;
    EXPECT_EQ(searcher.FindBySegment(walkable, At(100, 0), 0, false, endpoint), 0);
    searcher.SetMode(0);

    RouteStop stop;
    EXPECT_EQ(searcher.FindBothBySegment(walkable, At(100, 0), 42, stop), 0);
    EXPECT_EQ(stop.kind, 2u);
    EXPECT_EQ(stop.value, 42u);
    EXPECT_EQ(stop.set, 1u);

    RoadObjectRequest object;
    object.words[0] = 3;   // not a road layer
    object.words[1] = 1;
    EXPECT_EQ(searcher.FindByObject(At(100, 0), object, 1, endpoint), EndpointSearcher::kNotRoadLayer);
    object.words[0] = 0;
    object.words[1] = 9;   // no such road
    EXPECT_EQ(searcher.FindByObject(At(100, 0), object, 1, endpoint), EndpointSearcher::kObjectUnusable);
    object.words[1] = 1;
    GeoPoint nearest{0, 0};
    ASSERT_EQ(searcher.FindNearestPoint(At(100, 40), object, 1, nearest), 1);
    EXPECT_DOUBLE_EQ(nearest.x, 100 * kDeg);
    EXPECT_DOUBLE_EQ(nearest.y, 100 * kDeg);
}

TEST_F(EndpointSearch, BothEndsOfAStopComeFromOneSearchEach)
{
    const Road road = map.Add({0, 100}, {1000, 100}, CRoadSegment::kOneWayAToB);
    RouteStop stop;
    ASSERT_EQ(searcher.FindBothByPosition(At(300, 0), 7, stop), 0);
    ASSERT_EQ(stop.GetFirstEndpoint().GetCandidateCount(), 1u);
    ASSERT_EQ(stop.GetSecondEndpoint().GetCandidateCount(), 1u);
    EXPECT_TRUE(Forward(stop.GetFirstEndpoint(), 0, road));
    EXPECT_FALSE(Forward(stop.GetSecondEndpoint(), 0, road));
    EXPECT_EQ(stop.value, 7u);

    RouteStop far;
    EXPECT_EQ(searcher.FindBothByPosition(At(300, 5000), 7, far), EndpointSearcher::kNoSegment);
    EXPECT_EQ(far.set, 0u);
}

TEST_F(EndpointSearch, EachMapHasOneSearcherWithTheSettingsOfItsCreation)
{
    const SearchAreaValues before = SearchAreaSettings::Instance().Get();
    SearchAreaSettings::Instance().Set(SearchAreaValues{1, 2, 3, 4});
    FixtureMap other;
    EndpointSearcher* a = EndpointSearcher::GetForMapSet(other);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(EndpointSearcher::GetForMapSet(other), a);
    SearchAreaSettings::Instance().Set(before);
    uint32_t words[EndpointSearchArea::kWords];
    a->GetArea().ToWords(words);
    EXPECT_EQ(std::vector<uint32_t>(words, words + 7), (std::vector<uint32_t>{500, 2, 3, 1, 2, 3, 4}));
    EndpointSearcher::ReleaseForMapSet(other);
}

TEST(RouteStopHandles, KindsValuesAndLists)
{
    RouteStopHandle stop = RouteStopHandle::Create();
    ASSERT_NE(stop.Get(), nullptr);
    for (const auto& [kind, shown] : {std::pair{0u, 2u}, {1u, 1u}, {2u, 3u}, {7u, 3u}}) {
        stop.Get()->kind = kind;
        EXPECT_EQ(stop.GetKind(), shown) << kind;
    }
    stop.Get()->value = 11;
    EXPECT_EQ(stop.GetValue(), 11u);
    stop.SetName("Home");
    EXPECT_STREQ(stop.Get()->GetName(), "Home");

    OwnedStopList owned;
    RouteStopListHandle list = owned.GetList();
    ASSERT_NE(list.Get(), nullptr);
    // A stop never filled in is refused.
    EXPECT_EQ(list.Append(stop), kEndpointHandleFailed);
    stop.Get()->set = 1;
    EXPECT_EQ(list.Append(stop), 0);
    EXPECT_EQ(list.GetCount(), 1u);

    RouteStopHandle out = RouteStopHandle::Create();
    out.Get()->value = 99;
    EXPECT_EQ(list.GetAt(1, out), kEndpointHandleFailed);
    EXPECT_EQ(out.GetValue(), 99u);
    EXPECT_EQ(list.GetAt(0, out), 0);
    EXPECT_EQ(out.GetValue(), 11u);
    EXPECT_STREQ(out.Get()->GetName(), "Home");

    OwnedStopList other;
    RouteStopListHandle copy = other.GetList();
    EXPECT_EQ(&copy.Assign(list), &copy);
    EXPECT_EQ(copy.GetCount(), 1u);
    EXPECT_EQ(copy.RemoveAt(1), kEndpointHandleFailed);
    EXPECT_EQ(copy.RemoveAt(0), 0);
    EXPECT_EQ(copy.GetCount(), 0u);
    EXPECT_EQ(list.GetCount(), 1u);
    out.Destroy();
    stop.Destroy();
    EXPECT_EQ(stop.Get(), nullptr);

    PlainArrayHolder* holder = PlainArrayHolder::Create();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->growthStep, 10u);
    EXPECT_EQ(holder->count, 0u);
    PlainArrayHolder::Destroy(holder);
}

TEST_F(EndpointSearch, TheServiceForwardsWithTheFlagInvertedAndMapPointsConverted)
{
    EXPECT_EQ(CreateEndpointSearchService(nullptr), nullptr);
    const Road road = map.Add({0, 100}, {1000, 100}, CRoadSegment::kOneWayAToB);
    std::unique_ptr<IEndpointSearchService> service = CreateEndpointSearchService(&map);
    ASSERT_NE(service, nullptr);

    // Flag 1 asks for a destination: on a one-way road only the backward candidate.
    RouteEndpoint byPosition;
    ASSERT_EQ(service->FindByPosition(At(300, 0), 1, EndpointSearcher::kNearestOnly, byPosition, nullptr), 0);
    ASSERT_EQ(byPosition.GetCandidateCount(), 1u);
    EXPECT_FALSE(Forward(byPosition, 0, road));
    RouteEndpoint start;
    ASSERT_EQ(service->FindByPosition(At(300, 0), 0, EndpointSearcher::kNearestOnly, start, nullptr), 0);
    EXPECT_TRUE(Forward(start, 0, road));

    // A map point gives what its position in degrees gives with strategy 1.
    RouteEndpoint byMapPoint;
    ASSERT_EQ(service->FindByMapPoint(GeoMapPoint{300, 0}, 1, byMapPoint), 0);
    ASSERT_EQ(byMapPoint.GetCandidateCount(), byPosition.GetCandidateCount());
    EXPECT_EQ(std::memcmp(byMapPoint.GetCandidate(0), byPosition.GetCandidate(0), sizeof(cvnRCEndpointCandidate)), 0);
    EXPECT_EQ(byMapPoint.GetX(), byPosition.GetX());

    RouteEndpointHandle handle(&byPosition);
    EXPECT_EQ(handle.GetCandidateCount(), 1);
    EXPECT_FALSE(handle.IsSecondaryLayer());
    EXPECT_DOUBLE_EQ(handle.GetRequestedPosition()[0], 300 * kDeg);
    EXPECT_DOUBLE_EQ(handle.GetRequestedPosition()[1], 0.0);
    EXPECT_DOUBLE_EQ(handle.GetCandidatePoint(0)[1], 100 * kDeg);
    RouteEndpointHandle same(&byMapPoint);
    EXPECT_TRUE(handle.MergeIfSame(same));
    EXPECT_EQ(handle.GetCandidateCount(), 2);

    // The segment search's value counts by its low 8 bits.
    const Road backwards = map.Add({0, 200}, {1000, 200}, CRoadSegment::kOneWayBToA);
    RouteEndpoint e;
    EXPECT_EQ(service->FindBySegment(backwards.segment, At(100, 0), 0, 0x101, e), EndpointSearcher::kDirectionRefused);
    EXPECT_EQ(service->FindBySegment(backwards.segment, At(100, 0), 0, 0x100, e), 0);

    uint32_t words[EndpointSearchArea::kWords] = {600, 2, 4, 100, 50, 400, 3};
    service->SetSettings(words);
    uint32_t back[EndpointSearchArea::kWords] = {};
    service->GetSettings(back);
    EXPECT_EQ(std::vector<uint32_t>(back, back + 7), std::vector<uint32_t>(words, words + 7));
    service->SetMode(1);
    EXPECT_EQ(service->GetMode(), 1);

    RouteStop stop;
    EXPECT_EQ(service->FindStopByMapPoint(GeoMapPoint{300, 0}, 5, stop), 0);
    EXPECT_EQ(stop.value, 5u);
    EXPECT_EQ(stop.GetSecondEndpoint().GetCandidateCount(), 4u);   // both roads, on foot both ways
    EndpointSearcher::ReleaseForMapSet(map);
}

TEST(EndpointSearchService, ObjectRecordsKeepTheirWordsAndMapTheKind)
{
    RoadObjectRecord record;
    for (uint32_t i = 0; i < 10; ++i)
        record[i] = 100 + i;
    for (const auto& [kind, mapped] : {std::pair{1u, 1u}, {2u, 0u}, {0u, 2u}, {7u, 2u}}) {
        record[9] = kind;
        const RoadObjectRequest r = EndpointSearchService::Convert(record);
        EXPECT_EQ(r.words[9], mapped) << kind;
        EXPECT_EQ(r.words[3], 0u);
        for (const uint32_t w : {0u, 1u, 2u, 4u, 5u, 6u, 7u, 8u})
            EXPECT_EQ(r.words[w], 100 + w);
    }
}

// The same search over the map engine's road network of fixture features.
class NetworkEndpointSearch : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        CRoutingConfig::SetCurrent(&config);
    }
    void TearDown() override
    {
        CRoutingConfig::SetCurrent(nullptr);
        EnginePoolTest::TearDown();
    }
    void Road(uint32_t record, std::vector<GeoMapPoint> points)
    {
        CFixtureRoadNetwork::Feature f;
        f.record = record;
        f.points = std::move(points);
        fixture.AddFeature(f);
    }

    CRoutingConfig config;
    CFixtureRoadNetwork fixture;
    CFixtureSegmentGeometry geometry{fixture};
    CRoadNetwork network{geometry};
    RoadNetworkEndpointMap map{network, geometry};
    EndpointSearcher searcher{map};
};

TEST_F(NetworkEndpointSearch, ARoadEightHundredUnitsAwayIsFoundAtTheSecondRadius)
{
    Road(1, {{0, 800}, {1000, 800}});
    RouteEndpoint endpoint;
    ASSERT_EQ(searcher.FindByPosition(At(400, 0), endpoint, EndpointSearcher::kStart, EndpointSearcher::kNearestOnly,
                                      nullptr),
              EndpointSearcher::kFound);
    ASSERT_EQ(endpoint.GetCandidateCount(), 2u);
    const cvnRCEndpointCandidate& c = *endpoint.GetCandidate(0);
    EXPECT_EQ(c.segment.featureId.recordNumber, 1u);
    EXPECT_NEAR(c.x, 400 * kDeg, 1e-7);
    EXPECT_NEAR(c.y, 800 * kDeg, 1e-7);
    EXPECT_NEAR(c.fraction, 0.4, 1e-3);
    EXPECT_GT(c.startDistance, endpoint.GetCandidate(1)->startDistance);   // 60 % ahead, 40 % behind

    // Searching at 500 units only finds nothing there.
    endpoint = RouteEndpoint{};
    searcher.GetArea().factor2 = 1;
    searcher.GetArea().factor3 = 1;
    EXPECT_EQ(searcher.FindByPosition(At(400, 0), endpoint, 1, EndpointSearcher::kNearestOnly, nullptr),
              EndpointSearcher::kNoSegment);
    // Nor within 1500 units; and the maps have no tile index for the growing search.
    searcher.GetArea().factor2 = 2;
    searcher.GetArea().factor3 = 3;
    EXPECT_EQ(searcher.FindByPosition(At(400, -800), endpoint, 1, EndpointSearcher::kNearestOnly, nullptr),
              EndpointSearcher::kNoSegment);
    EXPECT_EQ(searcher.FindByPosition(At(400, -800), endpoint, 1, EndpointSearcher::kNearestThenGrowing, nullptr),
              EndpointSearcher::kFailed);

    // A stored road object: layer, record and edge.
    RoadObjectRequest object;
    object.words[1] = 1;
    ASSERT_EQ(searcher.FindByObject(At(250, 900), object, EndpointSearcher::kDestination, endpoint), 0);
    EXPECT_NEAR(endpoint.GetCandidate(0)->x, 250 * kDeg, 1e-7);
    object.words[1] = 5;
    EXPECT_EQ(searcher.FindByObject(At(250, 900), object, EndpointSearcher::kDestination, endpoint),
              EndpointSearcher::kObjectUnusable);
}

// Each candidate is charged the part of its road from the point to the candidate segment's end B
// (where its search goes on), and its fraction names that same part, whichever way the road is
// stored and whichever way it may be driven.
TEST_F(NetworkEndpointSearch, EachCandidateIsChargedThePartAheadOfThePointInItsDirection)
{
    struct Case {
        bool drawnEastwards;
        bool oneWay;   // record 7: one-way against its drawing order
        int kind;
        size_t candidates;
    };
    const Case cases[] = {
        {true, false, EndpointSearcher::kStart, 2},       {false, false, EndpointSearcher::kStart, 2},
        {true, false, EndpointSearcher::kDestination, 2}, {false, false, EndpointSearcher::kDestination, 2},
        {true, true, EndpointSearcher::kStart, 1},        {false, true, EndpointSearcher::kStart, 1},
        {true, true, EndpointSearcher::kDestination, 1},  {false, true, EndpointSearcher::kDestination, 1},
    };
    for (const Case& c : cases) {
        for (const double x : {100.0, 500.0, 900.0}) {
            fixture.ClearFeatures();
            CFixtureSegmentGeometry fresh{fixture};
            CRoadNetwork freshNetwork{fresh};
            RoadNetworkEndpointMap freshMap{freshNetwork, fresh};
            EndpointSearcher freshSearcher{freshMap};
            Road(c.oneWay ? 7 : 5, c.drawnEastwards ? std::vector<GeoMapPoint>{{0, 0}, {1000, 0}}
                                                     : std::vector<GeoMapPoint>{{1000, 0}, {0, 0}});
            const auto label = ::testing::Message() << "eastwards " << c.drawnEastwards << " one-way " << c.oneWay
                                                    << " kind " << c.kind << " x " << x;
            RouteEndpoint endpoint;
            ASSERT_EQ(freshSearcher.FindByPosition(At(x, 40), endpoint, c.kind, EndpointSearcher::kNearestOnly,
                                                   nullptr),
                      EndpointSearcher::kFound)
                << label;
            ASSERT_EQ(endpoint.GetCandidateCount(), c.candidates) << label;
            for (uint32_t i = 0; i < endpoint.GetCandidateCount(); ++i) {
                const cvnRCEndpointCandidate& e = *endpoint.GetCandidate(i);
                if (c.oneWay) {
                    // The start runs with the road's one way, the destination's search against it.
                    const bool withTheWay = e.segment.DirectionCode() == CRoadSegment::kOneWayAToB;
                    EXPECT_EQ(withTheWay, c.kind == EndpointSearcher::kStart) << label;
                }
                uint32_t length = 0;
                uint32_t time = 0;
                ASSERT_TRUE(freshMap.GetSegmentValues(e.segment, length, time)) << label;
                const double ahead = std::abs(CRoadSegment::Coordinate(e.segment.endBx) - x) / 1000.0;
                EXPECT_NEAR(e.startDistance, ahead * length, 1.0) << label << " candidate " << i;
                EXPECT_NEAR(e.startDistanceCopy, ahead * time, 1.0) << label << " candidate " << i;
                // The route path and the same-segment route read the fraction along the stored
                // geometry and take the part ahead from it: the part the candidate was charged.
                const double stored = c.drawnEastwards ? x / 1000.0 : 1.0 - x / 1000.0;
                EXPECT_NEAR(e.fraction, stored, 1e-3) << label << " candidate " << i;
                const bool alongStored = e.segment.PointIndexA() < e.segment.PointIndexB();
                EXPECT_NEAR(alongStored ? 1.0 - e.fraction : e.fraction, ahead, 1e-3) << label << " candidate " << i;
            }
        }
    }
}

// The map's readers hand a segment out with every flag bit of its node words set. A candidate
// carries the bits the search's move over its segment does: left set, a start on an open
// street would lie in a no-through-traffic area, and its front could never meet the other.
TEST_F(NetworkEndpointSearch, CandidatesCarryTheRouteBitsOfTheSearchsMoves)
{
    CFixtureRoadNetwork::Feature f;
    f.record = 5;
    f.points = {{0, 0}, {1000, 0}};
    f.endBitsA = f.endBitsB = 0xE000;
    fixture.AddFeature(f);
    for (const int kind : {EndpointSearcher::kStart, EndpointSearcher::kDestination}) {
        RouteEndpoint endpoint;
        ASSERT_EQ(searcher.FindByPosition(At(400, 40), endpoint, kind, EndpointSearcher::kNearestOnly, nullptr),
                  EndpointSearcher::kFound);
        ASSERT_EQ(endpoint.GetCandidateCount(), 2u);
        for (uint32_t i = 0; i < endpoint.GetCandidateCount(); ++i) {
            const cvnRCEndpointCandidate& e = *endpoint.GetCandidate(i);
            cvnRCSuccessor move;
            bool travelled = false;
            ASSERT_TRUE(cvnRCNetworkSuccessors(network).MakeMove(e.segment, move, travelled));
            EXPECT_EQ(e.segment.endWordA, move.toSegment.endWordA) << kind << " candidate " << i;
            EXPECT_EQ(e.segment.endWordB, move.toSegment.endWordB) << kind << " candidate " << i;
            EXPECT_EQ(e.segment.featureId.layerWord, move.toSegment.featureId.layerWord) << kind << " candidate " << i;
            EXPECT_EQ(cvnRC_IsMarked(e.associated, false), cvnRC_IsMarked(move.toSegment, false)) << kind << " candidate " << i;
        }
    }
}

}  // namespace
