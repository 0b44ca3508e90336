#include "MapUnitConversions.h"

#include "CRoutingConfig.h"
#include "EngGeoHelpers.h"
#include "EngScaleToInt.h"
#include "GeoTypes.h"

namespace {

constexpr double kLengthUnitY = 36.0;
constexpr double kMetresPerKm = 1000.0;
constexpr double kKmPerMetre = 0.001;

// A stored length from a double that may be negative, huge or not a number.
uint32_t ToLength(double value)
{
    if (!(value > 0.0)) {
        return 0;
    }
    if (value >= 4294967295.0) {
        return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

void CRoutingConfig::MapToGeoPoint(const GeoMapPoint& point, GeoPoint& out) const
{
    out.x = point.x * coordScale.scale[0] + coordScale.origin[0];
    out.y = point.y * coordScale.scale[1] + coordScale.origin[1];
}

void CRoutingConfig::GeoToMapPoint(const GeoPoint& point, GeoMapPoint& out) const
{
    out.x = EngScaleToInt(coordScale.origin[0], coordScale.scale[0], point.x);
    out.y = EngScaleToInt(coordScale.origin[1], coordScale.scale[1], point.y);
}

void CRoutingConfig::MapToGeoBox(const CMapBox& box, CGeoBox& out) const
{
    GeoPoint low{};
    GeoPoint high{};
    MapToGeoPoint(GeoMapPoint{box.minX, box.minY}, low);
    MapToGeoPoint(GeoMapPoint{box.maxX, box.maxY}, high);
    out = CGeoBox{low.x, high.x, low.y, high.y};
}

void CRoutingConfig::GeoToMapBox(const CGeoBox& box, CMapBox& out) const
{
    GeoMapPoint low{};
    GeoMapPoint high{};
    GeoToMapPoint(GeoPoint{box.minX, box.minY}, low);
    GeoToMapPoint(GeoPoint{box.maxX, box.maxY}, high);
    out = CMapBox{low.x, low.y, high.x, high.y};
}

double CRoutingConfig::LengthToDistance(uint32_t length) const
{
    if (metricLength != 0) {
        return length * kKmPerMetre;
    }
    // Without a divisor the unit is undefined; no length then rather than an infinite one.
    if (lengthDivisor == 0) {
        return 0.0;
    }
    return GeoUnitsScaled(coordScale.scale[1] * kLengthUnitY / lengthDivisor * length);
}

uint32_t CRoutingConfig::DistanceToLength(double distance) const
{
    if (metricLength != 0) {
        return ToLength(distance * kMetresPerKm);
    }
    if (lengthDivisor == 0) {
        return 0;
    }
    return ToLength(GeoScaleValue(lengthDivisor / (coordScale.scale[1] * kGeoEarthRadiusKm * kLengthUnitY) * distance));
}

uint32_t CRoutingConfig::MapDistance(const GeoMapPoint& a, const GeoMapPoint& b, uint16_t* heading) const
{
    uint32_t metres = 0;
    uint32_t bearing = 0;
    if (!CosLatDistance(cosLat, a.x, a.y, b.x, b.y, &metres, &bearing)) {
        return 0xFFFFFFFFu;
    }
    if (heading != nullptr) {
        *heading = static_cast<uint16_t>(bearing);
    }
    return metres;
}

uint32_t CRoutingConfig::PolylineDistance(const GeoMapPoint* points, uint32_t count, const GeoMapPoint& point) const
{
    return cosLat.PolylineDistance(points, count, point);
}

uint16_t AngleDifference(uint16_t start, uint16_t end)
{
    int32_t d = (static_cast<int32_t>(end) - start) % 360;
    if (d < 0) {
        d += 360;
    }
    return static_cast<uint16_t>(d);
}
