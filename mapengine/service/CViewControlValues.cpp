#include "CViewControlValues.h"

namespace {
MapDrawParams s_drawParams;
}

void SetMapDrawParams(double a, double b, double c, double d, int32_t e, int32_t f, uint32_t options)
{
    s_drawParams.values[0] = a;
    s_drawParams.values[1] = b;
    s_drawParams.values[2] = c;
    s_drawParams.values[3] = d;
    s_drawParams.integers[0] = e;
    s_drawParams.integers[1] = f;
    for (int i = 0; i < 3; ++i)
        s_drawParams.options[i] = static_cast<uint8_t>(options >> (8 * i));
}

const MapDrawParams& GetMapDrawParams() { return s_drawParams; }
