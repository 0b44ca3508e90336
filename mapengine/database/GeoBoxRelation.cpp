#include "GeoBoxRelation.h"

#include "GeoContainment.h"

namespace {

bool Contains(const CGeoBox& b, double x, double y)
{
    return x >= b.minX && x <= b.maxX && y >= b.minY && y <= b.maxY;
}

GeoPoint Centre(const CGeoBox& b)
{
    return {(b.minX + b.maxX) * 0.5, (b.minY + b.maxY) * 0.5};
}

}   // namespace

BoxRelation GeoBoxRelation(const CGeoBox& a, const CGeoBox& b)
{
    BoxRelation r;
    if (!(a.maxX >= b.minX && a.minX <= b.maxX && a.minY <= b.maxY && a.maxY >= b.minY)) {
        return r;
    }
    r.overlap = 1;
    r.inside = (a.maxX <= b.maxX && a.minX >= b.minX && a.minY >= b.minY && a.maxY <= b.maxY) ? 1 : 0;
    const GeoPoint c = Centre(a);
    r.centre = (r.inside != 0 || Contains(b, c.x, c.y)) ? 1 : 0;
    return r;
}

BoxRelation GeoPolygonBoxRelation(int overlap, const CGeoBox& box, const GeoPoint* polygon, uint16_t count)
{
    BoxRelation r;
    if (overlap == 0 || polygon == nullptr || count == 0) {
        return r;
    }
    bool hit = false;
    for (uint16_t i = 0; i < count && !hit; ++i) {
        const GeoPoint& to = polygon[i + 1 < count ? i + 1 : 0];
        hit = GeoSegmentInBox(polygon[i], to, box) != 0;
    }
    const int centre = GeoPointInRing(Centre(box), polygon, count);
    if (hit) {
        r.overlap = 1;
        r.centre = centre;
    } else {
        r.overlap = r.inside = r.centre = centre;
    }
    return r;
}
