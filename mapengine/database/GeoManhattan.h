// The cheap distance of the nearest-position search: |dx| weighted by the cosine of the mean
// latitude plus |dy| weighted by the multiplier, from "routing.cfg"'s cosine table.
#pragma once

#include "GeoTypes.h"

#include <cstdint>

struct CManhattanTable {
    const uint16_t* entries = nullptr;   // cos(latitude) per row
    uint32_t count = 0;
    int mode = 0;                        // cost in milliseconds: (v x 4) / 15, else (v x 2) / 3
    uint32_t yFactor = 0;                // the multiplier
    int32_t referenceIndex = 0;          // row of y = 0
    int32_t step = 1;                    // y units per row

    // The table of the current routing configuration; empty when there is none.
    static CManhattanTable FromRoutingConfig();
};

// 0xFFFFFFFF when the table is empty. Inline: the searches measure once or twice per move.
inline uint32_t GeoManhattanDistance(const CManhattanTable& table, GeoMapPoint p, GeoMapPoint q)
{
    if (table.entries == nullptr || table.count == 0 || table.step == 0) {
        return 0xFFFFFFFFu;
    }
    // The differences modulo 2^32, as the 64-bit differences truncated.
    const uint32_t dx = q.x >= p.x ? uint32_t(q.x) - uint32_t(p.x) : uint32_t(p.x) - uint32_t(q.x);
    const uint32_t dy = q.y >= p.y ? uint32_t(q.y) - uint32_t(p.y) : uint32_t(p.y) - uint32_t(q.y);
    // The mean of two 32-bit values fits 32 bits; a positive step divides it without overflow.
    const auto m = static_cast<int32_t>((int64_t(p.y) + q.y) / 2);
    const int64_t row = table.step > 0 ? int64_t(m / table.step) : int64_t(m) / table.step;
    int64_t e = table.referenceIndex - row;
    if (e < 0) {
        e = 0;
    }
    if (e >= int64_t(table.count)) {
        e = table.count - 1;
    }
    // Unsigned 32-bit throughout, as the stored distances are compared.
    const uint32_t v = table.entries[e] * dx + table.yFactor * dy;
    return table.mode ? (v * 4u) / 15u : (v * 2u) / 3u;
}
