// Geodetic datums and the seven-parameter transform between WGS-84 and any of them.
#pragma once

#include <cstdint>

// Longitude, latitude (degrees unless a function says radians), height (metres).
struct GridGeoPosition {
    double longitude;
    double latitude;
    double height;
};

struct DatumCartesian {
    double x;
    double y;
    double z;
};

// The parameters carry a WGS-84 position into the datum:
// X_datum = (1 + scale * 1e-6) * R * X_WGS84 + (dx, dy, dz), R a coordinate-frame rotation.
struct DatumRecord {
    int32_t index;          // 0 WGS-84, 151 the user datum
    const char16_t* name;
    const char16_t* region;
    double f;               // of the datum's ellipsoid
    double a;
    double dx, dy, dz;      // metres
    double rx, ry, rz;      // arc-seconds
    double scale;           // parts per million
};

inline constexpr int32_t kDatumCount = 152;
inline constexpr int32_t kDatumWgs84 = 0;
inline constexpr int32_t kDatumUser = 151;

inline constexpr int kDatumToWgs84 = 0;
inline constexpr int kDatumFromWgs84 = 1;

// The built-in record `index` with its ellipsoid's f and a, or null outside 0..151.
const DatumRecord* DatumGetRecord(int32_t index);

// The ellipsoid index that record `index` is built on, or -1 outside 0..151.
int32_t DatumEllipsoidIndex(int32_t index);

// direction kDatumFromWgs84 takes a WGS-84 position into `datum`, kDatumToWgs84 back.
// The position is replaced; heights come back rounded to single precision.
void DatumTransform(int direction, const DatumRecord& datum, GridGeoPosition& position);

// Position in radians on the datum's ellipsoid to earth-centred cartesian metres.
DatumCartesian DatumGeodeticToCartesian(const GridGeoPosition& radians, const DatumRecord& datum);

// One Bowring step, no iteration; longitude and latitude in radians. The earth's
// centre is outside its domain.
GridGeoPosition DatumCartesianToGeodetic(const DatumCartesian& point, const DatumRecord& datum);
