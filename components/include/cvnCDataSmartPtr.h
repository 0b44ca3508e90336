// A locked holder of a reference-counted route-result item (cvnRCPathListsData_t,
// cvnRCManeuverListData_t, ...). Holders share the item: each one holds one reference and
// gives it back when it lets go of the item or is destroyed.
//
// Every change happens under the holder's lock: the new item gets its reference first, then
// the old one is released. Assigning from another holder takes this holder's lock, then the
// other's; two holders must not be assigned to each other from two threads at once.
//
// AssignIfReady needs T to tell its state: int32_t Status() const, 3 once the result is
// complete. It is compiled only where it is used, so other T need not have it.
#pragma once

#include <cstdint>

#include "cvnCLockGuard.h"
#include "cvnCRefCountedData.h"
#include "cvnOSAbstraction.h"

template <class T>
class cvnCDataSmartPtr {
public:
    // Status() of a complete item.
    static constexpr int32_t kReady = 3;

    cvnCDataSmartPtr() { cvnOS_InitCS(&m_lock); }
    // Holds item (nothing for null) with a reference of its own.
    explicit cvnCDataSmartPtr(T* item) : cvnCDataSmartPtr() { Hold(item); }
    cvnCDataSmartPtr(const cvnCDataSmartPtr& other) : cvnCDataSmartPtr() { *this = other; }
    ~cvnCDataSmartPtr()
    {
        Hold(nullptr);
        cvnOS_DeleteCS(&m_lock);
    }

    // Shares the other holder's item.
    cvnCDataSmartPtr& operator=(const cvnCDataSmartPtr& other)
    {
        if (&other != this) {
            cvnCLockGuard mine(&m_lock);
            cvnCRefCountedData* item = nullptr;
            {
                cvnCLockGuard theirs(&other.m_lock);
                item = other.m_item;
                if (item != nullptr) {
                    item->AddRef();
                }
            }
            Replace(item);
        }
        return *this;
    }

    // Holds item (or nothing for null) instead of the item held so far; the item now held.
    T* Assign(T* item)
    {
        Hold(item);
        return item;
    }
    T* Reset(T* item = nullptr) { return Assign(item); }
    // As Assign for a complete item (status kReady); otherwise, and for null, the holder keeps
    // what it holds. The item held afterwards.
    T* AssignIfReady(T* item)
    {
        if (item != nullptr && item->Status() == kReady) {
            return Assign(item);
        }
        return Get();
    }

    T* Get() const
    {
        cvnCLockGuard guard(&m_lock);
        return static_cast<T*>(m_item);
    }
    bool IsEmpty() const { return Get() == nullptr; }

private:
    // Takes the base so that a holder of a type only declared can still be destroyed.
    void Hold(cvnCRefCountedData* item)
    {
        cvnCLockGuard guard(&m_lock);
        if (item != nullptr) {
            item->AddRef();
        }
        Replace(item);
    }
    // Under the lock: item already holds its new reference.
    void Replace(cvnCRefCountedData* item)
    {
        cvnCRefCountedData* old = m_item;
        m_item = item;
        if (old != nullptr) {
            old->Release();
        }
    }

    mutable cvnOSCriticalSection_t m_lock{};
    cvnCRefCountedData* m_item = nullptr;
};
