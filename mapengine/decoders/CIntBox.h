// Integer boxes in map units: the boxes of point runs that the segment expansion unites.
#pragma once

#include "GeoTypes.h"

#include <cstdint>

// The map database's box with the operations the segment expansion needs. Empty: minimum
// corner at the largest value, maximum at the smallest, so any union replaces it.
struct CIntBox : CMapBox {
    static constexpr int32_t kEmptyMin = 2147483647;
    static constexpr int32_t kEmptyMax = -2147483647 - 1;

    void SetEmpty();
    bool IsEmpty() const { return minX > maxX || minY > maxY; }
    void FromPoint(GeoMapPoint point);
    void Union(const CIntBox& other);
    void Include(GeoMapPoint point);
    // The box of a point run; empty for no points.
    void OfPoints(const GeoMapPoint* points, uint32_t count);
};
