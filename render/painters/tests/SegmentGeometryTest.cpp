// Segment clipping and stroke geometry, against Shapely and plain geometry.
#include "SegmentGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct ClipResult {
    int32_t kind;
    double x1, y1, x2, y2;
};

#include "reference/SegmentClipReference.inc"

// The generator of the reference script.
struct Generator {
    uint64_t state = 12345;
    int32_t Next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int32_t>(-500 + static_cast<int64_t>((state >> 33) % 1300));
    }
};

TEST(ClipSegmentToRect, AgreesWithShapely)
{
    Generator g;
    int32_t accepted = 0;
    int32_t nearMisses = 0;
    for (int32_t i = 0; i < kClipCount; ++i) {
        const int32_t x1 = g.Next(), y1 = g.Next(), x2 = g.Next(), y2 = g.Next();
        const ClipResult& want = kClipResults[i];
        int32_t o[4] = {-1, -1, -1, -1};
        const int32_t got = ClipSegmentToRect(x1, y1, x2, y2, 0, 239, 0, 319, &o[0], &o[1], &o[2], &o[3]);
        if (want.kind == 2)
            continue;  // touching: either answer
        if (want.kind == 0 && got == 1) {
            // A near miss that the truncated moves pull onto the rectangle: the clipped end
            // lies within a pixel of the segment's line.
            const double dx = x2 - x1, dy = y2 - y1;
            const double off = std::fabs((o[0] - x1) * dy - (o[1] - y1) * dx) / std::hypot(dx, dy);
            EXPECT_LT(off, 1.0) << i;
            ++nearMisses;
            continue;
        }
        ASSERT_EQ(got, want.kind) << i << ": " << x1 << "," << y1 << " " << x2 << "," << y2;
        if (got == 0) {
            EXPECT_EQ(o[0], -1);  // outputs untouched
            continue;
        }
        ++accepted;
        // Same direction as the input; the truncated moves stay within a pixel.
        EXPECT_NEAR(o[0], want.x1, 1.0) << i;
        EXPECT_NEAR(o[1], want.y1, 1.0) << i;
        EXPECT_NEAR(o[2], want.x2, 1.0) << i;
        EXPECT_NEAR(o[3], want.y2, 1.0) << i;
    }
    EXPECT_GT(accepted, kClipCount / 4);
    EXPECT_LT(nearMisses, kClipCount / 200);
}

TEST(ClipSegmentToRect, OrderOfTheSidesAndWideValues)
{
    // Through the lower right corner region: bottom first, then right.
    int32_t o[4];
    ASSERT_EQ(ClipSegmentToRect(0, 0, 20, 40, 0, 10, 0, 10, &o[0], &o[1], &o[2], &o[3]), 1);
    EXPECT_EQ(o[2], 5);
    EXPECT_EQ(o[3], 10);
    // Values whose differences leave 32 bits.
    const int32_t segment[4] = {-2000000000, 5, 2000000000, 5};
    const int32_t rect[4] = {0, 239, 0, 319};
    int32_t out[4] = {};
    ASSERT_EQ(ClipSegmentToRectWide(segment, out, rect), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 239);
    EXPECT_EQ(ClipSegmentToRect(-2000000000, -2000000000, 2000000000, 2000000000, 0, 239, 0, 319,
                                &o[0], &o[1], &o[2], &o[3]), 1);
    EXPECT_EQ(o[0], 0);
    EXPECT_EQ(o[1], 0);
}

