// The process-wide handle table.
// A handle value is (generation << 32) | ((slot + 1) << 2): never null, never -1 (the low two
// bits are clear), and a closed slot's next user gets a new generation, so an old handle
// value does not reach the new object.
#include "cvnHostObject.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace cvnHost {
namespace {

constexpr uint32_t kMaxSlots = 1u << 24;

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

class HandleTable {
public:
    Handle Insert(Object* object)
    {
        std::unique_lock lock(mutex_);
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            if (slots_.size() >= kMaxSlots)
                return nullptr;
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].object = object;
        return Encode(index, slots_[index].generation);
    }

    Object* Reference(Handle handle)
    {
        uint32_t index;
        uint32_t generation;
        if (!Decode(handle, index, generation))
            return nullptr;
        std::shared_lock lock(mutex_);
        if (index >= slots_.size() || slots_[index].generation != generation || !slots_[index].object)
            return nullptr;
        Object* object = slots_[index].object;
        object->AddRef();
        return object;
    }

    Object* Remove(Handle handle)
    {
        uint32_t index;
        uint32_t generation;
        if (!Decode(handle, index, generation))
            return nullptr;
        std::unique_lock lock(mutex_);
        if (index >= slots_.size() || slots_[index].generation != generation || !slots_[index].object)
            return nullptr;
        Object* object = std::exchange(slots_[index].object, nullptr);
        if (++slots_[index].generation == 0)
            slots_[index].generation = 1;
        free_.push_back(index);
        return object;
    }

private:
    static Handle Encode(uint32_t index, uint32_t generation)
    {
        uintptr_t value = (static_cast<uintptr_t>(generation) << 32) | (static_cast<uintptr_t>(index + 1) << 2);
        return reinterpret_cast<Handle>(value);
    }
    static bool Decode(Handle handle, uint32_t& index, uint32_t& generation)
    {
        uintptr_t value = reinterpret_cast<uintptr_t>(handle);
        if ((value & 3) != 0)
            return false;
        uint32_t low = static_cast<uint32_t>(value) >> 2;
        if (low == 0)
            return false;
        index = low - 1;
        generation = static_cast<uint32_t>(value >> 32);
        return true;
    }

    std::shared_mutex mutex_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

HandleTable& Table()
{
    // Never destroyed: handles may still be closed by threads that outlive static destruction.
    static HandleTable* table = new HandleTable;
    return *table;
}

struct CloseFailure {
    std::atomic<bool> set{false};  // keeps the lock off every close while no test asks
    std::mutex mutex;
    std::function<bool(ObjectKind)> hook;
};

CloseFailure& CloseFailureState()
{
    static CloseFailure* state = new CloseFailure;
    return *state;
}

bool CloseRefused(Handle handle)
{
    CloseFailure& state = CloseFailureState();
    if (!state.set.load(std::memory_order_acquire))
        return false;
    std::function<bool(ObjectKind)> hook;
    {
        std::lock_guard lock(state.mutex);
        hook = state.hook;
    }
    Ref<Object> object = Ref<Object>::Adopt(Table().Reference(handle));
    return object && hook && hook(object->Kind());
}

}  // namespace

Handle OpenHandle(Ref<Object> object)
{
    if (!object) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    Object* raw = object.Detach();
    Handle handle = Table().Insert(raw);
    if (!handle) {
        raw->Release();
        SetLastError(kErrorNotEnoughMemory);
    }
    return handle;
}

Ref<Object> ReferenceHandle(Handle handle)
{
    Object* object = Table().Reference(handle);
    if (!object)
        SetLastError(kErrorInvalidHandle);
    return Ref<Object>::Adopt(object);
}

bool CloseHandle(Handle handle)
{
    if (CloseRefused(handle)) {
        SetLastError(kErrorGenFailure);
        return false;
    }
    Ref<Object> object = Ref<Object>::Adopt(Table().Remove(handle));
    if (!object) {
        SetLastError(kErrorInvalidHandle);
        return false;
    }
    object->OnHandleClosed();
    return true;
}

void SetCloseFailureHook(std::function<bool(ObjectKind)> hook)
{
    CloseFailure& state = CloseFailureState();
    std::lock_guard lock(state.mutex);
    state.set.store(static_cast<bool>(hook), std::memory_order_release);
    state.hook = std::move(hook);
}

}  // namespace cvnHost
