#include "IRoadRecordAccess.h"

#include "CLayerQuery.h"
#include "CLayerShared.h"
#include "MapDatabaseServices.h"

int CLayerRecordAccess::FindAtPoint(uint32_t layerIndex, GeoMapPoint point, std::vector<CFeaturePos>& out)
{
    out.clear();
    CLayerQuery cursor;
    if (!cursor.Open(static_cast<int>(layerIndex), m_layerData) || !cursor.FindAtPoint(point)) {
        return 0;
    }
    for (bool more = cursor.HasPosition() != 0; more; more = cursor.Next() != 0) {
        out.push_back(cursor.GetPosition());
    }
    return 1;
}

int CLayerRecordAccess::FindBoxesAt(uint32_t layerIndex, GeoMapPoint point, std::vector<CFeaturePos>& out)
{
    out.clear();
    CLayerQuery cursor;
    if (!cursor.Open(static_cast<int>(layerIndex), m_layerData) ||
        !cursor.FindInBox(CMapBox{point.x, point.y, point.x, point.y})) {
        return 0;
    }
    for (bool more = cursor.HasPosition() != 0; more; more = cursor.Next() != 0) {
        out.push_back(cursor.GetPosition());
    }
    return 1;
}

int CLayerRecordAccess::SeekPoint(uint32_t layerIndex, uint32_t cellNumber, GeoMapPoint point,
                                  std::vector<CFeaturePos>& out)
{
    out.clear();
    CLayerQuery cursor;
    if (!cursor.Open(static_cast<int>(layerIndex), m_layerData) || !cursor.SeekPoint(cellNumber, point)) {
        return 0;
    }
    for (bool more = cursor.HasPosition() != 0; more; more = cursor.Next() != 0) {
        out.push_back(cursor.GetPosition());
    }
    return 1;
}

int CLayerRecordAccess::FindInGeoBox(uint32_t layerIndex, const CGeoBox& box, std::vector<CFeaturePos>& out)
{
    out.clear();
    CLayerQuery cursor;
    constexpr int kBoxTestsOnly = 3;
    if (!cursor.Open(static_cast<int>(layerIndex), m_layerData) || !cursor.FindInGeoBox(kBoxTestsOnly, box, nullptr)) {
        return 0;
    }
    for (bool more = cursor.HasPosition() != 0; more; more = cursor.Next() != 0) {
        out.push_back(cursor.GetPosition());
    }
    return 1;
}

void CLayerRecordAccess::Load(CRecordDecoder* decoder, const CFeaturePos& pos)
{
    CRecordDecoder::Load(decoder, pos, nullptr);
}

int CLayerRecordAccess::GetLayerInfo(uint32_t layerIndex, uint8_t* recordKind, uint16_t* layerId, uint16_t* mapIndex)
{
    CLayerCursor cursor;
    if (CLayerCursor::Open(static_cast<int>(layerIndex), &cursor, m_layerData) != 1 || cursor.record == nullptr) {
        CLayerCursor::Close(&cursor);
        return 0;
    }
    *recordKind = cursor.record->recordKind;
    *layerId = cursor.cellNumber;   // the cursor's layer id within its map
    *mapIndex = cursor.mapIndex;
    CLayerCursor::Close(&cursor);
    return 1;
}
