// The device's running programs as a process manager sees them: the programs of this device
// (processes of this user whose device root is this one), their threads' user times, their
// loaded modules and mapped memory, and the device's memory, storage and idle-time figures.
// Read from /proc and statvfs; every figure is a snapshot that may be stale as soon as it is
// returned.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cvnHost {

struct TaskEntry {
    uint32_t processId = 0;
    std::u16string name;      // the program file's name, without its folder
    uint64_t startTicks = 0;  // the process's start, in the system's clock ticks since boot
};
// The programs of this device root, in process-id order: processes of this user whose
// CVN_DEVICE_ROOT is this root, and this process itself. Empty without a root.
std::vector<TaskEntry> ListTasks();

struct ThreadTime {
    uint32_t threadId = 0;
    uint64_t userMs = 0;
};
// The process's threads with their user time so far; empty when the process is gone.
std::vector<ThreadTime> TaskThreadTimes(uint32_t processId);

struct TaskModule {
    std::u16string name;
    uint64_t baseAddress = 0;
    uint64_t size = 0;  // bytes from its first mapping's start to its last mapping's end
};
// The files mapped into the process (its program and its libraries), in address order.
std::vector<TaskModule> TaskModules(uint32_t processId);

struct TaskMemory {
    uint64_t lowestAddress = 0;  // the start of the process's first mapping
    uint64_t residentBytes = 0;  // the pages of all its mappings that are in memory
};
// The process's mapped sections taken together (/proc/<pid>/smaps_rollup); nothing when the
// process is gone or may not be read.
std::optional<TaskMemory> TaskMappedMemory(uint32_t processId);

// Ends the program only while the process id still names the program that was listed (the
// same name and start time), so that a reused id never ends another program; waits up to
// timeoutMs for the end. False and the last error: kErrorInvalidParameter when the process is
// gone or is another one now, kErrorAccessDenied when it may not be ended.
bool EndTask(const TaskEntry& task, uint32_t timeoutMs);

struct SpaceFigures {
    uint64_t total = 0;
    uint64_t free = 0;
};
// Memory for programs: MemTotal and MemAvailable of /proc/meminfo.
std::optional<SpaceFigures> ProgramMemoryFigures();
// The storage that holds the device root (statvfs).
std::optional<SpaceFigures> StorageFigures();
// Milliseconds the processors have been idle since boot, averaged over the processors, so that
// it grows at most as fast as the tick count (/proc/stat).
uint32_t IdleTimeMs();

}  // namespace cvnHost
