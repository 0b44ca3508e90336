// Rail, double and zigzag lines, drawn through the canvas's own line operations.
#include "CanvasSurface.h"
#include "RenderArithmetic.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int64_t kTickPeriod = 0xC0000;    // 12 pixels
constexpr int64_t kZigzagPeriod = 0x90000;  // 9 pixels
constexpr int64_t kZigzagStroke = 0x48000;  // 4.5 pixels
constexpr int32_t kTan10 = 11555;           // tan 10 degrees in 16.16

// Length in 16.16 of a delta whose ends lie within +-16384, rounded to nearest.
int64_t Length16(int64_t dx, int64_t dy)
{
    return IntSqrt64(0, static_cast<uint32_t>(dx * dx + dy * dy));
}

int32_t Pixel(int64_t v16)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v16 >> 16, INT32_MIN, INT32_MAX));
}

int32_t Saturate(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void CanvasSurface::BringIntoRange(int32_t& x, int32_t& y, int32_t limit)
{
    while (x < -limit || x > limit) {
        x >>= 1;
        y >>= 1;
    }
    while (y < -limit || y > limit) {
        x >>= 1;
        y >>= 1;
    }
}

// The ends are brought into range first, as the operations called here do with theirs, so that
// the squared length fits its 64-bit root.
void CanvasSurface::DrawRailLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                                 int32_t width)
{
    BringIntoRange(x0, y0);
    BringIntoRange(x1, y1);
    if (width >= 3) {
        // White dashes drawn twice from the same phase: partly covered pixels blend twice.
        DrawWideLine(x0, y0, x1, y1, 3, colour);
        const int32_t phase = dashPhase_;
        DrawPatternLine(x0, y0, x1, y1, 0xFFFF, 0xFF00FF00);
        dashPhase_ = phase;
        DrawPatternLine(x0, y0, x1, y1, 0xFFFF, 0xFF00FF00);
        return;
    }
    DrawLine(x0, y0, x1, y1, colour);
    if (x0 == x1 && y0 == y1)
        return;
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t length = Length16(dx, dy);
    // Tick vector, 2 pixels across; step vector, 12 pixels along (16.16).
    const int64_t px = (dy << 33) / length, py = (dx << 33) / length;
    const int64_t sx = ((12 * dx) << 32) / length, sy = ((12 * dy) << 32) / length;
    const int64_t t = tickPhase_;
    tickPhase_ = static_cast<int32_t>((t - (length % kTickPeriod) / 12) & 0xFFFF);
    const int64_t d = 12 * t;  // to the first tick
    if (length - d < 0)
        return;
    const int64_t ox = ((d >> 8) * (sx >> 8)) / 12, oy = ((d >> 8) * (sy >> 8)) / 12;
    int64_t ax = (static_cast<int64_t>(x0) << 16) + ox + px + 0x8000;
    int64_t ay = (static_cast<int64_t>(y0) << 16) + oy - py + 0x8000;
    const int64_t ticks = (length - d + kTickPeriod) / kTickPeriod;
    for (int64_t k = 0; k < ticks; ++k, ax += sx, ay += sy)
        DrawLine(Pixel(ax), Pixel(ay), Pixel(ax - 2 * px), Pixel(ay + 2 * py), colour);
}

