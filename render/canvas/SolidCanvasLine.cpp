// Antialiased one-pixel lines: one walker shared by the plain, smooth, pattern and gradient lines.
#include "CanvasBlend.h"
#include "RenderArithmetic.h"
#include "SolidCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr uint32_t kPhaseMask = 0x1FFFFF;

struct ClipBox {
    int32_t left, right, top, bottom;
};

struct WalkInfo {
    bool swapped;         // the walk runs from (x1, y1)
    int32_t majorLength;  // |major delta|
};

// Walks the line's rows (or columns) inside the clip rectangle and hands each pixel of a row's
// pair to plot(x, y, weight 0..32, k) with k the row's index counted from the walk's start. The
// rows and columns outside the clip are skipped in closed form; single pixels of a pair that fall
// outside are left to plot's own clip test. Degenerate lines (no major length) walk nothing.
template <typename Plot>
WalkInfo WalkLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const ClipBox& clip, Plot plot)
{
    const bool yMajor = std::abs(x1 - x0) < std::abs(y1 - y0);
    int32_t a0 = yMajor ? y0 : x0, b0 = yMajor ? x0 : y0;
    int32_t a1 = yMajor ? y1 : x1, b1 = yMajor ? x1 : y1;
    const bool swapped = a1 < a0;
    if (swapped) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const int32_t majorLength = a1 - a0;
    WalkInfo info{swapped, majorLength};
    if (majorLength == 0)
        return info;
    const int64_t m = (static_cast<int64_t>(std::abs(b1 - b0)) << 16) / majorLength;
    const bool forward = b1 > b0;  // the minor coordinate increases

    const int32_t majorLo = yMajor ? clip.top : clip.left;
    const int32_t majorHi = yMajor ? clip.bottom : clip.right;
    const int32_t minorLo = yMajor ? clip.left : clip.top;
    const int32_t minorHi = yMajor ? clip.right : clip.bottom;

    int64_t kFirst = a0 < majorLo ? static_cast<int64_t>(majorLo) - a0 : 0;
    int64_t kLast = static_cast<int64_t>(a1 < majorHi - 1 ? a1 : majorHi - 1) - a0;
    // Rows whose pair overlaps the clip columns. Moving forward the pair is floor(X), floor(X)+1;
    // otherwise ceil(X)-1, ceil(X).
    const int64_t start = static_cast<int64_t>(b0) << 16;
    const int64_t lo = forward ? (static_cast<int64_t>(minorLo) - 1) << 16
                               : ((static_cast<int64_t>(minorLo) - 1) << 16) + 1;
    const int64_t hi = forward ? (static_cast<int64_t>(minorHi) << 16) - 1
                               : static_cast<int64_t>(minorHi) << 16;
    if (m == 0) {
        if (start < lo || start > hi)
            return info;
    } else if (forward) {
        if (start < lo)
            kFirst = std::max(kFirst, (lo - start + m - 1) / m);
        kLast = hi < start ? -1 : std::min(kLast, (hi - start) / m);
    } else {
        if (start > hi)
            kFirst = std::max(kFirst, (start - hi + m - 1) / m);
        kLast = start < lo ? -1 : std::min(kLast, (start - lo) / m);
    }
    for (int64_t k = kFirst; k <= kLast; ++k) {
        const int64_t x = forward ? start + m * k : start - m * k;
        const int64_t whole = x >> 16;
        const int64_t frac = x & 0xFFFF;
        int64_t nearPixel = whole;
        int64_t f = 0x10000 - frac;
        if (!forward) {
            nearPixel = frac != 0 ? whole + 1 : whole;
            f = frac != 0 ? frac : 0x10000;
        }
        const int32_t weight = static_cast<int32_t>(f >> 11);
        const int32_t near = static_cast<int32_t>(nearPixel);
        const int32_t other = forward ? near + 1 : near - 1;
        const int32_t major = static_cast<int32_t>(a0 + k);
        const auto kk = static_cast<int32_t>(k);
        if (yMajor) {
            plot(near, major, weight, kk);
            plot(other, major, CanvasBlend::kFullWeight - weight, kk);
        } else {
            plot(major, near, weight, kk);
            plot(major, other, CanvasBlend::kFullWeight - weight, kk);
        }
    }
    return info;
}

