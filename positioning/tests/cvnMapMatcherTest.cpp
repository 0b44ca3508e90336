#include "cvnMapMatcher.h"

#include "EnginePoolTest.h"
#include "cvnRoadNetworkFixture.h"
#include "cvnRoadQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using cvnPositioningTesting::cvnRoadNetworkFixture;

class MapMatcherTest : public cvnMapTesting::EnginePoolTest {
public:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        net = std::make_unique<cvnRoadNetworkFixture>();
        ASSERT_TRUE(net->Ready());
    }
    void TearDown() override
    {
        if (handle != nullptr)
            cvnMM_Destroy(&handle);
        net.reset();
        EnginePoolTest::TearDown();
    }
    void Create(uint32_t mode = MM_Vehicle)
    {
        ASSERT_EQ(cvnMM_Create(&handle, net.get(), nullptr), 0);
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(cvnMM_SetOption(&handle, mode), 0);
    }
    cvnMMPosition_t Fix(GeoMapPoint at, float heading, float speed, float time)
    {
        cvnMicroDegPoint p{0, 0};
        EXPECT_EQ(cvnMapPointToMicroDeg(net->Client(), at, p), 0);
        cvnMMPosition_t f{};
        f.fixKind = 1;
        f.time = time;
        f.latitude = static_cast<float>(p.y / 1e6);
        f.longitude = static_cast<float>(p.x / 1e6);
        f.heading = heading;
        f.speed = speed;
        f.hdop = 1.0f;
        return f;
    }
    cvnMMResult_t Feed(const cvnMMPosition_t& f)
    {
        cvnMMResult_t r;
        EXPECT_EQ(cvnMM_SetPosition(&handle, f), 0);
        EXPECT_EQ(cvnMM_GetResult(&handle, r), 0);
        return r;
    }
    cvnMMCounters_t Counters()
    {
        cvnMMCounters_t c{};
        EXPECT_EQ(cvnMM_GetCounters(&handle, c), 0);
        return c;
    }
    // Deterministic noise of about amplitude metres in map units (1 unit is about 1.1 m).
    static GeoMapPoint Noisy(GeoMapPoint p, int i, double amplitude)
    {
        const double units = amplitude / 1.11;
        return {p.x + static_cast<int32_t>(std::lround(units * std::sin(i * 1.7))),
                p.y + static_cast<int32_t>(std::lround(units * std::cos(i * 2.3)))};
    }

    std::unique_ptr<cvnRoadNetworkFixture> net;
    cvnMMHandle handle = nullptr;
};

TEST_F(MapMatcherTest, LifecycleRunsOneStepPerStoredFix)
{
    net->AddRoad({{1000, 1000}, {3000, 1000}});
    Create();
    EXPECT_EQ(cvnMM_SetPosition(&handle, Fix({1100, 1000}, 90, 10, 100)), 0);
    EXPECT_EQ(Counters().steps, 0u);   // the first position runs no step
    cvnMMResult_t r;
    EXPECT_EQ(cvnMM_GetResult(&handle, r), 0);
    EXPECT_EQ(Counters().steps, 1u);
    EXPECT_EQ(cvnMM_GetResult(&handle, r), 0);
    EXPECT_EQ(Counters().steps, 1u);   // the same result again
    // A position whose result was never asked for is stepped when the next one arrives.
    EXPECT_EQ(cvnMM_SetPosition(&handle, Fix({1109, 1000}, 90, 10, 101)), 0);
    EXPECT_EQ(cvnMM_SetPosition(&handle, Fix({1118, 1000}, 90, 10, 102)), 0);
    EXPECT_EQ(Counters().steps, 2u);
    cvnMMCandidateList_t list{};
    EXPECT_EQ(cvnMM_GetCandidateList(&handle, list), 0);
    EXPECT_EQ(list.capacity, 50);
}

