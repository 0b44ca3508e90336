#include "cvnMMSegMatchedPositions.h"

#include "EnginePoolTest.h"
#include "cvnGeoFlat.h"
#include "cvnHost.h"
#include "cvnRoadNetworkFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using cvnPositioningTesting::cvnRoadNetworkFixture;

class MMGrowthTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        cvnHost::SetDebugSink([this](std::u16string_view text) { debug += cvnHost::ToUtf8(text); });
        net = std::make_unique<cvnRoadNetworkFixture>();
        ASSERT_TRUE(net->Ready());
        cvnMM_SetDefaults(params);
        ASSERT_EQ(cvnMMTreeInit(tree, params.NodePoolSize), 0);
    }
    void TearDown() override
    {
        cvnMMTreeFree(tree);
        net.reset();
        cvnHost::SetDebugSink(nullptr);
        EnginePoolTest::TearDown();
    }
    cvnMMMotion_t Motion(GeoMapPoint at, int16_t heading, int16_t speed, int16_t step, uint32_t mode = MM_Vehicle)
    {
        cvnMMMotion_t m;
        m.point = at;
        m.heading = heading;
        m.speed = speed;
        m.stepDistance = step;
        m.mode = mode;
        return m;
    }
    std::vector<SegTreeElement*> Live() const
    {
        std::vector<SegTreeElement*> out;
        for (int16_t i = 0; i < tree.capacity; ++i) {
            if (tree.pool[i].id != -1 && tree.pool[i].life != SegTreeElement::kDead)
                out.push_back(&tree.pool[i]);
        }
        return out;
    }
    // Live elements on distinct directed segments.
    size_t Distinct() const
    {
        std::vector<SegTreeElement*> seen;
        for (SegTreeElement* e : Live()) {
            bool known = false;
            for (SegTreeElement* s : seen)
                known = known || (cvnIsSameSegment(s->segment, e->segment) && cvnIsSamePoint(s->endPoint, e->endPoint));
            if (!known)
                seen.push_back(e);
        }
        return seen.size();
    }
    SegTreeElement* On(const CRoadSegment& segment) const
    {
        for (SegTreeElement* e : Live()) {
            if (cvnIsSameSegment(e->segment, segment) && cvnIsSamePoint(e->endPoint, EndOf(segment)))
                return e;
        }
        return nullptr;
    }
    static GeoMapPoint EndOf(const CRoadSegment& s)
    {
        return {CRoadSegment::Coordinate(s.endBx), CRoadSegment::Coordinate(s.endBy)};
    }
    int32_t Metres(GeoMapPoint a, GeoMapPoint b) { return cvnMapDistance(net->Client(), a, b); }

    std::unique_ptr<cvnRoadNetworkFixture> net;
    cvnMMParams_t params{};
    cvnMMSegTree_t tree;
    cvnMMGrowState_t grow;
    std::string debug;
};

TEST_F(MMGrowthTest, RebuildOrientsRootsByTheOneWayCodeAndTheHeading)
{
    const uint32_t east = net->AddRoad({{0, 0}, {1000, 0}});
    net->AddRoad({{350, -500}, {350, 500}});   // crossing: in the box, but 90 degrees off
    cvnRoadNetworkFixture::Road against;
    against.points = {{0, 40}, {1000, 40}};
    against.oneWayAgainst = true;   // drivable westwards only
    const uint32_t oneWay = net->AddRoad(against);

    // Eastwards at 10 m/s from the searching state: roots on both east-west roads' segments
    // where the mode allows it.
    ASSERT_EQ(cvnMMGrowTree(kMMStateSearching, Motion({300, 5}, 90, 10, 10), params, tree, grow, net->Client()), 0);
    // The fixture answers the detailed and the approximated pass alike: each segment twice.
    EXPECT_EQ(tree.nearby.Count(), 6);
    ASSERT_EQ(Distinct(), 1u);   // the one-way road is driven against its code
    SegTreeElement* root = On(net->Segment(east, 0));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->projectedRoot, 1);
    EXPECT_EQ(root->updates, 1);
    EXPECT_EQ(root->currentPoint.x, 300);
    EXPECT_EQ(root->currentPoint.y, 0);
    EXPECT_NEAR(root->progress, Metres({0, 0}, {300, 0}), 1);

    // Westwards: the same road turned round, and the one-way road the right way.
    ASSERT_EQ(cvnMMGrowTree(kMMStateLost, Motion({300, 20}, 270, 10, 60), params, tree, grow, net->Client()), 0);
    ASSERT_EQ(Distinct(), 2u);
    SegTreeElement* back = On(net->Segment(east, 0).Reversed());
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->progress, Metres({300, 0}, {1000, 0}), 1);
    EXPECT_NEAR(back->legHeading, 270, 1);
    ASSERT_NE(back->shape, nullptr);   // the shape runs the way the element does
    EXPECT_EQ(back->shape[0].point.x, 1000);
    EXPECT_NE(On(net->Segment(oneWay, 0).Reversed()), nullptr);

    // At walking pace in mode 1 nothing is rebuilt; in mode 2 the one-way code is not read.
    cvnMMPruneTree(tree, true);
    grow.searchDistance = params.DistBetweenSegSearch;
    ASSERT_EQ(cvnMMGrowTree(kMMStateLost, Motion({300, 20}, 90, 3, 3), params, tree, grow, net->Client()), 0);
    EXPECT_TRUE(Live().empty());
    ASSERT_EQ(cvnMMGrowTree(kMMStateLost, Motion({300, 20}, 90, 1, 1, MM_Pedestrian), params, tree, grow,
                            net->Client()),
              0);
    EXPECT_EQ(Distinct(), 2u);
    EXPECT_NE(On(net->Segment(oneWay, 0)), nullptr);
}

