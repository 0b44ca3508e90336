// Line type 9: outlined, gradient-filled arrows that follow the line's bends, at its start and
// end, at marked points and evenly in between. All geometry is integer; long segments are cut
// at 4095 pixels so that the 64-bit products stay in range.
#include "AttributeBlob.h"
#include "PainterCommon.h"
#include "RenderArithmetic.h"
#include "cvnSkinStyles.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

using namespace painters;

namespace {

constexpr int32_t kCut = 4095;
constexpr int32_t kRingLimit = 16000;
// Coordinates and arrow sizes beyond these give no visible arrow and would overflow the sums.
constexpr int64_t kCoordinateLimit = int64_t{1} << 28;
constexpr int64_t kSizeLimit = 100000;

struct Vertex {
    bool marked = false;
    int32_t x = 0, y = 0, dx = 0, dy = 0, length = 0, distance = 0;
};

struct Span {
    int32_t start, end;
};

int32_t RootRounded(int64_t dx, int64_t dy) {
    const uint64_t sq = static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy);
    return static_cast<int32_t>(IntSqrt64(static_cast<uint32_t>(sq), static_cast<uint32_t>(sq >> 32)));
}

struct Sizes {
    int32_t shaft, headLength, headBase, arrowLength, spacing, minGap;
};

class ArrowPath {
public:
    ArrowPath(const PainterSet& set, const cvnSkin::LineStyle9& style, const Sizes& sizes)
        : m_set(set), m_style(style), m_sizes(sizes) {}

    bool Build(const FeatureGeometry& g, int32_t radius, int32_t& startIndex) {
        int32_t markLength = 0;
        const auto* marks = g.blob ? g.blob->Find(3, &markLength) : nullptr;
        const int32_t markCount = marks ? markLength / 4 : 0;
        int32_t next = 0;
        const int64_t r2 = int64_t{radius} * radius;
        for (uint32_t i = 0; i < g.count; ++i) {
            const PainterPoint p = g.points[i];
            if (std::llabs(p.x) > kCoordinateLimit || std::llabs(p.y) > kCoordinateLimit) return false;
            if (m_v.empty()) {
                m_v.push_back({false, p.x, p.y});
            } else if (Vertex& last = m_v.back(); last.x == p.x && last.y == p.y) {
            } else if (const int64_t dx = int64_t{p.x} - last.x, dy = int64_t{p.y} - last.y;
                       dx * dx + dy * dy <= r2) {
                last.x = p.x;
                last.y = p.y;
                if (m_v.size() >= 2 && m_v[m_v.size() - 2].x == p.x && m_v[m_v.size() - 2].y == p.y)
                    m_v.pop_back();
            } else {
                m_v.push_back({false, p.x, p.y});
            }
            while (next < markCount && Mark(marks, next) < static_cast<int64_t>(i)) ++next;
            while (next < markCount && Mark(marks, next) == static_cast<int64_t>(i)) {
                m_v.back().marked = true;
                ++next;
            }
        }
        if (m_v.size() < 2) return false;
        return Cut(startIndex) && m_v.back().distance > 0;
    }

