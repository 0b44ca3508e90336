// Dots, wide-line stamps, axis-parallel bands and the band rasteriser, the last against Cairo's
// stroke coverage (reference/make_wide_line_reference.py).
#include "CanvasBlend.h"
#include "SolidCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

#include "reference/WideLineReference.inc"

constexpr uint16_t kWhite = 0xFFFF;

// A white-on-black bitmap whose pixels read back as blend weights.
class Bitmap {
public:
    Bitmap(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0),
                                   canvas(pixels.data(), w, h) {}

    uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The weight a white blend over black left (green is one to one); -1 for other values.
    int32_t WeightAt(int32_t x, int32_t y) const
    {
        for (int32_t w = 0; w <= 32; ++w)
            if (CanvasBlend::Blend(kWhite, 0, w) == At(x, y))
                return w;
        return -1;
    }
    // Coverage of a pixel in pixels, from its green channel.
    double Cover(int32_t x, int32_t y) const { return ((At(x, y) >> 5) & 0x3F) / 63.0; }
    double Total() const
    {
        double sum = 0;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                sum += Cover(x, y);
        return sum;
    }
    int32_t Touched() const
    {
        int32_t n = 0;
        for (uint16_t p : pixels)
            n += p != 0;
        return n;
    }
    void Clear() { std::fill(pixels.begin(), pixels.end(), 0); }

    int32_t width, height;
    std::vector<uint16_t> pixels;
    SolidCanvas canvas;
};

TEST(Dot, SmallDiametersAndTheKernelAtTheClipEdge)
{
    Bitmap b(20, 20);
    b.canvas.DrawDot(5, 5, 0, kWhite);
    EXPECT_EQ(b.Touched(), 0);
    b.canvas.DrawDot(5, 5, 1, kWhite);
    b.canvas.DrawDot(9, 9, 2, kWhite);
    EXPECT_EQ(b.Touched(), 2);
    EXPECT_EQ(b.At(9, 9), kWhite);

    // Diameter 3: quarter corners, three-quarter edges, full centre.
    b.Clear();
    b.canvas.DrawDot(5, 5, 3, kWhite);
    const uint16_t quarter = 0x39E7, threeQuarter = kWhite - 0x39E7;
    EXPECT_EQ(b.At(4, 4), quarter);
    EXPECT_EQ(b.At(6, 6), quarter);
    EXPECT_EQ(b.At(5, 4), threeQuarter);
    EXPECT_EQ(b.At(4, 5), threeQuarter);
    EXPECT_EQ(b.At(5, 5), kWhite);
    EXPECT_EQ(b.Touched(), 9);

    // Centred on clipLeft: the centre and right columns only.
    b.Clear();
    b.canvas.SetClipRect(5, 20, 0, 20);
    b.canvas.DrawDot(5, 10, 3, kWhite);
    EXPECT_EQ(b.Touched(), 6);
    EXPECT_EQ(b.At(5, 10), kWhite);
    EXPECT_EQ(b.At(6, 9), quarter);
    EXPECT_EQ(b.At(4, 10), 0);
}

TEST(Dot, KernelsAreRoundAndGrow)
{
    // Each kernel is the same under quarter turns and mirrors; coverage grows with the diameter.
    double previous = 0;
    for (int32_t d = 3; d <= 12; ++d) {
        Bitmap b(21, 21);
        b.canvas.DrawDot(10, 10, d, kWhite);
        for (int32_t y = 0; y < 21; ++y)
            for (int32_t x = 0; x < 21; ++x) {
                ASSERT_EQ(b.At(x, y), b.At(20 - x, y)) << d << " at " << x << "," << y;
                ASSERT_EQ(b.At(x, y), b.At(y, x)) << d << " at " << x << "," << y;
            }
        EXPECT_GT(b.Total(), previous) << d;
        previous = b.Total();
    }
}

