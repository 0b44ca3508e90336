#include <gtest/gtest.h>

#include <cmath>

#include "cvnGeoFlat.h"
#include "cvnGeoFlatTables.h"
#include "cvnGeodesy.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

TEST(cvnGeoFlatTables, KeepTheDeviceRows)
{
    struct Row {
        const int32_t* table;
        int index;
        int32_t value;
    };
    const int32_t* sine = cvnGeoSineTable();
    const int32_t* cosine = cvnGeoCosineTable();
    const int32_t* tangent = cvnGeoTangentTable();
    const Row rows[] = {
        {sine, 0, 0},        {sine, 1, 1144},      {sine, 30, 32768},   {sine, 90, 65535},
        {sine, 270, -65536}, {sine, 359, -978},    {sine, 360, 0},      {sine, 361, 0},
        {cosine, 0, 65536},  {cosine, 60, 32768},  {cosine, 89, 1102},  {cosine, 90, -41},
        {cosine, 180, -65536}, {cosine, 360, 65536}, {cosine, 361, 0},
        {tangent, 0, 0},     {tangent, 1, 9},      {tangent, 2, 27},    {tangent, 44, 972},
        {tangent, 45, 1006}, {tangent, 89, 39105}, {tangent, 90, 117339},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.table[r.index], r.value) << "index " << r.index;
    for (int i = 0; i < kCvnTrigTableSize - 1; ++i) {
        // Apart from the device rows, 65536 × sin and cos rounded.
        if (i != 90 && i != 359) {
            EXPECT_NEAR(sine[i], 65536.0 * std::sin(i * kRadiansPerDegree), 0.5) << i;
        }
        if (i != 89 && i != 90) {
            EXPECT_NEAR(cosine[i], 65536.0 * std::cos(i * kRadiansPerDegree), 0.5) << i;
        }
    }
}

// Short legs, where the flat forms are meant to be used, against the spherical distance.
struct Leg {
    cvnMicroDegPoint a, b;
    const char* what;
};
const Leg kLegs[] = {
    {{0, 0}, {0, 20000}, "2.2 km north on the equator"},
    {{0, 0}, {-30000, 0}, "3.3 km west on the equator"},
    {{7000000, 45000000}, {7020000, 45015000}, "north-east at 45 N"},
    {{-70000000, -33000000}, {-70030000, -33010000}, "west-south-west at 33 S"},
    {{25000000, 60000000}, {25180000, 60150000}, "19 km north-east at 60 N"},
    {{179990000, 10000000}, {179990000, 9000000}, "111 km south"},
};

TEST(cvnGeoDistanceFlat, MatchesTheSphereOnShortLegs)
{
    for (const Leg& leg : kLegs) {
        SCOPED_TRACE(leg.what);
        const double sphere = cvnGeoInverseMicroDeg(leg.a, leg.b, nullptr, nullptr, 0);
        // Flat on 111120 m per degree with the mean latitude's cosine: within 1e-4 here.
        EXPECT_NEAR(cvnGeoDistanceFlat(leg.a, leg.b), sphere, sphere * 1e-4);
        EXPECT_EQ(cvnGeoDistanceFlat(leg.a, leg.b), cvnGeoDistanceFlat(leg.b, leg.a));
    }
    EXPECT_EQ(cvnGeoDistanceFlat(kLegs[2].a, kLegs[2].a), 0.0);
}

TEST(cvnGeoDistanceFlatInt, FollowsTheSphereWithinItsTables)
{
    for (const Leg& leg : kLegs) {
        SCOPED_TRACE(leg.what);
        const double sphere = cvnGeoInverseMicroDeg(leg.a, leg.b, nullptr, nullptr, 0);
        // The cosine is that of a's whole degrees (up to 0.9% off in longitude at 60 N over
        // 0.15 degree), the square root one Newton step (within 0.2% at these sizes), and the
        // result is truncated to whole metres.
        EXPECT_NEAR(cvnGeoDistanceFlatInt(leg.a, leg.b), sphere, sphere * 0.012 + 1.0);
    }
    EXPECT_EQ(cvnGeoDistanceFlatInt(kLegs[0].a, kLegs[0].a), 0);
    // Halvings of a long leg are undone: 10 degrees of latitude.
    EXPECT_NEAR(cvnGeoDistanceFlatInt({0, 0}, {0, 10000000}), 1111200, 1111200 * 0.002);
}

TEST(cvnGeoDistanceFlatInt, StaysInRangeAtThePole)
{
    // At 90 degrees the table cosine is -41/65536, which makes the scaled longitude
    // difference negative: a half turn gives 180e6 × 41 / 65536 micro-degrees, about 12.5 km,
    // instead of an overflowing square.
    const int32_t d = cvnGeoDistanceFlatInt({0, 90000000}, {180000000, 90000000});
    EXPECT_NEAR(d, 180e6 * 41.0 / 65536.0 * 0.11112, 150.0);
}

