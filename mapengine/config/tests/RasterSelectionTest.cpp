// Raster image selection: the region chosen by scale and by resolution ratio, the tiles of a
// view with and without filling its gaps from further regions, one listing per tile, and a
// randomised check that the selected tiles cover every imaged point of the view.
#include "CRasterSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CRasterImageWriter.h"
#include "CRasterSetList.h"
#include "CRegionIndex.h"
#include "ConfigTestFixture.h"
#include "RmpImageInfo.h"
#include "RmpTileList.h"

using cvnMapTesting::CRasterImageWriter;
using cvnMapTesting::RasterImage;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An image with every tile of its box on the grid of the given tile size.
RasterImage Covering(double west, double east, double south, double north, uint16_t pixels, double tile = 0.5)
{
    RasterImage image;
    image.pixelsX = pixels;
    image.pixelsY = pixels;
    image.tileWidth = tile;
    image.tileHeight = tile;
    image.minX = west;
    image.maxX = east;
    image.minY = south;
    image.maxY = north;
    const auto c0 = static_cast<int32_t>(std::floor((west + 180.0) / tile));
    const auto c1 = static_cast<int32_t>(std::ceil((east + 180.0) / tile));
    const auto r0 = static_cast<int32_t>(std::floor((south + 90.0) / tile));
    const auto r1 = static_cast<int32_t>(std::ceil((north + 90.0) / tile));
    for (int32_t c = c0; c < c1; ++c) {
        for (int32_t r = r0; r < r1; ++r) {
            image.tiles.push_back({c, r, "tile"});
        }
    }
    return image;
}

// 256 pixels of a 0.5-degree tile.
constexpr RmpResolution kBase{0.5 / 256, 0.5 / 256};

class RasterSelection : public cvnConfigTesting::ConfigTest {
protected:
    void TearDown() override
    {
        CRegionIndex::DestroyInstance();
        RmpSetScaleRange(0.5, 4.0);
        ConfigTest::TearDown();
    }
    // Adds the image; the region it went to.
    int Add(const RasterImage& image, double minScale = -1.0, double maxScale = -1.0)
    {
        const std::string name = "SDMMC/raster/i" + std::to_string(next_++);
        WriteDevice(name + ".tlm", CRasterImageWriter::Build(image));
        const int number = CRegionIndex::GetInstance()->AddImage(Device(name).c_str(), minScale, maxScale);
        EXPECT_GE(number, 0);
        return number;
    }
    static int RegionOf(int image)
    {
        RmpImageInfo info{};
        RmpGetMapSetInfo(image, &info);
        return info.regionIndex;
    }
    static uint16_t Select(const MapBox& box, RmpResolution q, double scale = 1000.0)
    {
        return RmpSelectRegion(box, q, scale, {});
    }
    // Region and image of each selected tile, in order.
    static std::vector<std::pair<int, int>> Tiles(const RmpTileList& list)
    {
        std::vector<std::pair<int, int>> tiles;
        for (uint32_t i = 0; i < list.GetCount(); ++i) {
            tiles.emplace_back(list.GetAt(i)->regionIndex, list.GetAt(i)->imageNumber);
        }
        return tiles;
    }

    int next_ = 0;
};

TEST(RasterResolutionRatio, TakesTheAxisFarthestFromOne)
{
    struct Case {
        RmpResolution region;
        double ratio;
    };
    // Requested 1 x 1: the region's resolution is the axis ratio.
    const Case cases[] = {
        {{2, 3}, 3},       {{3, 2}, 3},         {{0.5, 0.8}, 0.5}, {{0.8, 0.5}, 0.5}, {{0.5, 1.5}, 0.5},
        {{0.8, 1.5}, 1.5}, {{3, 0.5}, 3},       {{1.5, 0.25}, 0.25}, {{1, 1}, 1},     {{kNaN, 1}, 0},
        {{1, kNaN}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.region.x << " " << c.region.y);
        EXPECT_EQ(RmpResolutionRatio(c.region, RmpResolution{1, 1}), c.ratio);
    }
    EXPECT_EQ(RmpResolutionRatio(RmpResolution{1, 4}, RmpResolution{2, 2}), 2);
}

TEST_F(RasterSelection, AScaleRangeIncludesItsMinimumAndExcludesItsMaximum)
{
    const int rangedImage = Add(Covering(0, 1, 10, 11, 256), 0, 50000);
    // A region without range whose ratio (8) no tolerance admits.
    Add(Covering(0, 1, 10, 11, 32));
    const int ranged = RegionOf(rangedImage);   // regions move as others are filed before them
    const MapBox view{0.2, 0.8, 10.2, 10.8};
    EXPECT_EQ(Select(view, kBase, 20000), ranged);
    EXPECT_EQ(Select(view, kBase, 0), ranged);
    EXPECT_EQ(Select(view, kBase, 50000), kRmpNoRegion);
    // A view the ranged region does not reach.
    EXPECT_EQ(Select(MapBox{5, 6, 10, 11}, kBase, 20000), kRmpNoRegion);
    EXPECT_EQ(RmpSelectRegion(view, kBase, 20000, {static_cast<uint16_t>(ranged)}), kRmpNoRegion);
}

