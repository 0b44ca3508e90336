// Dots and wide lines: fixed kernels and stamps for the small cases, axis-parallel bands, and the
// band rasteriser for everything sloped.
#include "CanvasBlend.h"
#include "RenderArithmetic.h"
#include "SolidCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Dot kernels 3 to 7, rows top to bottom: F full, T three-quarter, H half, Q quarter blend.
const char* const kDotKernels[5][7] = {
    {"QTQ", "TFT", "QTQ"},
    {"TFT", "FFF", "TFT"},
    {".QTQ.", "QFFFQ", "TFFFT", "QFFFQ", ".QTQ."},
    {"QTFTQ", "TFFFT", "FFFFF", "TFFFT", "QTFTQ"},
    {".QHTHQ.", "QTFFFTQ", "HFFFFFH", "TFFFFFT", "HFFFFFH", "QTFFFTQ", ".QHTHQ."},
};

// A stamp pixel at (x0 + i * sx, y0 + j * sy) with P1 at (|dx|, |dy|): w is a blend weight, F a
// plain write through SetPixel, H a half blend. Every stamp is the same from either end.
struct StampPixel {
    int8_t i, j, w;
};
constexpr int8_t F = 64;
constexpr int8_t H = -1;

constexpr StampPixel kStep11Width1[] = {{0, 0, 14}, {1, 1, 14}, {0, 1, 8}, {1, 0, 8}};
constexpr StampPixel kStep11Width2[] = {{0, 0, F}, {1, 1, F}, {0, 1, 24}, {1, 0, 24}, {-1, 1, 3}, {1, -1, 3}, {2, 0, 3}, {0, 2, 3}};
constexpr StampPixel kStep11Width3[] = {{0, 0, F}, {1, 1, F}, {0, 1, F}, {1, 0, F}, {-1, 1, 9}, {1, -1, 9}, {2, 0, 9}, {0, 2, 9}};
constexpr StampPixel kStep11Width4[] = {{0, 0, F}, {1, 1, F}, {0, 1, F}, {1, 0, F}, {-1, 1, H}, {1, -1, H}, {2, 0, H}, {0, 2, H}, {-1, 2, H}, {2, -1, H}};
constexpr StampPixel kStep11Width5[] = {{0, 0, F}, {1, 1, F}, {0, 1, F}, {1, 0, F}, {-1, 1, H}, {1, -1, H}, {2, 0, H}, {0, 2, H}, {-1, 2, 24}, {2, -1, 24}};
constexpr StampPixel kStep11Width6[] = {{0, 0, F}, {1, 1, F}, {0, 1, F}, {1, 0, F}, {-1, 2, F}, {2, -1, F}, {-1, 1, H}, {1, -1, H}, {2, 0, H}, {0, 2, H}, {-2, 2, 10}, {-1, 3, 10}, {2, -2, 10}, {3, -1, 10}};
constexpr StampPixel kStep11Width7[] = {{0, 0, F}, {1, 1, F}, {0, 1, F}, {1, 0, F}, {-1, 2, F}, {2, -1, F}, {-1, 1, H}, {1, -1, H}, {2, 0, H}, {0, 2, H}, {-2, 2, H}, {-1, 3, H}, {2, -2, H}, {3, -1, H}, {-2, 3, H}, {3, -2, H}};
constexpr StampPixel kStep21Width1[] = {{0, 0, F}, {2, 1, F}, {1, 0, 20}, {1, 1, 20}, {0, 1, 4}, {2, 0, 4}};
constexpr StampPixel kStep21Width2[] = {{0, 0, F}, {2, 1, F}, {1, 0, F}, {1, 1, F}, {0, 1, 20}, {2, 0, 20}, {1, -1, 8}, {1, 2, 8}};
constexpr StampPixel kStep21Width3[] = {{0, 0, F}, {2, 1, F}, {1, 0, F}, {1, 1, F}, {0, 1, 29}, {2, 0, 29}, {1, -1, 20}, {1, 2, 20}, {0, 2, 6}, {2, -1, 6}};
constexpr StampPixel kStep21Width4[] = {{0, 0, F}, {2, 1, F}, {1, 0, F}, {1, 1, F}, {0, 1, F}, {2, 0, F}, {-1, 2, 4}, {3, -1, 4}, {1, 3, 4}, {1, -2, 4}, {0, 2, 24}, {2, -1, 24}, {1, 2, 30}, {1, -1, 30}};
constexpr StampPixel kStep21Width5[] = {{0, 0, F}, {2, 1, F}, {0, 1, F}, {2, 0, F}, {1, 0, F}, {1, 1, F}, {1, -1, F}, {1, 2, F}, {0, 2, F}, {2, -1, F}, {-1, 2, 12}, {3, -1, 12}, {1, 3, 12}, {1, -2, 12}, {0, 3, 8}, {2, -2, 8}};
constexpr StampPixel kStep21Width6[] = {{0, 0, F}, {2, 1, F}, {0, 1, F}, {2, 0, F}, {1, 0, F}, {1, 1, F}, {1, -1, F}, {1, 2, F}, {0, 2, F}, {2, -1, F}, {-1, 2, H}, {3, -1, H}, {1, 3, H}, {1, -2, H}, {0, 3, 24}, {2, -2, 24}, {-1, 3, 10}, {3, -2, 10}};
constexpr StampPixel kStep12Width1[] = {{0, 0, F}, {1, 2, F}, {0, 1, 20}, {1, 1, 20}, {0, 2, 4}, {1, 0, 4}};
constexpr StampPixel kStep12Width2[] = {{0, 0, F}, {1, 2, F}, {0, 1, F}, {1, 1, F}, {0, 2, 20}, {1, 0, 20}, {-1, 1, 8}, {2, 1, 8}};
constexpr StampPixel kStep12Width3[] = {{0, 0, F}, {1, 2, F}, {0, 1, F}, {1, 1, F}, {0, 2, 29}, {1, 0, 29}, {-1, 1, 20}, {2, 1, 20}, {2, 0, 6}, {-1, 2, 6}};
constexpr StampPixel kStep12Width4[] = {{0, 0, F}, {1, 2, F}, {0, 1, F}, {1, 1, F}, {0, 2, F}, {1, 0, F}, {-1, 3, 4}, {2, -1, 4}, {3, 1, 4}, {-2, 1, 4}, {2, 0, 24}, {-1, 2, 24}, {2, 1, 30}, {-1, 1, 30}};
constexpr StampPixel kStep12Width5[] = {{0, 0, F}, {1, 2, F}, {1, 0, F}, {0, 2, F}, {0, 1, F}, {1, 1, F}, {-1, 1, F}, {2, 1, F}, {2, 0, F}, {-1, 2, F}, {2, -1, 12}, {-1, 3, 12}, {3, 1, 12}, {-2, 1, 12}, {3, 0, 8}, {-2, 2, 8}};
constexpr StampPixel kStep12Width6[] = {{0, 0, F}, {1, 2, F}, {1, 0, F}, {0, 2, F}, {0, 1, F}, {1, 1, F}, {-1, 1, F}, {2, 1, F}, {2, 0, F}, {-1, 2, F}, {2, -1, H}, {-1, 3, H}, {3, 1, H}, {-2, 1, H}, {3, 0, 24}, {-2, 2, 24}, {3, -1, 10}, {-2, 3, 10}};
constexpr StampPixel kStep22Width1[] = {{0, 0, F}, {2, 2, F}, {1, 1, 28}, {0, 1, 10}, {2, 1, 10}, {1, 0, 10}, {1, 2, 10}};
constexpr StampPixel kStep22Width2[] = {{0, 0, F}, {2, 2, F}, {1, 1, F}, {0, 1, 26}, {2, 1, 26}, {1, 0, 26}, {1, 2, 26}, {0, 2, 4}, {2, 0, 4}};
constexpr StampPixel kStep22Width3[] = {{0, 0, F}, {2, 2, F}, {0, 1, F}, {2, 1, F}, {1, 1, F}, {1, 0, F}, {1, 2, F}, {0, 2, 20}, {2, 0, 20}, {-1, 1, 10}, {1, -1, 10}, {1, 3, 10}, {3, 1, 10}};
constexpr StampPixel kStep22Width4[] = {{0, 0, F}, {0, 1, F}, {0, 2, F}, {1, 0, F}, {1, 1, F}, {1, 2, F}, {2, 0, F}, {2, 1, F}, {2, 2, F}, {2, -1, H}, {3, 0, H}, {-1, 2, H}, {0, 3, H}};
constexpr StampPixel kStep22Width5[] = {{0, 0, F}, {0, 1, F}, {0, 2, F}, {1, 0, F}, {1, 1, F}, {1, 2, F}, {2, 0, F}, {2, 1, F}, {2, 2, F}, {2, -1, 28}, {3, 0, 28}, {0, 3, 28}, {-1, 2, 28}, {3, -1, 6}, {-1, 3, 6}, {2, -2, 2}, {4, 0, 2}, {0, 4, 2}, {-2, 2, 2}};
constexpr StampPixel kStep31Width1[] = {{0, 0, F}, {3, 1, F}, {0, 1, 3}, {3, 0, 3}, {1, 0, 24}, {2, 1, 24}, {1, 1, 12}, {2, 0, 12}};
constexpr StampPixel kStep31Width2[] = {{0, 0, F}, {3, 1, F}, {1, 0, F}, {2, 1, F}, {0, 1, H}, {3, 0, H}, {0, -1, 4}, {3, 2, 4}, {1, -1, 8}, {2, 2, 8}, {1, 1, 27}, {2, 0, 27}};
constexpr StampPixel kStep31Width3[] = {{0, 0, F}, {0, 1, F}, {1, 0, F}, {1, 1, F}, {2, 0, F}, {2, 1, F}, {3, 0, F}, {3, 1, F}, {1, -1, 28}, {2, 2, 28}, {1, 2, H}, {2, -1, H}, {3, -1, 6}, {0, 2, 6}};
constexpr StampPixel kStep31Width4[] = {{0, 0, F}, {0, 1, F}, {1, 0, F}, {1, 1, F}, {2, 0, F}, {2, 1, F}, {3, 0, F}, {3, 1, F}, {1, -1, F}, {2, 2, F}, {1, -2, 12}, {2, 3, 12}, {3, -1, 20}, {0, 2, 20}, {2, -1, 28}, {1, 2, 28}};
constexpr StampPixel kStep31Width5[] = {{0, 0, F}, {0, 1, F}, {1, 0, F}, {1, 1, F}, {2, 0, F}, {2, 1, F}, {3, 0, F}, {3, 1, F}, {1, -1, F}, {2, 2, F}, {2, -1, F}, {1, 2, F}, {0, 2, F}, {3, -1, F}, {1, -2, 24}, {2, 3, 24}, {2, -2, H}, {1, 3, H}, {3, -2, 6}, {0, 3, 6}, {4, -1, 6}, {-1, 2, 6}};
constexpr StampPixel kStep13Width1[] = {{0, 0, F}, {1, 3, F}, {1, 0, 3}, {0, 3, 3}, {0, 1, 24}, {1, 2, 24}, {1, 1, 12}, {0, 2, 12}};
constexpr StampPixel kStep13Width2[] = {{0, 0, F}, {1, 3, F}, {0, 1, F}, {1, 2, F}, {1, 0, H}, {0, 3, H}, {-1, 0, 4}, {2, 3, 4}, {-1, 1, 8}, {2, 2, 8}, {1, 1, 27}, {0, 2, 27}};
constexpr StampPixel kStep13Width3[] = {{0, 0, F}, {0, 1, F}, {0, 2, F}, {0, 3, F}, {1, 0, F}, {1, 1, F}, {1, 2, F}, {1, 3, F}, {-1, 1, 28}, {2, 2, 28}, {2, 1, H}, {-1, 2, H}, {-1, 3, 6}, {2, 0, 6}};
constexpr StampPixel kStep13Width4[] = {{0, 0, F}, {0, 1, F}, {0, 2, F}, {0, 3, F}, {1, 0, F}, {1, 1, F}, {1, 2, F}, {1, 3, F}, {-1, 1, F}, {2, 2, F}, {-2, 1, 12}, {3, 2, 12}, {-1, 3, 20}, {2, 0, 20}, {-1, 2, 28}, {2, 1, 28}};
constexpr StampPixel kStep13Width5[] = {{0, 0, F}, {0, 1, F}, {0, 2, F}, {0, 3, F}, {1, 0, F}, {1, 1, F}, {1, 2, F}, {1, 3, F}, {-1, 1, F}, {2, 2, F}, {-1, 2, F}, {2, 1, F}, {2, 0, F}, {-1, 3, F}, {-2, 1, 24}, {3, 2, 24}, {-2, 2, H}, {3, 1, H}, {-2, 3, 6}, {3, 0, 6}, {-1, 4, 6}, {2, -1, 6}};

