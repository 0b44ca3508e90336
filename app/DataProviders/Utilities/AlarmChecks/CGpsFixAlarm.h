// The fix alarm: an event when the receiver gets a fix, and when it has gone without one for
// more than the time-out (counted in position updates). The lost alarm only follows an acquired
// alarm. One object per process, installed as the alarms component's fix logic.
#pragma once

#include <cstdint>

#include "GpsFixAlarm.h"

class CGpsFixAlarm : public GpsFixAlarm {
public:
    CGpsFixAlarm() = default;
    ~CGpsFixAlarm() override = default;

    // Forgets the updates without fix counted so far.
    void Reset() { m_lostCount = 0; }
    void Enable(int kind, bool on) override;
    // A negative time-out counts as 0.
    void SetTimeout(int32_t timeout) override;
    bool Check(const cvnPVTData_t& position, cvnGpsFixAlarm_t& event) override;

private:
    int m_enabled = kFixAcquired | kFixLost;
    int32_t m_timeout = 0;
    int32_t m_lostCount = 0;
    bool m_hasFix = false;
    bool m_primed = false;
};

// Creates the process's object and installs it (GetGpsFixAlarm); a second call does nothing.
void CreateGpsFixAlarm();
// Removes and destroys it; GetGpsFixAlarm gives null afterwards.
void DestroyGpsFixAlarm();
