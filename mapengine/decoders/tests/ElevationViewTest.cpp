#include "BlxLevelFixture.h"
#include "CElevationLevelSet.h"
#include "CElevationView.h"
#include "CShadeTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

#include "bsplineReference.inc"

using namespace blxtest;

constexpr int32_t kNoHeight = CElevationView::kNoDataHeight;

class ElevationViewTest : public BlxLevelFixture {
protected:
    void BeforeLevelsGo() override { view.reset(); }

    void OpenView(int32_t windowUnits = 64)
    {
        ASSERT_NO_FATAL_FAILURE(OpenLevels(CElevationFileWriter::Build(Desc(true)), 3, 2, 4, windowUnits));
        view = std::make_unique<CElevationView>();
        ASSERT_EQ(view->Open(*levels), 1);
        ASSERT_EQ(view->SelectCurrentLevel(), 1);
        baseX = x0 * 128;
        baseY = y0 * 128;
    }

    // A box of file cells [c0, c1] x [r0, r1] in 1/4096 level cells.
    CellParallelogram Box(int32_t c0, int32_t r0, int32_t c1, int32_t r1) const
    {
        return {(baseX + c0) * 4096, (baseY + r0) * 4096, (c1 - c0) * 4096, 0, 0, (r1 - r0) * 4096};
    }

    // The window sample (c, r) against the file's height there; the count of mismatches.
    int Mismatches() const
    {
        const CElevationWindow& w = view->window;
        int wrong = 0;
        for (int32_t r = 0; r < w.height; ++r) {
            for (int32_t c = 0; c < w.width; ++c) {
                const int32_t fc = w.x0 + c * w.step - baseX;
                const int32_t fr = w.y0 + r * w.step - baseY;
                const bool inside = fc >= 0 && fc < 256 && fr >= 0 && fr < 256;
                const int32_t expected = inside ? Height(fc, fr) : CElevationView::kNoDataSample;
                wrong += w.grid[w.At(c, r)] != expected ? 1 : 0;
            }
        }
        return wrong;
    }

    std::unique_ptr<CElevationView> view;
    int32_t baseX = 0;
    int32_t baseY = 0;
};

TEST(BSpline3Test, MatchesTheReferenceKernel)
{
    for (const BSplineCase& c : kBSplineCases) {
        EXPECT_NEAR(BSpline3(c.t), c.value, 1e-12) << c.t;
    }
}

TEST_F(ElevationViewTest, WindowIsSizedToTheBudgetAndCentred)
{
    struct Case {
        const char* what;
        int32_t units;
        int32_t c0, r0, c1, r1;
        int32_t step, width, height;
    } cases[] = {
        {"small box, step 1", 64, 40, 20, 80, 50, 1, 48, 38},
        {"big box, coarser step", 8, 2, 2, 252, 252, 5, 57, 57},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(OpenView(c.units));
        const CellParallelogram box = Box(c.c0, c.r0, c.c1, c.r1);
        ASSERT_EQ(view->SelectLevelForBox(box), 1) << c.what;
        const CElevationWindow& w = view->window;
        EXPECT_EQ(w.step, c.step) << c.what;
        EXPECT_EQ(w.width, c.width) << c.what;
        EXPECT_EQ(w.height, c.height) << c.what;
        EXPECT_LE(int64_t{w.width} * w.height, w.capacity) << c.what;
        EXPECT_EQ(w.x1 - w.x0, w.step * (w.width - 1)) << c.what;
        EXPECT_EQ(w.y1 - w.y0, w.step * (w.height - 1)) << c.what;
        // Centred: the margins either side differ by at most one cell.
        EXPECT_LE(std::abs((baseX + c.c0 - w.x0) - (w.x1 - (baseX + c.c1))), 1) << c.what;
        EXPECT_LE(std::abs((baseY + c.r0 - w.y0) - (w.y1 - (baseY + c.r1))), 1) << c.what;
        EXPECT_EQ(Mismatches(), 0) << c.what;
        view.reset();
        tile.Close(CElevationTile::kCloseForGood);
    }
}

