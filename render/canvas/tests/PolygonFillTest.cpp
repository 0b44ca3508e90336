// Polygon scan conversion: the edge table, the three fills, and plain fills against Cairo.
#include "MapImage.h"
#include "RenderArithmetic.h"
#include "SolidCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

namespace {

// The fills take their scratch with the nothrow array new; these count its calls and can fail it.
int g_scratchRequests = 0;
bool g_scratchFails = false;

}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    ++g_scratchRequests;
    if (g_scratchFails)
        return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

struct ReferenceFill {
    const char* name;
    const int32_t* points;
    int32_t count;
    const uint64_t* rows;
    bool exact;
};

#include "reference/PolygonFillReference.inc"

class PolygonFill : public ::testing::Test {
protected:
    static constexpr int32_t kW = 64;
    static constexpr int32_t kH = 48;
    static constexpr uint16_t kInk = 0xFFFF;

    PolygonFill() : pixels(kW * kH, 0), canvas(pixels.data(), kW, kH) {}

    uint16_t At(int32_t x, int32_t y) const { return pixels[y * kW + x]; }
    void Fill(std::vector<int32_t> points, uint32_t colour = kInk)
    {
        canvas.FillPolygon(points.data(), static_cast<int32_t>(points.size() / 2), colour);
    }
    int32_t Count(uint16_t colour) const
    {
        int32_t n = 0;
        for (uint16_t p : pixels)
            n += p == colour;
        return n;
    }
    // Filled columns of a row as a mask.
    uint64_t RowMask(int32_t y) const
    {
        uint64_t m = 0;
        for (int32_t x = 0; x < kW; ++x)
            if (At(x, y) != 0)
                m |= 1ull << x;
        return m;
    }

    std::vector<uint16_t> pixels;
    SolidCanvas canvas;
};

// Distance from the sample (x + 0.5, y) to the nearest crossing of an edge with row y. An edge
// cut at the top or bottom row has its cut end rounded to a whole pixel, as the edge table does:
// between the exact crossing and that of the rounded edge the two fills may disagree.
double DistanceToEdge(const ReferenceFill& f, int32_t x, int32_t y)
{
    auto roundAway = [](double v) { return std::trunc(v > 0 ? v + 0.5 : v - 0.5); };
    const double sample = x + 0.5;
    double best = 1e9;
    for (int32_t i = 0; i < f.count; ++i) {
        const int32_t j = (i + 1) % f.count;
        const double ex0 = f.points[2 * i], ey0 = f.points[2 * i + 1];
        const double ex1 = f.points[2 * j], ey1 = f.points[2 * j + 1];
        if (ey0 == ey1 || y < std::min(ey0, ey1) || y > std::max(ey0, ey1))
            continue;
        double x0 = ex0, y0 = ey0, x1 = ex1, y1 = ey1;
        for (auto [px, py] : {std::pair<double*, double*>{&x0, &y0}, {&x1, &y1}}) {
            const double row = std::clamp<double>(*py, 0, kReferenceHeight);
            if (row != *py) {
                *px = roundAway(ex0 + (ex1 - ex0) * (row - ey0) / (ey1 - ey0));
                *py = row;
            }
        }
        const double exact = ex0 + (ex1 - ex0) * (y - ey0) / (ey1 - ey0);
        const double cut = x0 + (x1 - x0) * (y - y0) / (y1 - y0);
        const double lo = std::min(exact, cut), hi = std::max(exact, cut);
        best = std::min(best, sample < lo ? lo - sample : (sample > hi ? sample - hi : 0.0));
    }
    return best;
}

