#include "cvnHostDeviceState.h"

#include "cvnHost.h"
#include "cvnHostHardware.h"
#include "cvnHostProgram.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <tuple>

namespace cvnHost {
namespace {

constexpr uint32_t kPowerStateOn = 0x00010000;
constexpr uint32_t kPowerStateOff = 0x00020000;
constexpr uint32_t kPowerStateSuspend = 0x00200000;
constexpr int kWatchIntervalMs = 200;
// A state file is a few short lines; more is not read.
constexpr std::streamsize kMaxStateBytes = 4096;

struct Watch {
    std::mutex mutex;
    bool open = false;
    std::string root;
    std::thread thread;
    int stopFd = -1;
    DeviceStateFile applied;
};

Watch& TheWatch()
{
    static Watch* watch = new Watch;
    return *watch;
}

std::string StatePath(const std::string& root)
{
    return root + "/" + kDeviceStateFile;
}

// The file as the simulated device takes it: USB power counts as external power.
void Apply(const DeviceStateFile& state, const DeviceStateFile* before)
{
    SetUsbHostLinked(state.usb);
    SetKeyHeld(0x72, state.f3Held);  // F3
    const bool external = state.ac || state.usb;
    const bool wasExternal = before && (before->ac || before->usb);
    if (!before || before->battery != state.battery || external != wasExternal) {
        std::optional<PowerStatus> status = GetPowerStatus();
        PowerStatus next = status.value_or(PowerStatus{});
        next.batteryLifePercent = state.battery;
        next.acLineStatus = external ? kAcLineOnline : kAcLineOffline;
        SetPowerStatus(next);
    }
}

// A rewrite renames a new file over the old one: a new inode, even within one tick of the
// coarse file clock.
std::optional<std::tuple<int64_t, int64_t, uint64_t>> Stamp(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return std::make_tuple(static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                           static_cast<int64_t>(st.st_size), static_cast<uint64_t>(st.st_ino));
}

void WatchLoop(std::string root, int stopFd)
{
    auto stamp = Stamp(StatePath(root));
    for (;;) {
        pollfd stop{stopFd, POLLIN, 0};
        if (::poll(&stop, 1, kWatchIntervalMs) != 0)
            return;
        // The power manager's part: quiet seconds make the user inactive.
        CheckUserQuiet();
        auto now = Stamp(StatePath(root));
        if (now == stamp)
            continue;
        stamp = now;
        std::optional<DeviceStateFile> state = ReadDeviceStateFile(root);
        if (!state)
            continue;
        Watch& w = TheWatch();
        DeviceStateFile before;
        {
            std::lock_guard lock(w.mutex);
            before = w.applied;
            w.applied = *state;
        }
        Apply(*state, &before);
    }
}

bool ParseBool(std::string_view value, std::string_view yes, std::string_view no, bool& out)
{
    if (value == yes) {
        out = true;
        return true;
    }
    if (value == no) {
        out = false;
        return true;
    }
    return false;
}

}  // namespace

std::optional<DeviceStateFile> ReadDeviceStateFile(const std::string& root)
{
    std::ifstream in(StatePath(root), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(kMaxStateBytes), '\0');
    in.read(text.data(), kMaxStateBytes);
    text.resize(static_cast<std::size_t>(in.gcount()));
    DeviceStateFile state;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        const std::string_view key(line.data(), space);
        const std::string_view value(line.data() + space + 1, line.size() - space - 1);
        if (key == "battery") {
            unsigned percent = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), percent);
            if (error == std::errc() && end == value.data() + value.size() && percent <= 100)
                state.battery = static_cast<uint8_t>(percent);
        } else if (key == "ac") {
            ParseBool(value, "on", "off", state.ac);
        } else if (key == "usb") {
            ParseBool(value, "plugged", "unplugged", state.usb);
        } else if (key == "suspended") {
            ParseBool(value, "yes", "no", state.suspended);
        } else if (key == "f3") {
            ParseBool(value, "held", "released", state.f3Held);
        }
    }
    return state;
}

