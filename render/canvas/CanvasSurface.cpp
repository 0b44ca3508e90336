#include "CanvasSurface.h"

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
