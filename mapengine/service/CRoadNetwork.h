// The road-network face of one map set: where a segment lies, how long it is, which segments
// lie near a point or in a box and which meet it. It holds nothing of its own; everything is
// read through the map database's segment geometry and interpreted with the current routing
// configuration.
#pragma once

#include "ISegmentGeometry.h"

#include <cstdint>

struct CNearSegmentEntry {
    CRoadSegment segment;
    double lon = 0.0;   // nearest point, degrees
    double lat = 0.0;
    uint16_t edge = 0;
};

struct CNearSegmentResult {
    static constexpr uint32_t kEntries = 10;
    double distance = 0.0;   // metres
    CNearSegmentEntry entries[kEntries];
    uint16_t count = 0;

    // An eleventh entry is dropped.
    void Append(const CNearSegmentEntry& entry)
    {
        if (count < kEntries)
            entries[count++] = entry;
    }
};

class CRoadNetwork {
public:
    // Search types.
    static constexpr uint32_t kApproximatedOnly = 0;
    static constexpr uint32_t kDetailedOnly = 1;
    static constexpr uint32_t kDetailedThenApproximated = 2;
    static constexpr uint32_t kAllLevels = 255;
    // CollectSegmentsInBox results.
    static constexpr int kCollected = 0;
    static constexpr int kCollectFailed = 1;
    static constexpr int kCutShort = 2;

    explicit CRoadNetwork(ISegmentGeometry& geometry) : m_geometry(geometry) {}
    virtual ~CRoadNetwork() = default;

    // Larger point index - smaller + 1; 0 for an unfilled segment.
    static int GetPointCount(const CRoadSegment& segment, uint32_t& count);
    // The shape, end A first; 0, nothing written, for an unfilled segment, fewer than two
    // points or too little room.
    int GetShapePoints(const CRoadSegment& segment, GeoMapPoint* points, uint32_t room);
    // Length in kilometres along the shape and time in hours at the speed of the segment's
    // category. Without a speed (no speed table, or a category past it) the time is -1.0 and
    // the result 0, the length still given; 0 also at the first pair without a distance.
    int GetSegmentLengthAndTime(const CRoadSegment& segment, float& length, float& time);
    // 1 when candidates were found and each became an entry.
    int FindNearestSegments(double lon, double lat, double radius, uint32_t level, uint32_t type, uint32_t value,
                            CNearSegmentResult& result);
    int CollectSegmentsInBox(const CMapBox& box, uint32_t level, uint32_t type, uint32_t value,
                             ISegmentList** holder);
    int BeginConnectedQuery(const CRoadSegment& segment, int end) { return m_geometry.BeginConnected(segment, end); }
    int NextConnected(CRoadSegment& segment) { return m_geometry.NextConnected(segment); }

private:
    // Appends the entry of one candidate, and the following segment when the nearest point is
    // the segment's end B and the edge is not the feature's last; 0 when a lookup failed.
    int AppendCandidate(const CSegmentCandidate& candidate, uint32_t level, CNearSegmentResult& result);

    ISegmentGeometry& m_geometry;
};
