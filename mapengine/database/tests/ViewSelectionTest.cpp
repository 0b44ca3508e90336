// A view's selection over doubles of the view and the map data: the screen boxes it reports
// for additions and removals, its union box with the margin, and both zoom requests.
#include "CViewSelection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "ViewContextDouble.h"

static bool operator==(const IntRect& a, const IntRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static void PrintTo(const IntRect& r, std::ostream* out)
{
    *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// Features are told apart by cell number; each map has its layers by layer id.
class FeaturesDouble : public ISelectionFeatures {
public:
    bool FeatureBox(const CFeaturePos& pos, CGeoBox& out) const override
    {
        const auto it = boxes.find(pos.cellNumber);
        if (it == boxes.end()) {
            return false;
        }
        out = it->second;
        return true;
    }
    bool FirstPoint(const CFeaturePos& pos, GeoPoint& out) const override
    {
        const auto it = points.find(pos.cellNumber);
        if (it == points.end()) {
            return false;
        }
        out = it->second;
        return true;
    }
    bool FindLayer(uint16_t mapIndex, uint16_t layerId, LayerInfo& out) const override
    {
        const auto it = layers.find({mapIndex, layerId});
        if (it == layers.end()) {
            return false;
        }
        out = it->second;
        return true;
    }
    // The level-1 scales of a layer: upward the first at or above the scale, downward the last
    // at or below it.
    bool FindScaleWithLevel(uint16_t engineLayer, double scale, bool upward, double& out) const override
    {
        const auto it = steps.find(engineLayer);
        if (it == steps.end()) {
            return false;
        }
        bool found = false;
        for (double s : it->second) {
            if (upward ? (s >= scale && (!found || s < out)) : (s <= scale && (!found || s > out))) {
                out = s;
                found = true;
            }
        }
        return found;
    }

    std::map<uint32_t, CGeoBox> boxes;
    std::map<uint32_t, GeoPoint> points;
    std::map<std::pair<uint16_t, uint16_t>, LayerInfo> layers;
    std::map<uint16_t, std::vector<double>> steps;
};

SelectionItem Item(uint32_t cell, int32_t highlight = 1, uint16_t layerId = 7, uint32_t record = 1)
{
    SelectionItem item;
    item.pos = {0, layerId, cell, record};
    item.highlight = highlight;
    return item;
}

class ViewSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 0.001 degree is a pixel; the view shows 9.88 .. 10.12 E, 49.84 .. 50.16 N.
        m_features.boxes[1] = {10.0, 10.02, 50.0, 50.01};     // pixels 120 .. 140, 160 .. 170
        m_features.boxes[2] = {9.95, 9.96, 49.9, 49.92};      // pixels 70 .. 80, 60 .. 80
        m_features.boxes[3] = {10.1, 10.3, 50.1, 50.3};       // runs off the bottom right
        m_features.boxes[4] = {12.0, 12.1, 52.0, 52.1};       // outside the view
        m_features.points[4] = {12.05, 52.01};
        m_features.layers[{0, 7}] = {30, 13, true};
    }

    ViewContextDouble m_view;
    FeaturesDouble m_features;
    CViewSelection m_selection{&m_view, &m_features};
};