struct Stamp {
    int8_t stepX, stepY, width;
    const StampPixel* pixels;
    int32_t count;
};

template <size_t N>
constexpr Stamp MakeStamp(int8_t sx, int8_t sy, int8_t width, const StampPixel (&p)[N])
{
    return {sx, sy, width, p, static_cast<int32_t>(N)};
}

constexpr Stamp kStamps[] = {
    MakeStamp(1, 1, 1, kStep11Width1),
    MakeStamp(1, 1, 2, kStep11Width2),
    MakeStamp(1, 1, 3, kStep11Width3),
    MakeStamp(1, 1, 4, kStep11Width4),
    MakeStamp(1, 1, 5, kStep11Width5),
    MakeStamp(1, 1, 6, kStep11Width6),
    MakeStamp(1, 1, 7, kStep11Width7),
    MakeStamp(2, 1, 1, kStep21Width1),
    MakeStamp(2, 1, 2, kStep21Width2),
    MakeStamp(2, 1, 3, kStep21Width3),
    MakeStamp(2, 1, 4, kStep21Width4),
    MakeStamp(2, 1, 5, kStep21Width5),
    MakeStamp(2, 1, 6, kStep21Width6),
    MakeStamp(1, 2, 1, kStep12Width1),
    MakeStamp(1, 2, 2, kStep12Width2),
    MakeStamp(1, 2, 3, kStep12Width3),
    MakeStamp(1, 2, 4, kStep12Width4),
    MakeStamp(1, 2, 5, kStep12Width5),
    MakeStamp(1, 2, 6, kStep12Width6),
    MakeStamp(2, 2, 1, kStep22Width1),
    MakeStamp(2, 2, 2, kStep22Width2),
    MakeStamp(2, 2, 3, kStep22Width3),
    MakeStamp(2, 2, 4, kStep22Width4),
    MakeStamp(2, 2, 5, kStep22Width5),
    MakeStamp(3, 1, 1, kStep31Width1),
    MakeStamp(3, 1, 2, kStep31Width2),
    MakeStamp(3, 1, 3, kStep31Width3),
    MakeStamp(3, 1, 4, kStep31Width4),
    MakeStamp(3, 1, 5, kStep31Width5),
    MakeStamp(1, 3, 1, kStep13Width1),
    MakeStamp(1, 3, 2, kStep13Width2),
    MakeStamp(1, 3, 3, kStep13Width3),
    MakeStamp(1, 3, 4, kStep13Width4),
    MakeStamp(1, 3, 5, kStep13Width5),
};

