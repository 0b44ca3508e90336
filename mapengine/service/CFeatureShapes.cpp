#include "CFeatureShapes.h"

#include <new>

#include "EngScaleToInt.h"

namespace {

// Areas beyond this many points have no 16-bit count downstream.
constexpr uint32_t kMaxAreaPoints = 32767;
constexpr uint32_t kMinAreaPoints = 3;

CShape* CreateShape(uint8_t kind)
{
    switch (kind) {
    case 11:
    case 16:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
        return new (std::nothrow) CPointShape();
    case 12:
        return new (std::nothrow) CAreaShape();
    case 13:
        return new (std::nothrow) CLineShape();
    case 17:
    case 18:
        return new (std::nothrow) CSegmentShape();
    default:
        return nullptr;
    }
}

bool SameRect(const IntRect& a, const IntRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// ---- Drawing context ----------------------------------------------------------------------

void CDrawContext::SetView(const CCellFrame& frame, int mode)
{
    if (projection == nullptr) {
        return;
    }
    projection->SetGrid(frame.mapUnits, frame.box);
    const GridDefinition& g = frame.mapUnits;
    const MapBox& view = projection->VisibleBox();

    if (clipper != nullptr && clipBox != nullptr && suppressSnap != nullptr) {
        clipper->Setup(*clipBox, g, projection);
        if ((mode == 1 || mode == 3) && *suppressSnap == 0 && !projection->HasRotation() && g.xStep > 0.0 &&
            g.yStep > 0.0) {
            // When the view's box lies on whole map units the cut can run in map units.
            const MapBox snapped{EngScaleToInt(g.xOrigin, g.xStep, view.minX) * g.xStep + g.xOrigin,
                                 EngScaleToInt(g.xOrigin, g.xStep, view.maxX) * g.xStep + g.xOrigin,
                                 EngScaleToInt(g.yOrigin, g.yStep, view.minY) * g.yStep + g.yOrigin,
                                 EngScaleToInt(g.yOrigin, g.yStep, view.maxY) * g.yStep + g.yOrigin};
            if (SameRect(projection->ProjectBox(snapped), projection->ScreenRect())) {
                clipper->mode = clipper->IsSetUp() ? CLineClipper::kModeOffset : CLineClipper::kModeInvalid;
            }
        }
    }

    if ((mode == 2 || mode == 3) && screenGrid != nullptr && g.xStep > 0.0 && g.yStep > 0.0) {
        const int64_t spanX = static_cast<int64_t>(EngScaleToInt(g.xOrigin, g.xStep, view.maxX)) -
                              EngScaleToInt(g.xOrigin, g.xStep, view.minX) + 1;
        const int64_t spanY = static_cast<int64_t>(EngScaleToInt(g.yOrigin, g.yStep, view.maxY)) -
                              EngScaleToInt(g.yOrigin, g.yStep, view.minY) + 1;
        const int64_t cellsX = static_cast<int64_t>(frame.screenWidth) + 1;
        const int64_t cellsY = static_cast<int64_t>(frame.screenHeight) + 1;
        // A frame without a screen extent has no ratio.
        if (cellsX > 0 && cellsY > 0) {
            screenGrid->SetCellRatio(static_cast<int32_t>(spanX / cellsX), static_cast<int32_t>(spanY / cellsY));
        }
    }
}

// ---- Shape builder ------------------------------------------------------------------------

CShapeBuilder::CShapeBuilder(IShapeFeatureSource* cursor, CDrawContext* context) : m_cursor(cursor), m_context(context)
{
}

CShapeBuilder::~CShapeBuilder()
{
    delete m_shape;
    delete m_cursor;
}

int CShapeBuilder::Bind(const CFeatureId& id, const CCellFrame* cell)
{
    m_cell = cell;
    if (m_cursor == nullptr || cell == nullptr) {
        return 0;
    }
    return m_cursor->MoveToFeature(id, cell->layer) ? 1 : 0;
}

void CShapeBuilder::Unbind()
{
    if (m_cursor != nullptr) {
        m_cursor->Invalidate();
    }
    m_cell = nullptr;
}

ScreenPoint CShapeBuilder::ToView(ScreenPoint map) const
{
    const GridPoint grid{map.x, map.y};
    ScreenPoint out{0, 0};
    m_context->projection->GridToScreenPoints(&grid, 1, &out);
    return out;
}

CShape* CShapeBuilder::Build(int mode, bool refreshView)
{
    if (m_cell == nullptr || m_cursor == nullptr || m_context == nullptr || m_context->projection == nullptr) {
        return nullptr;
    }
    if (refreshView) {
        m_context->SetView(*m_cell, mode);
    }
    const ShapeFeatureRecord* record = m_cursor->Current();
    if (record == nullptr) {
        return nullptr;
    }
    if (record->kind != m_kind || m_shape == nullptr) {
        delete m_shape;
        m_kind = record->kind;
        m_shape = CreateShape(m_kind);
    }
    if (m_shape == nullptr) {
        return nullptr;
    }

    switch (m_kind) {
    case 11:
    case 16:
        if (!record->loaded || record->geometryType != kShapeGeometryPoint || record->pointCount < 1) {
            return nullptr;
        }
        [[fallthrough]];
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24: {
        if (record->pointCount < 1 || record->points == nullptr) {
            return nullptr;
        }
        auto* shape = static_cast<CPointShape*>(m_shape);
        shape->point = ToView(record->points[0]);
        shape->attributes = record->attributes;
        return shape;
    }
    case 17:
    case 18: {
        if (record->pointCount < 2 || record->points == nullptr) {
            return nullptr;
        }
        auto* shape = static_cast<CSegmentShape*>(m_shape);
        shape->from = ToView(record->points[0]);
        shape->to = ToView(record->points[1]);
        shape->attributes = record->attributes;
        return shape;
    }
    case 12:
    case 13:
        return FillClipped(*record, mode) ? m_shape : nullptr;
    default:
        return nullptr;
    }
}

bool CShapeBuilder::FillClipped(const ShapeFeatureRecord& record, int mode)
{
    const bool area = m_kind == 12;
    if (record.geometryType != (area ? kShapeGeometryArea : kShapeGeometryLine) || record.points == nullptr ||
        m_context->clipper == nullptr) {
        return false;
    }
    CLineClipper& clipper = *m_context->clipper;
    IShapeScreenGrid* grid = m_context->screenGrid;
    if ((mode == 2 || mode == 3) && grid != nullptr && grid->Width() > 2 && grid->Height() > 2) {
        if (area) {
            grid->AddArea(record.points, record.pointCount);
        } else {
            grid->AddLine(record.points, record.pointCount);
        }
    }

    CClipShape input;
    input.count = record.pointCount;
    input.points = record.points;
    input.flags = area ? record.edgeFlags : nullptr;
    int clipped;
    if (mode == 0 || mode == 2) {
        // Projected whole; the mode is put back, except that offset mode needs a set-up clipper.
        const int old = clipper.mode;
        clipper.mode = CLineClipper::kModeCopy;
        clipped = area ? clipper.ClipPolygon(input) : clipper.ClipPoints(input);
        clipper.mode = old == CLineClipper::kModeOffset && !clipper.IsSetUp() ? CLineClipper::kModeInvalid : old;
    } else {
        clipped = area ? clipper.ClipPolygon(input) : clipper.ClipPoints(input);
    }
    if (!clipped) {
        return false;
    }
    if (area) {
        const CLineClipper::PolygonResult& r = clipper.GetPolygonResult();
        if (r.count < kMinAreaPoints || r.count > kMaxAreaPoints) {
            return false;
        }
        // The ring with its closing point.
        auto* shape = static_cast<CAreaShape*>(m_shape);
        shape->points.assign(r.points, r.points + r.count + 1);
        shape->flags.assign(r.flags, r.flags + r.count + 1);
        shape->partStarts.assign(r.partStarts, r.partStarts + r.partCount + 1);
        shape->attributes = record.decoder;
        return true;
    }
    const CLineClipper::LineResult& r = clipper.GetLineResult();
    if (r.count < 1) {
        return false;
    }
    auto* shape = static_cast<CLineShape*>(m_shape);
    shape->points.assign(r.points, r.points + r.count);
    shape->partStarts.assign(r.partStarts, r.partStarts + r.partCount + 1);
    shape->attributes = record.attributes;
    return true;
}

// ---- Shape set ----------------------------------------------------------------------------

void CShapeSet::Init()
{
    m_source = nullptr;
    for (CShapeRef& ref : m_refs) {
        ref = CShapeRef();
    }
}

void CShapeSet::Attach(const CShape* shape)
{
    m_source = shape;
    for (int p = 0; p < kShapePartCount; ++p) {
        m_refs[p] = CShapeRef(shape != nullptr ? shape->parts[p] : nullptr);
    }
}

const CShapeRef* CShapeSet::Get(ShapePart part) const
{
    return m_source != nullptr && m_source->parts[part] != nullptr ? &m_refs[part] : nullptr;
}
