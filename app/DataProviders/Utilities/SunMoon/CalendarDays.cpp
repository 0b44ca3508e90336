#include "CalendarDays.h"

#include "cvnGpsTime.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kTicksPerSecond = 10000000;  // 100-ns units
constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kSecondsPerDay = 86400;
constexpr double kMaxDays = 36525.0;

struct Civil {
    int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
    int64_t dayCount = 0;  // days since 1970-01-01
};

bool Addable(double days)
{
    return std::isfinite(days) && std::fabs(days) <= kMaxDays;
}

// The time moved by the days, through the 100-ns count.
Civil Moved(const Civil& from, double days)
{
    const int64_t dayCount = cvnDaysFromCivil(from.year, from.month, from.day);
    int64_t ticks =
        ((dayCount * kSecondsPerDay + from.hour * 3600 + from.minute * 60 + from.second) * 1000 + from.milliseconds) *
        kTicksPerMillisecond;
    ticks += static_cast<int64_t>(std::trunc(days * static_cast<double>(kSecondsPerDay))) * kTicksPerSecond;
    int64_t milliseconds = ticks / kTicksPerMillisecond;
    int64_t seconds = milliseconds / 1000;
    milliseconds %= 1000;
    if (milliseconds < 0) {
        milliseconds += 1000;
        --seconds;
    }
    Civil to;
    to.dayCount = seconds / kSecondsPerDay;
    int64_t secondOfDay = seconds % kSecondsPerDay;
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --to.dayCount;
    }
    cvnCivilFromDays(to.dayCount, to.year, to.month, to.day);
    to.hour = secondOfDay / 3600;
    to.minute = secondOfDay / 60 % 60;
    to.second = secondOfDay % 60;
    to.milliseconds = milliseconds;
    return to;
}

}  // namespace

void AddDaysToSystemTime(cvnHost::SystemTime& time, double days)
{
    if (!Addable(days))
        return;
    const Civil to =
        Moved({time.year, time.month, time.day, time.hour, time.minute, time.second, time.milliseconds}, days);
    time.year = static_cast<uint16_t>(to.year);
    time.month = static_cast<uint16_t>(to.month);
    time.day = static_cast<uint16_t>(to.day);
    time.dayOfWeek = static_cast<uint16_t>(((to.dayCount % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
    time.hour = static_cast<uint16_t>(to.hour);
    time.minute = static_cast<uint16_t>(to.minute);
    time.second = static_cast<uint16_t>(to.second);
    time.milliseconds = static_cast<uint16_t>(to.milliseconds);
}

void AddDaysToGpsTime(cvnGPSTime_t& time, double days)
{
    if (!Addable(days))
        return;
    const Civil to = Moved({time.year, time.month, time.day, time.hour, time.minute, time.second, 0}, days);
    time.year = static_cast<int16_t>(to.year);
    time.month = static_cast<uint8_t>(to.month);
    time.day = static_cast<uint8_t>(to.day);
    time.hour = static_cast<uint8_t>(to.hour);
    time.minute = static_cast<uint8_t>(to.minute);
    time.second = static_cast<uint8_t>(to.second);
}