TEST_F(MapMatcherTest, SetOptionCopiesTheModeRecord)
{
    ASSERT_EQ(cvnMM_Create(&handle, net.get(), nullptr), 0);
    const cvnMMParams_t* p = cvnMM_GetParams(&handle);
    ASSERT_NE(p, nullptr);
    // Until the first option the scalar fields keep their own defaults.
    EXPECT_EQ(p->DistBetweenSegSearch, 50);
    EXPECT_EQ(p->SegSearchDist, 100);
    EXPECT_EQ(p->MinSegmentFom, 2000);
    EXPECT_EQ(p->HeadingDeviation, 15);
    struct Case {
        uint32_t mode;
        uint16_t between, search, fom;
        uint8_t deviation;
    } const cases[] = {
        {0, 0, 0, 0, 0},        {1, 50, 75, 120, 15},   {2, 12, 25, 5000, 45},
        {3, 30, 30, 2000, 15},  {4, 40, 30, 2000, 15},  {5, 500, 30, 1000, 25},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(cvnMM_SetOption(&handle, c.mode), 0);
        EXPECT_EQ(p->DistBetweenSegSearch, c.between) << c.mode;
        EXPECT_EQ(p->SegSearchDist, c.search) << c.mode;
        EXPECT_EQ(p->MinSegmentFom, c.fom) << c.mode;
        EXPECT_EQ(p->HeadingDeviation, c.deviation) << c.mode;
    }
    EXPECT_EQ(cvnMM_SetOption(&handle, 6), -1);   // record 6 is never used
}

TEST_F(MapMatcherTest, ModesOffAndPointToPointGiveTheRawPosition)
{
    net->AddRoad({{1000, 1000}, {3000, 1000}});
    for (const uint32_t mode : {uint32_t(MM_Off), uint32_t(MM_PointToPoint)}) {
        Create(mode);
        const cvnMMPosition_t f = Fix({1100, 1010}, 93, 12.4f, 100);
        Feed(f);
        const cvnMMResult_t r = Feed(Fix({1110, 1010}, 93, 12.4f, 101));
        EXPECT_EQ(r.state, kMMStateSearching);
        EXPECT_FALSE(r.segment.IsFilled());
        EXPECT_EQ(r.heading, 93);
        EXPECT_EQ(r.rawHeading, 93);
        EXPECT_EQ(r.speed, 12);
        EXPECT_EQ(r.stepDistance, 12);
        EXPECT_EQ(r.rawLongitude, r.matchedLongitude);
        EXPECT_EQ(Counters().matchSteps, 0u);
        cvnMM_Destroy(&handle);
    }
    // Without a session the same.
    ASSERT_EQ(cvnMM_Create(&handle, nullptr, nullptr), 0);
    const cvnMMResult_t r = Feed(Fix({1100, 1010}, 93, 12.4f, 100));
    EXPECT_EQ(r.state, kMMStateSearching);
}

TEST_F(MapMatcherTest, StraightRoadWithNoiseIsMatchedAlongTheTruth)
{
    const uint32_t road = net->AddRoad({{1000, 1000}, {3000, 1000}});
    net->AddRoad({{1000, 1300}, {3000, 1300}});   // a parallel road 330 m away
    Create();
    int matched = 0;
    for (int i = 0; i < 60; ++i) {
        const GeoMapPoint truth{1100 + i * 14, 1000};   // about 15.5 m/s
        const cvnMMResult_t r = Feed(Fix(Noisy(truth, i, 5.0), 90, 15.5f, 100.0f + i));
        if (i < 5)
            continue;
        ASSERT_EQ(r.state, kMMStateMatched) << i;
        ++matched;
        EXPECT_TRUE(cvnIsSameSegment(r.segment, net->Segment(road, 0))) << i;
        // The position is led by the receiver delay: 1.3 s at 15.5 m/s.
        const int32_t along = cvnMapDistance(net->Client(), {1000, 1000}, truth) + 20;
        EXPECT_NEAR(r.distanceFromStart, along, 10) << i;
    }
    EXPECT_EQ(matched, 55);
}

// Drives east along y from x0 at 14 units (15.5 m) a second; the last result.
cvnMMResult_t Drive(MapMatcherTest& t, int32_t y, int fixes, float start = 100.0f)
{
    cvnMMResult_t r;
    for (int i = 0; i < fixes; ++i)
        r = t.Feed(t.Fix(MapMatcherTest::Noisy({1100 + i * 14, y}, i, 5.0), 90, 15.5f, start + float(i)));
    return r;
}