TEST_F(PolygonFill, AgreesWithCairo)
{
    static_assert(kReferenceWidth == kW && kReferenceHeight == kH);
    // Off the integer rectangles Cairo's aliased fill and ours part on boundary pixels near
    // vertices and cut ends: a differing pixel must lie on the boundary (its centre within a
    // pixel of an edge crossing of its row), and few of them.
    constexpr double kBoundary = 1.0;
    constexpr double kMostDiffering = 0.1;
    int32_t differing = 0;
    for (const ReferenceFill& f : kReferenceFills) {
        std::fill(pixels.begin(), pixels.end(), 0);
        canvas.FillPolygon(f.points, f.count, kInk);
        int32_t filled = 0, diffHere = 0;
        for (int32_t y = 0; y < kH; ++y) {
            const uint64_t diff = RowMask(y) ^ f.rows[y];
            filled += __builtin_popcountll(f.rows[y]);
            if (f.exact) {
                ASSERT_EQ(diff, 0u) << f.name << " row " << y;
                continue;
            }
            for (int32_t x = 0; x < kW; ++x) {
                if ((diff >> x & 1) == 0)
                    continue;
                ASSERT_LE(DistanceToEdge(f, x, y), kBoundary) << f.name << " at " << x << "," << y;
                ++diffHere;
            }
        }
        EXPECT_LE(diffHere, 2 + kMostDiffering * filled) << f.name << " of " << filled;
        differing += diffHere;
    }
    RecordProperty("differing_pixels", differing);
}

TEST_F(PolygonFill, ClipRowsAndTheUnfilledLastRow)
{
    Fill({2, 2, 10, 2, 10, 6, 2, 6});
    EXPECT_EQ(Count(kInk), 8 * 4);  // rows 2..5, columns 2..9
    EXPECT_EQ(At(2, 2), kInk);
    EXPECT_EQ(At(2, 6), 0);
    EXPECT_EQ(At(10, 3), 0);

    // Entirely above the clip top or at and below the clip bottom: nothing.
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.SetClipRect(0, kW, 10, 20);
    Fill({0, 0, 30, 0, 30, 10, 0, 10});
    Fill({0, 20, 30, 20, 30, 40, 0, 40});
    EXPECT_EQ(Count(kInk), 0);

    // Cut by the clip top: starts on the clip top row, x interpolated there exactly.
    Fill({0, 0, 40, 40, 0, 40});
    EXPECT_EQ(RowMask(10), (1ull << 10) - 1);  // x = 10 at row 10: columns 0..9
    EXPECT_EQ(RowMask(9), 0u);
    EXPECT_EQ(RowMask(20), 0u);
}

TEST_F(PolygonFill, EvenOddSpikesAndDegenerateInput)
{
    // Two rings joined by a zero-width cut: the inner square is a hole.
    Fill({0, 0, 30, 0, 30, 30, 0, 30, 0, 0, 10, 10, 10, 20, 20, 20, 20, 10, 10, 10});
    EXPECT_EQ(At(5, 5), kInk);
    EXPECT_EQ(At(15, 15), 0);
    EXPECT_EQ(At(25, 25), kInk);

    // A spike out and back along the same line adds nothing.
    std::fill(pixels.begin(), pixels.end(), 0);
    Fill({2, 2, 10, 2, 10, 8, 30, 20, 10, 8, 10, 12, 2, 12});
    EXPECT_EQ(Count(kInk), 8 * 10);
    SolidCanvas::PolygonEdge edges[3 * 7 + 1];
    const int32_t spike[] = {2, 2, 10, 2, 10, 8, 30, 20, 10, 8, 10, 12, 2, 12};
    EXPECT_EQ(canvas.BuildEdgeTable(spike, edges, 7), 3);  // the two sides and the x = 10 piece

    std::fill(pixels.begin(), pixels.end(), 0);
    Fill({5, 5});
    Fill({});
    Fill({1, 1, 20, 1, 30, 1});  // only horizontal edges
    canvas.FillPolygon(nullptr, 4, kInk);
    EXPECT_EQ(Count(kInk), 0);
}

TEST_F(PolygonFill, FoldsAtTheXLimits)
{
    // Corners far beyond +-16384 fold onto the limits; the visible spans stay.
    Fill({-40000, 5, 40000, 5, 40000, 9, -40000, 9});
    EXPECT_EQ(Count(kInk), kW * 4);
    // An edge from one limit to the other in a single row: its step needs more than 16.16.
    std::fill(pixels.begin(), pixels.end(), 0);
    Fill({-16384, 0, 16384, 1, 16384, 20, -16384, 20});
    EXPECT_EQ(RowMask(0), 0u);  // x = -16384 .. +16384 would be the whole row only below row 0
    EXPECT_EQ(RowMask(1), ~0ull);
    EXPECT_EQ(RowMask(19), ~0ull);
    EXPECT_EQ(RowMask(20), 0u);
}

