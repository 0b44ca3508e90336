#include "DbEngMemory.h"

#include "EngMemory.h"

#include <cmath>
#include <limits>

void* DbPoolAlloc(size_t size)
{
    return EngPoolAlloc(size, 0);
}

void DbPoolFreeIfSet(void* block)
{
    if (block != nullptr) {
        EngPoolFree(block);
    }
}

void* DbAlloc(size_t size)
{
    return EngAlloc(size);
}

void EngFreeIfSet(void* block)
{
    if (block != nullptr) {
        EngFree(block);
    }
}

namespace {

// Truncation toward zero that stays defined for values beyond 32 bits (and NaN: 0).
int32_t Truncate(double value)
{
    if (!(value == value)) {
        return 0;
    }
    constexpr double kMax = static_cast<double>(std::numeric_limits<int32_t>::max());
    if (value >= kMax) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -kMax) {
        return -std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

}  // namespace

CSignedSplit::CSignedSplit(double value, double scale, int32_t tag, uint8_t flag)
    : sign(value < 0 ? -1 : value == 0 ? 0 : 1), whole(0), fraction(0), tag(tag), flag(flag)
{
    if (sign == 0) {
        return;
    }
    const double magnitude = std::fabs(value);
    const double whole64 = std::trunc(magnitude);
    whole = Truncate(whole64);
    fraction = Truncate((magnitude - whole64) * scale);
}
