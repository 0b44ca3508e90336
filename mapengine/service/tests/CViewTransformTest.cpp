// The view transform: the fixed and floating steps from map units to pixels on their edge
// values, the fixed step against the exact one over a map's data extent, and borrowed and
// owned projections (copies that outlive their source, assignment of an empty transform).
#include "CViewTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <random>

#include "FixedGridStep.h"

namespace {

// x' = offset + (65536 * |dx| >> shift) with the sign of dx; origin 0, offset 10.
FixedGridStep UnitStep(unsigned shift)
{
    FixedGridStep step;
    step.centreX = 10;
    step.centreY = 20;
    step.xdx = 65536;
    step.ydy = 65536;
    step.shift = shift;
    return step;
}

// 10 E 50 N at 3000 pixels per degree on a 240 x 320 view, a grid of 1e-5 degrees over one
// degree around the centre; north up or turned.
std::unique_ptr<CProjection> MakeView(double degrees)
{
    auto p = std::make_unique<CProjection>();
    p->SetupFromScale({120, 160}, {10.0, 50.0}, 3000.0, CProjection::kPixelsPerUnit);
    if (degrees != 0.0)
        p->RotateAbout({120.0, 160.0}, degrees * std::numbers::pi / 180.0);
    p->SetBounds({0, 0, 240, 320});
    p->SetGrid({1e-5, 1e-5, 0.0, 0.0}, {9.5, 10.5, 49.5, 50.5});
    p->SetFastPathEnabled(1);
    return p;
}

TEST(FixedMapStep, ShiftsAndSignsGiveThePixels)
{
    struct Case {
        unsigned shift;
        int32_t x;
        int32_t expectedX;
    };
    const Case cases[] = {
        {16, 5, 15}, {16, -5, 5}, {16, 0, 10}, {17, 6, 13},
        // Nothing of the product is left: the offsets.
        {32, 5, 10}, {40, 5, 10}, {40, -123456, 10}, {255, 7, 10},
    };
    for (const Case& c : cases) {
        const ScreenPoint p = UnitStep(c.shift).Evaluate(c.x, 0);
        EXPECT_EQ(p.x, c.expectedX) << "shift " << c.shift << " x " << c.x;
        EXPECT_EQ(p.y, 20) << "shift " << c.shift;
    }
    FixedGridStep rotated = UnitStep(40);
    rotated.rotated = true;
    rotated.xdy = rotated.ydx = 65536;
    const ScreenPoint far = rotated.Evaluate(INT32_MAX, INT32_MIN);
    EXPECT_EQ(far.x, 10);
    EXPECT_EQ(far.y, 20);
}

TEST(FixedMapStep, NegativeSignWordsMirror)
{
    FixedGridStep step = UnitStep(16);
    step.xdxNeg = FixedGridSignMask(-1);
    EXPECT_EQ(step.Evaluate(5, 0).x, 5);
    EXPECT_EQ(step.Evaluate(-5, 0).x, 15);
}

TEST(FloatMapStep, RoundsHalvesAwayFromZeroAndClamps)
{
    CProjection half;
    half.SetupFromScale({0, 0}, {0.0, 0.0}, 0.5, CProjection::kPixelsPerUnit);
    half.SetGrid({1.0, 1.0, 0.0, 0.0}, {-10.0, 10.0, -10.0, 10.0});
    const CViewTransform view(&half);
    EXPECT_EQ(view.MapToView(-5, 5).x, -3);
    EXPECT_EQ(view.MapToView(-5, 5).y, 3);
    EXPECT_EQ(view.MapToView(5, -5).x, 3);

    CProjection large;
    large.SetupFromScale({0, 0}, {0.0, 0.0}, 4.0, CProjection::kPixelsPerUnit);
    large.SetGrid({1.0, 1.0, 0.0, 0.0}, {-10.0, 10.0, -10.0, 10.0});
    const CViewTransform big(&large);
    EXPECT_EQ(big.MapToView(INT32_MAX, INT32_MIN).x, 2147483646);
    EXPECT_EQ(big.MapToView(INT32_MAX, INT32_MIN).y, -2147483647);
    EXPECT_EQ(big.MapToView(536870912, 0).x, 2147483646);   // exactly 2^31
}

TEST(FixedMapStep, AgreesWithTheExactStepInsideTheDataExtent)
{
    for (const double degrees : {0.0, 30.0, 200.0}) {
        const std::unique_ptr<CProjection> p = MakeView(degrees);
        ASSERT_TRUE(p->IsFastPathUsable()) << degrees;
        ASSERT_EQ(p->CheckFastPath(), 1) << degrees;
        std::mt19937 rng(7);
        std::uniform_int_distribution<int32_t> gx(950000, 1050000), gy(4950000, 5050000);
        for (int i = 0; i < 20000; ++i) {
            const int32_t x = gx(rng), y = gy(rng);
            const ScreenPoint fast = p->GridToScreenFast(x, y);
            const ScreenPoint exact = p->GridToScreen(x, y);
            ASSERT_LT(std::abs(fast.x - exact.x), 5) << degrees << " " << x << " " << y;
            ASSERT_LT(std::abs(fast.y - exact.y), 5) << degrees << " " << x << " " << y;
        }
        // The transform takes the fixed step while it is usable, the exact one otherwise.
        CViewTransform view(p.get());
        EXPECT_EQ(view.MapToView(1012345, 4987654).x, p->GridToScreenFast(1012345, 4987654).x);
        view.SetFastMode(0);
        EXPECT_EQ(view.IsFastMode(), 0);
        EXPECT_EQ(view.MapToView(1012345, 4987654).x, p->GridToScreen(1012345, 4987654).x);
    }
}

TEST(ViewTransform, ConvertsThroughTheProjection)
{
    const std::unique_ptr<CProjection> p = MakeView(0.0);
    const CViewTransform view(p.get());
    EXPECT_FALSE(view.IsOwned());
    const ScreenPoint centre = view.GeoToView({10.0, 50.0});
    EXPECT_EQ(centre.x, 120);
    EXPECT_EQ(centre.y, 160);
    const MapPoint back = view.ViewToGeo({120 + 3000, 160});
    EXPECT_DOUBLE_EQ(back.x, 11.0);
    EXPECT_DOUBLE_EQ(back.y, 50.0);
    const MapBox box = view.ViewRectToGeo({0, 0, 240, 320});
    const MapBox full = view.ViewRectToGeoFull({0, 0, 240, 320});
    EXPECT_DOUBLE_EQ(box.minX, 10.0 - 120.0 / 3000.0);
    EXPECT_DOUBLE_EQ(full.minX, box.minX);
    EXPECT_DOUBLE_EQ(full.maxY, box.maxY);
    const IntRect rect = view.GeoBoxToView(box);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 240);
    EXPECT_EQ(view.GetPixelRect().bottom, 320);
    EXPECT_EQ(view.GetScale(), p->MeanScale());

