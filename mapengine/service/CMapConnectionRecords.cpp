#include "CMapConnectionRecords.h"

#include "CRoadNetwork.h"
#include "CRoutingLayers.h"

#include <cstdio>
#include <new>

uint32_t CMapConnectionRecords::LayerRecordKind(uint32_t layer) { return CRoutingLayers::GetLayerKind(layer); }

int CMapConnectionRecords::GetSegmentRecord(const CRoadSegment& segment, uint32_t& nameOffset)
{
    m_haveRecord = false;
    m_record = CSegmentNameRecord{};
    if (m_session == nullptr || !m_session->GetSegmentNameRecord(segment, m_record, 0))
        return 0;
    m_haveRecord = true;
    nameOffset = static_cast<uint32_t>(m_record.nameId);
    return 1;
}

int CMapConnectionRecords::ReadName(uint32_t, uint32_t, uint32_t nameOffset, char* out, uint32_t room)
{
    if (!m_haveRecord || m_record.nameId < 0 || nameOffset != static_cast<uint32_t>(m_record.nameId) ||
        out == nullptr || room == 0)
        return 0;
    std::snprintf(out, room, "%s", m_record.text);
    return 1;
}

const GeoMapPoint* CMapConnectionRecords::GetShape(const CRoadSegment& segment, uint32_t& count)
{
    count = 0;
    CRoadNetwork* network = m_session != nullptr ? m_session->GetRoadNetwork() : nullptr;
    uint32_t points = 0;
    if (network == nullptr || !CRoadNetwork::GetPointCount(segment, points) || points == 0)
        return nullptr;
    try {
        m_shape.resize(points);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!network->GetShapePoints(segment, m_shape.data(), points))
        return nullptr;
    count = points;
    return m_shape.data();
}
