#include "CanvasSurface.h"

#include "CanvasBlend.h"
#include "MapImage.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint8_t kFlagAlphaPixels = 0x80;  // 32-bit pixels: weight in bits 31-27, colour below
}  // namespace

CanvasSurface::CanvasSurface(uint16_t* pixels, int32_t width, int32_t height)
    : pixels_(pixels), height_(height), width_(width), clipLeft_(0), clipRight_(width),
      clipTop_(0), clipBottom_(height), clipWidth_(width)
{
}

void CanvasSurface::GetClipRect(int32_t* left, int32_t* right, int32_t* top, int32_t* bottom)
{
    *left = clipLeft_;
    *right = clipRight_;
    *top = clipTop_;
    *bottom = clipBottom_;
}

int32_t CanvasSurface::SetClipRect(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    clipLeft_ = left < 0 ? 0 : left;
    clipRight_ = right > width_ ? width_ : right;
    clipTop_ = top < 0 ? 0 : top;
    clipBottom_ = bottom > height_ ? height_ : bottom;
    clipWidth_ = clipRight_ - clipLeft_;
    return 1;
}

void CanvasSurface::BeginPath()
{
    zigzagPhase_ = 0;
    dashPhase_ = 0;
    tickPhase_ = 0;
}

uint32_t CanvasSurface::ColorRefTo565(uint32_t colour)
{
    return ((colour & 0xF8u) << 8) | ((colour & 0xFC00u) >> 5) | ((colour >> 19) & 0x1Fu);
}

uint32_t CanvasSurface::RgbTo565(int32_t red, int32_t green, int32_t blue)
{
    // Only blue goes unmasked: a blue above 255 spills into green, as callers have always had it.
    const uint32_t r = static_cast<uint32_t>(red);
    const uint32_t g = static_cast<uint32_t>(green);
    const uint32_t b = static_cast<uint32_t>(blue);
    return (((((r >> 3) << 8) & 0x1FFFu) | (g & 0xFCu)) << 3) | (b >> 3);
}

void CanvasSurface::DrawImage(int32_t x, int32_t y, const MapImage* image)
{
    if (image == nullptr || image->pixels == nullptr || x >= clipRight_ || y >= clipBottom_)
        return;
    int32_t w = image->width;
    int32_t h = image->height;
    int32_t skipX = 0;
    int32_t skipY = 0;
    if (x < clipLeft_) {
        skipX = clipLeft_ - x;
        if (skipX >= w)
            return;
        x = clipLeft_;
    }
    if (y < clipTop_) {
        skipY = clipTop_ - y;
        if (skipY >= h)
            return;
        y = clipTop_;
    }
    const int32_t columns = std::min(w - skipX, clipRight_ - x);
    const int32_t rows = std::min(h - skipY, clipBottom_ - y);
    if (columns <= 0 || rows <= 0)
        return;

    uint16_t* out = pixels_ + static_cast<int64_t>(y) * width_ + x;
    const int64_t first = static_cast<int64_t>(skipY) * w + skipX;
    if (image->flags & kFlagAlphaPixels) {
        // The pixel words need not be 4-byte aligned behind a 16-bit pointer.
        const auto* in = reinterpret_cast<const unsigned char*>(image->pixels) + first * 4;
        for (int32_t r = 0; r < rows; ++r, out += width_, in += static_cast<int64_t>(w) * 4) {
            for (int32_t c = 0; c < columns; ++c) {
                uint32_t p;
                std::memcpy(&p, in + static_cast<int64_t>(c) * 4, sizeof p);
                int32_t weight = static_cast<int32_t>(p >> 27);
                if (weight == 31)
                    weight = CanvasBlend::kFullWeight;
                out[c] = CanvasBlend::Blend(p, out[c], weight);
            }
        }
        return;
    }
    const uint16_t* in = image->pixels + first;
    if (image->flags & MapImage::kFlagColourKey) {
        const uint16_t key = static_cast<uint16_t>(image->keyColour);
        for (int32_t r = 0; r < rows; ++r, out += width_, in += w)
            for (int32_t c = 0; c < columns; ++c)
                if (in[c] != key)
                    out[c] = in[c];
        return;
    }
    for (int32_t r = 0; r < rows; ++r, out += width_, in += w)
        std::memcpy(out, in, static_cast<size_t>(columns) * sizeof(uint16_t));
}
