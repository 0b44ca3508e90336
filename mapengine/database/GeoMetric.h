// The flat geographic metric of the map engine: squared distance k * dx^2 + dy^2 in squared
// degrees (x longitude, y latitude, k = cos^2 of a reference latitude), metres = square root
// times kGeoMetresPerDegree. Point-to-segment distances, foot points, nearest points on
// polylines, fractions along a polyline, resampling and the metre conversions built on it.
//
// Functions that "set k" write the latitude factor of the coordinate system they are given;
// the others read its current value.
#pragma once

#include "CCoordSystem.h"
#include "GeoTypes.h"

#include <cstdint>

// Metres per degree on a sphere of radius 6370 km.
constexpr double kGeoMetresPerDegree = 111177.473352039;
// Metres per degree of the map-unit length conversion (GeoScaleLength).
constexpr double kGeoScaleMetresPerDegree = 111120.0;
// Degrees per metre of GeoSquareScaled.
constexpr double kGeoDegreesPerMetre = 8.994627867045873e-6;

// cos^2(d) and cos(d) for whole degrees 0..90.
extern const double GeoCos2Table[91];
extern const double GeoCosTable[91];

// A whole-degree latitude folded into 0..90.
int GeoFoldLatitude(int degrees);
// Latitude factor at a latitude, interpolated between whole degrees.
double GeoLatitudeFactor(double latitude);

void GeoSetLatitudeFactor(CCoordSystem& cs, GeoPoint p);

double GeomDistancePointToSegment(const CCoordSystem& cs, GeoPoint p, GeoPoint a, GeoPoint b);
double GeomDistancePointToSegmentMap(const CCoordSystem& cs, GeoPoint p, GeoMapPoint a, GeoMapPoint b);
// 1 when the foot point lies nearer A, 0 when nearer B.
int GeoFootPoint(const CCoordSystem& cs, GeoPoint p, GeoPoint a, GeoPoint b, GeoPoint& out);
int GeoFootPointMap(const CCoordSystem& cs, GeoPoint p, GeoMapPoint a, GeoMapPoint b, GeoPoint& out);

struct GeoPolylineDesc {
    const void* points;   // GeoMapPoint when inMapUnits, else GeoPoint
    int inMapUnits;
    uint32_t count;
    GeoPoint p;
};

struct GeoNearestResult {
    GeoPoint point;
    double distance;
    uint32_t segment;
    uint32_t vertex;
};

int GeoNearestOnPolylineAny(const CCoordSystem& cs, const GeoPolylineDesc& desc, GeoNearestResult& out);
GeoPoint GeoNearestOnPolyline(GeoPoint& out, const CCoordSystem& cs, const GeoMapPoint* points, uint32_t count,
                              GeoPoint p, uint32_t* segment = nullptr, double* distance = nullptr);
// Sets k at P first.
GeoPoint GeoNearestOnPolylineAt(GeoPoint& out, CCoordSystem& cs, const GeoMapPoint* points, uint32_t count,
                                GeoMapPoint p, uint32_t* segment);

// Sets k per segment; -1.0 for a bad segment index or fewer than two points.
double GeoPolylineFraction(CCoordSystem& cs, const GeoMapPoint* points, uint32_t count, uint32_t segment, GeoPoint p);
// n points at equal distances along the polyline; the total length in degrees, -1.0 on bad
// input.
double GeoPolylineResample(const GeoPoint* points, uint32_t count, GeoPoint* out, uint32_t n);

// Sets k at the midpoint.
double GeoDistanceSquared(CCoordSystem& cs, GeoMapPoint a, GeoMapPoint b);
uint32_t GeoDistanceMeters(CCoordSystem& cs, GeoMapPoint a, GeoMapPoint b);
uint32_t GeoDistanceMetersDeg(GeoPoint a, GeoPoint b);
double GeoSquareScaled(uint32_t metres);
uint32_t GeoDxMeters(const CCoordSystem& cs, GeoMapPoint a, int32_t bx);
uint32_t GeoDyMeters(const CCoordSystem& cs, int32_t y1, int32_t y2);
int32_t GeoScaleLength(const CCoordSystem& cs, uint32_t metres);
