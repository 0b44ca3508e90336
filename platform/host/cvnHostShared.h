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

// Unlock by a thread that does not hold the lock.
constexpr uint32_t kErrorNotOwner = 288;

// The three kinds share one name space, as on the device: opening a name that another kind
// holds fails with kErrorInvalidHandle. A name is usable when its UTF-8 form, with "/", "%"
// and control characters spelled %XX, has at most 251 bytes.
// The objects live until their name is unlinked (the host keeps them across program runs,
// the device only while a handle is open): tests and a clean shutdown unlink them.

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
    static bool Unlink(std::u16string_view name);
    virtual ~NamedMutex() = default;
    // timeoutMs 0xFFFFFFFF waits for ever.
    virtual LockResult Lock(uint32_t timeoutMs = 0xFFFFFFFF) = 0;
    // False (kErrorNotOwner) when the calling thread does not hold it.
    virtual bool Unlock() = 0;
};

// A named event between processes, manual or auto reset. The first process to open a name
// creates it with the kind and initial state given; later opens get the existing event as
// it stands. Set releases one waiter of an auto-reset event (or leaves it set when none
// waits), and every thread that waits on a manual-reset event at that moment, even when a
// Reset follows at once.
class NamedEvent {
public:
    static std::unique_ptr<NamedEvent> OpenOrCreate(std::u16string_view name, bool manualReset,
                                                    bool initiallySet, bool* created = nullptr);
    static bool Unlink(std::u16string_view name);
    virtual ~NamedEvent() = default;
    virtual bool Set() = 0;
    virtual bool Reset() = 0;
    // 0 signalled (an auto-reset event is then reset), 258 time-out, 0xFFFFFFFF failure.
    // A waiting thread is woken early by Interrupt() and then gets 258, so a stopping
    // owner never waits for ever.
    virtual uint32_t Wait(uint32_t timeoutMs) = 0;
    // Wakes every thread of this process that waits on this object now. A waiter that is
    // killed with its process leaves nothing behind that could block the others.
    virtual void Interrupt() = 0;
};

}  // namespace cvnHost
