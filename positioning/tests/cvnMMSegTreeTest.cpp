#include "cvnMMSegTree.h"

#include "EnginePoolTest.h"
#include "bvErrorLog.h"
#include "cvnGeoFlat.h"
#include "cvnHost.h"
#include "cvnMMParams.h"
#include "cvnRoadNetworkFixture.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class MMSegTreeTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        cvnMM_SetDefaults(params);
        ASSERT_EQ(cvnMMTreeInit(tree, params.NodePoolSize), 0);
    }
    void TearDown() override
    {
        cvnMMTreeFree(tree);
        DeviceRootTest::TearDown();
    }
    SegTreeElement* Make(SegTreeElement* parent, uint32_t record = 1)
    {
        cvnMMNearbyRecord_t nearby;
        nearby.segment.featureId.recordNumber = record;
        nearby.segment.attributes = CRoadSegment::kFilled;
        return cvnMMCreateElement(parent, nearby, params, tree, noMap);
    }
    std::vector<SegTreeElement*> Roots() const
    {
        std::vector<SegTreeElement*> out;
        for (SegTreeElement* r = tree.root; r != nullptr; r = r->nextSibling)
            out.push_back(r);
        return out;
    }
    std::vector<SegTreeElement*> Visited()
    {
        std::vector<SegTreeElement*> out;
        PutStack(
            tree, [](SegTreeElement& e, void* c) { static_cast<std::vector<SegTreeElement*>*>(c)->push_back(&e); },
            &out);
        return out;
    }

    cvnMMParams_t params{};
    cvnMMSegTree_t tree;
    CMapDbClient noMap{nullptr};
};

TEST_F(MMSegTreeTest, TheElementPastThePoolFailsWithoutHarm)
{
    ASSERT_EQ(params.NodePoolSize, 50);
    SegTreeElement* root = Make(nullptr);
    ASSERT_NE(root, nullptr);
    for (int i = 1; i < 50; ++i)
        ASSERT_NE(Make(i % 2 == 0 ? root : nullptr, uint32_t(i + 1)), nullptr) << i;
    EXPECT_EQ(tree.live, 50);
    const std::vector<SegTreeElement*> before = Visited();
    EXPECT_EQ(Make(root, 99), nullptr);
    EXPECT_EQ(tree.live, 50);
    EXPECT_EQ(Visited(), before);
    EXPECT_EQ(before.size(), 50u);
}

TEST_F(MMSegTreeTest, TraversalIsDepthFirstFirstChildFirst)
{
    SegTreeElement* a = Make(nullptr);
    SegTreeElement* b = Make(nullptr);
    SegTreeElement* a1 = Make(a);
    SegTreeElement* a2 = Make(a);
    SegTreeElement* a11 = Make(a1);
    SegTreeElement* b1 = Make(b);
    EXPECT_EQ(Visited(), (std::vector<SegTreeElement*>{a, a1, a11, a2, b, b1}));
    EXPECT_EQ(a1->parent, a);
    EXPECT_EQ(a1->nextSibling, a2);
}

TEST_F(MMSegTreeTest, RemovingARootWithTwoChildrenAndASibling)
{
    SegTreeElement* r = Make(nullptr);
    SegTreeElement* s = Make(nullptr);
    SegTreeElement* c1 = Make(r);
    SegTreeElement* c2 = Make(r);
    cvnMMRemoveElement(r, &tree.root);
    --tree.live;
    EXPECT_EQ(Roots(), (std::vector<SegTreeElement*>{s, c1, c2}));
    EXPECT_EQ(c1->parent, nullptr);
    EXPECT_EQ(c2->parent, nullptr);
    EXPECT_EQ(r->id, -1);
    EXPECT_EQ(r->firstChild, nullptr);

    // A root without siblings hands the lead to its first child.
    cvnMMPruneTree(tree, true);
    SegTreeElement* lone = Make(nullptr);
    SegTreeElement* k1 = Make(lone);
    SegTreeElement* k2 = Make(lone);
    cvnMMRemoveElement(lone, &tree.root);
    EXPECT_EQ(Roots(), (std::vector<SegTreeElement*>{k1, k2}));
    // A middle child: its predecessor links past it, its children become roots.
    cvnMMPruneTree(tree, true);
    SegTreeElement* p = Make(nullptr);
    SegTreeElement* x = Make(p);
    SegTreeElement* y = Make(p);
    SegTreeElement* z = Make(p);
    SegTreeElement* y1 = Make(y);
    cvnMMRemoveElement(y, &tree.root);
    EXPECT_EQ(x->nextSibling, z);
    EXPECT_EQ(Roots(), (std::vector<SegTreeElement*>{p, y1}));
    // The last element leaves an empty tree.
    cvnMMPruneTree(tree, true);
    SegTreeElement* only = Make(nullptr);
    cvnMMRemoveElement(only, &tree.root);
    EXPECT_EQ(tree.root, nullptr);
}