TEST_F(PolygonFill, TranslucencyFromTheTopByte)
{
    struct Case {
        uint32_t top;
        uint16_t want;  // over black, source white
    };
    // weight (255 - A) >> 3; 0 and 1..7 write opaquely.
    const Case cases[] = {{0x00, 0xFFFF}, {0x01, 0xFFFF}, {0x07, 0xFFFF}, {0xFF, 0x0000},
                          {0x80, static_cast<uint16_t>((14 << 11) | (29 << 5) | 14)},   // weight 15
                          {0x08, static_cast<uint16_t>((29 << 11) | (59 << 5) | 29)}};  // weight 30
    for (const Case& c : cases) {
        std::fill(pixels.begin(), pixels.end(), 0);
        Fill({0, 0, 4, 0, 4, 4, 0, 4}, (c.top << 24) | 0xFFFF);
        EXPECT_EQ(At(1, 1), c.want) << c.top;
        EXPECT_EQ(At(5, 1), 0);
    }
}

TEST_F(PolygonFill, SpanEndsRoundHalfDown)
{
    // Row 1 of the triangle (0,0)-(2,2)... : right edge x = 1 + 0.5 at row 1 via (1,0)-(2,2).
    Fill({0, 0, 1, 0, 2, 2, 0, 2});
    EXPECT_EQ(RowMask(1), 0b1u);  // 1.5 rounds down: column 1 is not filled
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.FillPolygonPattern(std::vector<int32_t>{0, 0, 1, 0, 2, 2, 0, 2}.data(), 4, nullptr, 0, 0);
    EXPECT_EQ(Count(kInk), 0);  // no image, nothing
}

class PatternFill : public PolygonFill {
protected:
    PatternFill()
    {
        for (uint16_t i = 0; i < 6; ++i)
            texels[i] = static_cast<uint16_t>(0x100 + i);  // 3 x 2
        image.width = 3;
        image.height = 2;
        image.pixels = texels;
    }
    uint16_t texels[6];
    MapImage image;
};

TEST_F(PatternFill, TilesFromTheOriginAndKeys)
{
    const int32_t square[] = {0, 0, 9, 0, 9, 6, 0, 6};
    canvas.FillPolygonPattern(square, 4, &image, 0, 0);
    // Pattern spans include both crossings: columns 0..9.
    EXPECT_EQ(At(9, 0), texels[0]);
    EXPECT_EQ(At(10, 0), 0);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 10; ++x)
            ASSERT_EQ(At(x, y), texels[(y % 2) * 3 + x % 3]) << x << "," << y;

    canvas.MovePatternOrigin(3, 4);
    canvas.MovePatternOrigin(3, 4);  // (6, 8): whole periods, the same picture
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.FillPolygonPattern(square, 4, &image, 0, 0);
    EXPECT_EQ(At(0, 0), texels[0]);
    canvas.MovePatternOrigin(1, 1);  // (7, 9)
    canvas.FillPolygonPattern(square, 4, &image, 0, 0);
    EXPECT_EQ(At(0, 0), texels[1 * 3 + 2]);  // ty = (0 - 9) mod 2 = 1, tx = (0 - 7) mod 3 = 2

    // Keyed texels leave the background; a stencil paints the call's colour.
    std::fill(pixels.begin(), pixels.end(), 0);
    image.flags = MapImage::kFlagColourKey | 0x80;
    image.keyColour = texels[1];
    canvas.FillPolygonPattern(square, 4, &image, 0x7777, 0);
    EXPECT_EQ(At(0, 0), 0x7777);
    EXPECT_EQ(At(1, 0), 0x7777);
    EXPECT_EQ(At(2, 1), 0);  // tx = (2 - 7) mod 3 = 1, ty = (1 - 9) mod 2 = 0: the key texel
    EXPECT_EQ(Count(0x7777) + Count(0), kW * kH);

    // An image of no width or height fills nothing.
    std::fill(pixels.begin(), pixels.end(), 0);
    image.flags = 0;
    image.width = 0;
    canvas.FillPolygonPattern(square, 4, &image, 0, 0);
    image.width = 3;
    image.height = 0;
    canvas.FillPolygonPattern(square, 4, &image, 0, 0);
    EXPECT_EQ(Count(0), kW * kH);
}

