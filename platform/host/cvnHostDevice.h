// The device's own system services: the clock, the time zone, the power state, sounds, free
// space on a volume and the SD card. A desktop does not let a program set its clock or reset
// the machine, and has no device speaker, so those requests are recorded (and handed to a sink
// when one is set); the queries are real.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvnHost {

// Universal time, as the device's clock takes it.
struct SystemTime {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

// The device's time-zone biases in minutes.
struct TimeZoneBias {
    int32_t bias = 0;
    int32_t daylightBias = 0;
};

// A power-state request: the state (0x00800000 reset) and its flags (0x1000 force).
struct PowerStateRequest {
    uint32_t state = 0;
    uint32_t flags = 0;
};
constexpr uint32_t kPowerStateReset = 0x00800000;
constexpr uint32_t kPowerForce = 0x1000;

// What the program asked of the device, in order.
struct DeviceRequest {
    enum class Kind { SystemTime, TimeZone, PowerState, Sound, FirmwareUpdate } kind = Kind::SystemTime;
    SystemTime time;
    TimeZoneBias zone;
    PowerStateRequest power;
    // A sound: the wave file's host path.
    std::string soundFile;
    // A firmware update: the device path of the platform's programmer, UTF-8.
    std::string programmer;
};

// The clock's universal time now, to the millisecond, with its day of the week (0 Sunday). A
// recorded SetSystemTime does not move it: the desktop's clock is not the program's to set.
// A source given to SetSystemTimeSource (cvnHost.h) answers in place of the clock.
SystemTime GetSystemTime();

// Each records the request and hands it to the sink; true (the desktop accepts it).
bool SetSystemTime(const SystemTime& time);
bool SetTimeZoneBias(const TimeZoneBias& zone);
bool SetPowerState(const PowerStateRequest& request);
// Plays a wave file without waiting for its end: recorded with the file's host path. False,
// and nothing recorded, when the device path does not lead to an existing file.
bool PlaySoundFile(std::u16string_view devicePath);
// Runs the platform's firmware programmer (a device path such as "\\Windows\\GPSFW.exe"),
// which writes the receiver's flash: recorded only, never run; true as when the programmer ended.
bool RunFirmwareProgrammer(std::u16string_view devicePath);
// The time-zone biases last set, zero before.
TimeZoneBias GetTimeZoneBias();

std::vector<DeviceRequest> DeviceRequests();
void ClearDeviceRequests();
// Called on the requesting thread, after the request was recorded; null removes it.
void SetDeviceRequestSink(std::function<void(const DeviceRequest&)> sink);

// Free bytes available to the caller on the volume holding the device path (statvfs); nullopt
// when the path does not resolve or the query fails.
std::optional<uint64_t> FreeBytesAvailable(std::u16string_view devicePath);

// The SD card is present while the device folder configured for it exists: the setting
// CVN_SD_CARD_FOLDER of the environment, else the folder given to SetSdCardFolder. No folder
// configured: no card.
constexpr const char* kSdCardFolderVariable = "CVN_SD_CARD_FOLDER";
void SetSdCardFolder(std::u16string folder);
bool SdCardPresent();
// The device folder configured for the SD card (environment first), present or not; empty when
// none is configured.
std::u16string SdCardFolder();

// Tests: replaces the free-space query (the host path it would ask); null restores it.
void SetFreeSpaceHook(std::function<std::optional<uint64_t>(const std::string& hostPath)> hook);

}  // namespace cvnHost
