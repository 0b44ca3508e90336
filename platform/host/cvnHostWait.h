// Waitable objects, named events and waits for one or several objects.
// All signal state lives under one process-wide lock, so that a wait for several objects
// takes exactly one signal and an auto-reset object releases exactly one waiter. Time-outs
// run on the monotonic clock.
#pragma once

#include "cvnHostObject.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cvnHost {

constexpr uint32_t kWaitTimeout = 258;
constexpr uint32_t kWaitFailed = 0xFFFFFFFF;
constexpr uint32_t kWaitForever = 0xFFFFFFFF;

struct Waiter;

class Waitable : public Object {
protected:
    Waitable(ObjectKind kind, bool autoReset, bool signalled);
    ~Waitable() override = default;

    // Sets the signal and wakes the waiters: every one, or for auto-reset only the first,
    // which takes the signal with it.
    void Signal();
    void Unsignal();

private:
    friend uint32_t WaitAny(std::span<Waitable* const> objects, uint32_t timeoutMs);
    struct WaitBlock {
        Waiter* waiter;
        uint32_t index;
    };

    const bool autoReset_;
    bool signalled_;
    std::vector<WaitBlock> waiters_;
};

class Event final : public Waitable {
public:
    static constexpr ObjectKind kKind = ObjectKind::Event;

    Event(bool manualReset, bool initiallySet, std::u16string name);
    ~Event() override;

    void Set() { Signal(); }
    void Reset() { Unsignal(); }

private:
    const std::u16string name_;
};

// Waits until any one of the objects is signalled (never all): its index, kWaitTimeout, or
// kWaitFailed (kErrorInvalidParameter) for an empty list. kWaitForever never times out.
uint32_t WaitAny(std::span<Waitable* const> objects, uint32_t timeoutMs);

// A named event is one object per name in this process while any handle or wait holds it;
// asking again returns that object with its flags unchanged and the last error
// kErrorAlreadyExists. An empty name makes an unnamed event.
Ref<Event> CreateEvent(std::u16string_view name, bool manualReset, bool initiallySet);

// The waitable object (event or thread) of a handle; null and kErrorInvalidHandle otherwise.
Ref<Waitable> ReferenceWaitable(Handle handle);

}  // namespace cvnHost
