// One-pixel lines: runs, the antialiased walker and its clipping, pattern and gradient lines.
#include "CanvasBlend.h"
#include "SolidCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kW = 40;
constexpr int32_t kH = 30;
constexpr uint16_t kWhite = 0xFFFF;

class TestCanvas : public SolidCanvas {
public:
    using SolidCanvas::SolidCanvas;
    void SetDashPhase(int32_t phase) { dashPhase_ = phase; }
};

class LineFixture : public ::testing::Test {
protected:
    LineFixture() : pixels(kW * kH, 0), canvas(pixels.data(), kW, kH) {}

    uint16_t At(int32_t x, int32_t y) const { return pixels[y * kW + x]; }
    int32_t Touched() const
    {
        int32_t n = 0;
        for (uint16_t p : pixels)
            n += p != 0;
        return n;
    }
    // The weight a white blend over black left, read back from the green channel (one-to-one).
    int32_t WeightAt(int32_t x, int32_t y) const
    {
        for (int32_t w = 0; w <= 32; ++w)
            if (CanvasBlend::Blend(kWhite, 0, w) == At(x, y))
                return w;
        return -1;
    }

    std::vector<uint16_t> pixels;
    TestCanvas canvas;
};

// The walker stepped row by row as the drawing rules state it (f -= m, the pair moves when
// f <= 0), with each pixel tested against the clip: the closed-form clipping must match it.
std::vector<int32_t> ReferenceWeights(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t left,
                                      int32_t right, int32_t top, int32_t bottom)
{
    std::vector<int32_t> w(kW * kH, 0);
    const bool yMajor = std::abs(x1 - x0) < std::abs(y1 - y0);
    int32_t a0 = yMajor ? y0 : x0, b0 = yMajor ? x0 : y0, a1 = yMajor ? y1 : x1,
            b1 = yMajor ? x1 : y1;
    if (a1 < a0) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const int64_t m = (static_cast<int64_t>(std::abs(b1 - b0)) << 16) / (a1 - a0);
    const bool forward = b1 > b0;
    int64_t pixel = b0;
    int64_t f = 0x10000;
    for (int32_t a = a0; a <= a1; ++a) {
        const auto put = [&](int64_t minor, int32_t weight) {
            const int32_t x = yMajor ? static_cast<int32_t>(minor) : a;
            const int32_t y = yMajor ? a : static_cast<int32_t>(minor);
            if (x >= left && x < right && y >= top && y < bottom)
                w[y * kW + x] = weight;
        };
        put(pixel, static_cast<int32_t>(f >> 11));
        put(forward ? pixel + 1 : pixel - 1, 32 - static_cast<int32_t>(f >> 11));
        f -= m;
        if (f <= 0) {
            f += 0x10000;
            pixel += forward ? 1 : -1;
        }
    }
    return w;
}

TEST_F(LineFixture, RowsAndColumnsAreOpaqueRunsWithBothEnds)
{
    struct Case {
        int32_t x0, y0, x1, y1, count;
    } const cases[] = {
        {0, 0, 10, 0, 11}, {10, 3, 0, 3, 11}, {5, 5, 5, 5, 1}, {2, 1, 2, 9, 9}, {7, 9, 7, 1, 9},
        {-5, 2, 3, 2, 4},  // clipped at the left edge of the bitmap
    };
    for (const Case& c : cases) {
        std::fill(pixels.begin(), pixels.end(), 0);
        canvas.DrawLine(c.x0, c.y0, c.x1, c.y1, 0x1234);
        EXPECT_EQ(Touched(), c.count) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
        EXPECT_EQ(At(std::max(c.x1, 0), c.y1), 0x1234);
    }
}

TEST_F(LineFixture, DiagonalWritesFullPixelsAndLeavesNeighbours)
{
    canvas.DrawLine(0, 0, 10, 10, 0x1234);
    for (int32_t i = 0; i <= 10; ++i)
        EXPECT_EQ(At(i, i), 0x1234) << i;
    EXPECT_EQ(Touched(), 11);
}

