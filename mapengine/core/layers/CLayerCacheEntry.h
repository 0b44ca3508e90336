// Base of every object kept in the layer cache: a reference count that readers change without
// the cache lock, the link into the cache's LRU ring, the parent whose reference it holds and
// the size charged for it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class CCachedContainerEntry;
class CLayerCache;

class CLayerCacheEntry {
public:
    static constexpr uint32_t kBaseSize = 28;

    CLayerCacheEntry() = default;
    virtual ~CLayerCacheEntry() = default;
    CLayerCacheEntry(const CLayerCacheEntry&) = delete;
    CLayerCacheEntry& operator=(const CLayerCacheEntry&) = delete;

    virtual uint32_t GetSize();
    // The cache dropped the entry.
    virtual void Release() {}
    // Appends "sz %u, ref_cnt %d, %X <--[%X]--> %X".
    virtual void Dump(std::string& out);

    // The Release of the container code's entries: clears the load result, unloads with 0.
    static void ReleaseLoaded(CCachedContainerEntry* entry);

    void AddRef() { m_refCount.fetch_add(1, std::memory_order_acq_rel); }
    void ReleaseRef() { m_refCount.fetch_sub(1, std::memory_order_acq_rel); }
    int32_t RefCount() const { return m_refCount.load(std::memory_order_acquire); }
    CLayerCache* Cache() const { return m_cache; }
    CLayerCacheEntry* Parent() const { return m_parent; }
    uint32_t ChargedSize() const { return m_size; }

private:
    friend class CLayerCache;
    friend class CLayerShared;

    std::atomic<int32_t> m_refCount{0};
    CLayerCacheEntry* m_parent = nullptr;
    CLayerCache* m_cache = nullptr;
    CLayerCacheEntry* m_next = nullptr;   // towards the most recently used end
    CLayerCacheEntry* m_prev = nullptr;
    uint32_t m_size = 0;
};
