// The integer-only step from grid coordinates to screen pixels that a projection's fast path
// evaluates per point: the centre's grid point and pixel, four coefficient magnitudes with
// their signs and one shift. Plain value; CProjection fills it from its fitted terms.
#pragma once

#include <cstdint>

#include "ScreenPoint.h"

// One signed fixed-point term: (coef * |delta|) >> shift with the product of the signs.
// Everything is unsigned 32-bit and wraps, so grid points outside the fitted extent give
// wrong pixels but never undefined arithmetic. A shift of 32 or more leaves nothing of the
// product, so the term is 0 (the shift itself would be undefined).
inline uint32_t FixedGridTerm(uint32_t coef, uint32_t coefNegMask, uint32_t delta, unsigned shift)
{
    const uint32_t deltaNegMask = static_cast<uint32_t>(static_cast<int32_t>(delta) >> 31);
    const uint32_t magnitude = (delta ^ deltaNegMask) - deltaNegMask;
    const uint32_t term = shift < 32u ? (coef * magnitude) >> shift : 0u;
    const uint32_t negMask = coefNegMask ^ deltaNegMask;
    return (term ^ negMask) - negMask;
}

// All ones for a negative sign word, else 0.
inline uint32_t FixedGridSignMask(int sign)
{
    return sign < 0 ? UINT32_MAX : 0u;
}

struct FixedGridStep {
    uint32_t centreX = 0;   // pixel of the centre grid point
    uint32_t centreY = 0;
    uint32_t gridX0 = 0;    // the centre grid point
    uint32_t gridY0 = 0;
    // Magnitudes: x from dx, y from dy, x from dy, y from dx; and their sign masks.
    uint32_t xdx = 0, ydy = 0, xdy = 0, ydx = 0;
    uint32_t xdxNeg = 0, ydyNeg = 0, xdyNeg = 0, ydxNeg = 0;
    unsigned shift = 0;
    int32_t divisor = 1;    // grid units per divided unit; 1 means none
    bool rotated = false;

    ScreenPoint Evaluate(int32_t gx, int32_t gy) const
    {
        if (divisor != 1) {
            gx /= divisor;
            gy /= divisor;
        }
        const uint32_t dx = static_cast<uint32_t>(gx) - gridX0;
        const uint32_t dy = static_cast<uint32_t>(gy) - gridY0;
        uint32_t x = centreX + FixedGridTerm(xdx, xdxNeg, dx, shift);
        uint32_t y = centreY + FixedGridTerm(ydy, ydyNeg, dy, shift);
        if (rotated) {
            x += FixedGridTerm(xdy, xdyNeg, dy, shift);
            y += FixedGridTerm(ydx, ydxNeg, dx, shift);
        }
        return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    }
};
