// The host layer: the one door from the system to the operating system.
// Engine code reaches files, threads, events and the rest through cvnOS_* (built on this);
// the few services that have no cvnOS_* form are here. Tests replace behaviour through the
// hooks at the end rather than touching the code under test.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cvnHost {

// ---- Device paths ---------------------------------------------------------------------
// Device paths (\App\..., \HDD\APP\..., \SDMMC\..., \SD Card\..., drive-letter forms) resolve
// to folders below one device root. The root comes from SetDeviceRoot, else from the
// environment variable CVN_DEVICE_ROOT.
constexpr const char* kDeviceRootVariable = "CVN_DEVICE_ROOT";
void SetDeviceRoot(const std::string& hostFolder);
std::string DeviceRoot();
// What keeps one running device's named objects (shared memory, events, doors) apart from
// another's on the same machine: the letters and digits of CVN_DEVICE_SCOPE (at most 16),
// which the device's start script sets and every program it starts inherits. Empty when unset.
constexpr const char* kDeviceScopeVariable = "CVN_DEVICE_SCOPE";
std::string DeviceScope();

// Host path of a device path: each existing component matched case-insensitively as on FAT,
// components that do not exist yet keep the case given. Empty when the path would leave the
// root (.., links out of it), when no root is set, or when the path is malformed; the last
// error then says which (kErrorAccessDenied, kErrorPathNotFound, kErrorInvalidName).
// Backslash and slash both separate components; "." is skipped and ".." goes up within the
// root. A drive-letter form "X:\..." names the folder "X" below the root.
std::optional<std::string> ResolvePath(std::u16string_view devicePath);
// Forget cached component matches (after something outside the layer renamed files).
void FlushPathCache();
// While one lives on a thread, the folders that thread's paths resolve through are kept, so a
// scan that reaches many files in few folders resolves each folder once; folders holding the
// files it reaches are kept open (a few hundred at most), and those files are opened and looked
// at by their names in them. For a short walk (a map scan): a folder renamed during it is seen
// only after it ends. Scopes nest; the outermost one drops what was kept and closes its folders.
class PathScanScope {
public:
    PathScanScope();
    ~PathScanScope();
    PathScanScope(const PathScanScope&) = delete;
    PathScanScope& operator=(const PathScanScope&) = delete;
};

// ---- Text ---------------------------------------------------------------------------
// Ill-formed input (a lone surrogate, a bad UTF-8 sequence) becomes U+FFFD, one for each
// maximal ill-formed subpart.
std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view utf8);

// ---- Errors -------------------------------------------------------------------------
// The calling thread's last error, as the Windows code that callers test.
constexpr uint32_t kErrorSuccess = 0;
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorPathNotFound = 3;
constexpr uint32_t kErrorTooManyOpenFiles = 4;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorInvalidHandle = 6;
constexpr uint32_t kErrorNotEnoughMemory = 8;
constexpr uint32_t kErrorNotSameDevice = 17;
constexpr uint32_t kErrorNoMoreFiles = 18;
constexpr uint32_t kErrorGenFailure = 31;
constexpr uint32_t kErrorSharingViolation = 32;
constexpr uint32_t kErrorNotSupported = 50;
constexpr uint32_t kErrorFileExists = 80;
constexpr uint32_t kErrorInvalidParameter = 87;
constexpr uint32_t kErrorDiskFull = 112;
constexpr uint32_t kErrorInvalidName = 123;
constexpr uint32_t kErrorModuleNotFound = 126;
constexpr uint32_t kErrorProcNotFound = 127;
constexpr uint32_t kErrorNegativeSeek = 131;
constexpr uint32_t kErrorDirNotEmpty = 145;
constexpr uint32_t kErrorBusy = 170;
constexpr uint32_t kErrorAlreadyExists = 183;
constexpr uint32_t kErrorFilenameTooLong = 206;
constexpr uint32_t kErrorInvalidAddress = 487;
constexpr uint32_t kErrorIoDevice = 1117;
constexpr uint32_t kErrorCantResolveFilename = 1921;
uint32_t LastError();
void SetLastError(uint32_t code);
uint32_t ErrorFromErrno(int err);

// ---- Clock and process ----------------------------------------------------------------
// Milliseconds of the monotonic clock, wrapping at 2^32 like the device's tick count.
uint32_t TickCount();
// A clock in place of the monotonic one for every TickCount (tests step time by hand);
// null gives the monotonic clock back.
using TickSource = uint32_t (*)();
void SetTickSource(TickSource source);
// A clock in place of the real one for every GetSystemTime (cvnHostDevice.h), so that tests
// set the universal time by hand; null gives the real clock back.
struct SystemTime;
using SystemTimeSource = SystemTime (*)();
void SetSystemTimeSource(SystemTimeSource source);
// A value unique to this process among the running ones (its process id).
uint32_t CurrentProcessId();

// ---- Debug output -------------------------------------------------------------------
// The kernel debugger's output: written to standard error, and to the sink when one is set.
void DebugOutput(std::u16string_view text);
using DebugSink = std::function<void(std::u16string_view)>;
void SetDebugSink(DebugSink sink);

// ---- Loadable modules ---------------------------------------------------------------
// Device or host path of a shared library; entry points are extern "C". A path that starts
// with "/" is a host path used as is, a bare file name goes to the loader's search, anything
// else is a device path resolved below the root.
void* LoadModule(std::u16string_view path);
void* FindSymbol(void* module, const char* name);
bool FreeModule(void* module);

// ---- Multimedia timer ---------------------------------------------------------------
// One timer thread with a steady-clock queue, 10 ms resolution. The callback runs on that
// thread. TimeKillEvent waits for a running callback unless called from inside it.
using TimerCallback = void (*)(uint32_t timerId, uint32_t message, uintptr_t user, uintptr_t reserved1,
                               uintptr_t reserved2);
// Returns the timer id, 0 when refused (a period of 0 or no callback). Periodic events keep
// their phase: a late callback delays the next one, missed periods are skipped, never bunched.
// A one-shot timer is gone once its callback has returned.
uint32_t TimeSetEvent(uint32_t periodMs, uint32_t resolutionMs, TimerCallback callback, uintptr_t user,
                      bool periodic);
// 0 when the timer was killed, non-zero when the id is unknown.
uint32_t TimeKillEvent(uint32_t timerId);

}  // namespace cvnHost
