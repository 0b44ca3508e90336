// The renderer's 16-bit image record, shared by the canvas, the symbol bitmaps, the raster layer
// and the JPEG decoder.
#pragma once

#include <cstdint>

struct MapImage {
    // Flag bits of the image.
    static constexpr uint8_t kFlagColourKey = 0x10;  // pixels equal to the key colour are skipped

    uint8_t flags = 0;
    uint8_t bitsPerPixel = 16;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t unused = 0;
    uint32_t keyColour = 0;  // only the low 16 bits are compared
    // Row-major, width pixels per row. 16-bit images hold RGB565; the glyph masks of the blend
    // canvas hold one coverage byte per pixel behind the same pointer.
    uint16_t* pixels = nullptr;
};
