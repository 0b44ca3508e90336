#include "CLayerCache.h"

#include "CCachedContainerEntry.h"
#include "CLayerCell.h"
#include "CLayerCellTable.h"
#include "CLayerShared.h"
#include "EngFileStream.h"
#include "EngLocks.h"
#include "EngMemory.h"
#include "MapContainerServices.h"

#include <atomic>
#include <new>

namespace {

std::atomic<CLayerCache*> g_cache{nullptr};

}  // namespace

CLayerCacheLockHold::CLayerCacheLockHold(int slot) : m_slot(slot)
{
    EngLockAcquire(m_slot);
}

CLayerCacheLockHold::~CLayerCacheLockHold()
{
    EngLockRelease(m_slot);
}

// ---- Creation --------------------------------------------------------------------------

CLayerCache* CLayerCache::Create(uint32_t layerCount)
{
    if (layerCount > kMaxLayers) {
        return nullptr;
    }
    void* memory = EngPoolAlloc(sizeof(CLayerCache), 1);
    if (memory == nullptr) {
        return nullptr;
    }
    CLayerCache* cache = new (memory) CLayerCache();
    cache->m_ring.m_next = &cache->m_ring;
    cache->m_ring.m_prev = &cache->m_ring;
    cache->m_lock = EngLockCreate();
    bool ok = cache->m_lock >= 0 && InitLockPool(&cache->m_poolA, kLockPoolSize) &&
              InitLockPool(&cache->m_poolB, kLockPoolSize);
    if (ok && layerCount > 0) {
        void* records = EngPoolAlloc(sizeof(CLayerShared) * layerCount, 1);
        void* values = EngPoolAlloc(sizeof(uint16_t) * layerCount, 1);
        if (records == nullptr || values == nullptr) {
            EngPoolFree(records);
            EngPoolFree(values);
            ok = false;
        } else {
            cache->m_layers = static_cast<CLayerShared*>(records);
            for (uint32_t i = 0; i < layerCount; ++i) {
                new (&cache->m_layers[i]) CLayerShared();
                cache->m_layers[i].layerIndex = i;
            }
            cache->m_layerValues = static_cast<uint16_t*>(values);
            for (uint32_t i = 0; i < layerCount; ++i) {
                cache->m_layerValues[i] = static_cast<uint16_t>(i);
            }
            cache->m_layerCount = layerCount;
        }
    }
    if (!ok) {
        Delete(cache);
        return nullptr;
    }
    g_cache.store(cache, std::memory_order_release);
    return cache;
}

void CLayerCache::Delete(CLayerCache* cache)
{
    if (cache == nullptr) {
        return;
    }
    {
        CLayerCacheLockHold hold(cache->m_lock);
        // Cells first (they hold references on their records), then everything else.
        for (uint32_t i = 0; i < cache->m_layerCount; ++i) {
            CLayerCellTable::Clear(cache->m_layers[i].CellTable());
        }
        while (cache->m_ring.m_next != &cache->m_ring) {
            cache->Unlink(cache->m_ring.m_next);
        }
    }
    for (uint32_t i = 0; i < cache->m_layerCount; ++i) {
        cache->m_layers[i].~CLayerShared();
    }
    EngPoolFree(cache->m_layers);
    EngPoolFree(cache->m_layerValues);
    EngLockDestroy(cache->m_lock);
    CLayerCache* expected = cache;
    g_cache.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
    cache->m_cellIndex.Free();
    FreeLockPool(&cache->m_poolA);
    FreeLockPool(&cache->m_poolB);
    cache->~CLayerCache();
    EngPoolFree(cache);
}

CLayerCache* CLayerCache::Instance()
{
    return g_cache.load(std::memory_order_acquire);
}

CLayerShared* CLayerCache::Layer(uint32_t layerIndex) const
{
    return layerIndex < m_layerCount ? &m_layers[layerIndex] : nullptr;
}

// ---- Ring ---------------------------------------------------------------------------

void CLayerCache::LinkNewest(CLayerCacheEntry* entry)
{
    entry->m_prev = m_ring.m_prev;
    entry->m_next = &m_ring;
    m_ring.m_prev->m_next = entry;
    m_ring.m_prev = entry;
}

void CLayerCache::UnlinkRing(CLayerCacheEntry* entry)
{
    entry->m_prev->m_next = entry->m_next;
    entry->m_next->m_prev = entry->m_prev;
    entry->m_next = nullptr;
    entry->m_prev = nullptr;
}

