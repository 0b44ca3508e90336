// The canvas's weighted RGB565 blend: per channel (S x a + D x (32 - a)) >> 5, a in 0..32, done for
// all three channels with one multiplication on the spread form.
#pragma once

#include <cstdint>

namespace CanvasBlend {

constexpr int32_t kFullWeight = 32;

// Red and blue keep their places, green moves to bits 26-21, so that each channel has room for a
// product with a weight of up to 32.
constexpr uint32_t Spread(uint32_t colour)
{
    return (colour & 0xF81Fu) | ((colour & 0x07E0u) << 16);
}

// Blend of a spread source over a pixel with weight 0..32.
constexpr uint16_t BlendSpread(uint32_t spreadSource, uint16_t pixel, int32_t weight)
{
    const uint32_t d = Spread(pixel);
    const uint32_t r = (spreadSource - d) * static_cast<uint32_t>(weight) + d * 32u;
    return static_cast<uint16_t>((((r >> 5) & 0xF81Fu)) | ((r >> 21) & 0x07E0u));
}

constexpr uint16_t Blend(uint32_t source, uint16_t pixel, int32_t weight)
{
    return BlendSpread(Spread(source), pixel, weight);
}

// An 8-bit alpha or coverage as a weight (0..31).
constexpr int32_t WeightOf(uint32_t value8)
{
    return static_cast<int32_t>((value8 & 0xFFu) >> 3);
}

}  // namespace CanvasBlend
