#include "FrameItemsDouble.h"

#include "DualCanvas.h"
#include "MapSymbolSet.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using frametest::Drawn;
using Steps = std::vector<int32_t>;

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;
constexpr int32_t kBase = 1;
constexpr int32_t kTopography = 2;
constexpr int32_t kLayer = 4;
constexpr int32_t kMarker10 = 10;

// Records the background fills on their way to the canvas.
class FrameCanvas final : public DualCanvas {
public:
    using DualCanvas::DualCanvas;
    struct Gradient {
        int32_t count;
        uint32_t top, bottom;
        int32_t yTop, yBottom;
    };
    void FillClipRect(uint32_t colour) override
    {
        fills.push_back(colour);
        DualCanvas::FillClipRect(colour);
    }
    void FillPolygonGradient(const int32_t* points, int32_t count, uint32_t top, uint32_t bottom, uint8_t dither,
                             int32_t yTop, int32_t yBottom) override
    {
        gradients.push_back(Gradient{count, top, bottom, yTop, yBottom});
        DualCanvas::FillPolygonGradient(points, count, top, bottom, dither, yTop, yBottom);
    }
    std::vector<uint32_t> fills;
    std::vector<Gradient> gradients;
};

// A drawer on a 240 x 320 canvas reading its items from the double; the hook records the list.
class MapViewDrawerFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedTop_ = MapSymbolSet::GetMapColor(262);
        savedBottom_ = MapSymbolSet::GetMapColor(263);
        drawer_.AttachTarget(&canvas_, nullptr, &symbols_);
        drawer_.SetFrameItems(&items_);
        drawer_.hook = &hook_;
    }
    void TearDown() override
    {
        MapSymbolSet::SetMapColor(262, savedTop_);
        MapSymbolSet::SetMapColor(263, savedBottom_);
    }
    Steps Frame(int32_t full = 1, int32_t dx = 0, int32_t dy = 0)
    {
        hook_.steps.clear();
        items_.drawn.clear();
        result_ = drawer_.DrawFrame(full, 1, 0, dx, dy);
        return hook_.steps;
    }

    std::vector<uint16_t> pixels_ = std::vector<uint16_t>(size_t{kWidth} * kHeight);
    FrameCanvas canvas_{0, pixels_.data(), kWidth, kHeight};
    MapSymbolSet symbols_{4};
    MapViewDrawer drawer_{nullptr};
    frametest::Items items_{drawer_};
    frametest::Hook hook_;
    int32_t result_ = -1;
    uint16_t savedTop_ = 0;
    uint16_t savedBottom_ = 0;
};

// The tail every full frame ends with once the background marker 10 is in the list.
const Steps kTail = {24, 13, 17, 10, 14, 15};

