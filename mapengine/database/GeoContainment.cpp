#include "GeoContainment.h"

#include "CCoordSystem.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTiny = 1e-6;
constexpr uint32_t kMaxPoints = 0xFFFF;

bool Tiny(double v) { return std::fabs(v) < kTiny; }

// Box limits as one shape for both number systems.
template <class T>
struct Box {
    T minX, maxX, minY, maxY;
};

// Wide enough for any product of two differences of the coordinate type.
template <class T>
struct Wide {
    using type = double;
};
// Differences of 32-bit coordinates take 33 bits, their products 66.
__extension__ typedef __int128 Int128;
template <>
struct Wide<int32_t> {
    using type = Int128;
};

template <class T>
bool PointIn(T x, T y, const Box<T>& b)
{
    return b.minX <= x && x <= b.maxX && b.minY <= y && y <= b.maxY;
}

// One segment against the box by cross products, ends ordered by x.
template <class T>
bool SegmentMeets(T x1, T y1, T x2, T y2, const Box<T>& b)
{
    using W = typename Wide<T>::type;
    T a = x1, ya = y1, bx = x2, yb = y2;
    if (bx < a) {
        std::swap(a, bx);
        std::swap(ya, yb);
    }
    if (a > b.maxX || bx < b.minX)
        return false;
    if ((ya > b.maxY && yb > b.maxY) || (ya < b.minY && yb < b.minY))
        return false;
    const bool inside = b.minX < a;
    const W dx = W(bx) - W(a);
    const W dy = W(yb) - W(ya);
    // Height at x compared with a limit: (x - a) * dy against (limit - ya) * dx, dx >= 0.
    auto heightAtLeast = [&](T x, T limit) { return (W(x) - W(a)) * dy >= (W(limit) - W(ya)) * dx; };
    auto heightAtMost = [&](T x, T limit) { return (W(x) - W(a)) * dy <= (W(limit) - W(ya)) * dx; };
    if (ya >= b.minY && ya <= b.maxY) {
        if (inside)
            return true;
        return heightAtLeast(b.minX, b.minY) && heightAtMost(b.minX, b.maxY);
    }
    if (ya < b.minY) {
        if (inside)
            return heightAtLeast(b.maxX, b.minY);
        return heightAtLeast(b.maxX, b.minY) && heightAtMost(b.minX, b.maxY);
    }
    if (inside)
        return heightAtMost(b.maxX, b.maxY);
    return heightAtMost(b.maxX, b.maxY) && heightAtLeast(b.minX, b.minY);
}

template <class P, class T>
int PolylineMeets(const P* points, uint32_t count, const Box<T>& b)
{
    if (count == 0)
        return 0;
    count = std::min(count, kMaxPoints);
    if (count == 1)
        return PointIn<T>(points[0].x, points[0].y, b) ? 1 : 0;
    for (uint32_t i = 0; i + 1 < count; ++i) {
        if (SegmentMeets<T>(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, b))
            return 1;
    }
    return 0;
}

Box<int32_t> ToBox(const CMapBox& m) { return {m.minX, m.maxX, m.minY, m.maxY}; }
Box<double> ToBox(const CGeoBox& g) { return {g.minX, g.maxX, g.minY, g.maxY}; }

}  // namespace

int GeoSegmentInBox(GeoPoint a, GeoPoint b, const CGeoBox& box)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const bool tinyX = Tiny(dx);
    const bool tinyY = Tiny(dy);
    if (tinyX && tinyY)
        return (box.minX <= b.x && b.x <= box.maxX && box.minY <= b.y && b.y <= box.maxY) ? 1 : 0;
    auto within = [](double t1, double t2) { return std::min(t1, t2) <= 1.0 && std::max(t1, t2) >= 0.0; };
    if (tinyY) {
        if (!(box.minY <= b.y && b.y <= box.maxY))
            return 0;
        return within((box.minX - b.x) / dx, (box.maxX - b.x) / dx) ? 1 : 0;
    }
    if (tinyX) {
        if (!(box.minX <= b.x && b.x <= box.maxX))
            return 0;
        return within((box.minY - b.y) / dy, (box.maxY - b.y) / dy) ? 1 : 0;
    }
    const double tx1 = (box.minX - b.x) / dx;
    const double tx2 = (box.maxX - b.x) / dx;
    const double ty1 = (box.minY - b.y) / dy;
    const double ty2 = (box.maxY - b.y) / dy;
    const double enter = std::max(std::min(tx1, tx2), std::min(ty1, ty2));
    const double exit = std::min(std::max(tx1, tx2), std::max(ty1, ty2));
    return (enter <= exit && enter <= 1.0 && exit >= 0.0) ? 1 : 0;
}

