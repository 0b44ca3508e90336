#include "CElevationFileWriter.h"
#include "CElevationLevelSet.h"
#include "CElevationLevels.h"
#include "CElevationViewDouble.h"
#include "ConfigTestFixture.h"
#include "EngServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

#include "../../database/tests/elevationReference.inc"

using cvnMapTesting::CElevationFileWriter;
using cvnMapTesting::CElevationViewDouble;
using cvnMapTesting::ElevationFileDesc;

constexpr double kX0 = 8.0;
constexpr double kY0 = 47.0;
constexpr double kCell = 1.0 / 16;

ElevationFileDesc GridFile()
{
    ElevationFileDesc desc;
    desc.tileColumns = 2;
    desc.tileRows = 2;
    desc.x0 = kX0;
    desc.y0 = kY0;
    desc.dx = desc.dy = kCell;
    desc.sample = [](int32_t c, int32_t r) { return kInterpGrid[r][c]; };
    return desc;
}

ElevationGeoPoint At(double column, double row)
{
    return {kX0 + column * kCell, kY0 + row * kCell};
}

uint32_t g_ticks = 0;
uint32_t Tick(uint32_t)
{
    return g_ticks += 5;
}

class ElevationLevelSetTest : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        EngSetElevationViewFactory(&CElevationViewDouble::Create);
    }
    void TearDown() override
    {
        set_.Close();
        levels_.Close();
        EngSetElevationViewFactory(nullptr);
        EngClearTimeCallbacks();
        ConfigTest::TearDown();
    }
    // One level per file desc.
    void OpenLevels(const std::vector<ElevationFileDesc>& files)
    {
        std::vector<int32_t> counts(files.size(), 1);
        ASSERT_EQ(levels_.Create(static_cast<uint16_t>(files.size()), counts.data(), counts.data()), 1);
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string path =
                WriteDevice("SDMMC/h/" + std::to_string(i) + ".blx", CElevationFileWriter::Build(files[i]));
            levels_.Level(static_cast<int32_t>(i))->files[0].path = path.c_str();
        }
        ASSERT_TRUE(levels_.Open());
        ASSERT_EQ(set_.Open(&holder_, &levels_), 1);
        view_ = CElevationViewDouble::Last();
        ASSERT_NE(view_, nullptr);
    }

    CElevationLevels levels_;
    CElevationLevelSet set_;
    ElevationViewHolder holder_;
    CElevationViewDouble* view_ = nullptr;
};

TEST_F(ElevationLevelSetTest, HeightsMatchLinearInterpolation)
{
    OpenLevels({GridFile()});
    std::vector<ElevationGeoPoint> points;
    for (const InterpCase& c : kInterpCases) {
        points.push_back(At(c.column, c.row));
    }
    const int32_t n = static_cast<int32_t>(points.size());

    std::vector<int16_t> heights(n);
    view_->decodes.clear();
    ASSERT_EQ(CElevationProfile::ComputePoints(set_, points.data(), n, heights.data(), -1), CElevationProfile::kAllFound);
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_NEAR(heights[i], kInterpCases[i].height, 1.0) << i;
    }
    // Four tiles, each decoded once although many corners share them.
    EXPECT_EQ(view_->decodes.size(), 4u);
    for (const auto& [key, times] : view_->decodes) {
        EXPECT_EQ(times, 1) << key;
    }
    EXPECT_EQ(levels_.current, -1);   // no level was current before

    ASSERT_EQ(set_.SetLevel(0), -1);
    CGridProjection& grid = *levels_.Level(0)->projection;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t h = set_.HeightAt(grid.GeoToCell(points[i].lon, points[i].lat));
        EXPECT_NEAR(h / 4096.0, kInterpCases[i].height, 1.0) << i;
    }
    set_.SetLevel(-1);


    std::vector<double> metres(n);
    ASSERT_EQ(CElevationProfile::Compute(set_, points.data(), n, metres.data(), 0), 1);
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_NEAR(metres[i], kInterpCases[i].height, 1.0) << i;
    }
}