const Stamp* FindStamp(int32_t stepX, int32_t stepY, int32_t width)
{
    for (const Stamp& s : kStamps)
        if (s.stepX == stepX && s.stepY == stepY && s.width == width)
            return &s;
    return nullptr;
}

// a * b / c, truncated, without overflowing the product.
int64_t MulDiv(int64_t a, int64_t b, int64_t c)
{
    return static_cast<int64_t>(static_cast<__int128>(a) * b / c);
}

int64_t FloorPixel(int64_t v16) { return v16 >> 16; }  // arithmetic: toward minus infinity
int64_t CeilPixel(int64_t v16) { return (v16 + 0xFFFF) >> 16; }

// The clipped extent [first, last] of a run of pixels; empty when first > last.
struct Run {
    int64_t first, last;
};

Run ClipRun(int64_t first, int64_t last, int32_t lo, int32_t hiExclusive)
{
    return {std::max<int64_t>(first, lo),
            std::min<int64_t>(last, static_cast<int64_t>(hiExclusive) - 1)};
}

// The pixels that [lo, hi) (1/256 pixel) touches, with the covered part of the two outer ones
// as weights 0..32.
struct Coverage {
    int64_t first, last;
    int32_t firstWeight, lastWeight;
};

Coverage CoverageOf(int64_t lo, int64_t hi)
{
    Coverage c{lo >> 8, (hi - 1) >> 8, 0, 0};
    c.firstWeight = static_cast<int32_t>((std::min(hi, (c.first + 1) << 8) - lo) >> 3);
    c.lastWeight = static_cast<int32_t>((hi - (c.last << 8)) >> 3);
    if (c.first == c.last)
        c.lastWeight = c.firstWeight;
    return c;
}

}  // namespace

