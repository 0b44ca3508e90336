// A rectangle in micro-degrees: the visible area that a route line is clipped to, or the area
// that encloses a path. A plain value with no class table, so it can sit inside other records.
// Byte form (16 bytes): north, south, west, east.
#pragma once

#include <cstdint>

#include "cvnSerialFields.h"

class cvnBoundingRectangle_t {
public:
    static constexpr uint32_t kByteFormSize = 16;

    int Serialize(cvnCSerialBuffer& buffer) const { return cvnWriteFields(buffer, north, south, west, east); }
    // -1 when the bytes end early; the fields not reached keep their values.
    int DeSerialize(cvnCSerialBuffer& buffer) { return cvnReadFields(buffer, north, south, west, east); }

    int32_t north = 0;  // latitudes
    int32_t south = 0;
    int32_t west = 0;  // longitudes
    int32_t east = 0;
};
