// Which lanes of an arriving road lead to which lanes of a leaving one, from the lane traversal
// record (kind 23) at the arriving segment's second end in the map's lane layer. The arm of a
// segment at the junction comes from its arc.
#pragma once

#include "CJunctionRecordDecoders.h"
#include "CLanePairs.h"
#include "CRoadSegment.h"
#include "CTileLoader.h"

#include <cstdint>
#include <vector>

class CArcDecoder;
class IRoadRecordAccess;
struct CLayerData;

// Every leaving road of one arriving segment with its lane pairs.
struct CLaneConnectivity {
    struct Target {
        CRoadSegment segment;   // starts at the junction point it leaves from
        CLanePairs pairs;       // (from-lane, to-lane)
    };
    uint8_t laneCount = 0;      // highest from-lane + 1
    std::vector<Target> targets;
};

class CLaneTable {
public:
    static constexpr uint8_t kMainPoint = 255;

    // Access, when given, serves the records instead of the layer data's cursors; arcs finds
    // the segments' arcs. Both must outlive the table.
    CLaneTable(CLayerData* layerData, IRoadRecordAccess* access, CArcDecoder& arcs);

    // The first run of items of the arm pair in the main point (kMainPoint) or a sub-junction.
    int GetPairs(uint8_t fromArm, uint8_t toArm, CLanePairs& out, uint8_t part) const;
    int GetTurnLanes(const CRoadSegment& arriving, const CRoadSegment& leaving, CLanePairs& out);
    // The arm's descriptors in record order, reversed for a segment running backward.
    int GetArmDescriptors(const CRoadSegment& arriving, CArmDescriptorList& out);
    // Arc segments only.
    int GetConnectivity(const CRoadSegment& arriving, CLaneConnectivity& out);

private:
    struct Part {
        GeoMapPoint point;
        const CLaneItem* items;
        uint8_t count;
    };

    int Load(const CRoadSegment& arriving);
    const CLaneRecordDecoder* Record() const;
    // The arm of the segment's arc at the point; 0 when the arc is not found.
    int ArmAt(const CRoadSegment& s, GeoMapPoint point, uint8_t& arm);
    // Index 0 is the main point, then come the sub-junctions; false past the last.
    bool PartAt(uint32_t index, Part& part) const;

    CTileLoader m_loader;
    CArcDecoder& m_arcs;
};
