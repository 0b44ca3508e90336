#include "CMapData.h"

#include "CMapRecord.h"
#include "CTypeSetHolder.h"
#include "EngFileStream.h"
#include "EngMemory.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {
std::atomic<CMapData*> g_current{nullptr};

template <class T>
T* PoolArray(uint32_t count)
{
    return static_cast<T*>(EngPoolAlloc(static_cast<size_t>(count) * sizeof(T), 1));
}
}  // namespace

CMapData::CMapData()
{
    PresetBounds();
}

CMapData::~CMapData()
{
    Clear();
}

void CMapData::PresetBounds()
{
    bounds = MapBox{-180.0, 180.0, -90.0, 90.0};
    secondBounds = bounds;
    minScale = 30.0;
    maxScale = 10000000.0;
}

CMapData* CMapData::Current()
{
    return g_current.load(std::memory_order_acquire);
}

void CMapData::SetCurrent(CMapData* data)
{
    g_current.store(data, std::memory_order_release);
}

bool CMapData::Allocate(uint16_t layers, uint16_t maps)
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

void CMapData::Clear()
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
    PresetBounds();
}

CEngineStream* CMapData::LayerFile(uint32_t layer, uint32_t slot) const
{
    if (layerFiles == nullptr || layer >= layerCount || slot >= kFilesPerLayer) {
        return nullptr;
    }
    return &layerFiles[layer * kFilesPerLayer + slot];
}