TEST_F(MapMatcherTest, StationaryFixKeepsTheResultAndImplausibleSpeedIsNotMatched)
{
    const uint32_t road = net->AddRoad({{1000, 1000}, {3000, 1000}});
    Create();
    cvnMMResult_t last = Drive(*this, 1000, 20);
    ASSERT_EQ(last.state, kMMStateMatched);
    // Standing still: the first fix at speed 0 still steps (the led point moves back), the
    // second at the same point does not and keeps the match at speed 0.
    const GeoMapPoint at{1100 + 20 * 14, 1000};
    Feed(Fix(at, 90, 0.0f, 120));
    const uint32_t steps = Counters().matchSteps;
    const cvnMMResult_t still = Feed(Fix(at, 90, 0.0f, 121));
    EXPECT_EQ(Counters().matchSteps, steps);
    EXPECT_EQ(still.state, kMMStateMatched);
    EXPECT_TRUE(cvnIsSameSegment(still.segment, net->Segment(road, 0)));
    EXPECT_EQ(still.speed, 0);
    // From 0 to 80 m/s in one second: no match step.
    const cvnMMResult_t r = Feed(Fix({1100 + 21 * 14, 1000}, 90, 80.0f, 122));
    EXPECT_EQ(Counters().matchSteps, steps);
    EXPECT_EQ(r.distanceFromStart, still.distanceFromStart);
}

TEST_F(MapMatcherTest, TheWeekRollOverGivesAOneSecondStep)
{
    net->AddRoad({{1000, 1000}, {3000, 1000}});
    Create();
    Drive(*this, 1000, 10, 604780.0f);   // the last at 604789 s
    const cvnMMResult_t r = Feed(Fix(Noisy({1100 + 10 * 14, 1000}, 10, 5.0), 90, 15.5f, 5.0f));
    EXPECT_EQ(r.state, kMMStateMatched);
    EXPECT_GE(r.stepDistance, 15);   // one second at 15.5 m/s, not 16 seconds
    EXPECT_LE(r.stepDistance, 17);
}

TEST_F(MapMatcherTest, OneWayRoadsAreMatchedOnlyInTheirDirection)
{
    // A dual carriageway 15 m apart: the northern one eastbound, the southern one westbound
    // (both drawn against their direction).
    cvnRoadNetworkFixture::Road east;
    east.points = {{3000, 1000}, {1000, 1000}};
    east.oneWayAgainst = true;
    cvnRoadNetworkFixture::Road west;
    west.points = {{1000, 1014}, {3000, 1014}};
    west.oneWayAgainst = true;
    const uint32_t eastbound = net->AddRoad(east);
    net->AddRoad(west);
    Create();
    const cvnMMResult_t r = Drive(*this, 1004, 30);   // nearer the westbound one
    ASSERT_EQ(r.state, kMMStateMatched);
    EXPECT_EQ(r.segment.featureId.recordNumber, net->Segment(eastbound, 0).featureId.recordNumber);

    // Driving a lone one-way street against it is never matched.
    cvnMM_Destroy(&handle);
    net.reset();   // one fixture at a time: each owns the routing configuration
    net = std::make_unique<cvnRoadNetworkFixture>();
    net->AddRoad(west);
    Create();
    const cvnMMResult_t against = Drive(*this, 1014, 30);
    EXPECT_EQ(against.state, kMMStateSearching);
}

TEST_F(MapMatcherTest, TurningAtATJunctionFollowsTheNewRoad)
{
    net->AddRoad({{1000, 1000}, {1500, 1000}});                   // the stem, eastwards
    const uint32_t north = net->AddRoad({{1500, 1000}, {1500, 0}});   // map y grows southwards
    net->AddRoad({{1500, 1000}, {1500, 2000}});
    Create();
    cvnMMResult_t r;
    float time = 100.0f;
    int i = 0;
    for (int32_t x = 1100; x <= 1500; x += 14, ++i)
        r = Feed(Fix(Noisy({x, 1000}, i, 5.0), 90, 15.5f, time++));
    ASSERT_EQ(r.state, kMMStateMatched);
    int onNorth = 0;
    for (int k = 1; k <= 25; ++k, ++i) {
        r = Feed(Fix(Noisy({1500, 1000 - 14 * k}, i, 5.0), 0, 15.5f, time++));
        if (k > 8) {
            EXPECT_EQ(r.state, kMMStateMatched) << k;
            onNorth += cvnIsSameSegment(r.segment, net->Segment(north, 0)) ? 1 : 0;
        }
    }
    EXPECT_EQ(onNorth, 17);
}

