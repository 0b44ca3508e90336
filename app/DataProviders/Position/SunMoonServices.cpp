#include "SunMoonServices.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kTicksPerSecond = 10000000;  // 100-ns units
constexpr int64_t kSecondsPerDay = 86400;
constexpr double kMaxDays = 36525.0;

class NoCalculator final : public ISunMoonCalculator {
public:
    SunMoonDayTimes DayEvents(double, double, const cvnGPSTime_t&, double) override { return {}; }
    void AzimuthElevation(cvnSunMoonAzEl_t& out, double, double, const cvnGPSTime_t&, int, double) override
    {
        out = cvnSunMoonAzEl_t{0, 0, 0, 0};
    }
    void SolunarPeriods(double, double, const cvnGPSTime_t&, double periods[8], double, int) override
    {
        for (int i = 0; i < 8; ++i)
            periods[i] = 0.0;
    }
};

class DefaultServices final : public ISunMoonServices {
public:
    std::unique_ptr<ISunMoonCalculator> CreateCalculator() override { return std::make_unique<NoCalculator>(); }
    cvnHost::SystemTime CurrentUtcTime() override { return cvnHost::GetSystemTime(); }
};

ISunMoonServices* g_services = nullptr;

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

}  // namespace

void SetSunMoonServices(ISunMoonServices* services)
{
    g_services = services;
}

ISunMoonServices& GetSunMoonServices()
{
    static DefaultServices defaults;
    return g_services != nullptr ? *g_services : defaults;
}

void AddDaysToSystemTime(cvnHost::SystemTime& time, double days)
{
    if (!std::isfinite(days) || std::fabs(days) > kMaxDays)
        return;
    const int64_t dayCount = DaysFromCivil(time.year, time.month, time.day);
    int64_t ticks = ((dayCount * kSecondsPerDay + time.hour * 3600 + time.minute * 60 + time.second) * 1000 +
                     time.milliseconds) *
                    (kTicksPerSecond / 1000);
    ticks += static_cast<int64_t>(std::trunc(days * static_cast<double>(kSecondsPerDay))) * kTicksPerSecond;
    int64_t milliseconds = ticks / (kTicksPerSecond / 1000);
    int64_t seconds = milliseconds / 1000;
    milliseconds %= 1000;
    if (milliseconds < 0) {
        milliseconds += 1000;
        --seconds;
    }
    int64_t day = seconds / kSecondsPerDay;
    int64_t secondOfDay = seconds % kSecondsPerDay;
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --day;
    }
    int64_t y = 0, m = 0, d = 0;
    CivilFromDays(day, y, m, d);
    time.year = static_cast<uint16_t>(y);
    time.month = static_cast<uint16_t>(m);
    time.day = static_cast<uint16_t>(d);
    time.dayOfWeek = static_cast<uint16_t>(((day % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
    time.hour = static_cast<uint16_t>(secondOfDay / 3600);
    time.minute = static_cast<uint16_t>(secondOfDay / 60 % 60);
    time.second = static_cast<uint16_t>(secondOfDay % 60);
    time.milliseconds = static_cast<uint16_t>(milliseconds);
}
