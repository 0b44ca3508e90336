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

    CLayerData* Open(CLayerData* layerData, int mode, void* workBuffer) override;
    int Close(CLayerData* layerData) override;

    // Makes the core's contexts open and close layer data through this.
    static void Install();
};

// The engine pool's purge callback of a root: the cache gives back up to amount bytes.
uint32_t LayerCachePurgeCallback(void* owner, uint32_t amount);
// Everything unused in the cache of the layer data.
void LayerCachePurgeAll(CLayerData* layerData);
