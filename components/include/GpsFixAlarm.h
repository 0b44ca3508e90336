// The GPS-fix alarm logic of the settings providers: raises an event when a fix is acquired
// or has been lost for longer than the time-out. The logic's creator installs it here; until
// then GetGpsFixAlarm gives null.
#pragma once

#include <atomic>
#include <cstdint>

#include "cvnSerialObject.h"

class cvnPVTData_t;

// The value of item 0x07000001. The byte form is empty: it travels by copy only.
class cvnGpsFixAlarm_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer&) const override { return 0; }
    int DeSerialize(cvnCSerialBuffer&) override { return 0; }

    int32_t state = 0;  // 1 a fix was acquired, 2 the fix is lost
};

class GpsFixAlarm {
public:
    // Alarm kinds.
    static constexpr int kFixAcquired = 1;
    static constexpr int kFixLost = 2;

    virtual void Enable(int kind, bool on) = 0;
    // Time without a fix before the fix-lost alarm, in the unit of its setting.
    virtual void SetTimeout(int32_t timeout) = 0;
    // True when the position produced an event (then written into event).
    virtual bool Check(const cvnPVTData_t& position, cvnGpsFixAlarm_t& event) = 0;

protected:
    virtual ~GpsFixAlarm() = default;
};

inline std::atomic<GpsFixAlarm*>& GpsFixAlarmSlot()
{
    static std::atomic<GpsFixAlarm*> alarm{nullptr};
    return alarm;
}
// The logic, or null when it was not created.
inline GpsFixAlarm* GetGpsFixAlarm() { return GpsFixAlarmSlot().load(); }
// Installed by its creator (and by tests); null removes it.
inline void SetGpsFixAlarm(GpsFixAlarm* alarm) { GpsFixAlarmSlot().store(alarm); }
