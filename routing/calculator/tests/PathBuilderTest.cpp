// The leg's path from a search result made by hand: roads 0 to 7 in a row from junction j to
// j + 1, a start front grown from road a and a destination front grown from road b, meeting
// at one junction.
#include "LegConfig.h"
#include "PathBuilder.h"
#include "SessionRouteLeg.h"
#include "TwoLevelNetwork.h"
#include "cvnRCResultPath.h"
#include "cvnRCSearchStats.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kRoads = 8;

class PathFromResult : public LegConfig {
protected:
    void SetUp() override
    {
        LegConfig::SetUp();
        for (uint32_t j = 0; j < kRoads; ++j) {
            TwoLevelNetwork::Road r(j, j + 1, 100 + 10 * j);
            r.speed = j % 4;
            roads.push_back(net.Add(r));
        }
        levelMap.fill(255);
    }

    static cvnRCFrontLevel MakeLevel()
    {
        cvnRCNodeOrder order;
        order.mode = 2;
        cvnRCFrontLevel level;
        level.workSet = std::make_unique<cvnRCWorkSet>(order, cvnRCNodeAllocator{});
        return level;
    }

    // One level: the start front on roads a to meet - 1, the destination front on roads b down
    // to meet, both ending at junction meet. The chain's segment count.
    uint32_t MakeResult(uint32_t a, uint32_t meet, uint32_t b)
    {
        fronts.clear();
        fronts.push_back(MakeLevel());   // destination side
        fronts.push_back(MakeLevel());   // start side
        for (uint32_t r = a; r < meet; ++r) {
            cvnRCNode n = net.NodeOn(roads[r], r);
            n.SetParent(r == a ? kRCNoParent : r - a - 1);
            EXPECT_TRUE(fronts[1].workSet->Insert(n));
        }
        for (uint32_t r = b + 1; r-- > meet;) {
            cvnRCNode n = net.NodeOn(roads[r], r + 1);
            n.SetParent(r == b ? kRCNoParent : b - r - 1);
            EXPECT_TRUE(fronts[0].workSet->Insert(n));
        }
        result = cvnRCSearchResult{};
        result.levels = 1;
        result.levelMap = levelMap.data();
        result.meetStart = meet - a - 1;
        result.meetDest = b - meet;
        result.fronts = fronts.data();
        result.frontCount = 2;
        cvnRCPathPieceServices s;
        s.unpack.network = &net;
        s.unpack.map = &net;
        s.unpack.cancel = &cancel;
        s.stats = &stats;
        s.configuredLevels = 2;
        pieces = std::make_unique<cvnRCPathPieces>(s);
        const uint32_t count = pieces->CollectPieces(result);
        result.resultEmpty = count == 0;
        found = {pieces.get(), &result, count, cvnRCFoundRoute::kFound, 0};
        return count;
    }

    // The endpoint record on a segment at a distance from its start.
    static EndpointRecord Record(const CRoadSegment& s, uint32_t distance)
    {
        EndpointRecord r{};
        r.candidate = cvnRCEndpointCandidate::Empty();
        r.candidate.segment = s;
        r.candidate.startDistance = distance;
        r.valid = 1;
        return r;
    }
    static std::vector<CRoadSegment> Segments(const CRoutePath& path)
    {
        std::vector<CRoadSegment> out;
        for (uint32_t i = 0; path.GetSegmentCount() != CRoutePath::kNoList && i < path.GetSegmentCount(); ++i) {
            out.push_back(*path.GetSegment(i));
        }
        return out;
    }

    TwoLevelNetwork net{kRoads + 1};
    std::vector<uint32_t> roads;
    std::array<uint8_t, 10> levelMap{};
    std::vector<cvnRCFrontLevel> fronts;
    cvnRCSearchResult result;
    std::atomic<uint32_t> cancel{0};
    cvnRCSearchStats stats;
    std::unique_ptr<cvnRCPathPieces> pieces;
    cvnRCFoundRoute found;
};

