// A map view's way to the features of its screen: the session's map-item list, the query of
// one item, and the text fields of the place database.
#pragma once

#include "CItemQueryResult.h"
#include "CMapList.h"
#include "IMapLayerCodes.h"
#include "IntRect.h"

#include <cstddef>
#include <cstdint>

class CFeatureHandle;
class CMapItemList;
struct CFeatureId;
class IMapLegend;
class IPlaceTables;
class bvCDbStringComparator;
struct CMapItemRef;

// What the providers read of an item type: its class (0 point, 1 area, 2 line, 3 text feature,
// 4 label, 5 anything else or not found), the index of its map (-1 when not found) and the
// map list's description of its layer.
struct MapItemTypeInfo {
    int32_t itemClass = CMapLayerInfo::kNoClass;
    int16_t mapIndex = -1;
    CMapLayerInfo layer;
};

struct PlaceFieldRef {
    uint32_t record;
    uint16_t table;
    int32_t conversionKind;
};

class CFeatureAccess {
public:
    // The wide place text's work buffer is sized by a 16-bit count: 3 n + 1 bytes fit for n
    // up to this.
    static constexpr uint32_t kMaxWideChars = 21844;

    // None is owned; places may be null (no place database), mapList null for the process's
    // open map set's. The feature handles read layer values and legend entries from
    // layerCodes and legend.
    CFeatureAccess(CMapItemList* list, IPlaceTables* places, const CMapList* mapList = nullptr,
                   const IMapLayerCodes* layerCodes = nullptr, const IMapLegend* legend = nullptr);
    virtual ~CFeatureAccess();
    CFeatureAccess(const CFeatureAccess&) = delete;
    CFeatureAccess& operator=(const CFeatureAccess&) = delete;

    // The engine-wide search flag set, then the items of the rectangle collected; 1 when the
    // collection ran.
    int CollectItemsInBox(const IntRect& rect, uint8_t searchFlag, const IntRect* filter);
    uint16_t GetItemCount() const;
    // Null while there are none.
    const CMapItemRef* GetItems() const;
    // rect becomes the list's clip box; the one it replaces into out.
    void SwapPickRect(IntRect* out, const IntRect& rect);
    int ReleaseClipper();
    // The query container bound to the item's query; null when the list has none for it.
    CItemQueryResult* OpenItemQuery(const CMapItemRef& item);
    // A new handle owning the item of the feature, the caller's; without such an item the
    // handle stands on nothing. Null on no memory.
    CFeatureHandle* CreateFeatureHandle(const CFeatureId& id);

    // From the map list; the cleared records when there is none or it has no such entry.
    MapItemTypeInfo GetItemTypeInfo(uint16_t itemType) const { return ItemTypeInfoIn(MapList(), itemType); }
    CMapSummary GetMapInfo(uint16_t mapIndex) const { return MapInfoIn(MapList(), mapIndex); }
    uint16_t GetItemTypeCount() const;
    // The layer's codes in the map configuration, their number in count; null and 0 without
    // a configuration, out of range or when the layer has none.
    const uint16_t* GetLayerCodes(uint16_t layer, uint16_t* count) const;
    const CMapList* MapList() const { return MapListOr(m_mapList); }
    // The same without a view: list null for the process's open map set's.
    static MapItemTypeInfo ItemTypeInfoIn(const CMapList* list, uint16_t itemType);
    static CMapSummary MapInfoIn(const CMapList* list, uint16_t mapIndex);
    static const CMapList* MapListOr(const CMapList* list);

    // The 8-bit field text; 0 and an empty out when it does not read or starts with 0 or 14.
    int GetPlaceFieldText(const PlaceFieldRef& ref, char* out, size_t size, int convert);
    // At most n - 1 characters as UTF-16; 0 and an empty out on failure or for n above
    // kMaxWideChars.
    int GetPlaceFieldWideText(const PlaceFieldRef& ref, char16_t* out, uint32_t n, int convert);
    // The comparator on the default code page, then on the table's when it exists.
    void GetPlaceFieldCodec(bvCDbStringComparator& comparator, uint16_t table);
    uint16_t WorkBufferSize() const { return m_workSize; }

private:
    CMapItemList* m_list;
    IPlaceTables* m_places;
    const CMapList* m_mapList;
    const IMapLayerCodes* m_layerCodes;
    const IMapLegend* m_legend;
    CItemQueryResult m_result;
    char* m_work = nullptr;   // engine pool
    uint16_t m_workSize = 0;
};
