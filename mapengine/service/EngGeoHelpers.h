// Small numeric helpers of the map engine on its spherical earth (radius 6,370,000 m): metres,
// kilometres and degrees, and crossing tests of segments and polylines. Geographic points are
// (longitude, latitude) in degrees; a geographic box is (west, east, south, north).
// The degree factor is the engine's stored value, whose last digits differ from pi / 180:
// results must match the maps' own computations, so it is kept as it is.
#pragma once

#include "GridPoint.h"
#include "MapBox.h"
#include "MapPoint.h"

#include <cstdint>

constexpr double kGeoEarthRadiusM = 6370000.0;
constexpr double kGeoEarthRadiusKm = 6370.0;
constexpr double kGeoDegreeFactor = 0.017453292519943278;
constexpr double kGeoRadianFactor = 57.29577951308239;
constexpr double kGeoInverseEarthRadiusKm = 0.00015698587127158556;
constexpr double kGeoEarthRadiusKmSquared = 40576900.0;

// The degrees of latitude that d metres span.
double GeoMetersPerDegree(double metres);
// The degrees of longitude that d metres span at the latitude (degrees).
double GeoDistanceApprox(double metres, double latitude);
// The box of a circle of radius metres around the centre; 0 for a null centre or output.
int GeoBoxToViewRect(const MapPoint* centre, uint32_t radiusMetres, MapBox* box);
// Kilometres along a great circle of an arc in degrees, and back.
double GeoUnitsScaled(double degrees);
double GeoKmToDegrees(double km);
// Kilometres of a squared distance in degrees.
double EngSqrtScaled(double squaredDegrees);
double GeoSquaredDegreesToKm2(double squaredDegrees);
double GeoDegreesToRadians(double degrees);
// Radians to degrees.
double GeoScaleValue(double radians);
double GeoEarthRadiusKm();

int EngDoubleLessOrEqual(const double* a, const double* b);
int EngDoubleGreater(const double* a, const double* b);

// Whether segment ab meets segment cd; touching counts, and so do collinear segments whose
// ranges overlap. The integer form computes exactly over the whole 32-bit range.
bool SegmentsCrossInt(const GridPoint& a, const GridPoint& b, const GridPoint& c, const GridPoint& d);
bool SegmentsCross(const MapPoint& a, const MapPoint& b, const MapPoint& c, const MapPoint& d);
// The first pair of crossing segments (p[i], p[i+1]) and (q[j], q[j+1]), i outer, j inner:
// 1 with (i, j) in out when out is given; 0 when none crosses (also for fewer than two points).
int PolylinesCrossInt(const GridPoint* p, uint16_t n, const GridPoint* q, uint16_t m, uint16_t* out);
int PolylinesCross(const MapPoint* p, uint16_t n, const MapPoint* q, uint16_t m, uint16_t* out);
