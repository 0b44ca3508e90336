#include "SolidCanvas.h"

#include "CanvasBlend.h"

#include <cstring>

namespace {

constexpr uint16_t kHalfMask = 0x7BEF;      // each channel shifted down by one, its top bit cleared
constexpr uint16_t kLowBits = 0x0821;       // the lowest bit of each channel
constexpr uint16_t kQuarterMask = 0x39E7;   // each channel shifted down by two

uint16_t HalfBlend(uint32_t colour, uint16_t pixel)
{
    const uint32_t c = colour & 0xFFFFu;
    return static_cast<uint16_t>(((c >> 1) & kHalfMask) + ((pixel >> 1) & kHalfMask) +
                                 (c & pixel & kLowBits));
}

}  // namespace

SolidCanvas::SolidCanvas(uint16_t* pixels, int32_t width, int32_t height)
    : CanvasSurface(pixels, width, height)
{
}

void SolidCanvas::FillClipRect(uint32_t colour)
{
    if (ClipIsEmpty())
        return;
    for (int32_t y = clipTop_; y < clipBottom_; ++y)
        FillSpan(PixelAt(clipLeft_, y), clipWidth_, colour);
}

void SolidCanvas::MovePatternOrigin(int32_t dx, int32_t dy)
{
    patternOriginX_ += dx;
    patternOriginY_ += dy;
}

void SolidCanvas::SetPixel(int32_t x, int32_t y, uint32_t colour)
{
    if (InClip(x, y))
        *PixelAt(x, y) = static_cast<uint16_t>(colour);
}

void SolidCanvas::BlendPixel(int32_t x, int32_t y, uint32_t spreadColour, int32_t weight)
{
    if (InClip(x, y)) {
        uint16_t* p = PixelAt(x, y);
        *p = CanvasBlend::BlendSpread(spreadColour, *p, weight);
    }
}

void SolidCanvas::HalfBlendPixel(int32_t x, int32_t y, uint32_t colour)
{
    if (InClip(x, y)) {
        uint16_t* p = PixelAt(x, y);
        *p = HalfBlend(colour, *p);
    }
}

void SolidCanvas::FillSpan(uint16_t* pixel, int32_t count, uint32_t colour)
{
    if (count <= 0)
        return;
    const uint16_t c = static_cast<uint16_t>(colour);
    if ((reinterpret_cast<uintptr_t>(pixel) & 3u) != 0) {
        *pixel++ = c;
        --count;
    }
    // Pairs as one 32-bit store; memcpy keeps the store free of aliasing questions.
    const uint32_t pair = static_cast<uint32_t>(c) * 0x10001u;
    for (; count >= 2; count -= 2, pixel += 2)
        std::memcpy(pixel, &pair, sizeof pair);
    if (count > 0)
        *pixel = c;
}

void SolidCanvas::HalfBlendSpan(uint16_t* pixel, int32_t count, uint32_t colour)
{
    if (count <= 0)
        return;
    const uint32_t c = colour & 0xFFFFu;
    if ((reinterpret_cast<uintptr_t>(pixel) & 3u) != 0) {
        *pixel = HalfBlend(c, *pixel);
        ++pixel;
        --count;
    }
    const uint32_t pairColour = c * 0x10001u;
    const uint32_t halfMask = 0x7BEF7BEFu;
    const uint32_t lowBits = 0x08210821u;
    for (; count >= 2; count -= 2, pixel += 2) {
        uint32_t p;
        std::memcpy(&p, pixel, sizeof p);
        p = ((pairColour >> 1) & halfMask) + ((p >> 1) & halfMask) + (pairColour & p & lowBits);
        std::memcpy(pixel, &p, sizeof p);
    }
    if (count > 0)
        *pixel = HalfBlend(c, *pixel);
}

void SolidCanvas::DrawHSpan(int32_t x, int32_t y, int32_t n, uint32_t colour)
{
    if (n == 0 || y < clipTop_ || y >= clipBottom_)
        return;
    int64_t first = x;
    int64_t last = static_cast<int64_t>(x) + n - 1;
    if (n < 0) {
        first = static_cast<int64_t>(x) + n + 1;
        last = x;
    }
    if (first < clipLeft_)
        first = clipLeft_;
    if (last >= clipRight_)
        last = clipRight_ - 1;
    if (first > last)
        return;
    FillSpan(PixelAt(static_cast<int32_t>(first), y), static_cast<int32_t>(last - first + 1), colour);
}

void SolidCanvas::DrawVSpan(int32_t x, int32_t y, int32_t n, uint32_t colour)
{
    if (n == 0 || x < clipLeft_ || x >= clipRight_)
        return;
    int64_t first = y;
    int64_t last = static_cast<int64_t>(y) + n - 1;
    if (n < 0) {
        first = static_cast<int64_t>(y) + n + 1;
        last = y;
    }
    if (first < clipTop_)
        first = clipTop_;
    if (last >= clipBottom_)
        last = clipBottom_ - 1;
    const uint16_t c = static_cast<uint16_t>(colour);
    for (int64_t row = first; row <= last; ++row)
        *PixelAt(x, static_cast<int32_t>(row)) = c;
}

uint16_t SolidCanvas::QuarterBlend(uint32_t colour, uint16_t pixel)
{
    const uint32_t c = colour & 0xFFFFu;
    return static_cast<uint16_t>(pixel + ((c >> 2) & kQuarterMask) - ((pixel >> 2) & kQuarterMask));
}

uint16_t SolidCanvas::ThreeQuarterBlend(uint32_t colour, uint16_t pixel)
{
    const uint32_t c = colour & 0xFFFFu;
    return static_cast<uint16_t>(((pixel >> 2) & kQuarterMask) + c - ((c >> 2) & kQuarterMask));
}
