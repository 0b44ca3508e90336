// Box operations, fitting a box into the view and view-frame aspect matching.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "CProjection.h"
#include "ProjectionTestSupport.h"
#include "ViewFrame.h"

using namespace projection_test;

namespace {

// The screen position of a map point, straight from the matrix terms.
ExactScreenPoint Apply(const AffineMatrix& m, double x, double y)
{
    return {m.a * x + m.b * y + m.e, m.c * x + m.d * y + m.f};
}

// The map point of a screen point, solving the forward matrix by Cramer's rule.
MapPoint Solve(const AffineMatrix& m, double X, double Y)
{
    const double det = m.a * m.d - m.b * m.c;
    const double u = X - m.e, v = Y - m.f;
    return {(u * m.d - m.b * v) / det, (m.a * v - m.c * u) / det};
}

TEST(CProjectionBoxTest, BoxOperationsMatchCornerByCornerProjection)
{
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    std::uniform_int_distribution<int> pixel(-300, 600);
    for (int trial = 0; trial < 100; ++trial) {
        const AffineMatrix m = RandomMatrix(rng);
        const CProjection p = MakeProjection(m);
        const double x0 = coordinate(rng), y0 = coordinate(rng);
        const MapBox box{x0, x0 + std::fabs(coordinate(rng)), y0, y0 + std::fabs(coordinate(rng))};

        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (const double x : {box.minX, box.maxX})
            for (const double y : {box.minY, box.maxY}) {
                const ExactScreenPoint s = Apply(m, x, y);
                minX = std::min(minX, s.x);
                maxX = std::max(maxX, s.x);
                minY = std::min(minY, s.y);
                maxY = std::max(maxY, s.y);
            }
        const MapBox screenBox = p.MapBoxToScreenBox(box);
        EXPECT_NEAR(screenBox.minX, minX, 1e-7);
        EXPECT_NEAR(screenBox.maxX, maxX, 1e-7);
        EXPECT_NEAR(screenBox.minY, minY, 1e-7);
        EXPECT_NEAR(screenBox.maxY, maxY, 1e-7);
        const IntRect rect = p.ProjectBox(box);
        EXPECT_EQ(rect.left, std::lround(minX));
        EXPECT_EQ(rect.right, std::lround(maxX));
        EXPECT_EQ(rect.top, std::lround(minY));
        EXPECT_EQ(rect.bottom, std::lround(maxY));

        const IntRect view{pixel(rng), pixel(rng), 0, 0};
        const IntRect r{view.left, view.top, view.left + 240, view.top + 320};
        double bx0 = 1e300, bx1 = -1e300, by0 = 1e300, by1 = -1e300;
        for (const int X : {r.left, r.right})
            for (const int Y : {r.top, r.bottom}) {
                const MapPoint q = Solve(m, X, Y);
                bx0 = std::min(bx0, q.x);
                bx1 = std::max(bx1, q.x);
                by0 = std::min(by0, q.y);
                by1 = std::max(by1, q.y);
            }
        const MapBox mapBox = p.ScreenRectToMapBox(r);
        const double tol = 1e-7 * (1.0 + bx1 - bx0 + by1 - by0 + std::fabs(bx0) + std::fabs(by0));
        EXPECT_NEAR(mapBox.minX, bx0, tol);
        EXPECT_NEAR(mapBox.maxX, bx1, tol);
        EXPECT_NEAR(mapBox.minY, by0, tol);
        EXPECT_NEAR(mapBox.maxY, by1, tol);
    }
}

TEST(CProjectionBoxTest, AxisAlignedViewsHaveEqualOuterAndInnerBoxes)
{
    const AffineMatrix matrices[] = {
        {2, 0, 10, 0, 3, 20},  // plain
        {-2, 0, 10, 0, 3, 20}, // mirrored
        {0, 2, 10, -2, 0, 20}, // quarter turn
    };
    for (const AffineMatrix& m : matrices) {
        const CProjection p = MakeProjection(m);
        MapBox outer{}, inner{};
        int aligned = 0;
        ASSERT_EQ(p.ScreenRectToMapBoxes({0, 0, 240, 320}, &outer, &inner, &aligned), 1);
        EXPECT_EQ(aligned, 1);
        EXPECT_EQ(outer.minX, inner.minX);
        EXPECT_EQ(outer.maxX, inner.maxX);
        EXPECT_EQ(outer.minY, inner.minY);
        EXPECT_EQ(outer.maxY, inner.maxY);
        const MapBox whole = p.ScreenRectToMapBox({0, 0, 240, 320});
        EXPECT_EQ(outer.minX, whole.minX);
        EXPECT_EQ(outer.maxY, whole.maxY);
    }
}

// The inner box of a rotated view lies inside the view and touches its edges, for every
// quadrant of the rotation, mirrored or not, and every shape of view.
TEST(CProjectionBoxTest, InnerBoxOfARotatedViewLiesInsideTheView)
{
    const IntRect rects[] = {{0, 0, 240, 320}, {0, 0, 320, 240}, {10, 20, 310, 320}, {0, 0, 400, 40}, {0, 0, 40, 400}};
    const double angles[] = {10, 30, 45, 60, 89, 100, 135, 170, 200, 225, 290, 315, 330};
    for (const bool mirrored : {false, true})
        for (const double angle : angles)
            for (const IntRect& r : rects) {
                SCOPED_TRACE(testing::Message() << "angle " << angle << " mirrored " << mirrored << " rect "
                                                << r.right - r.left << "x" << r.bottom - r.top);
                const AffineMatrix m = ViewMatrix(angle, 3.0, 3.0, mirrored, 5.0, 7.0, 150.0, 150.0);
                const CProjection p = MakeProjection(m);
                MapBox outer{}, inner{};
                int aligned = 1;
                ASSERT_EQ(p.ScreenRectToMapBoxes(r, &outer, &inner, &aligned), 1);
                EXPECT_EQ(aligned, 0);
                ASSERT_TRUE(std::isfinite(inner.minX) && std::isfinite(inner.maxX) && std::isfinite(inner.minY) &&
                            std::isfinite(inner.maxY));
                EXPECT_GT(inner.maxX - inner.minX, 0.0);
                EXPECT_GT(inner.maxY - inner.minY, 0.0);
                EXPECT_GE(inner.minX, outer.minX - 1e-9);
                EXPECT_LE(inner.maxX, outer.maxX + 1e-9);
                EXPECT_GE(inner.minY, outer.minY - 1e-9);
                EXPECT_LE(inner.maxY, outer.maxY + 1e-9);
                int onEdge = 0;
                for (const double x : {inner.minX, inner.maxX})
                    for (const double y : {inner.minY, inner.maxY}) {
                        const ExactScreenPoint s = Apply(m, x, y);
                        EXPECT_GE(s.x, r.left - 1e-6);
                        EXPECT_LE(s.x, r.right + 1e-6);
                        EXPECT_GE(s.y, r.top - 1e-6);
                        EXPECT_LE(s.y, r.bottom + 1e-6);
                        const double gap = std::min({s.x - r.left, r.right - s.x, s.y - r.top, r.bottom - s.y});
                        onEdge += gap < 1e-6 ? 1 : 0;
                    }
                EXPECT_GE(onEdge, 2);
            }
}

// Turned by exactly 45 degrees, |cos| and |sin| are equal and 2 |sin| |cos| may round
// either side of 1.
TEST(CProjectionBoxTest, InnerBoxOfASquareViewTurnedByExactly45Degrees)
{
    const IntRect r{0, 0, 300, 300};
    for (const double s : {0.5, 0.7, 1.0, 1.003, 2.0, 3.0, 1000.0}) {
        SCOPED_TRACE(s);
        const AffineMatrix m{s, -s, 10.0, s, s, 20.0};
        const CProjection p = MakeProjection(m);
        MapBox inner{};
        ASSERT_EQ(p.ScreenRectToMapBoxes(r, nullptr, &inner, nullptr), 1);
        for (const double x : {inner.minX, inner.maxX})
            for (const double y : {inner.minY, inner.maxY}) {
                const ExactScreenPoint q = Apply(m, x, y);
                EXPECT_GE(q.x, r.left - 1e-6);
                EXPECT_LE(q.x, r.right + 1e-6);
                EXPECT_GE(q.y, r.top - 1e-6);
                EXPECT_LE(q.y, r.bottom + 1e-6);
            }
        // The inscribed square's side is the view's over sqrt(2).
        EXPECT_NEAR((inner.maxX - inner.minX) * s * std::sqrt(2.0), 300.0 / std::sqrt(2.0), 1e-6);
    }
}

// A box projects to R x V pixels on a 500 x 400 rectangle; the frame is scaled by the
// expected ratio and centred on the box.
TEST(CProjectionBoxTest, FitBoxScalesByTheSmallestSufficientPowerOfTheStep)
{
    struct Case {
        double widthPx, heightPx, step, ratio;
    };
    const Case cases[] = {
        {300, 100, 0, 0.6}, {300, 100, 2, 1.0},  {1200, 100, 2, 4.0}, {1200, 100, 0, 2.4},  {100, 100, 2, 0.25},
        {150, 100, 2, 0.5}, {500, 400, 2, 1.0},  {1000, 400, 3, 3.0}, {100, 1000, 2, 4.0}, {0, 0, 2, 1.0},
    };
    const IntRect rect{0, 0, 500, 400};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widthPx << "x" << c.heightPx << " step " << c.step);
        CProjection p;
        ASSERT_EQ(p.SetupFromScale({0, 0}, {0, 0}, 2.0, CProjection::kPixelsPerUnit), 1);
        const MapBox box{1000.0, 1000.0 + c.widthPx / 2, -40.0, -40.0 + c.heightPx / 2};
        ViewFrame frame{};
        ASSERT_EQ(p.FitBox(rect, box, &frame, c.step), 1);
        EXPECT_NEAR(std::sqrt(frame.TopEdgeSquared()), 250.0 * c.ratio, 1e-9);
        EXPECT_NEAR(std::sqrt(frame.LeftEdgeSquared()), 200.0 * c.ratio, 1e-9);
        EXPECT_NEAR((frame.topRight.x + frame.bottomLeft.x) / 2, (box.minX + box.maxX) / 2, 1e-9);
        EXPECT_NEAR((frame.topRight.y + frame.bottomLeft.y) / 2, (box.minY + box.maxY) / 2, 1e-9);
    }
}

