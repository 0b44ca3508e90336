// The store's coordinate units, in a file of their own: the interface links these few
// functions without the engine behind the facade.
#include "UgdsApi.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLatUnitsPerDegree = UgdsApi::kLatUnitsPerDegree;
constexpr double kLonUnitsPerDegree = UgdsApi::kLonUnitsPerDegree;
constexpr double kDegreesPerLatUnit = 8.381903172319932e-08;
constexpr double kDegreesPerLonUnit = 1.6763806344639864e-07;

}  // namespace

uint32_t UgdsApi::LatToStoreUnits(UgdsStorePoint_t& point, double latitude)
{
    latitude = std::clamp(latitude, -90.0, 90.0);
    point.lat = static_cast<uint32_t>((90.0 - latitude) * kLatUnitsPerDegree);
    return point.lat;
}

uint32_t UgdsApi::LonToStoreUnits(UgdsStorePoint_t& point, double longitude)
{
    if (longitude > 180.0)
        longitude = std::fmod(longitude, 180.0) - 180.0;
    else if (longitude < -180.0)
        longitude = std::fmod(longitude, 180.0) + 180.0;
    point.lon = static_cast<uint32_t>((longitude + 180.0) * kLonUnitsPerDegree);
    return point.lon;
}

double UgdsApi::StoreUnitsToLat(uint32_t units)
{
    return 90.0 - units * kDegreesPerLatUnit;
}

double UgdsApi::StoreUnitsToLon(uint32_t units)
{
    return units * kDegreesPerLonUnit - 180.0;
}
