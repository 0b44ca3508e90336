// The elevation layer over the map service: its own elevation access on the view, the tile
// memory handed to it once, the grid of the area asked for with the layer's level chooser.
#include "ElevationLayer.h"

#include "CMapView.h"
#include "ElevationLayerChooser.h"
#include "GroundProjection.h"
#include "MapCanvas.h"
#include "PainterSet.h"

#include <new>

namespace {

// The mesh the service plans its tile memory for: one node every 8, 4, 1 or 2 pixels.
int32_t SubSampling(int32_t kind)
{
    return kind == 0 ? 8 : kind == 1 ? 4 : kind == 3 ? 1 : 2;
}

constexpr int kShadedMode = 2;

bool Perspective(const PainterSet* painters)
{
    return painters != nullptr && painters->perspective != 0 && painters->projection != nullptr;
}

}  // namespace

ElevationLayer::ElevationLayer(int32_t kind) : m_kind(kind) {}

ElevationLayer::~ElevationLayer()
{
    Release();
}

void ElevationLayer::Release()
{
    m_access.reset();
    m_accessView = nullptr;
    m_tileBuffer.reset();
    m_loaded = false;
}

CElevationAccess* ElevationLayer::CreateAccess(CMapView& view)
{
    return view.CreateElevationAccess();
}

bool ElevationLayer::Prepare(CMapView& view, const RasterRect& clipBox, PainterSet* painters)
{
    m_painters = painters;
    m_targetBox = clipBox;
    if (Perspective(painters))
        painters->projection->GetGroundBounds(&m_targetBox.x0, &m_targetBox.x1, &m_targetBox.y0, &m_targetBox.y1);
    return Load(view);
}

bool ElevationLayer::Load(CMapView& view)
{
    m_loaded = false;
    if (m_access != nullptr && m_accessView != &view)
        Release();
    if (m_access == nullptr) {
        m_access.reset(CreateAccess(view));
        if (m_access == nullptr)
            return false;
        m_accessView = &view;
    }
    if (!m_rampReady || !m_access->IsValid())
        return false;

    const IntRect viewBox = view.GetViewBox();
    if (m_tileBuffer == nullptr) {
        // The service's estimate is taken as it is only within bounds; 0 loads nothing.
        const int32_t box[4] = {viewBox.left, viewBox.top, viewBox.right, viewBox.bottom};
        ElevationCacheSettings settings;
        const int64_t bytes = m_access->ProposeCacheParams(box, m_kind, kShadedMode, &settings, SubSampling(m_kind));
        if (bytes <= 0 || bytes > kMaxTileBufferBytes)
            return false;
        // Zeroed: what the service carves from it never starts as stale bytes.
        m_tileBuffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]());
        if (m_tileBuffer == nullptr)
            return false;
        // The buffer stays with the access from here on, even when the service refuses it.
        if (m_access->ApplyCacheParams(settings, m_tileBuffer.get(), static_cast<uint32_t>(bytes)) == 0)
            return false;
    }

    const bool perspective = Perspective(m_painters);
    const IntRect area = perspective ? IntRect{m_targetBox.x0, m_targetBox.y0, m_targetBox.x1, m_targetBox.y1}
                                     : viewBox;
    TileLevelChooser chooser(view.GetTransform(), perspective);
    CElevationGridRequest grid;
    if (m_access->RequestGrid(area, m_kind, &grid, &chooser) == 0)
        return false;

    // The service's grid as a tile: one sample every 2^step pixels of the area, row 0 along
    // its top edge from the origin (map units, placed through the view's transform when
    // drawn); heights in 20.12 fixed point, which is scale 1 (12 bits of fraction); the
    // candidates' resolution is degrees per cell, against the view's degrees per pixel.
    ElevationTile tile;
    tile.columns = grid.columns;
    tile.rows = grid.rows;
    tile.exponent = grid.step;
    tile.scale = 1;
    tile.elevations = grid.heights;
    tile.shades = grid.shades;
    const int64_t cells = grid.columns > 0 && grid.rows > 0 ? int64_t{grid.columns} * grid.rows : 0;
    tile.elevationCount = tile.shadeCount = static_cast<size_t>(cells);
    if (!Load(tile))
        return false;
    m_originX = grid.originX;
    m_originY = grid.originY;
    return true;
}

bool ElevationLayer::TargetOn(CMapView& view, ElevationTarget& target) const
{
    MapCanvas* canvas = m_painters != nullptr ? m_painters->canvas : nullptr;
    if (!m_loaded || canvas == nullptr)
        return false;
    target.pixels = canvas->GetPixels();
    target.width = canvas->GetWidth();
    target.height = canvas->GetHeight();
    target.box = m_targetBox;
    const ScreenPoint origin = view.GetTransform().GeoToView(MapPoint{m_originX, m_originY});
    target.originX = origin.x;
    target.originY = origin.y;
    target.projection = Perspective(m_painters) ? m_painters->projection : nullptr;
    return true;
}

bool ElevationLayer::DrawTint(CMapView& view) const
{
    ElevationTarget target;
    return TargetOn(view, target) && DrawTint(target);
}

bool ElevationLayer::DrawShade(CMapView& view) const
{
    ElevationTarget target;
    return TargetOn(view, target) && DrawShade(target);
}
