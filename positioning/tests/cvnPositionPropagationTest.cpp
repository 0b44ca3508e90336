#include "cvnPositionPropagation.h"

#include "EnginePoolTest.h"
#include "cvnFakeTickClock.h"
#include "cvnGeodesy.h"
#include "cvnLDPRoutePath.h"
#include "cvnMMSegTree.h"
#include "cvnRoadNetworkFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using cvnPositioningTesting::cvnFakeTickClock;
using cvnPositioningTesting::cvnRoadNetworkFixture;

// Map units are 10^-5 degree; the roads lie near 10 E, 0.5 N.
constexpr int32_t kX0 = 1000000;
constexpr int32_t kY0 = 50000;

// A candidate element with its own shape table.
struct Element {
    SegTreeElement e;
    std::vector<cvnMMShapeEntry_t> table;

    Element(const CMapDbClient& client, std::vector<GeoMapPoint> points, int16_t id, int32_t onRoute = 0)
    {
        std::memset(static_cast<void*>(&e), 0, sizeof e);
        table.resize(points.size());
        e.shape = table.data();
        cvnMMFillShapeTable(e, points.data(), static_cast<uint16_t>(points.size()), client);
        e.id = id;
        e.life = SegTreeElement::kLive;
        e.onRoute = onRoute;
    }
};

class NoRoute final : public cvnIRoutePath {
public:
    bool ContainsSegment(const CRoadSegment&) const override { return true; }
    uint32_t GetSegmentCount() const override { return 0; }
    CRoadSegment GetSegment(uint32_t) const override { return CRoadSegment::Empty(); }
    int32_t GetRemainingDistance(uint32_t) const override { return 0; }
    uint32_t GetTotalLength() const override { return 0; }
    int32_t GetKind() const override { return 0; }
};

GeoMapPoint At(int32_t dx, int32_t dy) { return GeoMapPoint{kX0 + dx, kY0 + dy}; }

cvnMicroDegPoint Micro(const PPData_t& record)
{
    return {static_cast<int32_t>(std::lround(record.position.longitude * 1e6)),
            static_cast<int32_t>(std::lround(record.position.latitude * 1e6))};
}

class PositionPropagationTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        net = std::make_unique<cvnRoadNetworkFixture>();
        ASSERT_TRUE(net->Ready());
        propagation = std::make_unique<cvnPositionPropagation>(&*net, 90);
        // About 1 km east.
        a = std::make_unique<Element>(net->Client(), std::vector<GeoMapPoint>{At(0, 0), At(900, 0)}, 1);
    }
    void TearDown() override
    {
        propagation.reset();
        net.reset();
        EnginePoolTest::TearDown();
    }
    // A matched result on element e at progress metres, with the point on its shape.
    cvnMMResult_t Match(Element& on, int32_t progress, int16_t speed, int16_t heading = 90)
    {
        on.e.progress = progress;
        cvnMMResult_t m;
        m.state = cvnMMResult_t::kMatched;
        m.speed = speed;
        m.heading = heading;
        const cvnMicroDegPoint start = Point(on.e.shape[0].point);
        const cvnMicroDegPoint end = Point(on.e.shape[on.e.shapeCount - 1].point);
        const double f = static_cast<double>(progress) / on.e.length;
        m.matchedLongitude = static_cast<int32_t>(start.x + (end.x - start.x) * f);
        m.matchedLatitude = static_cast<int32_t>(start.y + (end.y - start.y) * f);
        m.rawLongitude = m.matchedLongitude;
        m.rawLatitude = m.matchedLatitude + 30;
        return m;
    }
    cvnMMCandidateList_t Candidates(Element& first)
    {
        item = cvnMMSortItem_t{&first.e, 0, 0, 0};
        return cvnMMCandidateList_t{4, 4, 1, &item, nullptr};
    }
    cvnMicroDegPoint Point(const GeoMapPoint& p)
    {
        cvnMicroDegPoint out{0, 0};
        EXPECT_EQ(cvnMapPointToMicroDeg(net->Client(), p, out), 0);
        return out;
    }
    double Metres(const cvnMicroDegPoint& from, const cvnMicroDegPoint& to)
    {
        return cvnGeoInverseMicroDeg(from, to, nullptr, nullptr, 0);
    }
    int Update(const cvnMMResult_t& m, Element& first, uint8_t hold = 0)
    {
        const cvnMMCandidateList_t list = Candidates(first);
        return propagation->Update(&m, &list, hold);
    }

    cvnFakeTickClock clock;
    std::unique_ptr<cvnRoadNetworkFixture> net;
    std::unique_ptr<cvnPositionPropagation> propagation;
    std::unique_ptr<Element> a;
    cvnMMSortItem_t item{};
    NoRoute route;
};