TEST(Dot, LargeDotsCoverTheirArea)
{
    for (int32_t d = 8; d <= 40; ++d) {
        Bitmap b(64, 64);
        b.canvas.DrawDot(32, 32, d, kWhite);
        double sum = 0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                sum += b.WeightAt(x, y) / 32.0;
        EXPECT_NEAR(sum, M_PI * d * d / 4, 0.04 * M_PI * d * d / 4) << d;
    }
    // Diameter 20: full within about 8.6 pixels, untouched beyond about 11.2.
    Bitmap b(64, 64);
    b.canvas.DrawDot(32, 32, 20, kWhite);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const double r = std::hypot(x - 32, y - 32);
            if (r <= 8.6) {
                EXPECT_EQ(b.At(x, y), kWhite) << x << "," << y;
            }
            if (r >= 11.2) {
                EXPECT_EQ(b.At(x, y), 0) << x << "," << y;
            }
        }
    // A dot far outside or huge stays within the clip and the bitmap.
    b.canvas.SetClipRect(10, 20, 10, 20);
    b.Clear();
    b.canvas.DrawDot(INT32_MAX, INT32_MIN, 30, kWhite);
    EXPECT_EQ(b.Touched(), 0);
    b.canvas.DrawDot(15, 15, INT32_MAX, kWhite);
    EXPECT_EQ(b.Touched(), 100);
}

TEST(WideLine, StampsForTheShortestSteps)
{
    Bitmap b(30, 30);
    b.canvas.DrawWideLine(10, 10, 11, 11, 1, kWhite);
    EXPECT_EQ(b.Touched(), 4);
    EXPECT_EQ(b.WeightAt(10, 10), 14);
    EXPECT_EQ(b.WeightAt(11, 11), 14);
    EXPECT_EQ(b.WeightAt(10, 11), 8);
    EXPECT_EQ(b.WeightAt(11, 10), 8);

    // Every stamp is the same drawn from either end, mirrors with the direction, and a (2, 1)
    // or (3, 1) step is the transpose of its (1, 2) or (1, 3) step.
    const int32_t steps[][3] = {{1, 1, 7}, {2, 1, 6}, {1, 2, 6}, {2, 2, 5}, {3, 1, 5}, {1, 3, 5}};
    for (const auto& s : steps) {
        for (int32_t width = 1; width <= s[2]; ++width) {
            Bitmap forward(30, 30), back(30, 30), mirrored(30, 30), transposed(30, 30);
            forward.canvas.DrawWideLine(12, 12, 12 + s[0], 12 + s[1], width, kWhite);
            back.canvas.DrawWideLine(12 + s[0], 12 + s[1], 12, 12, width, kWhite);
            mirrored.canvas.DrawWideLine(17, 12, 17 - s[0], 12 + s[1], width, kWhite);
            transposed.canvas.DrawWideLine(12, 12, 12 + s[1], 12 + s[0], width, kWhite);
            EXPECT_EQ(forward.pixels, back.pixels) << s[0] << "," << s[1] << " width " << width;
            for (int32_t y = 0; y < 30; ++y)
                for (int32_t x = 0; x < 30; ++x) {
                    ASSERT_EQ(forward.At(x, y), mirrored.At(29 - x, y))
                        << s[0] << "," << s[1] << " width " << width;
                    ASSERT_EQ(forward.At(x, y), transposed.At(y, x))
                        << s[0] << "," << s[1] << " width " << width;
                }
            EXPECT_GT(forward.Total(), 0.8 * width * std::hypot(s[0], s[1]))
                << s[0] << "," << s[1] << " width " << width;
        }
    }
    // A width without a stamp goes to the band rasteriser.
    Bitmap stamped(30, 30), band(30, 30);
    stamped.canvas.DrawWideLine(10, 10, 11, 11, 8, kWhite);
    band.canvas.DrawWideSegment(10 << 8, 10 << 8, 11 << 8, 11 << 8, 8 << 8, kWhite);
    EXPECT_EQ(stamped.pixels, band.pixels);
    EXPECT_GT(stamped.Touched(), 0);
}

