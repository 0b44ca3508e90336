#include "cvnHostPrograms.h"

#include "cvnHost.h"
#include "cvnHostRegistry.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <set>
#include <system_error>
#include <thread>

extern char** environ;

namespace cvnHost {
namespace {

bool IsFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWithExe(std::u16string_view path)
{
    if (path.size() < 4)
        return false;
    std::u16string_view end = path.substr(path.size() - 4);
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    return lower(end[0]) == u'.' && lower(end[1]) == u'e' && lower(end[2]) == u'x' && lower(end[3]) == u'e';
}

bool IsFaultSignal(int signal)
{
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE || signal == SIGABRT;
}

// The debuggers started for faults, held so that each is reaped once it ends (by its watcher)
// rather than killed with a handle; kept for the life of the process.
struct Debuggers {
    std::mutex mutex;
    std::vector<std::shared_ptr<Program>> running;
};

Debuggers& HeldDebuggers()
{
    static Debuggers* debuggers = new Debuggers;  // reached by watcher threads up to the end
    return *debuggers;
}

// The children a Program object of this process answers for; every other child was adopted.
// A start holds the lock from the spawn until its id is in, so that no look at the children
// takes a program being started for an adopted one.
struct OwnedChildren {
    std::mutex mutex;
    std::set<int> ids;
};

OwnedChildren& Owned()
{
    static OwnedChildren* owned = new OwnedChildren;  // reached by watcher threads up to the end
    return *owned;
}

void Disown(int pid)
{
    OwnedChildren& owned = Owned();
    std::lock_guard lock(owned.mutex);
    owned.ids.erase(pid);
}

// This process's children, from every thread's list.
std::set<int> Children()
{
    std::set<int> children;
    const std::string tasks = "/proc/" + std::to_string(::getpid()) + "/task";
    DIR* folder = ::opendir(tasks.c_str());
    if (folder == nullptr)
        return children;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream list(tasks + '/' + entry->d_name + "/children");
        int pid = 0;
        while (list >> pid)
            children.insert(pid);
    }
    ::closedir(folder);
    return children;
}

}  // namespace

std::string ProgramHostPath(std::u16string_view devicePath)
{
    if (std::optional<std::string> host = ResolvePath(devicePath); host && IsFile(*host))
        return *host;
    if (EndsWithExe(devicePath)) {
        if (std::optional<std::string> host = ResolvePath(devicePath.substr(0, devicePath.size() - 4));
            host && IsFile(*host))
            return *host;
    }
    return {};
}

std::shared_ptr<Program> Program::Start(std::u16string_view devicePath, const std::vector<std::u16string>& arguments,
                                        std::u16string_view workingFolder)
{
    return Launch(devicePath, arguments, workingFolder, false);
}

std::shared_ptr<Program> StartProgram(std::u16string_view devicePath, std::u16string_view commandLine)
{
    return Program::Launch(devicePath, {std::u16string(commandLine)}, {}, true);
}

std::shared_ptr<Program> Program::Launch(std::u16string_view devicePath, const std::vector<std::u16string>& arguments,
                                         std::u16string_view workingFolder, bool passRoot, bool debugger)
{
    const std::string path = ProgramHostPath(devicePath);
    if (path.empty()) {
        SetLastError(kErrorFileNotFound);
        return nullptr;
    }
    if (::access(path.c_str(), X_OK) != 0) {
        SetLastError(kErrorAccessDenied);
        return nullptr;
    }
    std::string folder;
    if (!workingFolder.empty()) {
        std::optional<std::string> host = ResolvePath(workingFolder);
        if (!host) {
            SetLastError(kErrorPathNotFound);
            return nullptr;
        }
        folder = *host;
    }
    std::vector<std::string> args;
    args.push_back(path);
    for (const std::u16string& argument : arguments)
        args.push_back(ToUtf8(argument));
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // The environment, with the device root replaced by this process's when it is passed on.
    std::string rootVariable;
    std::vector<char*> envp;
    if (passRoot) {
        const std::string prefix = std::string(kDeviceRootVariable) + '=';
        rootVariable = prefix + DeviceRoot();
        for (char** variable = environ; *variable != nullptr; ++variable)
            if (std::string_view(*variable).substr(0, prefix.size()) != prefix)
                envp.push_back(*variable);
        envp.push_back(rootVariable.data());
        envp.push_back(nullptr);
    }

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        SetLastError(kErrorNotEnoughMemory);
        return nullptr;
    }
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    OwnedChildren& owned = Owned();
    std::unique_lock ownedLock(owned.mutex);
    const int error = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), passRoot ? envp.data() : environ);
    if (error == 0)
        owned.ids.insert(pid);
    ownedLock.unlock();
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        SetLastError(ErrorFromErrno(error));
        return nullptr;
    }
    std::shared_ptr<Program> program(new Program(pid, debugger));
    program->Watch();
    return program;
}

