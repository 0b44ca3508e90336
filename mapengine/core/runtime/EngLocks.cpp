#include "EngLocks.h"

#include "EngHooks.h"

#include <atomic>
#include <mutex>

namespace {

// Slots are read without a lock by enter and leave; creating and destroying are serialised so
// that two creators never share a slot.
std::atomic<IEngLock*> g_slots[kEngLockSlots];
std::mutex g_registryMutex;

bool ValidSlot(int slot)
{
    return static_cast<unsigned>(slot) < static_cast<unsigned>(kEngLockSlots);
}

struct NumberedLock {
    int slot;
    void (*enter)(int slot);
    void (*leave)(int slot);
};

void NoLock(int) {}

constexpr int kBackingLocks = 10;
// Numbers 0-5 take the first six backing locks, 7 and 8 the seventh and eighth, 12 the ninth,
// and 9, 10 and 11 share the tenth; 6 and 13 never block.
constexpr int kBackingOf[kEngLockCount] = {0, 1, 2, 3, 4, 5, -1, 6, 7, 9, 9, 9, 8, -1};

std::mutex g_numberedMutex;
NumberedLock g_numbered[kEngLockCount];
int g_backing[kBackingLocks];
std::atomic<int> g_initialised{0};

}  // namespace

int EngLockCreate()
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    for (int slot = 0; slot < kEngLockSlots; ++slot) {
        if (g_slots[slot].load(std::memory_order_relaxed) != nullptr) {
            continue;
        }
        // A slot without a lock object would let the next creator take the same number.
        IEngLock* object = EngCreateLock();
        if (object == nullptr) {
            return -1;
        }
        g_slots[slot].store(object, std::memory_order_release);
        return slot;
    }
    return -1;
}

void EngLockDestroy(int slot)
{
    if (!ValidSlot(slot)) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_registryMutex);
    delete g_slots[slot].exchange(nullptr, std::memory_order_acq_rel);
}

void EngLockAcquire(int slot)
{
    if (!ValidSlot(slot)) {
        return;
    }
    if (IEngLock* object = g_slots[slot].load(std::memory_order_acquire)) {
        object->Enter();
    }
}

void EngLockRelease(int slot)
{
    if (!ValidSlot(slot)) {
        return;
    }
    if (IEngLock* object = g_slots[slot].load(std::memory_order_acquire)) {
        object->Leave();
    }
}

void EngLocksDestroyAll()
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    for (auto& slot : g_slots) {
        delete slot.exchange(nullptr, std::memory_order_acq_rel);
    }
}

int EngLocksInit()
{
    std::lock_guard<std::mutex> lock(g_numberedMutex);
    if (g_initialised.load(std::memory_order_relaxed)) {
        return 1;
    }
    bool failed = false;
    for (int& backing : g_backing) {
        backing = EngLockCreate();
        failed = failed || backing < 0;
    }
    if (failed) {
        for (int backing : g_backing) {
            EngLockDestroy(backing);
        }
        return 0;
    }
    for (int number = 0; number < kEngLockCount; ++number) {
        int backing = kBackingOf[number];
        if (backing < 0) {
            g_numbered[number] = NumberedLock{-1, &NoLock, &NoLock};
        } else {
            g_numbered[number] = NumberedLock{g_backing[backing], &EngLockAcquire, &EngLockRelease};
        }
    }
    // Published last: a thread that sees the flag sees the whole table.
    g_initialised.store(1, std::memory_order_release);
    return 1;
}

void EngLockEnter(int number)
{
    if (static_cast<unsigned>(number) >= static_cast<unsigned>(kEngLockCount) ||
        !g_initialised.load(std::memory_order_acquire)) {
        return;
    }
    const NumberedLock& entry = g_numbered[number];
    entry.enter(entry.slot);
}

void EngLockLeave(int number)
{
    if (static_cast<unsigned>(number) >= static_cast<unsigned>(kEngLockCount) ||
        !g_initialised.load(std::memory_order_acquire)) {
        return;
    }
    const NumberedLock& entry = g_numbered[number];
    entry.leave(entry.slot);
}

void EngLocksFree()
{
    std::lock_guard<std::mutex> lock(g_numberedMutex);
    if (!g_initialised.load(std::memory_order_relaxed)) {
        return;
    }
    g_initialised.store(0, std::memory_order_release);
    for (int& backing : g_backing) {
        EngLockDestroy(backing);
        backing = -1;
    }
}

int EngLocksInitialised()
{
    return g_initialised.load(std::memory_order_acquire);
}
