// The sun and moon calculations against PyEphem (pressure 0, centres of the bodies) and the
// sphere distance against GeodSolve, through the values make_sunmoon_reference.py stored:
// 300 places within 60 degrees of latitude over 2025 and 2026, the polar days at both
// solstices, and pairs under 1 km. Then the day events, the solunar periods and the edge cases
// no reference tool answers.
#include "CSunMoonCalculator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <numbers>
#include <string>
#include <tuple>

namespace {

struct EventList {
    int count;
    double at[3];  // day fractions after 00:00 UT of the date, from -0.5 to 1.5
};
struct ReferenceDay {
    double lon, lat;
    int year, month, day, hour, minute, second;
    double sunAz, sunEl, moonAz, moonEl, phase;
    int waxing;
    EventList events[8];  // per body: rises, then sets
};
struct PolarDay {
    double lon, lat;
    int year, month, day, up;
};
struct ReferenceDistance {
    double lat1, lon1, lat2, lon2, metres;
};

#include "data/SunMoonReference.inc"

constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kMinute = 1.0 / 1440.0;
constexpr double kRadius = 6366707.02;

cvnGPSTime_t Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    cvnGPSTime_t t;
    t.year = static_cast<int16_t>(year);
    t.month = static_cast<uint8_t>(month);
    t.day = static_cast<uint8_t>(day);
    t.hour = static_cast<uint8_t>(hour);
    t.minute = static_cast<uint8_t>(minute);
    t.second = static_cast<uint8_t>(second);
    return t;
}

cvnGPSTime_t DateOf(const ReferenceDay& r)
{
    return Date(r.year, r.month, r.day, r.hour, r.minute, r.second);
}

double TimeOf(const ReferenceDay& r)
{
    return r.hour * 100.0 + r.minute + r.second / 60.0;
}

std::string Where(const ReferenceDay& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "lon %.4f lat %.4f %04d-%02d-%02d %02d:%02d:%02d", r.lon, r.lat, r.year,
                  r.month, r.day, r.hour, r.minute, r.second);
    return text;
}

double AngleBetween(double a, double b)
{
    const double d = std::fabs(std::fmod(a - b, 360.0));
    return d > 180.0 ? 360.0 - d : d;
}

// An event of the date must be found within the tolerance; without one on the date ours must
// lie outside it too.
void ExpectEvent(double ours, const EventList& reference, double tolerance, const std::string& what)
{
    bool onDate = false;
    double nearest = 1e9;
    for (int i = 0; i < reference.count; ++i) {
        if (reference.at[i] >= 0.0 && reference.at[i] < 1.0) {
            onDate = true;
            nearest = std::fmin(nearest, std::fabs(reference.at[i] - ours));
        }
    }
    if (onDate) {
        EXPECT_LE(nearest, tolerance) << what << ": ours " << ours;
    } else {
        EXPECT_TRUE(ours < tolerance || ours > 1.0 - tolerance) << what << ": ours " << ours << ", none on the date";
    }
}

TEST(SunMoonCalculator, RiseAndSetOfTheSunTwilightsAndMoonMatchEphem)
{
    const struct {
        int body;
        const char* name;
        double tolerance;
    } bodies[] = {{CSunMoonCalculator::kSunRiseSet, "sun", 1.0 * kMinute},
                  {CSunMoonCalculator::kCivilTwilight, "civil twilight", 3.0 * kMinute},
                  {CSunMoonCalculator::kNauticalTwilight, "nautical twilight", 3.0 * kMinute},
                  {CSunMoonCalculator::kMoon, "moon", 3.0 * kMinute}};
    for (const ReferenceDay& r : kReferenceDays) {
        for (const auto& b : bodies) {
            double rise = 0.0, set = 0.0;
            CSunMoonCalculator::RiseSet(rise, set, r.lon * kRad, r.lat * kRad, DateOf(r), b.body);
            ExpectEvent(rise, r.events[2 * b.body], b.tolerance, std::string(b.name) + " rise " + Where(r));
            ExpectEvent(set, r.events[2 * b.body + 1], b.tolerance, std::string(b.name) + " set " + Where(r));
        }
    }
}

