#include "cvnMMEvaluation.h"

#include "EnginePoolTest.h"
#include "cvnMMSegMatchedPositions.h"
#include "cvnRoadNetworkFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using cvnPositioningTesting::cvnRoadNetworkFixture;

TEST(MMScore, ScoresAndTheNormalTable)
{
    struct Case {
        int kind;
        int32_t value;
        uint32_t turn;
        bool lenient;
        int expected;
    } const cases[] = {
        {kMMScoreHeading, 44, 0, false, 51},    // table entry 293 is 498
        {kMMScoreHeading, 45, 0, false, 66},    // 3 deviations: 111 - 45
        {kMMScoreHeading, 100, 0, false, 18},   // 6 x (360 / 100)
        {kMMScoreHeading, 180, 0, false, 12},
        {kMMScoreHeading, 44, 2, false, 58},    // a confirmed turn doubles the deviation
        {kMMScoreHeading, 44, 0, true, 79},     // lenient: divided by 75
        {kMMScoreHistory, 30, 0, false, 53},
        {kMMScoreDistance, 0, 0, false, 100},
        {kMMScoreDistance, 45, 0, false, 48},   // from 3 deviations on: 6 x (360 / distance)
        {kMMScoreDistance, 90, 0, false, 24},
        {kMMScoreDistance, 2000, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cvnMMScore(c.kind, c.value, 15, c.turn, c.lenient), c.expected) << c.kind << " " << c.value;
    // A deviation of 0 (a table loaded with zeros) divides by 1.
    EXPECT_EQ(cvnMMScore(kMMScoreDistance, 0, 0, 0, false), 100);
    for (int i = 0; i < 300; ++i) {
        const double rounded = std::round(0.5 * std::erf(i / 100.0 / std::sqrt(2.0)) * 10000.0) / 10000.0;
        EXPECT_EQ(cvnMMNormalTable[i], static_cast<int>(rounded * 1000.0)) << i;
    }
}

TEST(MMThreshold, AdapterPhases)
{
    cvnMMThresholdState_t adapter;
    cvnMMMotion_t motion;
    motion.quality = 90;
    motion.stepDistance = 100;
    uint8_t accept = 0;
    std::vector<int> seen;
    for (int i = 0; i < 15; ++i) {
        cvnMMAdaptThreshold(accept, adapter, kMMStateSearching, motion);
        seen.push_back(accept);
    }
    // Phase 0 for four calls, phase 1 until 200 m are passed, then phase 2 lowering by one
    // after every sixth call.
    EXPECT_EQ(seen, (std::vector<int>{75, 75, 75, 75, 80, 80, 80, 80, 80, 80, 80, 80, 80, 79, 79}));
    motion.quality = 60;
    cvnMMAdaptThreshold(accept, adapter, kMMStateMatched, motion);
    EXPECT_EQ(accept, 55);
    cvnMMAdaptThreshold(accept, adapter, kMMStateLost, motion);
    EXPECT_EQ(accept, 65);
    EXPECT_EQ(adapter.phase, 1);
}

class MMEvaluationTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        net = std::make_unique<cvnRoadNetworkFixture>();
        ASSERT_TRUE(net->Ready());
        cvnMM_SetDefaults(params);
        ASSERT_EQ(cvnMMTreeInit(tree, params.NodePoolSize), 0);
        motion.point = {500, 0};
        motion.heading = 90;
        motion.speed = 10;
        motion.stepDistance = 10;
        motion.quality = 70;
    }
    void TearDown() override
    {
        cvnMMTreeFree(tree);
        net.reset();
        EnginePoolTest::TearDown();
    }
    // An element at the position, heading with the motion unless told.
    SegTreeElement* Add(int16_t heading = 90, int32_t length = 300, int32_t progress = 100)
    {
        cvnMMNearbyRecord_t record;
        record.segment.attributes = CRoadSegment::kFilled;
        SegTreeElement* e = cvnMMCreateElement(nullptr, record, params, tree, net->Client());
        if (e != nullptr) {
            e->length = length;
            e->progress = progress;
            e->currentPoint = motion.point;
            e->currentHeading = heading;
            e->legHeading = heading;
        }
        return e;
    }
    SegTreeElement* Evaluate(int32_t state)
    {
        return cvnMMEvaluate(motion, params, tree, state, route, turn, eval, net->Client());
    }

    std::unique_ptr<cvnRoadNetworkFixture> net;
    cvnMMParams_t params{};
    cvnMMSegTree_t tree;
    cvnMMMotion_t motion;
    cvnMMRoute_t route;
    cvnMMTurnDetector_t turn;
    cvnMMEvalState_t eval;
};

