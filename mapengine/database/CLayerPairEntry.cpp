#include "CLayerPairEntry.h"

#include "CLayerCache.h"
#include "CLayerShared.h"
#include "EngFileStream.h"
#include "MapContainerServices.h"
#include "MapDatabaseServices.h"

namespace {

CEngineStream* PairFile(const CLayerPairEntry* entry, CLayerData* layerData, uint32_t which)
{
    if (entry != nullptr && entry->OwnFile(which) != nullptr) {
        return entry->OwnFile(which);
    }
    if (entry == nullptr || layerData == nullptr || layerData->streams == nullptr || entry->PairIndex() < 0 ||
        static_cast<uint32_t>(entry->PairIndex()) >= layerData->layerCount) {
        return nullptr;
    }
    return &layerData->streams[static_cast<uint32_t>(entry->PairIndex()) * kLayerFilesPerLayer + which];
}

}  // namespace

CLayerPairEntry::CLayerPairEntry(CLayerShared* record, int32_t pairIndex, CLayerData* layerData)
    : m_record(record), m_pairIndex(pairIndex < 0 ? kNoPair : pairIndex), m_layerData(layerData)
{
}

CLayerPairEntry::CLayerPairEntry(CLayerShared* record, CEngineStream* firstFile, CEngineStream* secondFile,
                                 CLayerLockPool* entryKeys, CLayerLockPool* readerKeys)
    : m_record(record),
      m_pairIndex(firstFile != nullptr && secondFile != nullptr ? 0 : kNoPair),
      m_layerData(nullptr),
      m_entryKeys(entryKeys),
      m_readerKeys(readerKeys)
{
    if (m_pairIndex == 0) {
        m_files[0] = firstFile;
        m_files[1] = secondFile;
    }
}

CLayerPairEntry::~CLayerPairEntry()
{
    if (Cache() != nullptr) {
        CLayerShared::Unlink(Cache(), this);
    }
    ReleaseReader(this);
}

CEngineStream* CLayerPairEntry::GetFirstFile(const CLayerPairEntry* entry)
{
    return entry != nullptr ? PairFile(entry, entry->m_layerData, kLayerFileCells) : nullptr;
}

CEngineStream* CLayerPairEntry::GetSecondFile(const CLayerPairEntry* entry)
{
    return entry != nullptr ? PairFile(entry, entry->m_layerData, kLayerFileIndex) : nullptr;
}

int CLayerPairEntry::CreateReader(CLayerPairEntry* entry, CEngineStream* file)
{
    if (entry == nullptr || file == nullptr || entry->m_record == nullptr) {
        return 0;
    }
    if (entry->m_reader != nullptr) {
        return 1;
    }
    IMapContainerServices* services = EngGetMapContainerServices();
    CLayerCache* cache = CLayerCache::Instance();
    if (services == nullptr || cache == nullptr) {
        return 0;
    }
    CLayerCellReader* reader =
        services->CreateCellReader(entry->m_record->firstParameter, entry->m_record->secondParameter, file, cache,
                                   entry->m_readerKeys != nullptr ? entry->m_readerKeys : cache->PoolB(),
                                   cache->CacheLockSlot(), 0);
    if (reader == nullptr) {
        return 0;
    }
    // A reader that could not read its index is never kept.
    if (reader->failed != 0) {
        delete reader;
        return 0;
    }
    reader->owner = entry;
    entry->m_reader = reader;
    return 1;
}

void CLayerPairEntry::ReleaseReader(CLayerPairEntry* entry)
{
    if (entry != nullptr) {
        delete entry->m_reader;
        entry->m_reader = nullptr;
    }
}

int CLayerPairEntry::ReadBlock(CLayerPairEntry* entry, uint32_t cellNumber, CLayerBlock* block)
{
    CEngineStream* second = GetSecondFile(entry);
    CLayerCache* cache = CLayerCache::Instance();
    if (second == nullptr || block == nullptr || cache == nullptr || entry->m_record == nullptr) {
        return 0;
    }
    {
        // One thread makes the reader; the others wait here and find it made.
        CLayerKeyGuard key(entry->m_entryKeys != nullptr ? entry->m_entryKeys : cache->PoolB(),
                           reinterpret_cast<uintptr_t>(entry), 1);
        bool held = false;
        {
            CLayerCacheLockHold hold(cache->CacheLockSlot());
            if (entry->m_reader != nullptr && entry->Cache() == cache) {
                entry->AddRef();
                CLayerCache::TouchLRU(cache, entry);
                held = true;
            }
        }
        if (!held) {
            if (!CreateReader(entry, second)) {
                return 0;
            }
            entry->AddRef();
            // The record is the entry's parent: it stays while the entry is cached.
            CLayerCache::InsertLRU(cache, entry, entry->m_record);
        }
    }
    const int found = entry->m_reader->FindBlock(cellNumber, block, second) ? 1 : 0;
    entry->ReleaseRef();
    return found;
}

void CLayerPairEntry::DropCell(CLayerPairEntry* entry)
{
    // The entry's cache link changes under the cache lock only: read it there.
    CLayerCache* cache = CLayerCache::Instance();
    if (entry == nullptr || cache == nullptr) {
        return;
    }
    // A reader in use stays: its user drops the reference when it is done.
    CLayerCacheLockHold hold(cache->CacheLockSlot());
    if (entry->Cache() == cache && entry->RefCount() <= 0) {
        CLayerShared::Unlink(cache, entry);
    }
}

uint32_t CLayerPairEntry::GetSize()
{
    return kBaseSize + sizeof(*this) + (m_reader != nullptr ? m_reader->GetSize() : 0);
}