TEST_F(LineFixture, ColumnWeightsSumTo32AroundTheLine)
{
    // x-major and y-major lines in both directions; the weighted centre of each column (row)
    // lies on the geometric line.
    struct Case {
        int32_t x0, y0, x1, y1;
    } const cases[] = {
        {0, 0, 10, 5}, {2, 20, 38, 3}, {30, 1, 3, 12}, {5, 2, 12, 28}, {20, 29, 9, 0}};
    for (const Case& c : cases) {
        std::fill(pixels.begin(), pixels.end(), 0);
        canvas.DrawLine(c.x0, c.y0, c.x1, c.y1, kWhite);
        const bool yMajor = std::abs(c.x1 - c.x0) < std::abs(c.y1 - c.y0);
        const int32_t a0 = yMajor ? c.y0 : c.x0, a1 = yMajor ? c.y1 : c.x1;
        for (int32_t a = std::min(a0, a1); a <= std::max(a0, a1); ++a) {
            int32_t sum = 0;
            double moment = 0;
            for (int32_t b = 0; b < (yMajor ? kW : kH); ++b) {
                const int32_t w = yMajor ? WeightAt(b, a) : WeightAt(a, b);
                ASSERT_GE(w, 0);
                sum += w;
                moment += w * b;
            }
            const double t = static_cast<double>(a - a0) / (a1 - a0);
            const double expected = yMajor ? c.x0 + t * (c.x1 - c.x0) : c.y0 + t * (c.y1 - c.y0);
            EXPECT_EQ(sum, 32) << "line " << c.x0 << "," << c.y0 << " at " << a;
            EXPECT_NEAR(moment / 32.0, expected, 0.1)
                << "line " << c.x0 << "," << c.y0 << " at " << a;
        }
    }
}

TEST_F(LineFixture, ClippingMatchesTheSteppedWalker)
{
    const int32_t left = 8, right = 31, top = 5, bottom = 22;
    struct Case {
        int32_t x0, y0, x1, y1;
    } const cases[] = {
        {0, 10, 39, 16},  {39, 17, 0, 9},  {2, 0, 36, 29},  {36, 0, 3, 29},  {12, 0, 20, 29},
        {25, 29, 14, 0},  {0, 2, 39, 27},  {0, 27, 39, 3},  {3, 13, 35, 14}, {10, 2, 11, 28},
        {0, 21, 39, 22},  {30, 4, 32, 25}, {-300, 0, 60, 29}, {7, 0, 9, 29},  {31, 0, 29, 29},
    };
    canvas.SetClipRect(left, right, top, bottom);
    for (const Case& c : cases) {
        std::fill(pixels.begin(), pixels.end(), 0);
        canvas.DrawLine(c.x0, c.y0, c.x1, c.y1, kWhite);
        const std::vector<int32_t> expected =
            ReferenceWeights(c.x0, c.y0, c.x1, c.y1, left, right, top, bottom);
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                ASSERT_EQ(WeightAt(x, y), expected[y * kW + x])
                    << "line " << c.x0 << "," << c.y0 << "-" << c.x1 << "," << c.y1 << " pixel "
                    << x << "," << y;
    }
}

TEST_F(LineFixture, FarEndsAreHalvedIntoRange)
{
    canvas.DrawLine(0, 0, 40000, 100, kWhite);
    const std::vector<uint16_t> far = pixels;
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.DrawLine(0, 0, 20000, 50, kWhite);
    EXPECT_EQ(pixels, far);
    // Extreme ends stay defined.
    canvas.DrawLine(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, kWhite);
    canvas.DrawLine(INT32_MAX, 3, INT32_MIN, 20, kWhite);
}

TEST_F(LineFixture, SmoothLineBlendsTwice)
{
    // (0, 0) - (2, 1): the middle column has two pixels of weight 16.
    canvas.DrawLineSmooth(0, 0, 2, 1, kWhite);
    EXPECT_EQ(At(0, 0), kWhite);
    EXPECT_EQ(At(2, 1), kWhite);
    const uint16_t once = CanvasBlend::Blend(kWhite, 0, 16);
    const uint16_t twice = CanvasBlend::Blend(kWhite, once, 16);
    EXPECT_EQ(At(1, 0), twice);
    EXPECT_EQ(At(1, 1), twice);
    EXPECT_NEAR((twice >> 5) & 0x3F, 63 * 0.75, 1.0);
}