TEST_F(MMEvaluationTest, TheCandidateAlongTheMotionWinsOnlyAboveTheThreshold)
{
    const uint32_t road = net->AddRoad({{0, 0}, {1000, 0}});
    cvnMMGrowState_t grow;
    ASSERT_EQ(cvnMMGrowTree(kMMStateSearching, motion, params, tree, grow, net->Client()), 0);
    SegTreeElement* best = Evaluate(kMMStateSearching);
    ASSERT_NE(best, nullptr);
    EXPECT_TRUE(cvnIsSameSegment(best->segment, net->Segment(road, 0)));
    EXPECT_EQ(best->distanceScore, 100);
    EXPECT_EQ(best->headingScore, 100);
    EXPECT_GT(best->figurePercent, params.AcceptFomPercent);
    EXPECT_EQ(tree.sort.paths[0], best);

    // Nothing above the acceptance threshold: no match although the candidates live.
    params.AcceptFomPercent = 100;
    EXPECT_EQ(Evaluate(kMMStateSearching), nullptr);
    EXPECT_GT(tree.live, 0);
    EXPECT_NE(tree.sort.paths[0], nullptr);
}

TEST_F(MMEvaluationTest, OvershootOnAZeroLengthSegmentIsPenalisedWithoutDividingByZero)
{
    SegTreeElement* e = Add(90, 0, 10);
    ASSERT_NE(e, nullptr);
    eval.previousState = kMMStateMatched;
    EXPECT_EQ(Evaluate(kMMStateSearching), nullptr);
    EXPECT_EQ(e->overshoot, 1);
    ASSERT_EQ(tree.sort.count, 1);
    EXPECT_EQ(tree.sort.items[0].fom, 0);
    EXPECT_EQ(e->figurePercent, 0);
}

TEST_F(MMEvaluationTest, DuplicatesFacingAwayAreKilledEarlierFirst)
{
    eval.previousState = kMMStateMatched;
    SegTreeElement* first = Add(270);
    SegTreeElement* second = Add(270);
    ASSERT_NE(second, nullptr);
    Evaluate(kMMStateSearching);
    EXPECT_EQ(first->life, SegTreeElement::kDead);   // equal figures: the earlier is examined first
    EXPECT_NE(second->life, SegTreeElement::kDead);
}

TEST_F(MMEvaluationTest, MoreThanThirtyLiveElementsInTheMatchedStateAreSnapped)
{
    for (int i = 0; i < 31; ++i)
        ASSERT_NE(Add(90, 300, 100 + i), nullptr);
    SegTreeElement* best = Evaluate(kMMStateMatched);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(tree.live, 1);
    EXPECT_EQ(tree.root, best);
    EXPECT_EQ(tree.sort.count, 1);
    EXPECT_TRUE(cvnIsSamePoint(best->deadReckonedPoint, best->currentPoint));
    // Thirty are not enough on their own.
    cvnMMPruneTree(tree, true);
    for (int i = 0; i < 30; ++i)
        ASSERT_NE(Add(90, 300, 10), nullptr);
    Evaluate(kMMStateMatched);
    EXPECT_EQ(tree.live, 30);
}

}  // namespace
