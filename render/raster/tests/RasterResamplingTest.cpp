// Angle tables, rotated boxes and copies, and the tilted per-pixel resampling.
#include "RasterResampling.h"

#include "DualCanvas.h"
#include "GroundProjection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(RasterRotation, AngleIndexAndTables)
{
    struct Case {
        int32_t angle;
        uint8_t index;
    };
    const Case cases[] = {{0, 0}, {360, 0}, {-90, 192}, {270, 192}, {90, 64}, {1, 0}, {2, 1},
                          {-1, 0}, {-2, 255}, {720, 0}, {180, 128}};
    for (const Case& c : cases)
        EXPECT_EQ(RasterAngleIndex(c.angle), c.index) << c.angle;
    EXPECT_EQ(RasterAngleSine(0), 0.0f);
    EXPECT_EQ(RasterAngleCosine(0), 1.0f);
    EXPECT_FLOAT_EQ(RasterAngleSine(64), 1.0f);
    EXPECT_FLOAT_EQ(RasterAngleCosine(128), -1.0f);

    float x = 3.0f, y = 4.0f;
    RotatePoint(x, y, 0);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 4.0f);
    RotatePoint(x, y, 90);  // (3, 4) -> (-4, 3)
    EXPECT_NEAR(x, -4.0f, 1e-5);
    EXPECT_NEAR(y, 3.0f, 1e-5);
}

TEST(RasterRotation, RotatedBoundsSwapTheSidesAtNinety)
{
    const RasterRect r = RotatedBounds({0, 0, 100, 50}, 90);
    EXPECT_NEAR(r.x1 - r.x0, 50, 1);
    EXPECT_NEAR(r.y1 - r.y0, 100, 1);
    EXPECT_NEAR((r.x0 + r.x1) / 2, 50, 1);
    EXPECT_NEAR((r.y0 + r.y1) / 2, 25, 1);
    EXPECT_EQ(RotatedBounds({0, 0, 100, 50}, 0), (RasterRect{0, 0, 100, 50}));
    EXPECT_EQ(RotatedBounds({0, 0, 100, 50}, 360), (RasterRect{0, 0, 100, 50}));
}

class RotatedCopy : public ::testing::Test {
protected:
    static constexpr int32_t kW = 20;
    static constexpr int32_t kH = 12;
    RotatedCopy() : target(kW * kH, 0x0101), source(kW * kH), canvas(0, target.data(), kW, kH)
    {
        for (int32_t i = 0; i < kW * kH; ++i)
            source[static_cast<size_t>(i)] = static_cast<uint16_t>(i + 2);
        source[5] = 0xFFFF;
        image.width = kW;
        image.height = kH;
        image.pixels = source.data();
    }
    std::vector<uint16_t> target, source;
    DualCanvas canvas;
    MapImage image;
};

TEST_F(RotatedCopy, AngleZeroCopiesAllButTheKey)
{
    DrawRotatedImage(canvas, image, 0);
    for (size_t i = 0; i < target.size(); ++i)
        EXPECT_EQ(target[i], i == 5 ? 0x0101 : source[i]) << i;
}

TEST_F(RotatedCopy, HalfTurnReadsThePointReflectedThroughTheCentre)
{
    DrawRotatedImage(canvas, image, 180);
    // Pixel p reads (iw/2, ih/2) - (p - (hcx, hcy)), give or take the fixed-point truncation.
    int32_t matched = 0, written = 0;
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            const uint16_t p = target[static_cast<size_t>(y * kW + x)];
            if (p == 0x0101)
                continue;
            ++written;
            const int32_t index = p - 2;
            const int32_t u = index % kW, v = index / kW;
            EXPECT_LE(std::abs(u - (kW - x)), 1) << x << "," << y;
            EXPECT_LE(std::abs(v - (kH - y)), 1) << x << "," << y;
            matched += u == kW - x && v == kH - y;
        }
    }
    EXPECT_GT(written, kW * kH * 3 / 4);
    EXPECT_GT(matched, 0);
}

// A projection without tilt is the identity, so the frame's mapping is plain to check.
class Tilted : public ::testing::Test {
protected:
    static constexpr int32_t kW = 24;
    static constexpr int32_t kH = 16;
    Tilted() : canvas(kW * kH, 0x0202)
    {
        projection.Setup(0, 0, kW, kH, 0.0f, 0, 0, 0);
        frame.pixels = canvas.data();
        frame.width = kW;
        frame.height = kH;
        frame.ground = {0, 0, kW, kH};
        frame.offWidth = kW;
        frame.offHeight = kH;
    }
    // A page of exactly 256 x 256 pixels on the heap, so ASan sees a read past it.
    static std::unique_ptr<uint16_t[]> Page(uint16_t base)
    {
        auto page = std::make_unique<uint16_t[]>(256 * 256);
        for (int32_t i = 0; i < 256 * 256; ++i)
            page[static_cast<size_t>(i)] = static_cast<uint16_t>(base + (i % 256) + 256 * ((i / 256) % 8));
        return page;
    }
    std::vector<uint16_t> canvas;
    PerspectiveProjection projection;
    TiltedResampler::Frame frame;
};

TEST_F(Tilted, EachPixelComesFromTheNewestPlacementHoldingIt)
{
    auto left = Page(0);
    auto right = Page(0x4000);
    MapImage a, b;
    a.width = a.height = b.width = b.height = 256;
    a.pixels = left.get();
    b.pixels = right.get();
    left[0] = 0xFFFF;  // keyed: the canvas keeps its pixel
    TiltedResampler resampler;
    // Left half: tile a 1:1 from (0, 0). Right half: tile b scaled 2:1 from (10, 2).
    resampler.Add({0, 0, 12, 16, 12, 16, 0, 0, 12, 16, &a});
    resampler.Add({12, 0, 24, 8, 12, 8, 10, 2, 24, 16, &b});
    MapImage odd;
    odd.width = 200;
    odd.height = 256;
    odd.pixels = left.get();
    resampler.Add({0, 0, 24, 16, 24, 16, 0, 0, 24, 16, &odd});  // not a page: left out
    EXPECT_EQ(resampler.Count(), 2u);
    resampler.Resample(frame, projection);
    EXPECT_EQ(canvas[0], 0x0202);
    EXPECT_EQ(canvas[1], left[1]);
    EXPECT_EQ(canvas[5 * kW + 7], left[5 * 256 + 7]);
    EXPECT_EQ(canvas[3 * kW + 15], right[(2 + 6) * 256 + 10 + 6]);
    EXPECT_EQ(canvas[12 * kW + 20], 0x0202);  // in no placement
}

TEST_F(Tilted, AMisSizedEntryReadsNothingOutsideItsPage)
{
    auto page = Page(0);
    MapImage tile;
    tile.width = tile.height = 256;
    tile.pixels = page.get();
    TiltedResampler resampler;
    // Claims 4000 source pixels from (200, 250) and a negative origin on the other.
    resampler.Add({0, 0, 12, 16, 12, 16, 200, 250, 4000, 4000, &tile});
    resampler.Add({12, 0, 24, 16, 12, 16, -300, -300, 10, 10, &tile});
    resampler.Resample(frame, projection);
    EXPECT_EQ(canvas[15 * kW + 11], page[255 * 256 + 255]);
    EXPECT_EQ(canvas[0 * kW + 12], page[0]);
}

TEST_F(Tilted, NothingToDrawLeavesTheCanvas)
{
    TiltedResampler resampler;
    resampler.Resample(frame, projection);
    for (uint16_t p : canvas)
        ASSERT_EQ(p, 0x0202);
}

}  // namespace
