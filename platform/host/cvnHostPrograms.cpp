#include "cvnHostPrograms.h"

#include "cvnHost.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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
                                         std::u16string_view workingFolder, bool passRoot)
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
    const int error = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), passRoot ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        SetLastError(ErrorFromErrno(error));
        return nullptr;
    }
    return std::shared_ptr<Program>(new Program(pid));
}

Program::~Program()
{
    {
        std::lock_guard lock(mutex_);
        if (detached_) {
            ReapLocked(false);
            return;
        }
    }
    Kill();
}

void Program::Detach()
{
    std::lock_guard lock(mutex_);
    detached_ = true;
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
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

}  // namespace cvnHost
