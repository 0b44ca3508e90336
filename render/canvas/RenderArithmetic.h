// Small arithmetic and drawing routines that several parts of the renderer share: rounded integer
// square roots (nearest and rounded down), the width of a bitmap-font text, the dithering generator, the keyed scaled copy
// of a part of an image, and the ordering of point pairs.
#pragma once

#include <cstdint>

struct BitmapFont;
struct MapImage;
class MapCanvas;

// The square root rounded to the nearest integer (up exactly when value > r^2 + r). The rounding
// test runs in 64 bits, so it is exact over the whole range.
int32_t IntSqrt32(uint32_t value);
// The same for the 64-bit value high:low; above (2^32 - 1)^2 + 2^32 - 1 it saturates.
uint32_t IntSqrt64(uint32_t low, uint32_t high);
// The square root rounded down, exact over the whole 64-bit range.
uint32_t IntSqrtFloor64(uint64_t value);

// Width in pixels of a zero-terminated text in a bitmap strip font; characters in no range add 0.
int32_t BitmapTextWidth(const char16_t* text, const BitmapFont* font);

// The dithering generator: one process-wide state, used by the drawing thread alone.
uint32_t SeedRandom(uint32_t seed);
// 0..65535.
uint32_t NextRandom();

// Integer rectangle (x0, y0) - (x1, y1), x1 and y1 excluded.
struct PixelRect {
    int32_t x0, y0, x1, y1;
};

// Scales the source rectangle of the image into the destination rectangle of the canvas's
// pixels, nearest neighbour, skipping pixels equal to the image's key colour. Both rectangles are
// clipped together, to the image and to the whole canvas (not to its clip rectangle). Returns 1.
int32_t DrawImageScaled(const MapImage& image, const PixelRect& source, MapCanvas& canvas,
                        const PixelRect& destination);

struct IntPair {
    int32_t first, second;
};
// True when b is smaller than a (first, then second).
bool PairLess(const IntPair& a, const IntPair& b);
