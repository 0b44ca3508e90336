// The raster tiles that cover a view: the region of the region index that suits the scale and
// the requested pixel resolution, its tiles inside the view, and, on request, tiles of further
// regions in the parts of the view it leaves uncovered. Reads the region index and the
// resolution tolerance of the raster set list; changes neither.
#pragma once

#include <cstdint>
#include <vector>

#include "MapBox.h"

class RmpTileList;

constexpr uint16_t kRmpNoRegion = 0xFFFF;

// Degrees per pixel, x then y.
struct RmpResolution {
    double x;
    double y;
};

// The axis ratio of region to requested resolution that lies farthest from 1, as a factor;
// 0 when a ratio is not a number.
double RmpResolutionRatio(const RmpResolution& region, const RmpResolution& requested);
// The best region for box, or kRmpNoRegion.
uint16_t RmpSelectRegion(const MapBox& box, const RmpResolution& requested, double scale,
                         const std::vector<uint16_t>& excluded);
// Fills out (replacing what it held) with the tiles of the chosen region inside view, with the
// tiles that fill its gaps first when fill is set. When no region suits the view, or filling
// found tiles but the chosen region none, out stays as it was. 1.
int RmpSelectImagesInRegion(const MapBox& view, const RmpResolution& requested, double scale, RmpTileList* out,
                            int fill);