TEST_F(MMSegTreeTest, PruningKeepsOnlyKeptElementsAndTheirLinks)
{
    SegTreeElement* r = Make(nullptr);
    SegTreeElement* c1 = Make(r);
    SegTreeElement* c2 = Make(r);
    Make(c2);
    Make(nullptr);
    // Nothing kept: the tree empties.
    cvnMMPruneTree(tree, false);
    EXPECT_EQ(tree.root, nullptr);
    EXPECT_EQ(tree.live, 0);
    EXPECT_TRUE(Visited().empty());

    r = Make(nullptr);
    c1 = Make(r);
    c2 = Make(r);
    SegTreeElement* g = Make(c1);
    Make(nullptr);
    r->life = c1->life = g->life = SegTreeElement::kKept;
    cvnMMPruneTree(tree, false);
    EXPECT_EQ(tree.live, 3);
    EXPECT_EQ(tree.root, r);
    EXPECT_EQ(r->nextSibling, nullptr);
    EXPECT_EQ(c1->nextSibling, nullptr);   // c2 is gone
    EXPECT_EQ(c2->id, -1);
    EXPECT_EQ(Visited(), (std::vector<SegTreeElement*>{r, c1, g}));
    for (SegTreeElement* e : {r, c1, g})
        EXPECT_EQ(e->life, SegTreeElement::kLive);
}

TEST_F(MMSegTreeTest, IdsWrapFrom32767ToZero)
{
    tree.nextId = 32766;
    EXPECT_EQ(Make(nullptr)->id, 32766);
    EXPECT_EQ(Make(nullptr)->id, 32767);
    EXPECT_EQ(Make(nullptr)->id, 0);
    EXPECT_EQ(Make(nullptr)->id, 1);
}

TEST_F(MMSegTreeTest, AFullStackLogsAndSkipsTheElement)
{
    std::filesystem::create_directories(Host("log"));
    ASSERT_EQ(bvErrorLog_Init("\\log\\", 0), 0);
    std::vector<std::string> lines;
    cvnHost::SetDebugSink([&](std::u16string_view text) { lines.push_back(cvnHost::ToUtf8(text)); });
    SegTreeElement* r = Make(nullptr);
    std::vector<SegTreeElement*> children;
    for (int i = 0; i < 4; ++i)
        children.push_back(Make(r));
    // Stacks of three: the fourth child finds the stack full.
    tree.capacity = 3;
    const std::vector<SegTreeElement*> visited = Visited();
    tree.capacity = 50;
    cvnHost::SetDebugSink(nullptr);
    bvErrorLog_ResetForTest();
    EXPECT_EQ(visited, (std::vector<SegTreeElement*>{r, children[0], children[1], children[2]}));
    int logged = 0;
    for (const std::string& line : lines)
        logged += line.find("PutStack: Failed to add element 3 to SegTree Stack") != std::string::npos ? 1 : 0;
    EXPECT_EQ(logged, 1);
}

class MMSegTreeShapeTest : public cvnMapTesting::EnginePoolTest {};

