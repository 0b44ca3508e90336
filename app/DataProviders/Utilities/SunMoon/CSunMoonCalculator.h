// Low-precision sun and moon astronomy for the sun and moon screens, the tide tables and the
// sun alarms: rise and set of the sun, of civil and nautical twilight and of the moon, the
// azimuth and elevation of both, the moon phase, the solunar periods of a day, whether the sun
// is up, and a short distance on the sphere.
//
// Angles passed in are radians, longitude first (east and north positive); times are
// fractions of a day after 00:00 UT of the date (0.5 is 12:00 UT). A rise or set outside 0..1
// falls outside the date or does not happen at all; no routine reports errors.
#pragma once

#include "cvnGPSTime.h"

#include <cstdint>

// Whole degrees: azimuth clockwise from north (0..360: 360 can come out of the rounding) and
// elevation above the horizon.
struct SunMoonAzEl {
    int16_t sunAz = 0;
    int16_t sunEl = 0;
    int16_t moonAz = 0;
    int16_t moonEl = 0;
};

class CSunMoonCalculator {
public:
    // Selects the event altitude and the body.
    enum Body { kSunRiseSet = 0, kCivilTwilight = 1, kNauticalTwilight = 2, kMoon = 3 };
    // What AzimuthElevation computes.
    enum Detail {
        kAzimuthsOnly = 0,
        kAllWithRefraction = 1,  // both azimuths and elevations (refracted) and the moon phase
        kSunOnly = 2,            // the sun's azimuth and elevation, without refraction
    };

    // Rise and set of the body on the date (year, month and day only).
    static void RiseSet(double& rise, double& set, double longitude, double latitude, const cvnGPSTime_t& date,
                        int body);

    // Positions at a UT time of day in the form hours x 100 + minutes + seconds / 60 (14:30:30
    // is 1430.5). Only the values of the detail are written. The moon phase is 0 new, 90 first
    // quarter, 180 full, 270 last quarter; waxing is 1 while the moon waxes, else 0.
    static void AzimuthElevation(SunMoonAzEl& out, int16_t& moonPhase, uint8_t& waxing, double longitude,
                                 double latitude, const cvnGPSTime_t& date, int detail, double time);

    // Fills the four rise and set values for the date and writes the moon phase at the time.
    // When the sunset comes before the sunrise, both are those of the next day (east of
    // Greenwich) or of the day before (west).
    void DayEvents(double longitude, double latitude, const cvnGPSTime_t& date, double time, int16_t& moonPhase);

    // Fills the moonrise and moonset, then the start and end of the two major and the two minor
    // periods. The hour offset is hourBase + round(seconds / 3600) and the day shift
    // seconds / 3600: 3600 and -1 give UT day fractions.
    void SolunarPeriods(double longitude, double latitude, const cvnGPSTime_t& date, double periods[8],
                        double seconds, int hourBase);

    // 5.30 (five hours thirty minutes) gives 5.5.
    static double HoursMinutesToHours(double hoursMinutes);
    // fraction + hours / 24, brought back into 0..1 by one step at most.
    static double AddHoursWrapped(double fraction, int hours);
    // Into 0 <= fraction < 1.
    static double WrapDayFraction(double fraction);
    // The altitude (degrees) raised by the refraction; below -0.8333 unchanged.
    static double ApplyRefraction(double altitude);

    // The last computed day: UT day fractions.
    double sunrise = 0.0;
    double sunset = 0.0;
    double moonrise = 0.0;
    double moonset = 0.0;
};

// True while the sun is up at the place (degrees) and UT time; the minutes to the next sunrise
// and sunset go to the outputs that are not null. Above the polar circles, on a day without a
// sunrise or sunset, the half of the year decides and both outputs are 1440. When the day's
// sunset precedes its sunrise, time is moved by one day (forward east of Greenwich).
bool IsSunUp(double longitude, double latitude, cvnGPSTime_t& time, double* minutesToSunrise,
             double* minutesToSunset);

// Metres between two positions (radians) on the sphere of one nautical mile per minute of
// arc, with the sines and cosines of whole degrees: flat within ten degrees, spherical beyond.
float SphereDistance(double lat1, double lon1, double lat2, double lon2);
