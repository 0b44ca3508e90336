// The nine area painters and three symbol painters.
#include "DeferredDrawQueue.h"
#include "MapImage.h"
#include "PainterCommon.h"
#include "cvnSkinStyles.h"

using namespace painters;
using cvnSkin::AreaStyle;
using cvnSkin::StyleRecord;

namespace {

constexpr uint32_t kDrawAtOnce = 6;

const AreaStyle* AsArea(const StyleRecord* style) { return dynamic_cast<const AreaStyle*>(style); }

// Base of the painters that stroke the edges the flags show, segment by segment.
class OutlinePainter : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry& g, const StyleRecord* s) override { return Walk(g, s, false); }
    int32_t DrawProjected(const FeatureGeometry& g, const StyleRecord* s) override { return Walk(g, s, true); }

protected:
    // drawn is false when the clipper dropped the segment; start is where it left the start.
    virtual void Segment(const AreaStyle& style, uint32_t colour, PainterPoint a, PainterPoint b, bool drawn) = 0;
    virtual bool Accepts(const AreaStyle&) const { return true; }

    int32_t Walk(const FeatureGeometry& g, const StyleRecord* s, bool projected) {
        const AreaStyle* style = AsArea(s);
        if (!Usable(m_set, g, style) || !Accepts(*style)) return 0;
        const uint32_t colour = DrawColour(g, *style);
        auto edge = [&](PainterPoint a, PainterPoint b) {
            if (projected) {
                a = Project(*m_set, a);
                b = Project(*m_set, b);
            }
            const bool drawn = ClipToCanvas(*m_set, a, b);
            Segment(*style, colour, a, b, drawn);
        };
        for (uint32_t i = 1; i < g.count; ++i)
            if (!g.edgeFlags || g.edgeFlags[i - 1]) edge(g.points[i - 1], g.points[i]);
        if (!g.edgeFlags || g.edgeFlags[g.count - 1]) edge(g.points[0], g.points[g.count - 1]);
        return 1;
    }
};

class OutlineAreaPainter : public OutlinePainter {
public:
    using OutlinePainter::OutlinePainter;

protected:
    void Segment(const AreaStyle&, uint32_t colour, PainterPoint a, PainterPoint b, bool drawn) override {
        if (drawn) m_set->canvas->DrawLine(a.x, a.y, b.x, b.y, colour);
    }
};

class WideOutlineAreaPainter : public OutlinePainter {
public:
    using OutlinePainter::OutlinePainter;

protected:
    void Segment(const AreaStyle& s, uint32_t colour, PainterPoint a, PainterPoint b, bool drawn) override {
        const int32_t width = static_cast<const cvnSkin::AreaStyle2&>(s).p1;
        if (drawn) m_set->canvas->DrawWideLine(a.x, a.y, b.x, b.y, width, colour);
        // A round join at the start; the clipper leaves the start as it was when it drops the segment.
        if (m_set->HighQuality() || width > 10) m_set->canvas->DrawDot(a.x, a.y, width, colour);
    }
    bool Accepts(const AreaStyle& s) const override { return dynamic_cast<const cvnSkin::AreaStyle2*>(&s); }
};

class PatternOutlineAreaPainter : public OutlinePainter {
public:
    using OutlinePainter::OutlinePainter;

protected:
    void Segment(const AreaStyle& s, uint32_t colour, PainterPoint a, PainterPoint b, bool drawn) override {
        if (drawn)
            m_set->canvas->DrawPatternLine(a.x, a.y, b.x, b.y, colour,
                                           static_cast<uint32_t>(static_cast<const cvnSkin::AreaStyle4&>(s).p1));
    }
    bool Accepts(const AreaStyle& s) const override { return dynamic_cast<const cvnSkin::AreaStyle4*>(&s); }
};

class ZigzagOutlineAreaPainter : public OutlinePainter {
public:
    using OutlinePainter::OutlinePainter;

protected:
    void Segment(const AreaStyle&, uint32_t colour, PainterPoint a, PainterPoint b, bool drawn) override {
        if (drawn) m_set->canvas->DrawZigzagLine(a.x, a.y, b.x, b.y, colour);
    }
};

// Fills ignore the edge flags; in flat coordinates they draw from a projected copy.
class FillPainter : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry& g, const StyleRecord* s) override {
        const AreaStyle* style = AsArea(s);
        if (!Usable(m_set, g, style)) return 0;
        Fill(*style, DrawColour(g, *style), g.points, g.count);
        return 1;
    }
    int32_t DrawProjected(const FeatureGeometry& g, const StyleRecord* s) override {
        const AreaStyle* style = AsArea(s);
        if (!Usable(m_set, g, style)) return 0;
        auto projected = ProjectAll(*m_set, g);
        if (!projected) return 0;
        Fill(*style, DrawColour(g, *style), projected.get(), g.count);
        return 1;
    }

protected:
    virtual void Fill(const AreaStyle& style, uint32_t colour, const PainterPoint* points, uint32_t count) = 0;
    static int32_t Count(uint32_t count) { return count > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(count); }
};

