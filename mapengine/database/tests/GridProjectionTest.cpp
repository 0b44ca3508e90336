#include "CGridProjection.h"
#include "CProjection.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// The exact screen position a fixed-point projection approximates.
void ExactScreen(const CGridProjection& grid, const ElevationViewTransform& view, CellPoint cell, double* x, double* y)
{
    const double lon = cell.x * grid.CellWidth() / 4096.0 + grid.OriginX();
    const double lat = cell.y * grid.CellHeight() / 4096.0 + grid.OriginY();
    *x = view.a * (lon - view.lon0) + view.b * (lat - view.lat0);
    *y = view.c * (lon - view.lon0) + view.d * (lat - view.lat0);
}

ElevationViewTransform AxisView(double pixelsPerDegree, double lon0, double lat0)
{
    ElevationViewTransform view;
    view.a = pixelsPerDegree;
    view.d = -pixelsPerDegree;
    view.p = 1.0 / pixelsPerDegree;
    view.s = -1.0 / pixelsPerDegree;
    view.lon0 = lon0;
    view.lat0 = lat0;
    return view;
}

TEST(GridProjectionTest, GeoToCellTruncatesAndClamps)
{
    CGridProjection grid;
    grid.SetGrid(10.0, 20.0, 0.5, 0.25);
    const CellPoint p = grid.GeoToCell(10.75, 20.125);
    EXPECT_EQ(p.x, 6144);   // 1.5 cells
    EXPECT_EQ(p.y, 2048);
    const CellPoint negative = grid.GeoToCell(10.0 - 0.5 / 4096 * 2.5, 20.0);
    EXPECT_EQ(negative.x, -2);   // toward zero, not down

    CGridProjection fine;
    fine.SetGrid(0.0, 0.0, 1.0 / 4096, 1.0 / 4096);
    EXPECT_EQ(fine.GeoToCell(1e6 / 4096 * 4096, 0.0).x, 2147483647);
    EXPECT_EQ(fine.GeoToCell(-1e6, std::nan("")).x, -2147483647);
    EXPECT_EQ(fine.GeoToCell(0.0, std::nan("")).y, 0);
}

TEST(GridProjectionTest, CellToScreenMatchesTheExactTransform)
{
    CGridProjection grid;
    grid.SetGrid(7.0, 46.0, 1.0 / 1200, 1.0 / 1200);
    EXPECT_EQ(grid.CellToScreen({0, 0}, nullptr, nullptr), 0);   // nothing attached
    int32_t sx = 0;
    int32_t sy = 0;
    EXPECT_EQ(grid.CellToScreen({0, 0}, &sx, &sy), 0);

    // An ordinary view keeps the 32-bit path; a coefficient of 40000 forces the 64-bit one.
    for (double pixelsPerDegree : {1200.0 * 4.0, 40000.0 * 1200.0 / 1024.0 + 1.0}) {
        const ElevationViewTransform view = AxisView(pixelsPerDegree, 7.05, 46.08);
        grid.Attach(&view);
        if (pixelsPerDegree > 10000.0) {
            EXPECT_EQ(grid.Limit(), 0);
        } else {
            EXPECT_EQ(grid.Limit(), CGridProjection::kOverflowLimit);
        }
        for (CellPoint cell : {CellPoint{0, 0}, CellPoint{60 * 4096, 96 * 4096 + 2000}, CellPoint{200000, -70000}}) {
            ASSERT_EQ(grid.CellToScreen(cell, &sx, &sy), 1);
            double ex = 0.0;
            double ey = 0.0;
            ExactScreen(grid, view, cell, &ex, &ey);
            EXPECT_NEAR(sx, ex, 1.5) << pixelsPerDegree;
            EXPECT_NEAR(sy, ey, 1.5) << pixelsPerDegree;
        }
    }
}

TEST(GridProjectionTest, ExtremeCoefficientsAndCellsDoNotOverflow)
{
    CGridProjection grid;
    grid.SetGrid(0.0, 0.0, 1.0, 1.0);
    ElevationViewTransform view = AxisView(1e12, -1e9, 1e9);   // coefficients clamp to 32 bits
    grid.Attach(&view);
    EXPECT_EQ(grid.Limit(), 0);
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(grid.CellToScreen({INT32_MAX, INT32_MIN}, &x, &y), 1);
    EXPECT_EQ(grid.CellVectorToScreen(INT32_MIN, INT32_MAX, &x, &y), 1);
}

TEST(GridProjectionTest, ScreenToCellInvertsCellToScreen)
{
    CGridProjection grid;
    grid.SetGrid(7.0, 46.0, 1.0 / 1200, 1.0 / 1200);
    // Rotated by 30 degrees.
    const double k = 4800.0;
    const double c = std::cos(M_PI / 6);
    const double s = std::sin(M_PI / 6);
    ElevationViewTransform view;
    view.a = k * c;
    view.b = -k * s;
    view.c = -k * s;
    view.d = -k * c;
    const double det = view.a * view.d - view.b * view.c;
    view.p = view.d / det;
    view.q = -view.b / det;
    view.r = -view.c / det;
    view.s = view.a / det;
    view.lon0 = 7.1;
    view.lat0 = 46.2;
    CellPoint cell;
    EXPECT_EQ(grid.ScreenToCell(10, 10, &cell), 0);
    grid.Attach(&view);
    ASSERT_EQ(grid.ScreenToCell(120, 80, &cell), 1);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_EQ(grid.CellToScreen(cell, &x, &y), 1);
    EXPECT_NEAR(x, 120, 1);
    EXPECT_NEAR(y, 80, 1);

    // The parallelogram of a screen box has its far corner at the box's far corner.
    CellParallelogram box;
    ASSERT_EQ(grid.BoxToCells(0, 0, 240, 320, &box), 1);
    ASSERT_EQ(grid.CellToScreen({box.x + box.ux + box.vx, box.y + box.uy + box.vy}, &x, &y), 1);
    EXPECT_NEAR(x, 240, 1);
    EXPECT_NEAR(y, 320, 1);
    int32_t vx = 0;
    int32_t vy = 0;
    ASSERT_EQ(grid.CellVectorToScreen(box.ux, box.uy, &vx, &vy), 1);
    EXPECT_NEAR(vx, 240, 1);
    EXPECT_NEAR(vy, 0, 1);
}