    void Place(bool markedOnly, int32_t startIndex) {
        const Sizes& z = m_sizes;
        const int32_t total = m_v.back().distance;
        const int32_t m = std::max(total - z.headLength, 0);
        const int32_t s0 = startIndex >= 0 && startIndex < static_cast<int32_t>(m_v.size())
                               ? m_v[static_cast<size_t>(startIndex)].distance
                               : 0;
        const int32_t e = 2 * z.arrowLength / 3;
        for (size_t i = 0; i < m_v.size(); ++i) {
            if (!m_v[i].marked || static_cast<int32_t>(i) < startIndex) continue;
            const int32_t f = std::max(m_v[i].distance - e, 0);
            const Span span = m >= f + 2 * e ? Span{f, std::min(m, f + 2 * e)}
                                             : Span{std::max(m - 2 * e, 0), std::min(m, f + 2 * e)};
            if (span.end >= s0) Add(span);
        }
        if (markedOnly) return;
        const int32_t reach = std::max(z.arrowLength, z.spacing);
        if (std::none_of(m_spans.begin(), m_spans.end(), [&](const Span& s) { return s.start < reach; }) &&
            std::min(z.arrowLength, m) >= s0)
            Add({0, std::min(z.arrowLength, m)});
        if (!(!m_spans.empty() && m_spans.back().end > m - z.spacing) && m >= s0)
            Add({std::max(m - z.arrowLength, 0), m});
        if (m_spans.size() < 2) return;
        const int32_t period = z.arrowLength + z.spacing;
        const std::vector<Span> copy = m_spans;
        for (const Span& span : copy) {
            const int32_t n = (span.start + z.arrowLength - 1) / period;
            if (n <= 0) continue;
            const int32_t step = span.start / (n + 1);
            for (int32_t k = 1; k <= n; ++k) {
                const int32_t a = k * step - z.arrowLength / 2;
                if (a + z.arrowLength >= s0) Add({a, a + z.arrowLength});
            }
        }
    }

    void Draw() {
        int32_t left, right, top, bottom;
        m_set.canvas->GetClipRect(&left, &right, &top, &bottom);
        const int32_t grow = m_sizes.shaft + m_sizes.arrowLength + m_sizes.headBase + m_sizes.headLength;
        for (const Span& span : m_spans) {
            PainterPoint p = At(span.start);
            if (m_set.perspective) p = Project(m_set, p);
            if (p.x < left - grow || p.x > right + grow || p.y < top - grow || p.y > bottom + grow) continue;
            if (span.end > span.start) DrawSpan(span);
        }
    }

private:
    static int64_t Mark(const uint8_t* marks, int32_t i) {
        int32_t v;
        std::copy_n(marks + 4 * i, 4, reinterpret_cast<uint8_t*>(&v));
        return v;
    }

    // False when the line is too long to measure in 32 bits.
    bool Cut(int32_t& startIndex) {
        std::vector<Vertex> out;
        out.reserve(m_v.size());
        for (size_t i = 0; i < m_v.size(); ++i) {
            out.push_back(m_v[i]);
            if (i + 1 == m_v.size()) break;
            const int64_t dx = int64_t{m_v[i + 1].x} - m_v[i].x, dy = int64_t{m_v[i + 1].y} - m_v[i].y;
            const int64_t length = RootRounded(dx, dy);
            const int64_t k = length / kCut;
            if (k < 2) continue;
            for (int64_t n = 1; n < k; ++n)
                out.push_back({false, static_cast<int32_t>(m_v[i].x + dx * n * kCut / length),
                               static_cast<int32_t>(m_v[i].y + dy * n * kCut / length)});
            if (static_cast<int64_t>(i) < startIndex) startIndex += static_cast<int32_t>(k - 1);
        }
        m_v.swap(out);
        for (size_t i = 0; i + 1 < m_v.size(); ++i) {
            Vertex& v = m_v[i];
            v.dx = m_v[i + 1].x - v.x;
            v.dy = m_v[i + 1].y - v.y;
            v.length = RootRounded(v.dx, v.dy);
            const int64_t distance = int64_t{v.distance} + v.length;
            if (distance > kCoordinateLimit) return false;
            m_v[i + 1].distance = static_cast<int32_t>(distance);
        }
        return true;
    }