TEST_F(MMGrowthTest, OrientationTable)
{
    struct Case {
        uint32_t code;
        bool byHeading;
        int16_t projected;
        int16_t motion;
        int keep;
        int16_t heading;
    } const cases[] = {
        {CRoadSegment::kBothWays, false, 90, 170, 1, 90},    // 80 degrees: kept
        {CRoadSegment::kBothWays, false, 90, 180, 0, 270},   // 90: turned round
        {CRoadSegment::kOneWayAToB, false, 90, 270, 1, 90},  // the code decides in mode 1
        {CRoadSegment::kOneWayBToA, false, 90, 90, 0, 270},
        {CRoadSegment::kClosed, false, 200, 200, 0, 20},
        {CRoadSegment::kOneWayBToA, true, 90, 90, 1, 90},    // other modes: the heading
        {CRoadSegment::kOneWayAToB, true, 10, 200, 0, 190},
    };
    for (const Case& c : cases) {
        cvnMMNearbyRecord_t record;
        record.segment.attributes = CRoadSegment::kFilled | c.code << 3;
        int16_t heading = c.projected;
        EXPECT_EQ(cvnMMOrientSegment(c.motion, record, heading, c.byHeading), c.keep) << c.code << " " << c.motion;
        EXPECT_EQ(heading, c.heading) << c.code << " " << c.motion;
    }
}

TEST_F(MMGrowthTest, PointAlongAndCurvinessSurviveZeroLengths)
{
    // Shape with a repeated point: the zero-length leg is stepped over, never divided by.
    cvnMMShapeEntry_t shape[4] = {};
    const GeoMapPoint pts[4] = {{0, 0}, {100, 0}, {100, 0}, {100, 100}};
    const int32_t cumulative[4] = {0, 100, 100, 200};
    for (int i = 0; i < 4; ++i) {
        shape[i].point = pts[i];
        shape[i].cumulative = cumulative[i];
        shape[i].bearing = static_cast<int16_t>(i < 2 ? 90 : 0);
    }
    SegTreeElement e{};
    e.shape = shape;
    e.shapeCount = 4;
    e.length = 200;
    struct Case {
        int32_t progress;
        GeoMapPoint point;
        int16_t leg;
        int16_t heading;
    } const cases[] = {
        {0, {0, 0}, 0, 90}, {50, {50, 0}, 0, 90}, {100, {100, 0}, 2, 0}, {150, {100, 50}, 2, 0}, {260, {100, 160}, 2, 0},
    };
    for (const Case& c : cases) {
        e.legIndex = 0;
        e.progress = c.progress;
        GeoMapPoint out{-1, -1};
        cvnMMPointAlong(e, out);
        EXPECT_EQ(out.x, c.point.x) << c.progress;
        EXPECT_EQ(out.y, c.point.y) << c.progress;
        EXPECT_EQ(e.legIndex, c.leg) << c.progress;
        EXPECT_EQ(e.legHeading, c.heading) << c.progress;
    }
    // A two-point shape of one point twice (a segment that rounds to 0 m).
    shape[1] = shape[0];
    e.shapeCount = 2;
    e.legIndex = 0;
    e.progress = 0;
    GeoMapPoint out{-1, -1};
    cvnMMPointAlong(e, out);
    EXPECT_EQ(out.x, 0);
    e.shape = nullptr;

    struct Curvy {
        uint32_t points;
        int32_t length;
        uint8_t curvy;
        int16_t curviness;
    } const curves[] = {
        {5, 10, 0, 0}, {6, 500, 1, 20}, {9, 1000, 1, 24}, {13, 1000, 1, 55}, {13, 100, 1, 100},
        {6, 0, 1, 100},   // length 0: divided by 1
    };
    for (const Curvy& c : curves) {
        SegTreeElement f{};
        f.length = c.length;
        cvnMMCurviness(f, params, c.points);
        EXPECT_EQ(f.curvy, c.curvy) << c.points << " " << c.length;
        EXPECT_EQ(f.curviness, c.curviness) << c.points << " " << c.length;
    }
}