TEST(cvnGeoOffsetFlat, MovesLikeTheSphereOverShortDistances)
{
    struct Case {
        cvnMicroDegPoint start;
        int16_t bearing;
        int16_t distance;
        double sphereBearing;  // the direction the table index stands for
        const char* what;
    };
    const Case cases[] = {
        {{0, 0}, 0, 1000, 0.0, "north"},
        {{0, 0}, 90, 1000, 90.0, "east"},
        {{10000000, 45000000}, 45, 3641, 45.0, "north-east at the longest distance"},
        {{10000000, 45000000}, 180, 2000, 180.0, "south"},
        {{-60000000, -33000000}, 250, 3000, 250.0, "west-south-west in the south"},
        {{0, 60000000}, -90, 1500, 270.0, "a negative bearing turns into 270"},
        {{0, 60000000}, -360, 1500, 0.0, "-360 is north"},
        {{0, 60000000}, 360, 1500, 0.0, "360 is north"},
        {{0, 60000000}, 450, 1500, 90.0, "past the table: taken modulo 360"},
        {{179999000, 0}, 90, 1000, 90.0, "next to the 180 meridian"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cvnMicroDegPoint out{0, 0};
        cvnGeoOffsetFlat(c.start, c.bearing, c.distance, out);
        double lat = 0.0;
        double lon = 0.0;
        cvnGeoDirect(c.start.y * 1e-6, c.start.x * 1e-6, c.distance, c.sphereBearing, &lat, &lon);
        // Within 2 m at up to 3.6 km: the longitude step uses the start's latitude cosine
        // (about 1 m at 45 degrees over 3.6 km), the device rows (cosine 90 = -41 moves an
        // eastward step 6 micro-degrees south per km), micro-degree truncation. A wrong
        // table or index would miss by tens of metres.
        const double gapMetres = cvnGeoInverse(out.y * 1e-6, out.x * 1e-6, lat, lon, nullptr, nullptr, 0);
        EXPECT_LT(gapMetres, 2.0);
    }
    cvnMicroDegPoint out{1, 1};
    cvnGeoOffsetFlat({5000000, 5000000}, 10, 0, out);
    EXPECT_EQ(out.x, 5000000);
    EXPECT_EQ(out.y, 5000000);
}

TEST(cvnGeoBearingTable, CardinalAndDiagonalSteps)
{
    struct Case {
        cvnMicroDegPoint b;
        int16_t expected;
    };
    // From (0, 0) in mode 0; the ratio is scaled by 1000 against thresholds of 1024, so the
    // diagonal 1000 lies between T[44] = 972 and T[45] = 1006 and gives 46.
    const Case cases[] = {
        {{0, 1000}, 0},      {{0, -1000}, 180},    {{1000, 0}, 90},      {{-1000, 0}, 270},
        {{1000, 1000}, 46},  {{1000, -1000}, 134}, {{-1000, -1000}, 226}, {{-1000, 1000}, 314},
        {{1000, 1006}, 46},  // equal to T[45]: the scan goes on only while strictly above
        {{0, 0}, 180},
        // A ratio past the 32-bit range is the steepest one, not a wrapped integer.
        {{1, 3000000}, 0},   {{1, -3000000}, 180}, {{-1, -3000000}, 180}, {{-1, 3000000}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cvnGeoBearingTable({0, 0}, c.b, 0), c.expected) << c.b.x << ", " << c.b.y;
}

TEST(cvnGeoBearingTable, FollowsTheTrueBearingAllRound)
{
    struct Case {
        int32_t latitude;
        int mode;
        double cosine;  // of the latitude, for the true bearing
    };
    // Mode 0 on the equator; mode 1 (longitude scaled by the table cosine of the mean
    // latitude's whole degrees) at 60.5 N, where that cosine is the table's 0.5.
    const Case cases[] = {{0, 0, 1.0}, {60500000, kCvnBearingScaleByLatitude, 0.5}};
    for (const Case& c : cases) {
        for (int degrees = 0; degrees < 360; degrees += 7) {
            const double th = degrees * kRadiansPerDegree;
            const cvnMicroDegPoint a{10000000, c.latitude};
            const cvnMicroDegPoint b{a.x + static_cast<int32_t>(std::lround(20000 * std::sin(th) / c.cosine)),
                                     a.y + static_cast<int32_t>(std::lround(20000 * std::cos(th)))};
            const int16_t got = cvnGeoBearingTable(a, b, c.mode);
            EXPECT_GE(got, 0);
            EXPECT_LT(got, 360);
            // Whole-degree thresholds and the 1000/1024 scale: within 1.5 degrees.
            const double gap = std::fabs(std::remainder(got - degrees, 360.0));
            EXPECT_LE(gap, 1.5) << "mode " << c.mode << " bearing " << degrees << " got " << got;
        }
    }
}

TEST(cvnAngleDiff, FoldsIntoHalfATurn)
{
    struct Case {
        int16_t a, b, expected;
    };
    const Case cases[] = {
        {350, 10, 20}, {10, 350, 20}, {10, 190, 180}, {190, 10, 180}, {0, 180, 180},
        {0, 0, 0},     {359, 0, 1},   {-10, 10, 20},  {90, 271, 179},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cvnAngleDiff(c.a, c.b), c.expected) << c.a << " " << c.b;
}

}  // namespace