void SolidCanvas::DrawDot(int32_t x, int32_t y, int32_t diameter, uint32_t colour)
{
    if (diameter < 1)
        return;
    if (diameter <= 2) {
        SetPixel(x, y, colour);
        return;
    }
    const uint16_t c = static_cast<uint16_t>(colour);
    if (diameter <= 7) {
        const char* const* kernel = kDotKernels[diameter - 3];
        const int32_t size = diameter == 4 ? 3 : diameter == 6 ? 5 : diameter;
        const int64_t half = size / 2;
        for (int32_t j = 0; j < size; ++j) {
            for (int32_t i = 0; i < size; ++i) {
                const int64_t px = x + i - half, py = y + j - half;
                if (kernel[j][i] == '.' || px < clipLeft_ || px >= clipRight_ || py < clipTop_ ||
                    py >= clipBottom_)
                    continue;
                uint16_t* p = PixelAt(static_cast<int32_t>(px), static_cast<int32_t>(py));
                switch (kernel[j][i]) {
                case 'F': *p = c; break;
                case 'T': *p = ThreeQuarterBlend(c, *p); break;
                case 'H':
                    HalfBlendPixel(static_cast<int32_t>(px), static_cast<int32_t>(py), c);
                    break;
                default: *p = QuarterBlend(c, *p); break;
                }
            }
        }
        return;
    }
    // Weight falls from full at about 0.87 radii to nothing at about 1.12, half at the radius.
    const int64_t r = ((static_cast<int64_t>(diameter) + 2) >> 1) - 1;
    const int64_t r2 = (static_cast<int64_t>(diameter) * diameter) >> 2;
    const uint32_t spread = CanvasBlend::Spread(c);
    const Run rows =
        ClipRun(static_cast<int64_t>(y) - r, static_cast<int64_t>(y) + r, clipTop_, clipBottom_);
    const Run cols =
        ClipRun(static_cast<int64_t>(x) - r, static_cast<int64_t>(x) + r, clipLeft_, clipRight_);
    for (int64_t py = rows.first; py <= rows.last; ++py) {
        const int64_t j = py - y;
        for (int64_t px = cols.first; px <= cols.last; ++px) {
            const int64_t i = px - x;
            const int64_t v = 320 + (-(256 * (i * i + j * j)) / r2);
            if (v <= 0)
                continue;
            uint16_t* p = PixelAt(static_cast<int32_t>(px), static_cast<int32_t>(py));
            *p = v >= 128 ? c : CanvasBlend::BlendSpread(spread, *p, static_cast<int32_t>(v >> 2));
        }
    }
}

