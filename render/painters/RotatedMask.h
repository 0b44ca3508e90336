// Rotation of an 8-bit coverage mask by three shears, each sheared byte split between two
// neighbours in 1/32 steps so that the rotated text stays antialiased. A quarter or half turn
// first brings the angle that is left into the range the shears handle.
#pragma once

#include <cstdint>

class BlendCanvas;
struct MapImage;

struct MaskSize {
    uint16_t width, height;
};

// The rotation maps the mask's x axis onto (a, -b) on the screen: counter-clockwise by
// atan2(b, a) as seen. Scratch bytes the rotation by the direction (a, b) needs; writes the rotated mask's size. The
// mask's pixel pointer holds width x height coverage bytes. A direction (0, 0) is taken as (1, 0).
// A rotated side beyond 65535 answers 0 with the size 0 x 0: such a mask is not drawn.
uint32_t RotatedMaskSize(const BlendCanvas& canvas, const MapImage& source, MaskSize* out,
                         int32_t a, int32_t b);
// Writes the rotated coverage into the zeroed destination of the size above, with a zeroed
// scratch buffer of the size above. The source stays as it is.
void RotateCoverageMask(const BlendCanvas& canvas, const MapImage& source, MapImage& destination,
                        int32_t a, int32_t b, uint8_t* scratch);
