#include "FixedPoint.h"

#include <cmath>

FixedPoint& FixedPoint::FromDouble(FixedPoint& out, double value, double scale, uint32_t mask, uint8_t bits)
{
    out.mask = mask;
    out.bits = bits;
    if (value == 0.0 || value != value) {
        out.sign = 0;
        out.integerPart = 0;
        out.fraction = 0;
        return out;
    }
    out.sign = value < 0.0 ? -1 : 1;
    const double magnitude = std::fabs(value);
    if (!(magnitude < 4294967296.0)) {
        out.integerPart = UINT32_MAX;
        out.fraction = 0;
        return out;
    }
    out.integerPart = static_cast<uint32_t>(magnitude);
    out.fraction = static_cast<uint32_t>((magnitude - out.integerPart) * scale);
    return out;
}
