// The device's hardware as the shell reaches it: power supply and battery, power
// notifications, the power manager's user-activity events, the USB function controller, the
// SD card's identity register, backlight, beeper, volume, the power driver's registry values,
// the memory division and the platform's control calls. A desktop has none of these, so they
// are one simulated device, the only backend: queries answer from its state, and every
// driver request is recorded (and written as one line on the debug output) for a test to
// observe. Nothing here reboots, sets the clock, flashes firmware or writes outside the
// device root. Tests drive the state through the setters and make single services fail.
#pragma once

#include "cvnHostWait.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvnHost {

// ---- Power supply -------------------------------------------------------------------
// AC line status: 0 off line (on battery), 1 on line, 255 unknown.
constexpr uint8_t kAcLineOffline = 0;
constexpr uint8_t kAcLineOnline = 1;
constexpr uint8_t kAcLineUnknown = 255;
constexpr uint32_t kLifeTimeUnknown = 0xFFFFFFFF;

struct PowerStatus {
    uint8_t acLineStatus = kAcLineOffline;
    uint8_t batteryFlag = 1;  // high
    uint8_t batteryLifePercent = 80;
    uint8_t backupBatteryFlag = 1;
    uint8_t backupBatteryLifePercent = 100;
    uint32_t batteryLifeTime = kLifeTimeUnknown;
    uint32_t batteryFullLifeTime = kLifeTimeUnknown;
    uint32_t backupBatteryLifeTime = kLifeTimeUnknown;
    uint32_t backupBatteryFullLifeTime = kLifeTimeUnknown;
};

// The device's power status now; nullopt (kErrorGenFailure) while a test makes it unreadable.
// The device starts on battery at 80 %.
std::optional<PowerStatus> GetPowerStatus();
// Changes the status and queues a power-information notification in every open queue that
// asked for one.
void SetPowerStatus(const PowerStatus& status);
void SetPowerStatusReadable(bool readable);

// ---- Power notifications --------------------------------------------------------------
// Notification kinds, as bits of the request and as the first word of a message.
constexpr uint32_t kPowerNotifyResume = 0x02;
constexpr uint32_t kPowerNotifyPowerInfo = 0x08;
// A message is three 32-bit little-endian words {kind, flags, length of what follows}, then for
// power information the packed record: levels, battery life, full life, backup life, backup
// full life (32-bit each), AC line status, battery flag, battery percent, backup flag, backup
// percent (one byte each).
constexpr std::size_t kPowerMessageHeaderBytes = 12;
constexpr std::size_t kPowerInfoBytes = 25;

class PowerQueue {
public:
    // A queue for reading the notifications named by the kinds; it keeps at most maxMessages
    // (later ones are dropped while it is full) of at most maxMessageBytes each. Null
    // (kErrorGenFailure) while a test refuses queues, or for zero sizes or kinds
    // (kErrorInvalidParameter).
    static std::shared_ptr<PowerQueue> Open(uint32_t kinds, uint32_t maxMessages, uint32_t maxMessageBytes);
    ~PowerQueue();
    PowerQueue(const PowerQueue&) = delete;
    PowerQueue& operator=(const PowerQueue&) = delete;

    // Signalled while a message waits.
    Waitable* Readable() const;
    // Takes one message without waiting: its size, or nullopt when none waits or it does not
    // fit the buffer (the message is then dropped, as the device's queue does).
    std::optional<std::size_t> Read(void* buffer, std::size_t size);

