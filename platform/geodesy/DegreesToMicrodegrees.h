// Degrees to the integer micro-degrees of positions held as whole numbers.
#pragma once

#include <cstdint>

// angle × 1000000 rounded half away from zero (0 stays 0). The caller keeps the angle
// within ±2147 degrees, the range of the result.
inline int32_t DegreesToMicrodegrees(double degrees)
{
    const double scaled = degrees * 1000000.0;
    return static_cast<int32_t>(degrees > 0.0 ? scaled + 0.5 : scaled - 0.5);
}
