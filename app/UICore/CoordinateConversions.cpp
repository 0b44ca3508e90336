#include "CoordinateConversions.h"

namespace {
constexpr double kDegreesPerRawLatitude = 8.381903172319932e-08;
constexpr double kDegreesPerRawLongitude = 1.6763806344639864e-07;
}  // namespace

double RawLatitudeToDegrees(const UgdsStorePoint_t& raw) { return 90.0 - raw.lat * kDegreesPerRawLatitude; }

double RawLongitudeToDegrees(const UgdsStorePoint_t& raw) { return raw.lon * kDegreesPerRawLongitude - 180.0; }
