#include "CLayerLockPool.h"

#include "EngHooks.h"
#include "IEngLock.h"

#include <new>

namespace {

class PoolLockHold {
public:
    explicit PoolLockHold(IEngLock* lock) : m_lock(lock) { m_lock->Enter(); }
    ~PoolLockHold() { m_lock->Leave(); }
    PoolLockHold(const PoolLockHold&) = delete;
    PoolLockHold& operator=(const PoolLockHold&) = delete;

private:
    IEngLock* m_lock;
};

}  // namespace

int CLayerLockPool::Init(uint32_t count)
{
    Free();
    m_lock = EngCreateLock();
    if (m_lock == nullptr) {
        return 0;
    }
    m_entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        IEngLock* lock = EngCreateLock();
        if (lock == nullptr) {
            Free();
            return 0;
        }
        m_entries.push_back(Entry{lock, 0, 0, 0});
    }
    return 1;
}

void CLayerLockPool::Free()
{
    for (Entry& entry : m_entries) {
        delete entry.lock;
    }
    m_entries.clear();
    m_entries.shrink_to_fit();
    delete m_lock;
    m_lock = nullptr;
}

int CLayerLockPool::Lock(uintptr_t key1, uintptr_t key2)
{
    if (m_lock == nullptr) {
        return -1;
    }
    int index = -1;
    IEngLock* lock = nullptr;
    {
        PoolLockHold hold(m_lock);
        int freeIndex = -1;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            Entry& entry = m_entries[i];
            if (entry.useCount > 0 && entry.key1 == key1 && entry.key2 == key2) {
                index = static_cast<int>(i);
                break;
            }
            if (entry.useCount == 0 && freeIndex < 0) {
                freeIndex = static_cast<int>(i);
            }
        }
        if (index < 0 && freeIndex < 0) {
            IEngLock* made = EngCreateLock();
            if (made == nullptr) {
                return -1;
            }
            if (m_entries.size() == m_entries.capacity()) {
                m_entries.reserve(m_entries.size() + kGrowStep);
            }
            m_entries.push_back(Entry{made, 0, 0, 0});
            freeIndex = static_cast<int>(m_entries.size() - 1);
        }
        if (index < 0) {
            index = freeIndex;
            m_entries[index].key1 = key1;
            m_entries[index].key2 = key2;
        }
        ++m_entries[index].useCount;
        lock = m_entries[index].lock;
    }
    // Entered outside the pool's lock: a holder of this key must be able to unlock meanwhile.
    lock->Enter();
    return index;
}

bool CLayerLockPool::Unlock(int index)
{
    if (m_lock == nullptr) {
        return false;
    }
    IEngLock* lock = nullptr;
    {
        PoolLockHold hold(m_lock);
        if (index < 0 || static_cast<size_t>(index) >= m_entries.size() || m_entries[index].useCount == 0) {
            return false;
        }
        --m_entries[index].useCount;
        lock = m_entries[index].lock;
    }
    lock->Leave();
    return true;
}

uint32_t CLayerLockPool::InUse() const
{
    if (m_lock == nullptr) {
        return 0;
    }
    PoolLockHold hold(m_lock);
    uint32_t count = 0;
    for (const Entry& entry : m_entries) {
        count += entry.useCount > 0 ? 1 : 0;
    }
    return count;
}

uint32_t CLayerLockPool::Size() const
{
    if (m_lock == nullptr) {
        return 0;
    }
    PoolLockHold hold(m_lock);
    return static_cast<uint32_t>(m_entries.size());
}
