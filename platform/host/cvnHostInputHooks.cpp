// Hooks as files in the windows' runtime folder: "hook-<kind>-<handle>.hook" holding the window.
#include "cvnHostInputHooks.h"

#include "cvnHost.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace cvnHost {

namespace {

constexpr std::size_t kMaxRecordBytes = 32;

std::string HookPath(const std::string& folder, int kind, HookHandle hook)
{
    char name[64];
    std::snprintf(name, sizeof name, "/hook-%d-%" PRIu64 ".hook", kind, uint64_t(hook));
    return folder + name;
}

struct Installed {
    std::string path;
    int kind = 0;
    HookHandle hook = 0;
    WindowHandle window = 0;
};

std::vector<Installed> InstalledHooks(const std::string& folder)
{
    std::vector<Installed> hooks;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return hooks;
    while (const dirent* entry = ::readdir(dir)) {
        int kind = 0;
        uint64_t hook = 0;
        char tail[8] = {};
        if (std::sscanf(entry->d_name, "hook-%d-%" SCNu64 ".%5s", &kind, &hook, tail) != 3 ||
            std::string(tail) != "hook")
            continue;
        Installed installed {folder + "/" + entry->d_name, kind, HookHandle(hook), 0};
        const int fd = ::open(installed.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        char buffer[kMaxRecordBytes + 1] = {};
        const ssize_t read = ::read(fd, buffer, kMaxRecordBytes);
        ::close(fd);
        uint64_t window = 0;
        if (read > 0 && std::sscanf(buffer, "%" SCNu64, &window) == 1 && window != 0) {
            installed.window = WindowHandle(window);
            hooks.push_back(installed);
        }
        if (hooks.size() >= 256)
            break;  // bounded: a folder flooded with records is not walked further
    }
    ::closedir(dir);
    return hooks;
}

}  // namespace

HookHandle SetInputHook(int kind, WindowHandle window)
{
    if ((kind != kKeyboardHook && kind != kTouchHook) || window == 0 || window == kBroadcastWindow) {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    const std::string folder = WindowRuntimeFolder();
    if (folder.empty())
        return 0;
    static std::atomic<uint32_t> counter{0};
    const HookHandle hook = (HookHandle(CurrentProcessId()) << 20) | (counter.fetch_add(1) % 0xFFFFF + 1);
    const std::string path = HookPath(folder, kind, hook);
    const std::string aside = path + ".new";
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno));
        return 0;
    }
    const std::string record = std::to_string(uint64_t(window)) + "\n";
    const bool written = ::write(fd, record.data(), record.size()) == ssize_t(record.size());
    ::close(fd);
    if (!written || ::rename(aside.c_str(), path.c_str()) != 0) {
        SetLastError(ErrorFromErrno(errno));
        ::unlink(aside.c_str());
        return 0;
    }
    return hook;
}

bool RemoveInputHook(HookHandle hook)
{
    const std::string folder = WindowRuntimeFolder();
    if (hook != 0 && !folder.empty()) {
        for (const int kind : {kKeyboardHook, kTouchHook})
            if (::unlink(HookPath(folder, kind, hook).c_str()) == 0)
                return true;
    }
    SetLastError(kErrorInvalidParameter);
    return false;
}

std::size_t NotifyInputHooks(int kind, uint32_t message, LParam data)
{
    const std::string folder = WindowRuntimeFolder();
    if (folder.empty())
        return 0;
    std::size_t reached = 0;
    for (const Installed& installed : InstalledHooks(folder)) {
        if (installed.kind != kind)
            continue;
        if (PostMessage(installed.window, kInputHookMessage, WParam(message), data))
            ++reached;
        else if (LastError() == kErrorInvalidWindowHandle)
            ::unlink(installed.path.c_str());  // its window ended
    }
    return reached;
}

void SimulateTap(int32_t x, int32_t y)
{
    NotifyInputHooks(kTouchHook, kTapDownMessage, PackPoint(x, y));
    NotifyInputHooks(kTouchHook, kTapUpMessage, PackPoint(x, y));
}

}  // namespace cvnHost
