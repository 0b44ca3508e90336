// Turning raster images onto the canvas: the angle tables, rotated points and boxes, the rotated
// copy of an off-screen image, and the per-pixel resampling of the tilted view from cached
// 256 x 256 tiles. Per pixel everything is 13-bit fixed point, nearest neighbour; the key
// colour 0xFFFF is never written.
#pragma once

#include "MapImage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MapCanvas;
class PerspectiveProjection;

struct RasterRect {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const RasterRect&) const = default;
};

// Entry of the 256-step angle tables for a rotation of whole degrees: -90 gives 192.
uint8_t RasterAngleIndex(int32_t angleDegrees);
float RasterAngleSine(uint8_t index);
float RasterAngleCosine(uint8_t index);

// x' = c x - s y, y' = c y + s x with the table values.
void RotatePoint(float& x, float& y, int32_t angleDegrees);
// Bounding box of the rectangle turned about its own half-size offset.
RasterRect RotatedBounds(const RasterRect& rect, int32_t angleDegrees);
// Copies image onto the whole canvas, its centre on the canvas centre, turned by the angle.
void DrawRotatedImage(MapCanvas& canvas, const MapImage& image, int32_t angleDegrees);

// One raster image of a tilted frame: where it lies in the off-screen image and which part of
// its tile it shows.
struct TilePlacement {
    int32_t dx0 = 0, dy0 = 0, dx1 = 0, dy1 = 0;
    int32_t dw = 0, dh = 0;
    int32_t sx0 = 0, sy0 = 0, sw = 0, sh = 0;
    const MapImage* tile = nullptr;  // a 256 x 256 cache page
};

// The per-pixel part of the tilted frame: every canvas pixel traced back through the projection
// and the rotation to a placement's tile.
class TiltedResampler {
public:
    static constexpr int32_t kTileSide = 256;

    struct Frame {
        uint16_t* pixels = nullptr;  // canvas pixels, width x height, row after row
        int32_t width = 0;
        int32_t height = 0;
        RasterRect ground;      // the projection's ground bounds
        int32_t offWidth = 0;   // size of the off-screen image the flat view would draw
        int32_t offHeight = 0;
        int32_t angleDegrees = 0;
    };

    // Placements that are not 256 x 256 tiles are left out.
    void Add(const TilePlacement& placement);
    void Resample(const Frame& frame, const PerspectiveProjection& projection);
    size_t Count() const { return placements_.size(); }

private:
    bool Find(int32_t u, int32_t v);

    std::vector<TilePlacement> placements_;
    TilePlacement current_;
    bool currentValid_ = false;
};
