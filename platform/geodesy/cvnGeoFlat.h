// Fast flat-earth forms on micro-degree points for the per-fix work of map matching and
// guidance: integer arithmetic over fixed tables of whole degrees, 111120 m per degree.
// Free functions without state; callable from any thread.
#pragma once

#include <cstdint>

#include "cvnMicroDegPoint.h"

// Metres between a and b; longitude scaled by the cosine of the mean latitude.
double cvnGeoDistanceFlat(const cvnMicroDegPoint& a, const cvnMicroDegPoint& b);

// Whole metres between a and b in integer arithmetic; the longitude is scaled by the table
// cosine of a's whole degrees of latitude.
int32_t cvnGeoDistanceFlatInt(const cvnMicroDegPoint& a, const cvnMicroDegPoint& b);

// The point reached from start over distance metres (meant for 0..3641) along bearing
// whole degrees (-359..361 index the tables; larger ones are taken modulo 360).
void cvnGeoOffsetFlat(const cvnMicroDegPoint& start, int16_t bearing, int16_t distance,
                      cvnMicroDegPoint& out);

// Mode of cvnGeoBearingTable that scales the longitude difference by the cosine of the
// mean latitude; any other mode compares the raw differences.
constexpr int kCvnBearingScaleByLatitude = 1;

// Bearing from a to b in whole degrees 0..359 from a table of tangent thresholds.
int16_t cvnGeoBearingTable(const cvnMicroDegPoint& a, const cvnMicroDegPoint& b, int mode);

// |a - b| of two headings in whole degrees, folded into 0..180.
int16_t cvnAngleDiff(int16_t a, int16_t b);
