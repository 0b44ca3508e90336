// A locked holder of a reference-counted route-result item (cvnRCPathListsData_t,
// cvnRCManeuverListData_t, ...). Holders share the item: each one holds one reference and
// gives it back when it lets go of the item or is destroyed.
//
// Every change happens under the holder's lock: the new item gets its reference first, then
// the old one is released. Assigning from another holder takes this holder's lock, then the
// other's; two holders must not be assigned to each other from two threads at once.
#pragma once

#include "cvnCLockGuard.h"
#include "cvnCRefCountedData.h"
#include "cvnOSAbstraction.h"

template <class T>
class cvnCDataSmartPtr {
public:
    cvnCDataSmartPtr() { cvnOS_InitCS(&m_lock); }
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

    // Holds item (or nothing for null) instead of the item held so far.
    void Assign(T* item) { Hold(item); }
    void Reset(T* item = nullptr) { Hold(item); }

    T* Get() const
    {
        cvnCLockGuard guard(&m_lock);
        return static_cast<T*>(m_item);
    }
    bool IsEmpty() const { return Get() == nullptr; }

private:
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
