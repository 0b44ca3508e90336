// The health monitor's settings: "Vigilo.ini" beside the program, section "[VIGILO]".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// A key chain: up to 16 codes (low 8 bits of a virtual key), ended by a 0 byte; the 17th byte
// is always 0, so a chain of 16 codes ends after its 16th.
constexpr std::size_t kMaxChainCodes = 16;
struct KeyChain {
    uint8_t codes[kMaxChainCodes + 1] = {};
    int position = 0;
    bool Empty() const { return codes[0] == 0; }
};

struct TouchPoint {
    int32_t x = -1;
    int32_t y = -1;
};
// Up to 16 points; a point (-1, -1) ends the sequence (the 17th always does).
struct TouchSequence {
    TouchPoint points[kMaxChainCodes + 1];
    int position = 0;
};

enum class InternalWatchDogKind { No = 0, Os = 1, HwKlo = 2, PwrKlo = 3, Sc3244x = 4 };
enum class MemoryMonitorType { No = 0, Short = 1, Detailed = 2 };

constexpr std::size_t kMaxIniText = 259;

struct VigiloConfig {
    bool suppressErrorMessageBoxes = true;
    bool fltOnVigiloErrors = false;
    std::string faultWatchExeFilename = "\\HDD\\App\\System\\FaultWatch.exe";
    std::string fltwReportFileName = "\\HDD\\App\\System\\FLTCause.log";
    int32_t wakeUpPeriodMs = 1000;
    bool useDorvelSoundPatch = false;
    bool createSystemReportOnRtError = true;
    InternalWatchDogKind internalKind = InternalWatchDogKind::No;
    int32_t internalTimeoutMs = 10000;
    int32_t touchApproximate = -1;
    KeyChain reportChain;
    KeyChain shotChain;
    std::string reportTextFileName;
    std::string roundRobinFolderName;
    int32_t roundRobinMaxSize = 5242880;
    int32_t shotWidth = 0;
    int32_t shotHeight = 0;
    std::string shotFileName;
    MemoryMonitorType memoryType = MemoryMonitorType::No;
    std::string memoryReportFileName;
    int32_t memoryDivisionFactor = 1;
};

// Reads the key lines after the "[VIGILO]" line, logging each key it applies; VGLogEnable
// takes effect on the log at once.
void ReadVigiloIni(FILE* file, VigiloConfig& config);
// Applies one value line (as read from the file, line end included) to the settings.
void ApplyVigiloIniLine(const std::string& line, VigiloConfig& config);
// The codes of a key-chain value.
KeyChain ParseKeyChain(const std::string& value);
// atoi's reading: optional sign, digits up to the first other character, 0 without any.
int32_t IniNumber(const std::string& value);

// Feeds a key down: true when it completes the chain (the position then starts over).
bool AdvanceKeyChain(KeyChain& chain, uint32_t virtualKey);
// Feeds a release point: true when it completes the sequence.
bool AdvanceTouchSequence(TouchSequence& sequence, int32_t x, int32_t y, int32_t tolerance);
// The default sequences: the report's taps, and the screen shot's, which starts off the screen.
TouchSequence DefaultReportTouchSequence();
TouchSequence DefaultShotTouchSequence();