TEST_F(PathFromResult, ChainBetweenTheEndpointSegmentsWithItsTotals)
{
    ASSERT_EQ(MakeResult(0, 3, 6), 5u);
    const EndpointRecord start = Record(net.Away(roads[0], 0), 60);
    const EndpointRecord destination = Record(net.Away(roads[6], 7), 40);
    PathBuilder builder(found, net);
    CRoutePath path;
    ASSERT_EQ(builder.Build(start, destination, path), 1);
    const std::vector<CRoadSegment> route = Segments(path);
    ASSERT_EQ(route.size(), 7u);
    EXPECT_TRUE(Contiguous(route));
    for (uint32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(route[i].SameSegment(net.Away(roads[i], i)), CRoadSegment::kSameDirection) << i;
    }
    EXPECT_EQ(path.GetStart().candidate.startDistance, 60u);
    EXPECT_EQ(path.GetDestination().candidate.startDistance, 40u);
    // The endpoints count their partial stretch, the chain its whole roads.
    double length = 0.0;
    double time = 0.0;
    for (uint32_t i = 0; i < 7; ++i) {
        const uint32_t part = i == 0 ? 60 : i == 6 ? 40 : net.RoadAt(roads[i]).cost;
        length += Config().LengthToDistance(part);
        time += Time(route[i].SpeedCategory(), part);
    }
    double totalLength = 0.0;
    double totalTime = 0.0;
    builder.GetTotals(totalLength, totalTime);
    EXPECT_NEAR(totalLength, length, 1e-12);
    EXPECT_NEAR(totalTime, time, 1e-9);
    EXPECT_GT(totalTime, 0.0);
}

TEST_F(PathFromResult, DirectResultIsTheStartSegmentAndTheDestinationTurned)
{
    const EndpointRecord start = Record(net.Away(roads[2], 2), 10);
    const EndpointRecord destination = Record(net.Away(roads[3], 4), 20);
    found = {nullptr, nullptr, 0, cvnRCFoundRoute::kFound, 1};
    PathBuilder builder(found, net);
    CRoutePath path;
    ASSERT_EQ(builder.Build(start, destination, path), 1);
    ASSERT_EQ(path.GetSegmentCount(), 2u);
    EXPECT_EQ(path.GetSegment(0)->SameSegment(start.candidate.segment), CRoadSegment::kSameDirection);
    EXPECT_EQ(path.GetSegment(1)->SameSegment(destination.candidate.segment), CRoadSegment::kReversed);
    double length = 0.0;
    double time = 0.0;
    builder.GetTotals(length, time);
    EXPECT_DOUBLE_EQ(length, Config().LengthToDistance(10) + Config().LengthToDistance(20));

    // A direct result between secondary-layer endpoints is refused.
    EndpointRecord secondary = start;
    secondary.secondaryLayer = 1;
    PathBuilder refused(found, net);
    EXPECT_EQ(refused.Build(secondary, destination, path), 0);
    EXPECT_EQ(path.GetSegmentCount(), CRoutePath::kNoList);
}

TEST_F(PathFromResult, FailuresLeaveNoPath)
{
    struct Case {
        const char* name;
        std::function<void(EndpointRecord&)> spoil;
    };
    const Case cases[] = {
        {"not found", [this](EndpointRecord&) { found.resultKind = 3; }},
        {"chain longer than reported", [this](EndpointRecord&) { --found.chainCount; }},
        {"chain shorter than reported", [this](EndpointRecord&) { ++found.chainCount; }},
        {"walk cancelled", [this](EndpointRecord&) { cancel = 1; }},
        {"empty result", [this](EndpointRecord&) { result.resultEmpty = true; }},
        {"start off the chain", [this](EndpointRecord& s) { s.candidate.segment = net.Away(roads[7], 7); }},
    };
    for (const Case& c : cases) {
        cancel = 0;
        ASSERT_EQ(MakeResult(0, 3, 6), 5u) << c.name;
        EndpointRecord start = Record(net.Away(roads[0], 0), 60);
        c.spoil(start);
        CRoutePath path;
        PathBuilder builder(found, net);
        EXPECT_EQ(builder.Build(start, Record(net.Away(roads[6], 7), 40), path), 0) << c.name;
        EXPECT_EQ(path.GetSegmentCount(), CRoutePath::kNoList) << c.name;
    }
}

// Secondary-layer endpoints: the start's candidate on road 0 under link C (roads 0, 1), the
// destination's on road 7 under link D (roads 6, 7), the search between roads 1 and 6.
class SecondaryEndpoints : public PathFromResult {
protected:
    void SetUp() override
    {
        PathFromResult::SetUp();
        TwoLevelNetwork::Road c(0, 2);
        c.base = {roads[0], roads[1]};
        linkC = net.Add(c);
        // Stored from the destination's side: its record lies at the end that the route leaves.
        TwoLevelNetwork::Road d(8, 6);
        d.base = {roads[7], roads[6]};
        linkD = net.Add(d);
        MakeResult(1, 4, 6);
        start = Record(net.Away(roads[0], 0), 60);
        start.secondaryLayer = 1;
        start.candidate.associated = net.Away(linkC, 0);
        destination = Record(net.Away(roads[7], 8), 40);
        destination.secondaryLayer = 1;
        destination.candidate.associated = net.Away(linkD, 8);
    }

