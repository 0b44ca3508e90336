// Elevation tint and hill shading: the palette against gdaldem, no-elevation samples, the shade
// factors, damaged tiles, one value per pixel at exponent 0, and frames that reuse their grids.
#include "ElevationLayer.h"

#include "GroundProjection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

#include "reference/ElevationRamp.inc"

const ElevationRampPoint kGreyRamp[] = {{0.0f, 0, 0, 0, 0}, {100.0f, 255, 255, 255, 0}};

constexpr int32_t kW = 64;
constexpr int32_t kH = 80;

// A tile of 9 x 11 samples in cells of 8 pixels (c = 3, scale 2^4 so d = 8) that covers the
// 64 x 80 target; every raw value and shade byte the same unless a case changes them.
struct TileData {
    TileData(int32_t raw, uint8_t shade, int32_t columns = 9, int32_t rows = 11)
        : elevations(static_cast<size_t>(columns * rows), raw),
          shades(static_cast<size_t>(columns * rows), shade)
    {
        tile.columns = columns;
        tile.rows = rows;
        tile.exponent = 3;
        tile.scale = 16;
        Refresh();
    }
    void Refresh()
    {
        tile.elevations = elevations.data();
        tile.elevationCount = elevations.size();
        tile.shades = shades.data();
        tile.shadeCount = shades.size();
    }
    std::vector<int32_t> elevations;
    std::vector<uint8_t> shades;
    ElevationTile tile;
};

class Elevation : public ::testing::Test {
protected:
    Elevation() : pixels(kW * kH, 0xFFFF)
    {
        layer.BuildPalette(kGreyRamp, 2);
        target.pixels = pixels.data();
        target.width = kW;
        target.height = kH;
        target.box = {0, 0, kW, kH};
    }
    std::vector<uint16_t> pixels;
    ElevationLayer layer;
    ElevationTarget target;
};

TEST_F(Elevation, TwoPointRampMatchesGdaldem)
{
    for (int32_t k = 0; k < ElevationLayer::kPaletteSize; ++k) {
        const uint16_t e = layer.PaletteEntry(k);
        EXPECT_LE(std::abs((e >> 11) - (kGdalGrey[k] >> 3)), 1) << k;
        EXPECT_LE(std::abs(((e >> 5) & 0x3F) - (kGdalGrey[k] >> 2)), 1) << k;
        EXPECT_LE(std::abs((e & 0x1F) - (kGdalGrey[k] >> 3)), 1) << k;
    }
    EXPECT_EQ(layer.PaletteEntry(190), (15 << 11) | (31 << 5) | 15);  // elevation 0: grey 127
    ElevationLayer none;
    EXPECT_FALSE(none.BuildPalette(nullptr, 0));
    TileData data(0, 0);
    EXPECT_FALSE(none.Load(data.tile));  // no ramp, nothing loads
}

TEST_F(Elevation, TintColoursByElevationAndSkipsMissingSamples)
{
    // Raw 0 at scale 16 is elevation 0: palette entry 190 everywhere.
    TileData flat(0, 0);
    ASSERT_TRUE(layer.Load(flat.tile));
    ASSERT_TRUE(layer.DrawTint(target));
    for (uint16_t p : pixels)
        ASSERT_EQ(p, layer.PaletteEntry(190));

    std::fill(pixels.begin(), pixels.end(), 0x1234);
    TileData missing(ElevationLayer::kNoElevation - 1, 0);
    ASSERT_TRUE(layer.Load(missing.tile));
    ASSERT_TRUE(layer.DrawTint(target));
    for (uint16_t p : pixels)
        ASSERT_EQ(p, 0x1234);
}

TEST_F(Elevation, ShadeFactors)
{
    struct Case {
        uint8_t shade;
        int32_t factor;  // of 64
    };
    for (const Case& c : {Case{0, 17}, Case{100, 42}, Case{182, 64}, Case{255, 64}}) {
        std::fill(pixels.begin(), pixels.end(), 0xFFFF);
        TileData data(0, c.shade);
        ASSERT_TRUE(layer.Load(data.tile));
        ASSERT_TRUE(layer.DrawShade(target));
        const uint16_t expected = c.factor == 64
                                      ? 0xFFFF
                                      : static_cast<uint16_t>(((31 * c.factor >> 6) << 11) |
                                                              ((63 * c.factor >> 6) << 5) |
                                                              (31 * c.factor >> 6));
        for (uint16_t p : pixels)
            ASSERT_EQ(p, expected) << int(c.shade);
    }
}

TEST_F(Elevation, DamagedTilesAreSkipped)
{
    struct Case {
        const char* what;
        int32_t columns, rows, exponent, scale;
        size_t shorten;
    };
    const Case cases[] = {
        {"one column", 1, 11, 3, 16, 0},
        {"one row", 9, 1, 3, 16, 0},
        {"no columns", 0, 0, 3, 16, 0},
        {"scale 0", 9, 11, 3, 0, 0},
        {"negative scale", 9, 11, 3, -16, 0},
        {"exponent above the precision", 9, 11, 9, 16, 0},  // d = 8
        {"negative exponent", 9, 11, -1, 16, 0},
        {"short arrays", 9, 11, 3, 16, 1},
    };
    for (const Case& c : cases) {
        TileData data(0, 0);
        data.tile.columns = c.columns;
        data.tile.rows = c.rows;
        data.tile.exponent = c.exponent;
        data.tile.scale = c.scale;
        data.tile.elevationCount -= c.shorten;
        EXPECT_FALSE(layer.Load(data.tile)) << c.what;
        EXPECT_FALSE(layer.DrawTint(target)) << c.what;
        EXPECT_FALSE(layer.DrawShade(target)) << c.what;
    }
    TileData data(0, 0);
    data.tile.shades = nullptr;
    EXPECT_FALSE(layer.Load(data.tile));
    for (uint16_t p : pixels)
        ASSERT_EQ(p, 0xFFFF);
}

