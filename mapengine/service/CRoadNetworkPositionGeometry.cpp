#include "CRoadNetworkPositionGeometry.h"

#include "CNodeDecoder.h"
#include "CRoadNetwork.h"
#include "CRoadRecordDecoders.h"

namespace {

constexpr uint32_t kNoEntry = 0xFFFFFFFFu;

}  // namespace

int CRoadNetworkPositionGeometry::GetSegmentAttributeRecord(const CRoadSegment& s, uint32_t& chainCell,
                                                            uint32_t& chainRecord, uint16_t& entryIndex,
                                                            int& reversed)
{
    if (s.Source() == CRoadSegment::kSourceArc) {
        return 0;
    }
    CChainEntry entry{};
    uint32_t index = kNoEntry;
    int direction = 0;
    // Only a chain lookup reports an entry index; without one nothing was loaded.
    if (!m_network.GetSegmentAttributeRecord(s, entry, &index, &direction) || index == kNoEntry) {
        return 0;
    }
    const CChainRecordDecoder* chain = m_chains.Decoder();
    if (chain == nullptr || chain->failed || index >= chain->entryCount) {
        return 0;
    }
    chainCell = chain->key.cellNumber;
    chainRecord = chain->key.recordIndex;
    entryIndex = static_cast<uint16_t>(index);
    // The network's flag as it gives it: 1 when the segment runs the entry's way.
    reversed = direction;
    return 1;
}

int CRoadNetworkPositionGeometry::GetSegmentBox(const CRoadSegment& s, GeoPoint g, GeoPoint& foot, uint16_t& index)
{
    uint32_t at = 0;
    if (!m_network.GetNearestPointOnSegment(s, g, foot, at) || at > 0xFFFFu) {
        return 0;
    }
    index = static_cast<uint16_t>(at);
    return 1;
}

double CRoadNetworkPositionGeometry::GetSegmentShape(const CRoadSegment& s, GeoPoint foot, uint16_t index)
{
    return m_network.GetPositionOnSegment(s, foot, index);
}
