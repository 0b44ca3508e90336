#include "CSunMoonCalculator.h"

#include "CTrackPointFilter.h"
#include "CalendarDays.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
// Obliquity of the ecliptic (23.4 degrees).
constexpr double kCosObliquity = 0.91775;
constexpr double kSinObliquity = 0.39715;
// Sine of the event altitude per body: -0.833 degrees (the sun's upper limb with refraction),
// -6 and -12 degrees (civil and nautical twilight), +0.133 degrees (the moon's centre seen
// from the Earth's centre: its limb with refraction lifted by the parallax).
constexpr double kEventAltitudeSine[4] = {-0.01454, -0.10453, -0.20791, 0.00233};
// Half a turn and more: the body never crosses the event altitude that day.
constexpr double kNoCrossing = 1.5;
constexpr double kMoonParallaxDegrees = 0.95;
constexpr double kRefractionFloorDegrees = -0.8333;
constexpr double kMetresPerRadian = 6366707.02;  // one minute of arc is 1852 m
constexpr double kTenDegrees = 0.174532925;      // radians
constexpr double kPolarLatitude = 66.56083;      // degrees
constexpr double kMinutesPerDay = 1440.0;
constexpr double kMajorOffset = 0.229;         // days after the moonrise
constexpr double kMinorOffset = -0.020833;     // days after the moonrise
constexpr double kPeriodSpacing = 0.5138888;   // days between the two periods of a kind
constexpr double kPeriodLength = 0.083333;     // two hours

double Reduce360(double degrees)
{
    degrees -= 360.0 * std::trunc(degrees / 360.0);
    if (degrees < 0.0)
        degrees += 360.0;
    return degrees;
}

double ClampUnit(double x)
{
    return x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x);
}

// atan(y / x) in degrees, plus 180 when x is negative.
double QuadrantAngle(double y, double x)
{
    double angle = x != 0.0 ? std::atan(y / x) * kRadToDeg : (y < 0.0 ? -90.0 : 90.0);
    if (x < 0.0)
        angle += 180.0;
    return angle;
}

// Half away from zero; a value that is not a number (from a position that is not) gives 0.
int16_t WholeDegrees(double degrees)
{
    if (!std::isfinite(degrees) || std::fabs(degrees) > 32767.0)
        return 0;
    return static_cast<int16_t>(std::round(degrees));
}

// Days from 2000-01-01 12:00 UT to 00:00 UT of the date.
double DayZero(const cvnGPSTime_t& date)
{
    const int64_t y = date.year;
    const int64_t m = date.month;
    const int64_t n = 367 * y - 7 * (y + (m + 9) / 12) / 4 + 275 * m / 9 + date.day;
    return static_cast<double>(n - 730531) - 0.5;
}

struct SunPlace {
    double alpha = 0.0;     // right ascension, degrees
    double delta = 0.0;     // declination, radians
    double sinDelta = 0.0;
    double sidereal = 0.0;  // L - 180, degrees
    double g = 0.0;         // mean anomaly, radians
    double lambda = 0.0;    // ecliptic longitude, radians
};

SunPlace SunPosition(double d)
{
    SunPlace sun;
    const double l = Reduce360(280.46 + 0.98565 * d);
    sun.g = (357.5 + 0.9856 * d) * kDegToRad;
    sun.lambda = (l + 1.91 * std::sin(sun.g)) * kDegToRad;
    sun.alpha = std::atan(kCosObliquity * std::tan(sun.lambda)) * kRadToDeg;
    if (std::cos(sun.lambda) < 0.0)
        sun.alpha += 180.0;
    sun.sinDelta = kSinObliquity * std::sin(sun.lambda);
    sun.delta = std::asin(sun.sinDelta);
    sun.sidereal = l - 180.0;
    return sun;
}

struct MoonPlace {
    double alpha = 0.0;   // degrees
    double delta = 0.0;   // radians
    double sinDelta = 0.0;
    double lambda = 0.0;  // radians
    double cosBeta = 0.0;
};

