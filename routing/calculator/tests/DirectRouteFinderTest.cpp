// The direct route: two candidates on one segment, or at one border node of the secondary
// layers, make the whole leg without a search.
#include "DirectRouteFinder.h"
#include "LegConfig.h"
#include "TwoLevelNetwork.h"
#include "cvnRCProfile.h"
#include "cvnRCSegmentCost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Candidate on segment s at fraction f of a segment of the length, measured from its stored start.
cvnRCEndpointCandidate On(const CRoadSegment& s, double f, uint32_t segmentLength = 1000)
{
    cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
    c.segment = s;
    c.fraction = f;
    c.startDistance = static_cast<uint32_t>(f * segmentLength + 0.5);
    c.secondaryLayer = 0;
    return c;
}

RouteEndpoint EndpointOf(std::vector<cvnRCEndpointCandidate> candidates)
{
    RouteEndpoint e;
    for (const cvnRCEndpointCandidate& c : candidates) {
        EXPECT_EQ(e.AddCandidate(c), 1);
    }
    e.SetPosition(candidates.front().x, candidates.front().y);
    return e;
}

class FakeBorderNodes final : public IRCBorderNodes {
public:
    int LoadBorderNode(uint32_t, uint16_t, uint32_t& value) override
    {
        value = own;
        return loads;
    }
    int ListLevelSegments(const CRoadSegment&, uint32_t from, uint32_t to, std::vector<CRoadSegment>& out) override
    {
        ++queries;
        levels = {from, to};
        out.insert(out.end(), between.begin(), between.end());
        return 1;
    }

    uint32_t own = 0;
    int loads = 1;
    uint32_t queries = 0;
    std::vector<uint32_t> levels;
    std::vector<CRoadSegment> between;
};

class DirectRoute : public LegConfig {
protected:
    void SetUp() override
    {
        LegConfig::SetUp();
        for (uint32_t j = 0; j < 3; ++j) {
            TwoLevelNetwork::Road r(j, j + 1, 1000);
            r.speed = 2;
            roads.push_back(net.Add(r));
        }
    }

    TwoLevelNetwork net{4};
    std::vector<uint32_t> roads;
    cvnRCProfile profile;
    cvnRCSegmentCost cost{nullptr, nullptr, profile, kRCQuickest, 0};
};

TEST_F(DirectRoute, SameSegmentCostsTheStretchBetweenTheFractionsInTravelDirection)
{
    const CRoadSegment along = net.Away(roads[0], 0);
    const CRoadSegment against = net.Away(roads[0], 1);
    struct Case {
        const char* name;
        CRoadSegment start;
        double fs, fd;
        int exists;
        uint32_t cost;
    };
    const Case cases[] = {
        {"ahead along the geometry", along, 0.2, 0.7, 1, 500},
        {"behind along the geometry", along, 0.7, 0.2, 0, 0},
        {"ahead against the geometry", against, 0.7, 0.2, 1, 500},
        {"behind against the geometry", against, 0.2, 0.7, 0, 0},
        {"equal fractions", along, 0.4, 0.4, 1, 0},
        {"unknown fraction", along, -1.0, 0.7, 0, 0},
    };
    for (const Case& c : cases) {
        const RouteEndpoint start = EndpointOf({On(c.start, c.fs)});
        const RouteEndpoint destination = EndpointOf({On(c.start.Reversed(), c.fd)});
        DirectRouteFinder finder(cost);
        CRoutePath path;
        double length = -1.0;
        double time = -1.0;
        ASSERT_EQ(finder.Try(start, destination, &path, &length, &time), c.exists) << c.name;
        if (c.exists == 0) {
            // The leg goes on to the search, nothing of the pair kept.
            EXPECT_EQ(finder.GetBestStart(), DirectRouteFinder::kNone) << c.name;
            EXPECT_EQ(length, -1.0) << c.name;
            continue;
        }
        EXPECT_EQ(finder.GetBestCost(), c.cost) << c.name;
        ASSERT_EQ(path.GetSegmentCount(), 1u) << c.name;
        EXPECT_EQ(path.GetSegment(0)->SameSegment(c.start), CRoadSegment::kSameDirection) << c.name;
        EXPECT_EQ(path.GetStart().candidate.fraction, c.fs) << c.name;
        EXPECT_EQ(path.GetDestination().candidate.fraction, c.fd) << c.name;
        EXPECT_DOUBLE_EQ(length, Config().LengthToDistance(c.cost)) << c.name;
        EXPECT_DOUBLE_EQ(time, Time(2, c.cost)) << c.name;
    }
}

