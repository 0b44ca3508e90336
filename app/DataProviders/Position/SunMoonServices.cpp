#include "SunMoonServices.h"

#include "CSunMoonCalculator.h"

namespace {

// The provider's view of the calculator: its day times and the compass's position record.
class Calculator final : public ISunMoonCalculator {
public:
    SunMoonDayTimes DayEvents(double longitude, double latitude, const cvnGPSTime_t& date, double time) override
    {
        int16_t phase = 0;
        m_calculator.DayEvents(longitude, latitude, date, time, phase);
        return {m_calculator.sunrise, m_calculator.sunset, m_calculator.moonrise, m_calculator.moonset};
    }
    void AzimuthElevation(cvnSunMoonAzEl_t& out, double longitude, double latitude, const cvnGPSTime_t& date,
                          int detail, double time) override
    {
        SunMoonAzEl positions{out.sunAz, out.sunEl, out.moonAz, out.moonEl};
        int16_t phase = 0;
        uint8_t waxing = 0;
        CSunMoonCalculator::AzimuthElevation(positions, phase, waxing, longitude, latitude, date, detail, time);
        out = cvnSunMoonAzEl_t{positions.sunAz, positions.sunEl, positions.moonAz, positions.moonEl};
    }
    void SolunarPeriods(double longitude, double latitude, const cvnGPSTime_t& date, double periods[8],
                        double seconds, int hourBase) override
    {
        m_calculator.SolunarPeriods(longitude, latitude, date, periods, seconds, hourBase);
    }

private:
    CSunMoonCalculator m_calculator;
};

class DefaultServices final : public ISunMoonServices {
public:
    std::unique_ptr<ISunMoonCalculator> CreateCalculator() override { return std::make_unique<Calculator>(); }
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
