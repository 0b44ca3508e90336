#include "SegmentGeometry.h"

#include "RenderArithmetic.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr int32_t kBelow = 1;  // y > bottom
constexpr int32_t kAbove = 2;  // y < top
constexpr int32_t kRight = 4;  // x > right
constexpr int32_t kLeft = 8;   // x < left
// Each move clears one side for good; more rounds than sides mean the truncated moves oscillate.
constexpr int32_t kMostClipRounds = 8;

// cos 36, sin 36, cos 18, sin 18 degrees times 1024.
constexpr int64_t kCos36 = 828;
constexpr int64_t kSin36 = 602;
constexpr int64_t kCos18 = 974;
constexpr int64_t kSin18 = 316;

// Past this the squared length times 65536 leaves 64 bits.
constexpr int64_t kLongestSide = int64_t{1} << 23;

struct Rect64 {
    int64_t left, right, top, bottom;
};

int32_t CodeOf(int64_t x, int64_t y, const Rect64& r)
{
    int32_t code = 0;
    if (y > r.bottom)
        code = kBelow;
    else if (y < r.top)
        code = kAbove;
    if (x > r.right)
        code |= kRight;
    else if (x < r.left)
        code |= kLeft;
    return code;
}

bool Clip(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2, const Rect64& r)
{
    // Moves interpolate along the original segment, so that the truncation of one move is not
    // carried, with the slope, into the next.
    const int64_t ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;
    int32_t c1 = CodeOf(x1, y1, r);
    int32_t c2 = CodeOf(x2, y2, r);
    for (int32_t round = 0; round < kMostClipRounds; ++round) {
        if ((c1 | c2) == 0)
            return true;
        if ((c1 & c2) != 0)
            return false;
        const bool first = c1 != 0;
        const int32_t code = first ? c1 : c2;
        int64_t x, y;
        if (code & kBelow) {
            y = r.bottom;
            x = ox1 + (ox2 - ox1) * (r.bottom - oy1) / (oy2 - oy1);
        } else if (code & kAbove) {
            y = r.top;
            x = ox1 + (ox2 - ox1) * (r.top - oy1) / (oy2 - oy1);
        } else if (code & kRight) {
            x = r.right;
            y = oy1 + (oy2 - oy1) * (r.right - ox1) / (ox2 - ox1);
        } else {
            x = r.left;
            y = oy1 + (oy2 - oy1) * (r.left - ox1) / (ox2 - ox1);
        }
        if (first) {
            x1 = x;
            y1 = y;
            c1 = CodeOf(x1, y1, r);
        } else {
            x2 = x;
            y2 = y;
            c2 = CodeOf(x2, y2, r);
        }
    }
    return false;
}

// v / 2^18 rounded half away from zero.
int32_t Unit(int64_t v)
{
    constexpr int64_t kHalf = int64_t{1} << 17;
    return static_cast<int32_t>((v + (v < 0 ? -kHalf : kHalf)) / (kHalf * 2));
}

uint32_t Sqrt64(uint64_t v)
{
    return IntSqrt64(static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32));
}

}  // namespace

int32_t ClipSegmentToRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t left,
                          int32_t right, int32_t top, int32_t bottom, int32_t* outX1,
                          int32_t* outY1, int32_t* outX2, int32_t* outY2)
{
    const int32_t segment[4] = {x1, y1, x2, y2};
    const int32_t rectangle[4] = {left, right, top, bottom};
    int32_t out[4];
    if (!ClipSegmentToRectWide(segment, out, rectangle))
        return 0;
    *outX1 = out[0];
    *outY1 = out[1];
    *outX2 = out[2];
    *outY2 = out[3];
    return 1;
}

int32_t ClipSegmentToRectWide(const int32_t* segment, int32_t* out, const int32_t* rectangle)
{
    int64_t x1 = segment[0], y1 = segment[1], x2 = segment[2], y2 = segment[3];
    const Rect64 r{rectangle[0], rectangle[1], rectangle[2], rectangle[3]};
    if (!Clip(x1, y1, x2, y2, r))
        return 0;
    // A clipped end lies between the segment's ends or on the rectangle: it fits 32 bits.
    out[0] = static_cast<int32_t>(x1);
    out[1] = static_cast<int32_t>(y1);
    out[2] = static_cast<int32_t>(x2);
    out[3] = static_cast<int32_t>(y2);
    return 1;
}