int GeomSegmentBoxTest(GeoMapPoint a, GeoMapPoint b, const CGeoBox& box, const CCoordScale& scale)
{
    return GeoSegmentInBox(CCoordSystem::ToDegrees(scale, a), CCoordSystem::ToDegrees(scale, b), box);
}

int GeoPolylineInBox(const GeoPoint* points, uint32_t count, const CGeoBox& box)
{
    return PolylineMeets<GeoPoint, double>(points, count, ToBox(box));
}

int GeoPointsInBox(const GeoMapPoint* points, uint32_t count, const CMapBox& box)
{
    return PolylineMeets<GeoMapPoint, int32_t>(points, count, ToBox(box));
}

int GeoPolylineBoxRuns(uint32_t limit, uint32_t& count, uint16_t* indices, const GeoMapPoint* points,
                       uint32_t pointCount, const CMapBox& box)
{
    count = 0;
    if (pointCount == 0 || limit == 0)
        return 0;
    pointCount = std::min(pointCount, kMaxPoints);
    const Box<int32_t> b = ToBox(box);
    if (pointCount == 1)
        return PointIn(points[0].x, points[0].y, b) ? 1 : 0;
    uint32_t last = 0;
    auto append = [&](uint32_t i) {
        indices[count++] = static_cast<uint16_t>(i);
        return count >= limit;
    };
    for (uint32_t i = 0; i + 1 < pointCount; ++i) {
        if (SegmentMeets(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, b)) {
            const bool follows = count != 0 && i == last + 1;
            if ((count == 0 && i > 0) || (count != 0 && !follows)) {
                if (append(i - 1))
                    return 1;
            }
            if (append(i))
                return 1;
            last = i;
            if (i + 1 < pointCount - 1) {
                if (append(i + 1))
                    return 1;
                last = i + 1;
                ++i;   // the next segment examined is i + 2
            }
            continue;
        }
        if (count != 0 && i >= last + limit)
            return 1;
    }
    return count != 0 ? 1 : 0;
}

int GeoPointInRing(GeoPoint p, const GeoPoint* ring, uint32_t count)
{
    count = std::min(count, kMaxPoints);
    bool inside = false;
    for (uint32_t i = 0, j = count - 1; i < count; j = i++) {
        const GeoPoint& pi = ring[i];
        const GeoPoint& pj = ring[j];
        if ((pi.y <= p.y && p.y < pj.y) || (pj.y <= p.y && p.y < pi.y)) {
            const double x = pi.x + (p.y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside ? 1 : 0;
}

int GeomPointInPolygon(GeoPoint p, const GeoMapPoint* ring, uint32_t count, const CCoordScale& scale)
{
    count = std::min(count, kMaxPoints);
    bool inside = false;
    for (uint32_t i = 0, j = count - 1; i < count; j = i++) {
        const GeoPoint pi = CCoordSystem::ToDegrees(scale, ring[i]);
        const GeoPoint pj = CCoordSystem::ToDegrees(scale, ring[j]);
        if ((pi.y <= p.y && p.y < pj.y) || (pj.y <= p.y && p.y < pi.y)) {
            const double x = pi.x + (p.y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside ? 1 : 0;
}

int GeoCrossingCount(GeoMapPoint p, const GeoMapPoint* ring, uint32_t count)
{
    count = std::min(count, kMaxPoints);
    bool inside = false;
    for (uint32_t i = 0, j = count - 1; i < count; j = i++) {
        GeoMapPoint lo = ring[i];
        GeoMapPoint hi = ring[j];
        if (hi.y < lo.y)
            std::swap(lo, hi);
        if (!(lo.y <= p.y && p.y < hi.y))
            continue;
        // p.x < lo.x + (p.y - lo.y) * (hi.x - lo.x) / (hi.y - lo.y), with hi.y > lo.y.
        const Int128 left = Int128(int64_t(p.x) - lo.x) * (int64_t(hi.y) - lo.y);
        const Int128 right = Int128(int64_t(p.y) - lo.y) * (int64_t(hi.x) - lo.x);
        if (left < right)
            inside = !inside;
    }
    return inside ? 1 : 0;
}
