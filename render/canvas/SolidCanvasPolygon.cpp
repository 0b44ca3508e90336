// Polygon scan conversion of the solid canvas: one edge table and active-edge scan, three kinds
// of span.
#include "CanvasBlend.h"
#include "MapImage.h"
#include "RenderArithmetic.h"
#include "SolidCanvas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

// x is kept within these limits so that the 16.16 scan cannot overflow.
constexpr double kLimitLeft = -16384.0;
constexpr double kLimitRight = 16384.0;
// More records than this would overflow the scratch request.
constexpr int64_t kMaxEdgeRecords = 0x0FFFFFFF;

constexpr int32_t kFractionBits = 16;
constexpr int64_t kHalf = 0x8000;
constexpr int64_t kOne = 0x10000;

constexpr uint8_t kStencil = 0x80;

// Half away from zero.
int32_t RoundAway(double v)
{
    return static_cast<int32_t>(v > 0 ? v + 0.5 : v - 0.5);
}

using Edge = SolidCanvas::PolygonEdge;

struct ActiveEdge {
    int32_t bottom;
    // 16.16; 64 bits, since an edge from one x limit to the other moves 32768 pixels in a row.
    int64_t x;
    int64_t step;
};

bool SameEdge(const Edge& a, const Edge& b)
{
    return a.top == b.top && a.bottom == b.bottom && a.xTop == b.xTop && a.xBottom == b.xBottom;
}

// Heap sort by top of edges[1..n].
void SortByTop(Edge* edges, int32_t n)
{
    auto siftDown = [edges](int32_t root, int32_t last) {
        const Edge moving = edges[root];
        int32_t i = root;
        for (int32_t child = 2 * i; child <= last; child = 2 * i) {
            if (child < last && edges[child].top < edges[child + 1].top)
                ++child;
            if (moving.top >= edges[child].top)
                break;
            edges[i] = edges[child];
            i = child;
        }
        edges[i] = moving;
    };
    for (int32_t i = n / 2; i >= 1; --i)
        siftDown(i, n);
    for (int32_t last = n; last > 1; --last) {
        std::swap(edges[1], edges[last]);
        siftDown(1, last - 1);
    }
}

// Vertical piece on a limit between two y; stored only when they round to different rows.
void AddLimitPiece(Edge* edges, int32_t& n, double limit, double ya, double yb)
{
    const int32_t ra = RoundAway(ya);
    const int32_t rb = RoundAway(yb);
    if (ra == rb)
        return;
    const int32_t x = RoundAway(limit);
    edges[++n] = {std::min(ra, rb), std::max(ra, rb), x, x};
}

}  // namespace