TEST_F(ElevationViewTest, ScrollingFillsOnlyWhatCameIntoView)
{
    ASSERT_NO_FATAL_FAILURE(OpenView());
    ASSERT_EQ(view->SelectLevelForBox(Box(40, 20, 80, 50)), 1);
    CElevationWindow& w = view->window;
    const int32_t oldX0 = w.x0;
    // A marker in the part that stays: a refill would overwrite it.
    w.grid[w.At(20, 10)] = 12345;
    // One cell past the right edge: the window moves 4 samples and fills a 4-column strip.
    const int32_t edge = w.x1 - baseX;
    ASSERT_EQ(view->ScrollToBox(Box(edge - 40 + 1, 20, edge + 1, 50)), 1);
    EXPECT_EQ(w.x0, oldX0 + 4);
    EXPECT_EQ(w.ringX, 4);
    EXPECT_TRUE(w.ring);
    EXPECT_EQ(w.grid[w.At(16, 10)], 12345);
    w.grid[w.At(16, 10)] = static_cast<int16_t>(Height(w.x0 + 16 - baseX, w.y0 + 10 - baseY));
    EXPECT_EQ(Mismatches(), 0);
    // Up and left at once, across the tile edge at 128: rows and columns both come in.
    ASSERT_EQ(view->ScrollToBox(Box(20, 5, 60, 35)), 1);
    EXPECT_EQ(Mismatches(), 0);
    // Inside the window: nothing moves.
    const int32_t x0 = w.x0, ringX = w.ringX;
    ASSERT_EQ(view->ScrollToBox(Box(22, 8, 40, 20)), 1);
    EXPECT_EQ(w.x0, x0);
    EXPECT_EQ(w.ringX, ringX);

    // Far away, no overlap: everything refilled with the ring origin reset.
    w.grid[w.At(5, 5)] = 12345;
    ASSERT_EQ(view->ScrollToBox(Box(180, 170, 220, 200)), 1);
    EXPECT_FALSE(w.ring);
    EXPECT_EQ(w.ringX, 0);
    EXPECT_EQ(w.ringY, 0);
    EXPECT_EQ(Mismatches(), 0);
}

TEST_F(ElevationViewTest, ScrollingOffTheDataFillsNoData)
{
    ASSERT_NO_FATAL_FAILURE(OpenView());
    ASSERT_EQ(view->SelectLevelForBox(Box(200, 200, 240, 240)), 1);
    // Past the file's last tile and its edge: those samples read as no data.
    ASSERT_EQ(view->ScrollToBox(Box(230, 230, 270, 270)), 1);
    EXPECT_EQ(Mismatches(), 0);
}

TEST_F(ElevationViewTest, BilinearSamplingIsExactOnSamplesAndRefusesNoData)
{
    ASSERT_NO_FATAL_FAILURE(OpenView());
    ASSERT_EQ(view->SelectLevelForBox(Box(40, 20, 80, 50)), 1);
    CElevationWindow& w = view->window;
    for (int32_t r : {0, 7, w.height - 1}) {
        for (int32_t c : {0, 13, w.width - 1}) {
            EXPECT_EQ(view->Interpolate(c * 4096, r * 4096, false, false), w.grid[w.At(c, r)] * 4096) << c << "," << r;
            EXPECT_EQ(view->Interpolate(c * 4096 << 6, r * 4096 << 6, true, false), w.grid[w.At(c, r)] * 4096);
        }
    }
    // Halfway between two samples along x.
    const int32_t h0 = w.grid[w.At(3, 4)], h1 = w.grid[w.At(4, 4)];
    EXPECT_EQ(view->Interpolate(3 * 4096 + 2048, 4 * 4096, false, false), (h0 + h1) * 2048);
    // Outside the window.
    struct Outside {
        int32_t x, y;
    } outside[] = {{-1, 0}, {0, -4096}, {w.width * 4096, 0}, {(w.width - 1) * 4096 + 1, 0}, {0, w.height * 4096}};
    for (const Outside& o : outside) {
        EXPECT_EQ(view->Interpolate(o.x, o.y, false, false), kNoHeight) << o.x << "," << o.y;
        EXPECT_EQ(view->Interpolate(o.x, o.y, false, true), kNoHeight) << o.x << "," << o.y;
    }
    // A no-data neighbour.
    w.grid[w.At(11, 6)] = CElevationView::kNoDataSample;
    EXPECT_EQ(view->Interpolate(10 * 4096 + 100, 5 * 4096 + 100, false, false), kNoHeight);
    EXPECT_EQ(view->Interpolate(10 * 4096, 6 * 4096, false, true), kNoHeight);
    w.checkNoData = false;
    EXPECT_NE(view->Interpolate(10 * 4096 + 100, 5 * 4096 + 100, false, false), kNoHeight);
    EXPECT_EQ(view->Interpolate(10 * 4096, 6 * 4096, false, true), kNoHeight);   // cubic refuses regardless
}