TEST_F(ElevationLevelSetTest, MissingTilesAndPointsOutside)
{
    ElevationFileDesc holed = GridFile();
    holed.missingTiles = {1};   // tile column 1 of row 0
    OpenLevels({holed});
    const ElevationGeoPoint points[] = {At(15.5, 3.0), At(3.0, 3.0), At(20.0, 20.0), At(15.0, 3.0)};
    int16_t heights[4];
    ASSERT_EQ(CElevationProfile::ComputePoints(set_, points, 4, heights, -1), CElevationProfile::kSomeMissing);
    EXPECT_EQ(heights[0], kElevationNoSample);   // its right neighbours lie in the missing tile
    EXPECT_EQ(heights[1], kInterpGrid[3][3]);
    EXPECT_EQ(heights[2], kInterpGrid[20][20]);
    EXPECT_EQ(heights[3], kElevationNoSample);   // on the corner: the right corners still count

    double metres[4];
    ASSERT_EQ(CElevationProfile::Compute(set_, points, 4, metres, -1), 1);
    EXPECT_EQ(metres[0], -16192.0);
    EXPECT_NEAR(metres[1], kInterpGrid[3][3], 1e-9);

    const ElevationGeoPoint far[] = {{100.0, 10.0}, {101.0, 10.0}};
    ASSERT_EQ(CElevationProfile::ComputePoints(set_, far, 2, heights, 0), CElevationProfile::kNoneFound);
    EXPECT_EQ(heights[0], kElevationNoSample);
    EXPECT_EQ(heights[1], kElevationNoSample);
    // No level overlaps those points.
    EXPECT_EQ(CElevationProfile::ComputePoints(set_, far, 2, heights, -1), 0);
    EXPECT_EQ(CElevationProfile::ComputePoints(set_, far, 0, heights, 0), 0);
    EXPECT_EQ(CElevationProfile::ComputePoints(set_, nullptr, 2, heights, 0), 0);

    int32_t counts[2];
    const ElevationGeoPoint spread[] = {At(3.0, 3.0), At(15.5, 3.0), At(31.5, 31.5)};
    // (1,1); (1,1) and (2,1); (2,2), (3,2), (2,3), (3,3): those beyond the file's two columns
    // and rows lie in no file.
    EXPECT_EQ(CElevationProfile::CountTiles(set_, spread, 3, 0, counts), 6);
    EXPECT_EQ(counts[0], 6);
    EXPECT_EQ(counts[1], 3);
    EXPECT_EQ(CElevationProfile::CountTiles(set_, spread, 3, 7, counts), -1);
    EXPECT_EQ(counts[0], 0);
}

TEST_F(ElevationLevelSetTest, FarPointsDoNotAliasTilesInside)
{
    ElevationFileDesc small;
    small.tileSize = 2;
    small.tileColumns = 2;
    small.tileRows = 2;
    small.x0 = kX0;
    small.y0 = kY0;
    small.dx = small.dy = kCell;
    small.sample = [](int32_t, int32_t) { return int16_t{300}; };
    OpenLevels({small});
    // Tile column 65537 of 2 cells: 65536 columns east of the level's first tile.
    const CGridProjection& grid = *levels_.Level(0)->projection;
    const double lon = grid.OriginX() + (65537 * 2 + 0.5) * kCell;
    const ElevationGeoPoint points[] = {{lon, kY0 + 0.5 * kCell}, {lon - 65536 * 2 * kCell, kY0 + 0.5 * kCell}};
    int16_t heights[2];
    ASSERT_EQ(CElevationProfile::ComputePoints(set_, points, 2, heights, 0), CElevationProfile::kSomeMissing);
    EXPECT_EQ(heights[0], kElevationNoSample);
    EXPECT_EQ(heights[1], 300);
    int32_t counts[2];
    EXPECT_EQ(CElevationProfile::CountTiles(set_, points, 1, 0, counts), 1);
    EXPECT_EQ(counts[1], 1);   // in no file
}

TEST_F(ElevationLevelSetTest, UnitFactorAndLevelRestoring)
{
    ElevationFileDesc doubled = GridFile();
    doubled.unitFactor = 2;
    doubled.missingTiles = {3};
    OpenLevels({GridFile(), doubled});
    const ElevationGeoPoint points[] = {At(2.0, 2.0), At(20.5, 20.5)};
    int16_t heights[2];
    levels_.SetCurrent(0);
    ASSERT_EQ(CElevationProfile::ComputePoints(set_, points, 2, heights, 1), CElevationProfile::kSomeMissing);
    EXPECT_EQ(heights[0], 2 * kInterpGrid[2][2]);
    EXPECT_EQ(heights[1], kElevationNoSample);   // not doubled
    EXPECT_EQ(levels_.current, 0);               // the caller's level is back

    double metres[2];
    EXPECT_EQ(CElevationProfile::Compute(set_, points, 2, metres, 5), 0);
    EXPECT_EQ(levels_.current, -1);
    EXPECT_EQ(set_.SetLevel(5), CElevationLevelSet::kNoLevelIndex);

    int32_t low = 0;
    int32_t high = 0;
    int32_t factor = 0;
    EXPECT_EQ(set_.HeightRange(&low, &high, &factor), 0);
    EXPECT_EQ(low, -1228800);
    EXPECT_EQ(high, 40960000);
    EXPECT_EQ(factor, 1);
    set_.SetLevel(1);
    EXPECT_EQ(set_.HeightRange(&low, &high, &factor), 1);
    EXPECT_EQ(factor, 2);
    EXPECT_EQ(high, levels_.Level(1)->highest * 4096);
}