MoonPlace MoonPosition(double d, double g)
{
    const double l = Reduce360(218.32 + 13.1764 * d);
    const double m = (134.96 + 13.06499 * d) * kDegToRad;
    const double f = (93.27 + 13.22935 * d) * kDegToRad;
    const double e = (235.7 + 24.3815 * d) * kDegToRad;  // twice the elongation
    const double lambdaDegrees = l + std::sin(m) * (6.29 - 1.27 * std::cos(e) + 0.43 * std::cos(m)) +
                                 std::sin(e) * (0.66 + 1.27 * std::cos(m)) - 0.19 * std::sin(g) -
                                 0.23 * std::sin(f) * std::cos(f);
    const double betaDegrees = (0.17 * std::sin(e) + 0.56 * std::sin(m)) * std::cos(f) +
                               (5.13 - 0.17 * std::cos(e)) * std::sin(f);
    MoonPlace moon;
    moon.lambda = lambdaDegrees * kDegToRad;
    const double beta = betaDegrees * kDegToRad;
    moon.cosBeta = std::cos(beta);
    const double x = std::cos(moon.lambda) * moon.cosBeta;
    const double y = kCosObliquity * moon.cosBeta * std::sin(moon.lambda) - kSinObliquity * std::sin(beta);
    const double z = kCosObliquity * std::sin(beta) + kSinObliquity * moon.cosBeta * std::sin(moon.lambda);
    moon.alpha = QuadrantAngle(y, x);
    moon.sinDelta = z;
    moon.delta = std::asin(ClampUnit(z));
    return moon;
}

struct HourAngleResult {
    double hourAngle = 0.0;  // divided by the divisor
    double delta = 0.0;
    double sinDelta = 0.0;
};

// The body's hour angle at d (t the day fraction of d) west of the longitude (degrees).
HourAngleResult HourAngle(double d, double t, int body, double longitude, double divisor)
{
    if (std::fabs(t) >= 1.0)
        t += t > 0.0 ? -1.0 : 1.0;
    const SunPlace sun = SunPosition(d);
    double alpha = sun.alpha;
    HourAngleResult result{0.0, sun.delta, sun.sinDelta};
    if (body == CSunMoonCalculator::kMoon) {
        const MoonPlace moon = MoonPosition(d, sun.g);
        alpha = moon.alpha;
        result.delta = moon.delta;
        result.sinDelta = moon.sinDelta;
    }
    double theta = 360.0 * t + longitude + sun.sidereal;
    theta -= 360.0 * std::trunc(theta / 360.0);
    double h = theta - alpha;
    if (std::fabs(h) > 180.0)
        h -= std::copysign(360.0, h);
    result.hourAngle = h / divisor;
    return result;
}

// Half the time (a fraction of a turn) the body spends above its event altitude.
double HorizonHourAngle(int body, double sinPhi, double cosPhi, double delta)
{
    const double denominator = cosPhi * std::cos(delta);
    if (denominator == 0.0)
        return kNoCrossing;
    const double c = (kEventAltitudeSine[body] - sinPhi * std::sin(delta)) / denominator;
    if (std::fabs(c) > 1.0)
        return kNoCrossing;
    return std::acos(c) * kRadToDeg / 360.0;
}

// Repeats step on t by the pass schedule: a range check after the first pass (sun) or the
// second (moon), a sign check after the next two, then one pass more at most. The sun and the
// twilights count each pass twice, the moon, which moves fast, once.
template <typename Step>
double Iterate(double t, int body, bool strictSign, Step step)
{
    const bool sunLike = body != CSunMoonCalculator::kMoon;
    int counter = 0;
    for (;;) {
        if (sunLike)
            ++counter;
        t = step(t);
        if (counter == 0 || counter == 2 || counter == 4) {
            ++counter;
            continue;
        }
        if (counter == 1 && t >= 0.0 && t < 1.0)
            return t;
        if (counter == 3 && (strictSign ? t > 0.0 : t >= 0.0))
            return t;
        if (counter != 1 && counter != 3)
            return t;
        t += t < 0.0 ? 1.0 : -1.0;
        ++counter;
    }
}

// Azimuth (whole degrees) of a body at hour angle h (degrees); h becomes its altitude.
double HorizontalCoordinates(double delta, double& h, double sinDelta, double cosPhi, double sinPhi)
{
    const double hr = h * kDegToRad;
    const double cosDelta = std::cos(delta);
    double azimuth = QuadrantAngle(-std::sin(hr) * cosDelta, cosPhi * sinDelta - sinPhi * cosDelta * std::cos(hr));
    if (azimuth < 0.0)
        azimuth += 360.0;
    h = std::asin(ClampUnit(cosPhi * std::cos(hr) * cosDelta + sinDelta * sinPhi)) * kRadToDeg;
    return std::round(azimuth);
}

bool InNorthernSummerHalf(int month, int day)
{
    return (month >= 4 && month <= 8) || (month == 3 && day >= 22) || (month == 9 && day <= 20);
}

}  // namespace