TEST(GridProjectionTest, FollowsTheMapViewProjection)
{
    CProjection projection;
    projection.SetupFromScale({120, 160}, {10.0, 50.0}, 3000.0, CProjection::kPixelsPerUnit);
    projection.RotateAbout({120.0, 160.0}, 0.4);
    const ElevationViewTransform view = ElevationViewTransform::FromProjection(projection);
    CGridProjection grid;
    grid.SetGrid(9.0, 49.0, 1.0 / 1200, 1.0 / 1200);
    grid.Attach(&view);
    for (MapPoint geo : {MapPoint{10.0, 50.0}, MapPoint{10.03, 49.98}, MapPoint{9.95, 50.04}}) {
        const ScreenPoint expected = projection.ApplyAffine(geo);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_EQ(grid.CellToScreen(grid.GeoToCell(geo.x, geo.y), &x, &y), 1);
        EXPECT_NEAR(x, expected.x, 1);
        EXPECT_NEAR(y, expected.y, 1);
        CellPoint back;
        ASSERT_EQ(grid.ScreenToCell(expected.x, expected.y, &back), 1);
        const CellPoint cell = grid.GeoToCell(geo.x, geo.y);
        EXPECT_NEAR(back.x, cell.x, 4096.0 * 1200 / 3000);   // within a pixel
        EXPECT_NEAR(back.y, cell.y, 4096.0 * 1200 / 3000);
    }
}

TEST(GridProjectionTest, CellsToGeo)
{
    CGridProjection grid;
    grid.SetGrid(-1.0, 2.0, 0.5, 0.25);
    double out[6];
    grid.CellsToGeo({4096, 8192, 2048, 0, 0, -4096}, out);
    EXPECT_DOUBLE_EQ(out[0], -0.5);
    EXPECT_DOUBLE_EQ(out[1], 2.5);
    EXPECT_DOUBLE_EQ(out[2], 0.25);
    EXPECT_DOUBLE_EQ(out[3], 0.0);
    EXPECT_DOUBLE_EQ(out[4], 0.0);
    EXPECT_DOUBLE_EQ(out[5], -0.25);
}

TEST(GridProjectionTest, CellGeometry)
{
    const CellBox box = GeomBoxToCells({4096, 4096, 8192, 0, 0, -4096});
    EXPECT_EQ(box.x0, 1);
    EXPECT_EQ(box.y0, 0);
    EXPECT_EQ(box.x1, 3);
    EXPECT_EQ(box.y1, 1);
    const CellBox partial = GeomBoxToCells({-1, 100, 4097, 0, 0, 1});
    EXPECT_EQ(partial.x0, -1);
    EXPECT_EQ(partial.x1, 1);
    EXPECT_EQ(partial.y1, 1);

    EXPECT_EQ(EngCeilCells(4096), 1);
    EXPECT_EQ(EngCeilCells(4097), 2);
    EXPECT_EQ(EngCeilCells(-1), 0);
    const CellPoint extent = EngParallelogramExtent({0, 0, -3, 4, 5, -6});
    EXPECT_EQ(extent.x, 8);
    EXPECT_EQ(extent.y, 10);

    struct Case {
        CellBox a;
        CellBox b;
        bool overlap;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 10, 20, 20}, true, false},   // shared corner counts
        {{0, 0, 10, 10}, {11, 0, 20, 10}, false, false},
        {{2, 2, 8, 8}, {0, 0, 10, 10}, true, true},
        {{0, 0, 10, 10}, {0, 0, 10, 10}, true, true},
        {{-1, 2, 8, 8}, {0, 0, 10, 10}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EngCellBoxesOverlap(c.a, c.b), c.overlap);
        EXPECT_EQ(EngCellBoxInside(c.a, c.b), c.inside);
    }

    EXPECT_EQ(EngDivFine(100, 3), 33);
    EXPECT_EQ(EngDivFine(0x2000000, 2), 0x1000000);
    EXPECT_EQ(EngDivFine(-7, 2), -4);   // the quotient in 1/64 is shifted down
}

TEST(GridProjectionTest, FeetToMetres)
{
    struct Case {
        int32_t feet;
        int32_t metres;
    };
    for (const Case& c : {Case{1000, 1248460}, Case{1024, 1278400}, Case{0, 0}, Case{100, 124846},
                          Case{50000, 62421875}}) {
        EXPECT_EQ(EngFeetToMetresFixed(c.feet), c.metres) << c.feet;
        EXPECT_NEAR(EngFeetToMetresFixed(c.feet) / 4096.0, c.feet * 0.3048, 0.01 + c.feet * 1e-5);
    }
}

}  // namespace
