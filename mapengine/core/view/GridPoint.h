// A point in the map database's integer grid: map = grid * step + origin per axis.
#pragma once

#include <cstdint>

struct GridPoint {
    int32_t x;
    int32_t y;
};
