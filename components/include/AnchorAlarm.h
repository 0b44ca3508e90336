// The anchor alarm logic of the settings providers: raises an event when the position drifts
// further than the alarm radius from the anchor position. The logic's creator installs it
// here; until then GetAnchorAlarm gives null.
#pragma once

#include <atomic>
#include <cstdint>

#include "cvnSerialObject.h"

class cvnPVTData_t;

// The value of item 0x07000004. The byte form is empty: it travels by copy only.
class cvnAnchorAlarm_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer&) const override { return 0; }
    int DeSerialize(cvnCSerialBuffer&) override { return 0; }

    int32_t state = 0;     // 1 outside the anchor circle
    int32_t distance = 0;  // metres to the anchor
};

class AnchorAlarm {
public:
    // Armed for 1, disarmed for any other value.
    virtual void Start(int32_t value) = 0;
    virtual bool IsStarted() = 0;
    // Clears the raised state.
    virtual void Reset() = 0;
    // The anchor position, degrees.
    virtual void SetLatitude(double latitude) = 0;
    virtual void SetLongitude(double longitude) = 0;
    // The alarm radius in metres (default 1000).
    virtual void SetDistance(int32_t distance) = 0;
    // True when the position produced an event (then written into event).
    virtual bool Check(const cvnPVTData_t& position, cvnAnchorAlarm_t& event) = 0;

protected:
    virtual ~AnchorAlarm() = default;
};

inline std::atomic<AnchorAlarm*>& AnchorAlarmSlot()
{
    static std::atomic<AnchorAlarm*> alarm{nullptr};
    return alarm;
}
// The logic, or null when it was not created.
inline AnchorAlarm* GetAnchorAlarm() { return AnchorAlarmSlot().load(); }
// Installed by its creator (and by tests); null removes it.
inline void SetAnchorAlarm(AnchorAlarm* alarm) { AnchorAlarmSlot().store(alarm); }
