#include "CAuxPairLists.h"

#include "CEngLayerRecord.h"
#include "CEngineState.h"
#include "CFastCacheEntry.h"
#include "CFeatureAttr.h"
#include "CLayerCache.h"
#include "CLayerPairEntry.h"
#include "CLayerShared.h"
#include "CRoutingConfig.h"
#include "EngFileCallbacks.h"
#include "EngFileStream.h"
#include "EngLayerPairs.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "MapDatabaseServices.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kPathRoom = 264;

std::atomic<CAuxPairList*> g_current[kEngPairKinds] = {};

bool ValidKind(int kind)
{
    return kind >= 0 && kind < kEngPairKinds;
}

}  // namespace

// ---- CAuxPairList ---------------------------------------------------------------------------

CAuxPairList::~CAuxPairList()
{
    Free();
}

void CAuxPairList::Free()
{
    if (ValidKind(m_kind)) {
        CAuxPairList* self = this;
        g_current[m_kind].compare_exchange_strong(self, nullptr);
    }
    // Unregistered first: no cell load may find a pair that is going away.
    for (uint32_t i = m_count; i-- > 0;) {
        CAuxPair& pair = m_pairs[i];
        if (EngLayerGetPair(m_kind, pair.layer) == static_cast<int32_t>(i)) {
            EngLayerSetPair(m_kind, pair.layer, kEngNoPair);
        }
        delete pair.locator;
        pair.locator = nullptr;
        EngFileClose(&pair.files.streams[1]);
        EngFileClose(&pair.files.streams[0]);
        pair.~CAuxPair();
    }
    EngPoolFree(m_pairs);
    m_pairs = nullptr;
    m_capacity = 0;
    m_count = 0;
    m_loaded = false;
}

bool CAuxPairList::Reserve(uint32_t capacity)
{
    Free();
    if (capacity == 0) {
        return true;
    }
    if ((!m_keys.IsSetUp() && m_keys.Init(kLockPoolSize) != 1) ||
        (!m_indexKeys.IsSetUp() && m_indexKeys.Init(kLockPoolSize) != 1)) {
        return false;
    }
    void* memory = EngPoolAlloc(static_cast<uint32_t>(sizeof(CAuxPair)) * capacity, 1);
    if (memory == nullptr) {
        return false;
    }
    m_pairs = static_cast<CAuxPair*>(memory);
    for (uint32_t i = 0; i < capacity; ++i) {
        new (&m_pairs[i]) CAuxPair();
    }
    m_capacity = capacity;
    return true;
}

void CAuxPairList::Commit(uint32_t layer)
{
    CAuxPair* pair = NextSlot();
    if (pair == nullptr) {
        return;
    }
    pair->layer = layer;
    CLayerCache* cache = CLayerCache::Instance();
    CLayerShared* record = cache != nullptr ? cache->Layer(layer) : nullptr;
    if (record != nullptr) {
        pair->locator = new (std::nothrow)
            CLayerPairEntry(record, &pair->files.streams[0], &pair->files.streams[1], &m_keys, &m_indexKeys);
    }
    EngLayerSetPair(m_kind, layer, static_cast<int32_t>(m_count));
    ++m_count;
}

void CAuxPairList::Finish()
{
    m_loaded = true;
    if (m_count > 0 && ValidKind(m_kind)) {
        g_current[m_kind].store(this, std::memory_order_release);
    }
}

CAuxPairList* CAuxPairList::Current(int kind)
{
    return ValidKind(kind) ? g_current[kind].load(std::memory_order_acquire) : nullptr;
}

int CAuxPairList::Locate(int kind, int32_t pair, const CLayerShared* record, uint32_t cellNumber, CLayerBlock* block,
                         CEngineStream** firstFile)
{
    CAuxPairList* list = Current(kind);
    if (list == nullptr || pair < 0 || record == nullptr || block == nullptr || firstFile == nullptr) {
        return 0;
    }
    CAuxPair* found = list->Pair(static_cast<uint32_t>(pair));
    // A number of another layer's pair would read another layer's parts.
    if (found == nullptr || found->locator == nullptr || found->layer != record->layerIndex) {
        return 0;
    }
    if (CLayerPairEntry::ReadBlock(found->locator, cellNumber, block) != 1) {
        return 0;
    }
    *firstFile = &found->files.streams[0];
    return 1;
}