TEST(SunMoonCalculator, AzimuthsElevationsAndMoonPhaseMatchEphem)
{
    for (const ReferenceDay& r : kReferenceDays) {
        SCOPED_TRACE(Where(r));
        SunMoonAzEl sunOnly{1, 2, 3, 4};
        int16_t phase = -1;
        uint8_t waxing = 9;
        CSunMoonCalculator::AzimuthElevation(sunOnly, phase, waxing, r.lon * kRad, r.lat * kRad, DateOf(r),
                                             CSunMoonCalculator::kSunOnly, TimeOf(r));
        // Near the zenith the azimuth has no meaning.
        if (r.sunEl < 85.0) {
            EXPECT_LE(AngleBetween(sunOnly.sunAz, r.sunAz), 1.0) << "ephem " << r.sunAz;
        }
        EXPECT_LE(std::fabs(sunOnly.sunEl - r.sunEl), 1.0) << "ephem " << r.sunEl;
        EXPECT_EQ(sunOnly.moonAz, 3) << "the moon is not computed";
        EXPECT_EQ(phase, -1);

        SunMoonAzEl all;
        CSunMoonCalculator::AzimuthElevation(all, phase, waxing, r.lon * kRad, r.lat * kRad, DateOf(r),
                                             CSunMoonCalculator::kAllWithRefraction, TimeOf(r));
        EXPECT_EQ(all.sunAz, sunOnly.sunAz);
        // The moon seen from the place: its altitude lowered by the parallax, its azimuth the one
        // seen from the Earth's centre (up to a few tenths off). High enough for the refraction
        // (a tenth of a degree at 10 degrees) to stay inside the tolerance.
        if (r.moonEl > 10.0 && r.moonEl < 85.0) {
            EXPECT_LE(AngleBetween(all.moonAz, r.moonAz), 1.5) << "ephem " << r.moonAz;
            EXPECT_LE(std::fabs(all.moonEl - r.moonEl), 1.0) << "ephem " << r.moonEl;
        }
        EXPECT_LE(AngleBetween(phase, r.phase), 1.5) << "ephem " << r.phase;
        EXPECT_GE(phase, 0);
        EXPECT_LE(phase, 359);
        // The flag flips at new and full moon.
        if (AngleBetween(r.phase, 0.0) > 3.0 && AngleBetween(r.phase, 180.0) > 3.0) {
            EXPECT_EQ(waxing, r.waxing);
        }
    }
}

// The azimuth is rounded after it is brought into 0..360: due north from just west of it reads
// 360, never 0 or more than 360. Refraction lifts the sun's elevation only with detail 1.
TEST(SunMoonCalculator, AzimuthsAreWholeDegreesUpTo360AndRefractionIsDetailOne)
{
    bool sawNorth = false;
    for (int minute = 0; minute < 60; ++minute) {
        SunMoonAzEl out;
        int16_t phase = 0;
        uint8_t waxing = 0;
        // Local midnight at 10 E: the sun passes north below the horizon about 23:30 UT.
        CSunMoonCalculator::AzimuthElevation(out, phase, waxing, 10.0 * kRad, 50.0 * kRad, Date(2025, 3, 1),
                                             CSunMoonCalculator::kAzimuthsOnly, 2300.0 + minute);
        EXPECT_GE(out.sunAz, 0);
        EXPECT_LE(out.sunAz, 360);
        sawNorth = sawNorth || out.sunAz == 360;
    }
    EXPECT_TRUE(sawNorth);

    // Around sunset on the equator, minute by minute: refraction never lowers the sun, and
    // lifts it past a rounding step while it is low.
    int lifted = 0;
    for (int minute = 0; minute < 60; ++minute) {
        SunMoonAzEl plain, refracted;
        int16_t phase = 0;
        uint8_t waxing = 0;
        const int sinceFive = 30 + minute;  // 17:30 to 18:29
        const double time = (17 + sinceFive / 60) * 100.0 + sinceFive % 60;
        CSunMoonCalculator::AzimuthElevation(plain, phase, waxing, 0.0, 0.0, Date(2025, 3, 20),
                                             CSunMoonCalculator::kSunOnly, time);
        CSunMoonCalculator::AzimuthElevation(refracted, phase, waxing, 0.0, 0.0, Date(2025, 3, 20),
                                             CSunMoonCalculator::kAllWithRefraction, time);
        EXPECT_GE(refracted.sunEl, plain.sunEl) << time;
        EXPECT_EQ(refracted.sunAz, plain.sunAz) << time;
        if (plain.sunEl >= 0 && refracted.sunEl == plain.sunEl + 1)
            ++lifted;
    }
    EXPECT_GT(lifted, 0);
}