TEST_F(ElevationViewTest, CubicSamplingReproducesARamp)
{
    ASSERT_NO_FATAL_FAILURE(OpenView());
    ASSERT_EQ(view->SelectLevelForBox(Box(40, 20, 80, 50)), 1);
    CElevationWindow& w = view->window;
    for (int32_t r = 0; r < w.height; ++r) {
        for (int32_t c = 0; c < w.width; ++c) {
            w.grid[w.At(c, r)] = static_cast<int16_t>(100 + 3 * c - 2 * r);
        }
    }
    // The cubic B-spline keeps linear data linear (away from the clamped edges).
    struct Point {
        int32_t x, y;
    } points[] = {{5 * 4096, 6 * 4096}, {5 * 4096 + 1024, 6 * 4096 + 3072}, {20 * 4096 + 4095, 9 * 4096 + 1}};
    for (const Point& p : points) {
        const double expected = (100.0 + 3.0 * p.x / 4096.0 - 2.0 * p.y / 4096.0) * 4096.0;
        EXPECT_NEAR(view->Interpolate(p.x, p.y, false, true), expected, 2.0) << p.x << "," << p.y;
    }
}

TEST_F(ElevationViewTest, CellHeightsAndMeshes)
{
    ASSERT_NO_FATAL_FAILURE(OpenView());
    EXPECT_EQ(view->CellHeight(-1, baseY), CElevationView::kNoDataSample);
    EXPECT_EQ(view->CellHeight(baseX + 3, -5), CElevationView::kNoDataSample);
    EXPECT_EQ(view->CellHeight(baseX + 130, baseY + 7), Height(130, 7));
    EXPECT_EQ(view->CellHeight(baseX + 300, baseY + 7), CElevationView::kNoDataSample);

    const CellParallelogram box = Box(40, 20, 80, 50);
    ASSERT_EQ(view->SelectLevelForBox(box), 1);
    struct Case {
        int32_t nx, ny;
        bool centres;
        int32_t count;
    } cases[] = {{1, 3, false, 3}, {5, 4, false, 20}, {5, 4, true, 32}, {1, 1, true, 1}};
    for (const Case& c : cases) {
        std::vector<int32_t> heights(static_cast<size_t>(c.count) + 4, 7);
        ElevationGrid grid;
        grid.heights = heights.data();
        grid.nx = c.nx;
        grid.ny = c.ny;
        ASSERT_EQ(view->SampleMesh(box, grid, c.centres, false), 1);
        EXPECT_EQ(grid.count, c.count);
        // Mesh nodes at the box corners land on cells: their heights exactly.
        EXPECT_EQ(heights[0], Height(40, 20) * 4096) << c.nx << "x" << c.ny;
        if (c.nx == 5) {
            EXPECT_EQ(heights[4], Height(80, 20) * 4096);
            EXPECT_EQ(heights[19], Height(80, 50) * 4096);
        }
        EXPECT_EQ(heights[static_cast<size_t>(c.count)], 7);   // nothing past the count
        EXPECT_EQ(view->WindowMayHoldNoData(), 0);
    }
}

TEST_F(ElevationViewTest, SuspendedOrLevelLessWindowsFailToFill)
{
    ASSERT_NO_FATAL_FAILURE(OpenView());
    levels->state = 2;
    EXPECT_EQ(view->SelectLevelForBox(Box(40, 20, 80, 50)), 0);
    levels->state = 0;
    EXPECT_EQ(view->SelectLevelForBox(Box(40, 20, 80, 50)), 1);
    EXPECT_EQ(Mismatches(), 0);
}

}  // namespace

