// The renderer's arithmetic routines against independent models.
#include "BitmapFont.h"
#include "MapImage.h"
#include "RenderArithmetic.h"
#include "SolidCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// floor(sqrt(v)) by a float guess corrected in integers: a different route from the bit loop.
uint64_t FloorSqrt(uint64_t v)
{
    auto r = static_cast<uint64_t>(std::sqrt(static_cast<long double>(v)));
    while (r > 0 && (r > 0xFFFFFFFFull || r * r > v))
        --r;
    while (r + 1 <= 0xFFFFFFFFull && (r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

// Nearest: r, plus 1 when v > r^2 + r.
uint64_t RoundedSqrt(uint64_t v)
{
    const uint64_t r = FloorSqrt(v);
    return v > r * r + r ? r + 1 : r;
}

uint32_t Sqrt64(uint64_t v)
{
    return IntSqrt64(static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32));
}

TEST(IntSqrt, EdgeCases)
{
    const std::pair<uint32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {6, 2}, {7, 3},
                                                  {0xFFFFFFFFu, 65536}, {0xFFFE0001u, 65535}};
    for (auto [v, r] : cases)
        EXPECT_EQ(IntSqrt32(v), r) << v;
    EXPECT_EQ(Sqrt64(1ull << 40), 1u << 20);
    EXPECT_EQ(Sqrt64((1ull << 40) + (1ull << 20)), 1u << 20);
    EXPECT_EQ(Sqrt64((1ull << 40) + (1ull << 20) + 1), (1u << 20) + 1);
    EXPECT_EQ(Sqrt64(~0ull), 0xFFFFFFFFu);  // the nearest root, 2^32, does not fit
    const std::pair<uint64_t, uint32_t> floors[] = {
        {0, 0}, {1, 1}, {3, 1}, {4, 2}, {8, 2}, {0xFFFFFFFE00000001ull, 0xFFFFFFFFu},
        {0xFFFFFFFE00000000ull, 0xFFFFFFFEu}, {~0ull, 0xFFFFFFFFu}};
    for (auto [v, r] : floors)
        EXPECT_EQ(IntSqrtFloor64(v), r) << v;
}

TEST(IntSqrt, ExhaustiveBelow2To24)
{
    for (uint32_t v = 0; v < (1u << 24); ++v) {
        const uint64_t expected = RoundedSqrt(v);
        if (static_cast<uint64_t>(IntSqrt32(v)) != expected || Sqrt64(v) != expected)
            FAIL() << v << ": " << IntSqrt32(v) << " " << Sqrt64(v) << " want " << expected;
    }
}

TEST(IntSqrt, RandomOverTheWholeRanges)
{
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t v32 = random() & 0x3FFFFFFFu;
        ASSERT_EQ(static_cast<uint64_t>(IntSqrt32(static_cast<uint32_t>(v32))), RoundedSqrt(v32)) << v32;
        // Above 2^30 the rounding test would wrap in 32 bits; it stays exact.
        const uint64_t vFull = random() & 0xFFFFFFFFu;
        ASSERT_EQ(static_cast<uint64_t>(IntSqrt32(static_cast<uint32_t>(vFull))), RoundedSqrt(vFull)) << vFull;
        const uint64_t v62 = random() >> 2;
        ASSERT_EQ(Sqrt64(v62), RoundedSqrt(v62)) << v62;
        const uint64_t v64 = random() >> 1;
        ASSERT_EQ(Sqrt64(v64), RoundedSqrt(v64)) << v64;
        const uint64_t vAll = random();
        ASSERT_EQ(IntSqrtFloor64(vAll), FloorSqrt(vAll)) << vAll;
        // Around exact squares, where rounding decides.
        const uint64_t r = random() >> 33;
        for (uint64_t v : {r * r + r, r * r + r + 1, r * r, r * r - 1}) {
            ASSERT_EQ(Sqrt64(v), RoundedSqrt(v)) << v;
            ASSERT_EQ(IntSqrtFloor64(v), FloorSqrt(v)) << v;
        }
    }
}

TEST(Random, SequenceOfTheGenerator)
{
    EXPECT_EQ(SeedRandom(0), 0u);
    EXPECT_EQ(NextRandom(), 793u);
    // The state is 793 now: p = 793 x 0x7FFFFFED.
    const uint32_t p = 793u * 0x7FFFFFEDu;
    const uint32_t state = p + (p >> 23) + 793u;
    EXPECT_EQ(NextRandom(), state & 0xFFFFu);
    SeedRandom(0);
    EXPECT_EQ(NextRandom(), 793u);
}