    // A map box's corners, in any order of its edges, give the enclosing rectangle.
    const IntRect pixels = view.MapBoxToView({1000000, 5000000, 1000100, 4999900});
    const ScreenPoint low = view.MapToView(1000000, 4999900);
    const ScreenPoint high = view.MapToView(1000100, 5000000);
    EXPECT_EQ(pixels.left, low.x);
    EXPECT_EQ(pixels.top, low.y);
    EXPECT_EQ(pixels.right, high.x);
    EXPECT_EQ(pixels.bottom, high.y);
    EXPECT_NEAR(pixels.right - pixels.left, 3, 1);
    EXPECT_NEAR(pixels.bottom - pixels.top, 3, 1);
}

TEST(ViewTransform, SetViewMovesTheFixedStepsCentre)
{
    const std::unique_ptr<CProjection> p = MakeView(0.0);
    CViewTransform view(p.get());
    view.SetView({10.2, 10.3, 50.1, 50.2}, {0, 0, 240, 320});
    EXPECT_EQ(p->CentreGridPoint().x, 1025000);
    EXPECT_EQ(p->CentreGridPoint().y, 5015000);
    EXPECT_DOUBLE_EQ(view.GetGeoBox().maxX, 10.3);
    EXPECT_EQ(p->CheckFastPath(), 1);

    // The stored box and rectangle equal what is asked: nothing is rebuilt, the centre stays
    // (SetBounds stores without rebuilding).
    p->SetBounds({0, 0, 240, 320});
    const MapBox stored = p->VisibleBox();
    view.SetView(stored, {0, 0, 240, 320});
    EXPECT_EQ(p->CentreGridPoint().x, 1025000);
    // A different rectangle rebuilds about the stored box's centre.
    view.SetView(stored, {0, 0, 240, 321});
    EXPECT_EQ(p->CentreGridPoint().x, 1000000);
}

