#include "CLayerItemCorridorReader.h"

#include "CLayerItemRef.h"
#include "CPlaceRouteSearch.h"

#include <vector>

namespace {

// The corridor query's walk mode.
constexpr int kCorridorMode = 1;

}  // namespace

CLayerItemCorridorReader::CLayerItemCorridorReader(std::unique_ptr<CLayerItemRef> ref, CFeatureCursor& cursor)
    : CLayerItemReader(std::move(ref), cursor)
{
}

bool CLayerItemCorridorReader::StartCorridor(const PlaceCorridorQuery& corridor)
{
    m_iterator = m_ref != nullptr ? m_ref->GetCursorIterator() : nullptr;
    if (m_iterator == nullptr || corridor.points == nullptr || corridor.pointCount == 0) {
        m_iterator = nullptr;
        return false;
    }
    std::vector<GeoPoint> points;
    points.reserve(corridor.pointCount);
    for (uint16_t i = 0; i < corridor.pointCount; ++i) {
        points.push_back(GeoPoint{corridor.points[i].x, corridor.points[i].y});
    }
    LayerCorridor query;
    query.points = points.data();
    query.pointCount = corridor.pointCount;
    query.width = corridor.width;
    query.typePairs = corridor.pairCount > 0 ? corridor.pairs : nullptr;
    query.pairCount = corridor.pairs != nullptr ? corridor.pairCount : 0;
    // The iterator keeps its own copy of the polyline and the pairs.
    if (m_iterator->StartCorridor(query, kCorridorMode) != 1 || !m_iterator->HasCurrent()) {
        m_iterator = nullptr;
        return false;
    }
    return true;
}

int32_t CLayerItemCorridorReader::CorridorVertex()
{
    return m_iterator != nullptr ? m_iterator->GetNearestSegment() : -1;
}

bool CLayerItemCorridorReader::CorridorNearestPoint(MapPoint* out)
{
    const GeoPoint* nearest = m_iterator != nullptr ? m_iterator->GetNearestPoint() : nullptr;
    if (nearest == nullptr || out == nullptr) {
        return false;
    }
    *out = MapPoint{nearest->x, nearest->y};
    return true;
}

uint16_t CLayerItemCorridorReader::CorridorDistance()
{
    return m_iterator != nullptr ? m_iterator->GetDistanceKey() : uint16_t{0xFFFF};
}