TEST(PairLess, OrdersByFirstThenSecond)
{
    EXPECT_TRUE(PairLess({2, 0}, {1, 9}));
    EXPECT_TRUE(PairLess({1, 5}, {1, 4}));
    EXPECT_FALSE(PairLess({1, 4}, {1, 4}));
    EXPECT_FALSE(PairLess({1, 4}, {2, 0}));
}

TEST(BitmapTextWidth, SumsTheGlyphsOfTheRanges)
{
    const uint16_t digits[] = {0, 3, 7, 8};  // '0' 3, '1' 4, '2' 1 pixels
    const uint16_t letters[] = {0, 5, 11};   // 'A' 5, 'B' 6
    BitmapFont second;
    second.firstChar = u'A';
    second.lastChar = u'B';
    second.offsets = letters;
    BitmapFont first;
    first.firstChar = u'0';
    first.lastChar = u'2';
    first.offsets = digits;
    first.next = &second;
    EXPECT_EQ(BitmapTextWidth(u"012", &first), 8);
    EXPECT_EQ(BitmapTextWidth(u"0xB2", &first), 3 + 6 + 1);
    EXPECT_EQ(BitmapTextWidth(u"xyz", &first), 0);
    EXPECT_EQ(BitmapTextWidth(u"", &first), 0);
    EXPECT_EQ(BitmapTextWidth(u"012", nullptr), 0);
}

class ImageScaled : public ::testing::Test {
protected:
    static constexpr int32_t kW = 20;
    static constexpr int32_t kH = 10;
    static constexpr uint16_t kBackground = 0x1111;
    static constexpr uint16_t kKey = 0x0001;

    ImageScaled() : pixels(kW * kH, kBackground), canvas(pixels.data(), kW, kH)
    {
        // 4 x 2 image, pixel value = 100 + index, one keyed pixel.
        for (uint16_t i = 0; i < 8; ++i)
            source[i] = static_cast<uint16_t>(100 + i);
        source[5] = kKey;
        image.width = 4;
        image.height = 2;
        image.keyColour = 0xABCD0000u | kKey;  // only the low 16 bits count
        image.pixels = source;
    }

    uint16_t At(int32_t x, int32_t y) const { return pixels[y * kW + x]; }

    uint16_t source[8];
    MapImage image;
    std::vector<uint16_t> pixels;
    SolidCanvas canvas;
};

TEST_F(ImageScaled, DoublesEachPixelAndSkipsTheKey)
{
    EXPECT_EQ(DrawImageScaled(image, {0, 0, 4, 2}, canvas, {2, 1, 10, 5}), 1);
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            uint16_t want = kBackground;
            if (x >= 2 && x < 10 && y >= 1 && y < 5) {
                const int32_t i = ((y - 1) / 2) * 4 + (x - 2) / 2;
                want = i == 5 ? kBackground : static_cast<uint16_t>(100 + i);
            }
            ASSERT_EQ(At(x, y), want) << x << "," << y;
        }
}

TEST_F(ImageScaled, ClipsToTheCanvasKeepingTheMapping)
{
    // Half of the destination lies left of the canvas: the right half of the image lands at 0.
    // The canvas's clip rectangle does not apply.
    canvas.SetClipRect(5, 6, 5, 6);
    DrawImageScaled(image, {0, 0, 4, 2}, canvas, {-4, 0, 4, 2});
    EXPECT_EQ(At(0, 0), 102);
    EXPECT_EQ(At(1, 0), 102);
    EXPECT_EQ(At(2, 0), 103);
    EXPECT_EQ(At(3, 0), 103);
    EXPECT_EQ(At(4, 0), kBackground);
    EXPECT_EQ(At(0, 1), 106);
    // A source partly outside the image is cut to the image: columns 2..3 only, at 1:1.
    std::fill(pixels.begin(), pixels.end(), kBackground);
    DrawImageScaled(image, {2, 0, 6, 1}, canvas, {10, 3, 14, 4});
    EXPECT_EQ(At(10, 3), 102);
    EXPECT_EQ(At(11, 3), 103);
    EXPECT_EQ(At(12, 3), kBackground);
}

TEST_F(ImageScaled, EmptyOrPixellessDrawsNothing)
{
    const std::vector<uint16_t> before = pixels;
    DrawImageScaled(image, {0, 0, 0, 2}, canvas, {0, 0, 5, 5});
    DrawImageScaled(image, {0, 0, 4, 2}, canvas, {3, 3, 3, 9});
    DrawImageScaled(image, {0, 0, 4, 2}, canvas, {30, 0, 40, 5});
    MapImage empty = image;
    empty.pixels = nullptr;
    DrawImageScaled(empty, {0, 0, 4, 2}, canvas, {0, 0, 4, 2});
    EXPECT_EQ(pixels, before);
}

}  // namespace
