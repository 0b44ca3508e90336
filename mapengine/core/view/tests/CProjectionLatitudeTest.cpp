// The latitude aspect of geographic views and its cosine table.
#include <gtest/gtest.h>

#include <cmath>

#include "CProjection.h"
#include "CosOfWholeDegrees.h"
#include "ProjectionTestSupport.h"

using namespace projection_test;

namespace {

TEST(CosOfWholeDegreesTest, RoundsToWholeDegreesFoldsAndFloorsAtCos87)
{
    struct Case {
        double degrees;
        double expected;
    };
    const Case cases[] = {
        {0.0, 1.0},           {89.6, 0.05233595624}, {90.0, 0.05233595624}, {87.0, 0.05233595624},
        {86.0, 0.0697564737}, {-60.4, 0.5},          {60.5, 0.4848096202},  {-60.5, 0.4848096202},
        {135.0, 0.7071067812}, {181.0, 0.9998476952}, {360.0, 1.0},          {-1e12, 0.1736481777}, // 10^12 = 100 modulo 180
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(CosOfWholeDegrees(c.degrees), c.expected, 1e-10);
    }
}

double ColumnLength(double x, double y)
{
    return std::hypot(x, y);
}

// A view of 240 x 320 pixels centred on 10 E 60 at 1000 pixels per degree: the cosine of
// its latitude is cos 60 = 0.5.
TEST(CProjectionAspectTest, AspectStretchesByTheLatitudeCosineKeepingScaleCentreAndTurn)
{
    struct Case {
        const char* name;
        double degrees;
        bool mirrored;
        double xFactor, yFactor;
    };
    const Case cases[] = {
        {"north up", 0.0, false, 1, 1},
        {"north up, unequal unit factors", 0.0, false, 2, 0.5},
        {"rotated 30", 30.0, false, 1, 1},
        {"rotated 200, unequal unit factors", 200.0, false, 1.5, 1},
        // Mirrored views: the y axis points up the screen.
        {"mirrored", 0.0, true, 1, 1},
        {"mirrored and rotated 40", 40.0, true, 1, 1},
    };
    const IntRect rect{0, 0, 240, 320};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProjection p = MakeProjection(ViewMatrix(c.degrees, 1000.0, 1000.0, c.mirrored, 10.0, 60.0, 120.0, 160.0));
        p.SetUnitFactors(c.xFactor, c.yFactor, 1.0);
        p.UpdateScale();
        const double meanBefore = p.MeanScale();
        const double turnBefore = std::atan2(p.Forward().c, p.Forward().a);
        const double detBefore = p.Forward().a * p.Forward().d - p.Forward().b * p.Forward().c;

        double g = 0.0;
        ASSERT_EQ(p.ApplyLatitudeAspect(rect, &g), 1);
        EXPECT_DOUBLE_EQ(g, 0.5);
        const AffineMatrix& m = p.Forward();
        EXPECT_NEAR(ColumnLength(m.a, m.c) / ColumnLength(m.b, m.d), 0.5, 1e-12);
        EXPECT_NEAR(p.MeanScale(), meanBefore, 1.5e-6);
        EXPECT_NEAR(std::remainder(std::atan2(m.c, m.a) - turnBefore, 2 * std::numbers::pi), 0.0, 1e-12);
        EXPECT_GT((m.a * m.d - m.b * m.c) * detBefore, 0.0);
        const MapPoint centre = p.UnprojectExact({120.0, 160.0});
        EXPECT_NEAR(centre.x, 10.0, 1e-9);
        EXPECT_NEAR(centre.y, 60.0, 1e-9);
    }
}

TEST(CProjectionAspectTest, LatitudeCosAtTakesTheCosineOfTheShiftedRow)
{
    CProjection p = MakeProjection(ViewMatrix(0.0, 1000.0, 1000.0, false, 10.0, 60.0, 120.0, 160.0));
    double g = 0.0;
    // Row 160 - 160 * 60 / 90 = 53 shows latitude 59.893: cos 60.
    ASSERT_EQ(p.LatitudeCosAt({120, 160}, &g), 1);
    EXPECT_DOUBLE_EQ(g, 0.5);
    // At 30 pixels per degree, row 160 - 160 * 60 / 90 = 53 shows 56.43: cos 56.
    p = MakeProjection(ViewMatrix(0.0, 30.0, 30.0, false, 10.0, 60.0, 120.0, 160.0));
    ASSERT_EQ(p.LatitudeCosAt({120, 160}, &g), 1);
    EXPECT_DOUBLE_EQ(g, 0.5591929035);
}

} // namespace