void SolidCanvas::DrawWideLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                               uint32_t colour)
{
    BringIntoRange(x0, y0);
    BringIntoRange(x1, y1);
    const int32_t dx = x1 - x0, dy = y1 - y0;
    if ((dx == 0 && dy == 0) || width <= 0)
        return;
    if (dy == 0) {
        DrawWideHLine(x0, y0, dx >= 0 ? dx + 1 : dx - 1, width, colour);
        return;
    }
    if (dx == 0) {
        DrawWideVLine(x0, y0, dy >= 0 ? dy + 1 : dy - 1, width, colour);
        return;
    }
    if (static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy <= 10) {
        if (const Stamp* stamp = FindStamp(std::abs(dx), std::abs(dy), width)) {
            const int32_t sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
            const uint32_t spread = CanvasBlend::Spread(colour & 0xFFFFu);
            for (int32_t k = 0; k < stamp->count; ++k) {
                const StampPixel& p = stamp->pixels[k];
                const int32_t px = x0 + p.i * sx, py = y0 + p.j * sy;
                if (p.w == F)
                    SetPixel(px, py, colour);
                else if (p.w == H)
                    HalfBlendPixel(px, py, colour);
                else
                    BlendPixel(px, py, spread, p.w);
            }
            return;
        }
    }
    DrawWideSegment(x0 * 256, y0 * 256, x1 * 256, y1 * 256,
                    width > 0x7FFFFF ? 0x7FFFFFFF : width * 256, colour);
}

