#include "CRouteHelper.h"

#include "CArcDecoder.h"
#include "CRoadRecordDecoders.h"
#include "CRoutingConfig.h"

namespace {

constexpr uint8_t kSpeed254 = 254;
constexpr uint8_t kSpeed255 = 255;

}  // namespace

CRouteHelper::CRouteHelper(CLayerData* layerData, CArcDecoder& arcs, IRoadRecordAccess* access)
    : m_loader(layerData, CSpeedLimitRecordDecoder::kKind, access), m_arcs(arcs)
{
}

int CRouteHelper::FindEndEntry(const CRoadSegment& segment, uint32_t* outValue, uint32_t* outKind, uint32_t* outIndex)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const uint32_t mapIndex = segment.featureId.layerWord & 0x7Fu;
    if (config == nullptr || mapIndex >= config->records.size()) {
        return 0;
    }
    const int16_t layer = config->records[mapIndex].specialLayers[CMapRoutingRecord::kSpeedLimLayer];
    const GeoMapPoint start{segment.endAx >> 1, segment.endAy >> 1};
    if (layer < 0 || !m_loader.Load(start, static_cast<uint32_t>(layer))) {
        return 0;
    }
    auto* tile = dynamic_cast<CSpeedLimitRecordDecoder*>(m_loader.Decoder());
    if (tile == nullptr || !m_arcs.FindSegment(segment, CArcDecoder::kMatchBoth, segment.attributes & 7u)) {
        return 0;
    }
    const CArcRecordDecoder& arc = *m_arcs.Decoder();
    // Without end codes the arc names no entry: a tile's code 0 is not its.
    if (arc.endCodesAbsent) {
        return 0;
    }
    const bool atFirst = arc.endA.x == start.x && arc.endA.y == start.y;
    const uint8_t code = arc.endCodes[atFirst ? 0 : 1];
    for (uint32_t i = 0; tile->entries != nullptr && i < tile->entryCount; ++i) {
        if (tile->entries[2 * i] != code) {
            continue;
        }
        const uint8_t speed = tile->entries[2 * i + 1];
        if (speed == kSpeed254) {
            *outValue = 0;
            *outKind = kSpeedCode254;
        } else if (speed == kSpeed255) {
            *outValue = 0;
            *outKind = kSpeedCode255;
        } else {
            *outValue = speed;
            *outKind = speed != 0 ? kLimit : kNoLimit;
        }
        if (outIndex != nullptr) {
            *outIndex = i;
        }
        return 1;
    }
    return 0;
}
