// Distance and bearing between positions (the inverse problem) and the position reached
// along a bearing (the direct problem), on a sphere of radius 6366707.02 m: the sphere on
// which one arc-minute of a great circle is one nautical mile (1852 m).
// Free functions without state; callable from any thread.
#pragma once

#include <cstdint>

#include "cvnMicroDegPoint.h"

// Metres between two positions (degrees). Pairs closer than 0.2 degree in both latitude and
// longitude use a flat form (111120 m per degree, longitude scaled by the cosine of the
// mean latitude); all others the spherical law of cosines.
// bearing1 (may be null): initial course from point 1 to point 2, [0, 360).
// bearing2 (may be null): 360 minus the course on arrival at point 2.
// On the flat form without flag the bearings are the flat course and 360 minus it (so
// bearing2 lies in (0, 360]); with a non-zero flag they are the spherical ones.
// The bearings are left untouched when they are undefined (coincident or antipodal points
// on the spherical form).
double cvnGeoInverse(double latitude1, double longitude1, double latitude2, double longitude2,
                     double* bearing1, double* bearing2, int flag);

// The position reached from the start (degrees) over distance metres along bearing degrees;
// the longitude is brought back into [-180, 180]. Returns the destination longitude.
double cvnGeoDirect(double latitude, double longitude, double distance, double bearing,
                    double* outLatitude, double* outLongitude);

// cvnGeoInverse on micro-degree points.
double cvnGeoInverseMicroDeg(const cvnMicroDegPoint& point1, const cvnMicroDegPoint& point2,
                             double* bearing1, double* bearing2, int flag);

// cvnGeoDirect on micro-degree points; the destination is rounded to whole micro-degrees.
// Returns out.
cvnMicroDegPoint& cvnGeoDirectMicroDeg(cvnMicroDegPoint& out, const cvnMicroDegPoint& start,
                                       double distance, double bearing);