// The pattern's coverage (16-bit fraction) at a phase, between the bit and the next one.
uint32_t PatternValue(uint32_t pattern, uint32_t phase)
{
    const uint32_t k = (phase >> 16) & 31u;
    const uint32_t frac = phase & 0xFFFFu;
    return ((pattern >> k) & 1u) * (0x10000u - frac) + ((pattern >> ((k + 1) & 31u)) & 1u) * frac;
}

}  // namespace

void SolidCanvas::DrawLineWalk(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                               bool smooth)
{
    BringIntoRange(x0, y0);
    BringIntoRange(x1, y1);
    if (y0 == y1) {
        const int32_t n = x1 - x0;
        DrawHSpan(x0, y0, n >= 0 ? n + 1 : n - 1, colour);
        return;
    }
    if (x0 == x1) {
        const int32_t n = y1 - y0;
        DrawVSpan(x0, y0, n >= 0 ? n + 1 : n - 1, colour);
        return;
    }
    const uint32_t spread = CanvasBlend::Spread(colour & 0xFFFFu);
    WalkLine(x0, y0, x1, y1, {clipLeft_, clipRight_, clipTop_, clipBottom_},
             [&](int32_t x, int32_t y, int32_t weight, int32_t) {
                 if (weight <= 0 || !InClip(x, y))
                     return;
                 uint16_t* p = PixelAt(x, y);
                 *p = CanvasBlend::BlendSpread(spread, *p, weight);
                 if (smooth)
                     *p = CanvasBlend::BlendSpread(spread, *p, weight);
             });
}

void SolidCanvas::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour)
{
    DrawLineWalk(x0, y0, x1, y1, colour, false);
}

void SolidCanvas::DrawLineSmooth(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour)
{
    DrawLineWalk(x0, y0, x1, y1, colour, true);
}

void SolidCanvas::DrawPatternLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                                  uint32_t pattern)
{
    BringIntoRange(x0, y0);
    BringIntoRange(x1, y1);
    const uint32_t spread = CanvasBlend::Spread(colour & 0xFFFFu);
    const auto oldPhase = static_cast<uint32_t>(dashPhase_);
    if (x0 == x1 || y0 == y1) {
        // A run along a row or a column, one pattern bit a pixel from the old phase at (x0, y0).
        const bool row = y0 == y1;
        const int32_t from = row ? x0 : y0;
        const int32_t to = row ? x1 : y1;
        const int32_t length = std::abs(to - from);
        dashPhase_ = static_cast<int32_t>((oldPhase + (static_cast<uint32_t>(length) << 16)) &
                                          kPhaseMask);
        const int32_t across = row ? y0 : x0;
        if (row ? (across < clipTop_ || across >= clipBottom_)
                : (across < clipLeft_ || across >= clipRight_))
            return;
        const int32_t lo = row ? clipLeft_ : clipTop_;
        const int32_t hi = row ? clipRight_ - 1 : clipBottom_ - 1;
        const int32_t step = to >= from ? 1 : -1;
        // Pixel i of the run lies at from + i * step; keep the i inside the clip.
        int64_t iFirst = 0, iLast = length;
        if (step > 0) {
            iFirst = std::max<int64_t>(iFirst, static_cast<int64_t>(lo) - from);
            iLast = std::min<int64_t>(iLast, static_cast<int64_t>(hi) - from);
        } else {
            iFirst = std::max<int64_t>(iFirst, static_cast<int64_t>(from) - hi);
            iLast = std::min<int64_t>(iLast, static_cast<int64_t>(from) - lo);
        }
        for (int64_t i = iFirst; i <= iLast; ++i) {
            const uint32_t phase = (oldPhase + (static_cast<uint32_t>(i) << 16)) & kPhaseMask;
            const auto weight = static_cast<int32_t>(PatternValue(pattern, phase) >> 11);
            const auto at = static_cast<int32_t>(from + i * step);
            if (row)
                BlendPixel(at, across, spread, weight);
            else
                BlendPixel(across, at, spread, weight);
        }
        return;
    }
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const uint32_t length = IntSqrt64(0, static_cast<uint32_t>(dx * dx + dy * dy));
    const uint32_t major = static_cast<uint32_t>(std::max(std::abs(dx), std::abs(dy)));
    const uint32_t perStep = length / major;
    const uint32_t newPhase = (oldPhase + major * perStep) & kPhaseMask;
    dashPhase_ = static_cast<int32_t>(newPhase);
    // The walk runs from the end with the smaller major coordinate; the phase follows it.
    const bool walkFromEnd = std::abs(dx) < std::abs(dy) ? y1 < y0 : x1 < x0;
    const uint32_t phaseStart = walkFromEnd ? newPhase : oldPhase;
    const uint32_t phaseStep = walkFromEnd ? 0u - perStep : perStep;
    WalkLine(x0, y0, x1, y1, {clipLeft_, clipRight_, clipTop_, clipBottom_},
             [&](int32_t x, int32_t y, int32_t weight, int32_t k) {
                 const uint32_t phase =
                     (phaseStart + phaseStep * static_cast<uint32_t>(k)) & kPhaseMask;
                 const uint64_t value = PatternValue(pattern, phase);
                 BlendPixel(x, y, spread,
                            static_cast<int32_t>((value * static_cast<uint32_t>(weight)) >> 16));
             });
}

