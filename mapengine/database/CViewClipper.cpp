#include "CViewClipper.h"

#include "EngScaleToInt.h"

CViewClipper::CViewClipper(const IMapViewContext* context) : m_context(context)
{
    // Until a set-up, map-unit input has nothing to be cut against.
    m_clipper.mode = CLineClipper::kModeInvalid;
    m_clipper.projectedInput = true;
}

void CViewClipper::Destroy()
{
    m_clipper.Release();
}

const CProjection* CViewClipper::Projection() const
{
    return m_context != nullptr ? m_context->Transform().projection : nullptr;
}

IntRect CViewClipper::OwnBox() const
{
    return m_context != nullptr ? m_context->ScreenRect() : IntRect{0, 0, 0, 0};
}

void CViewClipper::SetupInView(const CGeoBox& viewBox, const GridDefinition& units)
{
    const CProjection* projection = Projection();
    const IntRect rect = projection != nullptr
                             ? projection->ProjectBox({viewBox.minX, viewBox.maxX, viewBox.minY, viewBox.maxY})
                             : IntRect{0, 0, 0, 0};
    m_clipper.Setup(rect, units, projection);
}

void CViewClipper::SetupRotated(const CGeoBox& viewBox, const GridDefinition& units)
{
    int32_t mapBox[4] = {0, 0, 0, 0};
    if (units.xStep != 0.0 && units.yStep != 0.0) {
        mapBox[0] = EngScaleToInt(units.xOrigin, units.xStep, viewBox.minX);
        mapBox[1] = EngScaleToInt(units.yOrigin, units.yStep, viewBox.minY);
        mapBox[2] = EngScaleToInt(units.xOrigin, units.xStep, viewBox.maxX);
        mapBox[3] = EngScaleToInt(units.yOrigin, units.yStep, viewBox.maxY);
    }
    m_clipper.SetupRotated(mapBox, units, Projection());
    m_clipper.mode = m_clipper.IsSetUp() ? CLineClipper::kModeOffset : CLineClipper::kModeInvalid;
}

const CViewClipper::LineResult* CViewClipper::ClipLineInBox(CClipShape& shape, const IntRect& box)
{
    m_clipper.Init(box, Projection());
    return Line(m_clipper.ClipLine(shape));
}

const CViewClipper::PolygonResult* CViewClipper::ClipAreaInBox(CClipShape& shape, const IntRect& box)
{
    m_clipper.Init(box, Projection());
    return Polygon(m_clipper.ClipArea(shape));
}

const CViewClipper::LineResult* CViewClipper::ClipLineInViewBox(CClipShape& shape)
{
    return ClipLineInBox(shape, OwnBox());
}

const CViewClipper::PolygonResult* CViewClipper::ClipAreaInViewBox(CClipShape& shape)
{
    return ClipAreaInBox(shape, OwnBox());
}

const CViewClipper::LineResult* CViewClipper::ClipPointsInView(CClipShape& shape, const CGeoBox& viewBox,
                                                               const GridDefinition& units)
{
    SetupInView(viewBox, units);
    return Line(m_clipper.ClipPoints(shape));
}

const CViewClipper::PolygonResult* CViewClipper::ClipPolygonInView(CClipShape& shape, const CGeoBox& viewBox,
                                                                   const GridDefinition& units)
{
    SetupInView(viewBox, units);
    return Polygon(m_clipper.ClipPolygon(shape));
}

const CViewClipper::LineResult* CViewClipper::ClipPointsRotated(CClipShape& shape, const CGeoBox& viewBox,
                                                                const GridDefinition& units)
{
    SetupRotated(viewBox, units);
    return Line(m_clipper.ClipPoints(shape));
}

const CViewClipper::PolygonResult* CViewClipper::ClipPolygonRotated(CClipShape& shape, const CGeoBox& viewBox,
                                                                    const GridDefinition& units)
{
    SetupRotated(viewBox, units);
    return Polygon(m_clipper.ClipPolygon(shape));
}

const CViewClipper::LineResult* CViewClipper::ClipPointsInViewBox(CClipShape& shape, const GridDefinition& units)
{
    m_clipper.Setup(OwnBox(), units, Projection());
    return Line(m_clipper.ClipPoints(shape));
}

const CViewClipper::PolygonResult* CViewClipper::ClipPolygonInViewBox(CClipShape& shape, const GridDefinition& units)
{
    m_clipper.Setup(OwnBox(), units, Projection());
    return Polygon(m_clipper.ClipPolygon(shape));
}
