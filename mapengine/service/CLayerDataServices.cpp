#include "CLayerDataServices.h"

#include "CLayerCache.h"
#include "CMapData.h"
#include "EngFileStream.h"
#include "EngLocks.h"
#include "EngMemory.h"

#include <atomic>
#include <new>

namespace {

std::atomic<ILayerDataParts*> g_parts{nullptr};
CLayerDataServices g_services;

CLayerData* NewRecord()
{
    void* memory = EngPoolAlloc(sizeof(CLayerData), 1);
    return memory != nullptr ? new (memory) CLayerData() : nullptr;
}

void FreeRecord(CLayerData* data)
{
    data->~CLayerData();
    EngPoolFree(data);
}

// 1 with every part made (or no maker installed), 0 with none kept.
int MakeParts(CLayerData* data)
{
    ILayerDataParts* parts = g_parts.load(std::memory_order_acquire);
    if (parts == nullptr) {
        return 1;
    }
    data->decoders = parts->CreateDecoders();
    data->workArea = parts->CreateWorkArea();
    data->buffers = parts->CreateBuffers();
    if (data->decoders != nullptr && data->workArea != nullptr && data->buffers != nullptr) {
        return 1;
    }
    if (data->decoders != nullptr) {
        parts->DestroyDecoders(data->decoders);
    }
    if (data->workArea != nullptr) {
        parts->DestroyWorkArea(data->workArea);
    }
    if (data->buffers != nullptr) {
        parts->FreeBuffers(data->buffers);
    }
    data->decoders = nullptr;
    data->workArea = nullptr;
    data->buffers = nullptr;
    return 0;
}

void FreeParts(CLayerData* data)
{
    ILayerDataParts* parts = g_parts.load(std::memory_order_acquire);
    if (parts != nullptr) {
        if (data->decoders != nullptr) {
            parts->DestroyDecoders(data->decoders);
        }
        if (data->buffers != nullptr) {
            parts->FreeBuffers(data->buffers);
        }
        if (data->workArea != nullptr) {
            parts->DestroyWorkArea(data->workArea);
        }
    }
    data->decoders = nullptr;
    data->buffers = nullptr;
    data->workArea = nullptr;
}

void CloseStreams(CEngineStream* streams, uint32_t layerCount)
{
    if (streams == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < layerCount * kLayerFilesPerLayer; ++i) {
        EngFileCloseLocked(&streams[i]);
    }
    EngPoolFree(streams);
}

CLayerData* RootOf(CLayerData* data)
{
    while (data->root != nullptr && data->root != data) {
        data = data->root;
    }
    return data;
}

}  // namespace

void EngSetLayerDataParts(ILayerDataParts* parts)
{
    g_parts.store(parts, std::memory_order_release);
}

ILayerDataParts* EngGetLayerDataParts()
{
    return g_parts.load(std::memory_order_acquire);
}

CLayerData* CLayerDataServices::Create(uint32_t layerCount, CEngineStream* streams, void* userData)
{
    CLayerData* data = NewRecord();
    if (data == nullptr || !MakeParts(data)) {
        if (data != nullptr) {
            FreeRecord(data);
        }
        CloseStreams(streams, layerCount);
        return nullptr;
    }
    data->streams = streams;
    data->layerCount = layerCount;
    data->root = data;
    data->userData = userData;
    data->cache = CLayerCache::Create(layerCount);
    if (data->cache == nullptr || !EngPurgeTableReserve(EngPurgeTableCount() + 1) ||
        !EngRegisterPurge(data, &LayerCachePurgeCallback)) {
        CloseData(data);
        return nullptr;
    }
    return data;
}

// The map data keeps a layer's files in the layer data's slots.
static_assert(CMapData::kFilesPerLayer == kLayerFilesPerLayer);
static_assert(CMapData::kLayerFile == kLayerFileCells && CMapData::kCellFile == kLayerFileIndex &&
              CMapData::kTreeFile == kLayerFileTree);

