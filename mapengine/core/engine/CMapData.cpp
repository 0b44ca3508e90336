#include "CMapData.h"

#include "CLayerCache.h"
#include "CLayerShared.h"
#include "CMapRecord.h"
#include "CTypeSetHolder.h"
#include "CUShortArray.h"
#include "EngFileStream.h"
#include "EngMemory.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {
std::atomic<CAttributeTable*> g_current{nullptr};

template <class T>
T* PoolArray(uint32_t count)
{
    return static_cast<T*>(EngPoolAlloc(static_cast<size_t>(count) * sizeof(T), 1));
}
}  // namespace

CAttributeTable::CAttributeTable()
{
    PresetBounds();
}

CAttributeTable::~CAttributeTable()
{
    Clear();
}

void CAttributeTable::PresetBounds()
{
    bounds = MapBox{-180.0, 180.0, -90.0, 90.0};
    secondBounds = bounds;
    minScale = 30.0;
    maxScale = 10000000.0;
}

CAttributeTable* CAttributeTable::Current()
{
    return g_current.load(std::memory_order_acquire);
}

void CAttributeTable::SetCurrent(CAttributeTable* data)
{
    g_current.store(data, std::memory_order_release);
}

bool CAttributeTable::Allocate(uint16_t layers, uint16_t maps)
{
    const CopyrightList kept = copyrights;
    Clear();
    copyrights = kept;
    layerCount = layers;
    mapCount = maps;
    layerRecordCount = layers;
    const uint32_t slots = layers == 0 ? 1 : layers;
    layerTable = PoolArray<CLayerTableEntry>(slots);
    layerRecords = PoolArray<CEngLayerRecord>(slots);
    layerFiles = PoolArray<CEngineStream>(slots * kFilesPerLayer);
    if (layerFiles != nullptr) {
        for (uint32_t i = 0; i < slots * kFilesPerLayer; ++i) {
            new (&layerFiles[i]) CEngineStream;
        }
    }
    drawOrder = PoolArray<uint16_t>(slots);
    if (drawOrder != nullptr) {
        for (uint32_t i = 0; i < layers; ++i) {
            drawOrder[i] = static_cast<uint16_t>(i);
        }
    }
    queueSizes = PoolArray<uint16_t>(slots);
    visibility = PoolArray<uint8_t>(slots);
    layerObjects[0] = PoolArray<void*>(slots);
    layerObjects[1] = PoolArray<void*>(slots);
    layerValues = PoolArray<uint32_t>(slots);
    typeSets = PoolArray<CTypeSetHolder*>(slots);
    packages = PoolArray<uint8_t>(slots * 2);
    if (packages != nullptr) {
        std::memset(packages, ConfigLists::kNoPackage, static_cast<size_t>(slots) * 2);
    }
    mapRecords = new (std::nothrow) CMapRecord[maps == 0 ? 1 : maps];
    return layerTable && layerRecords && layerFiles && drawOrder && queueSizes && visibility && layerObjects[0] &&
           layerObjects[1] && layerValues && typeSets && packages && mapRecords;
}

void CAttributeTable::Clear()
{
    if (typeSets != nullptr) {
        for (uint32_t i = 0; i < layerCount; ++i) {
            CTypeSetHolder::Release(typeSets[i]);
        }
    }
    if (layerFiles != nullptr) {
        for (uint32_t i = 0; i < layerCount * kFilesPerLayer; ++i) {
            EngFileClose(&layerFiles[i]);
        }
    }
    EngPoolFree(typeSets);
    EngPoolFree(layerTable);
    EngPoolFree(layerRecords);
    EngPoolFree(layerFiles);
    EngPoolFree(drawOrder);
    EngPoolFree(queueSizes);
    EngPoolFree(visibility);
    EngPoolFree(layerObjects[0]);
    EngPoolFree(layerObjects[1]);
    EngPoolFree(layerValues);
    EngPoolFree(packages);
    packages = nullptr;
    if (configLists.releaseLists != nullptr) {
        configLists.releaseLists(configLists);
    }
    EngFree(configLists.scales);
    configLists = ConfigLists{};
    delete[] mapRecords;
    typeSets = nullptr;
    layerTable = nullptr;
    layerRecords = nullptr;
    layerFiles = nullptr;
    drawOrder = nullptr;
    queueSizes = nullptr;
    visibility = nullptr;
    layerObjects[0] = layerObjects[1] = nullptr;
    layerValues = nullptr;
    mapRecords = nullptr;
    layerCount = 0;
    layerRecordCount = 0;
    mapCount = 0;
    copyrights = CopyrightList{};
    cityGroup = 0;
    mapRecordsComplete = true;
    singleMap = false;
    hasNamedLayers = false;
    routingResult = 0;
    globalWeights = false;
    delete m_content;
    m_content = nullptr;
    PresetBounds();
}

