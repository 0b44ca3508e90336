#include "cvnHostProcesses.h"

#include "cvnHost.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace cvnHost {

namespace {

constexpr std::size_t kMaxEnvironmentBytes = 256 * 1024;
constexpr std::size_t kMaxStatusBytes = 16 * 1024;

std::string ReadBounded(const std::string& path, std::size_t limit)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    while (text.size() < limit) {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - text.size()));
        if (got <= 0)
            break;
        text.append(buffer, std::size_t(got));
    }
    ::close(fd);
    return text;
}

bool Number(const char* name, uint32_t& value)
{
    if (!*name)
        return false;
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(name, &end, 10);
    if (*end || parsed == 0 || parsed > UINT32_MAX)
        return false;
    value = uint32_t(parsed);
    return true;
}

bool OnThisRoot(const std::string& environment, const std::string& root)
{
    const std::string wanted = std::string(kDeviceRootVariable) + "=" + root;
    std::size_t start = 0;
    while (start < environment.size()) {
        const std::size_t end = environment.find('\0', start);
        const std::size_t length = (end == std::string::npos ? environment.size() : end) - start;
        if (environment.compare(start, length, wanted) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

uint64_t DataBytes(const std::string& status)
{
    uint64_t total = 0;
    for (const char* key : {"VmData:", "VmStk:"}) {
        const std::size_t at = status.find(key);
        if (at != std::string::npos)
            total += std::strtoull(status.c_str() + at + std::strlen(key), nullptr, 10) * 1024;
    }
    return total;
}

std::mutex g_prioritiesMutex;
std::map<uint32_t, int>& Priorities()
{
    static std::map<uint32_t, int> priorities;
    return priorities;
}

}  // namespace

std::vector<ProcessEntry> ListProcesses(std::size_t maxProcesses)
{
    std::vector<ProcessEntry> processes;
    const std::string root = DeviceRoot();
    const uint32_t self = CurrentProcessId();
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return processes;
    const uid_t user = ::getuid();
    while (const dirent* entry = ::readdir(proc)) {
        if (processes.size() >= maxProcesses)
            break;
        uint32_t pid = 0;
        if (!Number(entry->d_name, pid))
            continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || st.st_uid != user)
            continue;
        if (pid != self && (root.empty() || !OnThisRoot(ReadBounded(folder + "/environ", kMaxEnvironmentBytes), root)))
            continue;
        char target[PATH_MAX];
        const ssize_t length = ::readlink((folder + "/exe").c_str(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        target[length] = '\0';
        std::string path = target;
        const std::string deleted = " (deleted)";
        if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
            path.resize(path.size() - deleted.size());
        ProcessEntry process;
        process.processId = pid;
        process.modulePath = ToUtf16(path);
        std::string name = path.substr(path.find_last_of('/') + 1);
        if (name.find('.') == std::string::npos)
            name += ".exe";
        process.exeName = ToUtf16(name);
        process.dataBytes = DataBytes(ReadBounded(folder + "/status", kMaxStatusBytes));
        if (DIR* tasks = ::opendir((folder + "/task").c_str())) {
            while (const dirent* task = ::readdir(tasks)) {
                uint32_t tid = 0;
                if (Number(task->d_name, tid) && process.threads.size() < kMaxThreadsPerProcess)
                    process.threads.push_back(tid);
            }
            ::closedir(tasks);
        }
        processes.push_back(std::move(process));
    }
    ::closedir(proc);
    return processes;
}

uint32_t ParentProcessId(uint32_t processId)
{
    if (processId == 0)
        return 0;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so count from the last ')'.
    const std::string line = ReadBounded("/proc/" + std::to_string(processId) + "/stat", 1024);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return 0;
    const std::size_t state = line.find(' ', close + 2);
    if (state == std::string::npos)
        return 0;
    uint32_t parent = 0;
    for (std::size_t i = state + 1; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        if (parent > 0x3FFFFFFF)
            return 0;
        parent = parent * 10 + uint32_t(line[i] - '0');
    }
    return parent;
}

int GetThreadPriority(uint32_t threadId)
{
    std::lock_guard<std::mutex> lock(g_prioritiesMutex);
    const auto found = Priorities().find(threadId);
    return found == Priorities().end() ? kThreadPriorityNormal : found->second;
}

void SetThreadPriority(uint32_t threadId, int priority)
{
    std::lock_guard<std::mutex> lock(g_prioritiesMutex);
    Priorities()[threadId] = priority;
}

uint32_t CurrentThreadId()
{
    return static_cast<uint32_t>(::gettid());
}

void ClearThreadPriorities()
{
    std::lock_guard<std::mutex> lock(g_prioritiesMutex);
    Priorities().clear();
}

uint64_t AvailablePhysicalMemory()
{
    struct sysinfo info {};
    if (::sysinfo(&info) != 0)
        return 0;
    return static_cast<uint64_t>(info.freeram) * info.mem_unit;
}

}  // namespace cvnHost
