// The fixed tables under the flat-earth forms; private to the geodesy and its tests.
#pragma once

#include <cstdint>

// 65536 × sine and cosine of whole degrees 0..361. Entry 361 is 0 in both; a few entries
// keep the device's values (sine 90 = 65535, sine 359 = -978, cosine 89 = 1102,
// cosine 90 = -41), so no division by the cosine ever divides by zero.
constexpr int kCvnTrigTableSize = 362;
const int32_t* cvnGeoSineTable();
const int32_t* cvnGeoCosineTable();

// Tangent thresholds: entry 0 is 0, entry i = round(1024 × tan((i - 0.5)°)) for i = 1..90.
constexpr int kCvnTangentTableSize = 91;
const int32_t* cvnGeoTangentTable();
