#include "CGeoBoxCache.h"

#include "EngMemory.h"
#include "GeoContainment.h"

#include <limits>
#include <new>

int CGeoBoxCache::Init()
{
    Free();
    void* memory = EngAlloc(sizeof(CGeoBoxCacheHolder));
    if (memory == nullptr) {
        return 0;
    }
    m_holder = new (memory) CGeoBoxCacheHolder();
    m_holder->geometry = CCoordSystem(1.0, &m_transform);
    return 1;
}

int CGeoBoxCache::Copy(CGeoBoxCache& destination, const CGeoBoxCache& source)
{
    destination.m_transform = source.m_transform;
    return destination.Init();
}

void CGeoBoxCache::SetTransform(const CCoordScale& transform)
{
    m_transform = transform;
    if (m_holder != nullptr) {
        m_holder->geometry.scale = &m_transform;
    }
}

void CGeoBoxCache::Update2(GeoPoint point)
{
    if (m_holder == nullptr || (point.x == m_holder->reference.x && point.y == m_holder->reference.y)) {
        return;
    }
    GeoSetLatitudeFactor(m_holder->geometry, point);
    m_holder->reference = point;
}

void CGeoBoxCache::Free()
{
    if (m_holder != nullptr) {
        m_holder->~CGeoBoxCacheHolder();
        EngFree(m_holder);
        m_holder = nullptr;
    }
}

CCoordSystem CGeoBoxCache::Geometry() const
{
    return CCoordSystem(m_holder != nullptr ? m_holder->geometry.k : 1.0, &m_transform);
}

double CGeoBoxCache::DistanceToSegment(GeoPoint p, GeoPoint a, GeoPoint b) const
{
    return GeomDistancePointToSegment(Geometry(), p, a, b);
}

double CGeoBoxCache::DistanceToSegmentMap(GeoPoint p, GeoMapPoint a, GeoMapPoint b) const
{
    return GeomDistancePointToSegmentMap(Geometry(), p, a, b);
}

int CGeoBoxCache::SegmentBoxTest(GeoMapPoint a, GeoMapPoint b, const CGeoBox& box) const
{
    return GeomSegmentBoxTest(a, b, box, m_transform);
}

int CGeoBoxCache::PointInPolygon(GeoPoint p, const GeoMapPoint* ring, uint32_t count) const
{
    return GeomPointInPolygon(p, ring, count, m_transform);
}

int CGeoBoxCache::ProjectOnSegment(GeoPoint p, GeoPoint a, GeoPoint b, GeoPoint& out) const
{
    return GeoFootPoint(Geometry(), p, a, b, out);
}

int CGeoBoxCache::SegmentClip(GeoPoint p, GeoMapPoint a, GeoMapPoint b, GeoPoint& out) const
{
    return GeoFootPointMap(Geometry(), p, a, b, out);
}

GeoPoint CGeoBoxCache::NearestOnPolyline(const GeoMapPoint* points, uint32_t count, GeoPoint p, uint32_t* segment,
                                         double* distance) const
{
    GeoPoint out{};
    return GeoNearestOnPolyline(out, Geometry(), points, count, p, segment, distance);
}

int CGeoBoxCache::Clip(uint32_t limit, uint32_t& count, uint16_t* indices, const GeoMapPoint* points,
                       uint32_t pointCount, const CMapBox& box) const
{
    return GeoPolylineBoxRuns(limit, count, indices, points, pointCount, box);
}

double CGeoBoxCache::PolylineLength(const GeoMapPoint* points, uint32_t count, uint32_t segment, GeoPoint p)
{
    if (m_holder == nullptr) {
        CCoordSystem geometry = Geometry();
        return GeoPolylineFraction(geometry, points, count, segment, p);
    }
    return GeoPolylineFraction(m_holder->geometry, points, count, segment, p);
}

GeoPoint CGeoBoxCache::FootPoint(GeoPoint p, GeoMapPoint a, GeoMapPoint b) const
{
    GeoPoint out{};
    GeoFootPointMap(Geometry(), p, a, b, out);
    return out;
}

double CGeoBoxCache::DistanceToPolyline(const GeoPolylineDesc& polyline, uint32_t* segment, GeoPoint* nearest) const
{
    if (polyline.points == nullptr || polyline.count == 0) {
        return std::numeric_limits<double>::max();
    }
    GeoNearestResult result{};
    GeoNearestOnPolylineAny(Geometry(), polyline, result);
    if (segment != nullptr) {
        *segment = result.segment;
    }
    if (nearest != nullptr) {
        *nearest = result.point;
    }
    return result.distance;
}