namespace {

using namespace blxtest;

class ElevationViewInstalledTest : public BlxLevelFixture {
protected:
    void BeforeLevelsGo() override
    {
        set.Close();
        EngSetElevationViewFactory(nullptr);
    }
    CElevationLevelSet set;
    ElevationViewHolder holder;
};

TEST_F(ElevationViewInstalledTest, LevelSetsAnswerHeightsThroughTheView)
{
    ASSERT_NO_FATAL_FAILURE(OpenLevels(CElevationFileWriter::Build(Desc())));
    EngInstallElevationView();
    ASSERT_EQ(set.Open(&holder, levels.get()), 1);
    ASSERT_NE(dynamic_cast<CElevationView*>(set.View()), nullptr);
    set.SetLevel(0);
    const int32_t bx = x0 * 128, by = y0 * 128;
    struct Case {
        int32_t c, r;
    } cases[] = {{0, 0}, {130, 7}, {5, 126}, {200, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(set.HeightAt(CellPoint{(bx + c.c) * 4096, (by + c.r) * 4096}), Height(c.c, c.r) * 4096)
            << c.c << "," << c.r;
    }
    // The absent tile has no heights.
    EXPECT_EQ(set.HeightAt(CellPoint{(bx + 200) * 4096, (by + 200) * 4096}), kElevationNoHeight);
}

}  // namespace

namespace {

using namespace blxtest;

class ShadedViewTest : public BlxLevelFixture {
protected:
    void BeforeLevelsGo() override { view.reset(); }

    void OpenShaded()
    {
        ASSERT_NO_FATAL_FAILURE(OpenLevels(CElevationFileWriter::Build(Desc(true))));
        levels->shadedRelief = 1;
        levels->Level(0)->shadeContrast = 300.0;
        view = std::make_unique<CElevationView>();
        ASSERT_EQ(view->Open(*levels), 1);
        ASSERT_NE(view->window.shade, nullptr);
        ASSERT_NE(view->shader, nullptr);
        ASSERT_EQ(view->SelectCurrentLevel(), 1);
        spacing = static_cast<int32_t>(levels->Level(0)->cellMetres);
        baseX = x0 * 128;
        baseY = y0 * 128;
    }

    // The shade of file cell (c, r): central differences inside its tile, one-sided at the
    // tile's edges, scaled by the level's contrast.
    uint8_t ExpectedShade(int32_t c, int32_t r) const
    {
        const int32_t lc = c % 128, lr = r % 128;
        const int32_t left = lc > 0 ? c - 1 : c, right = lc < 127 ? c + 1 : c;
        const int32_t down = lr > 0 ? r - 1 : r, up = lr < 127 ? r + 1 : r;
        CShadeTable table(false, levels->Allocator(), "");
        return table.Lookup(static_cast<int32_t>((Height(right, r) - Height(left, r)) * 300.0), (right - left) * spacing,
                            static_cast<int32_t>((Height(c, up) - Height(c, down)) * 300.0), (up - down) * spacing);
    }

    int ShadeMismatches() const
    {
        const CElevationWindow& w = view->window;
        int wrong = 0;
        for (int32_t r = 0; r < w.height; ++r) {
            for (int32_t c = 0; c < w.width; ++c) {
                const int32_t fc = w.x0 + c * w.step - baseX;
                const int32_t fr = w.y0 + r * w.step - baseY;
                const bool inside = fc >= 0 && fc < 256 && fr >= 0 && fr < 256;
                wrong += w.shade[w.At(c, r)] != (inside ? ExpectedShade(fc, fr) : 0) ? 1 : 0;
            }
        }
        return wrong;
    }

    CellParallelogram Box(int32_t c0, int32_t r0, int32_t c1, int32_t r1) const
    {
        return {(baseX + c0) * 4096, (baseY + r0) * 4096, (c1 - c0) * 4096, 0, 0, (r1 - r0) * 4096};
    }

