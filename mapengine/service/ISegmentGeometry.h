// What the road network reads of the map database's segment geometry: a segment's shape,
// the segments of a box, the candidates near a point and the segment at a feature's edge.
// The map database implements it; until its geometry reader is built, tests install the
// fixture network's.
#pragma once

#include "GeoTypes.h"
#include "ISegmentList.h"

#include <cstdint>

// One candidate of a nearest search: the feature, its nearest edge and point (degrees).
struct CSegmentCandidate {
    CFeatureId feature;
    uint16_t layer = 0;
    uint16_t level = 0;
    uint16_t edge = 0;
    double lon = 0.0;
    double lat = 0.0;
};

struct CCandidateTable {
    static constexpr uint32_t kSlots = 20;
    CSegmentCandidate entries[kSlots];
    uint32_t count = 0;
    double best = 1.7976931348623157e308;   // kilometres; the largest finite double while empty
};

class ISegmentGeometry {
public:
    virtual ~ISegmentGeometry() = default;
    // The shape points of the segment's feature from its smaller to its larger point index
    // (map units) and their count; null on failure. Valid until the next call.
    virtual const GeoMapPoint* GetEnds(const CRoadSegment& segment, uint32_t& count) = 0;
    // Appends the segments of the box at the level; cutShort when the list took no more.
    // 0 on failure.
    virtual int CollectInBox(const CMapBox& box, uint32_t level, uint32_t value, ISegmentList& list, bool& cutShort,
                             int mode) = 0;
    // Up to 20 candidates within radius (kilometres) of the point, the nearest first; the
    // approximated network or the detailed layers. 0 on failure.
    virtual int FindCandidates(double lon, double lat, double radius, uint32_t level, bool approximated,
                               CCandidateTable& table) = 0;
    // The segment of the feature at a shape edge and the feature's point count; 0 when absent.
    virtual int FindAtEdge(const CFeatureId& feature, uint32_t edge, uint32_t level, CRoadSegment& segment,
                           uint32_t& featurePoints) = 0;
    // The segments meeting an end of the segment (0 end A, 1 end B), one per NextConnected;
    // NextConnected gives 0 after the last.
    virtual int BeginConnected(const CRoadSegment& segment, int end) = 0;
    virtual int NextConnected(CRoadSegment& segment) = 0;
};