void SolidCanvas::DrawWideHLine(int32_t x, int32_t y, int32_t n, int32_t width, uint32_t colour)
{
    if (n == 0 || width <= 0)
        return;
    const int64_t first = n > 0 ? x : static_cast<int64_t>(x) + n + 1;
    const int64_t last = n > 0 ? static_cast<int64_t>(x) + n - 1 : x;
    const Run cols = ClipRun(first, last, clipLeft_, clipRight_);
    const int64_t half = width / 2;
    const int64_t top = static_cast<int64_t>(y) - half, bottom = static_cast<int64_t>(y) + half;
    const Run rows = ClipRun(top, bottom, clipTop_, clipBottom_);
    if (cols.first > cols.last)
        return;
    const auto count = static_cast<int32_t>(cols.last - cols.first + 1);
    const bool even = (width & 1) == 0;
    for (int64_t row = rows.first; row <= rows.last; ++row) {
        uint16_t* p = PixelAt(static_cast<int32_t>(cols.first), static_cast<int32_t>(row));
        if (even && (row == top || row == bottom))
            HalfBlendSpan(p, count, colour);
        else
            FillSpan(p, count, colour);
    }
}

void SolidCanvas::DrawWideVLine(int32_t x, int32_t y, int32_t n, int32_t width, uint32_t colour)
{
    if (n == 0 || width <= 0)
        return;
    const int64_t first = n > 0 ? y : static_cast<int64_t>(y) + n + 1;
    const int64_t last = n > 0 ? static_cast<int64_t>(y) + n - 1 : y;
    const Run rows = ClipRun(first, last, clipTop_, clipBottom_);
    const int64_t half = width / 2;
    const int64_t left = static_cast<int64_t>(x) - half, right = static_cast<int64_t>(x) + half;
    const Run cols = ClipRun(left, right, clipLeft_, clipRight_);
    if (cols.first > cols.last)
        return;
    const auto count = static_cast<int32_t>(cols.last - cols.first + 1);
    const bool even = (width & 1) == 0;
    const bool halfLeft = even && cols.first == left;
    const bool halfRight = even && cols.last == right;
    for (int64_t row = rows.first; row <= rows.last; ++row) {
        uint16_t* p = PixelAt(static_cast<int32_t>(cols.first), static_cast<int32_t>(row));
        int32_t n2 = count;
        if (halfLeft) {
            HalfBlendSpan(p++, 1, colour);
            --n2;
        }
        if (halfRight && n2 > 0) {
            HalfBlendSpan(p + n2 - 1, 1, colour);
            --n2;
        }
        FillSpan(p, n2, colour);
    }
}

