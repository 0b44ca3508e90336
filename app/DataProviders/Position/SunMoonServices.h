// What the sun and moon provider asks of the services around it: the sun and moon calculator
// and the clock. The calculator works in radians (longitude first) and in UT day fractions
// (0.0 is 00:00 UT of the date); a fraction outside 0..1 is an event outside the date. The
// default services give the real calculator (CSunMoonCalculator) and the system clock; tests
// install their own.
#pragma once

#include "CalendarDays.h"
#include "cvnGPSTime.h"
#include "cvnHostDevice.h"

#include "ICompassDataProvider.h"

#include <memory>

struct SunMoonDayTimes {
    double sunrise = 0.0;
    double sunset = 0.0;
    double moonrise = 0.0;
    double moonset = 0.0;
};

class ISunMoonCalculator {
public:
    virtual ~ISunMoonCalculator() = default;
    // Rise and set of the sun and the moon on the date (year, month and day used); time is the
    // reference time of day in the form hours x 100 + minutes.
    virtual SunMoonDayTimes DayEvents(double longitude, double latitude, const cvnGPSTime_t& date, double time) = 0;
    // Positions at a UT time of day in the form hours x 100 + minutes + seconds / 60; detail 0
    // fills the two azimuths only.
    virtual void AzimuthElevation(cvnSunMoonAzEl_t& out, double longitude, double latitude, const cvnGPSTime_t& date,
                                  int detail, double time) = 0;
    // Start and end of the two major, then of the two minor periods; seconds and hourBase
    // shift them (3600 and -1 give UT day fractions).
    virtual void SolunarPeriods(double longitude, double latitude, const cvnGPSTime_t& date, double periods[8],
                                double seconds, int hourBase) = 0;
};

class ISunMoonServices {
public:
    virtual ~ISunMoonServices() = default;
    virtual std::unique_ptr<ISunMoonCalculator> CreateCalculator() = 0;
    // The system clock's UTC time now.
    virtual cvnHost::SystemTime CurrentUtcTime() = 0;
};

// Not owned; null brings back the defaults.
void SetSunMoonServices(ISunMoonServices* services);
ISunMoonServices& GetSunMoonServices();
