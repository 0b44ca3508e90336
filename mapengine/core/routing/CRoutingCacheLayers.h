// The engine's layer table as the routing configuration loader reads it, over the records of
// the layer cache: map box, coordinate frame and routing flag of each layer.
#pragma once

#include "CRoutingConfigLoader.h"

#include <cstdint>
#include <vector>

class CLayerCache;

class CRoutingCacheLayers : public CRoutingEngineLayers {
public:
    // The cache must outlive this view; a null cache gives an empty table.
    explicit CRoutingCacheLayers(const CLayerCache* cache);

    // Null outside the cache's layers and for a layer whose record is not set up (its header
    // values were never read, so it has no frame to offer). The values are read from the
    // record on each call; the pointer stays valid until the next call for the same index.
    const CRoutingEngineLayer* GetLayer(uint32_t index) const override;

private:
    const CLayerCache* m_cache;
    mutable std::vector<CRoutingEngineLayer> m_layers;   // one slot per cache layer
};
