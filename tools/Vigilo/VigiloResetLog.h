// The reset log "ResetLog.bin" beside the program: a header with the running session and the
// history of finished ones, so that each start can tell how the previous session ended; and
// the system report text and screen shot that a capture writes.
#pragma once

#include "cvnHostDevice.h"
#include "cvnScreenShotFile.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

constexpr char kResetLogMagic[] = "CVN_RSTS";
constexpr uint16_t kResetLogMajor = 1;
constexpr uint16_t kResetLogMinor = 4;
constexpr std::size_t kResetLogHeaderBytes = 80;
constexpr std::size_t kSessionRecordBytes = 48;

enum ResetCause : int32_t {
    kCauseNotClosed = 0,
    kCauseUserRequest = 1,
    kCauseApplicationException = 2,
    kCauseFatalApplicationError = 3,
    kCauseSoftwareWatchDog = 4,
    kCauseHardwareWatchDog = 5,
    kCauseButtonReset = 6,
    kCauseNotWakeUp = 7,
    kCausePowerFail = 8,
    kCauseUndetectedReset = 9,
    kCauseVigiloError = 10,
};

constexpr uint32_t kWatchDogTimeoutCode = 0xC0BACA00;
constexpr uint32_t kWatchDogAbandonedCode = 0xABA00000;

struct SessionRecord {
    cvnHost::SystemTime startTime;
    uint32_t startTick = 0;
    cvnHost::SystemTime endTime;
    uint32_t endTick = 0;
    int32_t cause = 0;
    uint32_t extraLength = 0;
};

// The 48 bytes of a record, and back.
void EncodeSessionRecord(const SessionRecord& record, uint8_t* bytes);
SessionRecord DecodeSessionRecord(const uint8_t* bytes);

struct ResetLogPaths {
    std::string programFolder;  // with its trailing backslash
    std::string causeFile;      // FLTWReportFileName
};

// Start-up: opens or makes the log, appends an unfinished session with its cause, starts the
// new one. 0, or -1 when the log can neither be opened nor created.
int ResetLogPrepareToWork(const ResetLogPaths& paths);
void UpdateResetLogSession();
void MarkResetLogPaused();
void MarkResetLogRunning();
// Finishes the session with the termination code; the name of software watchdog n comes from
// the function (empty when it has none).
int CloseResetLog(uint32_t code, const std::function<std::u16string(uint32_t slot)>& watchDogName);
bool ResetLogOpen();

// The duration text of a second count.
std::string DurationText(int32_t seconds);

// Opens the path for writing after moving an existing file of that name to the first free
// "<base><n><extension>"; null when the move or the creation fails.
FILE* OpenFreshOutputFile(const std::string& path);

bool CreateSystemReportText(const std::string& path);
// The screen shot: width x height from the screen's top-left corner.
bool CreateScreenShot(const std::string& path, int width, int height);
