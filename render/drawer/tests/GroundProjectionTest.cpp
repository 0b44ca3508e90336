// The perspective ground projection: identity, the eye plane, the ground rectangle, and Project as
// a plane homography checked against QTransform::quadToQuad.
#include "GroundProjection.h"

#include <QPolygonF>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <utility>

namespace {

constexpr int32_t kWidth = 240;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The drawer's eye distance for a canvas height.
int32_t EyeDistance(int32_t height) { return static_cast<int32_t>(static_cast<float>(height) * 2.4144082f); }

struct TiltCase {
    int32_t height;
    float tilt;
};

std::ostream& operator<<(std::ostream& os, const TiltCase& c) { return os << c.height << "/" << c.tilt; }

// Heights of a small and a large screen (the large one's focal length passes 2^11 pixels); tilts
// of the default table.
const TiltCase kTiltCases[] = {{320, 0.25f}, {320, 0.55f}, {320, 0.9f}, {320, 1.2f},
                               {1200, 0.25f}, {1200, 0.55f}, {1200, 0.9f}, {1200, 1.2f}};

TEST(PerspectiveProjection, NoTiltIsTheIdentity)
{
    const int32_t points[][2] = {{0, 0}, {120, 160}, {-5000, 7000}, {239, 319}, {kMax, kMin}, {kMin, kMax}};
    for (const float tilt : {0.0f, -0.5f}) {
        PerspectiveProjection p;
        p.Setup(0, 0, kWidth, 320, tilt, 0, 0, 0);
        EXPECT_EQ(p.Tilt(), 0.0f);
        EXPECT_EQ(p.Sine(), 0);
        EXPECT_EQ(p.Cosine(), 1 << 20);
        EXPECT_EQ(p.Distance(), p.Focal());
        EXPECT_EQ(p.Distance(), p.DefaultDistance());
        for (const auto& pt : points) {
            int32_t x = 1, y = 1;
            p.Project(pt[0], pt[1], &x, &y);
            EXPECT_EQ(x, pt[0]);
            EXPECT_EQ(y, pt[1]);
            p.Unproject(pt[0], pt[1], &x, &y);
            EXPECT_EQ(x, pt[0]);
            EXPECT_EQ(y, pt[1]);
        }
    }
}

TEST(PerspectiveProjection, ComputedHorizonAboveTheScreenIsRowZero)
{
    PerspectiveProjection p;
    p.Setup(0, 0, kWidth, 320, 0.5f, 0, 0, -1);  // 160 - (90 - 28.65) x 8 < 0
    EXPECT_EQ(p.HorizonRow(), 0);
    p.Setup(0, 0, kWidth, 320, 1.5f, 0, 0, -1);  // 160 - (90 - 85.95) x 8 = 127.6
    EXPECT_EQ(p.HorizonRow(), 127);
    EXPECT_EQ(p.ReferenceRow(), 213);
    EXPECT_EQ(p.DefaultDistance(), 213 - 127 + 10);
}

TEST(PerspectiveProjection, PointsAtOrBehindTheEyePlaneStayPut)
{
    PerspectiveProjection p;
    p.Setup(0, 0, kWidth, 320, 0.9f, EyeDistance(320), EyeDistance(320), 0);
    // D = (referenceRow - y) x sin + distance x 2^20 <= 0 from about distance / sin below the row.
    for (const int32_t y : {2000, 100000, kMax}) {
        int32_t x = 0, oy = 0;
        p.Project(77, y, &x, &oy);
        EXPECT_EQ(x, 77) << y;
        EXPECT_EQ(oy, y) << y;
    }
    int32_t x = 0, y = 0;
    p.Project(77, 1000, &x, &y);  // in front of the eye: moved
    EXPECT_NE(y, 1000);
}

TEST(PerspectiveProjection, ExtremeInputStaysDefined)
{
    PerspectiveProjection p;
    p.Setup(0, 0, kWidth, 1200, 1.2f, EyeDistance(1200), EyeDistance(1200), 0);
    for (const int32_t a : {kMin, -65536, 0, 65536, kMax})
        for (const int32_t b : {kMin, -1, 599, kMax}) {
            int32_t x = 0, y = 0;
            p.Project(a, b, &x, &y);
            p.Unproject(a, b, &x, &y);
            p.Unproject(b, a, &x, &y);
        }
    PerspectiveProjection huge;  // every product of Setup far past 64 bits
    huge.Setup(kMin, 0, kMax, kMax, 1.0f, kMax, kMax, 0);
    int32_t x = 0, y = 0;
    huge.Project(kMax, kMin, &x, &y);
    huge.Unproject(kMin, kMax, &x, &y);
}

TEST(PerspectiveProjection, FocalOfZeroDoesNotDivide)
{
    PerspectiveProjection p;
    p.Setup(0, 0, kWidth, 320, 0.5f, 100, 0, 0);
    int32_t x = 0, y = 0;
    p.Unproject(10, 200, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 200);
}

// Every screen pixel below the horizon comes from inside the ground rectangle, which is handed out
// as left, right, top, bottom.
void ExpectGroundHoldsTheScreen(const PerspectiveProjection& p, int32_t height)
{
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    p.GetGroundBounds(&left, &right, &top, &bottom);
    ASSERT_LT(left, right);
    ASSERT_LT(top, bottom);
    for (int32_t y = p.HorizonRow(); y < height; y += 7)
        for (int32_t x = 0; x <= kWidth; x += 8) {
            int32_t fx = 0, fy = 0;
            p.Unproject(x, y, &fx, &fy);
            EXPECT_GE(fx, left) << x << "," << y;
            EXPECT_LE(fx, right) << x << "," << y;
            EXPECT_GE(fy, top) << x << "," << y;
            EXPECT_LE(fy, bottom) << x << "," << y;
        }
}

TEST(PerspectiveProjection, GroundBoundsHoldTheScreen)
{
    for (const TiltCase& c : kTiltCases) {
        SCOPED_TRACE(testing::Message() << c);
        PerspectiveProjection p;
        p.Setup(0, 0, kWidth, c.height, c.tilt, EyeDistance(c.height), EyeDistance(c.height), 0);
        ExpectGroundHoldsTheScreen(p, c.height);
        int32_t left = 0, right = 0, top = 0, bottom = 0;
        p.GetGroundBounds(&left, &right, &top, &bottom);
        EXPECT_LT(top, 0);                 // the far ground lies above the flat bitmap
        EXPECT_GT(bottom, c.height / 2);   // and the near ground below the reference row
        EXPECT_EQ(p.FocalScaled(), static_cast<int32_t>((int64_t{p.Focal()} << 20) / 5));
    }
}

TEST(PerspectiveProjection, HorizonFromAFarRowWhenTheTopRowHasNoGround)
{
    // At 45 degrees sin and cos are equal, so with focal 100 the row 100 above the reference row
    // (160) is the vanishing row; a horizon of 61 puts the row above it there.
    PerspectiveProjection p;
    p.Setup(0, 0, kWidth, 320, std::numbers::pi_v<float> / 4, 100, 100, 61);
    ASSERT_EQ(p.Sine(), p.Cosine());
    ASSERT_EQ(p.ReferenceRow(), 160);
    int32_t x = 0, y = 0;
    p.Project(0, -4 * 320, &x, &y);
    EXPECT_EQ(p.HorizonRow(), y + 1);
    EXPECT_GT(p.HorizonRow(), 60);
    ExpectGroundHoldsTheScreen(p, 320);
}

// Four flat points and their images fix the homography; random points inside them land within a
// pixel of it, and both directions invert each other to a pixel.
TEST(PerspectiveProjection, ProjectIsThePlaneHomography)
{
    std::mt19937 random(20261220);
    for (const TiltCase& c : kTiltCases) {
        SCOPED_TRACE(testing::Message() << c);
        PerspectiveProjection p;
        const int32_t d = EyeDistance(c.height);
        p.Setup(0, 0, kWidth, c.height, c.tilt, d, d, 0);

        // The homography is fixed by four flat points whose images lie far outside the screen:
        // two on the reference row, whose images are exact, and two on the row whose image lies
        // half way up to the vanishing row, a million pixels to the sides, so that the whole pixels
        // of their images shift it by far less than a pixel on the screen.
        const int32_t vanishing = static_cast<int32_t>(p.Focal() * p.Cosine() / p.Sine());
        int32_t unused = 0, farRow = 0;
        p.Unproject(p.CentreX(), p.ReferenceRow() - vanishing / 2, &unused, &farRow);
        const int32_t left = p.CentreX() - 1000000, right = p.CentreX() + 1000000;
        const int32_t fix[4][2] = {{left, farRow}, {right, farRow}, {right, p.ReferenceRow()},
                                   {left, p.ReferenceRow()}};
        QPolygonF fixFlat, fixScreen;
        for (const auto& f : fix) {
            int32_t sx = 0, sy = 0;
            p.Project(f[0], f[1], &sx, &sy);
            fixFlat << QPointF(f[0], f[1]);
            fixScreen << QPointF(sx, sy);
        }
        QTransform homography;
        ASSERT_TRUE(QTransform::quadToQuad(fixFlat, fixScreen, homography));

        // The points tried lie in the flat quad that the screen shows.
        const int32_t corners[4][2] = {{0, 0}, {kWidth, 0}, {kWidth, c.height}, {0, c.height}};
        QPolygonF flat;
        for (const auto& s : corners) {
            int32_t fx = 0, fy = 0;
            p.Unproject(s[0], s[1], &fx, &fy);
            flat << QPointF(fx, fy);
        }

        std::uniform_real_distribution<double> unit(0.0, 1.0);
        double worst = 0.0;
        for (int i = 0; i < 1000; ++i) {
            const double u = unit(random), v = unit(random);
            const QPointF top = flat[0] + (flat[1] - flat[0]) * u;
            const QPointF bottom = flat[3] + (flat[2] - flat[3]) * u;
            const QPointF f = top + (bottom - top) * v;
            const int32_t fx = static_cast<int32_t>(f.x()), fy = static_cast<int32_t>(f.y());
            int32_t sx = 0, sy = 0;
            p.Project(fx, fy, &sx, &sy);
            const QPointF want = homography.map(QPointF(fx, fy));
            worst = std::max({worst, std::fabs(sx - want.x()), std::fabs(sy - want.y())});
            EXPECT_NEAR(sx, want.x(), 1.0) << fx << "," << fy;
            EXPECT_NEAR(sy, want.y(), 1.0) << fx << "," << fy;

            // Back to within a pixel of the flat pixels that the screen pixel shows: each way
            // truncates, so one screen pixel's worth of flat pixels is allowed besides.
            int32_t bx = 0, by = 0;
            p.Unproject(sx, sy, &bx, &by);
            int32_t slack = 1;
            for (const auto& n : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                int32_t nx = 0, ny = 0;
                p.Unproject(sx + n.first, sy + n.second, &nx, &ny);
                slack = std::max({slack, 1 + std::abs(nx - bx), 1 + std::abs(ny - by)});
            }
            EXPECT_LE(std::abs(bx - fx), slack) << fx << "," << fy;
            EXPECT_LE(std::abs(by - fy), slack) << fx << "," << fy;
        }
        RecordProperty("worst" + std::to_string(c.height) + "_" + std::to_string(c.tilt), std::to_string(worst));
        // Every screen pixel at and above the reference row comes back to itself.
        for (int32_t sy = p.HorizonRow(); sy <= p.ReferenceRow(); sy += 3)
            for (int32_t sx = 0; sx <= kWidth; sx += 5) {
                int32_t fx = 0, fy = 0, bx = 0, by = 0;
                p.Unproject(sx, sy, &fx, &fy);
                p.Project(fx, fy, &bx, &by);
                EXPECT_NEAR(bx, sx, 1) << sx << "," << sy;
                EXPECT_NEAR(by, sy, 1) << sx << "," << sy;
            }
    }
}

TEST(PerspectiveProjection, EachProjectionKeepsItsOwnTilt)
{
    PerspectiveProjection a, reference, b;
    a.Setup(0, 0, kWidth, 320, 0.9f, EyeDistance(320), EyeDistance(320), 0);
    reference.Setup(0, 0, kWidth, 320, 0.9f, EyeDistance(320), EyeDistance(320), 0);
    b.Setup(0, 0, kWidth, 1200, 0.3f, EyeDistance(1200), EyeDistance(1200), 0);  // set up last
    for (const int32_t y : {-500, 0, 100, 300}) {
        int32_t ax = 0, ay = 0, rx = 0, ry = 0;
        a.Project(30, y, &ax, &ay);
        reference.Project(30, y, &rx, &ry);
        EXPECT_EQ(ax, rx);
        EXPECT_EQ(ay, ry);
        a.Unproject(30, y, &ax, &ay);
        reference.Unproject(30, y, &rx, &ry);
        EXPECT_EQ(ax, rx);
        EXPECT_EQ(ay, ry);
    }
    EXPECT_NE(a.Sine(), b.Sine());
}

}  // namespace
