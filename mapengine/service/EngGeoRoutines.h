// The map database's free geometry routines as the map service's callers name them. Those
// whose names match come with the database's headers; the others answer through the routine
// that does the work. Points are (longitude, latitude) in degrees or map units.
#pragma once

#include "GeoContainment.h"
#include "GeoMetric.h"

#include <cstdint>

// Whole metres between two points in degrees.
inline uint32_t GeoDistanceMetres(GeoPoint a, GeoPoint b)
{
    return GeoDistanceMetersDeg(a, b);
}

// Whether segment ab (degrees) meets the closed box.
inline int GeoSegmentSegment(GeoPoint a, GeoPoint b, const CGeoBox& box)
{
    return GeoSegmentInBox(a, b, box);
}

// Crossing-number test of a point against a ring in degrees (half-open edges).
inline int GeoPointInPolygonDeg(GeoPoint p, const GeoPoint* ring, uint32_t count)
{
    return GeoPointInRing(p, ring, count);
}

// Whether one point, or any segment of the polyline (degrees), meets the box.
inline int GeoPointsMeetBox(const GeoPoint* points, uint32_t count, const CGeoBox& box)
{
    return GeoPolylineInBox(points, count, box);
}

// The vertex indices (at most limit) of the runs of a map-unit polyline that meet the box.
inline int GeoPointsMeetBoxInt(uint32_t limit, uint32_t& count, uint16_t* indices, const GeoMapPoint* points,
                               uint32_t pointCount, const CMapBox& box)
{
    return GeoPolylineBoxRuns(limit, count, indices, points, pointCount, box);
}
