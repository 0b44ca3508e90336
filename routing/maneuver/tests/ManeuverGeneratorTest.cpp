#include "GeneratorSupport.h"
#include "cvnManeuverServices.h"
#include "cvnRoadQueries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using cvnManeuverTesting::ManeuverFixture;
using cvnManeuverTesting::Matched;
using cvnManeuverTesting::Narrow;
using F = ManeuverFixture;

constexpr int32_t X = 10000;
constexpr int32_t Y = 10000;
GeoMapPoint P(int32_t x, int32_t y) { return {X + x, Y + y}; }

class GeneratorMoves : public ::testing::Test {
protected:
    void Start() { cvnMG_Create(&holder, &fx, nullptr); }
    void TearDown() override { cvnMG_Destroy(&holder); }
    // Matches at x units along an eastward segment (1 unit is about 1.11 m).
    int Feed(const CRoadSegment& s, int32_t x, int32_t toEnd)
    {
        const cvnMMResult_t r = Matched(s, P(x, 0), toEnd, 0);
        return cvnMG_ProcessMatch(&holder, &r);
    }
    cvnManeuver Forward()
    {
        cvnManeuver m(80);
        EXPECT_EQ(cvnMG_GetCurrentManeuver(&holder, m), 0);
        return m;
    }
    cvnManeuver Backward()
    {
        cvnManeuver m(80);
        EXPECT_EQ(cvnMG_GetNextManeuver(&holder, m), 0);
        return m;
    }
    F fx;
    cvnMGHolder holder;
};

// Right after a rebuild on a rank-4 segment of 200 m, moves under 55 m are ignored four times
// in a row; the fifth is classified (here: the same segment, so the distance follows).
TEST_F(GeneratorMoves, SmallMovesAreIgnoredFourTimesInARow)
{
    const uint32_t road = fx.Add({P(0, 0), P(180, 0)}, "Main St");
    fx.Add({P(180, 0), P(180, 300)}, "Elm St");
    Start();
    const CRoadSegment s = fx.Segment(road, 0);
    ASSERT_EQ(Feed(s, 10, 190), 0);
    EXPECT_EQ(Forward().distance, 190u);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(Feed(s, 40, 150 - i), 0);   // 33 m from the reference
        EXPECT_EQ(Forward().distance, 190u) << i;
    }
    ASSERT_EQ(Feed(s, 40, 150), 0);
    EXPECT_EQ(Forward().distance, 150u);
    ASSERT_EQ(Feed(s, 70, 120), 0);   // 67 m away: always classified
    EXPECT_EQ(Forward().distance, 120u);
    EXPECT_EQ(Narrow(Forward().Text()), "Elm St");
}

TEST_F(GeneratorMoves, OnAShortSegmentTheThresholdIsHalfItsLength)
{
    const uint32_t road = fx.Add({P(0, 0), P(18, 0)}, "Main St");   // 20 m
    fx.Add({P(18, 0), P(18, 300)}, "Elm St");
    Start();
    const CRoadSegment s = fx.Segment(road, 0);
    ASSERT_EQ(Feed(s, 1, 19), 0);
    EXPECT_EQ(Forward().distance, 19u);
    ASSERT_EQ(Feed(s, 6, 14), 0);   // 5.6 m: ignored
    EXPECT_EQ(Forward().distance, 19u);
    ASSERT_EQ(Feed(s, 12, 7), 0);   // 12 m: classified, though under 55 m
    EXPECT_EQ(Forward().distance, 7u);
}

TEST_F(GeneratorMoves, FollowingTheChainOnlyShortensTheDistance)
{
    const uint32_t road = fx.Add({P(0, 0), P(500, 0), P(1000, 0)}, "Main St");
    fx.Add({P(1000, 0), P(1000, 300)}, "Elm St");
    Start();
    const CRoadSegment first = fx.Segment(road, 0);
    const CRoadSegment second = fx.Segment(road, 1);
    const uint32_t secondLength = cvnGetSegmentLength(second, fx.Client());
    ASSERT_EQ(Feed(first, 100, 400), 0);
    EXPECT_EQ(Forward().distance, 400 + secondLength);
    const uint32_t total = Forward().distance + Backward().distance;
    const uint32_t names = fx.nameReads;
    ASSERT_EQ(Feed(second, 700, 300), 0);
    const cvnManeuver f = Forward();
    EXPECT_EQ(f.distance, 300u);
    EXPECT_EQ(Backward().distance, total - 300);
    EXPECT_EQ(Narrow(f.Text()), "Elm St");
    EXPECT_EQ(fx.nameReads, names);   // nothing walked again
    // Turning round on that segment rebuilds: ahead is now the way back.
    ASSERT_EQ(Feed(second.Reversed(), 600, 600), 0);
    EXPECT_EQ(Narrow(Forward().Text()), "DEAD END");
    EXPECT_GT(fx.nameReads, names);
}