TEST(ViewTransform, WithoutAValidProjectionEverythingIsZero)
{
    CProjection singular;
    singular.SetMatrix({0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, CProjection::kForward);
    ASSERT_EQ(singular.IsValid(), 0);
    const CViewTransform none;
    const CViewTransform invalid(&singular);
    for (const CViewTransform* view : {&none, &invalid}) {
        const GridPoint map[2] = {{1, 2}, {3, 4}};
        ScreenPoint out[2] = {{7, 7}, {7, 7}};
        EXPECT_EQ(view->MapToViewPoints(map, 2, out), 0);
        EXPECT_EQ(out[1].x, 0);
        EXPECT_EQ(view->MapToView(5, 5).x, 0);
        EXPECT_EQ(view->GeoToView({1.0, 1.0}).y, 0);
        EXPECT_EQ(view->ViewToGeo({1, 1}).x, 0.0);
        EXPECT_EQ(view->ViewRectToGeoFull({0, 0, 10, 10}).maxX, 0.0);
        EXPECT_EQ(view->MapBoxToView({0, 0, 10, 10}).right, 0);
        EXPECT_EQ(view->GetPixelRect().right, 0);
        EXPECT_EQ(view->GetRotation(), 0.0);
        EXPECT_EQ(view->IsFastMode(), 0);
    }
    EXPECT_EQ(none.GetScale(), 0.0);
}

TEST(ViewTransform, AnOwnedCopyOutlivesItsSession)
{
    auto session = MakeView(30.0);
    const CViewTransform borrowed(session.get());
    const ScreenPoint before = borrowed.MapToView(1001000, 5002000);
    CViewTransform copy(borrowed);
    ASSERT_TRUE(copy.IsOwned());
    ASSERT_NE(copy.Projection(), session.get());
    session.reset();
    EXPECT_EQ(copy.MapToView(1001000, 5002000).x, before.x);
    EXPECT_EQ(copy.MapToView(1001000, 5002000).y, before.y);
    EXPECT_NEAR(copy.GetRotation(), 30.0, 1e-9);
}

TEST(ViewTransform, AssignmentCopiesOrDropsTheProjection)
{
    const std::unique_ptr<CProjection> a = MakeView(0.0);
    const std::unique_ptr<CProjection> b = MakeView(90.0);
    const CViewTransform viewA(a.get());
    const CViewTransform viewB(b.get());

    // Into a borrowing transform: a private copy, the borrowed projection untouched.
    CViewTransform target(a.get());
    target = viewB;
    EXPECT_TRUE(target.IsOwned());
    EXPECT_NE(target.Projection(), b.get());
    EXPECT_NEAR(target.GetRotation(), 90.0, 1e-9);
    EXPECT_EQ(a->GetRotationDegrees(), 0.0);

    // Into an owning transform: the own projection is overwritten in place.
    CProjection* own = target.Projection();
    target = viewA;
    EXPECT_EQ(target.Projection(), own);
    EXPECT_EQ(target.GetRotation(), 0.0);

    const CViewTransform& same = target;
    target = same;
    EXPECT_EQ(target.Projection(), own);

    // An empty source deletes the owned projection; later conversions give zeros.
    target = CViewTransform();
    EXPECT_EQ(target.Projection(), nullptr);
    EXPECT_FALSE(target.IsOwned());
    EXPECT_EQ(target.GeoToView({10.0, 50.0}).x, 0);
}

TEST(ViewTransform, BorrowingDropsAnOwnedCopy)
{
    const std::unique_ptr<CProjection> a = MakeView(0.0);
    const std::unique_ptr<CProjection> b = MakeView(90.0);
    const CViewTransform borrowed(a.get());
    CViewTransform target(borrowed);   // owns a copy of a
    ASSERT_TRUE(target.IsOwned());
    target.Borrow(b.get());   // the copy goes (the sanitizer sees a leak otherwise)
    EXPECT_FALSE(target.IsOwned());
    EXPECT_EQ(target.Projection(), b.get());
    EXPECT_NEAR(target.GetRotation(), 90.0, 1e-9);
    target.Borrow(nullptr);
    EXPECT_EQ(target.GeoToView({10.0, 50.0}).x, 0);
}

}  // namespace

TEST(ViewTransformProjectPoint, ReMapsAPrivateCopyFromTheSourceBoxToTheTarget)
{
    for (double degrees : {0.0, 30.0}) {
        SCOPED_TRACE(degrees);
        auto projection = MakeView(degrees);
        CViewTransform session(projection.get());
        CViewTransform copy(session);
        // A unit square whose corners land on the corners of a box around the centre.
        const MapBox target{9.99, 10.01, 49.99, 50.01};
        ASSERT_EQ(copy.ProjectPoint({0.0, 1.0, 0.0, 1.0}, target), 1);
        const ScreenPoint low = copy.GeoToView({0.0, 0.0});
        const ScreenPoint high = copy.GeoToView({1.0, 1.0});
        EXPECT_EQ(low.x, session.GeoToView({9.99, 49.99}).x);
        EXPECT_EQ(low.y, session.GeoToView({9.99, 49.99}).y);
        EXPECT_EQ(high.x, session.GeoToView({10.01, 50.01}).x);
        EXPECT_EQ(high.y, session.GeoToView({10.01, 50.01}).y);

        // A borrowed projection is copied before it changes: the session keeps its view.
        const ScreenPoint before = session.GeoToView({10.0, 50.0});
        CViewTransform borrowed(projection.get());
        ASSERT_EQ(borrowed.ProjectPoint({0.0, 2.0, 0.0, 2.0}, target), 1);
        EXPECT_TRUE(borrowed.IsOwned());
        EXPECT_EQ(session.GeoToView({10.0, 50.0}).x, before.x);
        EXPECT_EQ(session.GeoToView({10.0, 50.0}).y, before.y);

        // An empty source box changes nothing.
        EXPECT_EQ(copy.ProjectPoint({1.0, 1.0, 0.0, 1.0}, target), 0);
        EXPECT_EQ(copy.GeoToView({1.0, 1.0}).x, high.x);
    }
}