void SolidCanvas::DrawGradientLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                   uint32_t colourTop, uint32_t colourBottom, uint8_t,
                                   int32_t yTop, int32_t yBottom)
{
    BringIntoRange(x0, y0);
    BringIntoRange(x1, y1);
    const auto split = [](uint32_t c, int64_t out[3]) {
        out[0] = static_cast<int64_t>(c & 0xF800u) << 8;
        out[1] = static_cast<int64_t>(c & 0x07E0u) << 13;
        out[2] = static_cast<int64_t>(c & 0x001Fu) << 19;
    };
    int64_t top[3], bottom[3], step[3] = {0, 0, 0};
    split(colourTop, top);
    split(colourBottom, bottom);
    if (yBottom != yTop)
        for (int i = 0; i < 3; ++i)
            step[i] = (bottom[i] - top[i]) / (static_cast<int64_t>(yBottom) - yTop);
    WalkLine(x0, y0, x1, y1, {clipLeft_, clipRight_, clipTop_, clipBottom_},
             [&](int32_t x, int32_t y, int32_t weight, int32_t) {
                 uint32_t colour = colourBottom & 0xFFFFu;
                 if (y <= yTop) {
                     colour = colourTop & 0xFFFFu;
                 } else if (y < yBottom) {
                     const int64_t j = static_cast<int64_t>(y) - yTop;
                     colour = static_cast<uint32_t>(((top[0] + j * step[0]) & 0xF80000) >> 8 |
                                                    ((top[1] + j * step[1]) & 0xFC0000) >> 13 |
                                                    ((top[2] + j * step[2]) >> 19));
                 }
                 BlendPixel(x, y, CanvasBlend::Spread(colour), weight);
             });
}

namespace {

// Distance in 16.16 bits from phase to the next set bit of a pattern of period bits (0 when the
// bit at phase is set). The pattern has a set bit within the period.
uint32_t GapToSetBit(uint32_t pattern, uint32_t phase, uint32_t period)
{
    const uint32_t bit = phase >> 16;
    if ((pattern >> bit) & 1u)
        return 0;
    const uint32_t span = period << 16;
    for (uint32_t i = 1; i < period; ++i) {
        const uint32_t j = (bit + i) % period;
        if ((pattern >> j) & 1u)
            return ((j << 16) + span - phase) % span;
    }
    return 0;
}

// Distance from phase to the end of its run of set bits; 0 when the bit is clear and a whole
// period when every bit is set.
uint32_t RunOfSetBits(uint32_t pattern, uint32_t phase, uint32_t period)
{
    const uint32_t bit = phase >> 16;
    if (((pattern >> bit) & 1u) == 0)
        return 0;
    const uint32_t span = period << 16;
    for (uint32_t i = 1; i < period; ++i) {
        const uint32_t c = (bit + i) % period;
        if (((pattern >> c) & 1u) == 0)
            return ((c << 16) + span - phase) % span;
    }
    return span;
}

}  // namespace