void SolidCanvas::FillRectCoverage(int64_t left, int64_t right, int64_t top, int64_t bottom,
                                   uint32_t colour)
{
    left = std::max<int64_t>(left, static_cast<int64_t>(clipLeft_) << 8);
    right = std::min<int64_t>(right, static_cast<int64_t>(clipRight_) << 8);
    top = std::max<int64_t>(top, static_cast<int64_t>(clipTop_) << 8);
    bottom = std::min<int64_t>(bottom, static_cast<int64_t>(clipBottom_) << 8);
    if (left >= right || top >= bottom)
        return;
    const Coverage cols = CoverageOf(left, right);
    const Coverage rows = CoverageOf(top, bottom);
    const uint32_t spread = CanvasBlend::Spread(colour & 0xFFFFu);
    const auto blend = [&](uint16_t* p, int32_t weight) {
        if (weight >= CanvasBlend::kFullWeight)
            *p = static_cast<uint16_t>(colour);
        else if (weight > 0)
            *p = CanvasBlend::BlendSpread(spread, *p, weight);
    };
    for (int64_t row = rows.first; row <= rows.last; ++row) {
        const int32_t rowWeight = row == rows.first  ? rows.firstWeight
                                  : row == rows.last ? rows.lastWeight
                                                     : CanvasBlend::kFullWeight;
        uint16_t* p = PixelAt(static_cast<int32_t>(cols.first), static_cast<int32_t>(row));
        const auto count = static_cast<int32_t>(cols.last - cols.first + 1);
        if (count == 1) {
            blend(p, (cols.firstWeight * rowWeight) >> 5);
            continue;
        }
        blend(p, (cols.firstWeight * rowWeight) >> 5);
        blend(p + count - 1, (cols.lastWeight * rowWeight) >> 5);
        if (rowWeight == CanvasBlend::kFullWeight) {
            FillSpan(p + 1, count - 2, colour);
        } else {
            for (int32_t i = 1; i < count - 1; ++i)
                blend(p + i, rowWeight);
        }
    }
}

void SolidCanvas::DrawWideLineFixed(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                                    uint32_t colour)
{
    // Far ends are halved into range as the integer lines' are; it bounds the products below.
    BringIntoRange(x0, y0, kCoordLimit << 8);
    BringIntoRange(x1, y1, kCoordLimit << 8);
    if ((x0 == x1 && y0 == y1) || width <= 0)
        return;
    const int64_t half = (width < 256 ? 0 : static_cast<int64_t>(width) - 256) >> 1;
    if (y0 == y1) {
        if (x1 < x0)
            std::swap(x0, x1);
        FillRectCoverage(x0, static_cast<int64_t>(x1) + 256, y0 - half, y0 + half + 256, colour);
        return;
    }
    if (x0 == x1) {
        if (y1 < y0)
            std::swap(y0, y1);
        FillRectCoverage(x0 - half, x0 + half + 256, y0, static_cast<int64_t>(y1) + 256, colour);
        return;
    }
    DrawWideSegment(x0, y0, x1, y1, std::max(width, 256), colour);
}

