// A small pool of keyed locks: threads that lock the same key wait for each other, other keys
// go on in parallel. Entries are reused once their use count falls to 0, so a few locks serve
// every layer and cell. Keys are one or two words (the second 0 for one-key pools).
#pragma once

#include <cstdint>
#include <vector>

class IEngLock;

class CLayerLockPool {
public:
    static constexpr uint32_t kGrowStep = 10;

    CLayerLockPool() = default;
    ~CLayerLockPool() { Free(); }
    CLayerLockPool(const CLayerLockPool&) = delete;
    CLayerLockPool& operator=(const CLayerLockPool&) = delete;

    // 1 when the pool's lock and count locks could be made.
    int Init(uint32_t count);
    void Free();
    bool IsSetUp() const { return m_lock != nullptr; }

    // Entry index with its lock held, or -1 (pool not set up, no lock could be made).
    int Lock(uintptr_t key1, uintptr_t key2);
    // True when the entry was released.
    bool Unlock(int index);

    // Entries in use; for tests and dumps.
    uint32_t InUse() const;
    uint32_t Size() const;

private:
    struct Entry {
        IEngLock* lock = nullptr;
        uintptr_t key1 = 0;
        uintptr_t key2 = 0;
        uint32_t useCount = 0;
    };
    IEngLock* m_lock = nullptr;
    std::vector<Entry> m_entries;
};

// Holds a keyed lock for a scope; an index of -1 (no lock could be made) holds nothing.
class CLayerKeyGuard {
public:
    CLayerKeyGuard(CLayerLockPool* pool, uintptr_t key1, uintptr_t key2)
        : m_pool(pool), m_index(pool ? pool->Lock(key1, key2) : -1)
    {
    }
    ~CLayerKeyGuard()
    {
        if (m_index >= 0) {
            m_pool->Unlock(m_index);
        }
    }
    CLayerKeyGuard(const CLayerKeyGuard&) = delete;
    CLayerKeyGuard& operator=(const CLayerKeyGuard&) = delete;

private:
    CLayerLockPool* m_pool;
    int m_index;
};