    uint32_t linkC = 0;
    uint32_t linkD = 0;
    EndpointRecord start;
    EndpointRecord destination;
};

TEST_F(SecondaryEndpoints, LinkChainsAfterTheCandidateJoinTheRoute)
{
    PathBuilder builder(found, net);
    CRoutePath path;
    ASSERT_EQ(builder.Build(start, destination, path), 1);
    const std::vector<CRoadSegment> route = Segments(path);
    ASSERT_EQ(route.size(), 8u);
    EXPECT_TRUE(Contiguous(route));
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(route[i].SameSegment(net.Away(roads[i], i)), CRoadSegment::kSameDirection) << i;
    }
    // Each endpoint's distance once, with its extra segments.
    double length = 0.0;
    double time = 0.0;
    builder.GetTotals(length, time);
    double chain = 0.0;
    for (uint32_t i = 2; i < 6; ++i) {
        chain += Config().LengthToDistance(net.RoadAt(roads[i]).cost);
    }
    EXPECT_NEAR(length, chain + Config().LengthToDistance(60) + Config().LengthToDistance(40), 1e-12);

    // A candidate that is not in its link's chain cannot be placed.
    start.candidate.segment = net.Away(roads[3], 3);
    PathBuilder misplaced(found, net);
    EXPECT_EQ(misplaced.Build(start, destination, path), 0);
    EXPECT_EQ(path.GetSegmentCount(), CRoutePath::kNoList);
    // Under the restriction option a candidate on a secondary road is looked for as the one
    // routable road linked to it.
    TwoLevelNetwork::Road x(0, 1);
    x.linked = static_cast<int32_t>(roads[0]);
    start.candidate.segment = net.Away(net.Add(x), 0);
    EXPECT_EQ(PathBuilder(found, net).Build(start, destination, path), 0);
    PathBuilder linked(found, net, 1);
    ASSERT_EQ(linked.Build(start, destination, path), 1);
    EXPECT_EQ(path.GetSegmentCount(), 8u);
    // Nor one whose link's record cannot be read.
    start.candidate.segment = net.Away(roads[0], 0);
    net.unreadable.insert(linkC);
    EXPECT_EQ(PathBuilder(found, net).Build(start, destination, path), 0);
}

TEST_F(SecondaryEndpoints, LinkWithoutRestrictionRecordAddsNothing)
{
    // The start's second segment is a plain road: no extra segments, so the search's chain
    // must begin where the candidate's road ends.
    MakeResult(0, 4, 6);
    start.candidate.associated = net.Away(roads[0], 0);
    PathBuilder builder(found, net);
    CRoutePath path;
    ASSERT_EQ(builder.Build(start, destination, path), 1);
    const std::vector<CRoadSegment> route = Segments(path);
    ASSERT_EQ(route.size(), 8u);
    EXPECT_TRUE(Contiguous(route));
    EXPECT_EQ(net.recordReads, 1u);   // only the destination's link was read
    double length = 0.0;
    double time = 0.0;
    builder.GetTotals(length, time);
    double chain = 0.0;
    for (uint32_t i = 1; i < 6; ++i) {
        chain += Config().LengthToDistance(net.RoadAt(roads[i]).cost);
    }
    // A secondary-layer start without extras adds no distance of its own.
    EXPECT_NEAR(length, chain + Config().LengthToDistance(40), 1e-12);
}

// The meeting's walk of a leg counts junctions per level exactly when the active profile's
// flag word asks the fronts to.
TEST(LegPathServices, JunctionCountingFollowsTheProfilesFlagWord)
{
    TwoLevelNetwork net(2);
    cvnRCSearchStats stats;
    for (const int32_t flags : {0, 1, -1}) {
        SCOPED_TRACE(flags);
        cvnRCRouterState router;
        router.profile.flags = flags;
        const cvnRCPathPieceServices s = cvnRC_LegPathServices(router, net, net, net, stats, nullptr);
        EXPECT_EQ(s.countLevels, flags != 0);
        EXPECT_EQ(s.unpack.cancel, &router.cancel);
    }
}

}  // namespace
