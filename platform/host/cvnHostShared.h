// Objects shared between programs: named memory segments, a named lock that survives the
// death of its holder, and named events. They live in POSIX shared memory below /dev/shm,
// mode 0600, so that only the same user's programs reach them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace cvnHost {

// A named segment of shared memory. Exactly one process creates it (and sizes it); the
// others open it. The contents are zero when created.
class SharedSegment {
public:
    // Opens the segment of that name, or creates it with the size when none exists.
    // created tells which. Null (and the last error) on failure, or when an existing
    // segment is smaller than the size asked.
    static std::unique_ptr<SharedSegment> OpenOrCreate(std::u16string_view name, std::size_t size,
                                                       bool* created = nullptr);
    // Opens an existing segment; null when there is none.
    static std::unique_ptr<SharedSegment> Open(std::u16string_view name, std::size_t size);
    // Removes the name so that the next OpenOrCreate creates a fresh segment (tests, and the
    // last user at a clean shutdown). Mappings stay valid.
    static bool Unlink(std::u16string_view name);

    virtual ~SharedSegment() = default;
    virtual void* Data() = 0;
    virtual std::size_t Size() const = 0;
};

enum class LockResult {
    Acquired,
    Abandoned,  // acquired; its previous owner ended while holding it
    Timeout,
    Failed,
};

// A named lock between processes: recursive for the holding thread, robust (a holder that
// dies leaves it abandoned, and the next locker gets it with LockResult::Abandoned).
class NamedMutex {
public:
    static std::unique_ptr<NamedMutex> OpenOrCreate(std::u16string_view name, bool* created = nullptr);
    virtual ~NamedMutex() = default;
    // timeoutMs 0xFFFFFFFF waits for ever.
    virtual LockResult Lock(uint32_t timeoutMs = 0xFFFFFFFF) = 0;
    virtual bool Unlock() = 0;
};

// A named event between processes, manual or auto reset. The first process to open a name
// creates it with the kind and initial state given; later opens get the existing event as
// it stands.
class NamedEvent {
public:
    static std::unique_ptr<NamedEvent> OpenOrCreate(std::u16string_view name, bool manualReset,
                                                    bool initiallySet, bool* created = nullptr);
    virtual ~NamedEvent() = default;
    virtual bool Set() = 0;
    virtual bool Reset() = 0;
    // 0 signalled (an auto-reset event is then reset), 258 time-out, 0xFFFFFFFF failure.
    // A waiting thread is woken early by Interrupt() and then gets 258, so a stopping
    // owner never waits for ever.
    virtual uint32_t Wait(uint32_t timeoutMs) = 0;
    // Wakes every thread of this process that waits on this object now.
    virtual void Interrupt() = 0;
};

}  // namespace cvnHost
