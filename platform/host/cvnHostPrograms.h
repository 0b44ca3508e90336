// Programs started by device path: the shell starts the applications and watches, waits for
// and ends them; the application starts the device's media programs. Every operation may be
// called from any thread; a program is reaped by the object that started it, so no ended child
// is left behind, unless it was detached to outlive its starter.
//
// The device's crash reporting stands in here: a program started through this layer that ends
// by a fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) has the just-in-time debugger that the
// device's registry names (HKEY_LOCAL_MACHINE "Debug", value "JITDebugger": a device path,
// resolved inside the device root with the ".exe" rule below) started with the command line
// "0x" and the eight hexadecimal digits of its process id. A normal end or a kill by another
// signal starts nothing; a debugger that faults starts no further one.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace cvnHost {

class Program {
public:
    // Starts the program file of the device path with the arguments, in the working folder (a
    // device path; empty keeps the caller's). A path ending ".exe" names the file without that
    // ending when only that one exists. Null with the last error when the file does not exist
    // (kErrorFileNotFound), is not executable (kErrorAccessDenied) or cannot be started.
    static std::shared_ptr<Program> Start(std::u16string_view devicePath, const std::vector<std::u16string>& arguments,
                                          std::u16string_view workingFolder);
    // Kills the program when it still runs, and reaps it; a detached program is only reaped if
    // it has ended by then.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    uint32_t ProcessId() const { return static_cast<uint32_t>(pid_); }
    bool Running();
    // Waits up to timeoutMs for the end; true once it has ended.
    bool Wait(uint32_t timeoutMs);
    // Ends the program at once and waits for its end.
    void Kill();
    // Leaves the program running past this object, as a program that takes over from the one
    // that started it must: once the object has gone it counts as adopted (ReapAdoptedPrograms),
    // and once this process has gone, the system reaps it.
    void Detach();
    // The exit code once ended normally, else -1.
    int ExitCode();

private:
    friend std::shared_ptr<Program> StartProgram(std::u16string_view devicePath, std::u16string_view commandLine);
    friend bool ReapAdoptedPrograms(uint32_t timeoutMs);
    // Start's work; passRoot hands this process's device root to the program.
    static std::shared_ptr<Program> Launch(std::u16string_view devicePath, const std::vector<std::u16string>& arguments,
                                           std::u16string_view workingFolder, bool passRoot, bool debugger = false);
    Program(int pid, bool debugger) : pid_(pid), debugger_(debugger) {}
    // Under mutex_: reaps without blocking; true when the program has ended.
    bool ReapLocked(bool block);
    // A thread that reaps the program as soon as it ends, so that a fault is answered while
    // nobody asks about the program; without one its end is seen at the next question.
    void Watch();
    void StopWatching();
    // Starts the registered debugger for a program that ended by a fault.
    static void StartFaultDebugger(uint32_t processId);

    const int pid_;
    const bool debugger_;  // started for a fault: its own fault starts nothing
    int endFd_ = -1;       // readable once the program has ended
    int stopFd_ = -1;      // wakes the watcher to stop
    std::thread watcher_;
    std::mutex mutex_;
    bool ended_ = false;
    bool detached_ = false;
    bool watched_ = false;  // the watcher saw the end and has nothing more to do with this
    int exitCode_ = -1;
};

// Starts a program of the device from one command line, as the device's process start does:
// the regular executable at the device path (inside the device root, with the ".exe" rule
// above), the command line handed over whole as its one argument, no shell in between, and
// this process's device root passed on (kDeviceRootVariable), so that the program sees the
// same files and windows. Null with the last error as for Program::Start.
std::shared_ptr<Program> StartProgram(std::u16string_view devicePath, std::u16string_view commandLine);

// The host path of a program's device path, with the ".exe" rule above; empty when neither
// exists.
std::string ProgramHostPath(std::u16string_view devicePath);

// Makes this process the adopter of the programs that its descendants leave behind (a child
// subreaper), so that their ends come to it rather than to the system's first process. False
// with the system's reason as the last error.
bool AdoptOrphanedPrograms();
// Reaps the adopted programs (children that no Program object of this process answers for: a
// detached program whose object has gone, and what adoption brought), waiting up to timeoutMs
// until none is left. One that ended by a fault has the registered debugger started for it, as
// a program started here has. True once none is left.
bool ReapAdoptedPrograms(uint32_t timeoutMs);

}  // namespace cvnHost

namespace cvnHost {

// A running program reached by its process id rather than started through Program (the shell
// ends an application whose start it holds no object for). It is held through a process
// descriptor, so that once opened a reused id never names another program. Closing the handle
// leaves the program running; a child of this process is still reaped by its parent's code.
class ProgramHandle {
public:
    // Null with the last error: kErrorInvalidParameter for id 0 or no such process,
    // kErrorNotSupported where the system has no process descriptors, else the system's reason.
    static std::unique_ptr<ProgramHandle> Open(uint32_t processId);
    ~ProgramHandle();
    ProgramHandle(const ProgramHandle&) = delete;
    ProgramHandle& operator=(const ProgramHandle&) = delete;

    // Waits up to timeoutMs (0: only looks) for the end; true once the program has ended.
    bool Ended(uint32_t timeoutMs) const;
    // Ends the program at once and waits up to timeoutMs for its end; true once it has ended.
    // False with kErrorAccessDenied when this process may not end it.
    bool End(uint32_t timeoutMs);

private:
    explicit ProgramHandle(int descriptor) : descriptor_(descriptor) {}
    const int descriptor_;
};

}  // namespace cvnHost
