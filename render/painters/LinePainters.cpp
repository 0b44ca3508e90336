// The line painter types: simple ones hand each visible segment to one canvas operation,
// composite ones cut, widen, offset or decorate the line and hand the pieces to other styles.
#include "DeferredDrawQueue.h"
#include "PainterCommon.h"
#include "RenderArithmetic.h"
#include "cvnSkinStyles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

using namespace painters;
using cvnSkin::LineStyle;
using cvnSkin::StyleRecord;

namespace {

constexpr uint32_t kDrawAtOnce = 6;

uint32_t LevelOf(int32_t word) { return static_cast<uint32_t>(word) & ~DeferredDrawQueue::kFlatBit; }

int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

int64_t RoundedLength(int64_t dx, int64_t dy) {
    if (dx == 0) return std::llabs(dy);
    if (dy == 0) return std::llabs(dx);
    // Ends at the int32 extremes give squares of up to 2^65: those lengths come from doubles.
    if (std::llabs(dx) >= (int64_t{1} << 31) || std::llabs(dy) >= (int64_t{1} << 31))
        return std::llround(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
    const uint64_t sq = static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy);
    return IntSqrt64(static_cast<uint32_t>(sq), static_cast<uint32_t>(sq >> 32));
}

int32_t Forward(Painter* painter, const FeatureGeometry& g, const StyleRecord* style, bool projected) {
    return projected ? painter->DrawProjected(g, style) : painter->Draw(g, style);
}

// Types 1 to 7: each segment, projected and clipped, to one canvas operation.
template <class Style>
class SegmentPainter : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry& g, const StyleRecord* s) override { return Walk(g, s, false); }
    int32_t DrawProjected(const FeatureGeometry& g, const StyleRecord* s) override { return Walk(g, s, true); }

protected:
    virtual void Start(const Style&, uint32_t, PainterPoint) {}
    virtual void Segment(const Style& style, uint32_t colour, PainterPoint a, PainterPoint b, bool drawn,
                         bool projected) = 0;

private:
    int32_t Walk(const FeatureGeometry& g, const StyleRecord* s, bool projected) {
        auto* style = dynamic_cast<const Style*>(s);
        if (!Usable(m_set, g, style)) return 0;
        const uint32_t colour = DrawColour(g, *style);
        PainterPoint previous = projected ? Project(*m_set, g.points[0]) : g.points[0];
        Start(*style, colour, previous);
        for (uint32_t i = 1; i < g.count; ++i) {
            const PainterPoint next = projected ? Project(*m_set, g.points[i]) : g.points[i];
            PainterPoint a = previous, b = next;
            const bool drawn = ClipToCanvas(*m_set, a, b);
            Segment(*style, colour, a, b, drawn, projected);
            previous = next;
        }
        return 1;
    }
};

class PatternLinePainter : public SegmentPainter<cvnSkin::LineStyle1> {
public:
    using SegmentPainter::SegmentPainter;

protected:
    void Segment(const cvnSkin::LineStyle1& s, uint32_t c, PainterPoint a, PainterPoint b, bool drawn, bool projected) override {
        if (!drawn) return;
        if (s.p2 < 2)
            m_set->canvas->DrawPatternLine(a.x, a.y, b.x, b.y, c, static_cast<uint32_t>(s.p1));
        else
            m_set->canvas->DrawDashedLine(a.x, a.y, b.x, b.y, s.p2, c, static_cast<uint32_t>(s.p1), projected ? 0 : s.p3);
    }
};

class RailLinePainter : public SegmentPainter<cvnSkin::LineStyle2> {
public:
    using SegmentPainter::SegmentPainter;

protected:
    void Segment(const cvnSkin::LineStyle2& s, uint32_t c, PainterPoint a, PainterPoint b, bool drawn, bool) override {
        if (drawn) m_set->canvas->DrawRailLine(a.x, a.y, b.x, b.y, c, s.p1);
    }
};

class HairLinePainter : public SegmentPainter<cvnSkin::LineStyle3> {
public:
    using SegmentPainter::SegmentPainter;

protected:
    void Segment(const cvnSkin::LineStyle3&, uint32_t c, PainterPoint a, PainterPoint b, bool drawn, bool) override {
        if (drawn) m_set->canvas->DrawLine(a.x, a.y, b.x, b.y, c);
    }
};

class SmoothLinePainter : public SegmentPainter<cvnSkin::LineStyle4> {
public:
    using SegmentPainter::SegmentPainter;

protected:
    void Segment(const cvnSkin::LineStyle4&, uint32_t c, PainterPoint a, PainterPoint b, bool drawn, bool) override {
        if (drawn) m_set->canvas->DrawLineSmooth(a.x, a.y, b.x, b.y, c);
    }
};

