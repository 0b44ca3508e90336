// A rectangle of 32-bit integers: screen pixels, or grid units for grid rectangles.
#pragma once

#include <cstdint>

struct IntRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
