#include "PlaceSearchDistance.h"

#include "GeoFixedMetric.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// The map engine's rounding into a grid: half away from zero, held within 32 bits.
int32_t RoundToGrid(double value)
{
    if (!(value == value))
        return 0;
    const double r = value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
    if (r >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

uint64_t AbsDifference(int32_t a, int32_t b)
{
    const int64_t d = int64_t(a) - int64_t(b);
    return static_cast<uint64_t>(d < 0 ? -d : d);
}

}  // namespace

int PlaceLatitudeRow(double latitude)
{
    const double m = std::fabs(latitude);
    if (!(m < 89.5))
        return 90;
    return static_cast<int>(m + 0.5);
}

float PlaceCosine(double latitude)
{
    return static_cast<float>(GeoSinDoubleTable[90 - PlaceLatitudeRow(latitude)]);
}

float PlaceDistanceKm(const MapPoint& a, const MapPoint& b)
{
    const float c = PlaceCosine(a.y);
    const float dy = static_cast<float>(a.y - b.y);
    const float dx = static_cast<float>(b.x - a.x);
    float length = 0.0f;
    GeoVectorPolarF(dx, dy, c, &length, nullptr);
    return length * static_cast<float>(kPlaceKmPerDegree);
}

int RadiusToCoordShift(double radiusKm)
{
    if (!(radiusKm > 10.0))
        return 0;
    double factor = 2.5;
    if (radiusKm <= 100.0)
        factor = 1.5;
    else if (radiusKm <= 1000.0)
        factor = 2.0;
    const double v = std::log10(radiusKm) * factor;
    // Beyond 32 bits every difference is shifted out; the key then measures nothing.
    return v < 32.0 ? static_cast<int>(v) : 32;
}

void CPlaceSearchFrame::SetCentre(const MapPoint& lonLat, double radiusKm)
{
    m_centre = MapPoint{lonLat.x, -lonLat.y};
    m_radiusKm = radiusKm;
    const double metres = radiusKm * 1000.0;
    m_radiusMetres = metres > 0 ? (metres < 2147483647.0 ? static_cast<int>(metres) : 2147483647) : 0;
    m_cosine = PlaceCosine(m_centre.y);
    m_cosineInt = static_cast<int>(m_cosine * 1024.0f);
    SetShift(RadiusToCoordShift(radiusKm));
}

void CPlaceSearchFrame::SetShift(int shift)
{
    m_shift = shift < 0 ? 0 : shift;
    m_maxDifference = m_shift >= 32 ? 0 : uint64_t(0xFFFF) << m_shift;
}

bool CPlaceSearchFrame::SetCellFrame(const PlaceCellGrid* grid)
{
    if (grid == nullptr || grid->xStep == 0.0 || grid->yStep == 0.0)
        return false;
    m_gridCentre[0] = RoundToGrid((m_centre.x - grid->xOrigin) / grid->xStep);
    m_gridCentre[1] = RoundToGrid((m_centre.y - grid->yOrigin) / grid->yStep);
    const double ratio = grid->xStep / grid->yStep * 1024.0;
    m_gridRatio = ratio > 0 && ratio < 2147483647.0 ? static_cast<int>(ratio) : 0;
    return true;
}

uint32_t CPlaceSearchFrame::FeatureDistance(const MapPoint& p) const
{
    const double d = PlaceDistanceKm(m_centre, p);
    if (m_radiusKm < d)
        return kPlaceNoDistance;
    return static_cast<uint32_t>(d * 1000.0);
}

uint32_t CPlaceSearchFrame::GridKey(const int32_t point[2]) const
{
    // Differences are taken in 64 bits: two far-apart grid values would wrap in 32.
    const uint64_t ax = AbsDifference(point[0], m_gridCentre[0]);
    const uint64_t ay = AbsDifference(point[1], m_gridCentre[1]);
    if (ax > m_maxDifference || ay > m_maxDifference)
        return kPlaceNoDistance;
    const uint64_t ex = m_shift >= 32 ? 0 : ax >> m_shift;
    const uint64_t ey = m_shift >= 32 ? 0 : ay >> m_shift;
    if (ex > 0x1FFFE0)
        return kPlaceNoDistance;
    const uint64_t t = ex * static_cast<uint64_t>(m_cosineInt < 0 ? 0 : m_cosineInt) / kDivisor;
    const uint64_t u = t * static_cast<uint64_t>(m_gridRatio < 0 ? 0 : m_gridRatio) / kDivisor;
    if (u > 0xFFFF || ey > 0xFFFF)
        return kPlaceNoDistance;
    // Two squares of up to 0xFFFF reach 8.6e9: summed in 32 bits the far corner would wrap
    // back among the nearest places.
    const uint64_t sum = ey * ey + u * u;
    return sum >= kPlaceNoDistance ? kPlaceNoDistance : static_cast<uint32_t>(sum);
}
