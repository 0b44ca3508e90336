// Integer geometry of the feature painters: segment clipping, the guard-band clip before every
// canvas call, the outline of a widened segment and the sideways offset of a polyline.
// Pixels (or flat view units), y downwards; intermediates in 64 bits, no floating point.
#pragma once

#include <cstdint>

struct StrokePoint {
    int32_t x, y;
    bool operator==(const StrokePoint&) const = default;
};

// Cohen-Sutherland clip to a rectangle that includes its bounds. Returns 1 and writes the clipped
// ends when part of the segment lies in it; 0, leaving the outputs untouched, otherwise.
int32_t ClipSegmentToRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t left,
                          int32_t right, int32_t top, int32_t bottom, int32_t* outX1,
                          int32_t* outY1, int32_t* outX2, int32_t* outY2);
// The same clip; segment and out are x1, y1, x2, y2, rectangle is left, right, top, bottom.
int32_t ClipSegmentToRectWide(const int32_t* segment, int32_t* out, const int32_t* rectangle);

// Keeps a segment within the canvas widened by the guard band: 0 when it is to be skipped, else 1
// with the (clipped) segment in the four values.
constexpr int32_t kGuardBand = 2000;
int32_t ClipSegmentToCanvas(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, int32_t left,
                            int32_t right, int32_t top, int32_t bottom);

// Room for the outline of BuildSegmentOutline.
constexpr int32_t kOutlinePoints = 13;
// The closed outline of the segment widened by halfWidth on each side: 5 points with square
// ends, 13 with round ends, the last repeating the first. Returns 0 and writes nothing for a
// segment of length 0 or one too long to measure in 64 bits (beyond 2^23 pixels).
int32_t BuildSegmentOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t halfWidth,
                            StrokePoint* points, int32_t* count, bool round);

// The segment a-b moved sideways by about distance / 2 (to the left of a-b when side is set,
// seen with y downwards).
void OffsetSegment(const StrokePoint& a, const StrokePoint& b, StrokePoint* out, int32_t distance,
                   bool side);
// Offsets every non-degenerate segment of the polyline; out holds 2 x count points. Returns the
// number of points written.
int32_t OffsetPolyline(const StrokePoint* points, StrokePoint* out, int32_t count,
                       int32_t distance, bool side);
