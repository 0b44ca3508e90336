#include "CSunAlarm.h"

#include <chrono>
#include <cmath>

#include "CSunMoonCalculator.h"
#include "cvnGpsWeek.h"
#include "cvnHostDevice.h"
#include "cvnPVTData.h"

namespace {

CSunAlarm* g_alarm = nullptr;

constexpr double kSecondsPerWeek = 604800.0;

// The calendar time of a GPS week and second (no leap seconds, as the weeks are counted).
cvnGPSTime_t TimeOfWeek(int32_t week, double secondsOfWeek)
{
    using namespace std::chrono;
    const auto whole = static_cast<int64_t>(std::floor(secondsOfWeek));
    const int64_t total = static_cast<int64_t>(week) * 604800 + whole;
    const sys_seconds at = sys_days(year{1980} / January / 6) + seconds(total);
    const sys_days day = floor<days>(at);
    const year_month_day date(day);
    const hh_mm_ss<seconds> clock(at - day);
    cvnGPSTime_t time;
    time.year = static_cast<int16_t>(static_cast<int>(date.year()));
    time.month = static_cast<uint8_t>(static_cast<unsigned>(date.month()));
    time.day = static_cast<uint8_t>(static_cast<unsigned>(date.day()));
    time.hour = static_cast<uint8_t>(clock.hours().count());
    time.minute = static_cast<uint8_t>(clock.minutes().count());
    time.second = static_cast<uint8_t>(clock.seconds().count());
    time.gpsWeek = static_cast<uint16_t>(week);
    time.secondsOfWeek = secondsOfWeek;
    return time;
}

}  // namespace

void CSunAlarm::Reset(const cvnPVTData_t&) { m_armed = false; }

void CSunAlarm::Enable(int kind, bool on)
{
    if (on) {
        m_enabled |= kind;
    } else {
        m_enabled &= ~kind;
    }
    m_armed = false;
}

bool CSunAlarm::GetDayNight(uint8_t& state)
{
    if (!m_computed) {
        return false;
    }
    state = m_sunUp ? kDay : 0;
    return true;
}

void CSunAlarm::Compute(double longitude, double latitude, const cvnGPSTime_t& time)
{
    cvnGPSTime_t at = time;
    double toSunrise = 0.0;
    double toSunset = 0.0;
    m_sunUp = IsSunUp(longitude, latitude, at, &toSunrise, &toSunset);
    m_computed = true;
    const double minutes = std::floor((m_sunUp ? toSunset : toSunrise) + 1.0);
    // IsSunUp gives at most a day; anything else (a place without a number) waits a day.
    const double bounded = minutes >= 0.0 && minutes <= 2.0 * 1440.0 ? minutes : 1440.0;
    m_secondsToEvent = static_cast<uint32_t>(bounded) * 60u;
    const int64_t seconds = m_secondsToEvent;
    const int64_t before = static_cast<int64_t>(m_minutesBefore) * 60;
    const int64_t after = static_cast<int64_t>(m_minutesAfter) * 60;
    m_beforeMoment = m_minutesBefore != 0 && before <= seconds ? seconds - before : -1;
    m_afterMoment = m_minutesAfter != 0 ? seconds + after : -1;
    m_armed = true;
    m_accumulated = 0.0;
}

bool CSunAlarm::Check(const cvnPVTData_t& position, cvnSunAlarm_t& event)
{
    int32_t week = 0;
    double now = 0.0;
    cvnGPSTime_t time;
    if (position.position.status != 0 && position.time.gpsWeek != 0) {
        week = position.time.gpsWeek;
        now = position.time.secondsOfWeek;
        if (!(now >= 0.0 && now < kSecondsPerWeek)) {
            return false;
        }
        time = TimeOfWeek(week, now);
    } else {
        const cvnHost::SystemTime utc = cvnHost::GetSystemTime();
        // A clock that was never set starts in 2010 (or before the GPS weeks): no time to go by.
        if (utc.year < 1980 || (utc.year == 2010 && utc.month < 6) || utc.month < 1 || utc.month > 12) {
            return false;
        }
        int16_t gpsWeek = 0;
        uint32_t secondsOfWeek = 0;
        cvnDateToGpsWeek(utc.year, utc.month, utc.day, utc.hour, static_cast<uint8_t>(utc.minute),
                         static_cast<uint8_t>(utc.second), &gpsWeek, &secondsOfWeek);
        week = gpsWeek;
        now = secondsOfWeek + utc.milliseconds / 1000.0;
        time = TimeOfWeek(week, now);
    }
    const double latitude = position.position.latitude;
    const double longitude = position.position.longitude;
    if (m_armed) {
        const double passed = now - m_lastTime;
        // A clock going back counts as a jump too, or the time counted so far would shrink.
        if (week != m_lastWeek || passed > kMaxPauseSeconds || passed < 0.0 ||
            std::fabs(latitude - m_lastLatitude) > kMaxMoveDegrees ||
            std::fabs(longitude - m_lastLongitude) > kMaxMoveDegrees || m_accumulated > kMaxAccumulatedSeconds) {
            m_armed = false;
        }
    }
    if (m_armed) {
        m_accumulated += now - m_lastTime;
    } else {
        Compute(longitude, latitude, time);
    }
    m_lastWeek = week;
    m_lastTime = now;
    m_lastLatitude = latitude;
    m_lastLongitude = longitude;
    if (m_accumulated < static_cast<double>(m_secondsToEvent)) {
        return false;
    }
    m_armed = false;
    int kind = 0;
    if (m_sunUp && (m_enabled & kSunset) != 0) {
        kind = kSunset;
    } else if (!m_sunUp && (m_enabled & kSunrise) != 0) {
        kind = kSunrise;
    }
    if (kind == 0) {
        return false;
    }
    event.kind = kind;
    event.minutes = 0;
    return true;
}

void CreateSunAlarm()
{
    if (g_alarm == nullptr) {
        g_alarm = new CSunAlarm;
        SetSunAlarms(g_alarm);
    }
}

void DestroySunAlarm()
{
    if (g_alarm == nullptr) {
        return;
    }
    if (GetSunAlarms() == g_alarm) {
        SetSunAlarms(nullptr);
    }
    delete g_alarm;
    g_alarm = nullptr;
}