TEST(CProjectionBoxTest, AFittedRotatedFrameShowsTheWholeBox)
{
    const IntRect rect{0, 0, 240, 320};
    const MapBox box{10.0, 10.4, 50.0, 50.1};
    CProjection p = MakeProjection(ViewMatrix(35.0, 800.0, 800.0, false, 0.0, 0.0, 120.0, 160.0));
    ViewFrame frame{};
    ASSERT_EQ(p.FitBox(rect, box, &frame), 1);
    const ScreenPoint screen[3] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.left, rect.bottom}};
    const MapPoint map[3] = {frame.topLeft, frame.topRight, frame.bottomLeft};
    ASSERT_EQ(p.Setup(screen, map), 1);
    EXPECT_NEAR(p.GetRotationDegrees(), 35.0, 1e-6);
    const MapBox s = p.MapBoxToScreenBox(box);
    EXPECT_GE(s.minX, rect.left - 1e-6);
    EXPECT_LE(s.maxX, rect.right + 1e-6);
    EXPECT_GE(s.minY, rect.top - 1e-6);
    EXPECT_LE(s.maxY, rect.bottom + 1e-6);
    // Without a step the box fills the view in one direction.
    EXPECT_NEAR(std::max((s.maxX - s.minX) / 240.0, (s.maxY - s.minY) / 320.0), 1.0, 1e-6);
}

