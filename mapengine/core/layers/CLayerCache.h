// The process's cache of layer records, loaded cells and the container code's entries. Entries
// are charged by size and given back oldest first when the engine pool asks for memory; an
// entry with references is never given back. Lock order: a keyed lock of pool A or B before the
// cache lock; nothing takes a keyed lock while it holds the cache lock.
#pragma once

#include "CLayerCacheEntry.h"
#include "CLayerCellIndex.h"
#include "CLayerLockPool.h"
#include "MapDatabaseServices.h"

#include <cstdint>

class CCachedContainerEntry;
class CLayerCellTable;
class CLayerShared;

class CLayerCache {
public:
    static constexpr uint32_t kNoLimit = 0xFFFFFFFFu;
    static constexpr uint32_t kLockPoolSize = 10;
    static constexpr uint32_t kMaxLayers = 0xFFFF;   // layer indices are 16-bit in cursors

    // The process's cache; null when memory or a lock runs out.
    static CLayerCache* Create(uint32_t layerCount);
    static void Delete(CLayerCache* cache);
    static CLayerCache* Instance();

    static void InsertLRU(CLayerCache* cache, CLayerCacheEntry* entry, CLayerCacheEntry* parent);
    static void TouchLRU(CLayerCache* cache, CLayerCacheEntry* entry);
    // Bytes freed.
    uint32_t Purge(uint32_t amount);
    // The engine pool's purge callback; context is the cache.
    static uint32_t PurgeCallback(void* context, uint32_t amount);
    void UpdateEntrySize(CLayerCacheEntry* entry);
    void EnterLock();
    void LeaveLock();
    void ReleaseCellRef(uint32_t layerIndex);

    // Record with a reference, or null.
    static CLayerShared* AcquireLayer(CLayerCache* cache, int layerIndex, CLayerData* layerData);
    CLayerShared* GetCellRecord(uint32_t mapIndex, uint32_t cellNumber);
    int OpenCellCursor(uint32_t mapIndex, uint32_t cellNumber, CLayerCursor* cursor, CLayerData* layerData);
    // The layer's set-up flag.
    int SetupLayer(CLayerData* layerData, uint32_t layerIndex, uint32_t value);
    void SetDecoderCallback(int kind, uint32_t layerIndex, uintptr_t value);
    void ApplyCellCallback(uint32_t layerIndex, int which, LayerCellValueFn callback);
    uint32_t GetLargestWorkSize();

    // Runs entry->Load(argument) with the cache lock released, serialised by the entry's key in
    // poolB; the caller holds the cache lock (slot cacheLock). 0 when the entry was busy.
    static int RunUnlocked(CCachedContainerEntry* entry, void* argument, CLayerLockPool* poolB, int cacheLock);

    // 1 with the cell on the cursor, 0 when the cell is missing or cannot be read.
    static int LoadCell(CLayerCellTable* table, uint32_t cellNumber, CLayerCursor* cursor, CLayerData* layerData,
                        CCellHeaderRecord* header = nullptr);

    static int LockSlot(CLayerLockPool* pool, uintptr_t key);
    static bool UnlockSlot(CLayerLockPool* pool, int index);
    static int LockSlot2(CLayerLockPool* pool, uintptr_t key1, uintptr_t key2);
    static bool UnlockSlot2(CLayerLockPool* pool, int index);
    static int InitLockPool(CLayerLockPool* pool, uint32_t count);
    static void FreeLockPool(CLayerLockPool* pool);

    uint32_t LayerCount() const { return m_layerCount; }
    CLayerShared* Layer(uint32_t layerIndex) const;
    uint16_t* LayerValues() { return m_layerValues; }
    CLayerCellIndex* CellIndex() { return &m_cellIndex; }
    // Under the cache lock, for checks.
    uint64_t TotalSize();
    uint32_t EntryCount();
    int CacheLockSlot() const { return m_lock; }
    CLayerLockPool* PoolA() { return &m_poolA; }
    CLayerLockPool* PoolB() { return &m_poolB; }

private:
    friend class CLayerShared;
    friend class CLayerCellTable;

    CLayerCache() = default;
    ~CLayerCache() = default;
    void Trim();
    // Under the cache lock; the entry's charged size.
    uint32_t Unlink(CLayerCacheEntry* entry);
    void LinkNewest(CLayerCacheEntry* entry);
    void UnlinkRing(CLayerCacheEntry* entry);

    CLayerCacheEntry m_ring;   // sentinel: m_ring.m_next is the least recently used entry
    uint64_t m_total = 0;
    uint32_t m_count = 0;
    uint32_t m_sizeLimit = kNoLimit;
    uint32_t m_entryLimit = kNoLimit;
    int m_lock = -1;
    CLayerLockPool m_poolA;   // (layer index, cell number)
    CLayerLockPool m_poolB;   // layer record or cell
    uint32_t m_layerCount = 0;
    CLayerShared* m_layers = nullptr;
    uint16_t* m_layerValues = nullptr;
    CLayerCellIndex m_cellIndex;
};

// Holds the cache lock of a registry slot for a scope.
class CLayerCacheLockHold {
public:
    explicit CLayerCacheLockHold(int slot);
    ~CLayerCacheLockHold();
    CLayerCacheLockHold(const CLayerCacheLockHold&) = delete;
    CLayerCacheLockHold& operator=(const CLayerCacheLockHold&) = delete;

private:
    int m_slot;
};