TEST_F(MMSegTreeShapeTest, CreationFillsTheShapeTableAndTheTurnAngle)
{
    cvnPositioningTesting::cvnRoadNetworkFixture net;
    ASSERT_TRUE(net.Ready());
    const uint32_t road = net.AddRoad({{0, 0}, {1000, 0}, {1000, 1000}});
    cvnMMParams_t params{};
    cvnMM_SetDefaults(params);
    cvnMMSegTree_t tree;
    ASSERT_EQ(cvnMMTreeInit(tree, params.NodePoolSize), 0);

    // A three-point shape given by the nearby record, projected on its first leg.
    cvnMMNearbyRecord_t nearby;
    nearby.segment = net.Segment(road, 0);
    const GeoMapPoint pts[3] = {{0, 0}, {1000, 0}, {1000, 1000}};
    nearby.shape.shape.points = new GeoMapPoint[3]{pts[0], pts[1], pts[2]};
    nearby.shape.shape.count = nearby.shape.shape.capacity = 3;
    nearby.shape.index = 0;
    nearby.projected = {400, 0};
    nearby.heading = 90;
    SegTreeElement* e = cvnMMCreateElement(nullptr, nearby, params, tree, net.Client());
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->shapeCount, 3u);
    const int32_t leg0 = cvnMapDistance(net.Client(), pts[0], pts[1]);
    const int32_t leg1 = cvnMapDistance(net.Client(), pts[1], pts[2]);
    EXPECT_EQ(e->shape[0].cumulative, 0);
    EXPECT_EQ(e->shape[1].cumulative, leg0);
    EXPECT_EQ(e->shape[2].cumulative, leg0 + leg1);
    EXPECT_EQ(e->length, leg0 + leg1);
    EXPECT_EQ(e->shape[0].toEnd, leg0 + leg1);
    EXPECT_EQ(e->shape[2].toEnd, 0);
    const int16_t b0 = cvnMapBearing(net.Client(), pts[0], pts[1]);
    const int16_t b1 = cvnMapBearing(net.Client(), pts[1], pts[2]);
    EXPECT_EQ(e->shape[0].bearing, b0);
    EXPECT_EQ(e->shape[1].bearing, b1);
    EXPECT_EQ(e->shape[2].bearing, b1);   // the last repeats the one before
    EXPECT_EQ(e->shape[0].reverseBearing, (b0 + 180) % 360);
    EXPECT_EQ(e->shape[2].reverseBearing, (b1 + 180) % 360);
    EXPECT_EQ(e->firstLegBearing, b0);
    EXPECT_EQ(e->lastLegBearing, b1);
    EXPECT_EQ(e->progress, cvnMapDistance(net.Client(), {400, 0}, pts[0]));
    EXPECT_EQ(e->legHeading, 90);
    EXPECT_EQ(e->turnAngle, 0);   // a root
    EXPECT_EQ(e->life, SegTreeElement::kLive);

    // A child turning off the parent's last leg.
    e->deadReckoningCount = 2;
    e->inheritedCount = 3;
    e->historyScore = 77;
    cvnMMNearbyRecord_t next;
    next.segment = net.Segment(road, 1);
    next.shape.shape.points = new GeoMapPoint[2]{pts[2], {0, 1000}};
    next.shape.shape.count = next.shape.shape.capacity = 2;
    SegTreeElement* c = cvnMMCreateElement(e, next, params, tree, net.Client());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->turnAngle, cvnAngleDiff(b1, cvnMapBearing(net.Client(), pts[2], {0, 1000})));
    EXPECT_NE(c->turnAngle, 0);
    EXPECT_EQ(c->historyScore, 77);
    EXPECT_EQ(c->inheritedCount, 5);
    EXPECT_EQ(c->progress, 0);   // no projection
    EXPECT_EQ(tree.live, 2);

    // A failed projection (x at the largest value) gives no progress.
    nearby.projected = {INT32_MAX, 0};
    SegTreeElement* f = cvnMMCreateElement(nullptr, nearby, params, tree, net.Client());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->progress, 0);
    cvnMMTreeFree(tree);
}

}  // namespace