TEST_F(PositionPropagationTest, MovesAlongTheShapeByTheDistanceTheSpeedCovers)
{
    EXPECT_EQ(Update(Match(*a, 20, 10), *a), 0);
    const cvnMicroDegPoint start = Point(a->e.shape[0].point);
    EXPECT_NEAR(Metres(start, Micro(propagation->Record())), 20.0, 0.5);

    clock.Advance(500);
    PPData_t out;
    EXPECT_EQ(propagation->Propagate(&out), 0);
    EXPECT_NEAR(Metres(start, Micro(out)), 25.0, 0.5);
    EXPECT_EQ(Micro(out).y, start.y);
    EXPECT_NEAR(out.step, 5.0f, 0.01f);
    EXPECT_NEAR(out.heading, 90.0f, 1.0f);
    EXPECT_EQ(out.rawLatitude, Match(*a, 20, 10).rawLatitude);

    // Further requests count from the last step that moved.
    clock.Advance(500);
    EXPECT_EQ(propagation->Propagate(&out), 0);
    EXPECT_NEAR(Metres(start, Micro(out)), 30.0, 0.5);
}

TEST_F(PositionPropagationTest, AtTheEndOfTheElementItContinuesOnTheNextOne)
{
    // Off a route the first child is followed; with a route the first child on it.
    Element eastward(net->Client(), {At(900, 0), At(1800, 60)}, 2, 1);
    Element turning(net->Client(), {At(900, 0), At(900, 900)}, 3, 2);
    a->e.firstChild = &eastward.e;
    eastward.e.nextSibling = &turning.e;
    const cvnMicroDegPoint corner = Point(At(900, 0));
    struct Case {
        bool route;
        Element* expected;
    } cases[] = {{false, &eastward}, {true, &turning}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route ? "route" : "no route");
        propagation = std::make_unique<cvnPositionPropagation>(&*net, 90);
        propagation->SetRoute(c.route ? &route : nullptr);
        ASSERT_EQ(Update(Match(*a, a->e.length - 5, 10), *a), 0);
        clock.Advance(1000);
        PPData_t out;
        EXPECT_EQ(propagation->Propagate(&out), 0);
        const cvnMicroDegPoint at = Micro(out);
        const double past = Metres(corner, at);
        EXPECT_NEAR(past, 5.0, 1.0);
        // On the expected element's line: the bearing from the corner is its leg's.
        double bearing = 0.0;
        cvnGeoInverseMicroDeg(corner, at, &bearing, nullptr, 0);
        EXPECT_NEAR(bearing, c.expected->e.shape[0].bearing, 2.0);
    }
}

TEST_F(PositionPropagationTest, ARequestLongAfterTheMatchMovesNothing)
{
    ASSERT_EQ(Update(Match(*a, 20, 10), *a), 0);
    const PPData_t before = propagation->Record();
    clock.Advance(2500);
    PPData_t out;
    EXPECT_EQ(propagation->Propagate(&out), -1);
    EXPECT_EQ(out.position.longitude, before.position.longitude);
    EXPECT_EQ(out.position.latitude, before.position.latitude);
    EXPECT_EQ(propagation->Record().position.longitude, before.position.longitude);
}

TEST_F(PositionPropagationTest, TheHoldFlagGivesTheMatchPosition)
{
    const cvnMMResult_t m = Match(*a, 20, 10);
    Update(m, *a, 1);
    clock.Advance(500);
    PPData_t out;
    EXPECT_EQ(propagation->Propagate(&out), 0);
    EXPECT_DOUBLE_EQ(out.position.longitude, m.matchedLongitude * 0.000001);
    EXPECT_DOUBLE_EQ(out.position.latitude, m.matchedLatitude * 0.000001);
}