class WideLinePainter : public SegmentPainter<cvnSkin::LineStyle5> {
public:
    using SegmentPainter::SegmentPainter;

protected:
    bool RoundJoins(const cvnSkin::LineStyle5& s) const { return m_set->HighQuality() || s.p1 > 10; }
    void Start(const cvnSkin::LineStyle5& s, uint32_t c, PainterPoint p) override {
        if (RoundJoins(s)) m_set->canvas->DrawDot(p.x, p.y, s.p1, c);
    }
    void Segment(const cvnSkin::LineStyle5& s, uint32_t c, PainterPoint a, PainterPoint b, bool drawn, bool) override {
        if (drawn) m_set->canvas->DrawWideLine(a.x, a.y, b.x, b.y, s.p1, c);
        if (RoundJoins(s)) m_set->canvas->DrawDot(b.x, b.y, s.p1, c);
    }
};

class ZigzagLinePainter : public SegmentPainter<cvnSkin::LineStyle6> {
public:
    using SegmentPainter::SegmentPainter;

protected:
    void Segment(const cvnSkin::LineStyle6&, uint32_t c, PainterPoint a, PainterPoint b, bool drawn, bool) override {
        if (drawn) m_set->canvas->DrawZigzagLine(a.x, a.y, b.x, b.y, c);
    }
};

class DoubleLinePainter : public SegmentPainter<cvnSkin::LineStyle7> {
public:
    using SegmentPainter::SegmentPainter;

protected:
    void Segment(const cvnSkin::LineStyle7& s, uint32_t c, PainterPoint a, PainterPoint b, bool drawn, bool) override {
        if (drawn) m_set->canvas->DrawDoubleLine(a.x, a.y, b.x, b.y, c, s.p1);
    }
};

// Type 8: every segment a filled band, outlined at once and filled now or later.
class BandLinePainter : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry& g, const StyleRecord* s) override { return Run(g, s, false); }
    int32_t DrawProjected(const FeatureGeometry& g, const StyleRecord* s) override { return Run(g, s, true); }

private:
    int32_t Run(const FeatureGeometry& g, const StyleRecord* s, bool projected) {
        auto* style = dynamic_cast<const cvnSkin::LineStyle8*>(s);
        if (!Usable(m_set, g, style)) return 0;
        Painter* outline = m_set->PainterFor(style->p2);
        Painter* fill = m_set->PainterFor(style->p4);
        if (!outline || !fill) return 0;
        NestingGuard guard(*m_set);
        if (!guard.Entered()) return 0;
        int32_t bounds[4] = {};  // left, right, top, bottom
        if (projected && m_set->projection)
            m_set->projection->GetGroundBounds(&bounds[0], &bounds[1], &bounds[2], &bounds[3]);
        const bool round = m_set->HighQuality();
        const uint32_t level = LevelOf(style->p3);
        for (uint32_t i = 1; i < g.count; ++i) {
            int32_t seg[4] = {g.points[i - 1].x, g.points[i - 1].y, g.points[i].x, g.points[i].y};
            if (projected) {
                auto inside = [&](int32_t x, int32_t y) {
                    return x >= bounds[0] && x <= bounds[1] && y >= bounds[2] && y <= bounds[3];
                };
                if (!inside(seg[0], seg[1]) || !inside(seg[2], seg[3])) {
                    int32_t clipped[4];
                    if (!ClipSegmentToRectWide(seg, clipped, bounds)) continue;
                    std::copy(clipped, clipped + 4, seg);
                }
            }
            StrokePoint band[kOutlinePoints];
            int32_t n = 0;
            if (!BuildSegmentOutline(seg[0], seg[1], seg[2], seg[3], style->p1, band, &n, round) || n < 2) continue;
            PainterPoint polygon[kOutlinePoints];
            for (int32_t k = 0; k < n; ++k) {
                polygon[k] = PainterPoint{band[k].x, band[k].y};
                if (projected) polygon[k] = Project(*m_set, polygon[k]);
            }
            // The line's flags belong to its points, not to the band's.
            const FeatureGeometry piece{polygon, static_cast<uint32_t>(n), g.colour, nullptr, g.blob};
            outline->Draw(piece, style->p2);
            if (level == kDrawAtOnce || !m_set->QueueFeature(piece, style->p4, level)) fill->Draw(piece, style->p4);
        }
        return 1;
    }
};

