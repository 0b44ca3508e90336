#include "CRoutingCacheLayers.h"

#include "CLayerCache.h"
#include "CLayerShared.h"

CRoutingCacheLayers::CRoutingCacheLayers(const CLayerCache* cache)
    : m_cache(cache), m_layers(cache != nullptr ? cache->LayerCount() : 0)
{
}

const CRoutingEngineLayer* CRoutingCacheLayers::GetLayer(uint32_t index) const
{
    if (index >= m_layers.size())
        return nullptr;
    const CLayerShared* record = m_cache->Layer(index);
    if (record == nullptr || !record->IsSetUp())
        return nullptr;
    CRoutingEngineLayer& layer = m_layers[index];
    // The record's bounds are already in box order: x minimum, x maximum, y minimum, y maximum.
    layer.box = MapBox{record->bounds[0], record->bounds[1], record->bounds[2], record->bounds[3]};
    // The frame: the header's scales, then its offsets.
    layer.frame[0] = record->xScale;
    layer.frame[1] = record->yScale;
    layer.frame[2] = record->xOffset;
    layer.frame[3] = record->yOffset;
    layer.routingFlag = record->routingFlag;
    return &layer;
}
