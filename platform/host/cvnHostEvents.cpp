// Events and waits under one dispatcher lock, as the device's kernel does it.
#include "cvnHostWait.h"

#include "cvnHostSpin.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

namespace cvnHost {

struct Waiter {
    std::condition_variable wake;
    int64_t satisfied = -1;  // index of the object that released this waiter
};

namespace {

std::mutex& DispatchLock()
{
    static std::mutex* lock = new std::mutex;  // waits may outlive static destruction
    return *lock;
}

struct NameTable {
    std::mutex mutex;
    std::unordered_map<std::u16string, Event*> events;  // weak: an entry does not hold the event
};

// Counts the signals of every object, so that a spinning wait can look without the lock.
std::atomic<uint64_t> g_signals{0};

NameTable& Names()
{
    static NameTable* table = new NameTable;
    return *table;
}

}  // namespace

Waitable::Waitable(ObjectKind kind, bool autoReset, bool signalled)
    : Object(kind), autoReset_(autoReset), signalled_(signalled)
{
}

void Waitable::Signal()
{
    std::lock_guard lock(DispatchLock());
    signalled_ = true;
    g_signals.fetch_add(1, std::memory_order_release);
    for (const WaitBlock& block : waiters_) {
        if (block.waiter->satisfied >= 0)
            continue;
        block.waiter->satisfied = block.index;
        block.waiter->wake.notify_one();
        if (autoReset_) {
            signalled_ = false;
            return;
        }
    }
}

void Waitable::Unsignal()
{
    std::lock_guard lock(DispatchLock());
    signalled_ = false;
}

uint32_t WaitAny(std::span<Waitable* const> objects, uint32_t timeoutMs)
{
    if (objects.empty()) {
        SetLastError(kErrorInvalidParameter);
        return kWaitFailed;
    }
    const auto take = [&]() -> int64_t {
        for (uint32_t i = 0; i < objects.size(); ++i) {
            Waitable* object = objects[i];
            if (object->signalled_) {
                if (object->autoReset_)
                    object->signalled_ = false;
                return i;
            }
        }
        return -1;
    };
    std::unique_lock lock(DispatchLock());
    if (const int64_t index = take(); index >= 0)
        return static_cast<uint32_t>(index);
    if (timeoutMs == 0)
        return kWaitTimeout;
    // A thread that asked for it (cvnHostSpin.h) first looks for a signal without the lock; any
    // object's signal sends it to look again under the lock.
    if (WaitSpinMicroseconds() > 0) {
        const uint64_t seen = g_signals.load(std::memory_order_acquire);
        lock.unlock();
        SpinUntil([&] { return g_signals.load(std::memory_order_acquire) != seen; });
        lock.lock();
        if (const int64_t index = take(); index >= 0)
            return static_cast<uint32_t>(index);
    }

    Waiter waiter;
    for (uint32_t i = 0; i < objects.size(); ++i)
        objects[i]->waiters_.push_back({&waiter, i});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (waiter.satisfied < 0) {
        if (timeoutMs == kWaitForever)
            waiter.wake.wait(lock);
        else if (waiter.wake.wait_until(lock, deadline) == std::cv_status::timeout)
            break;
    }
    for (Waitable* object : objects) {
        auto& blocks = object->waiters_;
        std::erase_if(blocks, [&](const Waitable::WaitBlock& block) { return block.waiter == &waiter; });
    }
    return waiter.satisfied >= 0 ? static_cast<uint32_t>(waiter.satisfied) : kWaitTimeout;
}

Event::Event(bool manualReset, bool initiallySet, std::u16string name)
    : Waitable(kKind, !manualReset, initiallySet), name_(std::move(name))
{
}

Event::~Event()
{
    if (name_.empty())
        return;
    NameTable& table = Names();
    std::lock_guard lock(table.mutex);
    auto it = table.events.find(name_);
    if (it != table.events.end() && it->second == this)
        table.events.erase(it);
}

Ref<Event> CreateEvent(std::u16string_view name, bool manualReset, bool initiallySet)
{
    if (name.empty()) {
        SetLastError(kErrorSuccess);
        return MakeRef<Event>(manualReset, initiallySet, std::u16string());
    }
    NameTable& table = Names();
    std::lock_guard lock(table.mutex);
    std::u16string key(name);
    auto it = table.events.find(key);
    // An entry whose event is being destroyed counts as absent.
    if (it != table.events.end() && it->second->TryAddRef()) {
        SetLastError(kErrorAlreadyExists);
        return Ref<Event>::Adopt(it->second);
    }
    Ref<Event> event = MakeRef<Event>(manualReset, initiallySet, key);
    table.events[std::move(key)] = event.Get();
    SetLastError(kErrorSuccess);
    return event;
}

Ref<Waitable> ReferenceWaitable(Handle handle)
{
    Ref<Object> object = ReferenceHandle(handle);
    if (!object)
        return {};
    if (object->Kind() != ObjectKind::Event && object->Kind() != ObjectKind::Thread) {
        SetLastError(kErrorInvalidHandle);
        return {};
    }
    return Ref<Waitable>::Adopt(static_cast<Waitable*>(object.Detach()));
}

}  // namespace cvnHost