// A lunation hour by hour: 0..359 throughout, the flag turns to waxing once at the new moon
// and to waning once at the full moon; a waning moon that rounds to 0 reads 0, not 360.
TEST(SunMoonCalculator, MoonPhaseOverALunation)
{
    int toWaxing = 0, toWaning = 0;
    uint8_t previous = 2;
    int minimum = 360, maximum = -1;
    // From 15 January 2025 (full moon on the 13th, new moon on the 29th) for 30 days.
    for (int hour = 0; hour < 30 * 24; ++hour) {
        const int dayNumber = 15 + hour / 24;
        const cvnGPSTime_t date = dayNumber <= 31 ? Date(2025, 1, dayNumber) : Date(2025, 2, dayNumber - 31);
        SunMoonAzEl out;
        int16_t phase = -1;
        uint8_t waxing = 9;
        CSunMoonCalculator::AzimuthElevation(out, phase, waxing, 0.0, 0.0, date,
                                             CSunMoonCalculator::kAllWithRefraction, (hour % 24) * 100.0);
        ASSERT_GE(phase, 0);
        ASSERT_LE(phase, 359) << "hour " << hour;
        ASSERT_LE(waxing, 1);
        if (previous == 0 && waxing == 1)
            ++toWaxing;
        if (previous == 1 && waxing == 0)
            ++toWaning;
        previous = waxing;
        minimum = std::min<int>(minimum, phase);
        maximum = std::max<int>(maximum, phase);
    }
    EXPECT_EQ(toWaxing, 1);
    EXPECT_EQ(toWaning, 1);
    EXPECT_EQ(minimum, 0);
    EXPECT_GE(maximum, 358);
}

TEST(SunMoonCalculator, PolarDaysAtTheSolsticesAndThePolarBranchsCalendar)
{
    for (const PolarDay& p : kPolarDays) {
        cvnGPSTime_t time = Date(p.year, p.month, p.day, 12);
        double rise = 0.0, set = 0.0;
        CSunMoonCalculator::RiseSet(rise, set, p.lon * kRad, p.lat * kRad, time, CSunMoonCalculator::kSunRiseSet);
        EXPECT_LT(rise, 0.0) << p.lat << " " << p.month;
        EXPECT_GT(set, 1.0) << p.lat << " " << p.month;
        double toRise = 0.0, toSet = 0.0;
        EXPECT_EQ(IsSunUp(p.lon, p.lat, time, &toRise, &toSet), p.up != 0) << p.lat << " " << p.month;
        EXPECT_EQ(toRise, 1440.0);
        EXPECT_EQ(toSet, 1440.0);
        EXPECT_EQ(time.day, p.day) << "the polar answer leaves the time alone";
    }
    // At the pole the sun circles the horizon at the equinoxes without crossing it: the
    // calendar answers, and 21 March and 21 September count as winter in the north.
    const struct {
        int month, day;
        bool northUp;
    } days[] = {{3, 21, false}, {3, 22, true}, {9, 20, true}, {9, 21, false}};
    for (const auto& d : days) {
        for (const double lat : {89.95, -89.95}) {
            cvnGPSTime_t time = Date(2025, d.month, d.day, 12);
            double toRise = 0.0;
            EXPECT_EQ(IsSunUp(0.0, lat, time, &toRise, nullptr), lat > 0 ? d.northUp : !d.northUp)
                << d.month << "-" << d.day << " " << lat;
            EXPECT_EQ(toRise, 1440.0);
        }
    }
}

// Up or down as ephem has the sun's centre above or below -0.833 degrees; the minutes to the
// events within a few minutes, because the next day's event is taken as the day's own a day
// later (at 60 degrees it moves by up to five minutes a day).
TEST(SunMoonCalculator, IsSunUpAndTheMinutesToTheEventsMatchEphem)
{
    int moved = 0;
    for (const ReferenceDay& r : kReferenceDays) {
        SCOPED_TRACE(Where(r));
        const double now = (r.hour * 3600 + r.minute * 60 + r.second) / 86400.0;
        bool nearEvent = false;
        double next[2] = {1e9, 1e9};
        for (int k = 0; k < 2; ++k) {
            for (int i = 0; i < r.events[k].count; ++i) {
                const double at = r.events[k].at[i];
                nearEvent = nearEvent || std::fabs(at - now) < kMinute;
                if (at > now)
                    next[k] = std::fmin(next[k], at);
            }
        }
        cvnGPSTime_t time = DateOf(r);
        double toRise = -1.0, toSet = -1.0;
        const bool up = IsSunUp(r.lon, r.lat, time, &toRise, &toSet);
        if (!nearEvent) {
            EXPECT_EQ(up, r.sunEl > -0.8333);
        }
        if (next[0] < 2.0) {
            EXPECT_NEAR(toRise, (next[0] - now) * 1440.0, 6.0);
        }
        if (next[1] < 2.0) {
            EXPECT_NEAR(toSet, (next[1] - now) * 1440.0, 6.0);
        }
        EXPECT_EQ(time.hour, r.hour);
        if (time.day != r.day)
            ++moved;
    }
    EXPECT_GT(moved, 0) << "days whose sunset came before the sunrise move the caller's time";
}