void CLayerCache::InsertLRU(CLayerCache* cache, CLayerCacheEntry* entry, CLayerCacheEntry* parent)
{
    CLayerCacheLockHold hold(cache->m_lock);
    entry->m_cache = cache;
    cache->LinkNewest(entry);
    ++cache->m_count;
    if (parent != nullptr) {
        entry->m_parent = parent;
        parent->AddRef();
        TouchLRU(cache, parent);
    }
    entry->m_size = entry->GetSize();
    cache->m_total += entry->m_size;
    cache->Trim();
}

void CLayerCache::TouchLRU(CLayerCache* cache, CLayerCacheEntry* entry)
{
    CLayerCacheLockHold hold(cache->m_lock);
    for (CLayerCacheEntry* e = entry; e != nullptr; e = e->m_parent) {
        if (e->m_cache != cache) {
            continue;
        }
        cache->UnlinkRing(e);
        cache->LinkNewest(e);
    }
}

uint32_t CLayerCache::Unlink(CLayerCacheEntry* entry)
{
    const uint32_t size = entry->m_size;
    UnlinkRing(entry);
    --m_count;
    m_total -= size;
    entry->m_size = 0;
    if (entry->m_parent != nullptr) {
        entry->m_parent->ReleaseRef();
        entry->m_parent = nullptr;
    }
    entry->m_cache = nullptr;
    entry->Release();
    return size;
}

uint32_t CLayerCache::Purge(uint32_t amount)
{
    CLayerCacheLockHold hold(m_lock);
    uint64_t freed = 0;
    CLayerCacheEntry* entry = m_ring.m_next;
    while (entry != &m_ring && freed < amount) {
        // Taken before the unlink: a dropped entry may be destroyed by its Release.
        CLayerCacheEntry* next = entry->m_next;
        if (entry->RefCount() <= 0) {
            // A parent freed by this unlink is newer, so the walk still reaches it.
            freed += Unlink(entry);
        }
        entry = next;
    }
    return freed > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(freed);
}

uint32_t CLayerCache::PurgeCallback(void* context, uint32_t amount)
{
    return context ? static_cast<CLayerCache*>(context)->Purge(amount) : 0;
}

void CLayerCache::Trim()
{
    if (m_total > m_sizeLimit) {
        Purge(static_cast<uint32_t>(m_total - m_sizeLimit));
    }
    while (m_count > m_entryLimit) {
        CLayerCacheEntry* victim = m_ring.m_next;
        while (victim != &m_ring && victim->RefCount() > 0) {
            victim = victim->m_next;
        }
        if (victim == &m_ring || Unlink(victim) == 0) {
            break;
        }
    }
}

void CLayerCache::UpdateEntrySize(CLayerCacheEntry* entry)
{
    CLayerCacheLockHold hold(m_lock);
    if (entry->m_cache != this) {
        return;
    }
    m_total -= entry->m_size;
    entry->m_size = entry->GetSize();
    m_total += entry->m_size;
    Trim();
}

void CLayerCache::EnterLock()
{
    EngLockAcquire(m_lock);
}

void CLayerCache::LeaveLock()
{
    EngLockRelease(m_lock);
}

uint64_t CLayerCache::TotalSize()
{
    CLayerCacheLockHold hold(m_lock);
    return m_total;
}

uint32_t CLayerCache::EntryCount()
{
    CLayerCacheLockHold hold(m_lock);
    return m_count;
}

void CLayerCache::ReleaseCellRef(uint32_t layerIndex)
{
    if (CLayerShared* record = Layer(layerIndex)) {
        record->ReleaseRef();
    }
}

// ---- Layer records ------------------------------------------------------------------

CLayerShared* CLayerCache::AcquireLayer(CLayerCache* cache, int layerIndex, CLayerData* layerData)
{
    if (cache == nullptr || layerIndex < 0 || static_cast<uint32_t>(layerIndex) >= cache->m_layerCount) {
        return nullptr;
    }
    CLayerShared* record = &cache->m_layers[layerIndex];
    CLayerKeyGuard key(&cache->m_poolB, reinterpret_cast<uintptr_t>(record), 0);
    {
        CLayerCacheLockHold hold(cache->m_lock);
        if (record->IsLoaded()) {
            record->AddRef();
            TouchLRU(cache, record);
            return record;
        }
    }
    if (!record->Load(layerData)) {
        return nullptr;
    }
    CLayerCacheLockHold hold(cache->m_lock);
    record->AddRef();
    if (record->Cache() == nullptr) {
        InsertLRU(cache, record, nullptr);
    } else {
        TouchLRU(cache, record);
    }
    return record;
}

CLayerShared* CLayerCache::GetCellRecord(uint32_t mapIndex, uint32_t cellNumber)
{
    int layer = -1;
    {
        CLayerCacheLockHold hold(m_lock);
        layer = m_cellIndex.Find(mapIndex, cellNumber, m_layers);
    }
    return layer >= 0 ? &m_layers[layer] : CLayerShared::Empty();
}