TEST(WideLine, AxisParallelBands)
{
    struct Case {
        int32_t x0, y0, x1, y1, width;
        int32_t left, right, top, bottom;  // the full pixels
        bool halfEdges;                    // even width: one half-blended row (column) each side
    } const cases[] = {
        {10, 10, 20, 10, 3, 10, 20, 9, 11, false},
        {10, 10, 20, 10, 4, 10, 20, 9, 11, true},
        {20, 10, 10, 10, 1, 10, 20, 10, 10, false},
        {10, 10, 20, 10, 2, 10, 20, 10, 10, true},
        {10, 5, 10, 25, 5, 8, 12, 5, 25, false},
        {10, 25, 10, 5, 4, 9, 11, 5, 25, true},
    };
    const uint16_t half = 0x7BEF;
    for (const Case& c : cases) {
        Bitmap b(40, 30);
        b.canvas.DrawWideLine(c.x0, c.y0, c.x1, c.y1, c.width, kWhite);
        const bool rows = c.y0 == c.y1;
        int32_t expected = 0;
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                const bool full = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                const bool edge = c.halfEdges &&
                                  (rows ? (x >= c.left && x <= c.right &&
                                           (y == c.top - 1 || y == c.bottom + 1))
                                        : (y >= c.top && y <= c.bottom &&
                                           (x == c.left - 1 || x == c.right + 1)));
                const uint16_t want = full ? kWhite : edge ? half : 0;
                ASSERT_EQ(b.At(x, y), want) << "width " << c.width << " at " << x << "," << y;
                expected += want != 0;
            }
        EXPECT_EQ(b.Touched(), expected);
    }
    // A half row cut off by the clip is not drawn; the full rows are clipped too.
    Bitmap b(40, 30);
    b.canvas.SetClipRect(12, 40, 9, 30);
    b.canvas.DrawWideLine(10, 10, 20, 10, 4, kWhite);
    EXPECT_EQ(b.At(15, 8), 0);
    EXPECT_EQ(b.At(15, 9), kWhite);
    EXPECT_EQ(b.At(15, 12), half);
    EXPECT_EQ(b.At(11, 10), 0);
    EXPECT_EQ(b.Touched(), 9 * 4);
}

TEST(WideLine, FixedAxisParallelBandsCoverTheirRectangle)
{
    struct Case {
        int32_t x0, y0, x1, y1, width;
    } const cases[] = {
        {5 << 8, 10 << 8, 20 << 8, 10 << 8, 3 << 8},   // on pixel boundaries: no partial columns
        {5 << 8, 10 << 8, 20 << 8, 10 << 8, 128},      // half a pixel: one row
        {20 << 8, 4 << 8, 5 << 8, 4 << 8, 256},         // drawn from the right
        {1344, 2600, 4000, 2600, 700},                  // fractional ends and width
        {2600, 1344, 2600, 4000, 1000},                 // the same down a column
        {2600, 4000, 2600, 1344, 1000},
    };
    for (const Case& c : cases) {
        Bitmap b(40, 30);
        b.canvas.DrawWideLineFixed(c.x0, c.y0, c.x1, c.y1, c.width, kWhite);
        const int32_t half = (c.width < 256 ? 0 : c.width - 256) >> 1;
        double left, right, top, bottom;
        if (c.y0 == c.y1) {
            left = std::min(c.x0, c.x1) / 256.0;
            right = std::max(c.x0, c.x1) / 256.0 + 1;
            top = (c.y0 - half) / 256.0;
            bottom = (c.y0 + half + 256) / 256.0;
        } else {
            left = (c.x0 - half) / 256.0;
            right = (c.x0 + half + 256) / 256.0;
            top = std::min(c.y0, c.y1) / 256.0;
            bottom = std::max(c.y0, c.y1) / 256.0 + 1;
        }
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                const double cx =
                    std::max(0.0, std::min<double>(x + 1, right) - std::max<double>(x, left));
                const double cy =
                    std::max(0.0, std::min<double>(y + 1, bottom) - std::max<double>(y, top));
                const int32_t cw = static_cast<int32_t>(cx * 256) >> 3;
                const int32_t rw = static_cast<int32_t>(cy * 256) >> 3;
                ASSERT_EQ(b.WeightAt(x, y), (cw * rw) >> 5)
                    << c.x0 << "," << c.y0 << " at " << x << "," << y;
            }
    }
    Bitmap b(40, 30);
    b.canvas.DrawWideLineFixed(5 << 8, 10 << 8, 20 << 8, 10 << 8, 128, kWhite);
    EXPECT_EQ(b.Touched(), 16);
}