TEST_F(LineFixture, PatternLineAlongARow)
{
    canvas.DrawPatternLine(0, 0, 39, 0, kWhite, 0x0000FFFF);
    for (int32_t x = 0; x < 40; ++x)
        EXPECT_EQ(At(x, 0), (x < 16 || x >= 32) ? kWhite : 0) << x;
    EXPECT_EQ(canvas.DashPhase(), (39 << 16) & 0x1FFFFF);  // kept modulo 32 bits

    // Half a bit on: the pixels at each change take half weight.
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.SetDashPhase(0x8000);
    canvas.DrawPatternLine(0, 2, 39, 2, kWhite, 0x0000FFFF);
    EXPECT_EQ(WeightAt(14, 2), 32);
    EXPECT_EQ(WeightAt(15, 2), 16);
    EXPECT_EQ(WeightAt(16, 2), 0);
    EXPECT_EQ(WeightAt(31, 2), 16);
    EXPECT_EQ(WeightAt(32, 2), 32);
    EXPECT_EQ(canvas.DashPhase(), (0x8000 + (39 << 16)) & 0x1FFFFF);

    // A clipped start keeps the phase counted from x0; a column runs the same way.
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.SetDashPhase(0);
    canvas.SetClipRect(20, 40, 0, 30);
    canvas.DrawPatternLine(39, 4, 0, 4, kWhite, 0x0000FFFF);  // from the right: x = 39 - i
    for (int32_t x = 20; x < 40; ++x)
        EXPECT_EQ(At(x, 4), (39 - x < 16) ? kWhite : 0) << x;
    EXPECT_EQ(At(19, 4), 0);
    canvas.SetClipRect(0, 40, 10, 30);
    canvas.DrawPatternLine(1, 0, 1, 29, kWhite, 0x000000FF);
    for (int32_t y = 0; y < 30; ++y)
        EXPECT_EQ(At(1, y), (y >= 10 && (((y + 39) & 31) < 8)) ? kWhite : 0) << y;
}

TEST_F(LineFixture, PatternLineSlopedRunsOnAndFollowsItsStart)
{
    // A full pattern is the plain line.
    canvas.DrawPatternLine(3, 2, 30, 17, kWhite, 0xFFFFFFFF);
    const std::vector<uint16_t> patterned = pixels;
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.DrawLine(3, 2, 30, 17, kWhite);
    EXPECT_EQ(pixels, patterned);

    // Drawn from its right end, the pattern starts at (10, 5): columns near it are on, the far
    // ones off. The phase advances by the length (about 11.18 bits).
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.SetDashPhase(0);
    canvas.DrawPatternLine(10, 5, 0, 0, kWhite, 0x7);
    EXPECT_EQ(At(10, 5), kWhite);
    for (int32_t x = 0; x <= 6; ++x)
        for (int32_t y = 0; y < 8; ++y)
            EXPECT_EQ(At(x, y), 0) << x << "," << y;
    EXPECT_NEAR(canvas.DashPhase() / 65536.0, std::sqrt(125.0), 0.01);

    // A pattern of nothing draws nothing but still runs the phase on.
    std::fill(pixels.begin(), pixels.end(), 0);
    const int32_t before = canvas.DashPhase();
    canvas.DrawPatternLine(0, 0, 10, 5, kWhite, 0);
    EXPECT_EQ(Touched(), 0);
    EXPECT_NEAR((canvas.DashPhase() - before) / 65536.0, std::sqrt(125.0), 0.01);
}

TEST_F(LineFixture, GradientLineTakesTheColourOfItsRow)
{
    const uint32_t topColour = 0x001F, bottomColour = 0xF800;
    canvas.DrawGradientLine(0, 0, 0, 29, topColour, bottomColour, 0, 0, 29);
    EXPECT_EQ(At(0, 0), topColour);
    EXPECT_EQ(At(0, 29), bottomColour);
    for (int32_t y = 1; y < 29; ++y) {
        EXPECT_GE(At(0, y) >> 11, At(0, y - 1) >> 11) << y;
        EXPECT_LE(At(0, y) & 0x1F, At(0, y - 1) & 0x1F) << y;
    }
    EXPECT_EQ(At(0, 28) >> 11, 29);  // nearly the bottom colour one row before it

    // Rows at or above yTop take the top colour; zero length draws nothing.
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.DrawGradientLine(5, 0, 5, 29, topColour, bottomColour, 0, 10, 20);
    for (int32_t y = 0; y <= 10; ++y)
        EXPECT_EQ(At(5, y), topColour) << y;
    for (int32_t y = 20; y < 30; ++y)
        EXPECT_EQ(At(5, y), bottomColour) << y;
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.DrawGradientLine(5, 5, 5, 5, topColour, bottomColour, 0, 0, 29);
    EXPECT_EQ(Touched(), 0);
}

}  // namespace

