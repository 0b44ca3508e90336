// The program's own path, the serial number, the user alert and the stop request.
#include "cvnHostProgram.h"

#include "cvnHost.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace cvnHost {
namespace {

std::string RealPath(const std::string& path)
{
    char buffer[PATH_MAX];
    if (path.empty() || ::realpath(path.c_str(), buffer) == nullptr)
        return {};
    return buffer;
}

struct BeepState {
    std::mutex mutex;
    std::atomic<uint32_t> count {0};
    std::shared_ptr<const std::function<void()>> sink;
};

BeepState& Beeps()
{
    static BeepState* state = new BeepState;  // used until the last thread ends
    return *state;
}

int g_stopPipe[2] = {-1, -1};

void OnStopSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe already says "stop".
    [[maybe_unused]] const ssize_t written = ::write(g_stopPipe[1], &byte, 1);
}

}  // namespace

std::u16string ModuleDevicePathOf(const std::string& hostPath)
{
    const std::string program = RealPath(hostPath);
    if (program.empty())
        return {};
    const std::string root = RealPath(DeviceRoot());
    std::string device;
    if (!root.empty() && program.size() > root.size() && program.compare(0, root.size(), root) == 0 &&
        (program[root.size()] == '/' || root == "/")) {
        device = program.substr(root == "/" ? 0 : root.size());
    } else {
        device = "/HDD/APP/" + program.substr(program.find_last_of('/') + 1);
    }
    for (char& c : device) {
        if (c == '/')
            c = '\\';
    }
    return ToUtf16(device);
}

std::u16string ModuleDevicePath()
{
    return ModuleDevicePathOf("/proc/self/exe");
}

std::optional<std::u16string> DeviceSerialNumber()
{
    const char* value = std::getenv(kDeviceSerialVariable);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    std::u16string serial = ToUtf16(value);
    if (serial.size() > 39)
        serial.resize(39);
    return serial;
}

void MessageBeep()
{
    BeepState& state = Beeps();
    state.count.fetch_add(1);
    std::shared_ptr<const std::function<void()>> sink;
    {
        std::lock_guard lock(state.mutex);
        sink = state.sink;
    }
    if (sink && *sink)
        (*sink)();
}

uint32_t BeepCount()
{
    return Beeps().count.load();
}

void SetBeepSink(std::function<void()> sink)
{
    BeepState& state = Beeps();
    std::lock_guard lock(state.mutex);
    state.sink = sink ? std::make_shared<const std::function<void()>>(std::move(sink)) : nullptr;
}

int StopRequestFd()
{
    static const int fd = [] {
        if (::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return -1;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGINT, &action, nullptr);
        ::sigaction(SIGTERM, &action, nullptr);
        return g_stopPipe[0];
    }();
    return fd;
}

bool EndWithParent(bool outright)
{
    return ::prctl(PR_SET_PDEATHSIG, outright ? SIGKILL : SIGTERM) == 0;
}

}  // namespace cvnHost