// The weighted coverage of column (row) a of a drawn line and its centre.
struct Column {
    double sum, centre;
};

Column ColumnOf(const Bitmap& b, bool steep, int32_t a)
{
    Column c{0, 0};
    for (int32_t m = 0; m < (steep ? b.width : b.height); ++m) {
        const int32_t w = steep ? b.WeightAt(m, a) : b.WeightAt(a, m);
        c.sum += w / 32.0;
        c.centre += (m + 0.5) * w / 32.0;
    }
    c.centre /= c.sum;
    return c;
}

TEST(WideSegment, MiddleColumnsMatchCairoStrokeCoverage)
{
    for (const WideLineReference& r : kWideLineReference) {
        Bitmap b(kWideReferenceWidth, kWideReferenceHeight);
        b.canvas.DrawWideLineFixed(r.x0, r.y0, r.x1, r.y1, r.width, kWhite);
        const bool steep = std::abs(r.x1 - r.x0) < std::abs(r.y1 - r.y0);
        for (int32_t k = 0; k < r.count; ++k) {
            const Column c = ColumnOf(b, steep, r.first + k);
            ASSERT_NEAR(c.sum, r.sums[k], 0.15) << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1
                                                << " width " << r.width << " at " << r.first + k;
            ASSERT_NEAR(c.centre, r.centres[k], 0.1)
                << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1 << " width " << r.width
                << " at " << r.first + k;
        }
    }
    // The 100 x 20 line of width 4: about 4 x 102 / 100 pixels a column.
    EXPECT_NEAR(kWideLineReference[0].sums[10], 4.08, 0.02);
    Bitmap b(kWideReferenceWidth, kWideReferenceHeight);
    b.canvas.DrawWideLine(10, 30, 110, 50, 4, kWhite);
    EXPECT_NEAR(ColumnOf(b, false, 60).sum, 4.08, 0.07);
}

TEST(WideSegment, EndFacesAreNotSmoothed)
{
    // In the columns of the end zones only the long side's pixel is partial.
    struct Case {
        int32_t x0, y0, x1, y1, width;
    } const cases[] = {{10, 30, 110, 50, 4}, {20, 20, 90, 70, 14}, {60, 10, 40, 80, 9}};
    for (const Case& c : cases) {
        Bitmap b(128, 96);
        b.canvas.DrawWideLine(c.x0, c.y0, c.x1, c.y1, c.width, kWhite);
        const bool steep = std::abs(c.x1 - c.x0) < std::abs(c.y1 - c.y0);
        const double dm = steep ? c.x1 - c.x0 : c.y1 - c.y0;
        const double h = c.width / 2.0 * std::abs(dm) / std::hypot(c.x1 - c.x0, c.y1 - c.y0);
        const int32_t a0 = steep ? std::min(c.y0, c.y1) : std::min(c.x0, c.x1);
        const int32_t a1 = steep ? std::max(c.y0, c.y1) : std::max(c.x0, c.x1);
        int32_t endColumns = 0;
        for (int32_t a = a0 - c.width; a <= a1 + c.width; ++a) {
            if (a >= std::ceil(a0 + h) && a <= std::floor(a1 - h))
                continue;
            int32_t partial = 0;
            for (int32_t m = 0; m < (steep ? 128 : 96); ++m) {
                const int32_t w = steep ? b.WeightAt(m, a) : b.WeightAt(a, m);
                partial += w > 0 && w < 32;
            }
            EXPECT_LE(partial, 1) << c.x0 << "," << c.y0 << " column " << a;
            ++endColumns;
        }
        EXPECT_GT(endColumns, 0);
    }
}