    struct State;

private:
    explicit PowerQueue(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};
void SetPowerQueuesRefused(bool refused);
// The device resumed from a suspend: queues a resume notification.
void NotifyResume();

// ---- User activity ------------------------------------------------------------------
// The power manager's two manual-reset events; exactly one is set: "Active" while the user is
// active (the start), "Inactive" once the user has become inactive.
constexpr char16_t kUserActivityActiveEvent[] = u"PowerManager/UserActivity_Active";
constexpr char16_t kUserActivityInactiveEvent[] = u"PowerManager/UserActivity_Inactive";
// The event of that name as the power manager made it; null for other names.
Ref<Event> OpenUserActivityEvent(std::u16string_view name);
void SetUserActive(bool active);
// The programs' application objects report each key and pointer input here; it reaches every
// program of the device root (one shared record) and makes the user active at once. The
// program that watches the device (OpenDeviceStateFile, cvnHostDeviceState.h) makes the user
// inactive after kUserQuietMs without input from any of them.
constexpr uint32_t kUserQuietMs = 3000;
void ReportUserInput();
// Milliseconds since the last input any program reported (the monotonic clock); nullopt
// before the first.
std::optional<uint64_t> MsSinceUserInput();
// Makes the user inactive after quietMs without input, active again with input; the watcher
// calls it. Tests give a short quiet time.
void CheckUserQuiet(uint64_t quietMs = kUserQuietMs);
// Tests: removes the device root's shared input record (the host keeps shared objects until
// they are unlinked).
void UnlinkUserInput();

// ---- Driver requests ----------------------------------------------------------------
struct HardwareRequest {
    enum class Kind { Backlight, Beeper, Volume, Registry, UsbClient, KernelControl, MemoryDivision } kind = Kind::Backlight;
    uint32_t code = 0;           // control code (beeper, kernel)
    uint32_t value = 0;          // the 32-bit input, when there is one
    bool hasValue = false;
    std::u16string name;         // registry key and value, USB client name
    std::vector<uint8_t> bytes;  // registry data
};
std::vector<HardwareRequest> HardwareRequests();
void ClearHardwareRequests();

// Drivers the shell opens by name ("SDH1:", "BAK1:", "Bep1:", "UFN1:"); all present at the start.
void SetDriverPresent(std::u16string_view name, bool present);
bool DriverPresent(std::u16string_view name);

// Backlight driver: the value 8..32; false when the driver is missing (nothing recorded).
bool SetBacklightValue(uint32_t value);
// Beeper: one control call; false when the driver is missing.
bool BeeperControl(uint32_t code, std::optional<uint32_t> value);
// The wave output's volume word.
bool SetWaveVolume(uint32_t volume);

// ---- Registry -----------------------------------------------------------------------
// Binary values by key and value name (compared as given). A write fails (nothing stored)
// while a test makes the registry refuse.
bool RegistryWriteBinary(std::u16string_view key, std::u16string_view value, const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> RegistryReadBinary(std::u16string_view key, std::u16string_view value);
void SetRegistryRefused(bool refused);

// ---- Platform control calls ---------------------------------------------------------
// Recorded; false while a test makes that code fail.
bool KernelControl(uint32_t code, std::optional<uint32_t> input);
void SetKernelControlFails(uint32_t code, bool fails);

// ---- Memory -------------------------------------------------------------------------
struct MemoryDivision {
    uint32_t storePages = 0;
    uint32_t ramPages = 0;
    uint32_t pageSize = 4096;
};
constexpr uint32_t kMemoryDivisionChanged = 0;
constexpr uint32_t kMemoryDivisionMustReboot = 1;
constexpr uint32_t kMemoryDivisionRebootPending = 2;
constexpr uint32_t kMemoryDivisionFailed = 3;
std::optional<MemoryDivision> GetMemoryDivision();
// Records the request; when the answer is kMemoryDivisionChanged the store gets that many pages.
uint32_t SetMemoryDivision(uint32_t storePages);
// Tests: the answer to the next divisions (kMemoryDivisionChanged at the start).
void SetMemoryDivisionAnswer(uint32_t answer);
// Physical memory (sysinfo).
uint64_t TotalPhysicalMemory();

struct DiskSpace {
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;
};
// The volume holding the device path (statvfs); the free-space hook (cvnHostDevice.h)
// answers for the free bytes when it is set. Nullopt when the path does not resolve.
std::optional<DiskSpace> GetDiskSpace(std::u16string_view devicePath);

// The kernel's release (uname -r).
std::u16string KernelVersion();

// ---- SD card ------------------------------------------------------------------------
using SdCardIdentity = std::array<uint8_t, 16>;
// The register the SD host answers: the no-card pattern (15 zero bytes, then 0x01) without a
// card, else the card's identity; nullopt when "SDH1:" is missing.
std::optional<SdCardIdentity> ReadSdCardIdentity();
// Tests: the identity of an inserted card (a fixed one at the start).
void SetSdCardIdentity(const SdCardIdentity& identity);

// ---- USB function controller ----------------------------------------------------------
// The controller's device name ("UFN1:"), empty when it is missing.
std::u16string UsbControllerName();
// Whether a host is linked at the USB port; nullopt when the controller is missing.
std::optional<bool> UsbHostLinked();
void SetUsbHostLinked(bool linked);
// The current function client ("" for none); nullopt when the controller is missing.
std::optional<std::u16string> UsbFunctionClient();
bool SetUsbFunctionClient(std::u16string_view client);

// ---- Keys ------------------------------------------------------------------------------
// Whether a hardware key (a virtual key code) is held down now, as the device file or a test
// sets it: the async key state of the host.
bool KeyHeld(uint32_t virtualKey);
void SetKeyHeld(uint32_t virtualKey, bool held);

// Tests: the simulated device as at the start, requests cleared.
void ResetSimulatedDevice();

}  // namespace cvnHost
