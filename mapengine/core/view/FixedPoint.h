// A double split into sign, integer part and a fraction of a fixed number of bits.
#pragma once

#include <cstdint>

struct FixedPoint {
    int8_t sign;           // -1, 0 (the value was exactly 0) or +1
    uint32_t integerPart;  // trunc(|value|)
    uint32_t fraction;     // trunc((|value| - integerPart) * 2^bits)
    uint32_t mask;         // 2^bits - 1
    uint8_t bits;

    // scale is 2^bits as a double. Magnitudes beyond 32 bits saturate the integer part.
    static FixedPoint& FromDouble(FixedPoint& out, double value, double scale, uint32_t mask, uint8_t bits);
};