namespace {

// Records the dashes instead of drawing them.
class DashRecorder : public SolidCanvas {
public:
    DashRecorder() : SolidCanvas(pixels_, 4, 4) {}
    struct Call {
        char kind;  // 'F' fixed wide line, 'W' wide line, 'D' dot
        int32_t a, b, c, d, size;
        bool operator==(const Call&) const = default;
    };
    void DrawWideLineFixed(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                           uint32_t) override
    {
        calls.push_back({'F', x0, y0, x1, y1, width});
    }
    void DrawWideLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                      uint32_t) override
    {
        calls.push_back({'W', x0, y0, x1, y1, width});
    }
    void DrawDot(int32_t x, int32_t y, int32_t diameter, uint32_t) override
    {
        calls.push_back({'D', x, y, 0, 0, diameter});
    }
    std::vector<Call> calls;

private:
    uint16_t pixels_[16] = {};
};

TEST(DashedLine, DashesRunOnAcrossSegments)
{
    // 4 bits on and 28 off with bits of 2 pixels: dashes of 8, gaps of 56, continued at the joint.
    DashRecorder canvas;
    canvas.DrawDashedLine(0, 0, 100, 0, 2, 0, 0x0000000F, 0);
    canvas.DrawDashedLine(100, 0, 200, 0, 2, 0, 0x0000000F, 0);
    using C = DashRecorder::Call;
    const std::vector<C> expected = {{'F', 0, 0, 8 << 8, 0, 2 << 8},
                                     {'F', 64 << 8, 0, 72 << 8, 0, 2 << 8},
                                     {'F', 128 << 8, 0, 136 << 8, 0, 2 << 8},
                                     {'F', 192 << 8, 0, 200 << 8, 0, 2 << 8}};
    EXPECT_EQ(canvas.calls, expected);
    EXPECT_EQ(canvas.DashPhase(), (100 << 16) & 0x1FFFFF);
}

TEST(DashedLine, FullPatternDegenerateAndRoundCaps)
{
    using C = DashRecorder::Call;
    DashRecorder canvas;
    canvas.DrawDashedLine(1, 2, 30, 40, 3, 0, 0xFFFFFFFF, 0);
    EXPECT_EQ(canvas.calls, (std::vector<C>{{'W', 1, 2, 30, 40, 3}}));

    canvas.calls.clear();
    canvas.DrawDashedLine(5, 5, 5, 5, 3, 0, 0xF, 0);
    canvas.DrawDashedLine(0, 0, 50, 0, 3, 0, 0, 0);
    canvas.DrawDashedLine(0, 0, 50, 0, 0, 0, 0xF, 1);
    canvas.DrawDashedLine(0, 0, 50, 0, 3, 0, 0xC0000000, 1);  // no bit within the 30
    EXPECT_TRUE(canvas.calls.empty());

    // Round caps: bits of half the width (2 pixels for width 4), each dash capped by two dots.
    canvas.BeginPath();
    canvas.DrawDashedLine(0, 10, 100, 10, 4, 0, 0x00000003, 1);
    const std::vector<C> expected = {
        {'F', 0, 10 << 8, 4 << 8, 10 << 8, 4 << 8}, {'D', 0, 10, 0, 0, 4}, {'D', 4, 10, 0, 0, 4},
        {'F', 60 << 8, 10 << 8, 64 << 8, 10 << 8, 4 << 8}, {'D', 60, 10, 0, 0, 4},
        {'D', 64, 10, 0, 0, 4}};
    EXPECT_EQ(canvas.calls, expected);
    EXPECT_EQ(canvas.DashPhase(), 20 << 16);  // 50 bits, modulo 30
}

TEST(DashedLine, DashesReachTheBitmap)
{
    // Dashes of 8 pixels, width 2: both end columns, a full middle row and two half rows.
    std::vector<uint16_t> pixels(100 * 10, 0);
    SolidCanvas canvas(pixels.data(), 100, 10);
    canvas.DrawDashedLine(0, 5, 99, 5, 2, kWhite, 0x0000000F, 0);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            const bool dash = x <= 8 || (x >= 64 && x <= 72);
            const uint16_t want = !dash ? 0 : y == 5 ? kWhite : (y == 4 || y == 6) ? 0x7BEF : 0;
            ASSERT_EQ(pixels[y * 100 + x], want) << x << "," << y;
        }
}

}  // namespace