CEngineStream* CAuxPairList::FirstFile(int kind, int32_t pair)
{
    CAuxPairList* list = Current(kind);
    CAuxPair* found = list != nullptr && pair >= 0 ? list->Pair(static_cast<uint32_t>(pair)) : nullptr;
    return found != nullptr ? &found->files.streams[0] : nullptr;
}

CLayerLockPool* CAuxPairList::StreamKeys(int kind)
{
    CAuxPairList* list = Current(kind);
    return list != nullptr ? &list->m_keys : nullptr;
}

// ---- Kind 0 ---------------------------------------------------------------------------------

bool CLayerRecordList::Load(const CEngLayerRecord* layers, uint32_t layerCount, CLayerData* layerData,
                            CEngineState* state)
{
    CAuxPairList::Free();
    m_layers = layers;
    m_layerCount = layers != nullptr ? layerCount : 0;
    m_layerData = layerData;
    m_state = state;
    uint32_t wanted = 0;
    for (uint32_t i = 0; i < m_layerCount; ++i) {
        wanted += layers[i].recordKind == kArcKind || layers[i].recordKind == kChainKind ? 1 : 0;
    }
    if (!Reserve(wanted)) {
        Finish();
        return false;
    }
    if (state != nullptr) {
        state->Lock();
    }
    char path[kPathRoom];
    for (uint32_t i = 0; i < m_layerCount; ++i) {
        // The map's file flags, replayed by the pair openings in layer order.
        if (state != nullptr) {
            state->SelectCache(layers[i].mapNumber, kFastCacheFileFlags);
        }
        if (layers[i].recordKind != kArcKind && layers[i].recordKind != kChainKind) {
            continue;
        }
        CEngineStream* file = layerData != nullptr && layerData->streams != nullptr && i < layerData->layerCount
                                  ? &layerData->streams[i * kLayerFilesPerLayer + kLayerFileCells]
                                  : nullptr;
        if (file == nullptr || EngFileGetInfo(file, path, sizeof path) != 1) {
            continue;
        }
        CAuxPair* slot = NextSlot();
        if (slot != nullptr && OpenCctCarPair(&slot->files, path)) {
            Commit(i);
        }
    }
    if (state != nullptr) {
        state->ReleaseCache();
        state->Unlock();
    }
    Finish();
    return true;
}

void CLayerRecordList::Free(bool reload)
{
    CAuxPairList::Free();
    if (reload) {
        Load(m_layers, m_layerCount, m_layerData, m_state);
    }
}

// ---- Kinds 1 and 2 --------------------------------------------------------------------------

namespace {

uint32_t LevelsOf(const CMapRoutingRecord& record, uint32_t levels)
{
    uint32_t n = record.routingSetCount < levels ? record.routingSetCount : levels;
    return n < kRoutingMaxSets ? n : kRoutingMaxSets;
}

bool Routable(const CMapRoutingRecord& record)
{
    return record.mapType == CMapRoutingRecord::kDetail;
}

bool HasEntry(const CTrafficEntry& entry)
{
    return entry.container != CTrafficEntry::kNoContainer;
}

}  // namespace

bool CRoutingPairLists::OpenTrafficFilePairs(const CMapRoutingRecord* records, const CTrafficEntry* entries,
                                             uint32_t count, uint32_t levels, IAuxPairSource& source)
{
    if (records == nullptr || entries == nullptr) {
        count = 0;
    }
    uint32_t withEntry = 0;
    for (uint32_t r = 0; r < count; ++r) {
        withEntry += HasEntry(entries[r]) ? 1 : 0;
    }
    const uint64_t wanted = static_cast<uint64_t>(withEntry) * (levels < kRoutingMaxSets ? levels : kRoutingMaxSets);
    if (!m_traffic.Reserve(static_cast<uint32_t>(wanted))) {
        m_traffic.Finish();
        return false;
    }
    char name[kPathRoom];
    char path[kPathRoom];
    for (uint32_t r = 0; r < count && m_traffic.NextSlot() != nullptr; ++r) {
        const char* container = HasEntry(entries[r]) ? source.ContainerPath(entries[r].container) : nullptr;
        if (!Routable(records[r]) || container == nullptr) {
            continue;
        }
        for (uint32_t level = 0; level < LevelsOf(records[r], levels); ++level) {
            CAuxPair* slot = m_traffic.NextSlot();
            const uint16_t layer = records[r].rdbLayers[level];
            if (slot == nullptr) {
                break;
            }
            if (layer == kRoutingNoValue || !source.GetLayerFileName(layer, name, sizeof name) ||
                !MakeTrafficLayerPath(container, name, entries[r].code, path, sizeof path)) {
                continue;
            }
            if (OpenHtcHtdPair(path, &slot->files)) {
                m_traffic.Commit(layer);
            }
        }
    }
    m_traffic.Finish();
    return true;
}

