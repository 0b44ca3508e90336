// The fault watch: runs once after a fault. It learns its start mode from the command line,
// asks an automatic test program to close, waits for an earlier copy, reads "FaultWatch.ini",
// shows the fault screen, and carries out the recovery action: close the listed applications
// and start one, suspend and reset the device, reset it, or nothing; it records its start mode
// in a one-byte report file that the health monitor reads at its next start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class StartMode : uint8_t { CrashedProcess = 0, Exception = 1, FullDump = 2 };

enum class ActionType : int32_t {
    TerminateAndRestartNavigation = 0,
    CloseAndRestartNavigation = 1,
    ShutdownDevice = 2,
    FullDeviceRestart = 3,
    NoAction = 5,
};

struct FaultWatchConfig {
    ActionType action = ActionType::TerminateAndRestartNavigation;
    int32_t messageTimeMs = 0;
    std::u16string imagePath;
    std::u16string reportPath;
    std::u16string shotPath;
    int32_t closingSwitch = 0;
    int32_t terminateTimeMs = 0;
    std::optional<std::u16string> appsToClose;
    std::optional<std::u16string> appToStart;
    bool dorvelLch = false;
};

struct StartRequest {
    StartMode mode = StartMode::CrashedProcess;
    uint32_t processId = 0;
};
// The mode of a command line; nullopt for an unknown one.
std::optional<StartRequest> ParseCommandLine(std::u16string_view line);
// "0x" and eight hexadecimal digits; 0xFFFFFFFF (-1) otherwise.
uint32_t ParseProcessId(std::u16string_view text);

// Reads the ini file at the device path into the configuration: 0, or -3 (cannot open), -4
// (an unknown action word or truth value), -5 / -6 (a text that cannot be converted).
int ReadIniFile(const std::u16string& path, FaultWatchConfig& config);
// The configuration as the run uses it: the file's, or the fallback after a failed reading.
FaultWatchConfig LoadConfiguration(const std::u16string& iniPath);

// The run's steps.
void CloseApplications(const FaultWatchConfig& config);
void StartApplication(const std::optional<std::u16string>& path);
void UpdateFLTLogfile(const std::u16string& reportPath, StartMode mode);
// Waits while less than time ms have passed since start (32-bit wrapping).
void WaitTimeout4Msg(uint32_t start, int32_t timeMs);
void LchShutdown();
// The action of step 9; t0 the tick count after the debugger step.
void CarryOutAction(FaultWatchConfig config, StartMode mode, uint32_t t0);

// The whole run with the command line; the exit code (the start mode, or 0 for an unknown line).
// iniFolder: the program's folder, with its backslash (empty: the program file's own).
int FaultWatchMain(std::u16string_view commandLine, const std::u16string& iniFolder = {});

// Every debug line: a 10 ms pause, then the line to the debug window when one exists.
int DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Tests: the pause of each debug line (10 ms on the device).
void SetDebugPrintPause(uint32_t ms);
// The sleep of the run's waits, in ms (the automatic-test and single-copy waits among them).
void FaultWatchSleep(uint32_t ms);