TEST_F(ViewSelection, AddingAndRemovingReportTheItemsMarginBox)
{
    int changed = -1;
    IntRect box{};
    EXPECT_EQ(m_selection.Add(Item(1), &changed, &box), 1);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(box, (IntRect{110, 150, 150, 180}));   // ten pixels of margin
    EXPECT_EQ(m_selection.Count(), 1);
    EXPECT_EQ(m_selection.Box().minX, 10.0);
    EXPECT_EQ(m_selection.GetItem(0).cellNumber, 1u);
    const CFeaturePos none = m_selection.GetItem(1);
    EXPECT_EQ(none.mapIndex, 0xFFFF);
    EXPECT_EQ(none.layerId, 0);
    EXPECT_EQ(none.cellNumber, 0xFFFFFFFFu);
    EXPECT_EQ(none.recordIndex, 0xFFFFu);

    // A margin of 5 adds five pixels.
    m_selection.SetMargin(5);
    m_selection.Add(Item(2), nullptr, &box);
    EXPECT_EQ(box, (IntRect{55, 45, 95, 95}));
    EXPECT_EQ(m_selection.Count(), 2);

    // The order stays when the first goes; removing the only item empties array and box.
    EXPECT_EQ(m_selection.Remove(Item(1), &changed, &box), 1);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(box, (IntRect{105, 145, 155, 185}));
    EXPECT_EQ(m_selection.GetItem(0).cellNumber, 2u);
    EXPECT_EQ(m_selection.Remove(Item(2), &changed, &box), 1);
    EXPECT_EQ(m_selection.Count(), 0);
    EXPECT_TRUE(m_selection.IsBoxEmpty());
    EXPECT_EQ(m_selection.Remove(Item(2), &changed, nullptr), 0);
}

