// The point at a fraction of a line's length (between two of its vertices), the segment that
// holds it and that segment's ends, optionally kept one map unit's length away from the
// vertices, as label placement and position look-ups need it. Vertices are in map units and
// converted with the coordinate system's scale; segment lengths are sqrt(k dx^2 + dy^2) in
// degrees with k the latitude factor at the segment's start.
#pragma once

#include "CCoordSystem.h"
#include "GeoTypes.h"

#include <cstdint>

struct GeoLineFraction {
    GeoPoint point{0.0, 0.0};
    int16_t segment = -1;   // index of the segment's first vertex
    GeoPoint start{0.0, 0.0};
    GeoPoint end{0.0, 0.0};
};

// first and last bound the range (-1: the first / the last vertex). 0 for no vertices, last
// below first or not below count; else 1 with out filled.
int GeoPointAtFraction(CCoordSystem& cs, const GeoMapPoint* points, uint16_t count, double fraction, int16_t first,
                       int16_t last, bool keepAway, GeoLineFraction* out);
// p moved away from the vertices of segment (segment, segment + 1): to the segment's midpoint
// when the segment is no longer than two map units, else to one map unit from a vertex nearer
// than that. 0 for a segment outside the line; 1 otherwise (*out = p for a single vertex).
int GeoKeepAwayFromVertices(CCoordSystem& cs, const GeoMapPoint* points, uint16_t count, GeoPoint p,
                            int32_t segment, GeoPoint* out);