void Program::Watch()
{
    // A process descriptor turns readable at the end; without one (an old kernel) or without a
    // thread, the end is seen when the program is next asked about.
    const long endFd = ::syscall(SYS_pidfd_open, static_cast<pid_t>(pid_), 0);
    if (endFd < 0)
        return;
    const int stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (stopFd < 0) {
        ::close(static_cast<int>(endFd));
        return;
    }
    endFd_ = static_cast<int>(endFd);
    stopFd_ = stopFd;
    try {
        // Under the lock: the watcher reads its own thread object once the program ended.
        std::lock_guard lock(mutex_);
        watcher_ = std::thread([this] {
            pollfd ready[2] = {{endFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
            int result;
            do {
                result = ::poll(ready, 2, -1);
            } while (result < 0 && errno == EINTR);
            if (result > 0 && ready[0].revents != 0 && ready[1].revents == 0) {
                std::lock_guard lock(mutex_);
                ReapLocked(false);
                watched_ = true;
                // A detached program may be held to the end of this process (a fault's
                // debugger): nobody would join its ended watcher, which lets itself go.
                if (detached_ && watcher_.joinable())
                    watcher_.detach();
            }
        });
    } catch (const std::system_error&) {
        StopWatching();
    }
}

void Program::StopWatching()
{
    std::thread watcher;
    {
        std::lock_guard lock(mutex_);
        watcher = std::move(watcher_);  // empty once a detached program's watcher let itself go
    }
    if (watcher.joinable()) {
        const uint64_t one = 1;
        while (::write(stopFd_, &one, sizeof one) < 0 && errno == EINTR) {
        }
        watcher.join();
    }
    if (endFd_ >= 0)
        ::close(endFd_);
    if (stopFd_ >= 0)
        ::close(stopFd_);
    endFd_ = stopFd_ = -1;
}

// The device's crash reporting: the registered debugger, started with the crashed program's id.
void Program::StartFaultDebugger(uint32_t processId)
{
    // The caller asked about its program, not about the registry: its last error stays.
    const uint32_t lastError = LastError();
    const std::optional<std::u16string> path = RegistryGetString(RegistryRoot::LocalMachine, u"Debug", u"JITDebugger");
    std::shared_ptr<Program> debugger;
    if (path && !path->empty()) {
        char line[16];
        std::snprintf(line, sizeof line, "0x%08X", processId);
        // The path is the registry's, outside input: Launch resolves it inside the device root
        // and starts only a regular executable file there.
        debugger = Program::Launch(*path, {ToUtf16(line)}, {}, true, true);
    }
    SetLastError(lastError);
    if (!debugger)
        return;
    debugger->Detach();
    std::vector<std::shared_ptr<Program>> ended;  // released outside the lock: they join watchers
    Debuggers& debuggers = HeldDebuggers();
    std::lock_guard lock(debuggers.mutex);
    for (auto it = debuggers.running.begin(); it != debuggers.running.end();) {
        if ((*it)->Running()) {
            ++it;
        } else {
            ended.push_back(std::move(*it));
            it = debuggers.running.erase(it);
        }
    }
    debuggers.running.push_back(std::move(debugger));
}

Program::~Program()
{
    StopWatching();
    {
        std::lock_guard lock(mutex_);
        if (detached_) {
            ReapLocked(false);
            // Left running, it is adopted: whoever reaps adopted programs answers for it now.
            Disown(pid_);
            return;
        }
    }
    Kill();
    Disown(pid_);
}

void Program::Detach()
{
    std::lock_guard lock(mutex_);
    detached_ = true;
    // A watcher that already reaped does nothing more with this object.
    if (watched_ && watcher_.joinable())
        watcher_.detach();
}

bool Program::ReapLocked(bool block)
{
    if (ended_)
        return true;
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == pid_) {
        ended_ = true;
        Disown(pid_);
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (WIFSIGNALED(status) && IsFaultSignal(WTERMSIG(status)) && !debugger_)
            StartFaultDebugger(static_cast<uint32_t>(pid_));
    } else if (done < 0) {
        // Reaped elsewhere (a handler of the program ignoring children): it has ended.
        ended_ = true;
    }
    return ended_;
}

bool Program::Running()
{
    std::lock_guard lock(mutex_);
    return !ReapLocked(false);
}

bool Program::Wait(uint32_t timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (ReapLocked(false))
                return true;
        }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void Program::Kill()
{
    std::lock_guard lock(mutex_);
    // Signalled only while not reaped, so the id still names this child.
    if (ReapLocked(false))
        return;
    ::kill(pid_, SIGKILL);
    ReapLocked(true);
}

int Program::ExitCode()
{
    std::lock_guard lock(mutex_);
    ReapLocked(false);
    return exitCode_;
}

bool AdoptOrphanedPrograms()
{
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0)
        return true;
    SetLastError(ErrorFromErrno(errno));
    return false;
}

bool ReapAdoptedPrograms(uint32_t timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::vector<int> adopted;
        {
            OwnedChildren& owned = Owned();
            std::lock_guard lock(owned.mutex);
            for (int pid : Children())
                if (owned.ids.count(pid) == 0)
                    adopted.push_back(pid);
        }
        for (int pid : adopted) {
            int status = 0;
            pid_t done;
            do {
                done = ::waitpid(pid, &status, WNOHANG);
            } while (done < 0 && errno == EINTR);
            // Its end is answered as that of a program started here.
            if (done == pid && WIFSIGNALED(status) && IsFaultSignal(WTERMSIG(status)))
                Program::StartFaultDebugger(static_cast<uint32_t>(pid));
        }
        if (adopted.empty())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        // An adopter may wait a program's whole life: a look a twentieth of a second is enough.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace cvnHost