void SolidCanvas::DrawDashedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                                 uint32_t colour, uint32_t pattern, uint8_t roundCaps)
{
    if (pattern == 0xFFFFFFFFu) {
        DrawWideLine(x0, y0, x1, y1, width, colour);
        return;
    }
    BringIntoRange(x0, y0);
    BringIntoRange(x1, y1);
    const int64_t dx = x1 - x0, dy = y1 - y0;
    if ((dx == 0 && dy == 0) || pattern == 0 || width <= 0)
        return;
    const int64_t length = IntSqrt64(0, static_cast<uint32_t>(dx * dx + dy * dy));
    if (length <= 0)
        return;
    // The point at remaining length r (16.16) back from the end, in 1/256 pixel.
    const auto pointX = [&](int64_t r) {
        return static_cast<int32_t>((static_cast<int64_t>(x1) << 8) - ((dx * r) << 8) / length);
    };
    const auto pointY = [&](int64_t r) {
        return static_cast<int32_t>((static_cast<int64_t>(y1) << 8) - ((dy * r) << 8) / length);
    };
    const int32_t fixedWidth = width << 8;
    if (roundCaps == 0) {
        // One pattern bit is width pixels long.
        uint32_t phase = static_cast<uint32_t>(dashPhase_) & kPhaseMask;
        dashPhase_ =
            static_cast<int32_t>((phase + static_cast<uint32_t>(length / width)) & kPhaseMask);
        int64_t r = length;
        do {
            const uint32_t gap = GapToSetBit(pattern, phase, 32);
            r -= static_cast<int64_t>(gap) * width;
            if (r < 0)
                break;
            const int32_t sx = pointX(r), sy = pointY(r);
            const uint32_t dashStart = (phase + gap) & kPhaseMask;
            const uint32_t run = RunOfSetBits(pattern, dashStart, 32);
            r = std::max<int64_t>(0, r - static_cast<int64_t>(run) * width);
            DrawWideLineFixed(sx, sy, pointX(r), pointY(r), fixedWidth, colour);
            phase = (dashStart + run) & kPhaseMask;
        } while (r > 0);
        return;
    }
    // Round caps: a 30-bit pattern, one bit half the width long, each dash ended by two dots.
    constexpr uint32_t kRoundSpan = 30u << 16;
    if ((pattern & 0x3FFFFFFFu) == 0)
        return;
    uint32_t phase = static_cast<uint32_t>(dashPhase_) % kRoundSpan;
    dashPhase_ = static_cast<int32_t>(
        (phase + static_cast<uint64_t>(2 * length / width)) % kRoundSpan);
    int64_t r = length;
    do {
        const uint32_t gap = GapToSetBit(pattern, phase, 30);
        const int64_t rs = r - static_cast<int64_t>(gap) * width / 2;
        if (rs <= 0)
            break;
        const int32_t sx = pointX(rs), sy = pointY(rs);
        const uint32_t dashStart = (phase + gap) % kRoundSpan;
        const uint32_t run = RunOfSetBits(pattern, dashStart, 30);
        r = std::max<int64_t>(0, rs - static_cast<int64_t>(run) * width / 2);
        const int32_t ex = pointX(r), ey = pointY(r);
        DrawWideLineFixed(sx, sy, ex, ey, fixedWidth, colour);
        DrawDot(sx >> 8, sy >> 8, width, colour);
        DrawDot(ex >> 8, ey >> 8, width, colour);
        phase = dashStart + run;
        if (phase >= kRoundSpan)
            phase -= kRoundSpan;
    } while (r > 0);
}
