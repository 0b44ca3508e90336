#include "FixedPointMath.h"

#include <bit>
#include <cmath>

namespace {

constexpr uint32_t kLimit = 0x7FFFFFFF;

// kLimit / 0 counts as kLimit.
uint32_t LimitOver(uint32_t divisor)
{
    return divisor == 0 ? kLimit : kLimit / divisor;
}

} // namespace

int LeadingZeroBits(double v)
{
    const double magnitude = std::fabs(v);
    if (!(magnitude < 4294967296.0))
        return 0;
    return std::countl_zero(static_cast<uint32_t>(magnitude));
}

int FixedMulOverflows(const FixedPoint& value, uint32_t n)
{
    const uint32_t i = value.integerPart;
    const uint32_t f = value.fraction;
    const unsigned s = value.bits;
    if (!(n < LimitOver(f)))
        return 1;
    if (!(n < LimitOver(i)))
        return 1;
    const uint32_t in = i * n;
    const uint32_t fn = f * n;
    const uint32_t h = fn >> s;
    if (!(h < kLimit - in))
        return 1;
    const uint32_t l = (in + h) << s;
    if ((l >> s) != in + h)
        return 1;
    // Unsigned like the rest: the per-point products are unsigned magnitudes too.
    if (!((fn & value.mask) < kLimit - l))
        return 1;
    return 0;
}