TEST(SunMoonCalculator, IsSunUpMovesTheTimeTowardTheDayOfTheEvents)
{
    // 150 E: the sunset of the UT date (about 08:00 UT) comes before its sunrise (about 20:00
    // UT): the time moves one day forward; 150 W one day back.
    const struct {
        double lon;
        cvnGPSTime_t time;
        cvnGPSTime_t moved;
        bool up;
    } cases[] = {{150.0, Date(2025, 12, 31, 12, 30), Date(2026, 1, 1, 12, 30), false},  // 22:30 local
                 {150.0, Date(2025, 12, 31, 2, 0), Date(2026, 1, 1, 2, 0), true},       // 12:00 local
                 {-150.0, Date(2025, 3, 1, 22, 0), Date(2025, 2, 28, 22, 0), true},      // 12:00 local
                 {0.0, Date(2025, 3, 1, 3, 0), Date(2025, 3, 1, 3, 0), false}};
    for (const auto& c : cases) {
        cvnGPSTime_t time = c.time;
        time.milliseconds = 123;
        time.gpsWeek = 2345;
        double toRise = 0.0, toSet = 0.0;
        EXPECT_EQ(IsSunUp(c.lon, 0.0, time, &toRise, &toSet), c.up) << c.lon;
        EXPECT_EQ(std::make_tuple(time.year, time.month, time.day, time.hour, time.minute),
                  std::make_tuple(c.moved.year, c.moved.month, c.moved.day, c.moved.hour, c.moved.minute))
            << c.lon;
        EXPECT_EQ(time.milliseconds, 123);
        EXPECT_EQ(time.gpsWeek, 2345);
        // On the equator the next events are at most a day and a half a day apart.
        EXPECT_GT(toRise, 0.0);
        EXPECT_LT(toRise, 1440.0);
        EXPECT_GT(toSet, 0.0);
        EXPECT_LT(toSet, 1440.0);
        EXPECT_NEAR(std::fabs(toSet - toRise), 720.0, 30.0) << c.lon;
    }
}

TEST(SunMoonCalculator, OnTheEquatorAtTheEquinoxTheSunRisesAndSetsAQuarterDayFromTheTransit)
{
    for (const double lon : {0.0, 45.0, -30.0}) {
        double rise = 0.0, set = 0.0;
        CSunMoonCalculator::RiseSet(rise, set, lon * kRad, 0.0, Date(2025, 3, 20), CSunMoonCalculator::kSunRiseSet);
        const double transit = 0.5 - lon / 360.0;
        EXPECT_NEAR((rise + set) / 2.0, transit, 0.006) << lon;  // the equation of time: 7.5 minutes
        EXPECT_NEAR(set - rise, 0.5, 0.01) << lon;
    }
}

// The day's four values as the screens and the tide tables read them; the sunrise and sunset
// come from the neighbouring day when the date's sunset precedes its sunrise.
TEST(SunMoonCalculator, DayEventsFillsTheFourValuesAndTheMoonPhase)
{
    const struct {
        double lon;
        cvnGPSTime_t sunDay;
    } cases[] = {{8.0, Date(2026, 1, 1)}, {150.0, Date(2026, 1, 2)}, {-150.0, Date(2025, 12, 31)}};
    for (const auto& c : cases) {
        const cvnGPSTime_t date = Date(2026, 1, 1);
        CSunMoonCalculator calculator;
        int16_t phase = -1;
        calculator.DayEvents(c.lon * kRad, 45.0 * kRad, date, 1200.0, phase);
        double rise = 0.0, set = 0.0;
        CSunMoonCalculator::RiseSet(rise, set, c.lon * kRad, 45.0 * kRad, date, CSunMoonCalculator::kMoon);
        EXPECT_EQ(calculator.moonrise, rise);
        EXPECT_EQ(calculator.moonset, set);
        CSunMoonCalculator::RiseSet(rise, set, c.lon * kRad, 45.0 * kRad, c.sunDay, CSunMoonCalculator::kSunRiseSet);
        EXPECT_EQ(calculator.sunrise, rise) << c.lon;
        EXPECT_EQ(calculator.sunset, set) << c.lon;
        SunMoonAzEl out;
        int16_t expected = -1;
        uint8_t waxing = 0;
        CSunMoonCalculator::AzimuthElevation(out, expected, waxing, c.lon * kRad, 45.0 * kRad, date,
                                             CSunMoonCalculator::kAllWithRefraction, 1200.0);
        EXPECT_EQ(phase, expected);
    }
}

