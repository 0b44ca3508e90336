#include "SunMoonServices.h"

#include "cvnGpsTime.h"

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
    const int64_t dayCount = cvnDaysFromCivil(time.year, time.month, time.day);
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
    cvnCivilFromDays(day, y, m, d);
    time.year = static_cast<uint16_t>(y);
    time.month = static_cast<uint16_t>(m);
    time.day = static_cast<uint16_t>(d);
    time.dayOfWeek = static_cast<uint16_t>(((day % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
    time.hour = static_cast<uint16_t>(secondOfDay / 3600);
    time.minute = static_cast<uint16_t>(secondOfDay / 60 % 60);
    time.second = static_cast<uint16_t>(secondOfDay % 60);
    time.milliseconds = static_cast<uint16_t>(milliseconds);
}
