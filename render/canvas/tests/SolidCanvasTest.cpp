// The solid canvas's own operations and pixel primitives.
#include "CanvasBlend.h"
#include "SolidCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SolidCanvasFixture : public ::testing::Test {
protected:
    static constexpr int32_t kW = 40;
    static constexpr int32_t kH = 30;
    SolidCanvasFixture() : pixels(kW * kH, 0), canvas(pixels.data(), kW, kH) {}

    int32_t CountOf(uint16_t colour) const
    {
        int32_t n = 0;
        for (uint16_t p : pixels)
            n += p == colour;
        return n;
    }
    uint16_t At(int32_t x, int32_t y) const { return pixels[y * kW + x]; }

    std::vector<uint16_t> pixels;
    SolidCanvas canvas;
};

TEST_F(SolidCanvasFixture, SetPixelKeepsToTheClipRectangle)
{
    canvas.SetClipRect(5, 20, 3, 10);
    const int32_t outside[][2] = {{4, 5}, {20, 5}, {6, 2}, {6, 10}, {-1, -1}, {kW, kH}};
    for (const auto& p : outside)
        canvas.SetPixel(p[0], p[1], 0xFFFF);
    EXPECT_EQ(CountOf(0xFFFF), 0);
    canvas.SetPixel(19, 9, 0xFFFF);
    canvas.SetPixel(5, 3, 0xFFFF);
    EXPECT_EQ(At(19, 9), 0xFFFF);
    EXPECT_EQ(At(5, 3), 0xFFFF);
    EXPECT_EQ(CountOf(0xFFFF), 2);
}

TEST_F(SolidCanvasFixture, FillClipRectWritesExactlyTheRectangle)
{
    canvas.SetClipRect(10, 20, 5, 6);
    canvas.FillClipRect(0xF00F);
    EXPECT_EQ(CountOf(0xF00F), 10);
    for (int32_t x = 10; x < 20; ++x)
        EXPECT_EQ(At(x, 5), 0xF00F);
    // Odd starts and lengths take the unaligned first and last pixels.
    canvas.SetClipRect(3, 10, 0, 2);
    canvas.FillClipRect(0x1234);
    EXPECT_EQ(CountOf(0x1234), 14);
    EXPECT_EQ(At(2, 0), 0);
    EXPECT_EQ(At(10, 1), 0);
}

TEST_F(SolidCanvasFixture, PatternOriginAdds)
{
    canvas.MovePatternOrigin(3, 4);
    canvas.MovePatternOrigin(3, 4);
    EXPECT_EQ(canvas.PatternOriginX(), 6);
    EXPECT_EQ(canvas.PatternOriginY(), 8);
}

TEST_F(SolidCanvasFixture, SpansClipAndRunBothWays)
{
    struct Case {
        int32_t x, n, first, last;  // expected columns first..last, none when first > last
    };
    const Case cases[] = {{10, -3, 8, 10}, {10, 3, 10, 12}, {10, 0, 1, 0}, {-2, 5, 0, 2},
                          {38, 10, 38, 39}, {1, -5, 0, 1}};
    for (const Case& c : cases) {
        std::fill(pixels.begin(), pixels.end(), 0);
        canvas.DrawHSpan(c.x, 7, c.n, 0xFFFF);
        for (int32_t x = 0; x < kW; ++x)
            ASSERT_EQ(At(x, 7), (x >= c.first && x <= c.last) ? 0xFFFF : 0) << c.x << " " << c.n << " @" << x;
        EXPECT_EQ(CountOf(0xFFFF), c.first > c.last ? 0 : c.last - c.first + 1);
        std::fill(pixels.begin(), pixels.end(), 0);
        canvas.DrawVSpan(7, c.x, c.n, 0xFFFF);
        for (int32_t y = 0; y < kH; ++y)
            ASSERT_EQ(At(7, y), (y >= c.first && y <= c.last && y < kH) ? 0xFFFF : 0) << c.x << " " << c.n;
    }
}

TEST_F(SolidCanvasFixture, HalfAndQuarterBlends)
{
    canvas.HalfBlendPixel(0, 0, 0xFFFF);
    EXPECT_EQ(At(0, 0), 0x7BEF);
    pixels[1] = 0x0821;
    canvas.HalfBlendPixel(1, 0, 0x0821);
    EXPECT_EQ(At(1, 0), 0x0821);
    canvas.SetClipRect(0, 1, 0, 1);
    canvas.HalfBlendPixel(2, 0, 0xFFFF);
    EXPECT_EQ(At(2, 0), 0);

    // Spans of every alignment against the one-pixel form, per channel floor((c + p) / 2).
    for (int32_t start = 0; start < 3; ++start)
        for (int32_t count = 0; count < 6; ++count) {
            uint16_t row[10];
            for (int32_t i = 0; i < 10; ++i)
                row[i] = static_cast<uint16_t>(0x1357 * (i + 1));
            uint16_t expect[10];
            std::copy(row, row + 10, expect);
            for (int32_t i = start; i < start + count; ++i) {
                const uint16_t c = 0xA5C3, p = expect[i];
                expect[i] = static_cast<uint16_t>(((((c >> 11) + (p >> 11)) / 2) << 11) |
                                                  (((((c >> 5) & 63) + ((p >> 5) & 63)) / 2) << 5) |
                                                  (((c & 31) + (p & 31)) / 2));
            }
            SolidCanvas::HalfBlendSpan(row + start, count, 0xA5C3);
            for (int32_t i = 0; i < 10; ++i)
                ASSERT_EQ(row[i], expect[i]) << start << " " << count << " @" << i;
        }

    EXPECT_EQ(SolidCanvas::QuarterBlend(0xFFFF, 0x0000), 0x39E7);
    EXPECT_EQ(SolidCanvas::ThreeQuarterBlend(0xFFFF, 0x0000), 0xFFFF - 0x39E7);
    EXPECT_EQ(SolidCanvas::QuarterBlend(0x1234, 0x1234), 0x1234);

    canvas.SetClipRect(0, kW, 0, kH);
    pixels[5] = 0;
    canvas.BlendPixel(5, 0, CanvasBlend::Spread(0xFFFF), 16);
    EXPECT_EQ(At(5, 0), 0x7BEF);
}

}  // namespace