// Type 10: the line moved sideways.
class OffsetLinePainter : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry& g, const StyleRecord* s) override { return Run(g, s, false); }
    int32_t DrawProjected(const FeatureGeometry& g, const StyleRecord* s) override { return Run(g, s, true); }

private:
    int32_t Run(const FeatureGeometry& g, const StyleRecord* s, bool projected) {
        auto* style = dynamic_cast<const cvnSkin::LineStyle10*>(s);
        if (!Usable(m_set, g, style) || style->p1 < 1 || g.count > 0x3FFFFFFFu) return 0;
        Painter* painter = m_set->PainterFor(style->p3);
        if (!painter) return 0;
        NestingGuard guard(*m_set);
        if (!guard.Entered()) return 0;
        std::unique_ptr<StrokePoint[]> in(new (std::nothrow) StrokePoint[g.count]());
        std::unique_ptr<StrokePoint[]> out(new (std::nothrow) StrokePoint[2 * static_cast<size_t>(g.count)]());
        if (!in || !out) return 0;
        for (uint32_t i = 0; i < g.count; ++i) in[i] = StrokePoint{g.points[i].x, g.points[i].y};
        const int32_t distance = Saturate(int64_t{style->p1} + (projected ? 1 : 2));
        const int32_t n = OffsetPolyline(in.get(), out.get(), static_cast<int32_t>(g.count), distance, style->p2 != 0);
        if (n <= 0) return 1;
        std::unique_ptr<PainterPoint[]> moved(new (std::nothrow) PainterPoint[static_cast<size_t>(n)]());
        if (!moved) return 0;
        for (int32_t i = 0; i < n; ++i) moved[i] = PainterPoint{out[i].x, out[i].y};
        const FeatureGeometry line{moved.get(), static_cast<uint32_t>(n), g.colour, g.edgeFlags, g.blob};
        return Forward(painter, line, style->p3, projected);
    }
};

// Type 11: dashes cut from the line, each drawn with the dash style; the period starts with a gap.
class DashLinePainter : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry& g, const StyleRecord* s) override { return Run(g, s, false); }
    int32_t DrawProjected(const FeatureGeometry& g, const StyleRecord* s) override { return Run(g, s, true); }

