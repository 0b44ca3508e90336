#include "cvnMapMatchingSimulator.h"

#include "EnginePoolTest.h"
#include "cvnFakeRoutePath.h"
#include "cvnRoadNetworkFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using cvnPositioningTesting::cvnFakeRoutePath;
using cvnPositioningTesting::cvnRoadNetworkFixture;

constexpr int32_t kX0 = 1000000;
constexpr int32_t kY0 = 50000;   // map y is the negated latitude
constexpr uint32_t kCategory = 4;   // 60 km/h unless a test sets it

class MapMatchingSimulatorTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        net = std::make_unique<cvnRoadNetworkFixture>();
        ASSERT_TRUE(net->Ready());
    }
    void TearDown() override
    {
        simulator.reset();
        route.reset();
        net.reset();
        EnginePoolTest::TearDown();
    }
    // A straight road east of segments of about 333 m each (points spaced by dx map units).
    std::vector<CRoadSegment> Road(std::vector<int32_t> xs, uint32_t category = kCategory)
    {
        cvnRoadNetworkFixture::Road road;
        road.speedCategory = category;
        for (int32_t x : xs)
            road.points.push_back(GeoMapPoint{kX0 + x, kY0});
        const uint32_t r = net->AddRoad(road);
        std::vector<CRoadSegment> segments;
        for (uint32_t e = 0; e + 1 < xs.size(); ++e)
            segments.push_back(net->Segment(r, e));
        return segments;
    }
    void Begin(std::vector<CRoadSegment> segments, int32_t kind = 0, int32_t number = 1)
    {
        route = std::make_unique<cvnFakeRoutePath>(net->Client(), std::move(segments), kind);
        simulator = std::make_unique<cvnMapMatchingSimulator>(1.0f, 1.0f);
        ASSERT_EQ(simulator->Start(&*net, route.get(), number), 0);
        ASSERT_TRUE(simulator->Ready());
    }
    int Step(cvnMMResult_t& out) { return simulator->GetSimulatedResult(out); }

    std::unique_ptr<cvnRoadNetworkFixture> net;
    std::unique_ptr<cvnFakeRoutePath> route;
    std::unique_ptr<cvnMapMatchingSimulator> simulator;
};

TEST_F(MapMatchingSimulatorTest, AOneSegmentRouteFinishesPastItsEndAtSpeedZero)
{
    Begin(Road({0, 300}));
    const float length = static_cast<float>(route->GetTotalLength());
    ASSERT_GT(length, 300.0f);
    cvnMMResult_t m;
    int steps = 0;
    while (!simulator->Finished() && steps < 100) {
        ASSERT_GE(Step(m), 0);
        ++steps;
        if (!simulator->Finished()) {
            EXPECT_EQ(m.speed, 16);
        }
    }
    ASSERT_TRUE(simulator->Finished());
    EXPECT_EQ(steps, static_cast<int>(length / (60.0f * 0.2777778f)) + 1);
    EXPECT_FLOAT_EQ(simulator->Distance(), length + 0.5f);
    EXPECT_EQ(m.speed, 0);
    EXPECT_EQ(m.state, cvnMMResult_t::kMatched);
    EXPECT_EQ(m.confidence, cvnMMResult_t::kSimulatedConfidence);
    EXPECT_EQ(m.distanceToEnd, 0);
    // At rest: further steps move nothing.
    EXPECT_EQ(Step(m), static_cast<int>(length + 0.5f));
    EXPECT_EQ(simulator->StepDistance(), 0.0f);
}

TEST_F(MapMatchingSimulatorTest, JumpsAreClampedIntoTheRoute)
{
    const std::vector<CRoadSegment> segments = Road({0, 300, 600, 900});
    struct Case {
        int32_t before;   // an absolute jump first, -1 none
        int32_t value;
        int kind;
        int32_t expected;   // from the start; -1: the route's length, -100: 100 m short of it
    } cases[] = {{-1, -100, 2, -100}, {-1, 5000, 0, -1}, {20, -50, 1, 0}, {20, 400, 1, 420}, {500, 7, 3, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " kind " << c.kind);
        Begin(segments);
        const int32_t length = static_cast<int32_t>(route->GetTotalLength());
        if (c.before >= 0) {
            ASSERT_EQ(simulator->Jump(c.before, 0), c.before);
        }
        const int32_t expected = c.expected == -1 ? length : (c.expected == -100 ? length - 100 : c.expected);
        EXPECT_EQ(simulator->Jump(c.value, c.kind), expected);
        // The jump is this step's place: the next result does not move on.
        cvnMMResult_t m;
        EXPECT_EQ(Step(m), expected);
        EXPECT_EQ(m.stepDistance, 0);
        const int32_t segment = simulator->Index();
        EXPECT_EQ(m.segment.Compare(segments[static_cast<size_t>(segment)]), CRoadSegment::kSameDirection);
        EXPECT_NEAR(static_cast<int32_t>(route->GetTotalLength()) - route->GetRemainingDistance(segment) +
                        m.distanceFromStart,
                    expected, 1);
    }
}

