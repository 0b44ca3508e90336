// Grid coordinate of a map coordinate: (value - origin) / step, rounded half away from
// zero. Results beyond the 32-bit range saturate (NaN gives 0). The step must not be 0.
#pragma once

#include <cstdint>

int32_t EngScaleToInt(double origin, double step, double value);