int32_t SolidCanvas::BuildEdgeTable(const int32_t* points, PolygonEdge* edges, int32_t count) const
{
    if (count < 2)
        return 0;
    const double top = clipTop_;
    const double bottom = clipBottom_;
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t j = i + 1 < count ? i + 1 : 0;
        double x0 = points[2 * i], y0 = points[2 * i + 1];
        double x1 = points[2 * j], y1 = points[2 * j + 1];
        if ((y0 < top && y1 < top) || (y0 >= bottom && y1 >= bottom))
            continue;
        // Each end onto the clip rows, along the edge.
        const double ex0 = x0, ey0 = y0, ex1 = x1, ey1 = y1;
        auto clipRow = [&](double& x, double& y) {
            if (y < top) {
                x = ex0 + (ex1 - ex0) * (top - ey0) / (ey1 - ey0);
                y = top;
            } else if (y > bottom) {
                x = ex0 + (ex1 - ex0) * (bottom - ey0) / (ey1 - ey0);
                y = bottom;
            }
        };
        clipRow(x0, y0);
        clipRow(x1, y1);
        if (y0 == y1)
            continue;

        // Parts beyond an x limit fold onto the limit.
        auto crossing = [&](double limit) { return y0 + (y1 - y0) * (limit - x0) / (x1 - x0); };
        for (double limit : {kLimitLeft, kLimitRight}) {
            const bool beyond0 = limit < 0 ? x0 < limit : x0 > limit;
            if (!beyond0)
                continue;
            const bool beyond1 = limit < 0 ? x1 < limit : x1 > limit;
            if (beyond1) {
                x0 = x1 = limit;
            } else {
                const double yc = crossing(limit);
                AddLimitPiece(edges, n, limit, y0, yc);
                x0 = limit;
                y0 = yc;
            }
            break;
        }
        for (double limit : {kLimitLeft, kLimitRight}) {
            const bool beyond1 = limit < 0 ? x1 < limit : x1 > limit;
            if (!beyond1)
                continue;
            const double yc = crossing(limit);
            AddLimitPiece(edges, n, limit, yc, y1);
            x1 = limit;
            y1 = yc;
            break;
        }

        const int32_t ry0 = RoundAway(y0), ry1 = RoundAway(y1);
        if (ry0 == ry1)
            continue;
        if (ry0 < ry1)
            edges[++n] = {ry0, ry1, RoundAway(x0), RoundAway(x1)};
        else
            edges[++n] = {ry1, ry0, RoundAway(x1), RoundAway(x0)};
    }

    SortByTop(edges, n);

    // Identical records within a run of one top cancel in pairs (a spike out and back).
    int32_t kept = 0;
    for (int32_t runStart = 1; runStart <= n;) {
        int32_t runEnd = runStart;
        while (runEnd + 1 <= n && edges[runEnd + 1].top == edges[runStart].top)
            ++runEnd;
        for (int32_t a = runStart; a <= runEnd; ++a) {
            if (edges[a].top == INT32_MIN)
                continue;  // cancelled already
            bool cancelled = false;
            for (int32_t b = a + 1; b <= runEnd; ++b) {
                if (edges[b].top != INT32_MIN && SameEdge(edges[a], edges[b])) {
                    edges[b].top = INT32_MIN;
                    cancelled = true;
                    break;
                }
            }
            if (!cancelled)
                edges[++kept] = edges[a];
        }
        runStart = runEnd + 1;
    }
    return kept;
}

template <typename Begin, typename Span, typename RowDone>
void SolidCanvas::ScanPolygon(const int32_t* points, int32_t count, Begin begin, Span span,
                              RowDone rowDone)
{
    if (points == nullptr || count < 2 || EdgeRoom(count) > kMaxEdgeRecords)
        return;
    const auto room = static_cast<size_t>(EdgeRoom(count));
    // One scratch block a call: the active list first, for its 64-bit fields, then the records.
    static_assert(sizeof(ActiveEdge) % alignof(PolygonEdge) == 0);
    std::unique_ptr<unsigned char[]> scratch(
        new (std::nothrow) unsigned char[room * (sizeof(ActiveEdge) + sizeof(PolygonEdge))]);
    if (scratch == nullptr)
        return;
    auto* active = reinterpret_cast<ActiveEdge*>(scratch.get());
    auto* edges = reinterpret_cast<PolygonEdge*>(scratch.get() + room * sizeof(ActiveEdge));
    const int32_t n = BuildEdgeTable(points, edges, count);
    if (n >= 2) {
        const int32_t firstRow = edges[1].top;
        int32_t maxBottom = edges[1].bottom;
        for (int32_t i = 2; i <= n; ++i)
            maxBottom = std::max(maxBottom, edges[i].bottom);
        const int32_t lastRow = maxBottom >= clipBottom_ ? clipBottom_ - 1 : maxBottom;
        // The last row that can hold a span: an edge covers rows up to its bottom - 1.
        const int32_t lastDrawn = std::min(maxBottom, clipBottom_) - 1;
        begin(firstRow, lastDrawn);

        int32_t activeCount = 0;
        int32_t next = 1;
        for (int32_t y = firstRow; y <= lastRow; ++y) {
            int32_t w = 0;
            for (int32_t r = 0; r < activeCount; ++r)
                if (active[r].bottom > y)
                    active[w++] = active[r];
            activeCount = w;

            for (; next <= n && edges[next].top <= y; ++next) {
                const PolygonEdge& e = edges[next];
                const int64_t step =
                    (static_cast<int64_t>(e.xBottom - e.xTop) * kOne) / (e.bottom - e.top);
                const int64_t x = step * (y - e.top) + static_cast<int64_t>(e.xTop) * kOne;
                int32_t at = 0;
                while (at < activeCount &&
                       (active[at].x < x || (active[at].x == x && active[at].step < step)))
                    ++at;
                for (int32_t k = activeCount; k > at; --k)
                    active[k] = active[k - 1];
                active[at] = {e.bottom, x, step};
                ++activeCount;
            }

            for (int32_t p = 0; p + 1 < activeCount; p += 2) {
                const int64_t xa = active[p].x;
                const int64_t xb = active[p + 1].x;
                active[p].x += active[p].step;
                active[p + 1].x += active[p + 1].step;
                if (xa != xb)
                    span(y, xa, xb);
            }
            rowDone(y);
        }
    }
}

