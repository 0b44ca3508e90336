#include "CoordinateConversions.h"

double RawLatitudeToDegrees(const UgdsStorePoint_t& raw) { return 90.0 - raw.lat * kDegreesPerRawLatitude; }

double RawLongitudeToDegrees(const UgdsStorePoint_t& raw) { return raw.lon * kDegreesPerRawLongitude - 180.0; }
