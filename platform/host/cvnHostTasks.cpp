#include "cvnHostTasks.h"

#include "cvnHost.h"
#include "cvnHostPrograms.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>

namespace cvnHost {

namespace {

// /proc files are small; more than this is not read.
constexpr std::size_t kMaxProcFileBytes = 1 << 20;

std::string ReadProcFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char buffer[4096];
    while (in && text.size() < kMaxProcFileBytes) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return text;
}

std::vector<uint32_t> NumericEntries(const std::string& folder)
{
    std::vector<uint32_t> ids;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return ids;
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && id > 0 && id <= 0x3FFFFFFF)
            ids.push_back(static_cast<uint32_t>(id));
    }
    ::closedir(dir);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The fields of a stat line after the command name, which may hold blanks and brackets: field
// 3 of proc(5) is element 0.
std::vector<std::string> StatFields(const std::string& line, std::string* command = nullptr)
{
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    std::vector<std::string> fields;
    if (open == std::string::npos || close == std::string::npos || close < open)
        return fields;
    if (command)
        *command = line.substr(open + 1, close - open - 1);
    std::istringstream in(line.substr(close + 1));
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

uint64_t Number(const std::string& text)
{
    return std::strtoull(text.c_str(), nullptr, 10);
}

uint64_t TicksPerSecond()
{
    const long ticks = ::sysconf(_SC_CLK_TCK);
    return ticks > 0 ? static_cast<uint64_t>(ticks) : 100;
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Name and start of a process, as listed.
std::optional<TaskEntry> ReadTask(uint32_t processId)
{
    const std::string folder = "/proc/" + std::to_string(processId);
    std::string command;
    const std::vector<std::string> fields = StatFields(ReadProcFile(folder + "/stat"), &command);
    // starttime is field 22.
    if (fields.size() < 20)
        return std::nullopt;
    TaskEntry task;
    task.processId = processId;
    task.startTicks = Number(fields[19]);
    char target[4096];
    const ssize_t length = ::readlink((folder + "/exe").c_str(), target, sizeof target - 1);
    std::string name = length > 0 ? BaseName(std::string(target, static_cast<std::size_t>(length))) : command;
    // A program file replaced while it runs reads " (deleted)".
    constexpr std::string_view kDeleted = " (deleted)";
    if (name.size() > kDeleted.size() && name.ends_with(kDeleted))
        name.resize(name.size() - kDeleted.size());
    task.name = ToUtf16(name);
    return task;
}

bool OfThisDevice(uint32_t processId, const std::string& root)
{
    struct ::stat st{};
    const std::string folder = "/proc/" + std::to_string(processId);
    if (::stat(folder.c_str(), &st) != 0 || st.st_uid != ::getuid())
        return false;
    const std::string environment = ReadProcFile(folder + "/environ");
    const std::string wanted = std::string(kDeviceRootVariable) + "=" + root;
    for (std::size_t at = 0; at < environment.size();) {
        const std::size_t end = std::min(environment.find('\0', at), environment.size());
        if (environment.compare(at, end - at, wanted) == 0)
            return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

std::vector<TaskEntry> ListTasks()
{
    std::vector<TaskEntry> tasks;
    const std::string root = DeviceRoot();
    if (root.empty())
        return tasks;
    const uint32_t self = CurrentProcessId();
    for (const uint32_t id : NumericEntries("/proc")) {
        if (id != self && !OfThisDevice(id, root))
            continue;
        if (std::optional<TaskEntry> task = ReadTask(id))
            tasks.push_back(std::move(*task));
    }
    return tasks;
}

std::vector<ThreadTime> TaskThreadTimes(uint32_t processId)
{
    std::vector<ThreadTime> threads;
    const std::string folder = "/proc/" + std::to_string(processId) + "/task";
    const uint64_t ticks = TicksPerSecond();
    for (const uint32_t id : NumericEntries(folder)) {
        // utime is field 14.
        const std::vector<std::string> fields = StatFields(ReadProcFile(folder + "/" + std::to_string(id) + "/stat"));
        if (fields.size() < 12)
            continue;
        threads.push_back({id, Number(fields[11]) * 1000 / ticks});
    }
    return threads;
}

std::vector<TaskModule> TaskModules(uint32_t processId)
{
    std::vector<TaskModule> modules;
    std::map<std::string, std::size_t> index;
    std::istringstream maps(ReadProcFile("/proc/" + std::to_string(processId) + "/maps"));
    for (std::string line; std::getline(maps, line);) {
        // start-end perms offset device inode path
        std::istringstream in(line);
        std::string range, perms, offset, device, inode, path;
        if (!(in >> range >> perms >> offset >> device >> inode) || inode == "0")
            continue;
        std::getline(in >> std::ws, path);
        if (path.empty() || path.front() != '/')
            continue;
        const std::size_t dash = range.find('-');
        if (dash == std::string::npos)
            continue;
        const uint64_t start = std::strtoull(range.substr(0, dash).c_str(), nullptr, 16);
        const uint64_t end = std::strtoull(range.substr(dash + 1).c_str(), nullptr, 16);
        if (end <= start)
            continue;
        const auto [at, fresh] = index.emplace(path, modules.size());
        if (fresh) {
            modules.push_back({ToUtf16(BaseName(path)), start, end - start});
            continue;
        }
        TaskModule& module = modules[at->second];
        module.size = std::max(module.baseAddress + module.size, end) - module.baseAddress;
    }
    return modules;
}

std::optional<TaskMemory> TaskMappedMemory(uint32_t processId)
{
    // "start-end ---p 00000000 00:00 0 [rollup]", then "Key: value kB" lines.
    std::istringstream in(ReadProcFile("/proc/" + std::to_string(processId) + "/smaps_rollup"));
    std::string range;
    if (!std::getline(in, range))
        return std::nullopt;
    const std::size_t dash = range.find('-');
    if (dash == 0 || dash == std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const uint64_t lowest = std::strtoull(range.c_str(), &end, 16);
    if (end != range.c_str() + dash)
        return std::nullopt;
    for (std::string key; in >> key;) {
        uint64_t kb = 0;
        const bool number = static_cast<bool>(in >> kb);
        in.clear();
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        if (key != "Rss:")
            continue;
        // Bounded so that the byte count cannot wrap.
        if (!number || kb > (uint64_t{1} << 50))
            return std::nullopt;
        return TaskMemory{lowest, kb * 1024};
    }
    return std::nullopt;
}

bool EndTask(const TaskEntry& task, uint32_t timeoutMs)
{
    // Held first, then checked: once the handle is open the id cannot pass to another process.
    std::unique_ptr<ProgramHandle> handle = ProgramHandle::Open(task.processId);
    if (!handle)
        return false;
    const std::optional<TaskEntry> now = ReadTask(task.processId);
    if (!now || now->startTicks != task.startTicks || now->name != task.name) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    return handle->End(timeoutMs);
}

std::optional<SpaceFigures> ProgramMemoryFigures()
{
    std::istringstream in(ReadProcFile("/proc/meminfo"));
    std::optional<uint64_t> total, available, free;
    for (std::string key; in >> key;) {
        uint64_t kb = 0;
        in >> kb;
        in.ignore(64, '\n');
        if (key == "MemTotal:")
            total = kb * 1024;
        else if (key == "MemAvailable:")
            available = kb * 1024;
        else if (key == "MemFree:")
            free = kb * 1024;
    }
    if (!total)
        return std::nullopt;
    return SpaceFigures{*total, std::min(*total, available ? *available : free.value_or(0))};
}

std::optional<SpaceFigures> StorageFigures()
{
    const std::string root = DeviceRoot();
    struct ::statvfs vfs{};
    if (root.empty() || ::statvfs(root.c_str(), &vfs) != 0)
        return std::nullopt;
    const uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    return SpaceFigures{static_cast<uint64_t>(vfs.f_blocks) * unit, static_cast<uint64_t>(vfs.f_bavail) * unit};
}

uint32_t IdleTimeMs()
{
    std::istringstream in(ReadProcFile("/proc/stat"));
    std::string label;
    uint64_t user = 0, nice = 0, system = 0, idle = 0;
    if (!(in >> label >> user >> nice >> system >> idle) || label != "cpu")
        return 0;
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    const uint64_t ms = idle * 1000 / TicksPerSecond() / static_cast<uint64_t>(processors > 0 ? processors : 1);
    return static_cast<uint32_t>(ms);
}

}  // namespace cvnHost
