// The six grid projections between a datum's ellipsoid and the easting and northing of
// a grid zone, relative to the zone's false origin.
#pragma once

#include "cvnGridTable.h"

#include <cstdint>

inline constexpr int kGridReverse = 0;
inline constexpr int kGridForward = 1;

// a and the eccentricities derived from the datum's f.
struct GridEllipsoid {
    double a;
    double e2;   // e squared
    double e;
    double ep2;  // second eccentricity squared
};

GridEllipsoid GridMakeEllipsoid(double a, double f);

// Forward: easting, northing, height. Reverse: longitude, latitude (degrees), height.
struct GridProjected {
    double first;
    double second;
    double height;
};

// Radians in, radians out for the helpers and the single projections.
double GridMeridianArc(double phi, const GridEllipsoid& ellipsoid);
double GridIsometricT(double phi, double e);
double GridParallelRadiusM(double phi, double e2);
double GridConformalLatitude(double phi, double e);
double GridConformalToGeodetic(double chi, double e2);
double GridWrapAngle(double angle);

// Each projection: forward takes (longitude, latitude) in radians and gives (x, y);
// reverse takes (x, y) and gives (longitude, latitude) in radians. 1 on success, 0 on
// failure, when nothing is written to `out`.
struct GridXY {
    double first;
    double second;
};

int GridTransverseMercator(int direction, double first, double second,
                           const GridEllipsoid& ellipsoid, double k0, double lat0, double lon0,
                           GridXY& out);

int GridLambertConic(int direction, double first, double second, const GridEllipsoid& ellipsoid,
                     double lat0, double lon0, double k0, double parallel1, double parallel2,
                     int variant, GridXY& out);

struct GridObliqueParameters {
    double lat0;       // latitude of the centre
    double lon0;       // longitude of the centre
    double k0;
    double azimuth;
    double lat1, lon1, lat2, lon2;  // the two points of the two-point form
    int variant;       // 0 the azimuth form, any other the two-point form
};

int GridObliqueMercator(int direction, double first, double second,
                        const GridEllipsoid& ellipsoid, const GridObliqueParameters& parameters,
                        GridXY& out);

int GridPolyconic(int direction, double first, double second, const GridEllipsoid& ellipsoid,
                  double lat0, double lon0, double k0, GridXY& out);

int GridStereographic(int direction, double first, double second, const GridEllipsoid& ellipsoid,
                      double trueOriginLat, double lon0, double k0, GridXY& out);

int GridSwissOblique(int direction, double first, double second, GridXY& out);

// Latitude of the true origin for a stereographic variant (radians).
double GridStereographicOrigin(int variant, double lat0);

// Dispatches by the zone's kind with the ellipsoid of the definition's datum; angles in
// degrees. For UTM, MGRS and USGN the central meridian comes from the 0-based zone index.
int GridProject(int direction, double first, double second, double height, int32_t zoneIndex,
                const GridDefinitionRecord& definition, const GridZoneRecord& zone,
                GridProjected& out);