// In the sun and moon provider's form (3600 s, base -1: UT day fractions): the majors start
// 5 h 30 after the moonrise, the minors half an hour before it, each kind twice, 12 h 20 apart:
// that start first when it falls before noon, else second. Each period lasts two hours.
TEST(SunMoonCalculator, SolunarPeriodsFollowTheMoonrise)
{
    const auto wrap = CSunMoonCalculator::WrapDayFraction;
    for (int n = 0; n < 40; ++n) {
        const ReferenceDay& r = kReferenceDays[n];
        SCOPED_TRACE(Where(r));
        CSunMoonCalculator calculator;
        double periods[8] = {};
        calculator.SolunarPeriods(r.lon * kRad, r.lat * kRad, DateOf(r), periods, 3600.0, -1);
        double rise = 0.0, set = 0.0;
        CSunMoonCalculator::RiseSet(rise, set, r.lon * kRad, r.lat * kRad, DateOf(r), CSunMoonCalculator::kMoon);
        EXPECT_EQ(calculator.moonrise, rise);
        EXPECT_EQ(calculator.moonset, set);
        for (int i = 0; i < 8; i += 2)
            EXPECT_NEAR(wrap(periods[i + 1] - periods[i]), 2.0 / 24.0, 1e-5) << i;
        const double starts[2] = {wrap(rise + 0.229), wrap(rise - 0.020833)};
        for (int kind = 0; kind < 2; ++kind) {
            const double* p = periods + 4 * kind;
            EXPECT_NEAR(p[starts[kind] < 0.5 ? 0 : 2], starts[kind], 1e-12) << kind;
            EXPECT_NEAR(wrap(p[2] - p[0]), 0.5138888, 1e-9) << kind;
        }
    }
    // A base of 1 with 3600 s: two hours on, the anchor of each kind still one of its starts
    // and its other period still 12 h 20 away.
    CSunMoonCalculator shifted;
    double periods[8] = {};
    shifted.SolunarPeriods(8.0 * kRad, 47.0 * kRad, Date(2026, 5, 5), periods, 3600.0, 1);
    const double anchors[2] = {wrap(shifted.moonrise + 0.229 + 2.0 / 24.0), wrap(shifted.moonrise - 0.020833 + 2.0 / 24.0)};
    for (int kind = 0; kind < 2; ++kind) {
        const double* p = periods + 4 * kind;
        EXPECT_TRUE(std::fabs(p[0] - anchors[kind]) < 1e-9 || std::fabs(p[2] - anchors[kind]) < 1e-9) << kind;
        EXPECT_NEAR(wrap(p[2] - p[0]), 0.5138888, 1e-9) << kind;
        EXPECT_NEAR(wrap(p[1] - p[0]), 2.0 / 24.0, 1e-5) << kind;
    }
}