void CSunMoonCalculator::RiseSet(double& rise, double& set, double longitude, double latitude,
                                 const cvnGPSTime_t& date, int body)
{
    if (body < kSunRiseSet || body > kMoon)
        body = kSunRiseSet;
    const double lon = longitude * kRadToDeg;
    const double sinPhi = std::sin(latitude);
    const double cosPhi = std::cos(latitude);
    const double d0 = DayZero(date);

    HourAngleResult last;
    const double transit = Iterate(0.5 - lon / 360.0, body, false, [&](double t) {
        last = HourAngle(d0 + t, t, body, lon, 360.0);
        return t - last.hourAngle;
    });
    const double h0 = HorizonHourAngle(body, sinPhi, cosPhi, last.delta);
    double events[2] = {transit - h0, transit + h0};
    for (int i = 0; i < 2; ++i) {
        const double k = i == 0 ? -1.0 : 1.0;
        events[i] = Iterate(events[i], body, true, [&](double te) {
            const HourAngleResult at = HourAngle(d0 + te, te, body, lon, 360.0);
            return te + k * HorizonHourAngle(body, sinPhi, cosPhi, at.delta) - at.hourAngle;
        });
    }
    rise = events[0];
    set = events[1];
}

void CSunMoonCalculator::AzimuthElevation(SunMoonAzEl& out, int16_t& moonPhase, uint8_t& waxing, double longitude,
                                          double latitude, const cvnGPSTime_t& date, int detail, double time)
{
    const double t = HoursMinutesToHours(time * 0.01) / 24.0;
    const double d = DayZero(date) + t;
    const double sinPhi = std::sin(latitude);
    const double cosPhi = std::cos(latitude);
    const SunPlace sun = SunPosition(d);
    const double theta = 360.0 * t + sun.sidereal + longitude * kRadToDeg;
    const bool elevations = detail == kAllWithRefraction || detail == kSunOnly;

    double sunAltitude = theta - sun.alpha;
    out.sunAz = WholeDegrees(HorizontalCoordinates(sun.delta, sunAltitude, sun.sinDelta, cosPhi, sinPhi));
    if (detail == kAllWithRefraction)
        sunAltitude = ApplyRefraction(sunAltitude);
    if (elevations)
        out.sunEl = WholeDegrees(sunAltitude);
    if (detail == kSunOnly)
        return;

    const MoonPlace moon = MoonPosition(d, sun.g);
    double moonAltitude = theta - moon.alpha;
    out.moonAz = WholeDegrees(HorizontalCoordinates(moon.delta, moonAltitude, moon.sinDelta, cosPhi, sinPhi));
    moonAltitude -= kMoonParallaxDegrees * std::cos(moonAltitude * kDegToRad);
    if (detail != kAllWithRefraction)
        return;
    out.moonEl = WholeDegrees(ApplyRefraction(moonAltitude));

    const double w = moon.lambda - sun.lambda;
    const double illuminated = 90.0 * (1.0 - std::cos(w) * moon.cosBeta) + 0.5;
    int phase = std::isfinite(illuminated) ? static_cast<int>(std::trunc(illuminated)) : 0;
    if (Reduce360(w * kRadToDeg) < 180.0) {
        waxing = 1;
    } else {
        waxing = 0;
        // A waning moon at 0 is the new moon, not 360.
        phase = phase == 0 ? 0 : 360 - phase;
    }
    moonPhase = static_cast<int16_t>(phase);
}

void CSunMoonCalculator::DayEvents(double longitude, double latitude, const cvnGPSTime_t& date, double time,
                                   int16_t& moonPhase)
{
    RiseSet(moonrise, moonset, longitude, latitude, date, kMoon);
    RiseSet(sunrise, sunset, longitude, latitude, date, kSunRiseSet);
    if (sunset < sunrise) {
        cvnGPSTime_t day = date;
        AddDaysToGpsTime(day, longitude > 0.0 ? 1.0 : -1.0);
        RiseSet(sunrise, sunset, longitude, latitude, day, kSunRiseSet);
    }
    SunMoonAzEl positions;
    uint8_t waxing = 0;
    AzimuthElevation(positions, moonPhase, waxing, longitude, latitude, date, kAllWithRefraction, time);
}

void CSunMoonCalculator::SolunarPeriods(double longitude, double latitude, const cvnGPSTime_t& date,
                                        double periods[8], double seconds, int hourBase)
{
    RiseSet(moonrise, moonset, longitude, latitude, date, kMoon);
    const double hourShift = std::trunc(seconds / 3600.0 + 0.5);
    const int h = hourBase + (std::fabs(hourShift) < 1e6 ? static_cast<int>(hourShift) : 0);
    const double v = seconds / 3600.0;
    // The two periods of a kind, the earlier first: m and the one half a day (and a bit) away.
    const auto pair = [&](double m, double* out) {
        const double q = AddHoursWrapped(m + v, h);
        double first = m;
        double second = WrapDayFraction(m + kPeriodSpacing);
        if (!(q < 0.5 || (q > 1.0 && q < 1.5))) {
            first = WrapDayFraction(m - kPeriodSpacing);
            second = m;
        }
        out[0] = first;
        out[1] = WrapDayFraction(first + kPeriodLength);
        out[2] = second;
        out[3] = WrapDayFraction(second + kPeriodLength);
    };
    pair(WrapDayFraction(moonrise + kMajorOffset), periods);
    pair(WrapDayFraction(moonrise + kMinorOffset), periods + 4);
    for (int i = 0; i < 8; ++i)
        periods[i] = AddHoursWrapped(periods[i], h);
}