TEST_F(Elevation, ExponentZeroDrawsOneValuePerPixel)
{
    // 65 x 81 samples of one pixel each; raw values at scale 2^12 (d = 0) are elevations.
    TileData data(0, 0, kW + 1, kH + 1);
    data.tile.exponent = 0;
    data.tile.scale = 4096;
    for (int32_t y = 0; y <= kH; ++y)
        for (int32_t x = 0; x <= kW; ++x)
            data.elevations[static_cast<size_t>(y * (kW + 1) + x)] = (x + y * 7) * 32;
    ASSERT_TRUE(layer.Load(data.tile));
    ASSERT_TRUE(layer.DrawTint(target));
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            ASSERT_EQ(pixels[static_cast<size_t>(y * kW + x)],
                      layer.PaletteEntry(std::min(190 + x + y * 7, 379)))
                << x << "," << y;
}

TEST_F(Elevation, FramesReuseTheirGrids)
{
    TileData data(100, 50);
    ASSERT_TRUE(layer.Load(data.tile));
    const size_t capacity = layer.ShadeCapacity();
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_TRUE(layer.Load(data.tile));
        ASSERT_TRUE(layer.DrawTint(target));
        ASSERT_TRUE(layer.DrawShade(target));
    }
    EXPECT_EQ(layer.ShadeCapacity(), capacity);
}

}  // namespace

namespace {

TEST(ElevationLevel, FirstFineEnoughCandidateAndItsLevel)
{
    const ElevationCandidate candidates[] = {{7, 1.0}, {8, 10.0}, {9, 100.0}};
    ElevationChoice choice;
    // Kind 1 at r = 1: u = 4; 1.0 x 1.5 is not above 4, 10 x 1.5 is: candidate 8. Then u
    // doubles while below 10 x 4 / 7 = 5.71: once, level 3.
    ASSERT_TRUE(ChooseElevationLevel(1, 1.0, false, candidates, 3, choice));
    EXPECT_EQ(choice.id, 8);
    EXPECT_EQ(choice.level, 3);
    // Perspective: start level 3, u = 8, already above 5.71.
    ASSERT_TRUE(ChooseElevationLevel(1, 1.0, true, candidates, 3, choice));
    EXPECT_EQ(choice.id, 8);
    EXPECT_EQ(choice.level, 3);
    // The doubling stops past the top level.
    const ElevationCandidate coarse[] = {{3, 1e9}};
    ASSERT_TRUE(ChooseElevationLevel(3, 1.0, false, coarse, 1, choice));
    EXPECT_EQ(choice.level, 6);
    // None fine enough; kind 0 tries again with factor 1.75 from level 1 and adds 2.
    const ElevationCandidate fine[] = {{4, 5.0}};
    EXPECT_FALSE(ChooseElevationLevel(1, 4.0, false, fine, 1, choice));
    EXPECT_EQ(choice.id, -1);
    EXPECT_EQ(choice.level, -1);
    ASSERT_TRUE(ChooseElevationLevel(0, 2.0, false, fine, 1, choice));  // u = 16, then 4 < 8.75
    EXPECT_EQ(choice.id, 4);
    EXPECT_EQ(choice.level, 3);
    EXPECT_FALSE(ChooseElevationLevel(5, 1.0, false, candidates, 3, choice));
}

TEST(ElevationWalk, AnUntiltedProjectionDrawsAsTheFlatView)
{
    const ElevationRampPoint ramp[] = {{0.0f, 0, 0, 0, 0}, {100.0f, 255, 255, 255, 0}};
    ElevationLayer layer;
    layer.BuildPalette(ramp, 2);
    std::vector<int32_t> elevations(9 * 11);
    for (size_t i = 0; i < elevations.size(); ++i)
        elevations[i] = static_cast<int32_t>(i * 97 % 4000);
    std::vector<uint8_t> shades(elevations.size(), 30);
    ElevationTile tile{9, 11, 3, 16, elevations.data(), elevations.size(), shades.data(), shades.size()};
    ASSERT_TRUE(layer.Load(tile));
    std::vector<uint16_t> flat(kW * kH, 0xFFFF), tilted(kW * kH, 0xFFFF);
    ElevationTarget target;
    target.width = kW;
    target.height = kH;
    target.box = {0, 0, kW, kH};
    target.pixels = flat.data();
    layer.DrawTint(target);
    layer.DrawShade(target);
    PerspectiveProjection projection;
    projection.Setup(0, 0, kW, kH, 0.0f, 0, 0, 0);
    target.projection = &projection;
    target.pixels = tilted.data();
    layer.DrawTint(target);
    layer.DrawShade(target);
    EXPECT_EQ(flat, tilted);
    // A real tilt keeps every write inside the canvas (ASan).
    projection.Setup(0, 0, kW, kH, 1.0f, 0, 0, 0);
    layer.DrawTint(target);
    layer.DrawShade(target);
}

}  // namespace
