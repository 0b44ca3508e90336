// JPEG tiles to RGB565. Tiles come from map files, so every block is outside input: the decode
// is bounded by the block, never loops on a truncated one and never ends the program.
#pragma once

#include "MapImage.h"

#include <cstddef>
#include <cstdint>

// Longest block accepted; raster tiles are a few tens of KB.
inline constexpr int32_t kJpegMaxBlockBytes = 4 * 1024 * 1024;
// Largest output accepted, in pixels, so a forged header cannot ask for gigabytes.
inline constexpr uint32_t kJpegMaxPixels = 16u * 1024u * 1024u;

// Reads the header only: the output size of the image, for sizing a buffer before decoding.
// False for a block that is empty, too long, not a JPEG or too large an image.
bool ReadJpegImageSize(const uint8_t* block, int32_t length, uint16_t& width, uint16_t& height);

// Decodes block into image (16 bits per pixel, width, height, pixels; flags and key colour stay).
// With a null pixel pointer the decoder allocates width x height pixels (new[]; the caller
// deletes[] them). Otherwise it writes into image.pixels, which must hold capacityPixels; an
// image larger than that is refused. Returns false for an empty, too long, truncated or corrupt
// block; the pixels are then not to be used, and a buffer the decoder allocated is freed again
// (pixel pointer null).
bool DecodeJpegImage(const uint8_t* block, int32_t length, MapImage& image,
                     size_t capacityPixels = 0);

// One decoded R, G, B triple as RGB565. Green is limited to 251 so that white is 0xFFDF and
// never the colour key 0xFFFF.
inline uint16_t PackRgb565(uint8_t r, uint8_t g, uint8_t b)
{
    const uint32_t green = g > 251 ? 251u : g;
    return static_cast<uint16_t>(((r & 0xF8u) << 8) | ((green >> 2) << 5) | (b >> 3));
}