    void Add(Span span) {
        m_spans.push_back(span);
        std::sort(m_spans.begin(), m_spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
        for (size_t i = 0; i + 1 < m_spans.size();) {
            Span& a = m_spans[i];
            const Span& b = m_spans[i + 1];
            if (b.start - std::min(a.end, b.end) <= m_sizes.minGap) {
                a = {std::min(a.start, b.start), std::max(a.end, b.end)};
                m_spans.erase(m_spans.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                if (i > 0) --i;
            } else {
                ++i;
            }
        }
    }

    size_t SegmentOf(int32_t d) const {
        size_t i = 0;
        while (i + 1 < m_v.size() && m_v[i + 1].distance <= d) ++i;
        return i;
    }

    PainterPoint On(size_t i, int32_t d) const {
        const Vertex& v = m_v[i];
        if (v.length == 0) return {v.x, v.y};
        const int64_t offset = d - v.distance;
        return {static_cast<int32_t>(v.x + offset * v.dx / v.length),
                static_cast<int32_t>(v.y + offset * v.dy / v.length)};
    }

    PainterPoint At(int32_t d) const { return On(SegmentOf(d), d); }

    // Centre P at 1/256 pixel, direction (dx, dy), half width h in 1/256: the side point on one side.
    PainterPoint Side(PainterPoint p, int64_t dx, int64_t dy, int64_t h, int sign) const {
        const int64_t length = RootRounded(dx, dy);
        const int64_t x = int64_t{p.x} * 256 + sign * (dy * h / length);
        const int64_t y = int64_t{p.y} * 256 + sign * (-dx * h / length);
        auto round = [](int64_t v) { return static_cast<int32_t>((v >= 0 ? v + 128 : v - 128) / 256); };
        PainterPoint out{round(x), round(y)};
        return m_set.perspective ? Project(m_set, out) : out;
    }

    void DrawSpan(const Span& span) {
        const size_t ia = SegmentOf(span.start), ib = SegmentOf(span.end);
        const PainterPoint start = On(ia, span.start), end = On(ib, span.end);
        // The tip: on along the line by the head length, but never past where it turns back.
        const int32_t target = span.end + m_sizes.headLength;
        size_t j = ib;
        int64_t reach = 0;
        bool inside = false;
        while (j + 1 < m_v.size()) {
            if (m_v[j + 1].distance >= target) {
                inside = true;
                break;
            }
            const int64_t dx = int64_t{m_v[j + 1].x} - end.x, dy = int64_t{m_v[j + 1].y} - end.y;
            if (dx * dx + dy * dy <= reach) break;
            reach = dx * dx + dy * dy;
            ++j;
        }
        const PainterPoint tip = inside ? On(j, target) : PainterPoint{m_v[j].x, m_v[j].y};
        const int64_t hx = int64_t{tip.x} - end.x, hy = int64_t{tip.y} - end.y;
        if (hx == 0 && hy == 0) return;

        std::vector<PainterPoint> centre{start};
        for (size_t i = ia + 1; i <= ib; ++i) centre.push_back({m_v[i].x, m_v[i].y});
        centre.push_back(end);
        const int64_t shaftHalf = m_sizes.shaft * 256 / 2, headHalf = m_sizes.headBase * 256 / 2;
        struct Piece {
            PainterPoint s1a, s2a, s2b, s1b;
        };
        std::vector<Piece> pieces;
        for (size_t i = 0; i + 1 < centre.size(); ++i) {
            const int64_t dx = int64_t{centre[i + 1].x} - centre[i].x, dy = int64_t{centre[i + 1].y} - centre[i].y;
            if (dx == 0 && dy == 0) continue;
            pieces.push_back({Side(centre[i], dx, dy, shaftHalf, 1), Side(centre[i], dx, dy, shaftHalf, -1),
                              Side(centre[i + 1], dx, dy, shaftHalf, -1), Side(centre[i + 1], dx, dy, shaftHalf, 1)});
        }
        const PainterPoint e1 = Side(end, hx, hy, shaftHalf, 1), e2 = Side(end, hx, hy, shaftHalf, -1);
        const PainterPoint tipOut = m_set.perspective ? Project(m_set, tip) : tip;
        const std::vector<PainterPoint> head{tipOut, Side(end, hx, hy, headHalf, 1), Side(end, hx, hy, headHalf, -1),
                                             tipOut};
        std::vector<std::vector<PainterPoint>> rings;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Piece& q = pieces[i];
            rings.push_back({q.s1a, q.s2a, q.s2b, q.s1b, q.s1a});
            const PainterPoint n1 = i + 1 < pieces.size() ? pieces[i + 1].s1a : e1;
            const PainterPoint n2 = i + 1 < pieces.size() ? pieces[i + 1].s2a : e2;
            rings.push_back({n1, q.s1b, n2, q.s2b, n1});
        }
        rings.push_back(head);

        int32_t yTop = INT32_MAX, yBottom = INT32_MIN;
        for (const auto& ring : rings)
            for (const PainterPoint& p : ring) {
                yTop = std::min(yTop, p.y);
                yBottom = std::max(yBottom, p.y);
            }
        yTop -= 2;
        yBottom += 2;
        MapCanvas& canvas = *m_set.canvas;
        const auto drawable = [](const std::vector<PainterPoint>& ring) {
            return std::all_of(ring.begin(), ring.end(), [](const PainterPoint& p) {
                return std::abs(p.x) <= kRingLimit && std::abs(p.y) <= kRingLimit;
            });
        };
        const auto pen = [&](int32_t width, uint32_t colour) {
            for (const auto& ring : rings) {
                if (!drawable(ring)) continue;
                canvas.DrawDot(ring[0].x, ring[0].y, width, colour);
                for (size_t i = 1; i < ring.size(); ++i) {
                    canvas.DrawWideLine(ring[i - 1].x, ring[i - 1].y, ring[i].x, ring[i].y, width, colour);
                    canvas.DrawDot(ring[i].x, ring[i].y, width, colour);
                }
            }
        };
        pen(8, m_style.p3);
        pen(4, m_style.p4);
        for (const auto& ring : rings) {
            if (!drawable(ring)) continue;
            canvas.FillPolygonGradient(Coordinates(ring.data()), static_cast<int32_t>(ring.size()), m_style.p6,
                                       m_style.p5, 1, yTop, yBottom);
            for (size_t i = 1; i < ring.size(); ++i)
                canvas.DrawGradientLine(ring[i - 1].x, ring[i - 1].y, ring[i].x, ring[i].y, m_style.p6, m_style.p5, 1,
                                        yTop, yBottom);
        }
    }

    const PainterSet& m_set;
    const cvnSkin::LineStyle9& m_style;
    Sizes m_sizes;
    std::vector<Vertex> m_v;
    std::vector<Span> m_spans;
};

}  // namespace