TEST_F(ViewSelection, TheSameFeatureTakesOverTheHighlightFlag)
{
    IntRect box{-1, -1, -1, -1};
    int changed = -1;
    EXPECT_EQ(m_selection.Add(Item(1, 0), &changed, &box), 0);
    EXPECT_EQ(m_selection.Add(Item(1, 0), &changed, &box), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(box, (IntRect{-1, -1, -1, -1}));
    EXPECT_EQ(m_selection.Count(), 1);
    EXPECT_TRUE(m_selection.IsBoxEmpty());
    EXPECT_EQ(m_selection.GetScreenBox(nullptr, nullptr), 0);

    // Only the low 16 bits of the record index name the feature.
    EXPECT_EQ(m_selection.Add(Item(1, 1, 7, 0x10001), nullptr, &box), 1);
    EXPECT_EQ(m_selection.Count(), 1);
    EXPECT_FALSE(m_selection.IsBoxEmpty());
    // Switching the highlight off counts as a change and empties the box.
    EXPECT_EQ(m_selection.Add(Item(1, 0), nullptr, &box), 1);
    EXPECT_TRUE(m_selection.IsBoxEmpty());
    // Removing an item that is not highlighted reports nothing.
    EXPECT_EQ(m_selection.Remove(Item(1), nullptr, nullptr), 0);
    EXPECT_EQ(m_selection.Count(), 0);
}

TEST_F(ViewSelection, ScreenBoxesShowOnlyWhatTheViewShows)
{
    int visible = -1;
    IntRect box{};
    m_selection.Add(Item(3), nullptr, &box);
    EXPECT_EQ(box, (IntRect{210, 250, 240, 320}));   // clipped to the screen
    EXPECT_EQ(m_selection.GetScreenBox(&visible, &box), 1);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(box, (IntRect{210, 250, 240, 320}));

    m_selection.Clear();
    box = {-1, -1, -1, -1};
    EXPECT_EQ(m_selection.Add(Item(4), nullptr, &box), 0);
    EXPECT_EQ(box, (IntRect{-1, -1, -1, -1}));
    EXPECT_EQ(m_selection.GetScreenBox(&visible, &box), 1);
    EXPECT_EQ(visible, 0);

    // A feature whose cell cannot be referenced adds nothing to the union.
    m_selection.Add(Item(9), nullptr, nullptr);
    EXPECT_EQ(m_selection.Box().minX, 12.0);
    m_selection.Clear();
    m_selection.Add(Item(9), nullptr, nullptr);
    EXPECT_TRUE(m_selection.IsBoxEmpty());
    const CGeoBox inverted = m_selection.GetFeatureBox(Item(9));
    EXPECT_EQ(inverted.minX, 360.0);
    EXPECT_EQ(inverted.maxX, -360.0);
    EXPECT_EQ(m_selection.GetScreenBox(&visible, nullptr), 0);
}

TEST_F(ViewSelection, ManyAtOnceMergeTheirBoxes)
{
    const SelectionItem two[] = {Item(1), Item(2)};
    int changed = -1;
    IntRect box{};
    EXPECT_EQ(m_selection.AddMany(two, 2, false, &changed, &box), 1);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(box, (IntRect{60, 50, 150, 180}));

    // Replacing reports the old selection's box with the new items'.
    const SelectionItem third[] = {Item(3)};
    EXPECT_EQ(m_selection.AddMany(third, 1, true, &changed, &box), 1);
    EXPECT_EQ(box, (IntRect{60, 50, 240, 320}));
    EXPECT_EQ(m_selection.Count(), 1);

    const SelectionItem gone[] = {Item(3), Item(1)};
    EXPECT_EQ(m_selection.RemoveMany(gone, 2, &changed, &box), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(box, (IntRect{210, 250, 240, 320}));   // the third only: the first was replaced
    EXPECT_EQ(m_selection.RemoveMany(gone, 2, &changed, &box), 0);
    EXPECT_EQ(changed, 0);
}

TEST_F(ViewSelection, ZoomToVisibilityFindsTheLayersScale)
{
    m_features.steps[30] = {20000.0, 200000.0};
    m_selection.SetZoomRequest(CViewSelection::kZoomToVisibility, CViewSelection::kNoScale);
    int changed = -1;
    IntRect box{};
    EXPECT_EQ(m_selection.Add(Item(1), &changed, &box), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(box, m_view.rect);
    ASSERT_EQ(m_view.zooms.size(), 1u);
    EXPECT_DOUBLE_EQ(m_view.scale, 200000.0);   // upward from 50000
    ASSERT_EQ(m_view.told.size(), 1u);
    EXPECT_EQ(m_view.told[0].maxX, 10.02);
    EXPECT_EQ(m_view.refreshes, 1);
    EXPECT_EQ(m_selection.ZoomMode(), CViewSelection::kZoomNone);
    EXPECT_EQ(m_selection.TargetScale(), CViewSelection::kNoScale);

    // The request is used up: the next change only reports its box.
    m_selection.Add(Item(2), &changed, &box);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(m_view.zooms.size(), 1u);
}

TEST_F(ViewSelection, ZoomToVisibilityBySearchDirectionAndShownLayers)
{
    struct Case {
        const char* what;
        uint8_t kind;
        bool scaleControlled;
        bool shown;
        std::vector<double> steps;
        double scale;   // afterwards
    } const cases[] = {
        {"line layer, only smaller scales", 13, true, false, {20000.0}, 50000.0},
        {"point layer searches downward too", 11, true, false, {20000.0}, 20000.0},
        {"points with texts count without a scale setting", 16, false, false, {20000.0}, 20000.0},
        {"already shown", 13, true, true, {200000.0}, 50000.0},
        {"not scale-controlled", 13, false, false, {200000.0}, 50000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewContextDouble view;
        m_features.layers[{0, 7}] = {30, c.kind, c.scaleControlled};
        m_features.steps[30] = c.steps;
        if (c.shown) {
            view.shown.insert(30);
        }
        CViewSelection selection(&view, &m_features);
        selection.SetZoomRequest(CViewSelection::kZoomToVisibility, CViewSelection::kNoScale);
        int changed = 0;
        selection.Add(Item(1), &changed, nullptr);
        EXPECT_EQ(changed, 1);   // the listener was told in every case
        EXPECT_DOUBLE_EQ(view.scale, c.scale);
    }
}

TEST_F(ViewSelection, ZoomToScaleMovesOnlyWhenTheSelectionIsNotInView)
{
    // Inside the new view: zoom by current / target, no move.
    m_selection.SetZoomRequest(CViewSelection::kZoomToScale, 25000.0);
    m_selection.Add(Item(1), nullptr, nullptr);
    ASSERT_EQ(m_view.zooms.size(), 1u);
    EXPECT_DOUBLE_EQ(m_view.zooms[0], 2.0);
    EXPECT_EQ(m_view.moves, 0);

    // The target equal to the current scale neither zooms nor moves.
    m_selection.SetZoomRequest(CViewSelection::kZoomToScale, m_view.scale);
    m_selection.Add(Item(1), nullptr, nullptr);
    EXPECT_EQ(m_view.zooms.size(), 1u);
    EXPECT_EQ(m_view.moves, 0);

    // Outside: to the first point of the first highlighted item that decodes, at the target.
    const SelectionItem far[] = {Item(3, 0), Item(4)};
    m_selection.SetZoomRequest(CViewSelection::kZoomToScale, 100000.0);
    int changed = 0;
    IntRect box{};
    m_selection.AddMany(far, 2, true, &changed, &box);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(box, m_view.rect);
    EXPECT_EQ(m_view.moves, 1);
    EXPECT_EQ(m_view.centre.x, 12.05);
    EXPECT_EQ(m_view.centre.y, 52.01);
    EXPECT_DOUBLE_EQ(m_view.scale, 100000.0);

    // Without a decodable record: the union box's centre.
    m_features.boxes[5] = {20.0, 21.0, 40.0, 42.0};
    m_selection.SetZoomRequest(CViewSelection::kZoomToScale, CViewSelection::kNoScale);
    m_selection.Add(Item(5), nullptr, nullptr);
    EXPECT_EQ(m_view.moves, 2);
    EXPECT_EQ(m_view.centre.x, 20.5);
    EXPECT_EQ(m_view.centre.y, 41.0);
    EXPECT_DOUBLE_EQ(m_view.scale, 100000.0);   // no target: the current scale
}

TEST_F(ViewSelection, NothingToZoomDropsTheRequest)
{
    // No highlighted item: an empty union does nothing, and the request is gone.
    m_selection.SetZoomRequest(CViewSelection::kZoomToScale, 25000.0);
    EXPECT_EQ(m_selection.Add(Item(1, 0), nullptr, nullptr), 0);
    EXPECT_TRUE(m_view.told.empty());
    EXPECT_EQ(m_selection.ZoomMode(), CViewSelection::kZoomNone);
    const SelectionItem one[] = {Item(1)};
    EXPECT_EQ(m_selection.ApplyZoom(one, 1), 0);

    // Features without a cell have no box: no inverted union reaches the view, no move.
    m_selection.SetZoomRequest(CViewSelection::kZoomToScale, 25000.0);
    IntRect box{-1, -1, -1, -1};
    EXPECT_EQ(m_selection.Add(Item(9), nullptr, &box), 0);
    EXPECT_TRUE(m_view.told.empty());
    EXPECT_EQ(m_view.moves, 0);
    EXPECT_EQ(box, (IntRect{-1, -1, -1, -1}));

    // Without a view: no zoom and no screen boxes, the items still kept.
    CViewSelection detached(nullptr, &m_features);
    detached.SetZoomRequest(CViewSelection::kZoomToScale, 25000.0);
    int changed = -1;
    EXPECT_EQ(detached.Add(Item(1), &changed, nullptr), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(detached.Count(), 1);
    EXPECT_EQ(detached.Box().maxY, 50.01);
    int visible = -1;
    EXPECT_EQ(detached.GetScreenBox(&visible, nullptr), 1);
    EXPECT_EQ(visible, 0);
    // No resolution to measure a margin in: the plain box.
    detached.SetMargin(5);
    EXPECT_EQ(detached.GetBoxWithMargin().minX, 10.0);
    EXPECT_EQ(detached.GetBoxWithMargin().maxY, 50.01);

    detached.Clear();
    EXPECT_EQ(detached.Count(), 0);
    EXPECT_TRUE(detached.IsBoxEmpty());
    EXPECT_EQ(detached.ChangedFlag(), 1);
}

}   // namespace
