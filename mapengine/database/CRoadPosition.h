// A point on the road network as routing takes it: where it lies on a chain of the approximated
// map, how far along the chain and its entry, and how it may be left. Plain data.
#pragma once

#include <cstdint>

struct CRoadPosition {
    int32_t x = 0;                  // map units
    int32_t y = 0;
    uint32_t chainCell = 0;         // chain record address
    uint32_t chainRecord = 0;
    uint16_t entryIndex = 0;        // entry of the chain
    uint16_t node = 0;              // shape point before the position
    uint32_t reserved1 = 0;
    double chainFraction = 0.0;     // 0.0 at the chain's first end, 1.0 at its last
    double entryFraction = 0.0;
    uint32_t turnMask = 0;
    uint32_t atJunction = 0;
    uint32_t side = 0;
    uint32_t reserved2 = 0;
};
