// What the health monitor captures before it ends or when asked: the system report with its
// screen shot (all other threads lowered meanwhile), the platform's dump settings, the
// round-robin folder of earlier captures, and the hand-over to the fault watch.
#pragma once

#include "cvnHostRegistry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct VigiloConfig;

// The capture sequence; quiet draws and sounds nothing. Always true.
bool CreateSystemReport(const VigiloConfig& config, bool quiet);
void SuspendAllThreads();
void ResumeAllThreads();
// Under the platform's dump-file mutex (waited for up to 5 minutes); this device writes no
// crash dump, so the capture is logged as failed and the result is false.
constexpr char16_t kDumpFilesMutex[] = u"WatsonMutexDumpFiles";
bool CreateFullDump();
// Starts the fault watch with "-Reset" or "-FullDump"; true when it started.
bool StartFaultWatch(const VigiloConfig& config, bool reset);
[[noreturn]] void GenerateFault();

// The platform's dump settings: "System\ErrorReporting\DumpSettings" of the device's registry.
constexpr char16_t kDumpSettingsKey[] = u"System\\ErrorReporting\\DumpSettings";
void EnsureDumpType();
// The dump folder as Init uses it: "DumpDirectory" with a backslash, or "\NULL\" when dumps are
// off or the settings cannot be read.
std::string DumpFolderFromSettings();
// The registry routines over the dump settings key; their lines go to the kernel debug output.
// A value of the other type is refused with a line, a missing one silently; a text must fit
// 260 units with its terminator. The writer changes only a value that exists with its type.
enum class RegistryType { Dword, String };
std::optional<cvnHost::RegistryData> RegReadValue(RegistryType type, std::u16string_view name);
bool RegWriteValue(std::u16string_view name, uint32_t data);

// Moves what the dump folder holds into a new numbered entry of the round-robin folder and
// trims the oldest entries to the size limit; false only when a folder cannot be created.
bool ArrangeCrashDumps(const std::string& roundRobinFolder, const std::string& dumpFolder, int32_t sizeLimit);
// Folder routines over UTF-16 device paths ending with a backslash.
int32_t MoveFolderContents(const std::u16string& destination, const std::u16string& source);
bool DeleteFolderTree(const std::u16string& folder);
int32_t GetFolderSize(const std::u16string& folder);