TEST(SunMoonCalculator, DayFractionAndRefractionHelpers)
{
    EXPECT_DOUBLE_EQ(CSunMoonCalculator::HoursMinutesToHours(5.30), 5.5);
    EXPECT_DOUBLE_EQ(CSunMoonCalculator::HoursMinutesToHours(14.305), 14.0 + 30.5 / 60.0);
    const struct {
        double fraction;
        int hours;
        double wrapped;
    } steps[] = {{0.5, 6, 0.75}, {0.9, 6, 0.15}, {0.1, -6, 0.85}, {2.5, 0, 1.5}, {-1.5, 0, -0.5}};
    for (const auto& s : steps)
        EXPECT_DOUBLE_EQ(CSunMoonCalculator::AddHoursWrapped(s.fraction, s.hours), s.wrapped) << "one step only";
    for (const auto& [in, out] : {std::pair{2.25, 0.25}, std::pair{-2.25, 0.75}, std::pair{1.0, 0.0}, std::pair{1e12 + 0.5, 0.5}})
        EXPECT_DOUBLE_EQ(CSunMoonCalculator::WrapDayFraction(in), out) << in;
    EXPECT_TRUE(std::isnan(CSunMoonCalculator::WrapDayFraction(std::nan(""))));
    EXPECT_TRUE(std::isinf(CSunMoonCalculator::WrapDayFraction(INFINITY))) << "returns instead of looping";
    // About 29 minutes of arc at the horizon, next to nothing at the zenith, none below -0.8333.
    EXPECT_NEAR(CSunMoonCalculator::ApplyRefraction(0.0), 0.49, 0.01);
    EXPECT_NEAR(CSunMoonCalculator::ApplyRefraction(45.0), 45.0 + 1.0 / 60.0, 0.002);
    EXPECT_NEAR(CSunMoonCalculator::ApplyRefraction(90.0), 90.0, 0.001);
    EXPECT_EQ(CSunMoonCalculator::ApplyRefraction(-0.84), -0.84);
}

TEST(SunMoonCalculator, PositionsThatAreNotNumbersGiveZerosWithoutHarm)
{
    SunMoonAzEl out{7, 7, 7, 7};
    int16_t phase = 7;
    uint8_t waxing = 7;
    CSunMoonCalculator::AzimuthElevation(out, phase, waxing, std::nan(""), std::nan(""), Date(2026, 1, 1),
                                         CSunMoonCalculator::kAllWithRefraction, 1200.0);
    EXPECT_EQ(out.sunAz, 0);
    EXPECT_EQ(out.sunEl, 0);
    double rise = 0.0, set = 0.0;
    CSunMoonCalculator::RiseSet(rise, set, std::nan(""), 0.0, Date(2026, 1, 1), 7);  // body out of range
    EXPECT_FALSE(rise >= 0.0 && rise < 1.0);
}

// Under 1 km against GeodSolve on the same sphere: the error allowed is that of a cosine of
// the latitude rounded to a whole degree (at most sin 0.5 degrees, 0.0088) on the east-west
// part, and a centimetre for the single-precision result.
TEST(SphereDistance, ShortDistancesMatchGeodSolveWithinTheWholeDegreeCosine)
{
    for (const ReferenceDistance& d : kReferenceDistances) {
        double dlon = d.lon2 - d.lon1;
        if (dlon > 180.0)
            dlon -= 360.0;
        if (dlon < -180.0)
            dlon += 360.0;
        const double tolerance = 0.0088 * kRadius * std::fabs(dlon * kRad) + 0.01;
        EXPECT_NEAR(SphereDistance(d.lat1 * kRad, d.lon1 * kRad, d.lat2 * kRad, d.lon2 * kRad), d.metres, tolerance)
            << d.lat1 << " " << d.lon1 << " to " << d.lat2 << " " << d.lon2;
    }
}

TEST(SphereDistance, SwitchesToTheSphericalFormulaAtTenDegreesInEitherCoordinate)
{
    const double metresPerDegree = kRadius * kRad;
    const struct {
        double lat1, lon1, lat2, lon2;
        double metres;
    } cases[] = {
        // Flat within ten degrees: the longitude difference itself, on the equator.
        {0.0, 0.0, 0.0, 9.99, 9.99 * metresPerDegree},
        // Spherical beyond: the difference counts in whole degrees.
        {0.0, 0.0, 0.0, 10.2, 10.0 * metresPerDegree},
        {0.0, 0.0, 10.2, 0.0, 10.0 * metresPerDegree},
        {0.0, 0.0, 0.0, -10.4, 10.0 * metresPerDegree},
        // Across the 180th meridian the short way: 0.2 degrees, not nothing.
        {0.0, 179.9, 0.0, -179.9, 0.2 * metresPerDegree},
        {0.0, -179.9, 0.0, 179.9, 0.2 * metresPerDegree},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(SphereDistance(c.lat1 * kRad, c.lon1 * kRad, c.lat2 * kRad, c.lon2 * kRad), c.metres,
                    c.metres * 1e-6)
            << c.lat1 << " " << c.lon1 << " to " << c.lat2 << " " << c.lon2;
    }
}

}  // namespace
