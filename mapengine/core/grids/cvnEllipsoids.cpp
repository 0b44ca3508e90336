#include "cvnEllipsoids.h"

const EllipsoidRecord* EllipsoidGetRecord(int32_t index)
{
    if (index < 0 || index >= kEllipsoidCount) {
        return nullptr;
    }
    return &kEllipsoidTable[index];
}