TEST_F(PolygonFill, GradientRowsAndDither)
{
    const int32_t band[] = {0, 0, 10, 0, 10, 40, 0, 40};
    // Flat: yTop = yBottom gives A from the first row on.
    canvas.FillPolygonGradient(band, 4, 0xF800, 0x001F, 0, 5, 5);
    EXPECT_EQ(At(0, 0), 0xF800);
    EXPECT_EQ(At(0, 39), 0xF800);
    // Starting below yBottom: B.
    const int32_t low[] = {0, 30, 10, 30, 10, 40, 0, 40};
    canvas.FillPolygonGradient(low, 4, 0xF800, 0x001F, 0, 5, 10);
    EXPECT_EQ(At(0, 30), 0x001F);

    // Green 0 to 63 over rows 0..31 from the polygon's own first row.
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.FillPolygonGradient(band, 4, 0x0000, 0x07E0, 0, 0, 32);
    const int32_t step = ((63 << 2) << 16) / 32;
    for (int32_t y = 0; y < 40; ++y) {
        const int32_t g = (std::min(y, 32) * step) >> 16;
        ASSERT_EQ(At(3, y), static_cast<uint16_t>((g & 0xFC) << 3)) << y;
    }

    // Dithered: reseeded every call, so the same pixels twice; white saturates.
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.FillPolygonGradient(band, 4, 0xFFFF, 0xFFFF, 1, SolidCanvas::kPolygonRow,
                               SolidCanvas::kPolygonRow);
    const std::vector<uint16_t> first = pixels;
    EXPECT_EQ(Count(0xFFFF), 11 * 40);
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.FillPolygonGradient(band, 4, 0x8410, 0x8410, 1, SolidCanvas::kPolygonRow,
                               SolidCanvas::kPolygonRow);
    const std::vector<uint16_t> grey = pixels;
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.FillPolygonGradient(band, 4, 0x8410, 0x8410, 1, SolidCanvas::kPolygonRow,
                               SolidCanvas::kPolygonRow);
    EXPECT_EQ(pixels, grey);
    // The noise follows the generator, pixel by pixel, left to right.
    SeedRandom(0);
    for (int32_t x = 0; x <= 10; ++x) {
        const uint32_t p = NextRandom();
        const int32_t r8 = 0x80 + (p & 7), g8 = 0x80 + ((p >> 4) & 3), b8 = 0x80 + ((p >> 8) & 7);
        ASSERT_EQ(At(x, 0), static_cast<uint16_t>(((r8 << 8) & 0xF800) | ((g8 << 3) & 0x07E0) | (b8 >> 3)));
    }
}

// One scratch block a call holds the edge records and the active list; without it nothing is drawn.
TEST_F(PolygonFill, OneScratchBlockPerCallAndNoneNoFill)
{
    const int32_t square[] = {2, 2, 20, 2, 20, 20, 2, 20};
    uint16_t texel = 0x1234;
    MapImage image;
    image.width = 1;
    image.height = 1;
    image.pixels = &texel;
    const struct {
        const char* name;
        std::function<void()> fill;
    } fills[] = {
        {"plain", [&] { canvas.FillPolygon(square, 4, kInk); }},
        {"pattern", [&] { canvas.FillPolygonPattern(square, 4, &image, 0, 0); }},
        {"gradient", [&] { canvas.FillPolygonGradient(square, 4, kInk, kInk, 1, 0, 20); }},
    };
    for (const auto& f : fills) {
        std::fill(pixels.begin(), pixels.end(), 0);
        g_scratchRequests = 0;
        f.fill();
        EXPECT_EQ(g_scratchRequests, 1) << f.name;
        EXPECT_GT(kW * kH - Count(0), 0) << f.name;

        std::fill(pixels.begin(), pixels.end(), 0);
        g_scratchFails = true;
        f.fill();
        g_scratchFails = false;
        EXPECT_EQ(Count(0), kW * kH) << f.name;
    }
}

}  // namespace
