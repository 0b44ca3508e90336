// Fast integer variants of the geographic metric for code that runs per segment or vertex in
// map units: a fixed-point point-to-segment distance, a nearest-point search over a polyline,
// vector length and bearing from lookup tables, cost distances and travel times of the road
// network expansion.
//
// Bearings run clockwise from south: due north is 180, east 90 (the vector (B.x - A.x,
// A.y - B.y) measured from its +y direction); routing and destination search share it.
//
// Products of coordinate differences are formed wide enough to stay exact (64 bits and, for
// squares of full-range differences, 128), where 32-bit products would have wrapped beyond
// differences of 46341 units.
#pragma once

#include "CCoordSystem.h"
#include "GeoTypes.h"

#include <cstdint>

// sin(d) x 65536 truncated, d = 0..90 degrees; cos(d) is entry 90 - d.
extern const int32_t GeoSinTable[91];
extern const double GeoSinDoubleTable[91];
// atan(i / 128) in whole degrees, i = 0..128, and a closing 0.
extern const int8_t GeoAtanTable[130];

// Squared distance in squared y units from P to segment AB; f is the x factor in 1/4096.
// Saturates at the largest 64-bit value.
uint64_t GeoSegmentDistanceFixed(GeoMapPoint p, GeoMapPoint a, GeoMapPoint b, int32_t f);
// Squared degree distance to the nearest point of the polyline, with the coordinate system's
// current k (not set here); the largest double for no points.
double GeoNearestOnPolylineFast(const CCoordSystem& cs, const GeoMapPoint* points, uint32_t count, GeoMapPoint p,
                                uint32_t* segment, GeoPoint* nearest, const CCoordScale& scale);
// Length in y units and bearing 0..359 of (dx, dy) with the x factor c in 1/4096; 1.
int GeoVectorPolar(int64_t dx, int64_t dy, int32_t c, uint32_t* length, uint32_t* bearing);
int GeoVectorPolarF(float dx, float dy, float c, float* length, uint32_t* bearing);
// cos(mean latitude of A and B) x 4096, and as a float.
int32_t GeoCosFactor4096(const CCoordScale& scale, GeoMapPoint a, GeoMapPoint b);
float GeoCosFactor(const CCoordScale& scale, GeoMapPoint a, GeoMapPoint b);
uint32_t GeoBearingDeg(const CCoordScale& scale, GeoMapPoint a, GeoMapPoint b);
uint32_t GeoBearingUnits(GeoMapPoint a, GeoMapPoint b);

// Integer cost distances through the cosine-of-latitude table of the current routing
// settings; 0 without one.
int64_t GeoCostDistance(GeoMapPoint a, GeoMapPoint b);
int64_t GeoCostDistance23(GeoMapPoint a, GeoMapPoint b);
int GeoIsDiagonal(GeoMapPoint a, GeoMapPoint b);
// value = value x 100 / speed of the category, stored back and returned; a category without a
// configured speed gives kGeoNoTravel.
constexpr uint32_t kGeoNoTravel = 0xFFFFFFFFu;
uint32_t GeoTravelTime(uint32_t category, uint32_t& value);
// Bit 0 of x and y of a point in doubled units: kind 0 clears both, 1 sets y, 2 sets x, 3 both.
void GeoSetEndFlags(GeoMapPoint& point, int kind);
// 1 when the two layer sets (map routing records) are the same or not both detailed road maps.
int GeoSameOrNotBothRoutable(uint32_t layerSet, uint32_t otherLayerSet);