double CSunMoonCalculator::HoursMinutesToHours(double hoursMinutes)
{
    const double whole = std::trunc(hoursMinutes);
    return whole + (hoursMinutes - whole) * 10.0 / 6.0;
}

double CSunMoonCalculator::AddHoursWrapped(double fraction, int hours)
{
    double y = hours / 24.0 + fraction;
    if (y < 0.0)
        y += 1.0;
    else if (y >= 1.0)
        y -= 1.0;
    return y;
}

double CSunMoonCalculator::WrapDayFraction(double fraction)
{
    // No endless loop on a value that is not a number or is far away (a day count).
    if (!std::isfinite(fraction))
        return fraction;
    if (std::fabs(fraction) > 1e6)
        fraction -= std::floor(fraction);
    while (fraction >= 1.0)
        fraction -= 1.0;
    while (fraction < 0.0)
        fraction += 1.0;
    return fraction;
}

double CSunMoonCalculator::ApplyRefraction(double altitude)
{
    if (altitude < kRefractionFloorDegrees)
        return altitude;
    return altitude + (1.0 / 60.0) / std::tan((altitude + 8.6 / (altitude + 4.42)) * kDegToRad);
}

bool IsSunUp(double longitude, double latitude, cvnGPSTime_t& time, double* minutesToSunrise,
             double* minutesToSunset)
{
    const double lon = longitude * kDegToRad;
    const double lat = latitude * kDegToRad;
    double rise = 0.0;
    double set = 0.0;
    CSunMoonCalculator::RiseSet(rise, set, lon, lat, time, CSunMoonCalculator::kSunRiseSet);
    if (std::fabs(latitude) > kPolarLatitude && (rise < 0.0 || rise > 1.0 || set < 0.0 || set > 1.0)) {
        // Midnight sun or polar night: the half of the year decides.
        const bool up = InNorthernSummerHalf(time.month, time.day) == (latitude > 0.0);
        if (minutesToSunrise != nullptr)
            *minutesToSunrise = kMinutesPerDay;
        if (minutesToSunset != nullptr)
            *minutesToSunset = kMinutesPerDay;
        return up;
    }
    double now = ((time.second / 60.0 + time.minute) / 60.0 + time.hour) / 24.0;
    if (set < rise) {
        AddDaysToGpsTime(time, lon > 0.0 ? 1.0 : -1.0);
        CSunMoonCalculator::RiseSet(rise, set, lon, lat, time, CSunMoonCalculator::kSunRiseSet);
        if (now < set)
            now += 1.0;
        set += 1.0;
    }
    const bool up = rise < now && now < set;
    double toSet = set - now;
    if (toSet < 0.0)
        toSet += 1.0;
    double toRise = rise - now;
    if (toRise < 0.0)
        toRise += 1.0;
    if (minutesToSunrise != nullptr)
        *minutesToSunrise = toRise * kMinutesPerDay;
    if (minutesToSunset != nullptr)
        *minutesToSunset = toSet * kMinutesPerDay;
    return up;
}

float SphereDistance(double lat1, double lon1, double lat2, double lon2)
{
    const double dlat = lat2 - lat1;
    double dlon = lon2 - lon1;
    // Across the 180th meridian the short way round: the whole-degree cosine of a difference near
    // 360 degrees would make a step of a few kilometres nothing or a whole degree.
    if (std::fabs(dlon) > M_PI)
        dlon -= std::copysign(2.0 * M_PI, dlon);
    double sin1 = 0.0, cos1 = 0.0;
    SinCosWholeDegree(lat1, &sin1, &cos1);
    if (std::fabs(dlat) < kTenDegrees && std::fabs(dlon) < kTenDegrees)
        return static_cast<float>(std::sqrt(dlat * dlat + (cos1 * dlon) * (cos1 * dlon)) * kMetresPerRadian);
    double sin2 = 0.0, cos2 = 0.0, cosDlon = 0.0;
    SinCosWholeDegree(lat2, &sin2, &cos2);
    SinCosWholeDegree(std::fabs(dlon), nullptr, &cosDlon);
    return static_cast<float>(std::acos(ClampUnit(sin1 * sin2 + cos1 * cos2 * cosDlon)) * kMetresPerRadian);
}
