#include "CLayerItemCellReader.h"

#include "CCoordScale.h"
#include "CLayerItemRef.h"

CLayerItemCellReader::CLayerItemCellReader(std::unique_ptr<CLayerItemRef> ref, CFeatureCursor& cursor)
    : CLayerItemReader(std::move(ref), cursor)
{
}

bool CLayerItemCellReader::Grid(PlaceCellGrid* out) const
{
    const CCoordScale* transform = m_ref != nullptr ? m_ref->GetTransform() : nullptr;
    if (transform == nullptr || out == nullptr) {
        return false;
    }
    *out = PlaceCellGrid{transform->scale[0], transform->scale[1], transform->origin[0], transform->origin[1]};
    return true;
}

bool CLayerItemCellReader::StartNear(const MapPoint& centre, uint32_t radiusMetres, uint32_t firstRingMetres)
{
    m_radius = radiusMetres;
    m_iterator = m_ref != nullptr ? m_ref->GetCursorIterator() : nullptr;
    if (m_iterator == nullptr) {
        return false;
    }
    const auto radius = static_cast<int32_t>(radiusMetres > 0x7FFFFFFFu ? 0x7FFFFFFFu : radiusMetres);
    const auto ring = static_cast<int32_t>(firstRingMetres > 0x7FFFFFFFu ? 0x7FFFFFFFu : firstRingMetres);
    // Without pauses at rings: a paused query could not be continued through the iterator.
    return m_iterator->StartNear(GeoPoint{centre.x, centre.y}, radius, 1, 0, ring) == 1;
}

bool CLayerItemCellReader::StartBox(double west, double east, double south, double north)
{
    m_radius = 0;
    m_iterator = m_ref != nullptr ? m_ref->GetCursorIterator() : nullptr;
    if (m_iterator == nullptr) {
        return false;
    }
    const CGeoBox box{west, east, south, north};
    return m_iterator->StartBox(box, 3, nullptr) == 1 && m_iterator->HasCurrent();
}
