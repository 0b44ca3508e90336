// Text on the blend canvas: the hand-over to the font engine, and bitmap-font text along a line,
// rendered flat into a coverage mask, rotated, and blended five times for its halo.
#include "BitmapFont.h"
#include "BlendCanvas.h"
#include "CanvasBlend.h"
#include "GlyphRows.h"
#include "RenderArithmetic.h"
#include "RotatedMask.h"
#include "cvnCFontEngine.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr int32_t kBitsPerPixel = 16;
constexpr uint8_t kFullInk = 255;
constexpr uint32_t kLeastVisible = 8;  // coverage below this gives weight 0

std::unique_ptr<uint8_t[]> ZeroedBytes(size_t count)
{
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[std::max<size_t>(count, 1)]());
}

int32_t BitsOf(uint8_t format)
{
    switch (format & 7) {
    case BitmapFont::kOneBit:
        return 1;
    case BitmapFont::kTwoBits:
        return 2;
    case BitmapFont::kFourBits:
    case BitmapFont::kFourBitsToo:
        return 4;
    default:
        return 0;
    }
}

}  // namespace

// Writes the text's glyph pixels into the mask with its top-left corner at (x, y); the first
// range's format and height count for the whole font.
void RenderTextIntoMask(MapImage& mask, const char16_t* text, const BitmapFont* font, int64_t x,
                        int64_t y, uint8_t ink, uint8_t second)
{
    const int32_t bits = BitsOf(font->format);
    if (bits == 0)
        return;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(mask.pixels);
    const int64_t maskWidth = mask.width, maskHeight = mask.height;
    int64_t rows = font->height;
    int64_t cut = 0;
    if (y < 0) {
        rows += y;
        if (rows < 0)
            return;
        cut = -y;
        y = 0;
    }
    rows = std::min(rows, maskHeight - y);
    if (rows <= 0)
        return;
    for (; *text != 0; ++text) {
        if (x >= maskWidth)
            return;
        const BitmapFont* range = font->RangeOf(*text);
        if (range == nullptr || range->offsets == nullptr)
            continue;
        const int64_t index = *text - range->firstChar;
        int64_t u = range->offsets[index];
        int64_t v = static_cast<int64_t>(range->offsets[index + 1]) - u;
        int64_t start = x;
        if (x < 0) {
            v += x;
            if (v < 1) {
                x = v;
                continue;
            }
            u -= x;
            start = 0;
        }
        x = start + v;
        // Never read beyond the strip's row, whatever the offsets say.
        const int64_t stripPixels = static_cast<int64_t>(range->rowBytes) * 8 / bits;
        const int64_t count = std::min(std::min(start + v, maskWidth) - start, stripPixels - u);
        if (count <= 0 || range->bitmap == nullptr)
            continue;
        UnpackGlyphRows(range->bitmap + cut * range->rowBytes, range->rowBytes, rows, u, count, bits,
                        bytes + y * maskWidth + start, maskWidth, ink, second,
                        [](uint8_t, uint32_t v) { return static_cast<uint8_t>(v * 17); });
    }
}


void BlendCanvas::DrawTextHorizontal(const char16_t* text, cvnCFontEngine* fonts,
                                     int32_t fontSlot, int32_t x, int32_t y, uint32_t colour,
                                     uint8_t halo, uint32_t haloColour)
{
    if (fonts == nullptr || text == nullptr)
        return;
    fonts->DrawTextHorizontal(pixels_, kBitsPerPixel, width_, height_, fontSlot, text, x, y, colour,
                              halo != 0, haloColour);
}

void BlendCanvas::DrawText(const char16_t* text, cvnCFontEngine* fonts, int32_t fontSlot,
                           int32_t x, int32_t y, int32_t dx, int32_t dy, uint32_t colour,
                           uint8_t flag, uint32_t haloColour)
{
    if (fonts == nullptr || text == nullptr)
        return;
    fonts->DrawText(pixels_, kBitsPerPixel, width_, height_, fontSlot, text, x, y, dx, dy, colour,
                    flag, haloColour);
}

