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

// A query for the segments connected to a segment end.
struct CConnectedQuery {
    static constexpr uint32_t kDefaultMode = 3;   // one-way codes and turn masks hide nothing
    int end = 1;                        // 0 end A, 1 end B
    uint32_t mode = kDefaultMode;       // 0 and 2 respect one-way codes; 0 and 1 turn masks
    uint32_t level = 0;                 // the level the connections are read at
    uint32_t option = 1;
    uint32_t approximatedLayer = 0;     // the segment's layer is not detailed and option is set
    uint32_t detailedWithoutOption = 0; // the segment's layer is detailed and option is not 1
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
    // The same under the query's words; a reader without them answers as BeginConnected.
    virtual int BeginConnectedWith(const CRoadSegment& segment, const CConnectedQuery& query)
    {
        return BeginConnected(segment, query.end);
    }
    virtual int NextConnected(CRoadSegment& segment) = 0;
};