int32_t DirectionArrowLinePainter::Draw(const FeatureGeometry& g, const cvnSkin::StyleRecord* s) {
    const auto* style = dynamic_cast<const cvnSkin::LineStyle9*>(s);
    if (!Usable(m_set, g, style)) return 0;
    const int64_t size = m_set->perspective ? int64_t{style->p1} * 28 / 8 : int64_t{style->p1} * 3 / 2;
    // A size that gives no arrow would also make the spacing period zero.
    if (size <= 0 || size > kSizeLimit) return 0;
    const auto c = static_cast<int32_t>(size);
    const Sizes sizes{c, c * 216 / 100, c * 262 / 100, c * 333 / 100, c * 2500 / 100, std::max(c * 330 / 100, 1)};
    int32_t startIndex = 0;
    int32_t length = 0;
    if (const uint8_t* p = g.blob ? g.blob->Find(4, &length) : nullptr; p && length >= 4)
        std::copy_n(p, 4, reinterpret_cast<uint8_t*>(&startIndex));
    bool markedOnly = false;
    if (const uint8_t* p = g.blob ? g.blob->Find(5, &length) : nullptr; p && length >= 1) markedOnly = *p != 0;
    try {
        ArrowPath path(*m_set, *style, sizes);
        if (!path.Build(g, c > 1 ? 3 : 0, startIndex)) return 0;
        path.Place(markedOnly, startIndex);
        path.Draw();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int32_t DirectionArrowLinePainter::DrawProjected(const FeatureGeometry& g, const cvnSkin::StyleRecord* s) {
    return Draw(g, s);
}