TEST(WideSegment, AreaIsWidthTimesLength)
{
    // An end face takes every row it touches, moved in by the bias: thin bands lose about half a
    // pixel of length at each end, bands from 5 pixels keep it, from 12 pixels they gain half.
    // The two truncated edge weights of a column lose up to 1/32 pixel each.
    struct Case {
        int32_t x0, y0, x1, y1, width;
    } const cases[] = {{10, 20, 90, 50, 3}, {20, 80, 60, 10, 8}, {100, 10, 20, 60, 14},
                       {30, 30, 90, 40, 5}, {15, 70, 40, 20, 11}, {60, 85, 110, 75, 2},
                       {10, 10, 100, 80, 1}, {10, 10, 100, 80, 20}};
    for (const Case& c : cases) {
        Bitmap b(128, 96);
        b.canvas.DrawWideLine(c.x0, c.y0, c.x1, c.y1, c.width, kWhite);
        double sum = 0;
        for (int32_t y = 0; y < 96; ++y)
            for (int32_t x = 0; x < 128; ++x)
                sum += b.WeightAt(x, y) / 32.0;
        const double gained = c.width < 5 ? -1 : c.width < 12 ? 0 : 1;
        const double area = c.width * (std::hypot(c.x1 - c.x0, c.y1 - c.y0) + gained);
        const double steps = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
        EXPECT_NEAR(sum, area, 0.6 * c.width + steps / 32)
            << c.x0 << "," << c.y0 << " width " << c.width;
    }
}

TEST(WideSegment, ClippingKeepsThePixelsInside)
{
    // A clipped line draws exactly the unclipped line's pixels inside the clip, in every
    // direction, and never reaches outside.
    struct Case {
        int32_t x0, y0, x1, y1, width;
    } const cases[] = {
        {2, 3, 70, 40, 6},   {70, 40, 2, 3, 6},  {5, 45, 75, 2, 3},  {40, 1, 30, 47, 11},
        {30, 47, 40, 1, 2},  {-50, -20, 130, 60, 5}, {10, 10, 60, 14, 20}, {3, 40, 77, 38, 1},
    };
    const int32_t clips[][4] = {{10, 60, 8, 40}, {0, 33, 0, 48}, {37, 80, 21, 22}, {25, 26, 0, 48}};
    for (const Case& c : cases) {
        Bitmap whole(80, 48);
        whole.canvas.DrawWideLine(c.x0, c.y0, c.x1, c.y1, c.width, kWhite);
        EXPECT_GT(whole.Touched(), 0);
        for (const auto& k : clips) {
            Bitmap part(80, 48);
            part.canvas.SetClipRect(k[0], k[1], k[2], k[3]);
            part.canvas.DrawWideLine(c.x0, c.y0, c.x1, c.y1, c.width, kWhite);
            for (int32_t y = 0; y < 48; ++y)
                for (int32_t x = 0; x < 80; ++x) {
                    const bool inside = x >= k[0] && x < k[1] && y >= k[2] && y < k[3];
                    ASSERT_EQ(part.At(x, y), inside ? whole.At(x, y) : 0)
                        << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1 << " clip " << k[0]
                        << "," << k[2] << " at " << x << "," << y;
                }
        }
    }
}

TEST(WideSegment, ExtremeInputStaysDefined)
{
    Bitmap b(40, 30);
    b.canvas.DrawWideLine(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 3, kWhite);
    b.canvas.DrawWideLine(-16384, -16384, 16384, 16384, 3, kWhite);  // the widest delta in range
    b.canvas.DrawWideLine(0, 0, 30, 20, INT32_MAX, kWhite);
    b.canvas.DrawWideLineFixed(INT32_MIN, 5, INT32_MAX, 7000, 2000, kWhite);
    b.canvas.DrawWideLineFixed(0, 0, 5000, 3000, INT32_MAX, kWhite);
    b.canvas.DrawWideLineFixed(INT32_MIN, 2000, INT32_MAX, 2000, INT32_MAX, kWhite);
    b.canvas.DrawWideLineFixed(1000, 1000, 1000, 1000, 700, kWhite);
    b.canvas.DrawWideLine(3, 3, 20, 10, 0, kWhite);
    b.canvas.DrawWideLine(3, 3, 20, 10, -4, kWhite);
    // A huge width over the whole bitmap, between the end faces, fills it.
    b.Clear();
    b.canvas.DrawWideLine(-100, -60, 140, 100, INT32_MAX, kWhite);
    EXPECT_EQ(b.Touched(), 40 * 30);
    for (uint16_t p : b.pixels)
        ASSERT_EQ(p, kWhite);
}

}  // namespace
