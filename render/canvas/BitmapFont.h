// A bitmap strip font: a chain of ranges of character codes whose glyphs lie side by side in one
// strip bitmap, one strip row after the other. Pixels are packed from the most significant bits.
#pragma once

#include <cstdint>

struct MapImage;

struct BitmapFont {
    // Pixel formats in bits 2-0 of format.
    static constexpr uint8_t kOneBit = 1;
    static constexpr uint8_t kTwoBits = 2;
    static constexpr uint8_t kFourBits = 4;
    static constexpr uint8_t kFourBitsToo = 5;

    uint8_t format = 0;
    uint8_t unused0[2] = {};
    uint8_t height = 0;  // the first range's height counts for the whole font
    uint8_t unused1[4] = {};
    uint16_t rowBytes = 0;
    uint16_t firstChar = 0;
    uint16_t lastChar = 0;  // inclusive
    uint16_t unused2 = 0;
    // lastChar - firstChar + 2 entries: code c occupies strip columns offsets[c - firstChar] up to
    // offsets[c - firstChar + 1] - 1.
    const uint16_t* offsets = nullptr;
    const BitmapFont* next = nullptr;
    const uint8_t* bitmap = nullptr;

    // The first range, following next, that holds the code, or none.
    const BitmapFont* RangeOf(char16_t code) const
    {
        for (const BitmapFont* r = this; r != nullptr; r = r->next)
            if (r->firstChar <= code && code <= r->lastChar)
                return r;
        return nullptr;
    }
};

// Writes the text's glyph pixels into an 8-bit coverage mask with its top-left corner at (x, y),
// which may lie outside: a set one-bit pixel and a two-bit 1 write ink, a two-bit 2 or 3 writes
// second, a four-bit v writes v x 17. The first range's format and height count for the font.
void RenderTextIntoMask(MapImage& mask, const char16_t* text, const BitmapFont* font, int64_t x,
                        int64_t y, uint8_t ink, uint8_t second);
