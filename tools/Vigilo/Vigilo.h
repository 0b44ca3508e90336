// The health monitor: a watchdog server without a visible window. It reads "Vigilo.ini" beside
// its program, arms the device's own watchdog, serves software watchdogs to other programs
// through its window of class "VIGILO", watches keys and taps for the report and screen-shot
// sequences, keeps the reset log, the memory log and its debug log, and when its loop ends
// captures a report (when a watchdog ended it) and starts the fault watch with "-Reset".
#pragma once

#include "VigiloConfig.h"

#include <cstdint>
#include <string>

constexpr char16_t kVigiloWindowClass[] = u"VIGILO";
constexpr std::size_t kMaxSoftWatchDogs = 63;

// Fixed message numbers of the window.
constexpr uint32_t kReportMessage = 2025;
constexpr uint32_t kScreenShotMessage = 2026;
constexpr uint32_t kPowerMessage = 4027;
constexpr int kPowerPause = 10;
constexpr int kPowerWakeUp = 11;

struct VigiloOptions {
    // The program's folder with its trailing backslash; empty: the program file's own.
    std::string moduleFolder;
};

// The whole program: start-up, loop, end. Returns the loop's last code (0 after a close).
int VigiloMain(const VigiloOptions& options = {});

// The parts, for the program and its tests.
int Init(const VigiloOptions& options);
// Creates the window and installs the hooks on it: 0, -11 or -12 when a hook cannot be
// installed, -99 when the window cannot be made.
int CreateVigiloWindow();
// The loop; its code: 0, or a watchdog's event code.
uint32_t RunMessageLoop();
void UnInit(uint32_t code);
// The text of a start-up code.
std::u16string StartErrorText(int code);
// Logs the code's text and, unless the settings suppress message boxes, shows it in a top-most
// box "Vigilo Error" until the box is closed.
void ReportStartError(int code, const VigiloConfig& config);

// The settings as Init completed them (tests).
const VigiloConfig& VigiloSettings();
// The internal watchdog's time-out as armed (for "SC3244x" the counter's reload value).
int32_t InternalWatchDogTimeout();
