// Layer data: the root that the engine makes when it opens and the clones that map contexts
// open on it (CLayerData, in the core's map-database services). A clone always hangs on the
// root, however deep the clone it was opened from; it shares the root's layer cache and, but
// in mode 2 (copies of its own), its streams. A root closes only after every clone on it.
//
// The decoder set, the decoder work area and the record buffers are the map database's; it
// installs their makers (ILayerDataParts). Without them layer data holds none.
//
// CLayerDataServices is how the core's contexts open and close layer data
// (EngSetLayerDataServices); Install makes it theirs.
#pragma once

#include "EngineStartupServices.h"
#include "LayerDataServices.h"
#include "MapDatabaseServices.h"

#include <cstdint>

class ILayerDataParts {
public:
    virtual ~ILayerDataParts() = default;
    // Each null / 0 when memory runs out.
    virtual CDecoderSet* CreateDecoders() = 0;
    virtual void DestroyDecoders(CDecoderSet* decoders) = 0;
    virtual CDecoderWorkArea* CreateWorkArea() = 0;
    virtual void DestroyWorkArea(CDecoderWorkArea* area) = 0;
    virtual CLayerDataBuffers* CreateBuffers() = 0;
    virtual void FreeBuffers(CLayerDataBuffers* buffers) = 0;
};

// Null clears; the parts must outlive every layer data made with them.
void EngSetLayerDataParts(ILayerDataParts* parts);
ILayerDataParts* EngGetLayerDataParts();

class CLayerDataServices final : public ILayerDataServices {
public:
    // A root over layerCount triples of streams, which it takes over (an engine-pool array;
    // closed and freed when the root closes). It makes its parts and the layer cache and
    // registers the cache with the engine pool's purging. Null when any of that fails (the
    // streams are then closed and freed too).
    static CLayerData* Create(uint32_t layerCount, CEngineStream* streams, void* userData);
    // A clone on the root of layerData, under engine lock 0. Mode 2 duplicates every stream,
    // others share the root's. Null when memory runs out or a stream cannot be duplicated.
    static CLayerData* OpenOn(CLayerData* layerData, int mode, void* userData);
    // 1 for null; 0 while layer data is open on it (nothing is closed then); else closes it
    // (its streams when it is a root or holds copies, and a root's cache) and returns 1.
    static int CloseData(CLayerData* layerData);
    // The engine start-up's root over copies of the current map data's layer files (three per
    // layer, in the layer data's slots), reading through workBuffer. Null without map data of
    // that many layers, when a file cannot be copied or as Create.
    static CLayerData* CreateForLayers(uint32_t layerCount, void* workBuffer);

    CLayerData* Open(CLayerData* layerData, int mode, void* workBuffer) override;
    int Close(CLayerData* layerData) override;

    // Makes the core's contexts open and close layer data through this.
    static void Install();
};

// The engine start-up's layer data call (the map configuration's start-up hands it on); the
// other start-up calls are not the layer data's and answer "none".
class CLayerDataStartup final : public IEngineStartupServices {
public:
    IMapConfigList* LoadConfigList(IMapSetConfig&, CMapData&) override { return nullptr; }
    void DestroyConfigList(IMapConfigList*) override {}
    IFastCacheSource* GetFastCacheSource(IMapConfigList&) override { return nullptr; }
    uint32_t GetTotalLayerCount(IMapConfigList&) override { return 0; }
    void LoadScaleTables(IMapConfigList&) override {}
    int LoadLayerTables(IMapConfigList&, CMapData&, CNamedList&) override { return 0; }
    int LoadMapRecords(IMapConfigList&, CMapData&) override { return 0; }
    int GetLayerRanges(IMapConfigList&, CMapLayerRange*) override { return 0; }
    int FillLayerValues(IMapConfigList&, CMapData&, uint16_t*) override { return 0; }
    int GetBounds(IMapConfigList&, MapBox*) override { return 0; }
    int LoadFeatureTypes(IMapConfigList&, CMapData&) override { return 0; }
    void LoadSemanticTypes(IMapConfigList&) override {}
    int LoadMapInfo(IMapConfigList&, CMapData&) override { return 0; }
    int OpenDatabases(IMapConfigList&, CMapData&, CMapContext&) override { return 0; }
    int FinishContext(IMapConfigList&, CMapData&, CMapContext&) override { return 0; }
    int GetMapInfoBounds(IMapConfigList&, MapBox*) override { return 0; }
    void GetScaleRange(IMapConfigList&, double*, double*) override {}
    int GetScaleInfo(IMapConfigList&, double*, double*) override { return 0; }
    void DestroyNameTableHelper() override {}
    int FillLayerPairs(IMapConfigList&, CLayerPairTable&) override { return 0; }
    int CollectLayerTypes(CMapData&, uint32_t, CUShortArray&) override { return 0; }

    // The engine's work table is not the layer data's.
    CLayerData* CreateLayerData(uint32_t layerCount, void*, void* workBuffer) override
    {
        return CLayerDataServices::CreateForLayers(layerCount, workBuffer);
    }

    int FindRecord(IExternalDBase&, uint32_t, void*) override { return 0; }
    bool HasAddressData(IExternalDBase&) override { return false; }
    CElevationData* LoadElevation(IMapConfigList&) override { return nullptr; }
    void CloseElevation(CElevationData*) override {}
    IPlaceSearchConfig* CreatePlaceSearch(IMapSetConfig&, void*) override { return nullptr; }
};

// The engine pool's purge callback of a root: the cache gives back up to amount bytes.
uint32_t LayerCachePurgeCallback(void* owner, uint32_t amount);
// Everything unused in the cache of the layer data.
void LayerCachePurgeAll(CLayerData* layerData);