private:
    // The stretch [lo, hi] of distances from a along a-b that can show: the part within the
    // canvas and its guard band, or for flat coordinates within the ground the projection shows
    // with the same band. Empty (hi < lo) when none does; a pixel of slack covers the rounding.
    void VisibleStretch(PainterPoint a, PainterPoint b, int64_t length, bool projected, int64_t* lo,
                        int64_t* hi) const {
        PainterPoint pa = a, pb = b;
        bool visible;
        if (projected && m_set->projection) {
            int32_t r[4];
            m_set->projection->GetGroundBounds(&r[0], &r[1], &r[2], &r[3]);
            visible = ClipSegmentToRect(a.x, a.y, b.x, b.y, Saturate(int64_t{r[0]} - kGuardBand),
                                        Saturate(int64_t{r[1]} + kGuardBand), Saturate(int64_t{r[2]} - kGuardBand),
                                        Saturate(int64_t{r[3]} + kGuardBand), &pa.x, &pa.y, &pb.x, &pb.y) != 0;
        } else if (projected) {
            *lo = 0;
            *hi = length;
            return;
        } else {
            visible = ClipToCanvas(*m_set, pa, pb);
        }
        if (!visible) {
            *lo = 0;
            *hi = -1;
            return;
        }
        const int64_t d1 = RoundedLength(int64_t{pa.x} - a.x, int64_t{pa.y} - a.y);
        const int64_t d2 = RoundedLength(int64_t{pb.x} - a.x, int64_t{pb.y} - a.y);
        *lo = std::min(d1, d2) - 1;
        *hi = std::max(d1, d2) + 1;
    }

    int32_t Run(const FeatureGeometry& g, const StyleRecord* s, bool projected) {
        auto* style = dynamic_cast<const cvnSkin::LineStyle11*>(s);
        if (!Usable(m_set, g, style)) return 0;
        Painter* painter = m_set->PainterFor(style->p1);
        if (!painter) return 0;
        const int64_t dash = projected ? style->p4 : style->p2;
        const int64_t gap = projected ? style->p5 : style->p3;
        const int64_t period = dash + gap;
        if (dash <= 0 || gap < 0) return 1;
        NestingGuard guard(*m_set);
        if (!guard.Entered()) return 0;

        std::unique_ptr<PainterPoint[]> buffer;
        int64_t position = 0;
        bool open = false;
        PainterPoint dashStart{};
        uint32_t firstSegment = 0;
        PainterPoint testStart = projected ? Project(*m_set, g.points[0]) : g.points[0];
        for (uint32_t i = 0; i + 1 < g.count; ++i) {
            const PainterPoint a = g.points[i], b = g.points[i + 1];
            const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
            PainterPoint testEnd = projected ? Project(*m_set, b) : b;
            if (dx == 0 && dy == 0) continue;
            const int64_t length = RoundedLength(dx, dy);
            if (!open) {
                PainterPoint ca = testStart, cb = testEnd;
                const bool visible = ClipToCanvas(*m_set, ca, cb);
                testStart = visible ? cb : testEnd;
                if (!visible) {
                    position = ((position + length) % period + period) % period;
                    continue;
                }
            } else {
                testStart = testEnd;
            }
            auto along = [&](int64_t d) {
                // 128-bit products: a delta and a distance may each reach 2^32.
                return PainterPoint{Saturate(a.x + static_cast<int64_t>(static_cast<__int128>(dx) * d / length)),
                                    Saturate(a.y + static_cast<int64_t>(static_cast<__int128>(dy) * d / length))};
            };
            int64_t start = gap - position, end = start + dash;
            // Dashes wholly outside the visible stretch of the segment are counted, not cut, so
            // that a line of any length costs no more than the dashes that can show.
            int64_t lo = 0, hi = -1;
            VisibleStretch(a, b, length, projected, &lo, &hi);
            auto jump = [&](int64_t dashes) {
                start += dashes * period;
                end += dashes * period;
                position -= dashes * period;
            };
            if (!open && end < lo) jump((lo - end) / period + 1);
            for (;;) {
                if (!open && start > hi && start < length) {
                    // Beyond the visible stretch: on to the last dash that starts in the segment.
                    const int64_t dashes = (length - 1 - start) / period;
                    if (dashes > 0) jump(dashes);
                }
                if (start >= length && !open) break;
                if (!open) {
                    dashStart = start < 1 ? a : along(start);
                    firstSegment = i;
                    open = true;
                }
                if (end > length) break;
                if (!buffer) {
                    buffer.reset(new (std::nothrow) PainterPoint[g.count + 1]());
                    if (!buffer) return 0;
                }
                uint32_t n = 0;
                buffer[n++] = dashStart;
                for (uint32_t k = firstSegment + 1; k <= i; ++k) buffer[n++] = g.points[k];
                if (end >= 1) buffer[n++] = along(end);
                if (n >= 2) {
                    const FeatureGeometry piece{buffer.get(), n, g.colour, g.edgeFlags, nullptr};
                    Forward(painter, piece, style->p1, projected);
                }
                start += period;
                end += period;
                position -= period;
                open = false;
            }
            position += length;
        }
        return 1;
    }
};

// Type 12: the line and an arrowhead at its last point, each in two styles.
class ArrowLinePainter : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry& g, const StyleRecord* s) override { return Run(g, s, false); }
    int32_t DrawProjected(const FeatureGeometry& g, const StyleRecord* s) override { return Run(g, s, true); }

    // The three points of the head, two strokes of about 0.71 (size + 1) at 45 degrees behind
    // the tip; false when every point of the line is the same.
    static bool Head(const FeatureGeometry& g, int32_t size, PainterPoint head[3]) {
        const PainterPoint tip = g.points[g.count - 1];
        uint32_t k = g.count - 1;
        while (k > 0 && g.points[k - 1].x == tip.x && g.points[k - 1].y == tip.y) --k;
        if (k == 0) return false;
        int64_t dx = int64_t{tip.x} - g.points[k - 1].x, dy = int64_t{tip.y} - g.points[k - 1].y;
        // Long segments are scaled down: only the direction counts, and the square must fit.
        while (std::llabs(dx) > (1 << 20) || std::llabs(dy) > (1 << 20)) {
            dx /= 2;
            dy /= 2;
        }
        const uint64_t sq = static_cast<uint64_t>(dx * dx + dy * dy) * 256u;
        const int64_t d = IntSqrt64(static_cast<uint32_t>(sq), static_cast<uint32_t>(sq >> 32));
        if (d == 0) return false;
        const int64_t e = (int64_t{size} * 16 + 16) / 2;
        const int64_t f = (dy - dx) * e / d;
        const int64_t h = -(dx + dy) * e / d;
        head[0] = PainterPoint{Saturate(tip.x + f), Saturate(tip.y + h)};
        head[1] = tip;
        head[2] = PainterPoint{Saturate(tip.x + h), Saturate(tip.y - f)};
        return true;
    }