Steps Join(Steps head, const Steps& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(MapViewDrawerFrame, WithoutBaseLayerReliefTopographyAndRasterGoBeforeTheirThresholds)
{
    items_.Add(kTopography, 0, 50);
    for (uint16_t order : {100, 300, 800, 2500})
        items_.Add(kLayer, order, order, 3);
    items_.Add(kMarker10, 0xFFFF, 3000);

    // Relief before the layer of order 300, topography before 800, nothing before 2500. The
    // step 11 of no road layer follows the background marker's overlays.
    EXPECT_EQ(Frame(), Join({4, 25, 4, 2, 4, 4}, Join(kTail, {11, 18, 19, 16, 23})));
    EXPECT_EQ(result_, MapViewDrawer::kFrameComplete);

    // Raster on (kept through a pan): one raster step before 2500 and no relief.
    drawer_.rasterMode = 1;
    EXPECT_EQ(Frame(1, 12, 0), Join({4, 4, 4, 21, 4}, Join(kTail, {11, 18, 19, 16, 23})));
    EXPECT_EQ(drawer_.rasterMode, 1);
}

TEST_F(MapViewDrawerFrame, OverABaseLayerReliefFollowsTheBaseMarkerAndOverlayTwelveComesAfterIt)
{
    items_.Add(kBase, 0xFFFF, 0);
    items_.Add(kLayer, 1, 100, 0);  // the base layer
    items_.Add(kTopography, 0, 150);
    items_.Add(kLayer, 2, 300, 1);  // land, whose query is not the topography's
    items_.Add(kLayer, 3, 400, 2);  // roads
    items_.Add(kMarker10, 0xFFFF, 3000);

    // Topography where it stands; the step 11 after the last road layer.
    EXPECT_EQ(Frame(), Join({1, 12, 25, 4, 2, 4, 4, 11}, Join(kTail, {18, 19, 16, 23})));

    // Topography after the base: held back over the land layer, placed before the roads.
    drawer_.topographyAfterBase = 1;
    EXPECT_EQ(Frame(), Join({1, 12, 25, 4, 4, 2, 4, 11}, Join(kTail, {18, 19, 16, 23})));
    // A land layer whose query reports the topography layer lets it go first.
    items_.layers[2].query.layer = 24;
    EXPECT_EQ(Frame(), Join({1, 12, 25, 4, 2, 4, 4, 11}, Join(kTail, {18, 19, 16, 23})));
}

TEST_F(MapViewDrawerFrame, ALowLayerOfAnotherCategoryAfterTheBaseLayerKeepsTheBase)
{
    items_.Add(kLayer, 1, 100, 0);  // the base layer
    items_.Add(kLayer, 2, 150, 3);  // low in the order, but no base category
    items_.Add(kTopography, 0, 160);
    items_.Add(kLayer, 3, 300, 3);
    items_.Add(kMarker10, 0xFFFF, 3000);

    // Over a base layer the topography stays where it stands and no relief is placed by order.
    EXPECT_EQ(Frame(), Join({4, 4, 2, 4}, Join(kTail, {11, 18, 19, 16, 23})));
}

TEST_F(MapViewDrawerFrame, RoadLayersGroupIntoLevelsPaintedWhereTheirStepElevenStands)
{
    items_.Add(kLayer, 1, 300, 2)->codes = {7, 12};  // level 4
    items_.Add(kLayer, 2, 400, 3);                   // not a road
    items_.Add(kLayer, 3, 500, 2)->codes = {4};      // level 3
    items_.Add(kLayer, 4, 600, 2)->codes = {9};      // a road of no level
    items_.Add(kMarker10, 0xFFFF, 3000);

    // Without grouping the roads draw where they stand.
    EXPECT_EQ(Frame(), Join({25, 4, 4, 4, 4, 11}, Join(kTail, {18, 19, 16, 23})));

    // Grouped: level 3, then level 4 first, each painted by a step 11 at its layer's place.
    hook_.group = 1;
    EXPECT_EQ(Frame(), Join({4, 4, 25, 11, 4, 11, 4, 11}, Join(kTail, {18, 19, 16, 23})));
}

TEST_F(MapViewDrawerFrame, ARedrawRestoresTheSavedBackgroundAndDrawsOnlyTheTopOverlays)
{
    MapSymbolSet::SetMapColor(262, 0x1234);
    MapSymbolSet::SetMapColor(263, 0x1234);
    items_.Add(kLayer, 1, 300, 3);
    items_.Add(kMarker10, 0xFFFF, 3000);
    Frame();
    ASSERT_NE(drawer_.SavedBackground(), nullptr);
    EXPECT_EQ(drawer_.SavedBackground()->pixels[0], 0x1234);

    std::fill(pixels_.begin(), pixels_.end(), uint16_t{0x0F0F});
    canvas_.fills.clear();
    EXPECT_EQ(Frame(0), (Steps{22, 14, 15, 18, 19, 16, 23}));
    EXPECT_TRUE(canvas_.fills.empty());
    EXPECT_EQ(pixels_[0], 0x1234);
    EXPECT_EQ(pixels_.back(), 0x1234);

    drawer_.displayFlags[3] = 0;
    EXPECT_EQ(Frame(0), (Steps{22, 14, 15, 19, 16, 23}));
    hook_.steps.clear();
    drawer_.DrawFrame(0, 0, 0, 0, 0);
    EXPECT_EQ(hook_.steps, (Steps{22, 14, 15, 16, 23}));
}

TEST_F(MapViewDrawerFrame, WithoutMarkerTenOrTwentyTwoOverlaysFourteenAndFifteenComeFirst)
{
    items_.Add(kLayer, 1, 300, 3);
    EXPECT_EQ(Frame(), (Steps{14, 15, 11, 25, 4, 18, 19, 16, 23, 24, 13, 17}));
    // Without any item as well.
    items_.items.clear();
    EXPECT_EQ(Frame(), (Steps{14, 15, 11, 18, 19, 16, 23, 24, 13, 17}));
}

TEST_F(MapViewDrawerFrame, EqualBackgroundColoursFillPlainlyDifferentOnesWithTheGradient)
{
    struct Case {
        uint16_t top, bottom;
        uint8_t flag;
        size_t fills, gradients;
    } cases[] = {
        {0x1111, 0x1111, 1, 1, 0},
        {0x1111, 0x2222, 1, 0, 1},
        {0x1111, 0x2222, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottom + c.flag);
        MapSymbolSet::SetMapColor(262, c.top);
        MapSymbolSet::SetMapColor(263, c.bottom);
        drawer_.backgroundFlag = c.flag;
        canvas_.fills.clear();
        canvas_.gradients.clear();
        Frame();
        ASSERT_EQ(canvas_.fills.size(), c.fills);
        ASSERT_EQ(canvas_.gradients.size(), c.gradients);
        if (c.fills != 0) {
            EXPECT_EQ(canvas_.fills[0], c.top);
        }
        if (c.gradients != 0) {
            const FrameCanvas::Gradient& g = canvas_.gradients[0];
            EXPECT_EQ(g.count, 5);
            EXPECT_EQ(g.top, c.top);
            EXPECT_EQ(g.bottom, c.bottom);
            EXPECT_EQ(g.yTop, INT32_MIN);
            EXPECT_EQ(g.yBottom, INT32_MIN);
        }
    }
}

TEST_F(MapViewDrawerFrame, TheBackgroundMarkerSavesTheViewWithTheOldBackgroundMovedByThePan)
{
    items_.Add(kLayer, 1, 300, 3);
    items_.Add(kMarker10, 0xFFFF, 3000);
    MapSymbolSet::SetMapColor(262, 0x1111);
    MapSymbolSet::SetMapColor(263, 0x1111);
    Frame();
    // The pan's new strip shows the new fill; the rest is the old view moved along.
    MapSymbolSet::SetMapColor(262, 0x2222);
    MapSymbolSet::SetMapColor(263, 0x2222);
    Frame(1, 12, 0);
    const MapImage* saved = drawer_.SavedBackground();
    ASSERT_NE(saved, nullptr);
    for (int32_t x : {0, 11, 12, 239})
        EXPECT_EQ(saved->pixels[static_cast<size_t>(kWidth) * 100 + static_cast<size_t>(x)], x < 12 ? 0x2222 : 0x1111)
            << x;
    EXPECT_EQ(pixels_[12], 0x1111);
}

TEST_F(MapViewDrawerFrame, TheTiltedViewQueriesTheGroundItShows)
{
    items_.Add(kMarker10, 0xFFFF, 3000);
    drawer_.ApplyTilt(0.72f);
    ASSERT_EQ(drawer_.Painters().perspective, 1);
    Frame(1, 12, 0);  // a pan changes nothing: the ground is drawn whole
    const FrameRect ground = drawer_.GetFrameRect();
    EXPECT_LT(ground.top, 0);
    EXPECT_EQ(items_.frame.left, ground.left);
    EXPECT_EQ(items_.frame.top, ground.top);
    EXPECT_EQ(items_.frame.right, ground.right);
    EXPECT_EQ(items_.frame.bottom, ground.bottom);
    EXPECT_FALSE(items_.hasMoved);
}

TEST_F(MapViewDrawerFrame, APanQueriesOnlyTheUncoveredStrip)
{
    struct Case {
        int32_t dx, dy;
        FrameRect frame;
        bool moved;
    } cases[] = {
        {0, 0, {0, 0, 240, 320}, false},  {-12, 0, {228, 0, 240, 320}, false},
        {12, 0, {0, 0, 12, 320}, false},  {0, -8, {0, 312, 240, 320}, false},
        {0, 5, {0, 0, 240, 5}, false},    {3, 4, {0, 0, 240, 320}, true},
    };
    drawer_.queryMode = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx * 100 + c.dy);
        Frame(1, c.dx, c.dy);
        EXPECT_EQ(items_.frame.left, c.frame.left);
        EXPECT_EQ(items_.frame.top, c.frame.top);
        EXPECT_EQ(items_.frame.right, c.frame.right);
        EXPECT_EQ(items_.frame.bottom, c.frame.bottom);
        EXPECT_EQ(items_.queryRect.left, c.frame.left - 3);
        EXPECT_EQ(items_.queryRect.bottom, c.frame.bottom + 3);
        EXPECT_EQ(items_.queryMode, 7);
        ASSERT_EQ(items_.hasMoved, c.moved);
        if (c.moved) {
            EXPECT_EQ(items_.moved.left, 3);
            EXPECT_EQ(items_.moved.bottom, 324);
        }
    }
    // Detail follows the elevation mode and the contour switch.
    drawer_.displayFlags[5] = 0;
    Frame();
    EXPECT_EQ(items_.detail, 0);
    drawer_.elevationMode = 2;
    Frame();
    EXPECT_EQ(items_.detail, 1);
}

TEST_F(MapViewDrawerFrame, APartialFrameOrARefusedStepLeavesTheFrameIncomplete)
{
    items_.Add(kLayer, 1, 300, 3);
    items_.Add(kMarker10, 0xFFFF, 3000);
    struct Case {
        int32_t partial, refuse, result;
    } cases[] = {{0, -1, 2}, {1, -1, 3}, {0, 25, 3}, {0, 16, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partial * 100 + c.refuse);
        hook_.partial = c.partial;
        hook_.refuse = c.refuse;
        const Steps steps = Frame();
        EXPECT_EQ(result_, c.result);
        EXPECT_EQ(drawer_.DisplayStepCount(), 0u);
        EXPECT_EQ(steps.size(), 13u);  // a refused step is asked and the run goes on
    }
}

}  // namespace
