#include "CFeatureAccess.h"

#include "CFeatureHandle.h"
#include "CMapDbSet.h"
#include "CMapItemList.h"
#include "CMapSession.h"
#include "EngMemory.h"
#include "IDbCollation.h"
#include "IPlaceTables.h"
#include "bvCDbStringComparator.h"

#include <cstring>
#include <new>

namespace {

constexpr char kNoTextMark = 14;

}  // namespace

CFeatureAccess::~CFeatureAccess() { EngPoolFree(m_work); }

int CFeatureAccess::CollectItemsInBox(const IntRect& rect, uint8_t searchFlag, const IntRect* filter)
{
    if (m_list == nullptr)
        return 0;
    CMapSession::SetSearchFlag(searchFlag);
    m_list->CollectInBox(rect, 0, 0, filter != nullptr ? *filter : IntRect{0, 0, 0, 0});
    return 1;
}

uint16_t CFeatureAccess::GetItemCount() const
{
    return m_list != nullptr ? static_cast<uint16_t>(m_list->ItemCount()) : 0;
}

const CMapItemRef* CFeatureAccess::GetItems() const { return GetItemCount() != 0 ? m_list->Items() : nullptr; }

void CFeatureAccess::SwapPickRect(IntRect* out, const IntRect& rect)
{
    if (m_list == nullptr)
        return;
    if (out != nullptr)
        *out = m_list->savedBox;
    m_list->savedBox = rect;
}

int CFeatureAccess::ReleaseClipper() { return m_list != nullptr && m_list->ReleaseClipper() != 0 ? 1 : 0; }

CFeatureAccess::CFeatureAccess(CMapItemList* list, IPlaceTables* places, const CMapList* mapList,
                               const IMapLayerCodes* layerCodes, const IMapLegend* legend)
    : m_list(list), m_places(places), m_mapList(mapList), m_layerCodes(layerCodes), m_legend(legend)
{
    m_result.LayerFeatures().Feature().SetSources(layerCodes, legend);
}

CItemQueryResult* CFeatureAccess::OpenItemQuery(const CMapItemRef& item)
{
    CMapItemQuery* query = m_list != nullptr ? m_list->GetQueryFor(item) : nullptr;
    return query != nullptr ? m_result.Bind(query) : nullptr;
}

CFeatureHandle* CFeatureAccess::CreateFeatureHandle(const CFeatureId& id)
{
    auto* handle = new (std::nothrow) CFeatureHandle;
    if (handle != nullptr)
        handle->SetSources(m_layerCodes, m_legend);
    if (handle != nullptr && m_list != nullptr)
        handle->Bind(m_list->CreateFeatureItem(id), true);
    return handle;
}

const CMapList* CFeatureAccess::MapListOr(const CMapList* list)
{
    if (list != nullptr)
        return list;
    CMapDbSet* set = CMapDbSet::GetInstance();
    return set != nullptr ? set->GetMapList() : nullptr;
}

MapItemTypeInfo CFeatureAccess::ItemTypeInfoIn(const CMapList* list, uint16_t itemType)
{
    MapItemTypeInfo info;
    list = MapListOr(list);
    if (list == nullptr)
        return info;
    list->GetLayerInfo(info.layer, itemType);
    if (info.layer.layer < 0)
        return info;
    info.itemClass = info.layer.geometryClass;
    for (uint16_t m = 0; m < list->GetMapCount(); ++m) {
        CMapSummary map;
        list->GetMapInfo(map, m);
        if (itemType >= map.firstLayer && itemType - map.firstLayer < map.layerCount) {
            info.mapIndex = static_cast<int16_t>(m);
            break;
        }
    }
    return info;
}

CMapSummary CFeatureAccess::MapInfoIn(const CMapList* list, uint16_t mapIndex)
{
    CMapSummary summary;
    if ((list = MapListOr(list)) != nullptr)
        list->GetMapInfo(summary, mapIndex);
    return summary;
}

const uint16_t* CFeatureAccess::GetLayerCodes(uint16_t layer, uint16_t* count) const
{
    uint16_t n = 0;
    const uint16_t* codes = m_layerCodes != nullptr ? m_layerCodes->GetLayerCodes(layer, &n) : nullptr;
    if (codes == nullptr)
        n = 0;
    if (count != nullptr)
        *count = n;
    return n != 0 ? codes : nullptr;
}

uint16_t CFeatureAccess::GetItemTypeCount() const
{
    const CMapList* list = MapList();
    return list != nullptr ? static_cast<uint16_t>(list->GetTotalLayerCount()) : 0;
}

int CFeatureAccess::GetPlaceFieldText(const PlaceFieldRef& ref, char* out, size_t size, int convert)
{
    if (out == nullptr || size == 0)
        return 0;
    out[0] = '\0';
    IPlaceTable* table = m_places != nullptr ? m_places->GetTable(ref.table) : nullptr;
    if (table == nullptr || table->ReadField(ref.record, out, size) == 0) {
        out[0] = '\0';
        return 0;
    }
    out[size - 1] = '\0';   // whatever the table wrote
    if (out[0] == '\0' || out[0] == kNoTextMark) {
        out[0] = '\0';
        return 0;
    }
    if (convert != 0 && table->DescriptorKind() == IPlaceTable::kNameTableKind)
        m_places->ConvertName(out, size, ref.conversionKind, table->Collation());
    return 1;
}

int CFeatureAccess::GetPlaceFieldWideText(const PlaceFieldRef& ref, char16_t* out, uint32_t n, int convert)
{
    if (out == nullptr || n == 0)
        return 0;
    out[0] = u'\0';
    // Beyond the limit 3 n + 1 would wrap the 16-bit size and the read overrun the buffer.
    if (n > kMaxWideChars)
        return 0;
    const auto need = static_cast<uint16_t>(3 * n + 1);
    if (m_workSize < need) {
        EngPoolFree(m_work);
        m_workSize = 0;
        m_work = static_cast<char*>(EngPoolAlloc(need, 0));
        if (m_work == nullptr)
            return 0;
        m_workSize = need;
    }
    if (GetPlaceFieldText(ref, m_work, m_workSize, convert) == 0)
        return 0;
    IDbCollation* collation = m_places->GetTable(ref.table)->Collation();
    if (collation == nullptr)
        return 0;
    collation->DecodeText(m_work, n - 1, out, n);
    out[n - 1] = u'\0';
    return 1;
}

void CFeatureAccess::GetPlaceFieldCodec(bvCDbStringComparator& comparator, uint16_t table)
{
    comparator = bvCDbStringComparator();
    IPlaceTable* found = m_places != nullptr ? m_places->GetTable(table) : nullptr;
    if (found != nullptr)
        comparator.SetCodePage(found->Collation());
}
