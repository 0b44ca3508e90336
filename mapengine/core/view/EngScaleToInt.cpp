#include "EngScaleToInt.h"

int32_t EngScaleToInt(double origin, double step, double value)
{
    const double v = (value - origin) / step;
    const double r = v < 0.0 ? v - 0.5 : v + 0.5;
    // A far point would otherwise be an undefined conversion.
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    if (r != r)
        return 0;
    return static_cast<int32_t>(r);
}
