// The sunrise and sunset alarm: computes, at the position, whether the sun is up and the time
// to the next sunset or sunrise, counts the time of the updates and fires when the event is
// reached. A jump of the position or the clock makes it compute again. One object per
// process, installed as the alarms component's sun logic.
#pragma once

#include <cstdint>

#include "SunAlarms.h"
#include "cvnGPSTime.h"

class CSunAlarm : public SunAlarms {
public:
    // The computation is renewed after these, whichever comes first.
    static constexpr double kMaxPauseSeconds = 30.0;
    static constexpr double kMaxMoveDegrees = 1.0;
    static constexpr double kMaxAccumulatedSeconds = 1800.0;

    CSunAlarm() = default;
    ~CSunAlarm() override = default;

    // Disarms: the next update computes again.
    void Reset(const cvnPVTData_t& position) override;
    void Enable(int kind, bool on) override;
    // Minutes; kept for the "before" and "after" moments, which do not move the alarm.
    void SetBefore(int32_t time) override { m_minutesBefore = time; }
    void SetAfter(int32_t time) override { m_minutesAfter = time; }
    bool Check(const cvnPVTData_t& position, cvnSunAlarm_t& event) override;
    // The sun-up flag of the last computation; false before the first one.
    bool GetDayNight(uint8_t& state) override;

private:
    void Compute(double longitude, double latitude, const cvnGPSTime_t& time);

    int m_enabled = kSunrise | kSunset;
    int32_t m_minutesBefore = 0;
    int32_t m_minutesAfter = 0;
    bool m_sunUp = false;
    bool m_armed = false;
    bool m_computed = false;
    uint32_t m_secondsToEvent = 0;
    int64_t m_beforeMoment = -1;
    int64_t m_afterMoment = -1;
    double m_accumulated = 0.0;
    double m_lastTime = 0.0;  // seconds of the GPS week
    int32_t m_lastWeek = 0;
    double m_lastLatitude = 0.0;
    double m_lastLongitude = 0.0;
};

// Creates the process's object and installs it (GetSunAlarms); a second call does nothing.
void CreateSunAlarm();
// Removes and destroys it; GetSunAlarms gives null afterwards.
void DestroySunAlarm();
