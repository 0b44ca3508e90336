#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DegreesToMicrodegrees.h"
#include "cvnGeodesy.h"

namespace {

struct InverseCase {
    double lat1, lon1, lat2, lon2;
    double distance;  // metres
    double azi1;      // initial course at point 1
    double azi2;      // course on arrival at point 2
    const char* what;
};

struct DirectCase {
    double lat, lon, distance, bearing;
    double lat2, lon2;
    const char* what;
};

#include "geodesyReference.inc"

// Difference of two directions, folded into [0, 180].
double AngleGap(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// What cvnGeoInverse reports as the second bearing: 360 minus the course on arrival.
double SecondBearing(double arrivalCourse) { return 360.0 - arrivalCourse; }

constexpr double kUnset = -1000.0;

TEST(cvnGeoInverse, SphericalFormMatchesGeodSolve)
{
    for (const InverseCase& c : kInverseCases) {
        SCOPED_TRACE(c.what);
        double b1 = kUnset;
        double b2 = kUnset;
        const double d = cvnGeoInverse(c.lat1, c.lon1, c.lat2, c.lon2, &b1, &b2, 0);
        // The law of cosines keeps millimetres down to the 0.2-degree limit of this form.
        EXPECT_NEAR(d, c.distance, 1e-3);
        EXPECT_GE(b1, 0.0);
        EXPECT_LT(b1, 360.0);
        EXPECT_LT(AngleGap(b1, c.azi1), 1e-6);
        EXPECT_LT(AngleGap(b2, SecondBearing(c.azi2)), 1e-6);
        EXPECT_EQ(cvnGeoInverse(c.lat1, c.lon1, c.lat2, c.lon2, nullptr, nullptr, 0), d);
    }
}

TEST(cvnGeoInverse, FlatFormIsCloseToTheSphereAndTakesOneCourse)
{
    for (const InverseCase& c : kInverseFlatCases) {
        SCOPED_TRACE(c.what);
        double b1 = kUnset;
        double b2 = kUnset;
        const double d = cvnGeoInverse(c.lat1, c.lon1, c.lat2, c.lon2, &b1, &b2, 0);
        // Below 0.2 degree the flat form is within 1e-5 of the spherical distance.
        EXPECT_NEAR(d, c.distance, c.distance * 1e-5);
        // It has one course for the whole leg, the course at the middle: the true courses at
        // the ends differ from it by half the meridian convergence, dlon × sin(mean lat) / 2.
        const double convergence = std::fabs((c.lon2 - c.lon1) *
                                             std::sin((c.lat1 + c.lat2) * 0.5 * 0.017453292519943295));
        EXPECT_LT(AngleGap(b1, c.azi1), convergence / 2 + 1e-3);
        EXPECT_LT(AngleGap(b1, c.azi2), convergence / 2 + 1e-3);
        EXPECT_DOUBLE_EQ(b2, 360.0 - b1);

        // With the flag the bearings are the spherical ones; the distance stays flat.
        double s1 = kUnset;
        double s2 = kUnset;
        EXPECT_EQ(cvnGeoInverse(c.lat1, c.lon1, c.lat2, c.lon2, &s1, &s2, 1), d);
        EXPECT_LT(AngleGap(s1, c.azi1), 1e-6);
        EXPECT_LT(AngleGap(s2, SecondBearing(c.azi2)), 1e-6);
    }
}

// The forms split at 0.2 degree; the second bearing shows which one ran.
TEST(cvnGeoInverse, FlatFormBelowPointTwoDegreeSphericalFromIt)
{
    struct Case {
        double lat1, lon1, lat2, lon2, second;
        const char* what;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.19, 0.0, 360.0, "flat: 360 minus a course of 0"},
        {0.0, 0.0, 0.2, 0.0, 0.0, "spherical: [0, 360)"},
        {60.0, 0.0, 60.0, 0.19, 270.0, "flat: one course along the parallel"},
        // GeodSolve -i -e 6366707.02 0: course on arrival 90.08660256236232
        {60.0, 0.0, 60.0, 0.2, 360.0 - 90.08660256236232, "spherical: course on arrival"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double b1 = kUnset;
        double b2 = kUnset;
        cvnGeoInverse(c.lat1, c.lon1, c.lat2, c.lon2, &b1, &b2, 0);
        EXPECT_NEAR(b2, c.second, 1e-9);
    }
}

TEST(cvnGeoInverse, IdenticalAndAntipodalPoints)
{
    double b1 = kUnset;
    double b2 = kUnset;
    EXPECT_EQ(cvnGeoInverse(47.0, 8.0, 47.0, 8.0, &b1, &b2, 0), 0.0);
    EXPECT_EQ(b1, 0.0);
    EXPECT_EQ(b2, 360.0);

    // With the flag the course is undefined on the equator: the bearings stay as they were.
    b1 = kUnset;
    b2 = kUnset;
    EXPECT_EQ(cvnGeoInverse(0.0, 30.0, 0.0, 30.0, &b1, &b2, 1), 0.0);
    EXPECT_EQ(b1, kUnset);
    EXPECT_EQ(b2, kUnset);

    // Half the circumference, pi × 6366707.02 m (GeodSolve: 20001600.001590561).
    EXPECT_NEAR(cvnGeoInverse(0.0, 0.0, 0.0, 180.0, nullptr, nullptr, 0), 20001600.0016, 1e-3);
    // Only the second bearing asked for.
    b2 = kUnset;
    cvnGeoInverse(51.5, 0.0, 48.8, 2.35, nullptr, &b2, 0);
    EXPECT_LT(AngleGap(b2, SecondBearing(kInverseCases[0].azi2)), 1e-6);
}

TEST(cvnGeoDirect, MatchesGeodSolve)
{
    for (const DirectCase& c : kDirectCases) {
        SCOPED_TRACE(c.what);
        double lat = kUnset;
        double lon = kUnset;
        const double returned = cvnGeoDirect(c.lat, c.lon, c.distance, c.bearing, &lat, &lon);
        EXPECT_EQ(returned, lon);
        EXPECT_GE(lon, -180.0);
        EXPECT_LE(lon, 180.0);
        // The factor of 1.5706706e-07 radians per metre is 4.65e-8 short of 1/6366707.02: the
        // destination falls short by that fraction of the distance.
        const double gap = cvnGeoInverse(lat, lon, c.lat2, c.lon2, nullptr, nullptr, 0);
        EXPECT_LT(gap, 5e-8 * c.distance + 1e-3);
    }
}

TEST(cvnGeoMicroDeg, ConvertsLongitudeFirstAndRoundsHalfAway)
{
    const cvnMicroDegPoint london{0, 51500000};
    const cvnMicroDegPoint paris{2350000, 48800000};
    double b1 = kUnset;
    EXPECT_NEAR(cvnGeoInverseMicroDeg(london, paris, &b1, nullptr, 0), kInverseCases[0].distance, 1e-3);
    EXPECT_LT(AngleGap(b1, kInverseCases[0].azi1), 1e-6);

    // 0 N 179 E, 300 km east: GeodSolve gives -178.30021598293607.
    cvnMicroDegPoint out{1, 1};
    const cvnMicroDegPoint start{179000000, 0};
    EXPECT_EQ(&cvnGeoDirectMicroDeg(out, start, 300000.0, 90.0), &out);
    EXPECT_EQ(out.x, -178300216);
    EXPECT_EQ(out.y, 0);
}

TEST(DegreesToMicrodegrees, RoundsHalvesAwayFromZero)
{
    struct Case {
        double degrees;
        int32_t expected;
    };
    const Case cases[] = {
        {0.0, 0},          {0.0000005, 1},           {-0.0000005, -1},
        {0.0000004, 0},    {-0.0000004, 0},          {123.4567895, 123456790},
        {-179.9999994, -179999999}, {2147.0, 2147000000}, {-2147.0, -2147000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DegreesToMicrodegrees(c.degrees), c.expected) << c.degrees;
}

}  // namespace