private:
    int32_t Run(const FeatureGeometry& g, const StyleRecord* s, bool projected) {
        auto* style = dynamic_cast<const cvnSkin::LineStyle12*>(s);
        if (!Usable(m_set, g, style)) return 0;
        NestingGuard guard(*m_set);
        if (!guard.Entered()) return 0;
        PainterPoint head[3];
        const bool hasHead = Head(g, style->p3, head);
        const FeatureGeometry arrow{head, 3, g.colour, g.edgeFlags, nullptr};
        for (const StyleRecord* sub : {style->p1, style->p2}) {
            Painter* painter = m_set->PainterFor(sub);
            if (!painter) continue;
            Forward(painter, g, sub, projected);
            if (hasHead) Forward(painter, arrow, sub, projected);
        }
        return 1;
    }
};

// Type 13: casing now, core after every casing of its level.
class CasedLinePainter : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry& g, const StyleRecord* s) override {
        auto* style = dynamic_cast<const cvnSkin::LineStyle13*>(s);
        if (!Usable(m_set, g, style)) return 0;
        NestingGuard guard(*m_set);
        return guard.Entered() ? Cased(g, *style, false) : 0;
    }
    int32_t DrawProjected(const FeatureGeometry& g, const StyleRecord* s) override {
        auto* style = dynamic_cast<const cvnSkin::LineStyle13*>(s);
        if (!Usable(m_set, g, style)) return 0;
        NestingGuard guard(*m_set);
        if (!guard.Entered()) return 0;
        if (NeedsFlat(style->p1) || NeedsFlat(style->p3)) return Cased(g, *style, true);
        // Projected once for both sub-styles.
        auto projected = ProjectAll(*m_set, g);
        if (!projected) return 0;
        FeatureGeometry screen = g;
        screen.points = projected.get();
        return Cased(screen, *style, false);
    }

private:
    static bool NeedsFlat(const StyleRecord* s) {
        auto* line = dynamic_cast<const LineStyle*>(s);
        return line && line->needsFlatCoordinates;
    }
    int32_t Cased(const FeatureGeometry& g, const cvnSkin::LineStyle13& style, bool flat) {
        Painter* casing = m_set->PainterFor(style.p1);
        Painter* core = m_set->PainterFor(style.p3);
        if (!casing || !core) return 0;
        Forward(casing, g, style.p1, flat);
        const uint32_t level = LevelOf(style.p2);
        const uint32_t word = flat ? (level | DeferredDrawQueue::kFlatBit) : level;
        if (level == kDrawAtOnce || !m_set->QueueFeature(g, style.p3, word)) Forward(core, g, style.p3, flat);
        return 1;
    }
};

// Type 14: one style for screen and one for flat coordinates.
class ModeSwitchLinePainter : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry& g, const StyleRecord* s) override { return Run(g, s, false); }
    int32_t DrawProjected(const FeatureGeometry& g, const StyleRecord* s) override { return Run(g, s, true); }

private:
    int32_t Run(const FeatureGeometry& g, const StyleRecord* s, bool projected) {
        auto* style = dynamic_cast<const cvnSkin::LineStyle14*>(s);
        if (!Usable(m_set, g, style)) return 0;
        const StyleRecord* sub = projected ? style->p2 : style->p1;
        Painter* painter = m_set->PainterFor(sub);
        if (!painter) return 0;
        NestingGuard guard(*m_set);
        return guard.Entered() ? Forward(painter, g, sub, projected) : 0;
    }
};

}  // namespace

Painter* CreateLinePainter(int32_t type, PainterSet* set) {
    switch (type) {
        case 1: return new (std::nothrow) PatternLinePainter(set);
        case 2: return new (std::nothrow) RailLinePainter(set);
        case 3: return new (std::nothrow) HairLinePainter(set);
        case 4: return new (std::nothrow) SmoothLinePainter(set);
        case 5: return new (std::nothrow) WideLinePainter(set);
        case 6: return new (std::nothrow) ZigzagLinePainter(set);
        case 7: return new (std::nothrow) DoubleLinePainter(set);
        case 8: return new (std::nothrow) BandLinePainter(set);
        case 9: return new (std::nothrow) DirectionArrowLinePainter(set);
        case 10: return new (std::nothrow) OffsetLinePainter(set);
        case 11: return new (std::nothrow) DashLinePainter(set);
        case 12: return new (std::nothrow) ArrowLinePainter(set);
        case 13: return new (std::nothrow) CasedLinePainter(set);
        case 14: return new (std::nothrow) ModeSwitchLinePainter(set);
        default: return new (std::nothrow) NullLinePainter(set);
    }
}
