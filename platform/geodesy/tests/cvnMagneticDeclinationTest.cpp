#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cvnMagneticDeclination.h"

namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct DeclinationCase {
    double lat, lon, year;
    double published;  // the WMM-2005 test value, or NaN
    double model;      // GeographicLib MagneticField on the same coefficients
};

#include "declinationReference.inc"

namespace table {
#include "cvnWmm2005Coefficients.inc"
}

float Declination(double lat, double lon, double year)
{
    return cvnMagneticDeclination(static_cast<float>(lat), static_cast<float>(lon), static_cast<float>(year));
}

// A call far from every test point, so that the next call cannot be served from the last
// result.
void Elsewhere() { Declination(-10.0, 77.0, 2006.0); }

TEST(cvnMagneticDeclination, TableHoldsTheSchmidtNormalisedCoefficients)
{
    struct Row {
        const float* table;
        int index;
        float value;
        const char* what;
    };
    const Row rows[] = {
        {table::kWmmMainField, 1 * 13 + 0, -29556.8f, "g(1,0)"},
        {table::kWmmMainField, 1 * 13 + 1, -1671.7f, "g(1,1)"},
        {table::kWmmMainField, 0 * 13 + 1, 5079.8f, "h(1,1)"},
        {table::kWmmMainField, 2 * 13 + 0, -3510.9f, "g(2,0) = -2340.6 × 1.5"},
        {table::kWmmMainField, 0 * 13 + 2, -4494.152f, "h(2,1) = -2594.7 × 1.7320508"},
        {table::kWmmMainField, 0, 0.0f, "n = m = 0"},
        {table::kWmmSecularVariation, 1 * 13 + 0, 8.0f, "dg(1,0)"},
        {table::kWmmSecularVariation, 1 * 13 + 1, 10.6f, "dg(1,1)"},
        {table::kWmmSecularVariation, 0 * 13 + 1, -20.9f, "dh(1,1)"},
        {table::kWmmRecursion, 1 * 13 + 1, 0.0f, "k(1,1)"},
        {table::kWmmRecursion, 2 * 13 + 0, 1.0f / 3.0f, "k(2,0)"},
        {table::kWmmRecursion, 12 * 13 + 11, (121.0f - 121.0f) / (23.0f * 21.0f), "k(12,11)"},
        {table::kWmmRecursion, 12 * 13 + 0, 121.0f / (23.0f * 21.0f), "k(12,0)"},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(r.table[r.index], r.value, std::fabs(r.value) * 2e-7f) << r.what;
}

// The single-precision synthesis against the model in double precision. The cases include
// high latitudes with a weak horizontal field (down to 70 nT at 64.5 S 137.8 E), where
// leaving north in the geocentric frame moves the declination by degrees.
TEST(cvnMagneticDeclination, MatchesTheModel)
{
    for (const DeclinationCase& c : kDeclinationCases) {
        Elsewhere();
        // Float arithmetic: 0.001 degree at the most, near the pole where sin(colatitude)
        // is small.
        EXPECT_NEAR(Declination(c.lat, c.lon, c.year), c.model, 0.002)
            << c.lat << ", " << c.lon << " in " << c.year;
    }
}

// Every published value, rounded to 0.01 degree, holds within that rounding and the float
// arithmetic.
TEST(cvnMagneticDeclination, MatchesThePublishedTestValues)
{
    int published = 0;
    for (const DeclinationCase& c : kDeclinationCases) {
        if (std::isnan(c.published))
            continue;
        Elsewhere();
        EXPECT_NEAR(Declination(c.lat, c.lon, c.year), c.published, 0.01) << c.lat << ", " << c.lon;
        ++published;
    }
    EXPECT_EQ(published, 30);
}

TEST(cvnMagneticDeclination, ZeroWithinATenthOfADegreeOfThePoles)
{
    EXPECT_EQ(Declination(89.95, 10.0, 2009.0), 0.0f);
    EXPECT_EQ(Declination(-89.95, -100.0, 2009.0), 0.0f);
    EXPECT_EQ(Declination(90.0, 0.0, 2009.0), 0.0f);
    EXPECT_NE(Declination(89.85, 10.0, 2009.0), 0.0f);
}

TEST(cvnMagneticDeclination, YearsBeforeTheEpochAreTheEpoch)
{
    Elsewhere();
    const float early = Declination(51.5, -0.13, 2000.0);
    Elsewhere();
    const float epoch = Declination(51.5, -0.13, 2005.0);
    Elsewhere();
    const float later = Declination(51.5, -0.13, 2009.0);
    EXPECT_EQ(early, epoch);
    // Four years of secular variation in London: about 0.6 degree eastward.
    EXPECT_GT(later - epoch, 0.4f);
}

TEST(cvnMagneticDeclination, ReusesTheLastResultWithinTenArcMinutes)
{
    struct Move {
        double dLat, dLon;
        bool reused;
    };
    // Ten arc-minutes is 0.1667 degree, in latitude and in longitude separately.
    const Move moves[] = {
        {0.1, 0.0, true},  {0.0, -0.1, true},  {0.15, 0.15, true},  {-0.16, 0.16, true},
        {0.2, 0.0, false}, {0.0, 0.2, false},  {-0.2, 0.0, false},  {0.1, -0.2, false},
    };
    const double lat = 40.0, lon = -105.3;
    for (const Move& m : moves) {
        Elsewhere();
        const float first = Declination(lat, lon, 2009.0);
        const float got = Declination(lat + m.dLat, lon + m.dLon, 2009.0);
        Elsewhere();
        const float fresh = Declination(lat + m.dLat, lon + m.dLon, 2009.0);
        ASSERT_NE(fresh, first) << "the move must be visible in the result";
        EXPECT_EQ(got, m.reused ? first : fresh) << m.dLat << ", " << m.dLon;
    }

    // A new computation is the one kept: 0.1 from the new position, 0.3 from the old.
    Elsewhere();
    Declination(lat, lon, 2009.0);
    const float moved = Declination(lat, lon + 0.2, 2009.0);
    EXPECT_EQ(Declination(lat, lon + 0.3, 2009.0), moved);
}

TEST(cvnMagneticDeclination, ADifferentYearComputesAnew)
{
    // A float year near 2009 moves in steps of 0.000122 (64 minutes), so any other year
    // value lies beyond the ten-minute window. Shown together with a 0.1-degree move,
    // which alone would be served from the last result.
    const float year = 2009.0f;
    const float next = std::nextafter(year, 2010.0f);
    Elsewhere();
    const float first = cvnMagneticDeclination(40.0f, -105.3f, year);
    EXPECT_EQ(cvnMagneticDeclination(40.1f, -105.3f, year), first);
    EXPECT_NE(cvnMagneticDeclination(40.1f, -105.3f, next), first);
}

TEST(cvnMagneticDeclination, BothSidesOfTheAntimeridianAgree)
{
    const float east = Declination(10.0, 180.0, 2009.0);
    const float west = Declination(10.0, -180.0, 2009.0);  // a different key: computed
    EXPECT_NEAR(east, west, 1e-4);
    EXPECT_NEAR(east, 9.0571, 0.002);
}

}  // namespace