TEST_F(MapMatcherTest, ALostFixMovesToStateFourAndTheNextGoodFixSearchesAgain)
{
    net->AddRoad({{1000, 1000}, {3000, 1000}});
    Create();
    ASSERT_EQ(Drive(*this, 1000, 15).state, kMMStateMatched);
    cvnMMPosition_t lost = Fix({1100 + 15 * 14, 1000}, 90, 15.5f, 115);
    lost.fixKind = 5;
    Feed(lost);
    EXPECT_EQ(Counters().state, kMMStateLost);
    Drive(*this, 1000, 15, 116.0f);
    EXPECT_EQ(Counters().state, kMMStateMatched);
}

class RoadRoute final : public cvnIMMRoutePath {
public:
    explicit RoadRoute(const CRoadSegment& segment) : m_segment(segment) {}
    bool ContainsSegment(const CRoadSegment& segment) const override { return cvnIsSameSegment(segment, m_segment); }

private:
    CRoadSegment m_segment;
};

TEST_F(MapMatcherTest, AtAForkTheRouteDecidesBetweenEqualBranches)
{
    net->AddRoad({{1000, 1000}, {2000, 1000}});
    const uint32_t left = net->AddRoad({{2000, 1000}, {3000, 960}});
    const uint32_t right = net->AddRoad({{2000, 1000}, {3000, 1040}});
    for (const uint32_t branch : {left, right}) {
        Create();
        const RoadRoute route(net->Segment(branch, 0));
        ASSERT_EQ(cvnMM_SetRoute(&handle, &route), 0);
        // Straight on between the branches.
        const cvnMMResult_t r = Drive(*this, 1000, 100);
        ASSERT_EQ(r.state, kMMStateMatched) << branch;
        EXPECT_TRUE(cvnIsSameSegment(r.segment, net->Segment(branch, 0))) << branch;
        cvnMM_Destroy(&handle);
    }
}

TEST_F(MapMatcherTest, DrivingPastADeadEndKeepsTheProgressFieldsOnTheSegment)
{
    const uint32_t road = net->AddRoad({{1000, 1000}, {1400, 1000}});
    Create();
    const int32_t length = static_cast<int32_t>(cvnGetSegmentLength(net->Segment(road, 0), net->Client()));
    int matched = 0;
    for (int i = 0; i < 30; ++i) {
        const cvnMMResult_t r = Feed(Fix({1100 + i * 14, 1000}, 90, 15.5f, 100.0f + i));
        if (r.state != kMMStateMatched)
            continue;
        ++matched;
        // Past the end the candidate overshoots: the fields stay on the segment.
        // (The element measures its shape leg by leg: a metre of rounding.)
        const int32_t held = r.distanceFromStart + r.distanceToEnd;
        EXPECT_GE(r.distanceToEnd, 0) << i;
        EXPECT_GE(r.distanceFromStart, 0) << i;
        EXPECT_NEAR(held, length, 1) << i;
        EXPECT_EQ(r.fraction, r.distanceFromStart * 255 / held) << i;
    }
    EXPECT_GT(matched, 10);
}

TEST_F(MapMatcherTest, AZeroLengthSegmentIsDrivenOverWithoutACrash)
{
    const uint32_t road = net->AddRoad({{1000, 1000}, {1200, 1000}, {1200, 1000}, {3000, 1000}});
    Create();
    const cvnMMResult_t r = Drive(*this, 1000, 40);
    ASSERT_EQ(r.state, kMMStateMatched);
    EXPECT_TRUE(cvnIsSameSegment(r.segment, net->Segment(road, 2)));
}

TEST_F(MapMatcherTest, TwoMatchersInOneProcessStayIndependent)
{
    net->AddRoad({{1000, 1000}, {3000, 1000}});
    Create();
    Drive(*this, 1000, 20);
    cvnMMHandle other = nullptr;
    ASSERT_EQ(cvnMM_Create(&other, net.get(), nullptr), 0);
    cvnMMHandle first = handle;
    handle = other;
    const cvnMMResult_t fresh = Drive(*this, 1000, 20);
    handle = first;
    cvnMMHandle again = nullptr;
    ASSERT_EQ(cvnMM_Create(&again, net.get(), nullptr), 0);
    handle = again;
    const cvnMMResult_t alone = Drive(*this, 1000, 20);
    handle = first;
    EXPECT_EQ(fresh.distanceFromStart, alone.distanceFromStart);
    EXPECT_EQ(fresh.heading, alone.heading);
    cvnMM_Destroy(&other);
    cvnMM_Destroy(&again);
}

}  // namespace
