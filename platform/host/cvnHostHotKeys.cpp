// Hot-key registrations as small files in the windows' runtime folder, one per virtual key:
// "hotkey-XX.key" holding "<window> <id> <modifiers>". A file is written aside and renamed
// into place, so a reader sees a whole registration or none. A registration counts only while
// its window lives, so one left by an ended program is taken over.
#include "cvnHostHotKeys.h"

#include "cvnHost.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <string>

namespace cvnHost {

namespace {

constexpr std::size_t kMaxRecordBytes = 64;

std::string KeyPath(const std::string& folder, uint32_t virtualKey)
{
    char name[32];
    std::snprintf(name, sizeof name, "/hotkey-%02X.key", unsigned(virtualKey));
    return folder + name;
}

std::optional<HotKeyHolder> ReadRecord(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    char buffer[kMaxRecordBytes + 1] = {};
    const ssize_t read = ::read(fd, buffer, kMaxRecordBytes);
    ::close(fd);
    if (read <= 0)
        return std::nullopt;
    buffer[read] = '\0';
    uint64_t window = 0;
    int id = 0;
    unsigned modifiers = 0;
    if (std::sscanf(buffer, "%" SCNu64 " %d %u", &window, &id, &modifiers) != 3 || window == 0)
        return std::nullopt;
    return HotKeyHolder{WindowHandle(window), id, modifiers};
}

bool WriteRecord(const std::string& path, const HotKeyHolder& holder)
{
    const std::string aside = path + "." + std::to_string(::getpid()) + ".new";
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    char record[kMaxRecordBytes];
    const int length = std::snprintf(record, sizeof record, "%" PRIu64 " %d %u\n", uint64_t(holder.window), holder.id,
                                     unsigned(holder.modifiers));
    const bool written = length > 0 && ::write(fd, record, std::size_t(length)) == length;
    ::close(fd);
    if (!written || ::rename(aside.c_str(), path.c_str()) != 0) {
        SetLastError(ErrorFromErrno(errno));
        ::unlink(aside.c_str());
        return false;
    }
    return true;
}

bool WindowLives(WindowHandle window)
{
    const std::vector<WindowInfo> windows = EnumWindows();
    return std::any_of(windows.begin(), windows.end(), [window](const WindowInfo& info) { return info.handle == window; });
}

}  // namespace

std::optional<HotKeyHolder> HotKeyHolderOf(uint32_t virtualKey)
{
    if (virtualKey == 0 || virtualKey > 254)
        return std::nullopt;
    const std::string folder = WindowRuntimeFolder();
    if (folder.empty())
        return std::nullopt;
    const std::string path = KeyPath(folder, virtualKey);
    const std::optional<HotKeyHolder> holder = ReadRecord(path);
    if (!holder)
        return std::nullopt;
    if (!WindowLives(holder->window)) {
        ::unlink(path.c_str());
        return std::nullopt;
    }
    return holder;
}

bool RegisterHotKey(WindowHandle window, int id, uint32_t modifiers, uint32_t virtualKey)
{
    // Modifier keys have no state on this host: a registration with them could never match.
    if (window == 0 || window == kBroadcastWindow || virtualKey == 0 || virtualKey > 254 || modifiers != 0) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    const std::string folder = WindowRuntimeFolder();
    if (folder.empty())
        return false;
    if (const std::optional<HotKeyHolder> holder = HotKeyHolderOf(virtualKey);
        holder && (holder->window != window || holder->id != id)) {
        SetLastError(kErrorHotKeyAlreadyRegistered);
        return false;
    }
    return WriteRecord(KeyPath(folder, virtualKey), HotKeyHolder{window, id, modifiers});
}

bool UnregisterHotKey(WindowHandle window, int id)
{
    const std::string folder = WindowRuntimeFolder();
    if (folder.empty())
        return false;
    bool removed = false;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.rfind("hotkey-", 0) != 0 || name.size() < 4 || name.substr(name.size() - 4) != ".key")
                continue;
            const std::string path = folder + "/" + name;
            const std::optional<HotKeyHolder> holder = ReadRecord(path);
            if (holder && holder->window == window && holder->id == id && ::unlink(path.c_str()) == 0)
                removed = true;
        }
        ::closedir(dir);
    }
    if (!removed)
        SetLastError(kErrorHotKeyNotRegistered);
    return removed;
}

}  // namespace cvnHost
