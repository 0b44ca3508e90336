// Containment and intersection tests between points, segments, polylines, boxes and polygon
// rings, in degrees and in map units. Box tests treat the box as closed; ring tests use the
// half-open crossing rule (a point on a lower or left edge is inside, on an upper or right
// edge outside). Point counts are at most 65535.
//
// The map-unit tests compare products of coordinate differences exactly, whatever the size of
// the differences (they are formed wider than 64 bits).
#pragma once

#include "CRoutingConfig.h"
#include "GeoTypes.h"

#include <cstdint>

int GeoSegmentInBox(GeoPoint a, GeoPoint b, const CGeoBox& box);
int GeomSegmentBoxTest(GeoMapPoint a, GeoMapPoint b, const CGeoBox& box, const CCoordScale& scale);
int GeoPolylineInBox(const GeoPoint* points, uint32_t count, const CGeoBox& box);
int GeoPointsInBox(const GeoMapPoint* points, uint32_t count, const CMapBox& box);
// Collects into indices (room for limit) the vertex indices of the runs that meet the box,
// with one vertex of context before each run; count receives how many.
int GeoPolylineBoxRuns(uint32_t limit, uint32_t& count, uint16_t* indices, const GeoMapPoint* points,
                       uint32_t pointCount, const CMapBox& box);
int GeoPointInRing(GeoPoint p, const GeoPoint* ring, uint32_t count);
int GeomPointInPolygon(GeoPoint p, const GeoMapPoint* ring, uint32_t count, const CCoordScale& scale);
int GeoCrossingCount(GeoMapPoint p, const GeoMapPoint* ring, uint32_t count);
