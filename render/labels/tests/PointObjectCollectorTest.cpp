// The point-object collector over a real cluster index.
#include "GroundProjection.h"
#include "PointObjectCollector.h"

#include <gtest/gtest.h>

namespace {

struct Symbol : ClusterSymbol {
    uint32_t Importance() const override { return 10; }
    void GetSize(int32_t* w, int32_t* h) const override { *w = *h = 8; }
};

struct CountingDrawer : SymbolGroupDrawer {
    void DrawGroups(SymbolClusterIndex::Items& items, void* target) override
    {
        ++calls;
        groups += static_cast<int32_t>(items.size());
        lastTarget = target;
    }
    int32_t calls = 0, groups = 0;
    void* lastTarget = nullptr;
};

TEST(PointObjectCollector, TiltedPointsAtTheHorizonAreDropped)
{
    SymbolClusterIndex index;
    index.SetMaxRefs(0);
    PointObjectCollector collector(nullptr, &index);
    EXPECT_EQ(index.MaxRefs(), 4);
    index.SetMaxRefs(0);  // every symbol its own item, to count them
    PerspectiveProjection flat;
    flat.Setup(0, 0, 240, 320, 0.0f, 0, 0, 100);  // no tilt: the identity, horizon at row 100
    ASSERT_EQ(flat.HorizonRow(), 100);
    Symbol s;
    EXPECT_EQ(collector.AddAtMap(flat, 50, 100, &s), 0);  // exactly on the horizon row
    EXPECT_EQ(collector.AddAtMap(flat, 50, 20, &s), 0);
    EXPECT_EQ(collector.AddAtMap(flat, 50, 101, &s), 1);  // one row below
    ASSERT_EQ(index.GetItems().size(), 1u);
    EXPECT_EQ(index.GetItems().front().y, 101);
    EXPECT_EQ(index.GetItems().front().byGeo, 0);
}

TEST(PointObjectCollector, FramesAndDrawing)
{
    SymbolClusterIndex index;
    PointObjectCollector collector(nullptr, &index);
    CountingDrawer drawer;
    int target = 0;
    collector.DrawCollected(drawer, &target);
    EXPECT_EQ(drawer.calls, 0);  // nothing collected: the group drawing is not called

    Symbol s;
    const GeoBox box{-10, 0, -20, 10};
    collector.AddAtScreen(10, 10, &s, ClusterGeoPoint{5, 15}, box);
    collector.AddAtScreen(200, 200, &s, ClusterGeoPoint{8, 12}, box);
    collector.Finish();  // both lie in the box: kept for the next frame
    collector.DrawCollected(drawer, &target);
    EXPECT_EQ(drawer.calls, 1);
    EXPECT_EQ(drawer.groups, 2);
    EXPECT_EQ(drawer.lastTarget, &target);

    collector.Reset();
    collector.DrawCollected(drawer, &target);
    EXPECT_EQ(drawer.calls, 1);
}

}  // namespace
