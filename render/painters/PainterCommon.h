// Helpers the painters share: the colour rule, projection into a scratch array and the guard-band
// clip against the canvas.
#pragma once

#include "MapCanvas.h"
#include "Painter.h"
#include "PainterSet.h"
#include "GroundProjection.h"
#include "SegmentGeometry.h"

#include <cstddef>
#include <memory>
#include <new>

namespace painters {

// The style's colour when it asks for it, else the feature's.
template <class Style>
uint32_t DrawColour(const FeatureGeometry& g, const Style& style) {
    return style.useStyleColour ? style.colour : g.colour;
}

inline bool Usable(const PainterSet* set, const FeatureGeometry& g, const void* style) {
    return set && set->canvas && g.points && style && g.count >= 2;
}

inline PainterPoint Project(const PainterSet& set, PainterPoint p) {
    if (!set.projection) return p;
    PainterPoint out;
    set.projection->Project(p.x, p.y, &out.x, &out.y);
    return out;
}

// Every point projected into a new array; none when it cannot be allocated.
inline std::unique_ptr<PainterPoint[]> ProjectAll(const PainterSet& set, const FeatureGeometry& g) {
    std::unique_ptr<PainterPoint[]> out(new (std::nothrow) PainterPoint[g.count]());
    if (out)
        for (uint32_t i = 0; i < g.count; ++i) out[i] = Project(set, g.points[i]);
    return out;
}

// Clips a to b against the canvas with its guard band; false when nothing remains.
inline bool ClipToCanvas(const PainterSet& set, PainterPoint& a, PainterPoint& b) {
    return ClipSegmentToCanvas(&a.x, &a.y, &b.x, &b.y, 0, set.canvas->GetWidth(), 0,
                               set.canvas->GetHeight()) != 0;
}

inline const int32_t* Coordinates(const PainterPoint* points) {
    return reinterpret_cast<const int32_t*>(points);
}

}  // namespace painters

namespace painters {

// Holds one level of composite nesting while in scope; Entered() is false past the limit.
class NestingGuard {
public:
    static constexpr int32_t kLimit = 16;
    explicit NestingGuard(PainterSet& set) : m_set(set), m_entered(set.nesting < kLimit) {
        if (m_entered) ++m_set.nesting;
    }
    ~NestingGuard() {
        if (m_entered) --m_set.nesting;
    }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    bool Entered() const { return m_entered; }

private:
    PainterSet& m_set;
    bool m_entered;
};

}  // namespace painters
