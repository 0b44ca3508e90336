// Matrix, setups, projection and view manipulation of CProjection.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "CProjection.h"
#include "ProjectionTestSupport.h"

using namespace projection_test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(CProjectionTest, NewProjectionIsValidIdentityRoundingHalfAwayAndClamped)
{
    CProjection p;
    EXPECT_EQ(p.IsValid(), 1);
    EXPECT_EQ(p.HasRotation(), 0);
    EXPECT_EQ(p.IsAxisAligned(), 1);
    EXPECT_DOUBLE_EQ(p.DeviceFactor(), 1.0);
    EXPECT_DOUBLE_EQ(p.MeanScale(), 1.0);
    const MapPoint back = p.Unproject({5, -7});
    EXPECT_EQ(back.x, 5.0);
    EXPECT_EQ(back.y, -7.0);

    struct Case {
        double v;
        int32_t expected;
    };
    const Case cases[] = {
        {0.0, 0},           {2.5, 3},           {-2.5, -3},          {2.49, 2},
        {-2.49, -2},        {-0.4, 0},          {3.0e9, 2147483646}, {-3.0e9, -2147483647},
        {2147483646.4, 2147483646}, {-2147483647.2, -2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        const ScreenPoint s = p.ApplyAffine({c.v, c.v});
        EXPECT_EQ(s.x, c.expected);
        EXPECT_EQ(s.y, c.expected);
        const MapPoint in{c.v, c.v};
        ScreenPoint out{};
        ASSERT_EQ(p.MapToScreenPoints(&in, 1, &out), 1);
        EXPECT_EQ(out.x, c.expected);
    }
}

// Every failed setup leaves the projection not valid, and every projecting operation then
// answers zeros and 0.
TEST(CProjectionTest, DegenerateInputLeavesProjectionNotValid)
{
    struct Case {
        std::string name;
        std::function<int(CProjection&)> apply;
    };
    const std::vector<Case> cases = {
        {"screen points coincide",
         [](CProjection& p) { return p.SetupFromTwoPoints({10, 10}, {10, 10}, {0, 0}, {1, 1}); }},
        {"map points coincide within 1e-15",
         [](CProjection& p) { return p.SetupFromTwoPoints({0, 0}, {10, 10}, {0.0, 0.0}, {1e-16, -1e-16}); }},
        {"zero scale", [](CProjection& p) { return p.SetupFromScale({0, 0}, {0, 0}, 0.0, 0); }},
        {"scale below 1e-15", [](CProjection& p) { return p.SetupFromScale({0, 0}, {0, 0}, 1e-16, 1); }},
        {"unknown scale mode", [](CProjection& p) { return p.SetupFromScale({0, 0}, {0, 0}, 2.0, 2); }},
        {"three collinear map points",
         [](CProjection& p) {
             const ScreenPoint s[3] = {{0, 0}, {10, 0}, {0, 10}};
             const MapPoint m[3] = {{0, 0}, {1, 1}, {2, 2}};
             return p.Setup(s, m);
         }},
        {"five points on one line",
         [](CProjection& p) {
             const ScreenPoint s[5] = {{0, 0}, {10, 3}, {20, 1}, {30, 9}, {40, 2}};
             const MapPoint m[5] = {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 8}};
             return p.SetupFromPoints(s, m, 5);
         }},
        {"singular forward matrix", [](CProjection& p) { return p.SetMatrix({1, 2, 5, 2, 4, 6}, 0); }},
        {"singular inverse matrix", [](CProjection& p) { return p.SetMatrix({0, 0, 5, 0, 3, 6}, 1); }},
        {"NaN in the matrix", [](CProjection& p) { return p.SetMatrix({kNaN, 0, 0, 0, 1, 0}, 0); }},
        {"infinite translation",
         [](CProjection& p) { return p.SetMatrix({1, 0, std::numeric_limits<double>::infinity(), 0, 1, 0}, 0); }},
        {"unknown matrix direction", [](CProjection& p) { return p.SetMatrix({1, 0, 0, 0, 1, 0}, 2); }},
        {"scale set to zero", [](CProjection& p) { return p.SetScale(0.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProjection p = MakeProjection(ViewMatrix(30.0, 2.0, 2.0, false, 5.0, 5.0, 120.0, 160.0));
        ASSERT_EQ(p.IsValid(), 1);
        EXPECT_EQ(c.apply(p), 0);
        EXPECT_EQ(p.IsValid(), 0);

        const ScreenPoint s = p.ApplyAffine({3.0, 4.0});
        EXPECT_EQ(s.x, 0);
        EXPECT_EQ(s.y, 0);
        const MapPoint m = p.Unproject({3, 4});
        EXPECT_EQ(m.x, 0.0);
        EXPECT_EQ(m.y, 0.0);
        const MapPoint maps[2] = {{1, 2}, {3, 4}};
        ScreenPoint screens[2] = {{7, 7}, {7, 7}};
        EXPECT_EQ(p.MapToScreenPoints(maps, 2, screens), 0);
        EXPECT_EQ(screens[1].x, 0);
        MapPoint back[2] = {{7, 7}, {7, 7}};
        EXPECT_EQ(p.ScreenToMapPoints(screens, 2, back), 0);
        EXPECT_EQ(back[1].y, 0.0);
        const IntRect r = p.ProjectBox({0, 10, 0, 10});
        EXPECT_EQ(r.right, 0);
        EXPECT_EQ(p.ScreenRectToMapBoxes({0, 0, 100, 100}, nullptr, nullptr, nullptr), 0);
        ViewFrame frame{};
        EXPECT_EQ(p.FitBox({0, 0, 100, 100}, {0, 10, 0, 10}, &frame), 0);
        double angle = 1.0;
        EXPECT_EQ(p.ScreenAngle(0.5, &angle), 0);
        EXPECT_EQ(angle, 0.0);
        EXPECT_EQ(p.GetRotationDegrees(), 0.0);
        double cosine = 1.0;
        EXPECT_EQ(p.LatitudeCosAt({1, 1}, &cosine), 0);
        EXPECT_EQ(p.ApplyLatitudeAspect({0, 0, 100, 100}, &cosine), 0);
        const GridPoint grid{10, 10};
        ScreenPoint gridOut{7, 7};
        EXPECT_EQ(p.GridToScreenPoints(&grid, 1, &gridOut), 0);
        EXPECT_EQ(gridOut.x, 0);
        EXPECT_EQ(p.CheckFastPathAt({1, 1}), 0);

        EXPECT_EQ(p.SetupFromScale({1, 2}, {0, 0}, 3.0, 0), 1);
        EXPECT_EQ(p.ApplyAffine({1.0, 1.0}).x, 4);
    }
}

TEST(CProjectionTest, SetupsReproduceTheirControlPoints)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pixel(-500, 1500);
    for (int trial = 0; trial < 50; ++trial) {
        const CProjection truth = MakeProjection(RandomMatrix(rng));
        ScreenPoint screen[3];
        MapPoint map[3];
        for (int i = 0; i < 3; ++i) {
            screen[i] = {pixel(rng), pixel(rng)};
            map[i] = truth.UnprojectExact({double(screen[i].x), double(screen[i].y)});
        }
        CProjection p;
        ASSERT_EQ(p.SetupFromPoints(screen, map, 3), 1);
        for (int i = 0; i < 3; ++i) {
            const ExactScreenPoint s = p.ProjectExact(map[i]);
            EXPECT_NEAR(s.x, screen[i].x, 1e-6);
            EXPECT_NEAR(s.y, screen[i].y, 1e-6);
            EXPECT_EQ(p.ApplyAffine(map[i]).x, screen[i].x);
            EXPECT_EQ(p.ApplyAffine(map[i]).y, screen[i].y);
        }

        // Two points: a rotation with uniform scale through both.
        CProjection two;
        ASSERT_EQ(two.SetupFromTwoPoints(screen[0], screen[1], map[0], map[1]), 1);
        for (int i = 0; i < 2; ++i) {
            const ExactScreenPoint s = two.ProjectExact(map[i]);
            EXPECT_NEAR(s.x, screen[i].x, 1e-6);
            EXPECT_NEAR(s.y, screen[i].y, 1e-6);
        }
        EXPECT_DOUBLE_EQ(two.Forward().a, two.Forward().d);
        EXPECT_DOUBLE_EQ(two.Forward().b, -two.Forward().c);
    }
}

TEST(CProjectionTest, LeastSquaresRecoversAnExactAffineTransform)
{
    std::mt19937 rng(12);
    std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
    for (int trial = 0; trial < 20; ++trial) {
        // Integer screen points carry no rounding when the map points come from them.
        const CProjection truth = MakeProjection(RandomMatrix(rng));
        std::vector<ScreenPoint> screen;
        std::vector<MapPoint> map;
        for (int i = 0; i < 7; ++i) {
            screen.push_back({int32_t(coordinate(rng) * 5), int32_t(coordinate(rng) * 5)});
            map.push_back(truth.UnprojectExact({double(screen.back().x), double(screen.back().y)}));
        }
        CProjection p;
        ASSERT_EQ(p.SetupFromPoints(screen.data(), map.data(), screen.size()), 1);
        const AffineMatrix& got = p.Forward();
        const AffineMatrix& want = truth.Forward();
        const double tol = 1e-6 * (1.0 + std::fabs(want.e) + std::fabs(want.f));
        EXPECT_NEAR(got.a, want.a, 1e-7 * (1 + std::fabs(want.a)));
        EXPECT_NEAR(got.b, want.b, 1e-7 * (1 + std::fabs(want.b)));
        EXPECT_NEAR(got.c, want.c, 1e-7 * (1 + std::fabs(want.c)));
        EXPECT_NEAR(got.d, want.d, 1e-7 * (1 + std::fabs(want.d)));
        EXPECT_NEAR(got.e, want.e, tol);
        EXPECT_NEAR(got.f, want.f, tol);
    }
}

TEST(CProjectionTest, SetupFromScaleTakesPixelsPerUnitOrUnitsPerPixel)
{
    struct Case {
        double scale;
        int mode;
    };
    for (const Case c : {Case{4.0, CProjection::kPixelsPerUnit}, Case{0.25, CProjection::kUnitsPerPixel}}) {
        CProjection p;
        ASSERT_EQ(p.SetupFromScale({100, 50}, {10.0, 20.0}, c.scale, c.mode), 1);
        EXPECT_EQ(p.HasRotation(), 0);
        const ScreenPoint s = p.ApplyAffine({12.0, 19.0});
        EXPECT_EQ(s.x, 108);
        EXPECT_EQ(s.y, 46);
        EXPECT_DOUBLE_EQ(p.MeanScale(), 0.25);
        EXPECT_DOUBLE_EQ(p.DeviceFactor(), 4.0);
    }
    // One control point is scale 1; no control point changes nothing.
    CProjection p;
    const ScreenPoint s{30, 40};
    const MapPoint m{3.0, 4.0};
    ASSERT_EQ(p.SetupFromPoints(&s, &m, 1), 1);
    EXPECT_EQ(p.ApplyAffine({4.0, 4.0}).x, 31);
    p.SetupFromScale({0, 0}, {0, 0}, 0.0, 0);
    EXPECT_EQ(p.SetupFromPoints(&s, &m, 0), 0);
    EXPECT_EQ(p.IsValid(), 0);
}

TEST(CProjectionTest, InverseOfForwardIsIdentity)
{
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> coordinate(-1000.0, 1000.0);
    for (int trial = 0; trial < 200; ++trial) {
        const AffineMatrix m = RandomMatrix(rng);
        // Built once from the forward matrix and once from it as the inverse.
        CProjection fromForward = MakeProjection(m);
        CProjection fromInverse;
        ASSERT_EQ(fromInverse.SetMatrix(m, CProjection::kInverse), 1);
        for (int i = 0; i < 5; ++i) {
            const MapPoint p{coordinate(rng), coordinate(rng)};
            const MapPoint q = fromForward.UnprojectExact(fromForward.ProjectExact(p));
            EXPECT_NEAR(q.x, p.x, 1e-8);
            EXPECT_NEAR(q.y, p.y, 1e-8);
            const ExactScreenPoint s = fromInverse.ProjectExact(fromInverse.UnprojectExact({p.x, p.y}));
            EXPECT_NEAR(s.x, p.x, 1e-8);
            EXPECT_NEAR(s.y, p.y, 1e-8);
        }
        // Forward times inverse.
        const AffineMatrix& f = fromForward.Forward();
        const AffineMatrix& v = fromForward.Inverse();
        EXPECT_NEAR(f.a * v.a + f.b * v.c, 1.0, 1e-12);
        EXPECT_NEAR(f.a * v.b + f.b * v.d, 0.0, 1e-12 * (std::fabs(f.a * v.b) + 1));
        EXPECT_NEAR(f.c * v.a + f.d * v.c, 0.0, 1e-12 * (std::fabs(f.c * v.a) + 1));
        EXPECT_NEAR(f.c * v.b + f.d * v.d, 1.0, 1e-12);
        EXPECT_NEAR(fromForward.DeviceFactor(), std::sqrt(std::fabs(m.a * m.d - m.b * m.c)), 1e-9);
    }
}

TEST(CProjectionTest, MatrixAnalysisFlagsAndRotationDegrees)
{
    const double c30 = std::cos(30 * kDegrees), s30 = std::sin(30 * kDegrees);
    const double almost = 359.9995 * kDegrees;
    struct Case {
        const char* name;
        AffineMatrix m;
        int rotated;
        int axisAligned;
        double degrees;
        double rotCos;
        double rotSin;
    };
    const Case cases[] = {
        {"identity", {1, 0, 0, 0, 1, 0}, 0, 1, 0.0, 0, 0},
        {"cross terms below 1e-15", {2, 1e-16, 0, -1e-16, 3, 0}, 0, 1, 0.0, 0, 0},
        {"b = c = 0 with a < 0", {-1, 0, 0, 0, 1, 0}, 1, 1, 180.0, 0, 0},
        {"quarter turn", {0, 1, 0, -1, 0, 0}, 1, 1, 270.0, 0, 0},
        {"30 degrees", {c30, -s30, 0, s30, c30, 0}, 1, 0, 30.0, c30, s30},
        {"150 degrees at scale 3", {-3 * c30, -3 * s30, 0, 3 * s30, -3 * c30, 0}, 1, 0, 150.0, c30, s30},
        {"359.9995 degrees", {std::cos(almost), -std::sin(almost), 0, std::sin(almost), std::cos(almost), 0}, 1, 0,
         0.0, std::cos(almost), -std::sin(almost)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CProjection p = MakeProjection(c.m);
        ASSERT_EQ(p.IsValid(), 1);
        EXPECT_EQ(p.HasRotation(), c.rotated);
        EXPECT_EQ(p.IsAxisAligned(), c.axisAligned);
        EXPECT_NEAR(p.GetRotationDegrees(), c.degrees, 1e-9);
        EXPECT_NEAR(p.RotationCos(), c.rotCos, 1e-12);
        EXPECT_NEAR(p.RotationSin(), c.rotSin, 1e-12);
        EXPECT_NEAR(p.RotationSin2(), 2 * c.rotCos * c.rotSin, 1e-12);
        EXPECT_NEAR(p.RotationCos2(), c.rotCos * c.rotCos - c.rotSin * c.rotSin, 1e-12);
    }
}

TEST(CProjectionTest, ScaleMeasuresFollowUnitFactorsAndRoundTheMean)
{
    struct Case {
        const char* name;
        AffineMatrix m;
        double xf, yf, common;
        double xScale, yScale, mean;
    };
    const Case cases[] = {
        {"axis aligned", {2, 0, 0, 0, 4, 0}, 2, 3, 10, 10.0, 7.5, 8.75},
        {"rotated uses the inverse column lengths", ViewMatrix(40, 4, 4, false, 0, 0, 0, 0), 1, 2, 1, 0.25, 0.5,
         0.375},
        {"mean rounded to 1e-6", {1 / 0.1234567891, 0, 0, 0, 1 / 0.1234567891, 0}, 1, 1, 1, 0.1234567891,
         0.1234567891, 0.123457},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProjection p = MakeProjection(c.m);
        p.SetUnitFactors(c.xf, c.yf, c.common);
        p.UpdateScale();
        EXPECT_NEAR(p.XScale(), c.xScale, 1e-12);
        EXPECT_NEAR(p.YScale(), c.yScale, 1e-12);
        EXPECT_DOUBLE_EQ(p.MeanScale(), c.mean);
    }
}

TEST(CProjectionTest, PanZoomAndScale)
{
    const AffineMatrix start = ViewMatrix(25.0, 3.0, 3.0, false, 10.0, 20.0, 120.0, 160.0);
    const MapPoint probe{12.5, 17.25};
    const ExactScreenPoint before = MakeProjection(start).ProjectExact(probe);

    CProjection p = MakeProjection(start);
    p.ShiftScreen(5, -3);
    ExactScreenPoint s = p.ProjectExact(probe);
    EXPECT_NEAR(s.x, before.x + 5, 1e-9);
    EXPECT_NEAR(s.y, before.y - 3, 1e-9);

    p = MakeProjection(start);
    p.Offset(1.5, -2.0);
    MapPoint m = p.UnprojectExact(before);
    EXPECT_NEAR(m.x, probe.x + 1.5, 1e-9);
    EXPECT_NEAR(m.y, probe.y - 2.0, 1e-9);
    p.Unoffset(1.5, -2.0);
    m = p.UnprojectExact(before);
    EXPECT_NEAR(m.x, probe.x, 1e-9);
    EXPECT_NEAR(m.y, probe.y, 1e-9);

    p = MakeProjection(start);
    p.Zoom(2.0);
    s = p.ProjectExact(probe);
    EXPECT_NEAR(s.x, 2 * before.x, 1e-9);
    EXPECT_NEAR(s.y, 2 * before.y, 1e-9);
    p.Zoom(1e-16);
    EXPECT_NEAR(p.ProjectExact(probe).x, 2 * before.x, 1e-9);
    EXPECT_EQ(p.IsValid(), 1);

    // SetScale scales about the screen origin.
    p = MakeProjection(start);
    const MapPoint origin = p.Unproject({0, 0});
    ASSERT_EQ(p.SetScale(0.125), 1);
    EXPECT_DOUBLE_EQ(p.MeanScale(), 0.125);
    EXPECT_NEAR(p.Unproject({0, 0}).x, origin.x, 1e-9);
    EXPECT_NEAR(p.GetRotationDegrees(), 25.0, 1e-9);
    // Without a current scale there is nothing to relate to.
    p.SetUnitFactors(0.0, 0.0, 0.0);
    p.UpdateScale();
    EXPECT_EQ(p.SetScale(2.0), 0);
    EXPECT_EQ(p.IsValid(), 1);
}

TEST(CProjectionTest, RotateAboutKeepsThePivotAndTurnsTheView)
{
    for (const double degrees : {30.0, 120.0, 250.0, -45.0}) {
        SCOPED_TRACE(degrees);
        // Already turned by 20 degrees, with unequal axis scales.
        CProjection p = MakeProjection(ViewMatrix(20.0, 2.0, 3.0, false, 10.0, 20.0, 120.0, 160.0));
        const ExactScreenPoint pivot{100.0, 90.0};
        const MapPoint atPivot = p.UnprojectExact(pivot);
        const MapPoint far{40.0, -5.0};
        const ExactScreenPoint farBefore = p.ProjectExact(far);
        p.RotateAbout(pivot, degrees * kDegrees);
        ASSERT_EQ(p.IsValid(), 1);
        const ExactScreenPoint pivotAfter = p.ProjectExact(atPivot);
        EXPECT_NEAR(pivotAfter.x, pivot.x, 1e-9);
        EXPECT_NEAR(pivotAfter.y, pivot.y, 1e-9);
        // The far point turned about the pivot by the angle.
        const double r0 = std::atan2(farBefore.y - pivot.y, farBefore.x - pivot.x);
        const ExactScreenPoint farAfter = p.ProjectExact(far);
        const double r1 = std::atan2(farAfter.y - pivot.y, farAfter.x - pivot.x);
        EXPECT_NEAR(std::remainder(r1 - r0 - degrees * kDegrees, 2 * std::numbers::pi), 0.0, 1e-12);
        EXPECT_NEAR(std::hypot(farAfter.x - pivot.x, farAfter.y - pivot.y),
                    std::hypot(farBefore.x - pivot.x, farBefore.y - pivot.y), 1e-9);

        const double turned = 20.0 + degrees;
        EXPECT_NEAR(p.GetRotationDegrees(), std::fmod(turned + 360.0, 360.0), 1e-9);
        double screenAngle = 0;
        ASSERT_EQ(p.ScreenAngle(0.0, &screenAngle), 1);
        EXPECT_NEAR(std::remainder(screenAngle - turned * kDegrees, 2 * std::numbers::pi), 0.0, 1e-12);
        // The map's y axis turns with the view.
        ASSERT_EQ(p.ScreenAngle(std::numbers::pi / 2, &screenAngle), 1);
        EXPECT_NEAR(std::remainder(screenAngle - (turned + 90) * kDegrees, 2 * std::numbers::pi), 0.0, 1e-12);
    }
}

TEST(CProjectionTest, DeltasAndLengths)
{
    CProjection p;
    ASSERT_EQ(p.SetupFromScale({50, 50}, {0, 0}, 2.0, CProjection::kPixelsPerUnit), 1);
    const MapPoint d = p.ScreenDeltaToMap({4, -6});
    EXPECT_DOUBLE_EQ(d.x, -2.0);
    EXPECT_DOUBLE_EQ(d.y, 3.0);
    const ScreenPoint v = p.MapDeltaToScreen({1.3, -2.2});
    EXPECT_EQ(v.x, -2);
    EXPECT_EQ(v.y, 4);
    const MapPoint l = p.PixelsToMapLength(4, 5);
    EXPECT_DOUBLE_EQ(l.x, 2.0);
    EXPECT_DOUBLE_EQ(l.y, 2.5);
    const ScreenPoint px = p.MapLengthToPixels(1.3, -1.3);
    EXPECT_EQ(px.x, 2);
    EXPECT_EQ(px.y, -3);
    // Lengths beyond the pixel range saturate instead of overflowing.
    const ScreenPoint huge = p.MapLengthToPixels(1e12, -1e12);
    EXPECT_EQ(huge.x, 2147483646);
    EXPECT_EQ(huge.y, -2147483647);
}

TEST(CProjectionTest, CopiesAreIndependentAndSelfAssignmentKeepsState)
{
    CProjection a = MakeProjection(ViewMatrix(33.0, 1.5, 1.5, false, 1.0, 2.0, 10.0, 20.0));
    a.SetBounds({0, 0, 240, 320});
    const AffineMatrix before = a.Forward();
    CProjection b;
    b.CopyFrom(a);
    EXPECT_EQ(b.ScreenRect().right, 240);
    b.Zoom(3.0);
    EXPECT_EQ(a.Forward().a, before.a);
    EXPECT_EQ(b.Forward().a, 3.0 * before.a);

    CProjection& self = a;
    a.Assign(self);
    EXPECT_EQ(a.Forward().e, before.e);
    EXPECT_EQ(a.Inverse().a, MakeProjection(before).Inverse().a);
    EXPECT_EQ(a.ScreenRect().bottom, 320);
    CProjection c;
    c.Assign(b);
    EXPECT_EQ(c.ApplyAffine({5, 5}).x, b.ApplyAffine({5, 5}).x);
}

} // namespace