TEST_F(MMGrowthTest, OvershootCarriesOverAShortSuccessorAndDeadReckoningFollows)
{
    const uint32_t first = net->AddRoad({{0, 0}, {100, 0}});
    const uint32_t stub = net->AddRoad({{100, 0}, {105, 0}});
    const uint32_t last = net->AddRoad({{105, 0}, {400, 0}});
    params.SegSearchDist = 30;   // the first road alone
    ASSERT_EQ(cvnMMGrowTree(kMMStateSearching, Motion({50, 2}, 90, 20, 20), params, tree, grow, net->Client()), 0);
    SegTreeElement* root = On(net->Segment(first, 0));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(Distinct(), 1u);
    const int32_t before = root->progress;

    // 70 m on: past the end of the first road and of the 5-unit stub.
    const cvnMMMotion_t motion = Motion({112, 0}, 90, 20, 70);
    cvnMMAdvanceCandidate(*root, params, tree, motion, net->Client());
    EXPECT_EQ(root->progress, before + 70);
    EXPECT_EQ(root->expanded, 1);
    EXPECT_EQ(root->updates, 2);
    EXPECT_TRUE(cvnIsSamePoint(root->currentPoint, {100, 0}));
    const int32_t overshoot = root->progress - root->length;
    SegTreeElement* short1 = On(net->Segment(stub, 0));
    ASSERT_NE(short1, nullptr);
    EXPECT_EQ(short1->parent, root);
    EXPECT_EQ(short1->progress, overshoot);
    EXPECT_EQ(short1->expanded, 1);
    EXPECT_LT(short1->length, overshoot);
    SegTreeElement* beyond = On(net->Segment(last, 0));
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(beyond->parent, short1);
    EXPECT_EQ(beyond->progress, overshoot - short1->length);
    EXPECT_EQ(beyond->updates, 1);
    EXPECT_NEAR(beyond->currentPoint.x, 105 + beyond->progress * 100 / Metres({0, 0}, {100, 0}), 1);
    EXPECT_EQ(beyond->legHeading, 90);
    EXPECT_TRUE(debug.empty()) << debug;

    // Dead reckoning: a candidate with one update starts its track at its point; the next step
    // moves it by the step distance along the motion heading.
    cvnMMDeadReckon(tree, motion, net->Client());
    EXPECT_TRUE(cvnIsSamePoint(beyond->deadReckonedPoint, beyond->currentPoint));
    EXPECT_EQ(beyond->deadReckoningCount, 1);
    beyond->updates = 2;
    cvnMMDeadReckon(tree, Motion({120, 0}, 0, 10, 10), net->Client());
    EXPECT_EQ(beyond->deadReckoningCount, 2);
    EXPECT_EQ(beyond->deadReckonedHeading, 0);
    EXPECT_NEAR(Metres(beyond->currentPoint, beyond->deadReckonedPoint), 10, 1);
    EXPECT_NEAR(cvnMapBearing(net->Client(), beyond->currentPoint, beyond->deadReckonedPoint), 0, 1);
}