bool CRoutingPairLists::OpenSegmentFilePairs(const CMapRoutingRecord* records, uint32_t count,
                                             IAuxPairSource& source)
{
    if (records == nullptr) {
        count = 0;
    }
    uint32_t wanted = 0;
    for (uint32_t r = 0; r < count; ++r) {
        wanted += Routable(records[r]) ? LevelsOf(records[r], kRoutingMaxSets) : 0;
    }
    if (!m_segments.Reserve(wanted)) {
        m_segments.Finish();
        return false;
    }
    char path[kPathRoom];
    for (uint32_t r = 0; r < count; ++r) {
        if (!Routable(records[r])) {
            continue;
        }
        for (uint32_t level = 0; level < LevelsOf(records[r], kRoutingMaxSets); ++level) {
            const uint16_t layer = records[r].rdbLayers[level];
            CAuxPair* slot = m_segments.NextSlot();
            if (slot != nullptr && layer != kRoutingNoValue && source.GetLayerPath(layer, path, sizeof path) &&
                OpenSlcSldPair(path, &slot->files)) {
                m_segments.Commit(layer);
            }
        }
    }
    m_segments.Finish();
    return true;
}

// ---- The map set's files --------------------------------------------------------------------

const char* CLayerDataPairSource::ContainerPath(uint32_t container)
{
    return container < m_count ? m_containers[container] : nullptr;
}

bool CLayerDataPairSource::GetLayerPath(uint32_t layer, char* out, uint32_t size)
{
    if (m_layerData == nullptr || m_layerData->streams == nullptr || layer >= m_layerData->layerCount) {
        return false;
    }
    return EngFileGetInfo(&m_layerData->streams[layer * kLayerFilesPerLayer + kLayerFileCells], out, size) == 1;
}

bool CLayerDataPairSource::GetLayerFileName(uint32_t layer, char* out, uint32_t size)
{
    char path[kPathRoom];
    IEngFileProvider* provider = EngGetServices() != nullptr ? EngGetServices()->FileProvider() : nullptr;
    EngFileCallbacks callbacks{};
    if (out == nullptr || size == 0 || !GetLayerPath(layer, path, sizeof path) || provider == nullptr ||
        provider->GetCallbacks(&callbacks) != 1 || callbacks.GetFileName == nullptr) {
        return false;
    }
    const char* name = callbacks.GetFileName(path);
    if (name == nullptr || std::strlen(name) + 1 > size) {
        return false;
    }
    std::memcpy(out, name, std::strlen(name) + 1);
    return true;
}

bool FindLayerTrafficCode(CTrafficLookup& lookup, const CTrafficLayer& layer, CTrafficEntry* entry)
{
    if (entry == nullptr || layer.routingKind == 0 || layer.mapFileName == nullptr ||
        layer.layerIndex < layer.firstLayerOfMap) {
        return false;
    }
    if (layer.mapFileName[0] == '\0') {
        return true;
    }
    return lookup.FindCode(layer.mapFileName, layer.layerIndex - layer.firstLayerOfMap, entry);
}

CLevelValue ReadLevelValue(const CFeatureAttributeBlock& block, uint32_t mapIndex)
{
    CLevelValue out;
    uint32_t bytes = 0;
    uint32_t value = 0;
    // One item: a level record of more than 4 bytes is refused rather than cut.
    out.ok = CLayerSetReader::ReadLevelRecord(block, mapIndex, &value, 1, &bytes) == 1;
    out.value = out.ok ? value : 0;
    return out;
}