TEST(CProjectionBoxTest, FitBoxRejectsAnEmptyRectangleAndAStepNotAboveOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        IntRect rect;
        double step;
    };
    const Case cases[] = {
        {{0, 0, 0, 400}, 0}, {{0, 0, 500, 0}, 2}, {{0, 0, 0, 0}, 0}, {{10, 10, 5, 400}, 0},
        {{0, 0, 500, 400}, 1.0}, {{0, 0, 500, 400}, 0.5}, {{0, 0, 500, 400}, -2}, {{0, 0, 500, 400}, nan},
    };
    CProjection p;
    for (const Case& c : cases) {
        ViewFrame frame{{1, 1}, {1, 1}, {1, 1}};
        EXPECT_EQ(p.FitBox(c.rect, {0, 10, 0, 10}, &frame, c.step), 0);
        EXPECT_EQ(frame.topRight.x, 1.0);
    }
}

TEST(ViewFrameTest, MatchAspectGrowsOneEdgeToTheReferenceAspectAboutTheCentre)
{
    struct Case {
        const char* name;
        ViewFrame frame;
        ViewFrame reference;
    };
    const Case cases[] = {
        {"taller reference", {{0, 0}, {100, 0}, {0, 50}}, {{0, 0}, {200, 0}, {0, 200}}},
        {"wider reference", {{0, 0}, {50, 0}, {0, 100}}, {{5, 5}, {205, 5}, {5, 105}}},
        {"rotated frame", {{0, 0}, {60, 80}, {-40, 30}}, {{0, 0}, {30, 0}, {0, 10}}},
        {"same aspect", {{0, 0}, {40, 0}, {0, 20}}, {{0, 0}, {4, 0}, {0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewFrame f = c.frame;
        f.MatchAspect(c.reference);
        EXPECT_NEAR(f.TopEdgeSquared() / f.LeftEdgeSquared(),
                    c.reference.TopEdgeSquared() / c.reference.LeftEdgeSquared(), 1e-9);
        EXPECT_NEAR(f.topRight.x + f.bottomLeft.x, c.frame.topRight.x + c.frame.bottomLeft.x, 1e-9);
        EXPECT_NEAR(f.topRight.y + f.bottomLeft.y, c.frame.topRight.y + c.frame.bottomLeft.y, 1e-9);
        EXPECT_GE(f.TopEdgeSquared(), c.frame.TopEdgeSquared() - 1e-9);
        EXPECT_GE(f.LeftEdgeSquared(), c.frame.LeftEdgeSquared() - 1e-9);
        // Still a frame of the same directions: the edges stay perpendicular.
        const double dot = (f.topRight.x - f.topLeft.x) * (f.bottomLeft.x - f.topLeft.x) +
                           (f.topRight.y - f.topLeft.y) * (f.bottomLeft.y - f.topLeft.y);
        EXPECT_NEAR(dot, 0.0, 1e-9);
    }
}

TEST(ViewFrameTest, MatchAspectLeavesADegenerateFrameUnchanged)
{
    const ViewFrame good{{0, 0}, {10, 0}, {0, 5}};
    const ViewFrame flat{{3, 3}, {3, 3}, {3, 9}};
    ViewFrame f = flat;
    f.MatchAspect(good);
    EXPECT_EQ(f.topRight.x, 3.0);
    EXPECT_EQ(f.bottomLeft.y, 9.0);
    f = good;
    f.MatchAspect(flat);
    EXPECT_EQ(f.topRight.x, 10.0);
    EXPECT_EQ(f.bottomLeft.y, 5.0);
}

} // namespace