int32_t ClipSegmentToCanvas(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, int32_t left,
                            int32_t right, int32_t top, int32_t bottom)
{
    const Rect64 r{int64_t{left} - kGuardBand, int64_t{right} + kGuardBand,
                   int64_t{top} - kGuardBand, int64_t{bottom} + kGuardBand};
    if ((*x1 > r.right && *x2 > r.right) || (*x1 < r.left && *x2 < r.left) ||
        (*y1 > r.bottom && *y2 > r.bottom) || (*y1 < r.top && *y2 < r.top))
        return 0;
    if (CodeOf(*x1, *y1, r) == 0 && CodeOf(*x2, *y2, r) == 0)
        return 1;
    int64_t a = *x1, b = *y1, c = *x2, d = *y2;
    if (!Clip(a, b, c, d, r))
        return 0;
    *x1 = static_cast<int32_t>(a);
    *y1 = static_cast<int32_t>(b);
    *x2 = static_cast<int32_t>(c);
    *y2 = static_cast<int32_t>(d);
    return 1;
}

int32_t BuildSegmentOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t halfWidth,
                            StrokePoint* points, int32_t* count, bool round)
{
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    if (std::llabs(dx) >= kLongestSide || std::llabs(dy) >= kLongestSide)
        return 0;
    const int64_t length = Sqrt64(static_cast<uint64_t>(dx * dx + dy * dy) * 65536u);
    if (length == 0)
        return 0;
    const int64_t e = halfWidth;
    const int64_t h = dx > 0 ? length / 2 : -(length / 2);
    const int64_t k = dy > 0 ? length / 2 : -(length / 2);
    const auto w = static_cast<int32_t>((e * dx * 256 + h) / length);
    const auto b = static_cast<int32_t>((e * dy * 256 + k) / length);
    const StrokePoint a1{x1 - b, y1 + w}, a2{x2 - b, y2 + w};
    const StrokePoint b2{x2 + b, y2 - w}, b1{x1 + b, y1 - w};
    if (!round) {
        points[4] = a1;
        points[3] = a2;
        points[2] = b2;
        points[1] = b1;
        points[0] = a1;
        *count = 5;
        return 1;
    }
    const int64_t D = (e * 256 * dx * 256) / length;
    const int64_t E = (e * 256 * dy * 256) / length;
    auto at = [](int32_t x, int32_t y, int64_t vx, int64_t vy) {
        return StrokePoint{x + Unit(vx), y - Unit(vy)};
    };
    points[12] = a1;
    points[11] = a2;
    points[10] = at(x2, y2, kSin36 * D - kCos36 * E, -kCos36 * D - kSin36 * E);
    points[9] = at(x2, y2, kCos18 * D - kSin18 * E, -kCos18 * E - kSin18 * D);
    points[8] = at(x2, y2, kCos18 * D + kSin18 * E, kSin18 * D - kCos18 * E);
    points[7] = at(x2, y2, kSin36 * D + kCos36 * E, kCos36 * D - kSin36 * E);
    points[6] = b2;
    points[5] = b1;
    points[4] = at(x1, y1, kCos36 * E - kSin36 * D, kCos36 * D + kSin36 * E);
    points[3] = at(x1, y1, kSin18 * E - kCos18 * D, kCos18 * E + kSin18 * D);
    points[2] = at(x1, y1, -kCos18 * D - kSin18 * E, kCos18 * E - kSin18 * D);
    points[1] = at(x1, y1, -kCos36 * E - kSin36 * D, kSin36 * E - kCos36 * D);
    points[0] = a1;
    *count = kOutlinePoints;
    return 1;
}

void OffsetSegment(const StrokePoint& a, const StrokePoint& b, StrokePoint* out, int32_t distance,
                   bool side)
{
    out[0] = a;
    out[1] = b;
    const int64_t dx = (int64_t{b.x} - a.x) * 256;
    const int64_t dy = (int64_t{b.y} - a.y) * 256;
    const uint64_t squared = static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy);
    const int64_t length = Sqrt64(squared);
    if (length == 0)
        return;
    const auto f = static_cast<int32_t>((length + dx * distance) / (2 * length));
    const auto g = static_cast<int32_t>((length + dy * distance) / (2 * length));
    const int32_t mx = side ? -g : g;
    const int32_t my = side ? f : -f;
    for (int32_t i = 0; i < 2; ++i) {
        out[i].x += mx;
        out[i].y += my;
    }
}

int32_t OffsetPolyline(const StrokePoint* points, StrokePoint* out, int32_t count,
                       int32_t distance, bool side)
{
    int32_t written = 0;
    int32_t last = 0;
    for (int32_t i = 1; i < count; ++i) {
        if (points[i] == points[last])
            continue;
        OffsetSegment(points[last], points[i], out + written, distance, side);
        written += 2;
        last = i;
    }
    return written;
}
