// What the road position finder asks about a segment, answered by the map set's road network:
// the chain entry its attribute record names (the chain address is the one the network's
// lookup left in the map set's chain decoder), the foot point on its shape and where along
// the segment that lies.
#pragma once

#include "CRoadPositionFinder.h"

class CNodeDecoder;
class CRoadNetwork;

class CRoadNetworkPositionGeometry final : public IRoadNetworkGeometry {
public:
    // chains must be the decoder the network reads chain records through; both outlive this.
    CRoadNetworkPositionGeometry(CRoadNetwork& network, CNodeDecoder& chains) : m_network(network), m_chains(chains)
    {
    }

    // 0 for an arc or a chain piece above the bottom level: neither names a chain entry.
    int GetSegmentAttributeRecord(const CRoadSegment& s, uint32_t& chainCell, uint32_t& chainRecord,
                                  uint16_t& entryIndex, int& reversed) override;
    int GetSegmentBox(const CRoadSegment& s, GeoPoint g, GeoPoint& foot, uint16_t& index) override;
    double GetSegmentShape(const CRoadSegment& s, GeoPoint foot, uint16_t index) override;

private:
    CRoadNetwork& m_network;
    CNodeDecoder& m_chains;
};
