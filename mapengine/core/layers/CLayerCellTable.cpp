#include "CLayerCellTable.h"

#include "CLayerCache.h"
#include "CLayerCell.h"
#include "CLayerShared.h"
#include "EngMemory.h"

#include <new>

CLayerCellTable::~CLayerCellTable()
{
    EngPoolFree(m_mask);
    m_mask = nullptr;
}

int CLayerCellTable::Setup(CLayerCellTable* table, uint32_t layerIndex, CLayerCellReader* reader,
                           CLayerCache* cache, uint32_t value, int cacheLock, CLayerLockPool* poolA,
                           CLayerShared* record)
{
    table->record = record;
    table->layerIndex = layerIndex;
    table->reader = reader;
    table->cache = cache;
    table->value = value;
    table->cacheLock = cacheLock;
    table->poolA = poolA;
    table->m_cells.clear();
    if (record != nullptr && record->Version() == 0 && table->m_mask == nullptr) {
        void* memory = EngPoolAlloc(kMaskBytes, 1);
        if (memory == nullptr) {
            return 0;
        }
        table->m_mask = new (memory) std::atomic<uint8_t>[kMaskBytes];
        for (uint32_t i = 0; i < kMaskBytes; ++i) {
            table->m_mask[i].store(0, std::memory_order_relaxed);
        }
    }
    return 1;
}

void CLayerCellTable::Clear(CLayerCellTable* table)
{
    if (table->cache != nullptr) {
        CLayerCacheLockHold hold(table->cacheLock);
        // Each unlink releases the cell, which leaves the tree.
        while (!table->m_cells.empty()) {
            CLayerCell* cell = table->m_cells.begin()->second;
            if (cell->Cache() != nullptr) {
                table->cache->Unlink(cell);
            } else {
                table->m_cells.erase(table->m_cells.begin());
            }
        }
    }
    table->m_cells.clear();
    EngPoolFree(table->m_mask);
    table->m_mask = nullptr;
}

void CLayerCellTable::ForEach(CLayerCellTable* table, LayerCellValueFn callback, int which, uint32_t mapIndex,
                              uint32_t layerIndex)
{
    if (callback == nullptr || table->cache == nullptr) {
        return;
    }
    CLayerCacheLockHold hold(table->cacheLock);
    for (auto& [number, cell] : table->m_cells) {
        cell->values[which ? 0 : 1] = callback(mapIndex, layerIndex, number);
    }
}

bool CLayerCellTable::IsMissing(uint32_t cellNumber) const
{
    return m_mask != nullptr && cellNumber < kMaskCells &&
           (m_mask[cellNumber / 8].load(std::memory_order_acquire) & (1u << (cellNumber % 8))) != 0;
}

void CLayerCellTable::MarkMissing(uint32_t cellNumber)
{
    if (m_mask != nullptr && cellNumber < kMaskCells) {
        m_mask[cellNumber / 8].fetch_or(static_cast<uint8_t>(1u << (cellNumber % 8)), std::memory_order_acq_rel);
    }
}

CLayerCell* CLayerCellTable::Find(uint32_t cellNumber) const
{
    auto found = m_cells.find(cellNumber);
    return found != m_cells.end() ? found->second : nullptr;
}

void CLayerCellTable::Insert(CLayerCell* cell)
{
    m_cells[cell->cellNumber] = cell;
}

void CLayerCellTable::Remove(CLayerCell* cell)
{
    auto found = m_cells.find(cell->cellNumber);
    if (found != m_cells.end() && found->second == cell) {
        m_cells.erase(found);
    }
}