class PatternFillAreaPainter : public FillPainter {
public:
    using FillPainter::FillPainter;

protected:
    void Fill(const AreaStyle& s, uint32_t colour, const PainterPoint* points, uint32_t count) override {
        auto* style = dynamic_cast<const cvnSkin::AreaStyle3*>(&s);
        if (!style) return;
        m_set->canvas->FillPolygonPattern(Coordinates(points), Count(count), style->p1, colour, 0);
    }
};

class FillAreaPainter : public FillPainter {
public:
    using FillPainter::FillPainter;

protected:
    void Fill(const AreaStyle&, uint32_t colour, const PainterPoint* points, uint32_t count) override {
        m_set->canvas->FillPolygon(Coordinates(points), Count(count), colour);
    }
};

class FilledOutlineAreaPainter : public OutlineAreaPainter {
public:
    using OutlineAreaPainter::OutlineAreaPainter;
    int32_t Draw(const FeatureGeometry& g, const StyleRecord* s) override {
        if (!Walk(g, s, false)) return 0;
        const AreaStyle* style = AsArea(s);
        m_set->canvas->FillPolygon(Coordinates(g.points), static_cast<int32_t>(g.count), DrawColour(g, *style));
        return 1;
    }
    int32_t DrawProjected(const FeatureGeometry& g, const StyleRecord* s) override {
        const AreaStyle* style = AsArea(s);
        if (!Usable(m_set, g, style)) return 0;
        auto projected = ProjectAll(*m_set, g);
        if (!projected) return 0;
        Walk(g, s, true);
        m_set->canvas->FillPolygon(Coordinates(projected.get()), static_cast<int32_t>(g.count), DrawColour(g, *style));
        return 1;
    }
};

class LayeredAreaPainter : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry& g, const StyleRecord* s) override {
        auto* style = dynamic_cast<const cvnSkin::AreaStyle8*>(s);
        if (!Usable(m_set, g, style)) return 0;
        Painter* first = m_set->PainterFor(style->p1);
        Painter* second = m_set->PainterFor(style->p3);
        if (!first || !second) return 0;
        // Styles naming each other in a circle would recurse without end.
        if (m_depth >= kMaxDepth) return 0;
        ++m_depth;
        first->Draw(g, style->p1);
        // Levels beyond the queue's are drawn at once like level 6.
        const uint32_t level = static_cast<uint32_t>(style->p2) & ~DeferredDrawQueue::kFlatBit;
        if (level == kDrawAtOnce || !m_set->QueueFeature(g, style->p3, level)) second->Draw(g, style->p3);
        --m_depth;
        return 1;
    }
    int32_t DrawProjected(const FeatureGeometry& g, const StyleRecord* s) override {
        if (!Usable(m_set, g, s)) return 0;
        auto projected = ProjectAll(*m_set, g);
        if (!projected) return 0;
        FeatureGeometry screen = g;
        screen.points = projected.get();
        return Draw(screen, s);
    }

private:
    static constexpr int32_t kMaxDepth = 8;
    int32_t m_depth = 0;
};

class CenteredSymbolPainter : public SymbolPainter {
public:
    using SymbolPainter::SymbolPainter;
    int32_t Draw(const PainterPoint& p, const StyleRecord* s) override {
        auto* style = dynamic_cast<const cvnSkin::SymbolStyle*>(s);
        if (!m_set || !m_set->canvas || !style || !style->image) return 0;
        const MapImage* image = style->image;
        m_set->canvas->DrawImage(p.x - (image->width >> 1), p.y - (image->height >> 1), image);
        return 1;
    }
};

class OffsetSymbolPainter : public SymbolPainter {
public:
    using SymbolPainter::SymbolPainter;
    int32_t Draw(const PainterPoint& p, const StyleRecord* s) override {
        auto* style = dynamic_cast<const cvnSkin::SymbolStyle2*>(s);
        if (!m_set || !m_set->canvas || !style || !style->image) return 0;
        const MapImage* image = style->image;
        m_set->canvas->DrawImage(p.x + style->xOffset - (image->width >> 1),
                                 p.y + style->yOffset - (image->height >> 1), image);
        return 1;
    }
};

}  // namespace

Painter* CreateAreaPainter(int32_t type, PainterSet* set) {
    switch (type) {
        case 1: return new (std::nothrow) OutlineAreaPainter(set);
        case 2: return new (std::nothrow) WideOutlineAreaPainter(set);
        case 3: return new (std::nothrow) PatternFillAreaPainter(set);
        case 4: return new (std::nothrow) PatternOutlineAreaPainter(set);
        case 5: return new (std::nothrow) FillAreaPainter(set);
        case 6: return new (std::nothrow) ZigzagOutlineAreaPainter(set);
        case 7: return new (std::nothrow) FilledOutlineAreaPainter(set);
        case 8: return new (std::nothrow) LayeredAreaPainter(set);
        default: return new (std::nothrow) NullAreaPainter(set);
    }
}

SymbolPainter* CreateSymbolPainter(int32_t type, PainterSet* set) {
    switch (type) {
        case 1: return new (std::nothrow) CenteredSymbolPainter(set);
        case 2: return new (std::nothrow) OffsetSymbolPainter(set);
        default: return new (std::nothrow) SymbolPainter(set);
    }
}
