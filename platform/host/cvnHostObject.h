// Objects behind handles: files, searches, mappings, threads, events.
// A handle is an index into one process-wide table, never a pointer, so a stale or made-up
// handle is refused (kErrorInvalidHandle) instead of being followed. Objects are
// reference-counted: the handle holds one reference and every operation in progress holds
// its own, so a handle may be closed while another thread still works on the object.
#pragma once

#include "cvnHost.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

namespace cvnHost {

enum class ObjectKind : uint8_t { File, Search, Mapping, Thread, Event };

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind Kind() const { return kind_; }
    void AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
    void Release()
    {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    // Adds a reference unless the object is already on its way out (for weak lookups).
    bool TryAddRef()
    {
        int refs = refs_.load(std::memory_order_relaxed);
        while (refs > 0)
            if (refs_.compare_exchange_weak(refs, refs + 1, std::memory_order_acq_rel))
                return true;
        return false;
    }

    // Called once for each handle of the object when that handle is closed.
    virtual void OnHandleClosed() {}

protected:
    explicit Object(ObjectKind kind) : kind_(kind) {}
    virtual ~Object() = default;

private:
    std::atomic<int> refs_{1};
    const ObjectKind kind_;
};

// Owning reference to an object.
template <class T>
class Ref {
public:
    Ref() = default;
    // Takes over a reference the caller already holds.
    static Ref Adopt(T* object)
    {
        Ref ref;
        ref.object_ = object;
        return ref;
    }
    // Adds a reference of its own.
    static Ref Share(T* object)
    {
        if (object)
            object->AddRef();
        return Adopt(object);
    }
    Ref(const Ref& other) : object_(other.object_)
    {
        if (object_)
            object_->AddRef();
    }
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    Ref(Ref<U>&& other) noexcept : object_(other.Detach())
    {
    }
    template <class U>
    Ref(const Ref<U>& other) : object_(other.Get())
    {
        if (object_)
            object_->AddRef();
    }
    Ref& operator=(Ref other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ref()
    {
        if (object_)
            object_->Release();
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // Gives up the reference without releasing it.
    T* Detach() { return std::exchange(object_, nullptr); }

private:
    T* object_ = nullptr;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args)
{
    return Ref<T>::Adopt(new T(std::forward<Args>(args)...));
}

using Handle = void*;

// A new handle holding the reference; null (kErrorNotEnoughMemory) when the table is full.
Handle OpenHandle(Ref<Object> object);
// The object of a handle; null and kErrorInvalidHandle for a handle that is not open.
Ref<Object> ReferenceHandle(Handle handle);
// Closes one handle; false and kErrorInvalidHandle when it is not open.
bool CloseHandle(Handle handle);
// Tests: asked before a handle is closed; true refuses the close (kErrorGenFailure) and the
// handle stays open. Null removes it.
void SetCloseFailureHook(std::function<bool(ObjectKind)> hook);

// The object of a handle when it is of kind T::kKind; else null and kErrorInvalidHandle.
template <class T>
Ref<T> ReferenceHandleOf(Handle handle)
{
    Ref<Object> object = ReferenceHandle(handle);
    if (!object)
        return {};
    if (object->Kind() != T::kKind) {
        SetLastError(kErrorInvalidHandle);
        return {};
    }
    return Ref<T>::Adopt(static_cast<T*>(object.Detach()));
}

}  // namespace cvnHost