namespace {

// Span ends in whole pixels, clamped to the clip columns.
struct Columns {
    int32_t first, end;  // end excluded
};

Columns Clamp(int64_t first, int64_t end, int32_t left, int32_t right)
{
    return {static_cast<int32_t>(std::clamp<int64_t>(first, left, right)),
            static_cast<int32_t>(std::clamp<int64_t>(end, left, right))};
}

// Round with ties down: only a fraction above one half rounds up.
int64_t RoundTiesDown(int64_t fixed)
{
    return (fixed + kHalf - 1) >> kFractionBits;
}

int64_t Ceil(int64_t fixed)
{
    return (fixed + kOne - 1) >> kFractionBits;
}

int64_t Floor(int64_t fixed)
{
    return fixed >> kFractionBits;
}

}  // namespace

void SolidCanvas::FillPolygon(const int32_t* points, int32_t count, uint32_t colour)
{
    const uint32_t transparency = colour >> 24;
    const int32_t weight = transparency == 0 ? 31 : static_cast<int32_t>((255 - transparency) >> 3);
    const uint32_t spread = CanvasBlend::Spread(colour);
    ScanPolygon(
        points, count, [](int32_t, int32_t) {},
        [&](int32_t y, int64_t xa, int64_t xb) {
            const Columns c = Clamp(RoundTiesDown(xa), RoundTiesDown(xb), clipLeft_, clipRight_);
            if (c.end <= c.first)
                return;
            uint16_t* row = PixelAt(c.first, y);
            if (weight == 31) {
                FillSpan(row, c.end - c.first, colour);
                return;
            }
            for (int32_t x = 0; x < c.end - c.first; ++x)
                row[x] = CanvasBlend::BlendSpread(spread, row[x], weight);
        },
        [](int32_t) {});
}

void SolidCanvas::FillPolygonPattern(const int32_t* points, int32_t count, const MapImage* image,
                                     uint32_t colour, uint8_t /*unused*/)
{
    // An image without size has no texel to take.
    if (image == nullptr || image->pixels == nullptr || image->width == 0 || image->height == 0)
        return;
    const int32_t w = image->width;
    const int32_t h = image->height;
    const bool keyed = (image->flags & MapImage::kFlagColourKey) != 0;
    const bool stencil = (image->flags & kStencil) != 0;
    const uint16_t key = static_cast<uint16_t>(image->keyColour);
    const uint16_t paint = static_cast<uint16_t>(colour);
    auto wrap = [](int64_t v, int32_t size) {
        const int64_t m = v % size;
        return static_cast<int32_t>(m < 0 ? m + size : m);
    };
    ScanPolygon(
        points, count, [](int32_t, int32_t) {},
        [&](int32_t y, int64_t xa, int64_t xb) {
            const Columns c = Clamp(Ceil(xa), Floor(xb) + 1, clipLeft_, clipRight_);
            if (c.end <= c.first)
                return;
            const uint16_t* texRow = image->pixels + static_cast<int64_t>(wrap(int64_t{y} - patternOriginY_, h)) * w;
            uint16_t* row = PixelAt(c.first, y);
            int32_t tx = wrap(int64_t{c.first} - patternOriginX_, w);
            for (int32_t x = 0; x < c.end - c.first; ++x) {
                const uint16_t texel = texRow[tx];
                if (!(keyed && texel == key))
                    row[x] = stencil ? paint : texel;
                if (++tx == w)
                    tx = 0;
            }
        },
        [](int32_t) {});
}

