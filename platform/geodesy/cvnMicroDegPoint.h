// A position held as whole micro-degrees (units of 0.000001 degree), longitude first.
#pragma once

#include <cstdint>

struct cvnMicroDegPoint {
    int32_t x;  // longitude
    int32_t y;  // latitude
};

// Degrees per micro-degree.
constexpr double kCvnDegreesPerMicroDegree = 1e-06;
