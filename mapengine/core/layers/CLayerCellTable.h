// The loaded cells of one layer, keyed by cell number, and for version 0 layers the mask of
// cells the layer does not have. Changed only under the cache lock; the mask is read without it.
#pragma once

#include "MapDatabaseServices.h"

#include <atomic>
#include <cstdint>
#include <map>

class CLayerCache;
class CLayerCell;
class CLayerCellReader;
class CLayerLockPool;
class CLayerShared;

class CLayerCellTable {
public:
    static constexpr uint32_t kMaskBytes = 1024;
    static constexpr uint32_t kMaskCells = kMaskBytes * 8;

    CLayerCellTable() = default;
    ~CLayerCellTable();
    CLayerCellTable(const CLayerCellTable&) = delete;
    CLayerCellTable& operator=(const CLayerCellTable&) = delete;

    // 1, or 0 when the mask of a version 0 layer cannot be allocated.
    static int Setup(CLayerCellTable* table, uint32_t layerIndex, CLayerCellReader* reader, CLayerCache* cache,
                     uint32_t value, int cacheLock, CLayerLockPool* poolA, CLayerShared* record);
    // Unlinks every loaded cell from the cache, then frees the mask.
    static void Clear(CLayerCellTable* table);
    static void ForEach(CLayerCellTable* table, LayerCellValueFn callback, int which, uint32_t mapIndex,
                        uint32_t layerIndex);

    bool IsMissing(uint32_t cellNumber) const;
    void MarkMissing(uint32_t cellNumber);
    bool HasMask() const { return m_mask != nullptr; }
    // Under the cache lock.
    CLayerCell* Find(uint32_t cellNumber) const;
    void Insert(CLayerCell* cell);
    void Remove(CLayerCell* cell);
    size_t LoadedCount() const { return m_cells.size(); }

    CLayerShared* record = nullptr;
    uint32_t layerIndex = 0;
    CLayerCellReader* reader = nullptr;
    uint32_t value = 0;
    CLayerLockPool* poolA = nullptr;
    int cacheLock = -1;
    CLayerCache* cache = nullptr;

private:
    std::map<uint32_t, CLayerCell*> m_cells;
    std::atomic<uint8_t>* m_mask = nullptr;
};
