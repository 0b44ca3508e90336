#include "cvnHostDevice.h"

#include "cvnHost.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace cvnHost {
namespace {

struct DeviceState {
    std::mutex mutex;
    std::vector<DeviceRequest> requests;
    std::function<void(const DeviceRequest&)> sink;
    TimeZoneBias zone;
    std::u16string sdCardFolder;
    std::function<std::optional<uint64_t>(const std::string&)> freeSpaceHook;
};

std::atomic<SystemTimeSource> g_systemTimeSource{nullptr};

DeviceState& State()
{
    static DeviceState* state = new DeviceState;  // used until the last thread ends
    return *state;
}

bool Record(const DeviceRequest& request)
{
    DeviceState& s = State();
    std::function<void(const DeviceRequest&)> sink;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.requests.push_back(request);
        if (request.kind == DeviceRequest::Kind::TimeZone)
            s.zone = request.zone;
        sink = s.sink;
    }
    if (sink)
        sink(request);
    return true;
}

}  // namespace

SystemTime GetSystemTime()
{
    if (const SystemTimeSource source = g_systemTimeSource.load(std::memory_order_acquire))
        return source();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    SystemTime time;
    time.year = static_cast<uint16_t>(utc.tm_year + 1900);
    time.month = static_cast<uint16_t>(utc.tm_mon + 1);
    time.dayOfWeek = static_cast<uint16_t>(utc.tm_wday);
    time.day = static_cast<uint16_t>(utc.tm_mday);
    time.hour = static_cast<uint16_t>(utc.tm_hour);
    time.minute = static_cast<uint16_t>(utc.tm_min);
    time.second = static_cast<uint16_t>(utc.tm_sec);
    time.milliseconds = static_cast<uint16_t>(now.tv_nsec / 1000000);
    return time;
}

void SetSystemTimeSource(SystemTimeSource source)
{
    g_systemTimeSource.store(source, std::memory_order_release);
}

bool SetSystemTime(const SystemTime& time)
{
    DeviceRequest request;
    request.kind = DeviceRequest::Kind::SystemTime;
    request.time = time;
    return Record(request);
}

bool SetTimeZoneBias(const TimeZoneBias& zone)
{
    DeviceRequest request;
    request.kind = DeviceRequest::Kind::TimeZone;
    request.zone = zone;
    return Record(request);
}

bool SetPowerState(const PowerStateRequest& power)
{
    DeviceRequest request;
    request.kind = DeviceRequest::Kind::PowerState;
    request.power = power;
    return Record(request);
}

bool PlaySoundFile(std::u16string_view devicePath)
{
    const std::optional<std::string> host = ResolvePath(devicePath);
    struct stat info {};
    if (!host || ::stat(host->c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    DeviceRequest request;
    request.kind = DeviceRequest::Kind::Sound;
    request.soundFile = *host;
    return Record(request);
}

bool RunFirmwareProgrammer(std::u16string_view devicePath)
{
    DeviceRequest request;
    request.kind = DeviceRequest::Kind::FirmwareUpdate;
    request.programmer = ToUtf8(devicePath);
    return Record(request);
}

TimeZoneBias GetTimeZoneBias()
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.zone;
}

std::vector<DeviceRequest> DeviceRequests()
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.requests;
}

void ClearDeviceRequests()
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.requests.clear();
    s.zone = {};
}

void SetDeviceRequestSink(std::function<void(const DeviceRequest&)> sink)
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

std::optional<uint64_t> FreeBytesAvailable(std::u16string_view devicePath)
{
    const std::optional<std::string> host = ResolvePath(devicePath);
    if (!host)
        return std::nullopt;
    std::function<std::optional<uint64_t>(const std::string&)> hook;
    {
        DeviceState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        hook = s.freeSpaceHook;
    }
    if (hook)
        return hook(*host);
    struct statvfs volume {};
    if (::statvfs(host->c_str(), &volume) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return std::nullopt;
    }
    return static_cast<uint64_t>(volume.f_bavail) * static_cast<uint64_t>(volume.f_frsize);
}

void SetSdCardFolder(std::u16string folder)
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sdCardFolder = std::move(folder);
}

std::u16string SdCardFolder()
{
    if (const char* value = std::getenv(kSdCardFolderVariable); value != nullptr && value[0] != '\0')
        return ToUtf16(value);
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.sdCardFolder;
}

bool SdCardPresent()
{
    const std::u16string folder = SdCardFolder();
    if (folder.empty())
        return false;
    const std::optional<std::string> host = ResolvePath(folder);
    struct stat st {};
    return host && ::stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void SetFreeSpaceHook(std::function<std::optional<uint64_t>(const std::string& hostPath)> hook)
{
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.freeSpaceHook = std::move(hook);
}

}  // namespace cvnHost
