// What a program asks about itself and the device it runs on: its own path in device form,
// the device's serial number, the user alert, and a way to hear that it was asked to stop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cvnHost {

// The running program's path as the device names it. A program that lies below the device
// root gets its path there ("\HDD\APP\Kestra2WinCE"); one outside it (a build tree) counts as
// installed in "\HDD\APP\", as on the device. Empty when the program's file cannot be read.
std::u16string ModuleDevicePath();
// The same rule for a given host path of a program (tests).
std::u16string ModuleDevicePathOf(const std::string& hostPath);

// The device's serial number: the setting CVN_DEVICE_SERIAL of the environment, at most 39
// characters; nullopt when it is not set or empty.
constexpr const char* kDeviceSerialVariable = "CVN_DEVICE_SERIAL";
std::optional<std::u16string> DeviceSerialNumber();

// The standard user alert. A desktop has nothing to sound it on: it is counted, and handed to
// the sink when one is set (tests record it).
void MessageBeep();
uint32_t BeepCount();
void SetBeepSink(std::function<void()> sink);

// A descriptor that becomes readable once the process was asked to stop (SIGINT, SIGTERM);
// the handlers are installed at the first call. A program hooks it to its event loop and ends
// the loop, so that its shutdown runs as after a normal end. -1 when it cannot be set up.
int StopRequestFd();

// Once the program that started this one ends, this one ends too: asked to stop (SIGTERM, which
// StopRequestFd hears) or, with outright, at once (test helpers that must not outlive a crashed
// test). Holds for the rest of the process; false when it cannot be set.
bool EndWithParent(bool outright = false);

}  // namespace cvnHost