TEST_F(GeneratorMoves, LeavingAJunctionSegmentRebuilds)
{
    // Inside a junction (INTERINTER), then onto the road beyond it.
    const uint32_t inside = fx.Add({P(0, 0), P(100, 0)}, "Main St", 0, 0, 0, F::kInterInter);
    const uint32_t beyond = fx.Add({P(100, 0), P(1000, 0)}, "Main St");
    fx.Add({P(1000, 0), P(1000, 300)}, "Elm St");
    Start();
    ASSERT_EQ(Feed(fx.Segment(inside, 0), 50, 55), 0);
    EXPECT_EQ(Narrow(Forward().Text()), "Elm St");
    const uint32_t names = fx.nameReads;
    ASSERT_EQ(Feed(fx.Segment(beyond, 0), 500, 500), 0);
    EXPECT_EQ(Forward().distance, 500u);
    EXPECT_GT(fx.nameReads, names);
}

TEST_F(GeneratorMoves, ResultsAreCheckedAndWorkedOnce)
{
    const uint32_t road = fx.Add({P(0, 0), P(1000, 0)}, "Main St");
    fx.Add({P(1000, 0), P(1000, 300)}, "Elm St");
    Start();
    const CRoadSegment s = fx.Segment(road, 0);
    ASSERT_EQ(Feed(s, 100, 900), 0);
    cvnManeuverList list(80);
    ASSERT_EQ(cvnMG_GetManeuverList(&holder, list), 0);
    const uint32_t queries = fx.queries;
    const cvnManeuver f = Forward();
    Backward();
    EXPECT_EQ(fx.queries, queries);   // the second and third getter find the outputs up to date
    EXPECT_EQ(Narrow(list.Text(0)), "Main St");
    EXPECT_EQ(list.matchingState, 3);

    // A position with x or y 0 is refused and the outputs stay.
    cvnMMResult_t bad = Matched(s, P(300, 0), 700, 300);
    bad.matchedLongitude = 0;
    EXPECT_EQ(cvnMG_ProcessMatch(&holder, &bad), -1);
    bad = Matched(s, P(300, 0), 700, 300);
    bad.matchedLatitude = 0;
    EXPECT_EQ(cvnMG_ProcessMatch(&holder, &bad), -1);
    EXPECT_EQ(cvnMG_ProcessMatch(&holder, nullptr), -1);
    EXPECT_EQ(Forward().distance, f.distance);

    // Rebinding without a map set is refused and the generator keeps working.
    EXPECT_EQ(cvnMG_SetDbSession(&holder, nullptr), -1);
    char16_t text[80] = {u'x'};
    EXPECT_EQ(cvnMG_GetManeuverText(&holder, text), 0);
    EXPECT_EQ(Narrow(text), "Main St");
    EXPECT_EQ(cvnMG_IsOnFreeway(&holder), 0);
    // Rebinding forgets the chain: the next result is built again.
    ASSERT_EQ(cvnMG_SetDbSession(&holder, &fx), 0);
    ASSERT_EQ(Feed(s, 300, 700), 0);
    EXPECT_EQ(Narrow(Forward().Text()), "Elm St");
    EXPECT_EQ(Forward().distance, 700u);

    // State 2: no name of the matched road.
    cvnMMResult_t unmatched = Matched(s, P(300, 0), 700, 300);
    unmatched.state = cvnMMResult_t::kUnmatched;
    ASSERT_EQ(cvnMG_ProcessMatch(&holder, &unmatched), 0);
    text[0] = u'x';
    EXPECT_EQ(cvnMG_GetManeuverText(&holder, text), -1);
    EXPECT_EQ(text[0], u'\0');

    // State 1: no position; every getter answers -1 and the outputs are empty.
    cvnMMResult_t none = unmatched;
    none.state = 1;
    ASSERT_EQ(cvnMG_ProcessMatch(&holder, &none), 0);
    cvnManeuver m(80);
    EXPECT_EQ(cvnMG_GetCurrentManeuver(&holder, m), -1);
    EXPECT_EQ(cvnMG_GetNextManeuver(&holder, m), -1);
    EXPECT_EQ(cvnMG_GetManeuverList(&holder, list), -1);
    EXPECT_EQ(cvnMG_GetManeuverText(&holder, text), -1);
    EXPECT_EQ(cvnManeuverGeneratorTestAccess::Forward(*holder.generator).found, 0);
    EXPECT_EQ(cvnManeuverGeneratorTestAccess::Forward(*holder.generator).Text()[0], u'\0');
}

