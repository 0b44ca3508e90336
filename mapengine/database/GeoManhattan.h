// The cheap distance of the nearest-position search: |dx| weighted by the cosine of the mean
// latitude plus |dy|, in whole map units, from the routing configuration's cosine table.
#pragma once

#include "GeoTypes.h"

#include <cstdint>

struct CManhattanTable {
    const uint16_t* entries = nullptr;   // cos(latitude) per row
    uint32_t count = 0;
    int mode = 0;                        // set: (v x 4) / 15, else (v x 2) / 3
    uint32_t yFactor = 0;
    int32_t referenceIndex = 0;          // row of y = 0
    int32_t step = 1;                    // y units per row

    // The table of the current routing configuration; empty when there is none.
    static CManhattanTable FromRoutingConfig();
};

// 0xFFFFFFFF when the table is empty.
uint32_t GeoManhattanDistance(const CManhattanTable& table, GeoMapPoint p, GeoMapPoint q);
