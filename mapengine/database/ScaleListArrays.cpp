#include "ScaleListArrays.h"

#include <algorithm>

void CScaleArray::Init(double* values, uint32_t count)
{
    if (values != nullptr) {
        std::fill(values, values + count, kInitialScale);
    }
}

void CAngleArray::Init(AngleRecord* items, uint32_t count)
{
    if (items != nullptr) {
        std::fill(items, items + count, AngleRecord{0, 0});
    }
}
