// Watchdogs. The software watchdog timers of the kernel: a named timer that a program starts
// and must refresh within its period, and that is signalled once it has not been. The device's
// own watchdog (the board's, the power driver's, the S3C244x counter): armed with a time-out
// and refreshed; when it runs out the device resets, which here is recorded as a forced reset
// (RequestPowerState) with its line on the debug output. Nothing touches /dev/watchdog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace cvnHost {

class WatchDogTimer {
public:
    // The timer of the name; asking again for a name whose timer lives gives that timer (its
    // numbers unchanged). Null (kErrorInvalidParameter) for an empty name or a period of 0.
    static std::shared_ptr<WatchDogTimer> Create(std::u16string_view name, uint32_t periodMs, uint32_t waitMs,
                                                 uint32_t defaultAction, uint32_t parameter, uint32_t flags);
    ~WatchDogTimer();
    WatchDogTimer(const WatchDogTimer&) = delete;
    WatchDogTimer& operator=(const WatchDogTimer&) = delete;

    // Start and Refresh count the period from now; Stop ends the count. Always true.
    bool Start();
    bool Stop();
    bool Refresh();
    // Started and not refreshed for the period, on the tick count (TickCount, wrapping). Also
    // takes the descriptor's signal, so that a poll does not see it again.
    bool Expired();
    // Readable once the period has passed on the monotonic clock; a stepped tick count is
    // seen only by Expired, so a waiter polls that with a bound.
    int Fd() const;
    const std::u16string& Name() const { return name_; }
    uint32_t PeriodMs() const { return period_; }
    uint32_t WaitMs() const { return wait_; }
    uint32_t DefaultAction() const { return action_; }
    uint32_t Parameter() const { return parameter_; }

private:
    WatchDogTimer(std::u16string name, uint32_t period, uint32_t wait, uint32_t action, uint32_t parameter, int fd);
    void Arm(bool on);

    const std::u16string name_;
    const uint32_t period_;
    const uint32_t wait_;
    const uint32_t action_;
    const uint32_t parameter_;
    const int fd_;
    bool started_ = false;
    uint32_t since_ = 0;
};

// Waits up to timeoutMs until one of the descriptors is readable: its index, or -1 on time-out
// (or failure). Negative descriptors are skipped.
int WaitReadable(const int* fds, std::size_t count, uint32_t timeoutMs);

// ---- The device's watchdog ---------------------------------------------------------------
void ArmDeviceWatchDog(uint32_t timeoutMs);
void RefreshDeviceWatchDog();
void DisarmDeviceWatchDog();
bool DeviceWatchDogArmed();
// Checks the device's watchdog (and the S3C244x counter) now: true when it ran out, which
// records the forced reset once and disarms it. A thread of the host checks every 50 ms while
// one is armed.
bool CheckDeviceWatchDog();

// The S3C244x watchdog's registers at their physical address: WTCON at offset 0, WTDAT at 4,
// WTCNT at 8. The counter counts down from the value last written while WTCON's timer bit
// (0x20) is set, at the rate set below, and at 0 with WTCON's reset bit (0x01) set the device
// resets.
constexpr uint32_t kWatchDogRegistersAddress = 0x53000000;
constexpr uint32_t kWatchDogControl = 0;
constexpr uint32_t kWatchDogReload = 4;
constexpr uint32_t kWatchDogCount = 8;
// Maps the block; false (kErrorInvalidAddress) for any other address or more than 0x4000 bytes.
bool MapDeviceRegisters(uint32_t physicalAddress, uint32_t bytes);
void UnmapDeviceRegisters();
bool DeviceRegistersMapped();
uint32_t ReadDeviceRegister(uint32_t offset);
void WriteDeviceRegister(uint32_t offset, uint32_t value);
// Counts per second of the tick count: 1526 at the start (PCLK 50 MHz, prescaler 255, division
// 128), about 15 in 10 ms.
void SetWatchDogCountRate(uint32_t countsPerSecond);

}  // namespace cvnHost
