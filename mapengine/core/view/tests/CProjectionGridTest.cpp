// The fixed-point path for integer grid coordinates against the exact double path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "CProjection.h"
#include "FixedPoint.h"
#include "FixedPointMath.h"
#include "ProjectionTestSupport.h"

using namespace projection_test;

namespace {

const IntRect kView{0, 0, 240, 320};

// A view of kView centred on map (cx, cy), with the visible box stored and the grid set.
CProjection MakeGridView(const AffineMatrix& m, const GridDefinition& grid, const MapBox& extent)
{
    CProjection p = MakeProjection(m);
    p.SetBounds(kView);
    EXPECT_EQ(p.SetGrid(grid, extent), 1);
    p.SetFastPathEnabled(1);
    return p;
}

TEST(FixedPointMathTest, LeadingZeroBitsOfTheTruncatedMagnitude)
{
    struct Case {
        double v;
        int expected;
    };
    const Case cases[] = {
        {0.0, 32}, {0.9, 32}, {1.0, 31}, {-1.5, 31}, {255.9, 24}, {2147483648.0, 0}, {4294967295.0, 0},
        {4294967296.0, 0}, {1e20, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(LeadingZeroBits(c.v), c.expected);
    }
}

TEST(FixedPointMathTest, FromDoubleSplitsSignIntegerAndFraction)
{
    struct Case {
        double v;
        uint8_t bits;
        int sign;
        uint32_t integer, fraction;
    };
    const Case cases[] = {
        {0.0, 8, 0, 0, 0},   {1.75, 4, 1, 1, 12},   {-1.75, 4, -1, 1, 12},
        {0.3, 20, 1, 0, 314572}, {-1234.5, 0, -1, 1234, 0}, {0.001, 8, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        FixedPoint f{};
        FixedPoint::FromDouble(f, c.v, std::ldexp(1.0, c.bits), (1u << c.bits) - 1u, c.bits);
        EXPECT_EQ(f.sign, c.sign);
        EXPECT_EQ(f.integerPart, c.integer);
        EXPECT_EQ(f.fraction, c.fraction);
        EXPECT_EQ(f.mask, (1u << c.bits) - 1u);
        EXPECT_EQ(f.bits, c.bits);
    }
}

TEST(FixedPointMathTest, FixedMulOverflowsAtTheLimit)
{
    struct Case {
        uint32_t integer, fraction;
        uint8_t bits;
        uint32_t n;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 20, 0x7FFFFFFE, 0},   // zero fits any count below the limit
        {0, 0, 20, 0x7FFFFFFF, 1},
        {0, 524, 19, 3000000, 0},    // 0.001 at 19 bits
        {0, 1048, 20, 3000000, 1},   // 0.001 at 20 bits
        {0, 1048, 20, 2049124, 0},   // 0x7FFFFFFF / 1048 = 2049125
        {0, 1048, 20, 2049125, 1},
        {3, 0, 0, 715827881, 0},     // 0x7FFFFFFF / 3 = 715827882
        {3, 0, 0, 715827882, 1},
        {1, 0, 2, 0x3FFFFFFF, 0},    // 1.0 at 2 bits: the magnitude 4 * n still fits 32 bits
        {1, 0, 2, 0x40000000, 1},
        {2, 5, 3, 204522252, 0},     // 2.625 at 3 bits: 21 * n just below 2^32
        {2, 5, 3, 204522253, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.integer << "+" << c.fraction << "/2^" << int(c.bits) << " x " << c.n);
        const FixedPoint f{1, c.integer, c.fraction, (1u << c.bits) - 1u, c.bits};
        EXPECT_EQ(FixedMulOverflows(f, c.n), c.expected);
    }
}

TEST(CProjectionGridTest, FineGridStepsGetADivisorOrSwitchThePathOff)
{
    struct Case {
        double step;
        double meanScale;
        int divisor;
        int precisionLow;
    };
    const Case cases[] = {
        {2.5e-6, 500.0, 4, 0},
        {1e-6, 500.0, 11, 0}, // 1e-5 / 1e-6 is slightly above 10 in doubles
        {1e-6, 150.0, 1, 1},
        {1e-5, 150.0, 1, 0},
        {0.1, 0.001, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " scale " << c.meanScale);
        CProjection p;
        ASSERT_EQ(p.SetupFromScale({120, 160}, {10.0, 50.0}, c.meanScale, CProjection::kUnitsPerPixel), 1);
        p.SetBounds(kView);
        ASSERT_EQ(p.SetGrid({c.step, c.step, 0.0, 0.0}, {0.0, 20.0, 40.0, 60.0}), 1);
        p.SetFastPathEnabled(1);
        EXPECT_EQ(p.GridDivisor(), c.divisor);
        EXPECT_EQ(p.IsPrecisionLow(), c.precisionLow);
        EXPECT_EQ(p.IsFastPathUsable(), c.precisionLow == 0);
    }
}

// The divisor scales the grid terms and divides the coordinates alike.
TEST(CProjectionGridTest, DividedGridCoordinatesLandWhereTheirMapPointsDo)
{
    CProjection p;
    ASSERT_EQ(p.SetupFromScale({120, 160}, {0.0, 0.0}, 500.0, CProjection::kUnitsPerPixel), 1);
    p.SetBounds(kView);
    ASSERT_EQ(p.SetGrid({2.5e-6, 2.5e-6, 0.0, 0.0}, {-1.0, 1.0, -1.0, 1.0}), 1);
    ASSERT_EQ(p.GridDivisor(), 4);
    // 1.2e8 grid units of 2.5e-6 are 300 map units, 0.6 pixel.
    for (const int32_t g : {120000000, -120000000, 360000000, 2000000000}) {
        SCOPED_TRACE(g);
        const ExactScreenPoint want = p.ProjectExact({g * 2.5e-6, g * 2.5e-6});
        EXPECT_EQ(p.GridToScreen(g, g).x, std::lround(want.x));
        EXPECT_EQ(p.GridToScreen(g, g).y, std::lround(want.y));
    }
}

TEST(CProjectionGridTest, LowPrecisionStillGivesExactResults)
{
    CProjection p;
    ASSERT_EQ(p.SetupFromScale({120, 160}, {10.0, 50.0}, 150.0, CProjection::kUnitsPerPixel), 1);
    p.SetBounds(kView);
    ASSERT_EQ(p.SetGrid({1e-6, 1e-6, 1.0, 2.0}, {0.0, 20.0, 40.0, 60.0}), 1);
    p.SetFastPathEnabled(1);
    ASSERT_EQ(p.IsPrecisionLow(), 1);
    const GridPoint grid[3] = {{9000000, 48000000}, {8000000, 49000000}, {-3, 7}};
    ScreenPoint out[3];
    ASSERT_EQ(p.GridToScreenPoints(grid, 3, out), 1);
    for (int i = 0; i < 3; ++i) {
        const ScreenPoint want = p.ApplyAffine({grid[i].x * 1e-6 + 1.0, grid[i].y * 1e-6 + 2.0});
        EXPECT_EQ(out[i].x, want.x);
        EXPECT_EQ(out[i].y, want.y);
    }
}

TEST(CProjectionGridTest, SetGridWithTheStoredValuesRebuildsNothing)
{
    const GridDefinition grid{1.0, 1.0, 0.0, 0.0};
    const MapBox extent{-1000.0, 1000.0, -1000.0, 1000.0};
    CProjection p = MakeGridView(ViewMatrix(0.0, 1.0, 1.0, false, 0.0, 0.0, 120.0, 160.0), grid, extent);
    EXPECT_EQ(p.CentreGridPoint().x, 0);
    p.SetBounds({100, 100, 340, 420}); // stores only
    EXPECT_EQ(p.CentreGridPoint().x, 0);
    ASSERT_EQ(p.SetGrid(grid, extent), 1);
    EXPECT_EQ(p.CentreGridPoint().x, 0);
    ASSERT_EQ(p.SetGrid(grid, {-1000.0, 1000.0, -1000.0, 1001.0}), 1);
    EXPECT_EQ(p.CentreGridPoint().x, 100);
    EXPECT_EQ(p.CentreGridPoint().y, 100);
}

TEST(CProjectionGridTest, SetGridRefusesStepsThatAreNotPositiveNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const GridDefinition bad[] = {{0.0, 1.0, 0, 0}, {1.0, 0.0, 0, 0}, {-1e-4, 1.0, 0, 0}, {nan, 1.0, 0, 0},
                                  {1.0, inf, 0, 0}};
    for (const GridDefinition& g : bad) {
        CProjection p;
        EXPECT_EQ(p.SetGrid(g, {0, 1, 0, 1}), 0);
        EXPECT_EQ(p.Grid().xStep, 0.1);
        EXPECT_EQ(p.Grid().yStep, 0.1);
        EXPECT_EQ(p.GridDivisor(), 1);
    }
}

// An extent whose farthest edge lies 3 000 000 grid units from the centre grid point: the
// shift is the largest (at most 20) for which each coefficient times 3 000 000 stays below 2^31.
TEST(CProjectionGridTest, ShiftIsTheLargestThatCannotOverflowOverTheExtent)
{
    struct Case {
        double degrees;
        double pixelsPerUnit;
        int shift;
    };
    const Case cases[] = {
        {0.0, 0.0001, 20}, {0.0, 0.001, 19}, {0.0, 0.01, 16}, {0.0, 0.5, 10}, {30.0, 0.01, 16}, {250.0, 0.002, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, " << c.pixelsPerUnit);
        const CProjection p =
            MakeGridView(ViewMatrix(c.degrees, c.pixelsPerUnit, c.pixelsPerUnit, false, 0.0, 0.0, 120.0, 160.0),
                         {1.0, 1.0, 0.0, 0.0}, {-3.0e6, 2.0e6, -1.0e6, 1.0e6});
        EXPECT_EQ(p.CentreGridPoint().x, 0);
        EXPECT_EQ(p.FastPathShift(), c.shift);
        EXPECT_TRUE(p.IsFastPathUsable());
        // At the extent's edge the fast path still agrees with the exact one.
        for (const GridPoint g : {GridPoint{-3000000, 0}, GridPoint{2000000, 1000000}, GridPoint{0, -1000000}}) {
            const ScreenPoint fast = p.GridToScreenFast(g.x, g.y);
            const ScreenPoint exact = p.GridToScreen(g.x, g.y);
            const double tol = 3.0 + (std::abs(g.x) + std::abs(g.y)) * std::ldexp(1.0, -p.FastPathShift());
            EXPECT_LE(std::abs(fast.x - exact.x), tol);
            EXPECT_LE(std::abs(fast.y - exact.y), tol);
        }
    }
}

TEST(CProjectionGridTest, ACentrePixelBeyondThirtyBitsLeavesNoShift)
{
    for (const int32_t steps : {1, 2}) {
        SCOPED_TRACE(steps);
        CProjection p = MakeGridView(ViewMatrix(0.0, 1.0, 1.0, false, 0.0, 0.0, 120.0, 160.0), {1.0, 1.0, 0.0, 0.0},
                                     {-100.0, 100.0, -100.0, 100.0});
        ASSERT_EQ(p.FastPathShift(), 20);
        // 1.5e9 needs 31 bits (no room for a fraction bit), 3e9 all 32.
        for (int32_t i = 0; i < steps; ++i)
            p.ShiftScreen(1500000000, 0);
        EXPECT_EQ(p.FastPathShift(), 0);
        EXPECT_FALSE(p.IsFastPathUsable());
        const GridPoint g{10, 20};
        ScreenPoint out{};
        ASSERT_EQ(p.GridToScreenPoints(&g, 1, &out), 1);
        const ScreenPoint exact = p.GridToScreen(10, 20);
        EXPECT_EQ(out.x, exact.x);
        EXPECT_EQ(out.y, exact.y);
    }
}

// Random views (scale, turn, mirror, grid, centre): every grid point within the extent is
// within the truncation bound of the exact path: half a pixel for the centre, up to one
// pixel and |delta| / 2^shift per term, half a pixel for the exact rounding.
TEST(CProjectionGridTest, FastPathAgreesWithTheExactPathWithinTheTruncationBound)
{
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> angle(0.0, 360.0);
    std::uniform_real_distribution<double> logScale(-1.0, 3.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::bernoulli_distribution coin(0.5);
    int usable = 0;
    for (int trial = 0; trial < 60; ++trial) {
        // A geographic grid of 1e-5 degrees seen at 3 ... 30000 pixels per degree.
        const double step = 1e-5;
        const double pixelsPerDegree = 30.0 * std::pow(10.0, logScale(rng));
        const double cx = -170.0 + 340.0 * unit(rng), cy = -80.0 + 160.0 * unit(rng);
        const double turn = coin(rng) ? angle(rng) : 0.0;
        const AffineMatrix m = ViewMatrix(turn, pixelsPerDegree, pixelsPerDegree, coin(rng), cx, cy, 120.0, 160.0);
        const double half = 0.5 + 2.0 * unit(rng);
        const MapBox extent{cx - half, cx + half, cy - half, cy + half};
        const CProjection p = MakeGridView(m, {step, step, 0.0, 0.0}, extent);
        if (!p.IsFastPathUsable())
            continue;
        ++usable;
        const GridPoint c = p.CentreGridPoint();
        const double inv = std::ldexp(1.0, -p.FastPathShift());
        std::uniform_int_distribution<int32_t> dx(int32_t((extent.minX - cx) / step) + 1,
                                                  int32_t((extent.maxX - cx) / step) - 1);
        std::uniform_int_distribution<int32_t> dy(int32_t((extent.minY - cy) / step) + 1,
                                                  int32_t((extent.maxY - cy) / step) - 1);
        std::vector<GridPoint> grid;
        for (int i = 0; i < 200; ++i)
            grid.push_back({c.x + dx(rng), c.y + dy(rng)});
        std::vector<ScreenPoint> out(grid.size());
        ASSERT_EQ(p.GridToScreenPoints(grid.data(), grid.size(), out.data()), 1);
        for (std::size_t i = 0; i < grid.size(); ++i) {
            const GridPoint g = grid[i];
            const ScreenPoint exact = p.GridToScreen(g.x, g.y);
            const ScreenPoint viaMap = p.ApplyAffine({g.x * step, g.y * step});
            EXPECT_LE(std::abs(exact.x - viaMap.x), 1);
            EXPECT_LE(std::abs(exact.y - viaMap.y), 1);
            const double tol = 3.0 + (std::abs(g.x - c.x) + std::abs(g.y - c.y)) * inv;
            ASSERT_LE(std::abs(out[i].x - exact.x), tol) << "trial " << trial << " point " << i;
            ASSERT_LE(std::abs(out[i].y - exact.y), tol) << "trial " << trial << " point " << i;
            const ScreenPoint single = p.GridToScreenFast(g.x, g.y);
            EXPECT_EQ(single.x, out[i].x);
            EXPECT_EQ(single.y, out[i].y);
        }
    }
    EXPECT_GT(usable, 40);
}

TEST(CProjectionGridTest, CheckFastPathCatchesACoarseFit)
{
    const AffineMatrix m = ViewMatrix(0.0, 0.7, 0.7, false, 0.0, 0.0, 120.0, 160.0);
    const CProjection fine = MakeGridView(m, {1.0, 1.0, 0.0, 0.0}, {-1000, 1000, -1000, 1000});
    EXPECT_EQ(fine.FastPathShift(), 20);
    EXPECT_EQ(fine.CheckFastPath(), 1);
    // Over 10^9 units only two fraction bits are left: 0.5 pixel per unit instead of 0.7.
    const CProjection coarse = MakeGridView(m, {1.0, 1.0, 0.0, 0.0}, {-1e9, 1e9, -1e9, 1e9});
    ASSERT_EQ(coarse.FastPathShift(), 2);
    EXPECT_EQ(coarse.CheckFastPathAt({120, 160}), 1);
    EXPECT_EQ(coarse.CheckFastPathAt({0, 0}), 0);
    EXPECT_EQ(coarse.CheckFastPath(), 0);
}

TEST(CProjectionGridTest, GridRectEnclosesItsProjectedCorners)
{
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast);
        CProjection p = MakeGridView(ViewMatrix(35.0, 0.01, 0.01, false, 0.0, 0.0, 120.0, 160.0),
                                     {1.0, 1.0, 0.0, 0.0}, {-1e5, 1e5, -1e5, 1e5});
        p.SetFastPathEnabled(fast ? 1 : 0);
        const IntRect g{-5000, -2000, 7000, 9000};
        const IntRect r = p.GridRectToScreenRect(g);
        int minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
        for (const int32_t x : {g.left, g.right})
            for (const int32_t y : {g.top, g.bottom}) {
                const ScreenPoint s = fast ? p.GridToScreenFast(x, y) : p.GridToScreen(x, y);
                minX = std::min(minX, s.x);
                maxX = std::max(maxX, s.x);
                minY = std::min(minY, s.y);
                maxY = std::max(maxY, s.y);
            }
        EXPECT_EQ(r.left, minX);
        EXPECT_EQ(r.top, minY);
        EXPECT_EQ(r.right, maxX);
        EXPECT_EQ(r.bottom, maxY);
    }
    CProjection broken;
    broken.SetMatrix({0, 0, 0, 0, 0, 0}, CProjection::kForward);
    const IntRect r = broken.GridRectToScreenRect({0, 0, 10, 10});
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 0);
}

} // namespace