TEST_F(DirectRoute, CheapestPairWinsAndOtherSegmentsOrExcludedOnesGiveNone)
{
    const CRoadSegment s = net.Away(roads[0], 0);
    // Destination candidates on another road, then at 0.875 and at 0.375 of the start's road.
    const RouteEndpoint start = EndpointOf({On(s, 0.125)});
    const RouteEndpoint destination =
        EndpointOf({On(net.Away(roads[1], 2), 0.5), On(s.Reversed(), 0.875), On(s.Reversed(), 0.375)});
    DirectRouteFinder finder(cost);
    ASSERT_EQ(finder.Try(start, destination, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(finder.GetBestCost(), 250u);
    EXPECT_EQ(finder.GetBestDestination(), 2u);
    EXPECT_EQ(finder.GetBestStart(), 0u);

    EXPECT_EQ(finder.Try(start, EndpointOf({On(net.Away(roads[1], 2), 0.5)}), nullptr, nullptr, nullptr), 0);

    // A segment the profile excludes carries no route, not one of cost 0xFFFFFFFF.
    cvnRCProfile noFerry;
    noFerry.forbidFerry = 1;
    cvnRCSegmentCost ferryCost(nullptr, nullptr, noFerry, kRCQuickest, 0);
    CRoadSegment ferry = s;
    ferry.attributes |= CRoadSegment::kFerry;
    CRoadSegment ferryBack = ferry.Reversed();
    DirectRouteFinder excluded(ferryCost);
    EXPECT_EQ(excluded.Try(EndpointOf({On(ferry, 0.1)}), EndpointOf({On(ferryBack, 0.3)}), nullptr, nullptr, nullptr),
              0);
}

// Candidates at border node 7 of the secondary layers.
cvnRCEndpointCandidate AtNode(const CRoadSegment& s, double f, uint32_t distance, uint8_t level, uint32_t direction)
{
    cvnRCEndpointCandidate c = On(s, f);
    c.startDistance = distance;
    c.secondaryLayer = 1;
    c.nodeId = 7;
    c.nodeValue = 3;
    c.level = level;
    c.direction = direction;
    return c;
}

TEST_F(DirectRoute, BorderNodeCostsBothDistancesLessTheNodesOwn)
{
    FakeBorderNodes nodes;
    nodes.own = 100;
    const CRoadSegment s = net.Away(roads[0], 0);
    DirectRouteFinder finder(cost, &nodes);
    CRoutePath path;
    double length = 0.0;
    ASSERT_EQ(finder.Try(EndpointOf({AtNode(s, 0.2, 300, 1, 0)}), EndpointOf({AtNode(s.Reversed(), 0.7, 400, 1, 0)}),
                         &path, &length, nullptr),
              1);
    EXPECT_EQ(finder.GetBestCost(), 600u);
    ASSERT_EQ(path.GetSegmentCount(), 1u);
    EXPECT_EQ(nodes.queries, 0u);
    // The candidates stand on the requested positions: nothing to take off for the approaches.
    EXPECT_DOUBLE_EQ(length, Config().LengthToDistance(600));

    struct Case {
        const char* name;
        cvnRCEndpointCandidate start, destination;
    };
    cvnRCEndpointCandidate otherNode = AtNode(s.Reversed(), 0.7, 400, 1, 0);
    otherNode.nodeId = 8;
    cvnRCEndpointCandidate routable = On(s.Reversed(), 0.7);
    const Case none[] = {
        {"another node", AtNode(s, 0.2, 300, 1, 0), otherNode},
        {"behind on one level", AtNode(s, 0.7, 300, 1, 0), AtNode(s.Reversed(), 0.2, 400, 1, 0)},
        {"equal direction words", AtNode(s, 0.2, 300, 1, 1), AtNode(s.Reversed(), 0.7, 400, 2, 1)},
        {"start's word against the levels", AtNode(s, 0.2, 300, 1, 0), AtNode(s.Reversed(), 0.7, 400, 2, 1)},
        {"one secondary, one routable", AtNode(s, 0.2, 300, 1, 0), routable},
    };
    for (const Case& c : none) {
        EXPECT_EQ(finder.Try(EndpointOf({c.start}), EndpointOf({c.destination}), nullptr, nullptr, nullptr), 0)
            << c.name;
    }
    // A node value above both distances costs nothing rather than wrapping round.
    nodes.own = 1000;
    ASSERT_EQ(finder.Try(EndpointOf({AtNode(s, 0.2, 300, 1, 0)}), EndpointOf({AtNode(s.Reversed(), 0.7, 400, 1, 0)}),
                         nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(finder.GetBestCost(), 0u);
    nodes.loads = 0;
    EXPECT_EQ(finder.Try(EndpointOf({AtNode(s, 0.2, 300, 1, 0)}), EndpointOf({AtNode(s.Reversed(), 0.7, 400, 1, 0)}),
                         nullptr, nullptr, nullptr),
              0);
}

TEST_F(DirectRoute, LevelsApartTakeTheSegmentsBetweenThemAndTheDestinationTurned)
{
    FakeBorderNodes nodes;
    nodes.between = {net.Away(roads[1], 1)};
    const CRoadSegment s = net.Away(roads[0], 0);
    const CRoadSegment d = net.Away(roads[2], 3);
    DirectRouteFinder finder(cost, &nodes);
    CRoutePath path;
    ASSERT_EQ(finder.Try(EndpointOf({AtNode(s, 0.5, 300, 1, 1)}), EndpointOf({AtNode(d, 0.5, 400, 4, 0)}), &path,
                         nullptr, nullptr),
              1);
    EXPECT_EQ(nodes.levels, (std::vector<uint32_t>{2, 4}));
    ASSERT_EQ(path.GetSegmentCount(), 3u);
    EXPECT_EQ(path.GetSegment(1)->SameSegment(nodes.between[0]), CRoadSegment::kSameDirection);
    EXPECT_EQ(path.GetSegment(2)->SameSegment(d), CRoadSegment::kReversed);

    // Neighbouring levels: no query, the two segments meet at the node.
    nodes.queries = 0;
    const CRoadSegment next = net.Away(roads[1], 2);
    ASSERT_EQ(finder.Try(EndpointOf({AtNode(s, 0.5, 300, 1, 1)}), EndpointOf({AtNode(next, 0.5, 400, 2, 0)}), &path,
                         nullptr, nullptr),
              1);
    EXPECT_EQ(nodes.queries, 0u);
    EXPECT_EQ(path.GetSegmentCount(), 2u);
}

}  // namespace
