// The running programs of this device: the processes of the same user whose device root is
// this one (CVN_DEVICE_ROOT in their environment), as the device's process and thread
// snapshots list them. Other programs' thread priorities are only recorded, never applied: a
// desktop program may not change another's scheduling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cvnHost {

struct ProcessEntry {
    uint32_t processId = 0;
    // The program file's name with ".exe" (as the device names it), and its host path.
    std::u16string exeName;
    std::u16string modulePath;
    std::vector<uint32_t> threads;
    // Bytes of the process's data (its heap and stack segments counted as one block).
    uint64_t dataBytes = 0;
};

// At most maxProcesses entries, each with at most kMaxThreadsPerProcess threads; the calling
// process is among them. The same user's processes only; empty when /proc cannot be read.
constexpr std::size_t kMaxThreadsPerProcess = 256;
std::vector<ProcessEntry> ListProcesses(std::size_t maxProcesses = 64);

// The process that started the given one (its parent); 0 when there is no such process or it
// cannot be looked at.
uint32_t ParentProcessId(uint32_t processId);

// Thread priorities on the device's scale (0 time-critical .. 7 idle; 3 normal). The calling
// process's own threads are recorded the same way: the device's levels have no desktop meaning.
constexpr int kThreadPriorityTimeCritical = 0;
constexpr int kThreadPriorityNormal = 3;
constexpr int kThreadPriorityIdle = 7;
int GetThreadPriority(uint32_t threadId);
void SetThreadPriority(uint32_t threadId, int priority);
// The calling thread's id, as ListProcesses gives it (the main thread's is the process id).
uint32_t CurrentThreadId();
// Tests: every recorded priority back to normal.
void ClearThreadPriorities();

// Physical memory free now (sysinfo).
uint64_t AvailablePhysicalMemory();

}  // namespace cvnHost
