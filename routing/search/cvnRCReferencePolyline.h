// A polyline that a route request asks the search to follow: each step is charged for its
// distance from the line, and the polyline index found travels with the node as the start of
// the next step's search.
#pragma once

#include "CRoadSegment.h"
#include "GeoTypes.h"

#include <cstdint>
#include <vector>

// A request's guide line as a leg hands it to the search: its points (degrees) and their count;
// none when either is missing.
struct cvnRCGuideLine {
    const GeoPoint* points = nullptr;
    uint32_t count = 0;
};

class cvnRCReferencePolyline {
public:
    static constexpr int32_t kNoIndex = -1;

    // The points (degrees, x then y) are the caller's and must outlive the polyline. Distances
    // need the current routing configuration; without one they are 0.
    cvnRCReferencePolyline(const GeoPoint* points, uint32_t count);

    uint32_t PointCount() const { return m_count; }
    // Straight estimate along the line between two point indices, in either order.
    uint32_t DistanceBetween(uint32_t i, uint32_t j) const;
    uint32_t EndIndex(bool forward) const { return forward ? m_count - 1 : 0; }
    // Squared distance (degrees) from a map point to the part between i and j (either order);
    // index is the polyline index of the nearest piece, nearest the foot point in degrees.
    double NearestOnPart(GeoMapPoint point, uint32_t i, uint32_t j, uint32_t& index, GeoPoint& nearest) const;

    // The step from point `from` (map units) along `segment` of length `length`, starting at
    // polyline index `previous`: the new index, and in `detail` the extra cost, 0 on the line
    // and growing with the distance from it and with the length.
    int32_t StepDetail(GeoMapPoint from, const CRoadSegment& segment, int32_t previous, uint32_t length, bool forward,
                       uint32_t& detail) const;

private:
    const GeoPoint* m_points;
    uint32_t m_count;
    std::vector<uint32_t> m_cumulative;
};
