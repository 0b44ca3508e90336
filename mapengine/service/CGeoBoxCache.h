// A layer's coordinate transform and the last reference point in front of the map database's
// geometry routines, for the picking and corridor searches that test many features against
// one point: the latitude factor of the flat metric is prepared only when the point changes.
//
// The geometry object points at this cache's own transform, so a cache is neither copied nor
// moved (Copy makes a second one). One thread at a time uses a cache.
#pragma once

#include "CCoordSystem.h"
#include "GeoMetric.h"
#include "GeoTypes.h"

#include <cstdint>

struct CGeoBoxCacheHolder {
    static constexpr double kNoPoint = -360.0;

    CCoordSystem geometry;
    GeoPoint reference{kNoPoint, kNoPoint};
};

class CGeoBoxCache {
public:
    CGeoBoxCache() = default;
    ~CGeoBoxCache() { Free(); }
    CGeoBoxCache(const CGeoBoxCache&) = delete;
    CGeoBoxCache& operator=(const CGeoBoxCache&) = delete;

    // A new holder (latitude factor 1.0, no reference point) in place of the old one: 1, or 0
    // when memory runs out (the cache then has none).
    int Init();
    // The source's transform into the destination, which gets a new holder of its own: as Init.
    static int Copy(CGeoBoxCache& destination, const CGeoBoxCache& source);
    void SetTransform(const CCoordScale& transform);
    // Prepares the metric for the point unless it is the reference point already.
    void Update2(GeoPoint point);
    void Free();

    // The map database's routines on this cache's geometry. Without a holder they measure
    // with the latitude factor 1.0.
    double DistanceToSegment(GeoPoint p, GeoPoint a, GeoPoint b) const;
    double DistanceToSegmentMap(GeoPoint p, GeoMapPoint a, GeoMapPoint b) const;
    // Segment and ring in map units through the transform.
    int SegmentBoxTest(GeoMapPoint a, GeoMapPoint b, const CGeoBox& box) const;
    int PointInPolygon(GeoPoint p, const GeoMapPoint* ring, uint32_t count) const;
    // Foot points of p on a segment in degrees / in map units: 1 when nearer a, else 0.
    int ProjectOnSegment(GeoPoint p, GeoPoint a, GeoPoint b, GeoPoint& out) const;
    int SegmentClip(GeoPoint p, GeoMapPoint a, GeoMapPoint b, GeoPoint& out) const;
    GeoPoint NearestOnPolyline(const GeoMapPoint* points, uint32_t count, GeoPoint p, uint32_t* segment,
                               double* distance) const;
    // The vertex indices of the polyline's runs that meet the box (GeoPolylineBoxRuns).
    int Clip(uint32_t limit, uint32_t& count, uint16_t* indices, const GeoMapPoint* points, uint32_t pointCount,
             const CMapBox& box) const;
    // The fraction of the polyline's length at which p on segment lies; moves the latitude
    // factor along the polyline, so the next Update2 of another point prepares again.
    double PolylineLength(const GeoMapPoint* points, uint32_t count, uint32_t segment, GeoPoint p);
    GeoPoint FootPoint(GeoPoint p, GeoMapPoint a, GeoMapPoint b) const;
    // Squared degrees to the nearest point of the described polyline, with that point and its
    // segment index when asked for; the largest double for no points.
    double DistanceToPolyline(const GeoPolylineDesc& polyline, uint32_t* segment, GeoPoint* nearest) const;

    const CCoordScale& Transform() const { return m_transform; }
    bool HasHolder() const { return m_holder != nullptr; }

private:
    CCoordSystem Geometry() const;

    CCoordScale m_transform;
    CGeoBoxCacheHolder* m_holder = nullptr;
};
