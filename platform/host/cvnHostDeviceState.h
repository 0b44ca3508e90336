// The simulated device for a person: its state lives in one file at the device root, which a
// running program watches and a small tool (cvnDevice, scripts/device.sh) changes. Only a
// program that opens the file acts on power states: a suspend then sleeps until the power
// button and reports the resume, and a power-off or reset ends the program (as a stop
// request). Tests leave the file closed, so power states are only recorded.
#pragma once

#include "cvnHostDevice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cvnHost {

constexpr char kDeviceStateFile[] = "DeviceState.txt";

// The file's contents: one "key value" a line, in this order.
struct DeviceStateFile {
    uint8_t battery = 80;
    bool ac = false;
    bool usb = false;
    bool suspended = false;
    // The F3 key held down (the key that asks for the SD card alone on a PC connection).
    bool f3Held = false;
};
// Reads the file below the root; nullopt when there is none. Unknown lines are skipped and
// values out of range leave the field as it was.
std::optional<DeviceStateFile> ReadDeviceStateFile(const std::string& root);
std::string FormatDeviceStateFile(const DeviceStateFile& state);
// Writes the whole file anew (a temporary beside it, then renamed over it).
bool WriteDeviceStateFile(const std::string& root, const DeviceStateFile& state);

// Opens the file of the current root (made with the start state when missing), applies it to
// the simulated device and watches it; afterwards power states act. False when there is no
// root or the file cannot be made.
bool OpenDeviceStateFile();
void CloseDeviceStateFile();

// Records the request (SetPowerState) and writes its line ("suspend (recorded)"); with the
// file open a suspend sleeps until the button, a power-off or reset ends the program.
bool RequestPowerState(const PowerStateRequest& request);

}  // namespace cvnHost
