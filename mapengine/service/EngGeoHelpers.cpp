#include "EngGeoHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMetresPerDegree = kGeoDegreeFactor * kGeoEarthRadiusM;

// 32-bit coordinates differ by up to 2^32 and their products reach 2^64: exact in 128 bits.
using Wide = __int128;

template <class T>
int Sign(T value)
{
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

template <class T>
bool RangesMeet(T a0, T a1, T b0, T b1)
{
    return std::max(std::min(a0, a1), std::min(b0, b1)) <= std::min(std::max(a0, a1), std::max(b0, b1));
}

template <class Point>
int PolylinesCrossOf(const Point* p, uint16_t n, const Point* q, uint16_t m, uint16_t* out,
                     bool (*cross)(const Point&, const Point&, const Point&, const Point&))
{
    if (p == nullptr || q == nullptr || n < 2 || m < 2) {
        return 0;
    }
    for (uint16_t i = 0; i + 1 < n; ++i) {
        for (uint16_t j = 0; j + 1 < m; ++j) {
            if (cross(p[i], p[i + 1], q[j], q[j + 1])) {
                if (out != nullptr) {
                    out[0] = i;
                    out[1] = j;
                }
                return 1;
            }
        }
    }
    return 0;
}

}  // namespace

double GeoMetersPerDegree(double metres)
{
    return metres / kMetresPerDegree;
}

double GeoDistanceApprox(double metres, double latitude)
{
    return metres * (1.0 / std::cos(latitude * kGeoDegreeFactor)) / kMetresPerDegree;
}

int GeoBoxToViewRect(const MapPoint* centre, uint32_t radiusMetres, MapBox* box)
{
    if (centre == nullptr || box == nullptr) {
        return 0;
    }
    const double radius = static_cast<double>(radiusMetres);
    const double dx = GeoDistanceApprox(radius, centre->y);
    const double dy = radius / kMetresPerDegree;
    *box = MapBox{centre->x - dx, centre->x + dx, centre->y - dy, centre->y + dy};
    return 1;
}

double GeoUnitsScaled(double degrees)
{
    return degrees * kGeoDegreeFactor * kGeoEarthRadiusKm;
}

double GeoKmToDegrees(double km)
{
    return km / kGeoDegreeFactor * kGeoInverseEarthRadiusKm;
}

double EngSqrtScaled(double squaredDegrees)
{
    return std::sqrt(squaredDegrees) * kGeoDegreeFactor * kGeoEarthRadiusKm;
}

double GeoSquaredDegreesToKm2(double squaredDegrees)
{
    return kGeoDegreeFactor * kGeoDegreeFactor * squaredDegrees * kGeoEarthRadiusKmSquared;
}

double GeoDegreesToRadians(double degrees)
{
    return kGeoDegreeFactor * degrees;
}

double GeoScaleValue(double radians)
{
    return kGeoRadianFactor * radians;
}

double GeoEarthRadiusKm()
{
    return kGeoEarthRadiusKm;
}

int EngDoubleLessOrEqual(const double* a, const double* b)
{
    return *a <= *b ? 1 : 0;
}

int EngDoubleGreater(const double* a, const double* b)
{
    return *a > *b ? 1 : 0;
}

bool SegmentsCrossInt(const GridPoint& a, const GridPoint& b, const GridPoint& c, const GridPoint& d)
{
    const int64_t dy = int64_t{a.y} - b.y;
    const int64_t dx = int64_t{b.x} - a.x;
    const int sc = Sign(Wide{int64_t{c.x} - a.x} * dy + Wide{int64_t{c.y} - a.y} * dx);
    const int sd = Sign(Wide{int64_t{d.x} - a.x} * dy + Wide{int64_t{d.y} - a.y} * dx);
    if (sc != 0 || sd != 0) {
        if (sc * sd > 0) {
            return false;
        }
        const int64_t cdy = int64_t{c.y} - d.y;
        const int64_t cdx = int64_t{d.x} - c.x;
        const int sa = Sign(Wide{int64_t{a.x} - c.x} * cdy + Wide{int64_t{a.y} - c.y} * cdx);
        const int sb = Sign(Wide{int64_t{b.y} - c.y} * cdx + Wide{int64_t{b.x} - c.x} * cdy);
        return sa * sb <= 0;
    }
    if (std::llabs(dx) < std::llabs(dy)) {
        return RangesMeet(a.y, b.y, c.y, d.y);
    }
    return RangesMeet(a.x, b.x, c.x, d.x);
}

bool SegmentsCross(const MapPoint& a, const MapPoint& b, const MapPoint& c, const MapPoint& d)
{
    const double dy = a.y - b.y;
    const double dx = b.x - a.x;
    const int sc = Sign((c.x - a.x) * dy + (c.y - a.y) * dx);
    const int sd = Sign((d.x - a.x) * dy + (d.y - a.y) * dx);
    if (sc != 0 || sd != 0) {
        if (sc * sd > 0) {
            return false;
        }
        const double cdy = c.y - d.y;
        const double cdx = d.x - c.x;
        const int sa = Sign((a.x - c.x) * cdy + (a.y - c.y) * cdx);
        const int sb = Sign((b.y - c.y) * cdx + (b.x - c.x) * cdy);
        return sa * sb <= 0;
    }
    // The axis by the differences themselves: by their whole parts, pieces shorter than 1.0
    // (a degree) would always compare x, and two apart on one meridian would cross.
    if (std::fabs(dx) < std::fabs(dy)) {
        return RangesMeet(a.y, b.y, c.y, d.y);
    }
    return RangesMeet(a.x, b.x, c.x, d.x);
}

int PolylinesCrossInt(const GridPoint* p, uint16_t n, const GridPoint* q, uint16_t m, uint16_t* out)
{
    return PolylinesCrossOf(p, n, q, m, out, &SegmentsCrossInt);
}

int PolylinesCross(const MapPoint* p, uint16_t n, const MapPoint* q, uint16_t m, uint16_t* out)
{
    return PolylinesCrossOf(p, n, q, m, out, &SegmentsCross);
}