TEST(ClipSegmentToCanvas, GuardBand)
{
    struct Case {
        int32_t in[4];
        int32_t result;
        int32_t out[4];
    };
    const Case cases[] = {
        {{-1500, -1500, 2000, 2100}, 1, {-1500, -1500, 2000, 2100}},  // off the bitmap, in the band
        {{-5000, 10, -3000, 20}, 0, {-5000, 10, -3000, 20}},
        {{-5000, 10, 100, 10}, 1, {-2000, 10, 100, 10}},
        {{100, 10, 100, 9000}, 1, {100, 10, 100, 2320}},
        {{-3000, 5000, 5000, -3000}, 1, {-320, 2320, 2240, -240}},
        {{-2500, -100, -2100, 5000}, 0, {-2500, -100, -2100, 5000}},
    };
    for (const Case& c : cases) {
        int32_t v[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        EXPECT_EQ(ClipSegmentToCanvas(&v[0], &v[1], &v[2], &v[3], 0, 240, 0, 320), c.result)
            << c.in[0] << "," << c.in[1];
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(v[k], c.out[k]) << c.in[0] << "," << c.in[1] << " value " << k;
    }
}

double Area(const StrokePoint* p, int32_t n)
{
    double twice = 0;
    for (int32_t i = 0; i + 1 < n; ++i)
        twice += double(p[i].x) * p[i + 1].y - double(p[i + 1].x) * p[i].y;
    return std::fabs(twice) / 2;
}

TEST(BuildSegmentOutline, EdgeCasesAndAreas)
{
    StrokePoint p[kOutlinePoints];
    int32_t count = -1;
    EXPECT_EQ(BuildSegmentOutline(10, 10, 10, 10, 3, p, &count, false), 0);
    EXPECT_EQ(count, -1);

    ASSERT_EQ(BuildSegmentOutline(20, 5, 10, 5, 2, p, &count, false), 1);
    ASSERT_EQ(count, 5);
    const StrokePoint square[] = {{10, 7}, {10, 3}, {20, 3}, {20, 7}, {10, 7}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p[i], square[i]) << i;

    ASSERT_EQ(BuildSegmentOutline(0, 0, 100, 37, 6, p, &count, true), 1);
    EXPECT_EQ(count, 13);
    EXPECT_EQ(p[12], p[0]);

    // Square ends: a rectangle 2e x L (Shapely's flat-capped buffer); round ends add the two
    // half discs, of which the decagon caps hold a little less.
    const int32_t ends[][5] = {{0, 0, 300, 40, 10}, {5, 5, 5, 200, 8}, {0, 0, 150, 150, 20}, {0, 0, 600, 600, 90},
                               {-40, 90, 200, -60, 12}, {0, 0, 400, 3, 30}};
    for (const auto& s : ends) {
        const double length = std::hypot(double(s[2] - s[0]), double(s[3] - s[1]));
        const double e = s[4];
        // The side offsets are whole pixels: the width may be off by up to 0.71 / e of itself.
        const double rounding = 0.71 / e;
        ASSERT_EQ(BuildSegmentOutline(s[0], s[1], s[2], s[3], s[4], p, &count, false), 1);
        EXPECT_NEAR(Area(p, count), 2 * e * length, (0.01 + rounding) * 2 * e * length)
            << s[2] << "," << s[3];
        ASSERT_EQ(BuildSegmentOutline(s[0], s[1], s[2], s[3], s[4], p, &count, true), 1);
        const double round = 2 * e * length + std::numbers::pi * e * e;
        EXPECT_NEAR(Area(p, count), round, (0.03 + rounding) * round) << s[2] << "," << s[3];
    }
    EXPECT_EQ(BuildSegmentOutline(0, 0, 1 << 24, 0, 3, p, &count, false), 0);  // too long to measure
}

TEST(OffsetPolyline, HalfTheDistanceSideways)
{
    const StrokePoint line[] = {{0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 80}, {30, 150}};
    StrokePoint out[12];
    ASSERT_EQ(OffsetPolyline(line, out, 6, 10, true), 6);
    // Against the exact parallel offset by distance / 2, within a pixel.
    const double t = 10 / 2.0;
    const StrokePoint* from[] = {&line[0], &line[2], &line[4]};
    const StrokePoint* to[] = {&line[2], &line[4], &line[5]};
    for (int s = 0; s < 3; ++s) {
        const double dx = to[s]->x - from[s]->x, dy = to[s]->y - from[s]->y;
        const double len = std::hypot(dx, dy);
        const double nx = -dy / len * t, ny = dx / len * t;  // the side flag's direction
        EXPECT_NEAR(out[2 * s].x, from[s]->x + nx, 1.0) << s;
        EXPECT_NEAR(out[2 * s].y, from[s]->y + ny, 1.0) << s;
        EXPECT_NEAR(out[2 * s + 1].x, to[s]->x + nx, 1.0) << s;
        EXPECT_NEAR(out[2 * s + 1].y, to[s]->y + ny, 1.0) << s;
    }
    ASSERT_EQ(OffsetPolyline(line, out, 6, 10, false), 6);
    EXPECT_EQ(out[0], (StrokePoint{0, -5}));

    const StrokePoint repeated[] = {{3, 3}, {3, 3}, {9, 3}};
    EXPECT_EQ(OffsetPolyline(repeated, out, 3, 4, true), 2);
    EXPECT_EQ(OffsetPolyline(repeated, out, 1, 4, true), 0);
}

}  // namespace