void SolidCanvas::DrawWideSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                                  uint32_t colour)
{
    BringIntoRange(x0, y0, kCoordLimit << 8);
    BringIntoRange(x1, y1, kCoordLimit << 8);
    const int64_t dx = static_cast<int64_t>(x1) - x0, dy = static_cast<int64_t>(y1) - y0;
    if (dx == 0 || dy == 0 || width <= 0)
        return;
    // Work in one orientation: major coordinate u increasing, minor v not decreasing. The major
    // axis is sampled at whole pixels, the minor one at the pixel centre; a mirrored major axis
    // maps pixel i to -i, which keeps that sampling.
    const bool yMajor = std::abs(dx) < std::abs(dy);
    int64_t a0 = yMajor ? y0 : x0, m0 = yMajor ? x0 : y0;
    int64_t a1 = yMajor ? y1 : x1, m1 = yMajor ? x1 : y1;
    if (m1 < m0) {
        std::swap(a0, a1);
        std::swap(m0, m1);
    }
    const bool mirrored = a1 < a0;
    if (mirrored) {
        a0 = -a0;
        a1 = -a1;
    }
    const int64_t da = a1 - a0, dm = m1 - m0;
    const uint64_t square = static_cast<uint64_t>(da * da + dm * dm) << 16;
    const int64_t len =
        IntSqrt64(static_cast<uint32_t>(square), static_cast<uint32_t>(square >> 32));
    if (len <= 0)
        return;
    const int64_t w = width;
    const int64_t bias = w < 5 * 256 ? 0x10000 : w < 12 * 256 ? 0x8000 : 0;
    // All in 16.16: the long sides' slope, the band's thickness across one major step, and the
    // corners' offsets along (h) and across (c) the major axis.
    const int64_t slope = (dm << 16) / da;
    const int64_t t = w * len / da;
    const int64_t h = MulDiv(w * dm, 0x10000, len) / 2;
    const int64_t c = MulDiv(w * da, 0x10000, len) / 2;
    const int64_t u0 = a0 << 8, v0 = (m0 << 8) + 0x8000;
    const int64_t u1 = a1 << 8, v1 = (m1 << 8) + 0x8000;
    // A and C end the upper side, B and D the lower one; B-A and D-C are the end faces.
    const int64_t au = u0 + h, av = v0 - c, bu = u0 - h;
    const int64_t cu = u1 + h, du = u1 - h, dv = v1 + c;

    const int32_t majorLo = yMajor ? clipTop_ : clipLeft_;
    const int32_t majorHi = yMajor ? clipBottom_ : clipRight_;
    const int32_t minorLo = yMajor ? clipLeft_ : clipTop_;
    const int32_t minorHi = yMajor ? clipRight_ : clipBottom_;
    // Clip columns in the working orientation.
    const int64_t iLo = mirrored ? 1 - static_cast<int64_t>(majorHi) : majorLo;
    const int64_t iHi =
        mirrored ? -static_cast<int64_t>(majorLo) : static_cast<int64_t>(majorHi) - 1;
    const int64_t iFirst = std::max(CeilPixel(bu), iLo);
    const int64_t iLast = std::min(FloorPixel(cu), iHi);

    const uint16_t plain = static_cast<uint16_t>(colour);
    const uint32_t spread = CanvasBlend::Spread(plain);
    const auto blendAt = [&](int64_t major, int64_t j, int32_t weight) {
        if (weight <= 0 || j < minorLo || j >= minorHi)
            return;
        const auto jj = static_cast<int32_t>(j), mm = static_cast<int32_t>(major);
        if (yMajor)
            BlendPixel(jj, mm, spread, weight);
        else
            BlendPixel(mm, jj, spread, weight);
    };
    for (int64_t i = iFirst; i <= iLast; ++i) {
        const int64_t u = i << 16;
        const int64_t major = mirrored ? -i : i;
        const int64_t side = av + (((u - au) * slope) >> 16);
        // Top and bottom boundaries of the column: a long side, or an end face (not smoothed,
        // pulled in by the bias, which evens out the rows it touches but hardly covers).
        const bool topSide = u >= au;
        const bool bottomSide = u <= du;
        const int64_t top = topSide ? side : av + ((au - u) * da) / dm + bias;
        const int64_t bottom = bottomSide ? side + t : dv - ((u - du) * da) / dm - bias;
        if (top >= bottom)
            continue;
        int64_t firstFull, lastFull;
        if (topSide) {
            blendAt(major, FloorPixel(top), static_cast<int32_t>((0x10000 - (top & 0xFFFF)) >> 11));
            firstFull = FloorPixel(top) + 1;
        } else {
            firstFull = FloorPixel(top);  // every row the face end touches
        }
        if (bottomSide) {
            blendAt(major, FloorPixel(bottom), static_cast<int32_t>((bottom & 0xFFFF) >> 11));
            lastFull = FloorPixel(bottom) - 1;
        } else {
            lastFull = CeilPixel(bottom) - 1;
        }
        const Run run = ClipRun(firstFull, lastFull, minorLo, minorHi);
        if (run.first > run.last)
            continue;
        const auto mm = static_cast<int32_t>(major);
        if (topSide && bottomSide) {
            if (yMajor) {
                FillSpan(PixelAt(static_cast<int32_t>(run.first), mm),
                         static_cast<int32_t>(run.last - run.first + 1), plain);
            } else {
                for (int64_t j = run.first; j <= run.last; ++j)
                    *PixelAt(mm, static_cast<int32_t>(j)) = plain;
            }
        } else {
            // End zones write through SetPixel, each pixel clipped by itself.
            for (int64_t j = run.first; j <= run.last; ++j) {
                const auto jj = static_cast<int32_t>(j);
                if (yMajor)
                    SetPixel(jj, mm, colour);
                else
                    SetPixel(mm, jj, colour);
            }
        }
    }
}