    std::unique_ptr<CElevationView> view;
    int32_t spacing = 1;
    int32_t baseX = 0;
    int32_t baseY = 0;
};

TEST_F(ShadedViewTest, ShadesFollowTheSlopesAndScrollWithTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(OpenShaded());
    // Across the tile edge at 128, where the differences turn one-sided.
    ASSERT_EQ(view->SelectLevelForBox(Box(100, 110, 150, 140)), 1);
    EXPECT_EQ(ShadeMismatches(), 0);
    std::set<int> distinct;
    for (int32_t i = 0; i < view->window.width * view->window.height; ++i) {
        distinct.insert(view->window.shade[i]);
    }
    EXPECT_GT(distinct.size(), 3u);
    ASSERT_EQ(view->ScrollToBox(Box(120, 95, 170, 125)), 1);
    EXPECT_TRUE(view->window.ring);
    EXPECT_EQ(ShadeMismatches(), 0);
}

TEST_F(ShadedViewTest, ShadedSamplingOnSamplesAndAtNoData)
{
    ASSERT_NO_FATAL_FAILURE(OpenShaded());
    ASSERT_EQ(view->SelectLevelForBox(Box(20, 20, 60, 60)), 1);
    CElevationWindow& w = view->window;
    for (bool cubic : {false, true}) {
        int32_t height = 0;
        uint8_t shade = 0;
        view->InterpolateShaded(10 * 4096, 12 * 4096, false, cubic, &height, &shade);
        if (!cubic) {
            EXPECT_EQ(height, w.grid[w.At(10, 12)] * 4096);
            EXPECT_EQ(shade, w.shade[w.At(10, 12)]);
        } else {
            // The cubic kernel weighs the neighbours in: within the spread of the 4 x 4 block.
            EXPECT_NEAR(height / 4096.0, w.grid[w.At(10, 12)], 12.0);
            EXPECT_NE(height, kNoHeight);
        }
        // A neighbour without a shade byte (not computed, or no data).
        const uint8_t kept = w.shade[w.At(11, 12)];
        w.shade[w.At(11, 12)] = 0;
        view->InterpolateShaded(10 * 4096 + 5, 12 * 4096, false, cubic, &height, &shade);
        EXPECT_EQ(height, kNoHeight) << cubic;
        EXPECT_EQ(shade, 255) << cubic;
        w.shade[w.At(11, 12)] = kept;
    }
    // Meshes carry one shade byte per node.
    std::vector<int32_t> heights(9);
    std::vector<uint8_t> shades(9, 0);
    ElevationGrid grid;
    grid.heights = heights.data();
    grid.shades = shades.data();
    grid.nx = grid.ny = 3;
    ASSERT_EQ(view->SampleMesh(Box(20, 20, 60, 60), grid, false, false), 1);
    EXPECT_EQ(heights[0], Height(20, 20) * 4096);
    EXPECT_EQ(shades[0], ExpectedShade(20, 20));
    EXPECT_EQ(shades[8], ExpectedShade(60, 60));
}

TEST_F(ShadedViewTest, SuspendAndResumeThroughTheLevelSet)
{
    ASSERT_NO_FATAL_FAILURE(OpenShaded());
    ASSERT_EQ(view->SelectLevelForBox(Box(20, 20, 60, 60)), 1);
    // Suspended: window and tile buffers go; reopening brings both back.
    levels->state = 2;
    view->CloseReader(2);
    EXPECT_EQ(view->window.grid, nullptr);
    EXPECT_EQ(view->window.tile.raw, nullptr);
    EXPECT_EQ(view->CellHeight(baseX + 5, baseY + 5), CElevationView::kNoDataSample);
    levels->state = 0;
    ASSERT_EQ(view->OpenReader(*levels), 1);
    ASSERT_EQ(view->LoadCaches(0), 1);
    ASSERT_EQ(view->SelectCurrentLevel(), 1);
    EXPECT_EQ(view->CellHeight(baseX + 5, baseY + 5), Height(5, 5));
    ASSERT_EQ(view->SelectLevelForBox(Box(20, 20, 60, 60)), 1);
    EXPECT_EQ(ShadeMismatches(), 0);
}

}  // namespace
