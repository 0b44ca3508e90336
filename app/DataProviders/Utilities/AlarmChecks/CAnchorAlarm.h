// The anchor alarm: once started at the anchor position, one event when a moving fix lies
// further than the anchor distance from it; only Reset re-arms it. One object per process,
// installed as the alarms component's anchor logic.
#pragma once

#include <cstdint>

#include "AnchorAlarm.h"

class CAnchorAlarm : public AnchorAlarm {
public:
    CAnchorAlarm() = default;
    ~CAnchorAlarm() override = default;

    void Start(int32_t value) override { m_started = value == 1; }
    bool IsStarted() override { return m_started; }
    void Reset() override { m_fired = false; }
    void SetLatitude(double latitude) override { m_latitude = latitude; }
    void SetLongitude(double longitude) override { m_longitude = longitude; }
    void SetDistance(int32_t distance) override { m_distance = distance; }
    bool Check(const cvnPVTData_t& position, cvnAnchorAlarm_t& event) override;

private:
    bool m_started = false;
    double m_distance = 1000.0;  // metres
    double m_latitude = 0.0;     // degrees
    double m_longitude = 0.0;
    bool m_fired = false;
};

// Creates the process's object and installs it (GetAnchorAlarm); a second call does nothing.
void CreateAnchorAlarm();
// Removes and destroys it; GetAnchorAlarm gives null afterwards.
void DestroyAnchorAlarm();
