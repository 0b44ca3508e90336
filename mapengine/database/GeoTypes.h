// Points and boxes of the map database's geometry: degrees as doubles (x longitude, y
// latitude) and map units as signed 32-bit integers.
#pragma once

#include <cstdint>

struct GeoPoint {
    double x;
    double y;
};

struct GeoMapPoint {
    int32_t x;
    int32_t y;
};

// West, east, south, north in degrees.
struct CGeoBox {
    double minX;
    double maxX;
    double minY;
    double maxY;
};

// In map units; note the order differs from CGeoBox.
struct CMapBox {
    int32_t minX;
    int32_t minY;
    int32_t maxX;
    int32_t maxY;
};