CLayerData* CLayerDataServices::CreateForLayers(uint32_t layerCount, void* workBuffer)
{
    const CMapData* data = CMapData::Current();
    if (data == nullptr || data->layerFiles == nullptr || layerCount == 0 || layerCount > data->layerCount) {
        return nullptr;
    }
    const uint32_t count = layerCount * kLayerFilesPerLayer;
    auto* streams = static_cast<CEngineStream*>(EngPoolAlloc(sizeof(CEngineStream) * count, 1));
    if (streams == nullptr) {
        return nullptr;
    }
    bool copied = true;
    for (uint32_t i = 0; i < count; ++i) {
        new (&streams[i]) CEngineStream();
    }
    for (uint32_t i = 0; copied && i < count; ++i) {
        copied = EngFileDuplicate(&data->layerFiles[i], &streams[i]) != 0;
    }
    if (!copied) {
        CloseStreams(streams, layerCount);
        return nullptr;
    }
    return Create(layerCount, streams, workBuffer);
}

CLayerData* CLayerDataServices::OpenOn(CLayerData* layerData, int mode, void* userData)
{
    if (layerData == nullptr) {
        return nullptr;
    }
    CEngLockGuard lock(kEngLockLayerOpen);
    CLayerData* clone = NewRecord();
    if (clone == nullptr) {
        return nullptr;
    }
    clone->isClone = 1;
    clone->root = RootOf(layerData);
    clone->mode = mode != 0 ? 1 : 0;
    clone->userData = userData;
    clone->layerCount = layerData->layerCount;
    clone->current = layerData->current;
    for (uint32_t k = 0; k < kLayerKindCallbackSlots; ++k) {
        clone->kindCallbacks[k] = layerData->kindCallbacks[k];
    }
    clone->cache = layerData->cache;
    bool ok = MakeParts(clone) != 0;
    if (ok && mode == kLayerDataModeLayers) {
        const uint32_t count = layerData->layerCount * kLayerFilesPerLayer;
        auto* copies = static_cast<CEngineStream*>(EngPoolAlloc(sizeof(CEngineStream) * (count > 0 ? count : 1), 1));
        ok = copies != nullptr;
        for (uint32_t i = 0; ok && i < count; ++i) {
            new (&copies[i]) CEngineStream();
        }
        for (uint32_t i = 0; ok && i < count; ++i) {
            ok = layerData->streams == nullptr || EngFileDuplicate(&layerData->streams[i], &copies[i]) != 0;
        }
        if (copies != nullptr && !ok) {
            CloseStreams(copies, layerData->layerCount);
        } else if (ok) {
            clone->streams = copies;
            clone->ownsStreamCopies = 1;
        }
    } else if (ok) {
        clone->streams = layerData->streams;
    }
    if (!ok) {
        FreeParts(clone);
        FreeRecord(clone);
        return nullptr;
    }
    ++clone->root->users;
    return clone;
}

int CLayerDataServices::CloseData(CLayerData* layerData)
{
    if (layerData == nullptr) {
        return 1;
    }
    CLayerData* root = nullptr;
    {
        CEngLockGuard lock(kEngLockLayerOpen);
        if (layerData->users != 0) {
            return 0;
        }
        root = layerData->isClone ? layerData->root : nullptr;
        if (root != nullptr && root->users > 0) {
            --root->users;
        }
    }
    // When it returns no purge of this cache runs any more.
    EngUnregisterPurge(layerData);
    if (!layerData->isClone || layerData->ownsStreamCopies) {
        CloseStreams(layerData->streams, layerData->layerCount);
    }
    layerData->streams = nullptr;
    FreeParts(layerData);
    if (!layerData->isClone && layerData->cache != nullptr) {
        CLayerCache::Delete(layerData->cache);
    }
    layerData->cache = nullptr;
    FreeRecord(layerData);
    return 1;
}

CLayerData* CLayerDataServices::Open(CLayerData* layerData, int mode, void* workBuffer)
{
    return OpenOn(layerData, mode, workBuffer);
}

int CLayerDataServices::Close(CLayerData* layerData)
{
    return CloseData(layerData);
}

void CLayerDataServices::Install()
{
    EngSetLayerDataServices(&g_services);
}

uint32_t LayerCachePurgeCallback(void* owner, uint32_t amount)
{
    auto* data = static_cast<CLayerData*>(owner);
    return data != nullptr && data->cache != nullptr ? data->cache->Purge(amount) : 0;
}

void LayerCachePurgeAll(CLayerData* layerData)
{
    if (layerData != nullptr && layerData->cache != nullptr) {
        layerData->cache->Purge(0xFFFFFFFFu);
    }
}
