// Net elevation change along the straight line between two positions, sampled from the
// map set's elevation data.
#pragma once

#include <cstdint>

class IElevationSource;

// Returned when the samples cannot be allocated or the source has no elevation data.
constexpr int32_t kCvnElevationChangeFailed = -100000;

// Elevation at the end minus elevation at the start (the source's units) along the straight
// line in degrees (longitude not scaled by latitude), sampled every 50 m of latitude, with
// 2 to 101 samples. Positions in micro-degrees. descent / ascent (each may be null) receive
// the sums of the falling (<= 0) and the other steps between neighbouring samples; they are
// left untouched on failure.
int32_t cvnElevationChange(IElevationSource* source, int32_t longitude1, int32_t latitude1,
                           int32_t longitude2, int32_t latitude2, int32_t* descent,
                           int32_t* ascent);
