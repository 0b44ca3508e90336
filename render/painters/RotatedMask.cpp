#include "RotatedMask.h"

#include "BlendCanvas.h"
#include "MapImage.h"
#include "RenderArithmetic.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int64_t kUnit = 4095;
constexpr int32_t kFractionBits = 12;
constexpr int64_t kLongSide = int64_t{1} << 20;

enum class Turn { None, Quarter, Half, QuarterBack };

struct Rotation {
    Turn turn = Turn::None;
    int64_t w = 0, h = 0;       // after the turn
    int64_t cosine = 0, sine = 0;  // what is left for the shears, in 1/4095
    int64_t tangent = 0;        // of half that angle
    int64_t outWidth = 0, outHeight = 0;
    int64_t shearWidth = 0;     // of both intermediate images
};

// Sines within the dead zone count as 0: the canvas's table entry for 0 degrees plus 45/4096 of
// the step to 5 degrees.
int64_t DeadZone(const BlendCanvas& canvas)
{
    return canvas.Sine(0) + (static_cast<int64_t>(canvas.Sine(1)) - canvas.Sine(0)) * 45 / 4096;
}

Rotation Plan(const BlendCanvas& canvas, const MapImage& source, int32_t a, int32_t b)
{
    int64_t x = a, y = b;
    if (x == 0 && y == 0)
        x = 1;  // a zero-size label box has no direction
    // A short vector's rounded length is far off ((1, 1) would give 1): lengthen it first, so
    // that sine and cosine are exact to 1/4095 whatever the caller's scale.
    while (std::llabs(x) < kLongSide && std::llabs(y) < kLongSide) {
        x *= 2;
        y *= 2;
    }
    const uint64_t square = static_cast<uint64_t>(x * x) + static_cast<uint64_t>(y * y);
    const int64_t r = std::max<int64_t>(
        1, IntSqrt64(static_cast<uint32_t>(square), static_cast<uint32_t>(square >> 32)));
    const int64_t s = y * kUnit / r;
    const int64_t c = x * kUnit / r;
    const int64_t dead = DeadZone(canvas);

    Rotation p;
    const int64_t W = source.width, H = source.height;
    if (s > dead) {
        p = {Turn::Quarter, H, W, s, -c};
    } else if (c < -dead) {
        p = {Turn::Half, W, H, -c, -s};
    } else if (s < -dead) {
        p = {Turn::QuarterBack, H, W, -s, c};
    } else {
        p = {Turn::None, W, H, c, s};
    }
    p.tangent = p.sine * kUnit / (p.cosine + kUnit);
    const int64_t absSine = std::llabs(p.sine);
    p.outWidth = ((p.h * absSine) >> kFractionBits) + ((p.cosine * p.w) >> kFractionBits) + 1;
    p.outHeight = ((p.w * absSine) >> kFractionBits) + ((p.cosine * p.h) >> kFractionBits) + 1;
    p.shearWidth = p.w + ((p.h * std::llabs(p.tangent)) >> kFractionBits);
    return p;
}

// Splits a run of bytes, each at its own position from the offset (1/4096 pixel) on: q/32 of a
// byte stays, the rest is carried to the next position. Positions outside 0..limit-1 are skipped;
// the carry after the last byte goes to the next position unless dropLastCarry.
void SplitRun(const uint8_t* in, int64_t inStep, int64_t count, uint8_t* out, int64_t outStep,
              int64_t limit, int64_t offset, bool dropLastCarry)
{
    const int64_t start = offset >> kFractionBits;
    const uint32_t q = 31u - ((static_cast<uint64_t>(offset) >> 7) & 31u);
    uint32_t carry = 0;
    int64_t pos = start;
    for (int64_t k = 0; k < count; ++k, ++pos, in += inStep) {
        const uint32_t v = *in;
        if (v == 0 && carry == 0)
            continue;
        const uint32_t share = (q * v) >> 5;
        if (pos >= 0 && pos < limit)
            out[pos * outStep] = static_cast<uint8_t>(std::min<uint32_t>(share + carry, 255));
        carry = v - share;
    }
    if (!dropLastCarry && carry != 0 && pos >= 0 && pos < limit)
        out[pos * outStep] = static_cast<uint8_t>(carry);
}

const uint8_t* BytesOf(const MapImage& image)
{
    return reinterpret_cast<const uint8_t*>(image.pixels);
}

}  // namespace

uint32_t RotatedMaskSize(const BlendCanvas& canvas, const MapImage& source, MaskSize* out,
                         int32_t a, int32_t b)
{
    const Rotation p = Plan(canvas, source, a, b);
    const int64_t turned = p.turn == Turn::None ? 0 : p.w * p.h;
    const int64_t scratch = turned + (p.outHeight + p.h) * p.shearWidth;
    if (p.outWidth > 0xFFFF || p.outHeight > 0xFFFF || scratch > 0xFFFFFFFF) {
        *out = {0, 0};
        return 0;
    }
    *out = {static_cast<uint16_t>(p.outWidth), static_cast<uint16_t>(p.outHeight)};
    return static_cast<uint32_t>(scratch);
}

void RotateCoverageMask(const BlendCanvas& canvas, const MapImage& source, MapImage& destination,
                        int32_t a, int32_t b, uint8_t* scratch)
{
    const Rotation p = Plan(canvas, source, a, b);
    if (p.outWidth > 0xFFFF || p.outHeight > 0xFFFF || destination.width != p.outWidth ||
        destination.height != p.outHeight || source.pixels == nullptr ||
        destination.pixels == nullptr || scratch == nullptr)
        return;
    const int64_t W = source.width, H = source.height;
    const uint8_t* src = BytesOf(source);
    const uint8_t* turned = src;
    uint8_t* next = scratch;
    if (p.turn != Turn::None) {
        uint8_t* t = scratch;
        for (int64_t y = 0; y < H; ++y)
            for (int64_t x = 0; x < W; ++x) {
                const uint8_t v = src[y * W + x];
                if (p.turn == Turn::Quarter)
                    t[(W - 1 - x) * H + y] = v;
                else if (p.turn == Turn::Half)
                    t[(H - 1 - y) * W + (W - 1 - x)] = v;
                else
                    t[x * H + (H - 1 - y)] = v;
            }
        turned = t;
        next += W * H;
    }
    const int64_t w = p.w, h = p.h, n = p.shearWidth, outH = p.outHeight;
    const int64_t t = p.tangent, s = p.sine;
    uint8_t* first = next;
    uint8_t* second = first + n * h;

    for (int64_t j = 0; j < h; ++j) {
        const int64_t offset = t >= 0 ? ((2 * j + 1) * t) >> 1 : ((2 * j + 1 - 2 * h) * t) >> 1;
        SplitRun(turned + j * w, 1, w, first + j * n, 1, n, offset, false);
    }
    int64_t offset = s > 0 ? s * (w - 1) : s * (n - w);
    for (int64_t i = 0; i < n; ++i, offset -= s)
        SplitRun(first + i, n, h, second + i, n, outH, offset, false);

    uint8_t* out = reinterpret_cast<uint8_t*>(destination.pixels);
    const int64_t outW = p.outWidth;
    const int64_t base = s >= 0 ? (-(t * (w - 1) * s)) >> kFractionBits
                                : ((4096 - 4096 * outH - s * (w - 1)) * t) >> kFractionBits;
    for (int64_t i = 0; i < outH; ++i)
        SplitRun(second + i * n, 1, n, out + i * outW, 1, outW, base + i * t, true);
}
