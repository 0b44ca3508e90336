// The session set of a lent map, made from what the engine holds. The map data has no
// layer-state tables and no item records, so they are made here: one layer-state slot and one
// item type per layer of the engine's layer table, slot, item type and layer sharing their
// number, every layer shown. The item types take their display order from the configuration's
// draw order; the slots' visibility lists and the item types' two scale ranges are the
// configuration's layer scale ranges. The set's POI table is the first table of the map's address
// database that has categories: each category by its field name and code, its places in the
// layer the POI configuration's category distribution gives it. Its extent, the views' pan
// bound, is the map data's box of all maps; its detailed extent the base map's information box.
//
// With a POI table the places' layers get a layer type per category and the state its attribute
// filter over the table, categories as its fields and subcategories as their values; a layer
// reference binds the places' layers to that table (AttrTables), so that the categories of the
// places drawn can be switched one by one. The places' names are those their features keep.
//
// Made once per lent map, after the loan; the sessions opened on it must go before it, and it
// goes before the map is given back: it points into the engine's tables, which live as long as
// the engine stays open. A set that is not ready opens no session.
#pragma once

#include "CMapSession.h"
#include "ILayerStateSources.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAttributeTable;
class CDbSearchCursor;
class CDbSearchCursorSet;
class CLayerState;
class CMapHandle;
class CMapListNode;

class CLentMapSessionSet {
public:
    // Display orders a hundred apart, as a display configuration numbers its layers, so that
    // the drawer's fixed thresholds between layers fall between them; closer when the layers
    // would not fit in 16 bits so.
    static constexpr uint16_t kDisplayOrderStep = 100;

    // Over the tables of the engine that lent the map; not ready while that engine is closed.
    explicit CLentMapSessionSet(CMapHandle* handle);
    // Over the given map data's tables, which must outlive the set.
    CLentMapSessionSet(CMapListNode* map, const CAttributeTable& data);
    ~CLentMapSessionSet();
    CLentMapSessionSet(const CLentMapSessionSet&) = delete;
    CLentMapSessionSet& operator=(const CLentMapSessionSet&) = delete;

    // False without a map, its context or a layer, or when the layer state cannot be had.
    bool IsReady() const { return m_set.layerState != nullptr; }
    const MapSessionSet& SessionSet() const { return m_set; }

private:
    class ItemData;
    class PatternView;
    class PoiTables;
    class PoiNames;
    class LayerSlots;

    void Build(CMapListNode* map, const CAttributeTable& data);
    // Null when the map's database has no table with categories.
    const SessionPoiTable* BuildPoiTable(CMapListNode& map, uint16_t layerCount);
    // The categories' layer types and the state's attribute filter over the POI table.
    void BuildPoiFilter();

    std::vector<LayerSlotRecord> m_slots;
    std::vector<LayerMapRecord> m_maps;
    std::vector<const CScaleList*> m_visibility;
    std::vector<uint8_t> m_defaults;
    LayerItemTypeTable m_itemTypes{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    LayerStateMapData m_mapData{};
    std::unique_ptr<ItemData> m_items;
    std::unique_ptr<PatternView> m_view;
    std::unique_ptr<CLayerState> m_state;
    std::vector<std::string> m_poiNames;
    std::vector<uint16_t> m_poiLayers;   // one per category, 0xFFFF where the data names none
    std::vector<SessionPoiCategory> m_poiCategories;
    SessionPoiTable m_poiTable;
    // The POI table's cursor, kept for the filter's layer references while the set lives.
    std::unique_ptr<CDbSearchCursorSet> m_cursors;
    CDbSearchCursor* m_poiCursor = nullptr;
    std::vector<LayerTypeRecord> m_types;
    std::vector<LayerPoiCategory> m_poiSlots;
    std::vector<uint16_t> m_fieldCounts;
    AttrRecordTable m_poiRecords{nullptr, 0};
    const AttrRecordTable* m_recordTables[1] = {nullptr};
    AttrLayerTable m_attrLayers{nullptr, 0};
    std::unique_ptr<LayerSlots> m_cells;
    std::unique_ptr<PoiTables> m_attrTables;
    std::unique_ptr<PoiNames> m_names;
    MapSessionSet m_set;
};
