// The power status as the shell keeps it and sends it to the applications (message 20), and
// the interface through which the power-notification monitor reports.
#pragma once

#include <cstddef>
#include <cstdint>

struct cvnPowerStatus_t {
    int32_t powerSource = 10;  // 1 on battery, 0 external power, 10 before the first report
    uint32_t batteryLifeTime = 0;
    uint32_t batteryFullLifeTime = 0;
    uint32_t backupBatteryLifeTime = 0;
    uint32_t backupBatteryFullLifeTime = 0;
    uint8_t batteryFlag = 0;
    uint8_t backupBatteryFlag = 0;
    uint8_t backupBatteryLifePercent = 0;
    uint8_t batteryLifePercent = 255;  // unknown
};
static_assert(sizeof(cvnPowerStatus_t) == 24);
static_assert(offsetof(cvnPowerStatus_t, batteryFlag) == 20);
static_assert(offsetof(cvnPowerStatus_t, batteryLifePercent) == 23);

constexpr int32_t CVN_POWER_SOURCE_BATTERY = 1;
constexpr int32_t CVN_POWER_SOURCE_EXTERNAL = 0;

// The system's power information record, as a notification carries it.
struct cvnPowerInfo_t {
    uint32_t numLevels = 0;
    uint32_t batteryLifeTime = 0;
    uint32_t batteryFullLifeTime = 0;
    uint32_t backupBatteryLifeTime = 0;
    uint32_t backupBatteryFullLifeTime = 0;
    uint8_t acLineStatus = 0;
    uint8_t batteryFlag = 0;
    uint8_t batteryLifePercent = 0;
    uint8_t backupBatteryFlag = 0;
    uint8_t backupBatteryLifePercent = 0;
};

// Implemented by the controller; called from the monitor's thread and from its callers'.
class BCPowerEvent {
public:
    virtual void OnPowerStatusChanged(const cvnPowerStatus_t& status) = 0;
    virtual void OnResume() = 0;
    virtual void OnPowerSourceChanged(bool onBattery) = 0;

protected:
    virtual ~BCPowerEvent() = default;
};