TEST_F(MMGrowthTest, ANearlyReachedSuccessorJumpsToItsStartWhenTheHeadingTurnsToIt)
{
    struct Case {
        int32_t progress;
        int16_t heading;
        int32_t expected;
    } const cases[] = {
        {-25, 70, 0},     // then 15 m before it, heading within 30 of its first leg
        {-35, 70, -25},   // beyond 20 m
        {-15, 60, -5},    // 30 degrees off: a third of the turn angle is not enough
    };
    for (const Case& c : cases) {
        cvnMMNearbyRecord_t record;
        record.segment = CRoadSegment{};
        record.segment.attributes = CRoadSegment::kFilled;
        SegTreeElement* e = cvnMMCreateElement(nullptr, record, params, tree, net->Client());
        ASSERT_NE(e, nullptr);
        e->length = 200;
        e->firstLegBearing = 90;
        e->lastLegBearing = 90;
        e->turnAngle = 90;
        e->progress = c.progress;
        cvnMMAdvanceCandidate(*e, params, tree, Motion({0, 0}, c.heading, 10, 10), net->Client());
        EXPECT_EQ(e->progress, c.expected) << c.progress << " " << c.heading;
        cvnMMPruneTree(tree, true);
    }
}

TEST_F(MMGrowthTest, AFullPoolStopsExpansionWithTheMessageAndLeavesItUnexpanded)
{
    const uint32_t a = net->AddRoad({{0, 0}, {100, 0}});
    net->AddRoad({{100, 0}, {100, 300}});
    ASSERT_EQ(cvnMMGrowTree(kMMStateSearching, Motion({50, 0}, 90, 10, 10), params, tree, grow, net->Client()), 0);
    SegTreeElement* root = On(net->Segment(a, 0));
    ASSERT_NE(root, nullptr);
    cvnMMNearbyRecord_t filler;
    filler.segment.attributes = CRoadSegment::kFilled;
    while (cvnMMCreateElement(nullptr, filler, params, tree, net->Client()) != nullptr) {
    }
    ASSERT_EQ(tree.live, 50);
    cvnMMAdvanceCandidate(*root, params, tree, Motion({98, 0}, 90, 10, 50), net->Client());
    EXPECT_EQ(root->expanded, 0);
    EXPECT_NE(debug.find("cvnMM_SegMatchedPositions Ln:692\r\n--><<<ERROR>>> Error Adding to SegNetTree\r\n\n"),
              std::string::npos)
        << debug;
    // Room again: the next step expands it.
    cvnMMRemoveElement(&tree.pool[tree.capacity - 1], &tree.root);
    --tree.live;
    cvnMMRemoveElement(&tree.pool[tree.capacity - 2], &tree.root);
    --tree.live;
    cvnMMAdvanceCandidate(*root, params, tree, Motion({99, 0}, 90, 10, 1), net->Client());
    EXPECT_EQ(root->expanded, 1);
    EXPECT_NE(root->firstChild, nullptr);
}

TEST_F(MMGrowthTest, MatchedStateAdvancesThePathsAndOddStatesAreReported)
{
    const uint32_t a = net->AddRoad({{0, 0}, {1000, 0}});
    ASSERT_EQ(cvnMMGrowTree(kMMStateSearching, Motion({100, 0}, 90, 10, 10), params, tree, grow, net->Client()), 0);
    SegTreeElement* root = On(net->Segment(a, 0));
    ASSERT_NE(root, nullptr);
    const int32_t before = root->progress;
    tree.sort.paths[0] = root;
    tree.sort.count = 1;
    grow.searchDistance = params.DistBetweenSegSearch - 5;
    ASSERT_EQ(cvnMMGrowTree(kMMStateMatched, Motion({110, 0}, 90, 10, 10), params, tree, grow, net->Client()), 0);
    EXPECT_EQ(root->progress, before + 10);
    EXPECT_EQ(tree.nearby.Count(), 0);   // freed once the search distance is reached

    EXPECT_EQ(cvnMMGrowTree(7, Motion({110, 0}, 90, 10, 10), params, tree, grow, net->Client()), 0);
    EXPECT_EQ(root->progress, before + 10);
    EXPECT_NE(debug.find("Ln:302\r\n--><<<ERROR>>> Invalid State"), std::string::npos) << debug;

    cvnMMSegTree_t none;
    EXPECT_EQ(cvnMMGrowTree(kMMStateMatched, Motion({110, 0}, 90, 10, 10), params, none, grow, net->Client()), -1);
    EXPECT_NE(debug.find("Possible path mem not allocated, or got screwed up"), std::string::npos);
}

}  // namespace