void CanvasSurface::DrawDoubleLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                   uint32_t colour, int32_t width)
{
    BringIntoRange(x0, y0);
    BringIntoRange(x1, y1);
    int64_t h = static_cast<uint32_t>(width) >> 1;
    if (h == 0)
        h = 1;
    int64_t o = static_cast<int64_t>(width) - h;
    if (o == 0)
        o = 1;
    const int32_t phase = dashPhase_;
    if (x0 == x1 && y0 == y1)
        return;
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = std::abs(dx), ady = std::abs(dy);
    const bool wide = adx >= ady;
    const int64_t ratio = wide ? (ady << 16) / adx : (adx << 16) / ady;
    // Offsets of the two lines in units of h and o: {ax, ay, bx, by}.
    struct Offsets {
        int8_t ax, ay, bx, by;
    };
    Offsets k;
    if (ratio <= kTan10) {
        if (wide)
            k = dx > 0 ? Offsets{0, -1, 0, 1} : Offsets{0, 1, 0, -1};
        else
            k = dy > 0 ? Offsets{-1, 0, 1, 0} : Offsets{1, 0, -1, 0};
    } else if (wide) {
        k = dy > 0 ? (dx > 0 ? Offsets{0, -1, -1, 1} : Offsets{1, 1, 0, -1})
                   : (dx > 0 ? Offsets{-1, -1, 0, 1} : Offsets{0, 1, 1, -1});
    } else {
        k = dx > 0 ? (dy > 0 ? Offsets{1, 0, -1, 1} : Offsets{-1, -1, 1, 0})
                   : (dy > 0 ? Offsets{1, 1, -1, 0} : Offsets{-1, 0, 1, -1});
    }
    const int64_t m = std::max(h, o);
    const uint32_t pattern = m <= 1 ? 0xF0F0F0F0u : m == 2 ? 0xFF00FF00u : 0xFFFF0000u;
    DrawPatternLine(Saturate(x0 + k.ax * h), Saturate(y0 + k.ay * h), Saturate(x1 + k.ax * h),
                    Saturate(y1 + k.ay * h), colour, pattern);
    dashPhase_ = phase;
    DrawPatternLine(Saturate(x0 + k.bx * o), Saturate(y0 + k.by * o), Saturate(x1 + k.bx * o),
                    Saturate(y1 + k.by * o), colour, pattern);
}

void CanvasSurface::DrawZigzagLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                   uint32_t colour)
{
    BringIntoRange(x0, y0);
    BringIntoRange(x1, y1);
    if (x0 == x1 && y0 == y1)
        return;
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t bx0 = (static_cast<int64_t>(x0) << 16) + 0x8000;
    const int64_t by0 = (static_cast<int64_t>(y0) << 16) + 0x8000;
    const int64_t length = Length16(dx, dy);
    const int64_t ux = (dx << 32) / length, uy = (dy << 32) / length;
    // Lateral offset at a phase: a triangle wave from +0x8000 at 0 to -0x8000 at 0x8000.
    const auto wave = [](int64_t l) { return l <= 0x8000 ? 0x8000 - 2 * l : 2 * l - 0x18000; };
    const int64_t l = zigzagPhase_;
    const int64_t sx = bx0 + ((9 * wave(l) * dy) << 15) / length;
    const int64_t sy = by0 - ((9 * wave(l) * dx) << 15) / length;
    const int64_t next = (l - (length % kZigzagPeriod) / 9) & 0xFFFF;
    zigzagPhase_ = static_cast<int32_t>(next);
    const int64_t tx =
        (static_cast<int64_t>(x1) << 16) + ((9 * wave(next) * dy) << 15) / length + 0x8000;
    const int64_t ty =
        (static_cast<int64_t>(y1) << 16) - ((9 * wave(next) * dx) << 15) / length + 0x8000;
    const int64_t left = length - 9 * (l & 0x7FFF);  // after the first corner
    if (left < 0) {
        DrawLine(Pixel(sx), Pixel(sy), Pixel(tx), Pixel(ty), colour);
        return;
    }
    const int64_t k = (l >> 8) & 0x7F;
    int64_t side = (l & 0x8000) ? 1 : -1;
    int64_t bx = bx0 + 9 * k * (ux >> 8);
    int64_t by = by0 - 9 * k * ((-uy) >> 8);
    int64_t px = bx + (9 * side * -uy) / 4;
    int64_t py = by + (9 * side * ux) / 4;
    DrawLine(Pixel(sx), Pixel(sy), Pixel(px), Pixel(py), colour);
    if (left > kZigzagStroke) {
        const int64_t corners = (left - kZigzagStroke - 1) / kZigzagStroke + 1;
        for (int64_t i = 0; i < corners; ++i) {
            side = -side;
            bx += (9 * ux) / 2;
            by += (9 * uy) / 2;
            const int64_t qx = bx + (9 * side * -uy) / 4;
            const int64_t qy = by + (9 * side * ux) / 4;
            DrawLine(Pixel(px), Pixel(py), Pixel(qx), Pixel(qy), colour);
            px = qx;
            py = qy;
        }
    }
    DrawLine(Pixel(px), Pixel(py), Pixel(tx), Pixel(ty), colour);
}