void CAttributeTable::SetContent(IAttributeTableContent* content)
{
    if (content != m_content) {
        delete m_content;
        m_content = content;
    }
}

void CAttributeTable::GetLayerInfo(uint32_t layer, CAttributeLayerInfo& out) const
{
    out = CAttributeLayerInfo{};
    if (m_content == nullptr || layer > 0xFFFF || !m_content->GetLayerInfo(static_cast<uint16_t>(layer), out)) {
        out = CAttributeLayerInfo{};
    }
}

INameGroupTable* CAttributeTable::GetGroup(uint32_t index) const
{
    return m_content != nullptr ? m_content->GetGroup(index) : nullptr;
}

const char* CAttributeTable::GetLayerName(uint32_t layer, uint32_t* outLength) const
{
    const char* name = layerRecords != nullptr && layer < layerRecordCount ? layerRecords[layer].name : nullptr;
    if (outLength != nullptr) {
        *outLength = name != nullptr ? static_cast<uint32_t>(std::strlen(name)) : 0;
    }
    return name;
}

uint16_t CAttributeTable::FindCell(uint32_t layer, uint32_t cell) const
{
    CLayerCache* cache = CLayerCache::Instance();
    if (cache == nullptr || layer >= cache->LayerCount()) {
        return 0xFFFF;
    }
    const uint32_t map = cache->CellIndex()->MapOfLayer(layer);
    const CLayerShared* record = map != 0xFFFF ? cache->GetCellRecord(map, cell) : nullptr;
    if (record == nullptr || record == CLayerShared::Empty() || record->layerIndex > 0xFFFE) {
        return 0xFFFF;
    }
    return static_cast<uint16_t>(record->layerIndex);
}

uint32_t CAttributeTable::FindLayersByName(const char* name, CUShortArray& out) const
{
    if (name == nullptr || layerRecords == nullptr) {
        return 0;
    }
    uint32_t found = 0;
    const uint32_t count = layerRecordCount < 0xFFFFu ? layerRecordCount : 0xFFFFu;
    for (uint32_t i = 0; i < count; ++i) {
        const char* own = layerRecords[i].name;
        if (own != nullptr && std::strcmp(own, name) == 0 && out.Append(static_cast<uint16_t>(i)) != 0) {
            ++found;
        }
    }
    return found;
}

CAttributeValue CAttributeTable::DecodeValue(int32_t* outType, int16_t* outUnit, uint16_t layer, uint32_t code,
                                             uint32_t code2, bool raw) const
{
    if (m_content == nullptr) {
        if (outType != nullptr) {
            *outType = -1;
        }
        if (outUnit != nullptr) {
            *outUnit = -1;
        }
        return {};
    }
    return m_content->DecodeValue(outType, outUnit, layer, code, code2, raw);
}

const char* CAttributeTable::StateText(int32_t code) const
{
    const char* text = m_content != nullptr ? m_content->StateText(code) : nullptr;
    return text != nullptr ? text : "";
}

bool SameName(const CEngLayerRecord* a, const CEngLayerRecord* b)
{
    const char* left = a != nullptr && a->name != nullptr ? a->name : "";
    const char* right = b != nullptr && b->name != nullptr ? b->name : "";
    return std::strcmp(left, right) == 0;
}

CEngineStream* CAttributeTable::LayerFile(uint32_t layer, uint32_t slot) const
{
    if (layerFiles == nullptr || layer >= layerCount || slot >= kFilesPerLayer) {
        return nullptr;
    }
    return &layerFiles[layer * kFilesPerLayer + slot];
}
