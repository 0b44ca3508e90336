// The polyline overlap tests the map database uses to decide whether a decoded line follows a
// segment's geometry. Points compare exactly.
#pragma once

#include "GeoTypes.h"

#include <cstdint>

struct CPointList {
    const GeoMapPoint* points;
    uint32_t count;
};

// 1 when A and B share a common stretch that covers one of them completely, or that joins
// them end to end in one consistent direction; 0 for an A of fewer than two points.
int PolylineFollows(const CPointList& a, const CPointList& b);
// 1 when the lines share a stretch of at least two points; length is the point count of the
// longest (0 when none).
int PolylineLongestCommon(const CPointList& a, const CPointList& b, uint32_t& length);
// The first index from `from` on whose point equals point.
int PolylineFind(const CPointList& line, GeoMapPoint point, uint32_t from, uint32_t& index);
// 1 when a neighbour of line[index] (the following point first) equals point; next is its index.
int PolylineIsNeighbour(const CPointList& line, GeoMapPoint point, uint32_t index, uint32_t& next);