void SolidCanvas::FillPolygonGradient(const int32_t* points, int32_t count, uint32_t colourTop,
                                      uint32_t colourBottom, uint8_t dither, int32_t yTop,
                                      int32_t yBottom)
{
    SeedRandom(0);
    // Channels as 8-bit values with 16 fraction bits.
    struct Rgb {
        int32_t r, g, b;
    };
    auto expand = [](uint32_t c) {
        return Rgb{static_cast<int32_t>((c & 0xF800u) << 8), static_cast<int32_t>((c & 0x07E0u) << 13),
                   static_cast<int32_t>((c & 0x001Fu) << 19)};
    };
    const Rgb a = expand(colourTop);
    const Rgb b = expand(colourBottom);
    Rgb step{0, 0, 0};
    Rgb colour = a;
    uint16_t packed = 0;
    auto pack = [&] {
        packed = static_cast<uint16_t>((((colour.r >> 16) & 0xF8) << 8) | (((colour.g >> 16) & 0xFC) << 3) |
                                       (colour.b >> 19));
    };
    ScanPolygon(
        points, count,
        [&](int32_t firstRow, int32_t lastDrawn) {
            if (yTop == kPolygonRow)
                yTop = firstRow;
            if (yBottom == kPolygonRow)
                yBottom = lastDrawn;
            if (yTop != yBottom) {
                const int64_t rows = int64_t{yBottom} - yTop;
                step = {static_cast<int32_t>((b.r - a.r) / rows), static_cast<int32_t>((b.g - a.g) / rows),
                        static_cast<int32_t>((b.b - a.b) / rows)};
            }
            if (firstRow > yBottom) {
                colour = b;
            } else if (firstRow > yTop) {
                const int32_t k = firstRow - yTop;
                colour = {a.r + step.r * k, a.g + step.g * k, a.b + step.b * k};
            }
            pack();
        },
        [&](int32_t y, int64_t xa, int64_t xb) {
            const Columns c = Clamp(Ceil(xa), Floor(xb) + 1, clipLeft_, clipRight_);
            if (c.end <= c.first)
                return;
            uint16_t* row = PixelAt(c.first, y);
            if (dither == 0) {
                FillSpan(row, c.end - c.first, packed);
                return;
            }
            for (int32_t x = 0; x < c.end - c.first; ++x) {
                const uint32_t p = NextRandom();
                // A channel pushed past 255 by its noise saturates instead of leaving its field.
                const int32_t r8 = std::min((colour.r >> 16) + static_cast<int32_t>(p & 7), 255);
                const int32_t g8 = std::min((colour.g >> 16) + static_cast<int32_t>((p >> 4) & 3), 255);
                const int32_t b8 = std::min((colour.b >> 16) + static_cast<int32_t>((p >> 8) & 7), 255);
                row[x] = static_cast<uint16_t>(((r8 << 8) & 0xF800) | ((g8 << 3) & 0x07E0) | (b8 >> 3));
            }
        },
        [&](int32_t y) {
            if (yTop <= y && y < yBottom) {
                colour = {colour.r + step.r, colour.g + step.g, colour.b + step.b};
                pack();
            }
        });
}
