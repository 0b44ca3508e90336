#include "CSessionAddressIndex.h"

#include "CMapContext.h"
#include "CMapSession.h"
#include "CPlaceGroupSet.h"
#include "ExternalDBase.h"

#include <new>

CDbZipCursor* CSessionAddressIndex::GetPlaceGroupCursor()
{
    CMapContext* context = m_session.IsValid() ? m_session.GetContext() : nullptr;
    auto* groups = context != nullptr ? dynamic_cast<CPlaceGroupSet*>(context->placeSearch) : nullptr;
    return groups != nullptr ? groups->Cursor(m_mapSet) : nullptr;
}

IAddressSearchMap* CSessionAddressIndex::GetSearchMap(uint16_t mapNumber)
{
    if (mapNumber == ExternalDBase::kNoMap) {
        return nullptr;
    }
    for (const MapView& view : m_maps) {
        if (view.number == mapNumber) {
            return view.map.get();
        }
    }
    CMapContext* context = m_session.IsValid() ? m_session.GetContext() : nullptr;
    auto* database = context != nullptr ? dynamic_cast<ExternalDBase*>(context->addressDb) : nullptr;
    uint16_t first = 0;
    uint16_t count = 0;
    if (database == nullptr || !database->TablesOfMap(mapNumber, &first, &count)) {
        return nullptr;
    }
    std::unique_ptr<CSessionAddressMap> map(new (std::nothrow) CSessionAddressMap(m_session, first, count));
    if (map == nullptr) {
        return nullptr;
    }
    try {
        m_maps.push_back({mapNumber, std::move(map)});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_maps.back().map.get();
}
