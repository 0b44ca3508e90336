// The description of one raster image as the region index gives it out.
#pragma once

#include "CRefStrStd.h"
#include "MapBox.h"

#include <cstdint>

struct RmpImageInfo {
    MapBox box;   // degrees
    double tileWidth;
    double tileHeight;
    int32_t pixelsX;
    int32_t pixelsY;
    int32_t headerValue;
    int32_t imageNumber;
    int32_t regionIndex;   // -1 when the image has no region entry
    CRefStrStd name;
};
