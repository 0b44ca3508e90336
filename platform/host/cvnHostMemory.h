// Virtual memory blocks and named shared memory.
#pragma once

#include "cvnHostObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cvnHost {

// A block reserved and committed in one piece, readable and writable, never executable.
// Null and the last error on failure.
void* AllocateVirtual(size_t size);
// Releases a whole block of AllocateVirtual; false (kErrorInvalidAddress) for any other address.
bool FreeVirtual(void* address);

// The division of the device's memory between storage and programs, in pages for storage.
// The host has no such division: the value is recorded for whoever asks, not applied.
void SetSystemMemoryDivision(uint32_t storagePages);
// The value last recorded; 0 when none was.
uint32_t SystemMemoryDivision();

// The memory still free for programs, in bytes, as the device's memory status gives it: the
// physical memory available, and the virtual memory available (physical plus free swap on the
// host). Read from /proc/meminfo; zeros when it cannot be read.
struct MemoryStatus {
    uint64_t availablePhysical = 0;
    uint64_t availableVirtual = 0;
};
MemoryStatus GetMemoryStatus();
// The figures of a meminfo text ("MemAvailable:  123 kB" lines; MemFree stands in for a
// missing MemAvailable). Lines that do not parse are skipped.
MemoryStatus ParseMemoryInfo(std::string_view text);

// A named mapping in POSIX shared memory ("/cvn." followed by the name, mode 0600), seen by
// every process that opens the name; an empty name makes a private, unnamed mapping. The
// process that created the name removes it when its last handle and view are gone; other
// processes keep the views they have.
class SharedMemory final : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::Mapping;

    SharedMemory(int fd, std::string hostName, std::u16string name, bool created);
    ~SharedMemory() override;

    // A read-write view of the first count bytes (0: all of it); null and the last error.
    void* Map(size_t count);

private:
    friend Ref<SharedMemory> OpenSharedMemory(std::u16string_view, uint32_t);
    const int fd_;
    const std::string hostName_;
    const std::u16string name_;
    const bool created_;
};

// Creates the mapping, or opens it when the name exists (last error kErrorAlreadyExists;
// it grows to size when smaller). Size 0 is refused.
Ref<SharedMemory> OpenSharedMemory(std::u16string_view name, uint32_t size);
// Removes a view made by SharedMemory::Map or File::MapView; false (kErrorInvalidAddress) for
// another address.
bool UnmapView(const void* view);
// For File::MapView: records a view of length bytes so that UnmapView can release it.
void KeepFileView(void* view, size_t length);

}  // namespace cvnHost