TEST_F(ElevationLevelSetTest, DecodeTimeOfALevel)
{
    ElevationFileDesc desc = GridFile();
    desc.missingTiles = {0};   // the middle tile (the integer mean of 1 and 2 is 1)
    OpenLevels({desc});
    const EngTimeCallbacks clock{&Tick, nullptr, nullptr};
    EngSetTimeCallbacks(&clock);
    EXPECT_DOUBLE_EQ(CElevationProfile::GetTileDecodeTime(set_, 0), 5.0);
    // The row-by-row search found the next tile of the southern row.
    ASSERT_EQ(view_->decodes.size(), 1u);
    EXPECT_EQ(view_->decodes.begin()->first & 0xFFFFFFFFu, (1u << 16) | 2u);
    EXPECT_EQ(levels_.current, -1);
    // Measured once; later calls answer the average.
    EXPECT_DOUBLE_EQ(CElevationProfile::GetTileDecodeTime(set_, 0), 5.0);
    CElevationProfile::RecordDecodeTime(*levels_.Level(0), 15.0);
    EXPECT_DOUBLE_EQ(levels_.Level(0)->decodeTime, 10.0);
    EXPECT_DOUBLE_EQ(CElevationProfile::GetTileDecodeTime(set_, 3), 0.0);
}

TEST_F(ElevationLevelSetTest, ReleaseReopenAndReadArea)
{
    OpenLevels({GridFile()});
    EXPECT_EQ(view_->opens, 1);
    ASSERT_EQ(view_->loadFlags.size(), 1u);
    levels_.state = 0;
    EXPECT_EQ(set_.ReleaseCaches(), 0);
    levels_.state = 1;
    EXPECT_EQ(set_.ReleaseCaches(), 1);
    EXPECT_EQ(view_->closeModes.back(), 1);
    EXPECT_EQ(view_->loadFlags.back(), 1);
    levels_.state = 2;
    EXPECT_EQ(set_.ReleaseCaches(), 1);
    EXPECT_EQ(view_->closeModes.back(), 2);
    EXPECT_EQ(set_.Reopen(1), 1);
    EXPECT_EQ(view_->opens, 2);
    EXPECT_EQ(levels_.state, 0);
    EXPECT_EQ(set_.Reopen(1), 0);   // nothing was released

    set_.SetLevel(0);
    std::vector<int32_t> heights(9);
    ElevationGrid grid;
    grid.heights = heights.data();
    grid.nx = 3;
    grid.ny = 3;
    const CellParallelogram area{20 * 4096, 20 * 4096, 2 * 4096, 0, 0, 2 * 4096};
    ASSERT_EQ(CElevationProfile::ReadArea(set_, area, grid, 0, 0), 1);
    EXPECT_EQ(view_->windowBuilds, 1);
    EXPECT_EQ(heights[0], kInterpGrid[4][4] * 4096);   // level cell 20 is file cell 4
    EXPECT_EQ(heights[8], kInterpGrid[6][6] * 4096);
    EXPECT_EQ(grid.mayHoldNoData, 0);
    ASSERT_EQ(CElevationProfile::ReadArea(set_, area, grid, 0, 0), 1);
    EXPECT_EQ(view_->windowScrolls, 1);   // the window still holds the area

    EXPECT_EQ(set_.Close(), 1);
    EXPECT_EQ(CElevationViewDouble::Last(), nullptr);   // the view went with the set
    EXPECT_EQ(set_.Close(), 0);
}

TEST_F(ElevationLevelSetTest, OpenNeedsAViewAndLevels)
{
    CElevationLevelSet set;
    ElevationViewHolder holder;
    EXPECT_EQ(set.Open(&holder, nullptr), 0);
    EXPECT_EQ(set.Open(nullptr, &levels_), 0);
    EngSetElevationViewFactory(nullptr);
    EXPECT_EQ(set.Open(&holder, &levels_), 0);
    EngSetElevationViewFactory([]() -> IElevationView* {
        auto* view = new CElevationViewDouble;
        view->failOpen = true;
        return view;
    });
    EXPECT_EQ(set.Open(&holder, &levels_), 0);
    EXPECT_EQ(holder.view, nullptr);
}

}  // namespace
