// Bitmap-font text on the solid canvas: one-, two- and four-bit glyph strips.
#include "BitmapFont.h"
#include "GlyphRows.h"
#include "SolidCanvas.h"

#include <algorithm>

namespace {

// Per channel floor((colour x v + pixel x (16 - v)) / 16), v in 1..15.
uint16_t BlendSixteenths(uint32_t colour, uint16_t pixel, uint32_t v)
{
    const uint32_t u = 16 - v;
    const uint32_t r = (((colour >> 11) & 0x1F) * v + ((pixel >> 11) & 0x1F) * u) >> 4;
    const uint32_t g = (((colour >> 5) & 0x3F) * v + ((pixel >> 5) & 0x3F) * u) >> 4;
    const uint32_t b = ((colour & 0x1F) * v + (pixel & 0x1F) * u) >> 4;
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

}  // namespace

void SolidCanvas::DrawBitmapText(const char16_t* text, const BitmapFont* font, int32_t x,
                                 int32_t y, uint32_t colour, uint32_t outlineColour)
{
    if (text == nullptr || font == nullptr)
        return;
    const uint8_t kind = font->format & 7;
    const int32_t bits = kind == BitmapFont::kOneBit    ? 1
                         : kind == BitmapFont::kTwoBits ? 2
                         : (kind == BitmapFont::kFourBits || kind == BitmapFont::kFourBitsToo) ? 4
                                                                                               : 0;
    if (bits == 0)
        return;
    int64_t height = font->height;
    int64_t skip = 0;
    int64_t top = y;
    if (top < clipTop_) {
        skip = clipTop_ - top;
        height -= skip;
        if (height < 0)
            return;
        top = clipTop_;
    }
    const int64_t rows = std::min<int64_t>(height, clipBottom_ - top);
    if (rows <= 0)
        return;
    const uint16_t ink = static_cast<uint16_t>(colour);
    const uint16_t outline = static_cast<uint16_t>(outlineColour);

    int64_t pen = x;
    for (; *text != 0 && pen < clipRight_; ++text) {
        const BitmapFont* range = font->RangeOf(*text);
        if (range == nullptr)
            continue;  // the pen stays
        const int32_t index = *text - range->firstChar;
        int64_t column = range->offsets[index];
        const int64_t glyphWidth = static_cast<int64_t>(range->offsets[index + 1]) - column;
        int64_t start = pen;
        if (pen < clipLeft_) {
            if (glyphWidth - (clipLeft_ - pen) <= 0) {
                pen += glyphWidth;
                continue;
            }
            column += clipLeft_ - pen;
            start = clipLeft_;
        }
        pen += glyphWidth;
        // Never read beyond the strip's row, whatever the offsets say.
        const int64_t stripPixels = static_cast<int64_t>(range->rowBytes) * 8 / bits;
        const int64_t count =
            std::min(std::min<int64_t>(pen, clipRight_) - start, stripPixels - column);
        if (count <= 0 || range->bitmap == nullptr)
            continue;
        UnpackGlyphRows(range->bitmap + skip * range->rowBytes, range->rowBytes, rows, column, count, bits,
                        PixelAt(static_cast<int32_t>(start), static_cast<int32_t>(top)), width_, ink, outline,
                        [ink](uint16_t pixel, uint32_t v) { return BlendSixteenths(ink, pixel, v); });
    }
}
