#include "MapViewDrawer.h"

#include "CFeatureHandle.h"
#include "CViewTransform.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(MapViewDrawerCreation, StartsWithEveryFlagSetAndNoTarget)
{
    const auto* list = reinterpret_cast<const CMapList*>(0x1000);
    MapViewDrawer drawer(list);
    EXPECT_EQ(drawer.MapList(), list);
    for (uint8_t flag : drawer.displayFlags)
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(drawer.labelsFlag, 1);
    EXPECT_EQ(drawer.backgroundFlag, 1);
    EXPECT_EQ(drawer.queryMode, 1);
    EXPECT_EQ(drawer.rasterMode, 0);
    EXPECT_EQ(drawer.fullRedraw, 0);
    EXPECT_EQ(drawer.hook, nullptr);
    EXPECT_EQ(drawer.currentBucket, 0);
    EXPECT_EQ(drawer.lineOption + drawer.topographyAfterBase + drawer.smallFeature, 0);
    EXPECT_EQ(drawer.smallFeatureSize, 5);
    EXPECT_EQ(drawer.horizonFactor, 140);
    EXPECT_EQ(drawer.layerOptions[0] + drawer.layerOptions[1], 0);

    // Nothing to draw on: no canvas, view, symbol set or per-target object.
    EXPECT_EQ(drawer.Canvas(), nullptr);
    EXPECT_EQ(drawer.View(), nullptr);
    EXPECT_EQ(drawer.Symbols(), nullptr);
    EXPECT_EQ(drawer.ClusterIndex(), nullptr);
    EXPECT_EQ(drawer.Collector(), nullptr);
    EXPECT_EQ(drawer.LabelLayout(), nullptr);
    EXPECT_EQ(drawer.Contours(), nullptr);
    EXPECT_EQ(drawer.SavedBackground(), nullptr);
    EXPECT_EQ(drawer.Painters().canvas, nullptr);
    EXPECT_EQ(drawer.Painters().perspective, 0);
    EXPECT_EQ(drawer.Projection().Tilt(), 0.0f);

    // The layers it owns from the start.
    EXPECT_NE(drawer.Raster(), nullptr);
    EXPECT_NE(drawer.Elevation(0), nullptr);
    EXPECT_NE(drawer.Elevation(1), nullptr);
    EXPECT_NE(drawer.Elevation(0), drawer.Elevation(1));
    EXPECT_EQ(drawer.Elevation(0)->Kind(), 2);
    EXPECT_EQ(drawer.Elevation(1)->Kind(), 0);

    // One part record per item kind, of that kind's layout, and the protocol reads each kind's.
    EXPECT_NE(dynamic_cast<OverlayPartC*>(&drawer.PartReader(MapDrawKindItem::kStyled)), nullptr);
    EXPECT_NE(dynamic_cast<OverlayPartD*>(&drawer.PartReader(MapDrawKindItem::kArea)), nullptr);
    EXPECT_NE(dynamic_cast<OverlayPartA*>(&drawer.PartReader(MapDrawKindItem::kPoint)), nullptr);
    EXPECT_NE(dynamic_cast<OverlayPartB*>(&drawer.PartReader(MapDrawKindItem::kSymbol)), nullptr);
    for (int32_t kind = 0; kind < MapViewDrawer::kItemKinds; ++kind) {
        EXPECT_EQ(drawer.ItemProtocol(kind).part, &drawer.PartReader(kind));
        EXPECT_EQ(drawer.PartReader(kind).blob.data, nullptr);
    }
}

TEST(MapViewDrawerCreation, AFrameWithoutTargetLeavesNoStepsAndNoPanOffset)
{
    MapViewDrawer drawer(nullptr);
    struct Case {
        int32_t full;
        uint8_t labels;
        int32_t dx, dy;
    } cases[] = {{1, 1, 0, 0}, {0, 0, 12, -7}, {1, 0, INT_MIN, INT_MAX}};
    for (const Case& c : cases) {
        EXPECT_EQ(drawer.DrawFrame(c.full, c.labels, 0xFF, c.dx, c.dy), MapViewDrawer::kFrameComplete);
        EXPECT_EQ(drawer.DisplayStepCount(), 0u);
        EXPECT_EQ(drawer.PanOffset()[0], 0);
        EXPECT_EQ(drawer.PanOffset()[1], 0);
        EXPECT_EQ(drawer.fullRedraw, c.full);
        EXPECT_EQ(drawer.labelsFlag, c.labels);
    }
}

TEST(MapViewDrawerCreation, CategoriesTheMapServiceNeverGivesDrawNothing)
{
    MapViewDrawer drawer(nullptr);
    CFeatureHandle feature;
    CViewTransform transform;
    for (int32_t category : {0, 11, 12, 15, 16, 17, 19, 23})
        EXPECT_EQ(drawer.DrawCategory(category, feature, transform), 1) << category;
    // A line without geometry is refused.
    EXPECT_EQ(drawer.DrawCategory(13, feature, transform), 0);
    // Entries 24 and 25 are empty and there are no others: nothing is called through them.
    for (int32_t category : {24, 25, 26, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(drawer.DrawCategory(category, feature, transform), 1) << category;
}

}  // namespace
