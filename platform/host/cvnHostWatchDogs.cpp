#include "cvnHostWatchDogs.h"

#include "cvnHost.h"
#include "cvnHostDeviceState.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>
#include <algorithm>

namespace cvnHost {

namespace {

std::mutex g_timersMutex;
std::map<std::u16string, std::weak_ptr<WatchDogTimer>>& Timers()
{
    static std::map<std::u16string, std::weak_ptr<WatchDogTimer>> timers;
    return timers;
}

// ---- The device's watchdog state ----
struct DeviceWatchDog {
    std::mutex mutex;
    bool armed = false;
    uint32_t timeout = 0;
    uint32_t since = 0;
    bool mapped = false;
    uint32_t control = 0;
    uint32_t reload = 0;
    uint32_t countAtWrite = 0;
    uint32_t countWritten = 0;  // tick of the last count write
    uint32_t rate = 1526;  // counts per second
    bool checker = false;
};

DeviceWatchDog& Device()
{
    static DeviceWatchDog* device = new DeviceWatchDog;  // outlives the checker thread
    return *device;
}

constexpr uint32_t kTimerBit = 0x20;
constexpr uint32_t kResetBit = 0x01;

uint32_t CountLocked(const DeviceWatchDog& d)
{
    if (!(d.control & kTimerBit))
        return d.countAtWrite;
    const uint64_t passed = uint64_t(uint32_t(TickCount() - d.countWritten)) * d.rate / 1000;
    return passed >= d.countAtWrite ? 0 : d.countAtWrite - uint32_t(passed);
}

void StartCheckerLocked(DeviceWatchDog& d)
{
    if (d.checker)
        return;
    d.checker = true;
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            CheckDeviceWatchDog();
        }
    }).detach();
}

}  // namespace

WatchDogTimer::WatchDogTimer(std::u16string name, uint32_t period, uint32_t wait, uint32_t action, uint32_t parameter,
                             int fd)
    : name_(std::move(name)), period_(period), wait_(wait), action_(action), parameter_(parameter), fd_(fd)
{
}

WatchDogTimer::~WatchDogTimer()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::shared_ptr<WatchDogTimer> WatchDogTimer::Create(std::u16string_view name, uint32_t periodMs, uint32_t waitMs,
                                                     uint32_t defaultAction, uint32_t parameter, uint32_t)
{
    if (name.empty() || periodMs == 0) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_timersMutex);
    auto& timers = Timers();
    const std::u16string key(name);
    if (auto found = timers.find(key); found != timers.end()) {
        if (std::shared_ptr<WatchDogTimer> timer = found->second.lock()) {
            SetLastError(kErrorAlreadyExists);
            return timer;
        }
    }
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    std::shared_ptr<WatchDogTimer> timer(new WatchDogTimer(key, periodMs, waitMs, defaultAction, parameter, fd));
    timers[key] = timer;
    SetLastError(kErrorSuccess);
    return timer;
}

void WatchDogTimer::Arm(bool on)
{
    itimerspec timing {};
    if (on) {
        timing.it_value.tv_sec = period_ / 1000;
        timing.it_value.tv_nsec = long(period_ % 1000) * 1000000L;
    }
    ::timerfd_settime(fd_, 0, &timing, nullptr);
    started_ = on;
    since_ = TickCount();
}

bool WatchDogTimer::Start()
{
    Arm(true);
    return true;
}

bool WatchDogTimer::Stop()
{
    Arm(false);
    return true;
}

bool WatchDogTimer::Refresh()
{
    if (started_)
        Arm(true);
    return true;
}

bool WatchDogTimer::Expired()
{
    uint64_t expirations = 0;
    if (::read(fd_, &expirations, sizeof expirations) < 0) {
        // nothing pending
    }
    return started_ && uint32_t(TickCount() - since_) >= period_;
}

int WatchDogTimer::Fd() const
{
    return fd_;
}

int WaitReadable(const int* fds, std::size_t count, uint32_t timeoutMs)
{
    std::vector<pollfd> polled;
    for (std::size_t i = 0; i < count; ++i)
        polled.push_back(pollfd {fds[i], POLLIN, 0});
    const int ready = ::poll(polled.data(), polled.size(), int(std::min<uint32_t>(timeoutMs, 0x7FFFFFFF)));
    if (ready <= 0)
        return -1;
    for (std::size_t i = 0; i < polled.size(); ++i)
        if (polled[i].revents & (POLLIN | POLLHUP | POLLERR))
            return int(i);
    return -1;
}

void ArmDeviceWatchDog(uint32_t timeoutMs)
{
    DeviceWatchDog& d = Device();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.armed = true;
    d.timeout = timeoutMs;
    d.since = TickCount();
    StartCheckerLocked(d);
}

void RefreshDeviceWatchDog()
{
    DeviceWatchDog& d = Device();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.since = TickCount();
}

void DisarmDeviceWatchDog()
{
    DeviceWatchDog& d = Device();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.armed = false;
}

bool DeviceWatchDogArmed()
{
    DeviceWatchDog& d = Device();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.armed || (d.control & (kTimerBit | kResetBit)) == (kTimerBit | kResetBit);
}

bool CheckDeviceWatchDog()
{
    DeviceWatchDog& d = Device();
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        bool ranOut = false;
        if (d.armed && uint32_t(TickCount() - d.since) >= d.timeout) {
            d.armed = false;
            ranOut = true;
        }
        if ((d.control & (kTimerBit | kResetBit)) == (kTimerBit | kResetBit) && CountLocked(d) == 0) {
            d.control = 0;
            ranOut = true;
        }
        if (!ranOut)
            return false;
    }
    DebugOutput(u"device watchdog ran out\n");
    RequestPowerState(PowerStateRequest {kPowerStateReset, kPowerForce});
    return true;
}

bool MapDeviceRegisters(uint32_t physicalAddress, uint32_t bytes)
{
    if (physicalAddress != kWatchDogRegistersAddress || bytes == 0 || bytes > 0x4000) {
        SetLastError(kErrorInvalidAddress);
        return false;
    }
    DeviceWatchDog& d = Device();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.mapped = true;
    return true;
}

void UnmapDeviceRegisters()
{
    DeviceWatchDog& d = Device();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.mapped = false;
}

bool DeviceRegistersMapped()
{
    DeviceWatchDog& d = Device();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.mapped;
}

uint32_t ReadDeviceRegister(uint32_t offset)
{
    DeviceWatchDog& d = Device();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (!d.mapped)
        return 0;
    switch (offset) {
    case kWatchDogControl: return d.control;
    case kWatchDogReload: return d.reload;
    case kWatchDogCount: return CountLocked(d);
    default: return 0;
    }
}

void WriteDeviceRegister(uint32_t offset, uint32_t value)
{
    DeviceWatchDog& d = Device();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (!d.mapped)
        return;
    switch (offset) {
    case kWatchDogControl:
        if ((value & kTimerBit) && !(d.control & kTimerBit)) {
            d.countAtWrite = CountLocked(d);
            d.countWritten = TickCount();
        }
        d.control = value & 0xFFFF;
        if ((d.control & (kTimerBit | kResetBit)) == (kTimerBit | kResetBit))
            StartCheckerLocked(d);
        break;
    case kWatchDogReload: d.reload = value & 0xFFFF; break;
    case kWatchDogCount:
        d.countAtWrite = value & 0xFFFF;
        d.countWritten = TickCount();
        break;
    default: break;
    }
}

void SetWatchDogCountRate(uint32_t countsPerSecond)
{
    DeviceWatchDog& d = Device();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.rate = countsPerSecond;
}

}  // namespace cvnHost
