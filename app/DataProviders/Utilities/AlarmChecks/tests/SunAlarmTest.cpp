// The sun alarm on one update a second: the events come at PyEphem's sunrise and sunset (stored
// by make_sun_alarm_reference.py), a jump of the place or the clock makes it compute again, and
// without a GPS time it reads the system clock unless that was never set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>

#include "CSunAlarm.h"
#include "CSunMoonCalculator.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnPVTData.h"

namespace {

struct SunEventReference {
    double longitude, latitude;
    int kind;
    int week;
    double secondsOfWeek;
};

#include "data/SunAlarmReference.inc"

constexpr int64_t kWeek = 604800;

cvnPVTData_t At(double longitude, double latitude, int64_t gpsSeconds)
{
    cvnPVTData_t p;
    p.fixType = 0;
    p.speed = 1.0f;
    p.position.longitude = longitude;
    p.position.latitude = latitude;
    p.position.status = cvnPositionData_t::kStatusValid;
    p.time.gpsWeek = static_cast<uint16_t>(gpsSeconds / kWeek);
    p.time.secondsOfWeek = static_cast<double>(gpsSeconds % kWeek);
    return p;
}

struct Fired {
    int64_t at;
    int kind;
};

// Updates once a second over [from, to); the first event, if any.
std::optional<Fired> Play(CSunAlarm& alarm, double longitude, double latitude, int64_t from, int64_t to)
{
    for (int64_t t = from; t < to; ++t) {
        cvnSunAlarm_t event;
        if (alarm.Check(At(longitude, latitude, t), event)) {
            return Fired{t, event.kind};
        }
    }
    return std::nullopt;
}

TEST(SunAlarm, SunriseAndSunsetComeAtTheReferenceTimes)
{
    for (const SunEventReference& r : kSunEvents) {
        const int64_t event = static_cast<int64_t>(r.week) * kWeek + static_cast<int64_t>(r.secondsOfWeek);
        CSunAlarm alarm;
        // Within two minutes of the reference (ours differs by up to a minute and a half at
        // 59 degrees), on the whole minute after our own time of it.
        const std::optional<Fired> fired = Play(alarm, r.longitude, r.latitude, event - 5000, event + 600);
        ASSERT_TRUE(fired.has_value()) << r.longitude << " " << r.latitude << " kind " << r.kind;
        EXPECT_EQ(fired->kind, r.kind) << r.longitude << " " << r.latitude;
        EXPECT_GE(fired->at, event - 120) << r.longitude << " " << r.latitude << " kind " << r.kind;
        EXPECT_LE(fired->at, event + 180) << r.longitude << " " << r.latitude << " kind " << r.kind;
        // The next update computes again: the sun is up after a sunrise, down after a sunset.
        cvnSunAlarm_t none;
        EXPECT_FALSE(alarm.Check(At(r.longitude, r.latitude, fired->at + 1), none));
        uint8_t state = 0xFF;
        ASSERT_TRUE(alarm.GetDayNight(state));
        EXPECT_EQ(state, r.kind == SunAlarms::kSunrise ? SunAlarms::kDay : 0);
    }
}

TEST(SunAlarm, ASwitchedOffEventPassesSilently)
{
    const SunEventReference& r = kSunEvents[1];
    ASSERT_EQ(r.kind, SunAlarms::kSunset);
    const int64_t event = static_cast<int64_t>(r.week) * kWeek + static_cast<int64_t>(r.secondsOfWeek);
    CSunAlarm alarm;
    alarm.Enable(SunAlarms::kSunset, false);
    EXPECT_FALSE(Play(alarm, r.longitude, r.latitude, event - 600, event + 600).has_value());
    alarm.Enable(SunAlarms::kSunset, true);
    EXPECT_TRUE(Play(alarm, r.longitude, r.latitude, event - 600, event + 600).has_value());
}

TEST(SunAlarm, AJumpOfMoreThanADegreeOrThirtySecondsComputesAgain)
{
    const SunEventReference& r = kSunEvents[1];
    const int64_t event = static_cast<int64_t>(r.week) * kWeek + static_cast<int64_t>(r.secondsOfWeek);
    // 1.5 degrees east the sun set six minutes earlier: computed there, no sunset is ahead.
    {
        CSunAlarm alarm;
        EXPECT_FALSE(Play(alarm, r.longitude, r.latitude, event - 300, event - 290).has_value());
        EXPECT_FALSE(Play(alarm, r.longitude + 1.5, r.latitude, event - 290, event + 600).has_value());
    }
    // 0.9 degrees keeps the time counted at the first place.
    {
        CSunAlarm alarm;
        EXPECT_FALSE(Play(alarm, r.longitude, r.latitude, event - 300, event - 290).has_value());
        const std::optional<Fired> fired = Play(alarm, r.longitude + 0.9, r.latitude, event - 290, event + 600);
        ASSERT_TRUE(fired.has_value());
        EXPECT_GE(fired->at, event - 60);
    }
    // The clock jumps past the sunset: computed again, the next event is the sunrise.
    {
        CSunAlarm alarm;
        cvnSunAlarm_t fired;
        EXPECT_FALSE(Play(alarm, r.longitude, r.latitude, event - 300, event - 290).has_value());
        EXPECT_FALSE(alarm.Check(At(r.longitude, r.latitude, event + 7200), fired));
    }
    // Updates 30 s apart count on; 31 s apart each computes again, so the counted time never
    // reaches the event.
    for (const int64_t step : {30, 31}) {
        CSunAlarm alarm;
        EXPECT_FALSE(Play(alarm, r.longitude, r.latitude, event - 300, event - 200).has_value());
        cvnSunAlarm_t fired;
        bool any = false;
        for (int64_t t = event - 200 + step; t < event + 600 && !any; t += step) {
            any = alarm.Check(At(r.longitude, r.latitude, t), fired);
        }
        EXPECT_EQ(any, step == 30) << "updates " << step << " s apart";
    }
}

cvnHost::SystemTime g_clock;

cvnHost::SystemTime Clock() { return g_clock; }

// Restores the host's clock however the test leaves.
struct ClockSource {
    ClockSource() { cvnHost::SetSystemTimeSource(&Clock); }
    ~ClockSource() { cvnHost::SetSystemTimeSource(nullptr); }
};

TEST(SunAlarm, WithoutGpsTimeTheSystemClockUnlessItWasNeverSet)
{
    ClockSource source;
    cvnPVTData_t p;
    p.fixType = cvnPVTData_t::kNoFix;
    p.position.longitude = 8.5;
    p.position.latitude = 47.4;
    CSunAlarm alarm;
    cvnSunAlarm_t event;
    uint8_t state = 0;
    // The clock's first months after a reset: no time to go by, day or night unknown.
    for (int second = 0; second < 3600; ++second) {
        g_clock = cvnHost::SystemTime{2010, 5, 0, 31, 19, static_cast<uint16_t>(second / 60),
                                      static_cast<uint16_t>(second % 60), 0};
        ASSERT_FALSE(alarm.Check(p, event)) << second;
    }
    EXPECT_FALSE(alarm.GetDayNight(state));

    // A set clock: the sunset of the place that evening.
    cvnGPSTime_t start;
    start.year = 2026;
    start.month = 6;
    start.day = 21;
    start.hour = 19;
    double toSunset = 0.0;
    ASSERT_TRUE(IsSunUp(8.5, 47.4, start, nullptr, &toSunset));
    std::optional<int> fired;
    for (int second = 0; second < 3600 && !fired; ++second) {
        g_clock = cvnHost::SystemTime{2026, 6, 0, 21, 19, static_cast<uint16_t>(second / 60),
                                      static_cast<uint16_t>(second % 60), 0};
        if (alarm.Check(p, event)) {
            fired = second;
            EXPECT_EQ(event.kind, SunAlarms::kSunset);
        }
    }
    ASSERT_TRUE(fired.has_value());
    EXPECT_GE(*fired, toSunset * 60.0);
    EXPECT_LE(*fired, toSunset * 60.0 + 60.0);
    ASSERT_TRUE(alarm.GetDayNight(state));
    EXPECT_EQ(state, SunAlarms::kDay);
}

}  // namespace