std::string FormatDeviceStateFile(const DeviceStateFile& state)
{
    return "battery " + std::to_string(state.battery) + "\n" + "ac " + (state.ac ? "on" : "off") + "\n" + "usb " +
           (state.usb ? "plugged" : "unplugged") + "\n" + "suspended " + (state.suspended ? "yes" : "no") + "\n" +
           "f3 " + (state.f3Held ? "held" : "released") + "\n";
}

bool WriteDeviceStateFile(const std::string& root, const DeviceStateFile& state)
{
    if (root.empty())
        return false;
    const std::string path = StatePath(root);
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << FormatDeviceStateFile(state);
        if (!out.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool OpenDeviceStateFile()
{
    Watch& w = TheWatch();
    std::lock_guard lock(w.mutex);
    if (w.open)
        return true;
    const std::string root = DeviceRoot();
    if (root.empty())
        return false;
    std::optional<DeviceStateFile> state = ReadDeviceStateFile(root);
    if (!state) {
        state = DeviceStateFile{};
        if (!WriteDeviceStateFile(root, *state))
            return false;
    }
    const int stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (stopFd < 0)
        return false;
    w.applied = *state;
    Apply(*state, nullptr);
    try {
        w.thread = std::thread(WatchLoop, root, stopFd);
    } catch (const std::system_error&) {
        ::close(stopFd);
        return false;
    }
    w.root = root;
    w.stopFd = stopFd;
    w.open = true;
    return true;
}

void CloseDeviceStateFile()
{
    Watch& w = TheWatch();
    std::thread thread;
    int stopFd = -1;
    {
        std::lock_guard lock(w.mutex);
        if (!w.open)
            return;
        w.open = false;
        thread = std::move(w.thread);
        stopFd = w.stopFd;
        w.stopFd = -1;
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopFd, &one, sizeof one);
    if (thread.joinable())
        thread.join();
    ::close(stopFd);
}

bool RequestPowerState(const PowerStateRequest& request)
{
    const bool recorded = SetPowerState(request);
    // On the device a reset or power-off never returns; here the program goes on to its end, and
    // whatever it requests on the way is recorded without a second line or stop.
    static std::atomic<bool> ending{false};
    const bool ends = request.state == kPowerStateOff || request.state == kPowerStateReset;
    if (ends && ending.load())
        return recorded;
    const char16_t* line = u"power state (recorded)\n";
    if (request.state == kPowerStateSuspend)
        line = u"suspend (recorded)\n";
    else if (request.state == kPowerStateOff)
        line = u"power off (recorded)\n";
    else if (request.state == kPowerStateReset)
        line = u"reset (recorded)\n";
    else if (request.state == kPowerStateOn)
        line = u"on (recorded)\n";
    DebugOutput(line);

    Watch& w = TheWatch();
    std::string root;
    {
        std::lock_guard lock(w.mutex);
        if (!w.open)
            return recorded;
        root = w.root;
    }
    if (ends) {
        // Ends the program as a stop request does, so its shutdown runs.
        ending.store(true);
        ::kill(::getpid(), SIGTERM);
        return recorded;
    }
    if (request.state != kPowerStateSuspend)
        return recorded;
    std::optional<DeviceStateFile> state = ReadDeviceStateFile(root);
    DeviceStateFile asleep = state.value_or(DeviceStateFile{});
    asleep.suspended = true;
    WriteDeviceStateFile(root, asleep);
    DebugOutput(u"suspended: press the button (scripts/device.sh button) to resume\n");
    // Sleeps until the button clears the flag, or the program is asked to stop.
    const int stop = StopRequestFd();
    for (;;) {
        pollfd ready{stop, POLLIN, 0};
        if (stop >= 0 && ::poll(&ready, 1, kWatchIntervalMs) > 0)
            break;
        if (stop < 0)
            ::usleep(kWatchIntervalMs * 1000);
        state = ReadDeviceStateFile(root);
        if (!state || !state->suspended)
            break;
    }
    NotifyResume();
    return recorded;
}

}  // namespace cvnHost