TEST_F(GeneratorMoves, FreewayFlagAndHouseNumbers)
{
    F::Road r;
    r.points = {P(0, 0), P(1000, 0)};
    r.name = "Main St";
    r.addresses = {"1", "99", "Springfield", "", "", "", "2", "98", "Springfield", "", "", ""};
    r.headings = true;
    const uint32_t road = fx.net.AddRoad(r);
    const uint32_t freeway = fx.Add({P(0, 100), P(1000, 100)}, "I-5", F::kContrAcc);
    const uint32_t ramp = fx.Add({P(0, 200), P(1000, 200)}, "", F::kContrAcc, F::kRamp);
    Start();
    ASSERT_EQ(Feed(fx.Segment(road, 0), 100, 900), 0);
    cvnManeuverList list(80);
    ASSERT_EQ(cvnMG_GetManeuverList(&holder, list), 0);
    // The segment runs from node 0 to node 1: the second address side comes first.
    EXPECT_EQ(list.first.low, 2);
    EXPECT_EQ(list.first.high, 98);
    EXPECT_EQ(list.first.parity, 0);
    EXPECT_EQ(list.second.low, 1);
    EXPECT_EQ(list.second.high, 99);
    EXPECT_EQ(list.second.parity, 1);
    EXPECT_EQ(Narrow(list.Text(1)), "Springfield");
    EXPECT_EQ(cvnMG_IsOnFreeway(&holder), 0);
    const cvnMMResult_t onFreeway = Matched(fx.Segment(freeway, 0), P(100, 100), 900, 100);
    ASSERT_EQ(cvnMG_ProcessMatch(&holder, &onFreeway), 0);
    EXPECT_EQ(cvnMG_IsOnFreeway(&holder), 1);
    const cvnMMResult_t onRamp = Matched(fx.Segment(ramp, 0), P(100, 200), 900, 100);
    ASSERT_EQ(cvnMG_ProcessMatch(&holder, &onRamp), 0);
    EXPECT_EQ(cvnMG_IsOnFreeway(&holder), 0);
}

// The location data processing's way in: the installed services make a generator that
// answers like the handle functions.
TEST(ManeuverServices, TheInstalledServicesMakeGenerators)
{
    cvnMG_InstallServices(nullptr);
    cvnMG_InstallRoutingServices();
    cvnIManeuverServices* services = cvnMG_GetServices();
    ASSERT_NE(services, nullptr);
    F fx;
    const uint32_t road = fx.Add({P(0, 0), P(1000, 0)}, "Main St");
    fx.Add({P(1000, 0), P(1000, 300)}, "Elm St");
    cvnMGConfig_t config;
    std::unique_ptr<cvnIManeuverGenerator> g(services->CreateGenerator(&fx, &config));
    ASSERT_NE(g, nullptr);
    const cvnMMResult_t r = Matched(fx.Segment(road, 0), P(100, 0), 900, 100);
    ASSERT_EQ(g->ProcessMatch(&r), 0);
    cvnManeuver m(80);
    ASSERT_EQ(g->GetCurrentManeuver(m), 0);
    EXPECT_EQ(Narrow(m.Text()), "Elm St");
    EXPECT_EQ(m.distance, 900u);
    uint32_t distance = 0;
    EXPECT_EQ(g->GetUpcomingSegments(distance), nullptr);
    EXPECT_EQ(g->IsOnFreeway(), 0);
    cvnMG_InstallServices(nullptr);
}

}  // namespace