TEST_F(RasterSelection, ResolutionCandidatesWithinTheToleranceGiveTheFinerRegion)
{
    // Ratios 0.8 (320 pixels) and 2.5 (102.4: the ratio of 100 pixels is 2.56).
    const int finerImage = Add(Covering(0, 1, 10, 11, 320));
    const int coarserImage = Add(Covering(0, 1, 10, 11, 100));
    const int finer = RegionOf(finerImage);
    const int coarser = RegionOf(coarserImage);
    ASSERT_NE(finer, coarser);
    const MapBox view{0.2, 0.8, 10.2, 10.8};
    EXPECT_EQ(Select(view, kBase), finer);
    // With the finer region excluded the coarser is the answer; with both, none.
    EXPECT_EQ(RmpSelectRegion(view, kBase, 1000, {static_cast<uint16_t>(finer)}), coarser);
    EXPECT_EQ(RmpSelectRegion(view, kBase, 1000, {static_cast<uint16_t>(finer), static_cast<uint16_t>(coarser)}),
              kRmpNoRegion);
    // A tighter tolerance refuses the finer one (0.8 < 0.9) and keeps the coarser (2.56 <= 3).
    RmpSetScaleRange(0.9, 3.0);
    EXPECT_EQ(Select(view, kBase), coarser);
}