TEST_F(MapMatchingSimulatorTest, EachStepMovesTheSegmentSpeedTimesTheFactor)
{
    struct Case {
        const char* name;
        int16_t kmh;   // the category's speed
        int32_t kind;
        float factor;
        float metres;
    } cases[] = {
        {"factor 2 at 50 km/h", 50, 0, 2.0f, 27.78f},
        {"factor 0 ignored", 50, 0, 0.0f, 13.89f},
        {"negative factor ignored", 50, 0, -1.0f, 13.89f},
        {"pedestrian path", 50, 1, 1.0f, 1.0f},
        {"pedestrian path, factor 3", 50, 1, 3.0f, 3.0f},
        {"no speed in the table", 0, 0, 1.0f, 1.0f},
        {"speed outside the table", -1, 0, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture at a time: each owns the current routing configuration.
        simulator.reset();
        route.reset();
        net.reset();
        net = std::make_unique<cvnRoadNetworkFixture>();
        net->SetCategorySpeed(kCategory, c.kmh);
        Begin(Road({0, 300, 600}), c.kind);
        simulator->SetSpeedFactor(c.factor);
        cvnMMResult_t m;
        for (int i = 1; i <= 3; ++i) {
            ASSERT_GE(Step(m), 0);
            EXPECT_NEAR(simulator->StepDistance(), c.metres, 0.01f);
            EXPECT_NEAR(simulator->Distance(), c.metres * i, 0.03f);
        }
        EXPECT_GT(m.distanceFromStart, 0);
        EXPECT_TRUE(std::isfinite(simulator->Elapsed()));
        EXPECT_NEAR(simulator->Elapsed(), 3.0f, 1e-4f);
    }
}

TEST_F(MapMatchingSimulatorTest, HaltGivesNoResultsUntilStart)
{
    Begin(Road({0, 300}));
    cvnMMResult_t m;
    ASSERT_GE(Step(m), 0);
    const float distance = simulator->Distance();
    simulator->Halt();
    EXPECT_FALSE(simulator->Ready());
    EXPECT_EQ(Step(m), -1);
    EXPECT_EQ(simulator->Distance(), distance);
    // The same route goes on where it was; another route number starts it again.
    ASSERT_EQ(simulator->Start(&*net, route.get(), 1), 0);
    EXPECT_GT(Step(m), static_cast<int>(distance));
    ASSERT_EQ(simulator->Start(&*net, route.get(), 2), 0);
    EXPECT_EQ(simulator->Distance(), 0.0f);
    EXPECT_EQ(simulator->Start(nullptr, route.get(), 2), -1);
    EXPECT_EQ(simulator->Start(&*net, nullptr, 2), 0);
    EXPECT_FALSE(simulator->Ready());
    EXPECT_EQ(Step(m), -1);
}

TEST_F(MapMatchingSimulatorTest, CrossingIntoTheNextSegmentCarriesItsShapeAndChild)
{
    const std::vector<CRoadSegment> segments = Road({0, 20, 300, 600});
    Begin(segments);
    cvnMMResult_t m;
    ASSERT_GE(Step(m), 0);   // 16.7 m: still on the first segment
    ASSERT_GE(Step(m), 0);   // 33.3 m: over the first one's 22 m
    EXPECT_EQ(simulator->Index(), 1);
    EXPECT_EQ(m.segment.Compare(segments[1]), CRoadSegment::kSameDirection);
    EXPECT_EQ(m.matchedLatitude, -kY0 * 10);
    EXPECT_EQ(m.heading, 90);

    cvnMMCandidateList_t list{};
    ASSERT_EQ(simulator->GetCandidateList(list), 0);
    ASSERT_EQ(list.count, 1);
    const SegTreeElement* a = list.items[0].element;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(a->onRoute, 2);
    EXPECT_EQ(a->life, SegTreeElement::kLive);
    EXPECT_EQ(a->progress, m.distanceFromStart);
    ASSERT_GE(a->shapeCount, 2);
    EXPECT_EQ(a->shape[a->shapeCount - 1].cumulative, a->length);
    ASSERT_NE(a->firstChild, nullptr);
    EXPECT_EQ(a->firstChild, list.paths[0]);
    EXPECT_EQ(a->firstChild->id, 2);
    EXPECT_EQ(a->firstChild->overshoot, 1);
    EXPECT_EQ(a->firstChild->segment.Compare(segments[2]), CRoadSegment::kSameDirection);

    // On the last segment the element has no child and the list no candidate.
    simulator->Jump(-10, 2);
    ASSERT_GE(Step(m), 0);
    ASSERT_EQ(simulator->GetCandidateList(list), 0);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.items[0].element->id, 2);
    EXPECT_EQ(list.items[0].element->firstChild, nullptr);
    EXPECT_EQ(list.paths[0], nullptr);
}

TEST_F(MapMatchingSimulatorTest, ASegmentWithoutLengthIsDrivenOver)
{
    // Points closer than half a metre: the middle segment has no length.
    const std::vector<CRoadSegment> segments = Road({0, 100, 100, 400});
    Begin(segments);
    ASSERT_EQ(route->GetRouteLength(1), 0);
    cvnMMResult_t m;
    for (int i = 0; i < 30 && simulator->Index() < 2; ++i) {
        ASSERT_GE(Step(m), 0);
        EXPECT_EQ(m.matchedLatitude, -kY0 * 10);
        EXPECT_GE(m.matchedLongitude, kX0 * 10);
    }
    EXPECT_EQ(simulator->Index(), 2);
    // Back onto it and over it again by a jump.
    simulator->Jump(route->GetRemainingDistance(0) - route->GetRemainingDistance(2), 0);
    ASSERT_GE(Step(m), 0);
    EXPECT_EQ(m.matchedLatitude, -kY0 * 10);
}

}  // namespace
