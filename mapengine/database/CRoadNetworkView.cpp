#include "CRoadNetworkView.h"

#include "CRoadRecordDecoders.h"
#include "CRoutingConfig.h"
#include "CRoutingLayerMap.h"

int CRoadNetworkView::QueryCells(uint32_t layerSet, uint32_t routingSet, const CFeaturePos& feature,
                                 uint32_t selector, uint32_t index, uint8_t* out, uint32_t outSize)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || layerSet >= config->records.size()) {
        return 0;
    }
    const CMapRoutingRecord& record = config->records[layerSet];
    if (record.mapType != CMapRoutingRecord::kDetail || routingSet >= record.routingSetCount ||
        routingSet >= kRoutingMaxSets) {
        return 0;
    }
    const uint16_t layer = record.rdbLayers[routingSet];
    if (layer == kRoutingNoValue || m_source.LayerKind(layer) != CArcRecordDecoder::kKind) {
        return 0;
    }
    uint32_t length = 0;
    if (!m_source.ReadCellAttribute(layer, feature, selector, index, m_request, kRequestBytes, &length)) {
        return 0;
    }
    // A record shorter than the packed array leaves the codes it lacks unread.
    const uint32_t packed = RoutingLayerMap::PackedLength();
    return Unpack(m_request, length < packed ? length : packed, out, outSize);
}

int CRoadNetworkView::Unpack(const uint8_t* packed, uint32_t packedLength, uint8_t* out, uint32_t outSize)
{
    return RoutingLayerMap::UnpackClassCodes(packed, packedLength, out, outSize);
}

int CRoadNetworkView::UnpackIfOne(const uint8_t* packed, uint32_t packedLength, uint32_t selector, uint8_t* out,
                                  uint32_t outSize)
{
    return selector == 1 ? Unpack(packed, packedLength, out, outSize) : 0;
}

uint32_t CRoadNetworkView::GetBits(const uint8_t* data, uint32_t index, uint32_t width)
{
    const uint32_t bit = index * width;
    const uint32_t shift = bit % 8;
    uint32_t value = 0;
    // The bytes the field reaches into, at most four.
    const uint32_t bytes = width == 0 ? 1 : (shift + width + 7) / 8;
    for (uint32_t i = 0; i < bytes && i < 4; ++i) {
        value |= static_cast<uint32_t>(data[bit / 8 + i]) << (8 * i);
    }
    return value >> shift;
}
