#include "CSessionAddressMap.h"

#include "CDbSearchCursor.h"
#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CLayerCache.h"
#include "CLayerItemRef.h"
#include "CLayerShared.h"
#include "CMapSession.h"
#include "CNameGroupTable.h"
#include "MainLayRecord.h"

#include <algorithm>
#include <cmath>

namespace {

MainLayRecord* AddressReader(CDbSearchCursor* cursor)
{
    MainLayRecord* reader = cursor != nullptr ? cursor->Reader() : nullptr;
    const CNameGroupTable* group = reader != nullptr ? reader->NameGroup() : nullptr;
    return group != nullptr && group->addressInfo != 0 ? reader : nullptr;
}

}  // namespace

bool CSessionAddressMap::GetLayerDescriptor(uint16_t* firstIndex, uint16_t* offset)
{
    CDbSearchCursorSet* tables = m_session.GetSearchCursors();
    if (tables == nullptr || firstIndex == nullptr || offset == nullptr) {
        return false;
    }
    const uint32_t end = std::min<uint32_t>(tables->Count(), uint32_t{m_firstTable} + m_tableCount);
    for (uint32_t i = m_firstTable; i < end && i != kNoLayer; ++i) {
        if (AddressReader(tables->Cursor(static_cast<uint16_t>(i))) != nullptr) {
            *firstIndex = 0;
            *offset = static_cast<uint16_t>(i);
            return true;
        }
    }
    return false;
}

bool CSessionAddressMap::GetLayerRecord(uint16_t layer, LayerRecord* out)
{
    CDbSearchCursorSet* tables = m_session.GetSearchCursors();
    if (tables == nullptr || out == nullptr || layer >= tables->Count()) {
        return false;
    }
    MainLayRecord* reader = AddressReader(tables->Cursor(layer));
    *out = LayerRecord{};
    out->hasAddressData = reader != nullptr;
    out->tableIndex = layer;
    out->nameParts = reader != nullptr ? reader->NameGroup()->nameParts : nullptr;
    return true;
}

CDbSearchCursor* CSessionAddressMap::GetTable(uint16_t index)
{
    CDbSearchCursorSet* tables = m_session.GetSearchCursors();
    return tables != nullptr ? tables->Cursor(index) : nullptr;
}

bool CSessionFeaturePoints::PointAtFraction(const CDbRowItem& reference, double fraction, GeoPoint* out)
{
    uint16_t first = 0;
    uint16_t offset = 0;
    // The reference is map data: a cell and a record from 1, checked again by the reader.
    if (out == nullptr || !std::isfinite(fraction) || reference.value < 1 || reference.value2 == 0 ||
        !m_map.GetLayerDescriptor(&first, &offset)) {
        return false;
    }
    CDbSearchCursor* table = m_map.GetTable(static_cast<uint16_t>(first + offset));
    const MainLayRecord* reader = table != nullptr ? table->Reader() : nullptr;
    const CNameGroupTable* group = reader != nullptr ? reader->NameGroup() : nullptr;
    if (group == nullptr || group->MemberCount() == 0) {
        return false;
    }
    // The member of the reference's column; a group of one layer has no other.
    uint16_t layer = group->MemberCount() == 1 ? group->MemberLayer(0) : CNameGroupTable::kNone;
    for (uint16_t m = 0; m < group->MemberCount() && layer == CNameGroupTable::kNone; ++m) {
        if (group->MemberColumn(m) == reference.valueColumn) {
            layer = group->MemberLayer(m);
        }
    }
    constexpr uint8_t kLineKind = 13;
    // The layer item holds the layer in the cache while the point is read.
    std::unique_ptr<CLayerItemRef> ref(layer != CNameGroupTable::kNone ? m_session.CreateLayerItemRef() : nullptr);
    std::unique_ptr<CFeatureCursor> cursor(ref != nullptr ? m_session.CreateFeatureCursor() : nullptr);
    if (cursor == nullptr || ref->Select(layer) != 1 || ref->GetKind() != kLineKind) {
        return false;
    }
    CLayerCache* cache = CLayerCache::Instance();
    const CLayerShared* shared = cache != nullptr ? cache->Layer(layer) : nullptr;
    if (shared == nullptr) {
        return false;
    }
    const CFeaturePos position{static_cast<uint16_t>(shared->mapIndex), static_cast<uint16_t>(shared->cellNumber),
                               static_cast<uint32_t>(reference.value), reference.value2};
    int16_t index = 0;
    if (FeatureGetPointAtFraction(position, cursor->LayerData(), cursor->Tables(), out, std::clamp(fraction, 0.0, 1.0),
                                  &index) == 0) {
        return false;
    }
    // Inside the address search latitudes are negated; its results turn them back.
    out->y = -out->y;
    return true;
}