TEST_F(PositionPropagationTest, AStandingMatchNearbyKeepsThePositionAtSpeedZero)
{
    ASSERT_EQ(Update(Match(*a, 20, 10), *a), 0);
    const PPData_t before = propagation->Record();
    clock.Advance(1000);
    cvnMMResult_t standing = Match(*a, 20, 0);
    standing.matchedLatitude += 1350;   // about 150 m north
    EXPECT_EQ(Update(standing, *a), -1);
    clock.Advance(500);
    PPData_t out;
    EXPECT_EQ(propagation->Propagate(&out), -1);
    EXPECT_EQ(out.speed, 0.0f);
    EXPECT_EQ(out.position.longitude, before.position.longitude);
    EXPECT_EQ(out.position.latitude, before.position.latitude);
    EXPECT_EQ(out.matchedLatitude, standing.matchedLatitude);
}

TEST_F(PositionPropagationTest, AStepFarOffTheMatchedHeadingIsDiscardedOffARoute)
{
    struct Case {
        bool route;
        int16_t matchHeading;
        bool moves;
    } cases[] = {{false, 0, false}, {false, 60, true}, {true, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "route " << c.route << " heading " << c.matchHeading);
        propagation = std::make_unique<cvnPositionPropagation>(&*net, c.matchHeading);
        propagation->SetRoute(c.route ? &route : nullptr);
        Update(Match(*a, 20, 10, c.matchHeading), *a);
        const PPData_t before = propagation->Record();
        clock.Advance(500);
        PPData_t out;
        propagation->Propagate(&out);
        EXPECT_EQ(out.position.longitude != before.position.longitude, c.moves);
    }
}

TEST_F(PositionPropagationTest, BlendHeadingTakesTheShorterArc)
{
    struct Case {
        int32_t previous, current;
        float blended;
    } cases[] = {{350, 10, 0.0f}, {10, 350, 0.0f}, {80, 100, 90.0f}, {0, 0, 0.0f}, {100, 80, 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.previous << " " << c.current);
        const float r = cvnPositionPropagation::BlendHeading(c.previous, c.current);
        EXPECT_FLOAT_EQ(r, c.blended);
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 360.0f);
    }
}

TEST_F(PositionPropagationTest, AHeldStepLockAnswersAtOnceWithoutMoving)
{
    ASSERT_EQ(Update(Match(*a, 20, 10), *a), 0);
    const PPData_t before = propagation->Record();
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread matcher([&] {
        cvnOS_EnterCS(propagation->StepLock());
        held = true;
        while (!release)
            std::this_thread::yield();
        cvnOS_LeaveCS(propagation->StepLock());
    });
    while (!held)
        std::this_thread::yield();
    clock.Advance(500);
    PPData_t out;
    EXPECT_EQ(propagation->Propagate(&out), -1);
    EXPECT_EQ(out.position.longitude, before.position.longitude);
    release = true;
    matcher.join();
    EXPECT_EQ(propagation->Propagate(&out), 0);
    EXPECT_NEAR(Metres(Point(a->e.shape[0].point), Micro(out)), 25.0, 0.5);
}

TEST_F(PositionPropagationTest, ShapePointsSharingADistanceAreSteppedOver)
{
    // The middle points are closer than half a metre: their leg has no length.
    Element dup(net->Client(), {At(0, 0), At(450, 0), At(450, 0), At(900, 0)}, 4);
    ASSERT_EQ(dup.e.shape[1].cumulative, dup.e.shape[2].cumulative);
    const cvnMicroDegPoint start = Point(At(0, 0));
    struct Case {
        int32_t progress;
        uint32_t ms;
        double expected;
    } cases[] = {{40, 2000, 60.0}, {55, 1000, 65.0}, {50, 0, 50.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        propagation = std::make_unique<cvnPositionPropagation>(&*net, 90);
        ASSERT_EQ(Update(Match(dup, c.progress, 10), dup), 0);
        EXPECT_NEAR(Metres(start, Micro(propagation->Record())), c.progress, 0.6);
        clock.Advance(c.ms);
        PPData_t out;
        propagation->Propagate(&out);
        ASSERT_TRUE(std::isfinite(out.position.longitude));
        ASSERT_TRUE(std::isfinite(out.position.latitude));
        EXPECT_NEAR(Metres(start, Micro(out)), c.expected, 0.6);
    }
}

}  // namespace