TEST_F(RasterSelection, RatiosOutsideTheToleranceAreRefusedAndOneIsTaken)
{
    struct Case {
        const char* name;
        uint16_t pixels;
        bool chosen;
    };
    // Each time with a second region far away, so that the single-region rule does not apply.
    const Case cases[] = {{"ratio 5", 51, false}, {"ratio 1", 256, true}, {"ratio 0.25", 1024, false},
                          {"ratio 0.5", 512, true}, {"ratio 4", 64, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int image = Add(Covering(0, 1, 10, 11, c.pixels));
        Add(Covering(50, 51, 10, 11, 256, 1.0));
        const int region = RegionOf(image);
        const MapBox view{0.2, 0.8, 10.2, 10.8};
        EXPECT_EQ(Select(view, kBase), c.chosen ? region : kRmpNoRegion);
        // The single-region rule gives the same answer.
        CRegionIndex::DestroyInstance();
        EXPECT_EQ(RegionOf(Add(Covering(0, 1, 10, 11, c.pixels))), 0);
        EXPECT_EQ(Select(view, kBase), c.chosen ? 0 : kRmpNoRegion);
        CRegionIndex::DestroyInstance();
    }
}

TEST_F(RasterSelection, NoSuitableRegionLeavesTheOutSetAsItWas)
{
    Add(Covering(0, 1, 10, 11, 51));   // ratio 5
    RmpTileList out;
    ASSERT_EQ(out.Add(RmpTileCreate()), 1);
    RmpTile* before = out.GetAt(0);
    EXPECT_EQ(RmpSelectImagesInRegion(MapBox{0.2, 0.8, 10.2, 10.8}, kBase, 1000, &out, 1), 1);
    ASSERT_EQ(out.GetCount(), 1u);
    EXPECT_EQ(out.GetAt(0), before);
}

TEST_F(RasterSelection, FillingTakesFurtherRegionsOnlyWhereTheMainLeavesGaps)
{
    // The main region (ratio 1) covers longitudes 0 to 1; a finer one (ratio 0.8) 0 to 2; a
    // third (ratio 2.56) lies far away.
    const int main = Add(Covering(0, 1, 10, 11, 256));
    const int wide = Add(Covering(0, 2, 10, 11, 320));
    Add(Covering(40, 41, 10, 11, 100));
    const int mainRegion = RegionOf(main);
    const int wideRegion = RegionOf(wide);
    // First with a tolerance that refuses the finer region's 0.8.
    RmpSetScaleRange(0.9, 4.0);
    struct Case {
        const char* name;
        MapBox view;
        int fill;
        std::vector<std::pair<int, int>> tiles;
    };
    const std::vector<Case> cases = {
        {"view inside the main region", {0.1, 0.9, 10.1, 10.4}, 1, {{mainRegion, main}, {mainRegion, main}}},
        {"no fill flag", {0.6, 1.4, 10.1, 10.4}, 0x100, {{mainRegion, main}}},
        // The gap east of the main image needs the finer region, which the tolerance now
        // refuses: nothing fills it.
        {"gap no region may fill", {0.6, 1.4, 10.1, 10.4}, 1, {{mainRegion, main}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RmpTileList out;
        EXPECT_EQ(RmpSelectImagesInRegion(c.view, kBase, 1000, &out, c.fill), 1);
        EXPECT_EQ(Tiles(out), c.tiles);
    }
    RmpSetScaleRange(0.5, 4.0);
    // With 0.8 admitted the main region (ratio 1, nearest from below) stays the first choice
    // and the finer one fills the gap east of it: its tile comes first.
    RmpTileList out;
    EXPECT_EQ(RmpSelectImagesInRegion(MapBox{0.6, 1.4, 10.1, 10.4}, kBase, 1000, &out, 1), 1);
    EXPECT_EQ(Tiles(out), (std::vector<std::pair<int, int>>{{wideRegion, wide}, {mainRegion, main}}));
    EXPECT_EQ(out.GetAt(0)->column, 362);
}

TEST_F(RasterSelection, GapsAreFilledFromTheNextRegionWithItsTilesFirstAndEachTileOnce)
{
    // Main: 0.5-degree tiles over longitudes 0 to 1, but with tiles only in the western
    // column, so the eastern column's two grid boxes are gaps. Fill: one 1-degree tile over
    // both, found for each gap box.
    RasterImage holed = Covering(0, 1, 10, 11, 256);
    std::vector<cvnMapTesting::RasterTile> west;
    for (const auto& tile : holed.tiles) {
        if (tile.column == 360) {
            west.push_back(tile);
        }
    }
    holed.tiles = west;
    const int main = Add(holed);
    const int fill = Add(Covering(0, 1, 10, 11, 512, 1.0));   // ratio 1 as well, another tile size
    const int mainRegion = RegionOf(main);
    const int fillRegion = RegionOf(fill);
    ASSERT_NE(mainRegion, fillRegion);
    // Equal ratios: the finer tile size files the holed image first, and it is chosen.
    const MapBox view{0.1, 0.9, 10.1, 10.9};
    ASSERT_LT(mainRegion, fillRegion);
    ASSERT_EQ(Select(view, kBase), mainRegion);

    RmpTileList out;
    EXPECT_EQ(RmpSelectImagesInRegion(view, kBase, 1000, &out, 1), 1);
    EXPECT_EQ(Tiles(out), (std::vector<std::pair<int, int>>{{fillRegion, fill}, {mainRegion, main}, {mainRegion, main}}));
    RmpTileList plain;
    EXPECT_EQ(RmpSelectImagesInRegion(view, kBase, 1000, &plain, 0), 1);
    EXPECT_EQ(Tiles(plain), (std::vector<std::pair<int, int>>{{mainRegion, main}, {mainRegion, main}}));
}

// Random images of three resolutions within the tolerance: every point of the view that
// lies well inside an image lies in the coverage box of a selected tile, and no tile is
// listed twice.
TEST_F(RasterSelection, SelectedTilesCoverEveryImagedPointOfTheView)
{
    std::mt19937 random(51070);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const uint16_t pixels[] = {256, 200, 320};
    const double tiles[] = {0.5, 0.25, 1.0};
    for (int round = 0; round < 25; ++round) {
        std::vector<MapBox> boxes;
        for (int k = 0; k < 6; ++k) {
            const double west = 3.0 * unit(random);
            const double south = 3.0 * unit(random);
            const MapBox box{west, west + 0.3 + 1.5 * unit(random), south, south + 0.3 + 1.5 * unit(random)};
            const size_t kind = random() % 3;
            Add(Covering(box.minX, box.maxX, box.minY, box.maxY, static_cast<uint16_t>(pixels[kind] * tiles[kind] / 0.5),
                         tiles[kind]));
            boxes.push_back(box);
        }
        const double vw = 3.0 * unit(random);
        const double vs = 3.0 * unit(random);
        const MapBox view{vw, vw + 0.2 + unit(random), vs, vs + 0.2 + unit(random)};
        RmpTileList out;
        ASSERT_EQ(RmpSelectImagesInRegion(view, kBase, 1000, &out, 1), 1);

        std::set<std::tuple<int, int, int, int>> seen;
        for (uint32_t i = 0; i < out.GetCount(); ++i) {
            const RmpTile& t = *out.GetAt(i);
            EXPECT_TRUE(seen.insert({t.regionIndex, t.column, t.row, t.imageNumber}).second) << "round " << round;
        }
        const bool anyTouches = std::any_of(boxes.begin(), boxes.end(), [&](const MapBox& b) {
            return CRegionIndex::BoxesOverlap(b, view) != 0;
        });
        if (!anyTouches) {
            EXPECT_EQ(out.GetCount(), 0u);
            CRegionIndex::DestroyInstance();
            continue;
        }
        constexpr double kMargin = 1e-6;
        for (int s = 0; s < 300; ++s) {
            const double x = view.minX + (view.maxX - view.minX) * unit(random);
            const double y = view.minY + (view.maxY - view.minY) * unit(random);
            const bool imaged = std::any_of(boxes.begin(), boxes.end(), [&](const MapBox& b) {
                return x > b.minX + kMargin && x < b.maxX - kMargin && y > b.minY + kMargin && y < b.maxY - kMargin;
            });
            if (!imaged) {
                continue;
            }
            bool covered = false;
            for (uint32_t i = 0; i < out.GetCount() && !covered; ++i) {
                const MapBox& c = out.GetAt(i)->clippedBox;
                covered = x >= c.minX && x <= c.maxX && y >= c.minY && y <= c.maxY;
            }
            ASSERT_TRUE(covered) << "round " << round << " point " << x << " " << y;
        }
        CRegionIndex::DestroyInstance();
    }
}

}   // namespace
