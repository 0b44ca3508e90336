#include "RenderArithmetic.h"

#include "BitmapFont.h"
#include "MapCanvas.h"
#include "MapImage.h"

#include <algorithm>

namespace {

constexpr uint32_t kRandomMultiplier = 0x7FFFFFED;
constexpr uint32_t kRandomIncrement = 793;
uint32_t randomState = 0;

constexpr int32_t kScaleFractionBits = 13;
constexpr float kScaleOne = 8192.0f;

struct DoubleRect {
    double x0, y0, x1, y1;
};

// The fractions of r that the area (0, 0) - (w, h) covers.
DoubleRect FractionsOfArea(const DoubleRect& r, double w, double h)
{
    const double rw = r.x1 - r.x0;
    const double rh = r.y1 - r.y0;
    return {(0 - r.x0) / rw, (0 - r.y0) / rh, (w - r.x0) / rw, (h - r.y0) / rh};
}

DoubleRect Part(const DoubleRect& r, const DoubleRect& n)
{
    const double rw = r.x1 - r.x0;
    const double rh = r.y1 - r.y0;
    return {r.x0 + n.x0 * rw, r.y0 + n.y0 * rh, r.x0 + n.x1 * rw, r.y0 + n.y1 * rh};
}

int32_t Round(double v)
{
    return static_cast<int32_t>(std::clamp(v + 0.5, -2147483648.0, 2147483647.0));
}

}  // namespace

int32_t IntSqrt32(uint32_t value)
{
    uint32_t r = 0;
    for (uint32_t bit = 0x8000; bit != 0; bit >>= 1) {
        const uint32_t t = r | bit;
        if (t * t <= value)
            r = t;
    }
    const uint64_t d = 2ull * r + 1;
    return static_cast<int32_t>(((d * d) >> 2) < value ? r + 1 : r);
}

uint32_t IntSqrt64(uint32_t low, uint32_t high)
{
    const uint64_t value = (static_cast<uint64_t>(high) << 32) | low;
    uint64_t r = 0;
    for (uint64_t bit = 0x80000000ull; bit != 0; bit >>= 1) {
        const uint64_t t = r | bit;
        if (t * t <= value)
            r = t;
    }
    // (2r + 1)^2 >> 2 is r^2 + r, which fits 64 bits where the square would not. Past
    // (2^32 - 1)^2 + 2^32 - 1 the nearest root, 2^32, does not fit: the result stays at the top.
    if (value <= r * r + r || r == 0xFFFFFFFFull)
        return static_cast<uint32_t>(r);
    return static_cast<uint32_t>(r + 1);
}

uint32_t IntSqrtFloor64(uint64_t value)
{
    uint64_t r = 0;
    for (uint64_t bit = 0x80000000ull; bit != 0; bit >>= 1) {
        const uint64_t t = r | bit;
        if (t * t <= value)
            r = t;
    }
    return static_cast<uint32_t>(r);
}

int32_t BitmapTextWidth(const char16_t* text, const BitmapFont* font)
{
    if (text == nullptr || font == nullptr)
        return 0;
    int32_t width = 0;
    for (; *text != 0; ++text) {
        const BitmapFont* range = font->RangeOf(*text);
        if (range == nullptr)
            continue;
        const int32_t i = *text - range->firstChar;
        width += range->offsets[i + 1] - range->offsets[i];
    }
    return width;
}

uint32_t SeedRandom(uint32_t seed)
{
    randomState = seed;
    return seed;
}

uint32_t NextRandom()
{
    const uint32_t p = randomState * kRandomMultiplier;
    randomState = p + (p >> 23) + kRandomIncrement;
    return randomState & 0xFFFFu;
}

int32_t DrawImageScaled(const MapImage& image, const PixelRect& source, MapCanvas& canvas,
                        const PixelRect& destination)
{
    uint16_t* target = canvas.GetPixels();
    const int32_t targetWidth = canvas.GetWidth();
    const int32_t targetHeight = canvas.GetHeight();
    const DoubleRect src{double(source.x0), double(source.y0), double(source.x1), double(source.y1)};
    const DoubleRect dst{double(destination.x0), double(destination.y0), double(destination.x1),
                         double(destination.y1)};
    // An empty rectangle maps nothing; the fractions below would divide by zero.
    if (image.pixels == nullptr || target == nullptr || src.x1 <= src.x0 || src.y1 <= src.y0 ||
        dst.x1 <= dst.x0 || dst.y1 <= dst.y0)
        return 1;

    // Clip both rectangles by the fractions that the image and the canvas cover, so that the
    // source-to-destination mapping stays as it was.
    const DoubleRect a = FractionsOfArea(src, image.width, image.height);
    const DoubleRect t = FractionsOfArea(dst, targetWidth, targetHeight);
    const DoubleRect n{std::max({0.0, a.x0, t.x0}), std::max({0.0, a.y0, t.y0}),
                       std::min({1.0, a.x1, t.x1}), std::min({1.0, a.y1, t.y1})};
    const DoubleRect cs = Part(src, n);
    const DoubleRect cd = Part(dst, n);
    const int32_t sx0 = std::max(Round(cs.x0), 0);
    const int32_t sy0 = std::max(Round(cs.y0), 0);
    const int32_t sx1 = std::min(Round(cs.x1), int32_t{image.width});
    const int32_t sy1 = std::min(Round(cs.y1), int32_t{image.height});
    const int32_t dx0 = std::max(Round(cd.x0), 0);
    const int32_t dy0 = std::max(Round(cd.y0), 0);
    const int32_t dx1 = std::min(Round(cd.x1), targetWidth);
    const int32_t dy1 = std::min(Round(cd.y1), targetHeight);

    const int32_t sw = sx1 - sx0;
    const int32_t sh = sy1 - sy0;
    const int32_t dw = dx1 - dx0;
    const int32_t dh = dy1 - dy0;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return 1;

    const auto stepX = static_cast<int64_t>(static_cast<float>(sw) / static_cast<float>(dw) * kScaleOne);
    const auto stepY = static_cast<int64_t>(static_cast<float>(sh) / static_cast<float>(dh) * kScaleOne);
    const uint16_t key = static_cast<uint16_t>(image.keyColour);
    int64_t accY = 0;
    for (int32_t row = 0; row < dh; ++row, accY += stepY) {
        // The float step may round up; keep the source inside its rectangle all the same.
        const int64_t sy = std::min<int64_t>(sy0 + (accY >> kScaleFractionBits), sy1 - 1);
        const uint16_t* in = image.pixels + sy * image.width;
        uint16_t* out = target + static_cast<int64_t>(dy0 + row) * targetWidth + dx0;
        int64_t accX = 0;
        for (int32_t col = 0; col < dw; ++col, accX += stepX) {
            const int64_t sx = std::min<int64_t>(sx0 + (accX >> kScaleFractionBits), sx1 - 1);
            const uint16_t p = in[sx];
            if (p != key)
                out[col] = p;
        }
    }
    return 1;
}

bool PairLess(const IntPair& a, const IntPair& b)
{
    return b.first < a.first || (b.first == a.first && b.second < a.second);
}
