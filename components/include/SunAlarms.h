// The sunrise and sunset alarm logic of the settings providers, which also knows whether it
// is day or night at the position. The logic's creator installs it here; until then
// GetSunAlarms gives null.
#pragma once

#include <atomic>
#include <cstdint>

#include "cvnSerialObject.h"

class cvnPVTData_t;

// The value of item 0x07000003. The byte form is empty: it travels by copy only.
class cvnSunAlarm_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer&) const override { return 0; }
    int DeSerialize(cvnCSerialBuffer&) override { return 0; }

    int32_t kind = 0;     // 1 sunrise, 2 sunset
    int32_t minutes = 0;  // to the event, negative after it
};

class SunAlarms {
public:
    // Alarm kinds.
    static constexpr int kSunrise = 1;
    static constexpr int kSunset = 2;
    // GetDayNight's state for day.
    static constexpr uint8_t kDay = 1;

    // Clears the raised state; the position is passed along but not needed.
    virtual void Reset(const cvnPVTData_t& position) = 0;
    virtual void Enable(int kind, bool on) = 0;
    // Warning times before and after the event, in the unit of their settings.
    virtual void SetBefore(int32_t time) = 0;
    virtual void SetAfter(int32_t time) = 0;
    // True when the position produced an event (then written into event).
    virtual bool Check(const cvnPVTData_t& position, cvnSunAlarm_t& event) = 0;
    // True with the state (kDay for day) when it is known.
    virtual bool GetDayNight(uint8_t& state) = 0;

protected:
    virtual ~SunAlarms() = default;
};

inline std::atomic<SunAlarms*>& SunAlarmsSlot()
{
    static std::atomic<SunAlarms*> alarms{nullptr};
    return alarms;
}
// The logic, or null when it was not created.
inline SunAlarms* GetSunAlarms() { return SunAlarmsSlot().load(); }
// Installed by its creator (and by tests); null removes it.
inline void SetSunAlarms(SunAlarms* alarms) { SunAlarmsSlot().store(alarms); }
