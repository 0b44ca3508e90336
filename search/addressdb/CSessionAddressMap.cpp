#include "CSessionAddressMap.h"

#include "CDbSearchCursor.h"
#include "CMapSession.h"
#include "CNameGroupTable.h"
#include "MainLayRecord.h"

#include <algorithm>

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