void BlendCanvas::FreeGlyphMask()
{
    delete[] reinterpret_cast<uint8_t*>(glyphMask_.pixels);
    glyphMask_ = MapImage{};
}

void BlendCanvas::DrawRotatedText(const char16_t* text, const BitmapFont* font, int32_t x,
                                  int32_t y, int32_t dx, int32_t dy, uint32_t colour,
                                  uint32_t haloColour)
{
    FreeGlyphMask();
    if (text == nullptr || font == nullptr)
        return;
    MapImage plain;
    plain.bitsPerPixel = 8;
    plain.width = static_cast<uint16_t>(BitmapTextWidth(text, font));
    plain.height = font->height;
    auto plainBytes = ZeroedBytes(static_cast<size_t>(plain.width) * plain.height);
    MaskSize size{};
    const uint32_t scratchBytes = RotatedMaskSize(*this, plain, &size, dx, dy);
    auto scratch = ZeroedBytes(scratchBytes);
    auto rotated = ZeroedBytes(static_cast<size_t>(size.width) * size.height);
    if (!plainBytes || !scratch || !rotated || size.width == 0)
        return;
    plain.pixels = reinterpret_cast<uint16_t*>(plainBytes.get());
    glyphMask_.bitsPerPixel = 8;
    glyphMask_.width = size.width;
    glyphMask_.height = size.height;
    glyphMask_.pixels = reinterpret_cast<uint16_t*>(rotated.release());

    RenderTextIntoMask(plain, text, font, 0, 0, kFullInk, 0);
    RotateCoverageMask(*this, plain, glyphMask_, dx, dy, scratch.get());
    scratch.reset();
    plainBytes.reset();
    CompositeGlyphMask(x, y, colour, haloColour);
    FreeGlyphMask();
}

void BlendCanvas::CompositeGlyphMask(int32_t x, int32_t y, uint32_t colour, uint32_t haloColour)
{
    struct Pass {
        int32_t ox, oy;
        bool text;
    };
    // A one-pixel halo left, right, above and below, the text on top.
    static constexpr Pass kPasses[] = {
        {1, 0, false}, {1, 2, false}, {0, 1, false}, {2, 1, false}, {1, 1, true}};
    const int64_t w = glyphMask_.width, h = glyphMask_.height;
    const int64_t x0 = static_cast<int64_t>(x) - (w >> 1);
    const int64_t y0 = static_cast<int64_t>(y) - (h >> 1);
    const uint8_t* mask = reinterpret_cast<const uint8_t*>(glyphMask_.pixels);
    for (const Pass& pass : kPasses) {
        const int64_t px = x0 + pass.ox, py = y0 + pass.oy;
        if (px + w < clipLeft_ || px > clipRight_ || py + h < clipTop_ || py > clipBottom_)
            return;  // the later passes are skipped too
        // Where the mask is cut, the clip's outermost column or row on that side stays as well.
        const int64_t c0 = px < clipLeft_ ? clipLeft_ - px + 1 : 0;
        const int64_t c1 = px + w > clipRight_ ? clipRight_ - px - 1 : w;
        const int64_t r0 = py < clipTop_ ? clipTop_ - py + 1 : 0;
        const int64_t r1 = py + h > clipBottom_ ? clipBottom_ - py - 1 : h;
        const uint32_t spread = CanvasBlend::Spread(pass.text ? colour : haloColour);
        for (int64_t r = r0; r < r1; ++r) {
            const int64_t by = py + r;
            if (by < 0 || by >= height_)
                continue;
            for (int64_t c = c0; c < c1; ++c) {
                const uint32_t m = mask[r * w + c];
                const int64_t bx = px + c;
                if (m < kLeastVisible || bx < 0 || bx >= width_)
                    continue;
                uint16_t& pixel = pixels_[by * width_ + bx];
                pixel = CanvasBlend::BlendSpread(spread, pixel, CanvasBlend::WeightOf(m));
            }
        }
    }
}
