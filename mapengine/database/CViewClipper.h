// A line clipper bound to one map view: it cuts shapes to a pixel box, to the view's own
// screen rectangle, to the pixels of a geographic view box or, for rotated views, to a
// geographic view box in map units. Each call sets the clipper up afresh and returns its
// result, or null when nothing remains; a result stays valid until the next call.
//
// The clipper keeps work areas of its own, so a view's results never wait for the engine's
// shared set. Map-unit input goes through the map-unit grid and the projection's affine step.
#pragma once

#include "CClipShape.h"
#include "CLineClipper.h"
#include "GeoTypes.h"
#include "GridDefinition.h"
#include "IMapViewContext.h"
#include "IntRect.h"

class CViewClipper {
public:
    using LineResult = CLineClipper::LineResult;
    using PolygonResult = CLineClipper::PolygonResult;

    // Borrows the context (null allowed: nothing projects then).
    explicit CViewClipper(const IMapViewContext* context);
    CViewClipper(const CViewClipper&) = delete;
    CViewClipper& operator=(const CViewClipper&) = delete;

    // Gives the work areas back; the clipper sets them up again on its next call.
    void Destroy();

    // Lines and areas in pixels, cut to a pixel box.
    const LineResult* ClipLineInBox(CClipShape& shape, const IntRect& box);
    const PolygonResult* ClipAreaInBox(CClipShape& shape, const IntRect& box);
    // The same cut to the view's own screen rectangle.
    const LineResult* ClipLineInViewBox(CClipShape& shape);
    const PolygonResult* ClipAreaInViewBox(CClipShape& shape);

    // Point sequences and polygons in map units of the grid units, cut to the pixels of the
    // geographic view box.
    const LineResult* ClipPointsInView(CClipShape& shape, const CGeoBox& viewBox, const GridDefinition& units);
    const PolygonResult* ClipPolygonInView(CClipShape& shape, const CGeoBox& viewBox, const GridDefinition& units);
    // Cut in map units to the geographic view box (offset mode); a clipper that could not be
    // set up refuses every cut.
    const LineResult* ClipPointsRotated(CClipShape& shape, const CGeoBox& viewBox, const GridDefinition& units);
    const PolygonResult* ClipPolygonRotated(CClipShape& shape, const CGeoBox& viewBox, const GridDefinition& units);
    // Cut to the view's own screen rectangle.
    const LineResult* ClipPointsInViewBox(CClipShape& shape, const GridDefinition& units);
    const PolygonResult* ClipPolygonInViewBox(CClipShape& shape, const GridDefinition& units);

    const CLineClipper& Clipper() const { return m_clipper; }

private:
    const CProjection* Projection() const;
    IntRect OwnBox() const;
    void SetupInView(const CGeoBox& viewBox, const GridDefinition& units);
    void SetupRotated(const CGeoBox& viewBox, const GridDefinition& units);
    const LineResult* Line(int result) const { return result != 0 ? &m_clipper.GetLineResult() : nullptr; }
    const PolygonResult* Polygon(int result) const
    {
        return result != 0 ? &m_clipper.GetPolygonResult() : nullptr;
    }

    CLineClipper m_clipper{true};
    const IMapViewContext* m_context;
};