int CLayerCache::OpenCellCursor(uint32_t mapIndex, uint32_t cellNumber, CLayerCursor* cursor,
                                CLayerData* layerData)
{
    int layer = -1;
    {
        CLayerCacheLockHold hold(m_lock);
        layer = m_cellIndex.Find(mapIndex, cellNumber, m_layers);
    }
    if (layer < 0) {
        CLayerCursor::Open(-1, cursor, layerData);
        return 0;
    }
    return CLayerCursor::Open(layer, cursor, layerData);
}

int CLayerCache::SetupLayer(CLayerData* layerData, uint32_t layerIndex, uint32_t value)
{
    if (layerIndex >= m_layerCount) {
        return 0;
    }
    const uint32_t mapIndex = m_cellIndex.MapOfLayer(layerIndex);
    return CLayerShared::Setup(&m_layers[layerIndex], layerData, mapIndex, layerIndex, value, m_lock, &m_poolA,
                               &m_poolB, this);
}

void CLayerCache::SetDecoderCallback(int kind, uint32_t layerIndex, uintptr_t value)
{
    if (kind < 0 || kind >= CLayerCell::kDecoderKinds || layerIndex >= m_layerCount) {
        return;
    }
    CLayerShared* record = &m_layers[layerIndex];
    CLayerKeyGuard key(&m_poolB, reinterpret_cast<uintptr_t>(record), 0);
    record->decoderCallbacks[kind] = value;
}

void CLayerCache::ApplyCellCallback(uint32_t layerIndex, int which, LayerCellValueFn callback)
{
    if (layerIndex >= m_layerCount || callback == nullptr) {
        return;
    }
    CLayerCacheLockHold hold(m_lock);
    CLayerShared* record = &m_layers[layerIndex];
    if (record->IsLoaded()) {
        CLayerCellTable::ForEach(record->CellTable(), callback, which == 1, record->mapIndex, layerIndex);
    }
}

uint32_t CLayerCache::GetLargestWorkSize()
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < m_layerCount; ++i) {
        if (m_layers[i].workSize > largest) {
            largest = m_layers[i].workSize;
        }
    }
    return largest;
}

int CLayerCache::RunUnlocked(CCachedContainerEntry* entry, void* argument, CLayerLockPool* poolB, int cacheLock)
{
    const uintptr_t key = reinterpret_cast<uintptr_t>(entry);
    if (entry->busy) {
        // Wait for the running load: its holder has the entry's key.
        EngLockRelease(cacheLock);
        {
            CLayerKeyGuard wait(poolB, key, 0);
        }
        EngLockAcquire(cacheLock);
        return 0;
    }
    entry->busy = 1;
    EngLockRelease(cacheLock);
    int result = 0;
    {
        CLayerKeyGuard hold(poolB, key, 0);
        result = entry->Load(argument);
    }
    EngLockAcquire(cacheLock);
    entry->loadResult = static_cast<uint8_t>(result);
    entry->busy = 0;
    return result;
}

int CLayerData::CreateBlockReader(CLayerShared* record, CEngineStream* file, CLayerCellReader** out)
{
    IMapContainerServices* services = EngGetMapContainerServices();
    if (record == nullptr || out == nullptr || services == nullptr || record->m_owner == nullptr) {
        return 0;
    }
    *out = services->CreateCellReader(record->firstParameter, record->secondParameter, file, record->m_owner,
                                      record->m_owner->PoolB(), record->m_cacheLock, 0);
    return *out != nullptr ? 1 : 0;
}

// ---- Keyed locks ----------------------------------------------------------------------

int CLayerCache::LockSlot(CLayerLockPool* pool, uintptr_t key)
{
    return pool ? pool->Lock(key, 0) : -1;
}

bool CLayerCache::UnlockSlot(CLayerLockPool* pool, int index)
{
    return pool ? pool->Unlock(index) : false;
}

int CLayerCache::LockSlot2(CLayerLockPool* pool, uintptr_t key1, uintptr_t key2)
{
    return pool ? pool->Lock(key1, key2) : -1;
}

bool CLayerCache::UnlockSlot2(CLayerLockPool* pool, int index)
{
    return pool ? pool->Unlock(index) : false;
}

int CLayerCache::InitLockPool(CLayerLockPool* pool, uint32_t count)
{
    return pool ? pool->Init(count) : 0;
}

void CLayerCache::FreeLockPool(CLayerLockPool* pool)
{
    if (pool) {
        pool->Free();
    }
}

// ---- Cells ------------------------------------------------------------------------------

namespace {

// A cell made by this load that did not reach the cache is destroyed on the way out.
class NewCellHold {
public:
    explicit NewCellHold(CLayerCell* cell) : m_cell(cell) {}
    ~NewCellHold() { CLayerCell::Destroy(m_cell); }
    NewCellHold(const NewCellHold&) = delete;
    NewCellHold& operator=(const NewCellHold&) = delete;
    CLayerCell* Get() const { return m_cell; }
    CLayerCell* Take()
    {
        CLayerCell* cell = m_cell;
        m_cell = nullptr;
        return cell;
    }

private:
    CLayerCell* m_cell;
};

}  // namespace

int CLayerCache::LoadCell(CLayerCellTable* table, uint32_t cellNumber, CLayerCursor* cursor, CLayerData* layerData,
                          CCellHeaderRecord* header)
{
    CLayerCursor::DropCell(cursor);
    // Cell numbers are 32-bit: the finer levels of a layer lie past 65535.
    if (table == nullptr || cursor == nullptr || table->cache == nullptr || table->record == nullptr) {
        return 0;
    }
    if (table->IsMissing(cellNumber)) {
        return 0;
    }
    CLayerCache* cache = table->cache;
    CLayerShared* record = table->record;
    // Held to the end of every path: a key left locked would stop the next load of this cell.
    CLayerKeyGuard key(table->poolA, table->layerIndex, cellNumber);

    CLayerCell* cell = nullptr;
    uint32_t values[2] = {};   // copied under the lock: the per-cell callbacks rewrite them
    {
        CLayerCacheLockHold hold(table->cacheLock);
        cell = table->Find(cellNumber);
        if (cell != nullptr) {
            cell->AddRef();
            TouchLRU(cache, cell);
            values[0] = cell->values[0];
            values[1] = cell->values[1];
        }
    }
    if (cell == nullptr) {
        IMapContainerServices* services = EngGetMapContainerServices();
        if (services == nullptr || table->reader == nullptr) {
            return 0;
        }
        CLayerBlock block;
        CEngineStream* second = layerData && layerData->streams && table->layerIndex < layerData->layerCount
                                    ? &layerData->streams[table->layerIndex * kLayerFilesPerLayer + kLayerFileIndex]
                                    : nullptr;
        if (!table->reader->FindBlock(cellNumber, &block, second)) {
            table->MarkMissing(cellNumber);
            return 0;
        }
        block.layerIndex = table->layerIndex;
        // The block's place comes from the layer's index file: it must lie inside the cell file.
        if (block.length == 0 || static_cast<uint64_t>(block.offset) + block.length > record->cellFileSize) {
            return 0;
        }
        NewCellHold made(CLayerCell::Make(cellNumber));
        if (made.Get() == nullptr) {
            return 0;
        }
        made.Get()->block = services->ReadCompressedBlock(block, record->Version(), table->value, layerData);
        if (made.Get()->block == nullptr) {
            return 0;
        }
        if (header != nullptr) {
            IMapDatabaseServices* database = EngGetMapDatabaseServices();
            if (database != nullptr && !database->EnsureLoaded(header)) {
                return 0;
            }
            for (int i = 0; i < 4; ++i) {
                made.Get()->header[i] = header->values[i];
            }
        } else {
            const int decoded = record->Version() == 1
                                    ? services->DecodeCellHeader(cellNumber, record, layerData, made.Get()->header)
                                    : services->DecodeCellHeaderBox(cellNumber, record->box, made.Get()->header);
            if (!decoded) {
                return 0;
            }
        }
        made.Get()->AddRef();
        made.Get()->table = table;
        if (layerData != nullptr) {
            const uint32_t kind = record->recordKind;
            LayerCellValueFn first = layerData->kindCallbacks[kLayerCallbackFirstValue];
            LayerCellValueFn second = layerData->kindCallbacks[kLayerCallbackSecondValue];
            if ((kind == 17 || kind == 18) && first != nullptr) {
                made.Get()->values[0] = first(record->mapIndex, table->layerIndex, cellNumber);
            } else if (kind == 13 && second != nullptr) {
                made.Get()->values[1] = second(record->mapIndex, table->layerIndex, cellNumber);
            }
        }
        CLayerCacheLockHold hold(table->cacheLock);
        // Without a keyed lock another thread may have cached the cell meanwhile.
        cell = table->Find(cellNumber);
        if (cell != nullptr) {
            cell->AddRef();
            TouchLRU(cache, cell);
        } else {
            cell = made.Take();
            table->Insert(cell);
            InsertLRU(cache, cell, record);
        }
        values[0] = cell->values[0];
        values[1] = cell->values[1];
    }
    cursor->cell = cell;
    cursor->layerData = layerData;
    if (layerData != nullptr) {
        layerData->cellValues[0] = values[0];
        layerData->cellValues[1] = values[1];
    }
    return 1;
}
